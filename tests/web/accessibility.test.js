// What a screen reader gets from the page, read through Chromium's own accessibility tree: the
// polite live region and its notices, the frame labelled with the state, the texts as text.
'use strict';
const assert = require('node:assert/strict');
const {before, it} = require('node:test');
const h = require('./harness');

// The tree is read through the DevTools protocol's Accessibility domain, which neither
// WebDriver BiDi nor WebDriver classic has.
const NoTree = h.gap({firefox: 'driver gap: WebDriver BiDi reads no accessibility tree',
                      webkit: 'driver gap: WebDriver reads no accessibility tree'});
const run = h.session();
let page, tree;

before(async () => {
  if (NoTree) return;
  await run.ready;
  page = await h.openGame(run.browser, run.server.url);
  tree = await page.createCDPSession();
  await tree.send('Accessibility.enable');
});

// The tree's nodes with their role, name and properties.
async function nodes() {
  const {nodes} = await tree.send('Accessibility.getFullAXTree');
  return nodes.filter(node => !node.ignored).map(node => ({
    role: node.role && node.role.value, name: node.name && node.name.value,
    properties: Object.fromEntries((node.properties || []).map(p => [p.name, p.value.value])),
    node,
  }));
}
const statusText = () => page.evaluate(() => document.getElementById('kladus-status').textContent);

it('a polite status region, the frame named with the state, the counters as text', {skip: NoTree}, async () => {
  const all = await nodes();
  const status = all.find(node => node.role === 'status');
  assert.ok(status, 'a status region');
  assert.equal(status.properties.live, 'polite');
  const frame = all.find(node => node.role === 'image');
  assert.match(frame.name, /^Falling-block puzzle\. Score: 0\. Lines: 0\. Level: 1\. Next: [a-zA-Z ]+$/);
  const texts = all.filter(node => node.role === 'StaticText').map(node => node.name);
  for (const text of ['Score: 0', 'Lines: 0', 'Level: 1']) assert.ok(texts.includes(text), text);
  assert.ok(all.some(node => node.role === 'button' && node.name === 'Настройки' &&
                              node.properties.disabled === true), 'the disabled settings button');
  assert.equal(await statusText(), '', 'nothing said unasked at the start');
});

it('says the end of a game with its hint once, then a new game', {skip: NoTree}, async () => {
  const said = [];
  await page.exposeFunction('kladusHeard', text => said.push(text));
  await page.evaluate(() => new MutationObserver(() => window.kladusHeard(
      document.getElementById('kladus-status').textContent)).observe(
      document.getElementById('kladus-status'), {childList: true, subtree: true, characterData: true}));
  assert.ok(await h.playToTheEnd(page));
  assert.ok(await h.eventually(async () => /GAME OVER/.test(await statusText())));
  const status = (await nodes()).find(node => node.role === 'status');
  assert.ok(status, 'the status region');
  const {nodes: all} = await tree.send('Accessibility.getFullAXTree');
  const spoken = all.filter(node => node.name && /GAME OVER/.test(node.name.value));
  assert.ok(spoken.length > 0, 'the notice is in the tree');
  assert.equal(await statusText(), 'GAME OVER. Press enter or click mouse for new game');
  const frame = (await nodes()).find(node => node.role === 'image');
  assert.match(frame.name, /^Falling-block puzzle\. GAME OVER\. Press enter or click mouse for new game\. Score: \d+/);
  await page.keyboard.press('Enter');
  assert.ok(await h.eventually(async () => (await statusText()) === 'New game. Level: 1'));
  // Each notice once; a figure that lands says nothing.
  const notices = said.filter((text, i) => text && text !== said[i - 1]);
  assert.deepEqual(notices.filter(text => /GAME OVER/.test(text)).length, 1, notices.join(' | '));
  assert.ok(notices.every(text => /GAME OVER|New game|line|Level/.test(text)), notices.join(' | '));
});
