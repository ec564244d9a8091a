// One page, three engines: Chromium, Firefox and WebKitGTK show the same first frame, pixel for
// pixel, from the same seed, on the canvas and on the screen; only the settings button's face
// is each engine's own ButtonFace.
'use strict';
const assert = require('node:assert/strict');
const {it} = require('node:test');
const h = require('./harness');

const Engines = ['chromium', 'firefox', 'webkit'];
const runs = Engines.map(engine => h.session({engine, stillTime: true}));

it('the first frame from one seed is the same in every engine', async () => {
  await Promise.all(runs.map(run => run.ready));
  const shown = await Promise.all(runs.map(async run => {
    const page = await h.openGame(run.browser, run.server.url);
    const place = await page.evaluate(() => {
      const frame = document.getElementById('kladus-frame').getBoundingClientRect();
      const button = document.getElementById('SetupBtn').getBoundingClientRect();
      return {left: frame.left, top: frame.top, button: [button.left, button.top, button.right, button.bottom]};
    });
    return {engine: run.engine, place, frame: await h.frameOf(page), screen: await h.screenOf(page),
            label: await page.evaluate(() => document.getElementById('kladus-frame').getAttribute('aria-label'))};
  }));
  const [first, ...others] = shown;
  for (const other of others) {
    assert.equal(other.label, first.label, `${other.engine}'s game is ${first.engine}'s`);
    let unlike = 0, where = '';
    for (let y = 0; y < 501; ++y)
      for (let x = 0; x < 376; ++x)
        if (other.frame.at(x, y) !== first.frame.at(x, y) && !unlike++) where = `${x},${y}`;
    assert.equal(unlike, 0, `${other.engine}'s canvas unlike ${first.engine}'s, first at ${where}`);
  }
  // On the screen, where each engine put the frame: the same outside the button (its edges
  // included: they may blend into the screen pixel beside them).
  const outside = ({place: {left, top, button}}, x, y) => {
    const [bl, bt, br, bb] = button;
    const sx = left + x, sy = top + y;
    return sx < bl - 1 || sx > br || sy < bt - 1 || sy > bb;
  };
  const at = ({place: {left, top}, screen}, x, y) => screen.at(Math.round(left) + x, Math.round(top) + y);
  for (const other of others) {
    let unlike = 0, where = '';
    for (let y = 0; y < 501; ++y)
      for (let x = 0; x < 376; ++x)
        if (outside(first, x, y) && at(other, x, y) !== at(first, x, y) && !unlike++)
          where = `${x},${y}: ${at(first, x, y).toString(16)} and ${at(other, x, y).toString(16)}`;
    assert.equal(unlike, 0, `${other.engine}'s screen unlike ${first.engine}'s, first at ${where}`);
  }
});
