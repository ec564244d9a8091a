// The page by the checkers a publisher runs: axe-core over the page as Chromium shows it, the game
// started (its texts, labels and live region filled in), and the Nu HTML checker over the page as
// published. Each reports nothing at all, not even a warning.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {it} = require('node:test');
const h = require('./harness');
const p = require('./phones');

const run = h.session();

for (const [name, open] of [
  ['a desktop', () => h.openGame(run.browser, run.server.url)],
  ['a phone', () => p.openPhone(run.browser, run.server.url, p.Phones[0])],
])
  it(`axe-core finds no violation on ${name}`, async () => {
    const page = await open();
    await page.evaluate(fs.readFileSync(require.resolve('axe-core'), 'utf8'));
    const found = await page.evaluate(async () => (await axe.run(document)).violations.map(
        violation => `${violation.id}: ${violation.nodes.map(node => node.target.join(' ')).join(', ')}`));
    assert.deepEqual(found, []);
    await page.close();
  });

it('the Nu HTML checker finds no error and no warning', () => {
  const jar = path.join(path.dirname(require.resolve('vnu-jar/package.json')), 'build/dist/vnu.jar');
  const answer = JSON.parse(execFileSync('java', ['-jar', jar, '--format', 'json', '--stdout',
                                                  path.join(h.BuildFolder, 'kladus.html')]));
  assert.deepEqual(answer.messages.map(message => `${message.type} ${message.subType || ''} ` +
                                                  `${message.lastLine}: ${message.message}`), []);
});
