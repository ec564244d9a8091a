// Each frame pixel is a sharp block of whole screen pixels: the largest whole factor of the
// device pixel ratio at which the window fits the viewport, and at least 1.
'use strict';
const assert = require('node:assert/strict');
const {it} = require('node:test');
const h = require('./harness');

const run = h.session();

const Cases = [
  {ratio: 1, width: 800, height: 700, factor: 1},
  {ratio: 2, width: 800, height: 700, factor: 2},
  {ratio: 3, width: 800, height: 700, factor: 3},
  // Too small for the window at the whole ratio: the next factor down that fits.
  {ratio: 2, width: 300, height: 400, factor: 1},
  {ratio: 3, width: 300, height: 400, factor: 2},
  // Too small even at 1: still 1, never a blur.
  {ratio: 1, width: 300, height: 400, factor: 1},
];

// WebDriver classic sets a window's size but no device pixel ratio, and MiniBrowser's window is
// no narrower than its toolbar.
const gap = ({ratio, width}) => ratio !== 1 ? h.gap({webkit: 'driver gap: WebDriver sets no device pixel ratio'})
    : width < 400 ? h.gap({webkit: 'driver gap: MiniBrowser\'s window is wider than 300 CSS pixels'}) : false;

for (const {ratio, width, height, factor} of Cases)
  it(`ratio ${ratio} in ${width} x ${height}: ${factor} x ${factor} screen pixels a frame pixel`,
     {skip: gap({ratio, width})}, async () => {
    const page = await h.openGame(run.browser, run.server.url, {width, height, ratio});
    // Placed before it was first shown: the window never moved (where the engine measures it).
    assert.ok([0, null].includes(await h.layoutShift(page)), 'no layout shift');
    const rect = await page.evaluate(() => {
      const r = document.getElementById('kladus-frame').getBoundingClientRect();
      const canvas = document.getElementById('kladus-frame');
      return {left: r.left, top: r.top, width: r.width, height: r.height, pixels: canvas.width,
              rows: canvas.height};
    });
    // The canvas is the client area: the frame and the window colour right of and below it.
    assert.ok(rect.pixels >= 377 && rect.rows >= 502);
    assert.equal(rect.width * ratio, rect.pixels * factor, 'the canvas\'s width in screen pixels');
    assert.equal(rect.height * ratio, rect.rows * factor, 'the canvas\'s height in screen pixels');
    const left = Math.round(rect.left * ratio), top = Math.round(rect.top * ratio);
    // The game-over frame stands still, and has the texts too.
    assert.ok(await h.playToTheEnd(page));
    const frame = await h.frameOf(page);
    const screen = await h.screenOf(page);
    const shownWidth = Math.min(376 * factor, screen.width - left);
    const shownHeight = Math.min(501 * factor, screen.height - top);
    let wrong = 0;
    // The settings button stands over the frame's corner, as on the desktop (its edges may
    // blend into the next screen pixel where they fall between two).
    const overButton = (x, y) => x >= 263 * factor && x < 364 * factor && y >= 474 * factor;
    for (let y = 0; y < shownHeight; ++y)
      for (let x = 0; x < shownWidth; ++x)
        if (!overButton(x, y) && screen.at(left + x, top + y) !== frame.at(Math.floor(x / factor), Math.floor(y / factor))) {
          if (++wrong < 5) console.log(`screen ${left + x},${top + y}: ${screen.at(left + x, top + y).toString(16)}`);
        }
    assert.equal(wrong, 0, 'screen pixels unlike their frame pixel');
    assert.ok(shownWidth > 0 && shownHeight > 0);
    await page.close();
  });
