// ClipCursor in the browser: a click on the window asks for the pointer lock; while held, the
// page draws its own pointer inside the window, moved by the relative motion; leaving the page
// releases it, and where the browser refuses the lock the game plays on with the free pointer
// and the page says so once.
'use strict';
const assert = require('node:assert/strict');
const {it} = require('node:test');
const h = require('./harness');

// Beside the game, the game in a sandboxed frame that may run scripts but not lock the pointer:
// the browser itself refuses every request. Firefox's driver moves the pointer only inside the
// viewport, and WebKit grants no lock to its driver's presses: in those two the browser has a
// window on an X server of its own and the mouse is real X input.
const real = h.Engine !== 'chromium';
const run = h.session({headed: real, pages: {'framed.html': '<!doctype html><title>framed</title>' +
  '<iframe sandbox="allow-scripts allow-same-origin" src="kladus.html" ' +
  'style="position:fixed;left:0;top:0;width:100%;height:100%;border:0"></iframe>'}});

// The window's rectangle and the drawn pointer's place, in CSS pixels.
const state = page => page.evaluate(() => {
  const rect = document.getElementById('kladus-window').getBoundingClientRect();
  const pointer = document.getElementById('kladus-pointer');
  const at = /translate\(([-\d.]+)px, ([-\d.]+)px\)/.exec(pointer.style.transform) || [0, 0, 0];
  return {locked: document.pointerLockElement && document.pointerLockElement.id,
          drawn: !pointer.hidden, x: Number(at[1]), y: Number(at[2]),
          window: {left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom},
          note: document.getElementById('kladus-pointer-note').hidden ? null :
                document.getElementById('kladus-pointer-note').textContent};
});

async function figureLeft(page) {
  const box = h.coloured(await h.frameOf(page), 0, 0, 251, 300);
  return box && box.left;
}

const mouseOf = async page => real ? h.realMouse(run, page) : page.mouse;

it('a click holds the pointer inside the window until another window is active', async () => {
  const page = await h.openGame(run.browser, run.server.url);
  const mouse = await mouseOf(page);
  const {window: area} = await state(page);
  await mouse.move(area.left + 135, area.top + 250);
  // The middle button asks for the lock too and is no command: the figure stays as it is.
  await mouse.down({button: 'middle'});
  await mouse.up({button: 'middle'});
  assert.ok(await h.eventually(async () => (await state(page)).locked === 'kladus-window'));
  assert.ok(await h.eventually(async () => (await state(page)).drawn), 'the page draws its pointer');
  // Relative motion moves the drawn pointer, which steers the figure: far to the left, it stops
  // at the window's edge, over field column 0.
  // In steps of less than a cell, so that the figure follows column by column.
  await mouse.move(area.left - 600, area.top + 250, {steps: 40});
  const held = await h.eventually(async () => {
    const now = await state(page);
    return now.x === area.left ? now : null;
  });
  assert.ok(held, 'the pointer stops at the window\'s left edge');
  assert.ok(held.y >= area.top && held.y < area.bottom);
  // (A figure that entered since is steered by the next move.)
  // (A figure that entered since is steered by the next moves, out and back.)
  let left;
  assert.ok(await h.eventually(async () => {
    if ([0 * 25 + 1, 1 * 25 + 1].includes(left = await figureLeft(page))) return true;
    await mouse.move(area.left + 100, area.top + 250, {steps: 8});
    await mouse.move(area.left - 600, area.top + 250, {steps: 40});
    return false;
  }), `the figure's left at ${left}, the pointer at ${JSON.stringify(await state(page))}`);
  await mouse.move(area.left + 2000, area.top + 3000, {steps: 10});
  const corner = await h.eventually(async () => {
    const now = await state(page);
    return now.x === area.right - 1 && now.y === area.bottom - 1 ? now : null;
  });
  assert.ok(corner, 'and at its bottom-right corner');

  // Another window of the browser takes the focus: the lock is the browser's to release.
  const other = await run.browser.newPage();
  await other.bringToFront();
  assert.ok(await h.eventually(async () => !(await state(page)).locked));
  assert.equal((await state(page)).drawn, false, 'no drawn pointer once released');
  await other.close();
  await page.bringToFront();
  // The next click asks again.
  await mouse.click(area.left + 135, area.top + 250, {button: 'middle'});
  assert.ok(await h.eventually(async () => (await state(page)).locked === 'kladus-window'));
  await page.close();
});

it('where the browser refuses the lock, the pointer stays free and the page says so once', async () => {
  const top = await run.browser.newPage();
  if (h.Engine === 'webkit') await top.goto(run.server.url + 'framed.html');
  await top.setViewport({width: 800, height: 700});
  await top.goto(run.server.url + 'framed.html');
  // The framed game's own script, run there (the frame is of the same origin), in every engine.
  const frame = {evaluate: fn => top.evaluate(
      source => document.querySelector('iframe').contentWindow.eval(source), `(${fn})()`)};
  assert.ok(await h.eventually(() => frame.evaluate(() => /Level: 1/.test(
      document.getElementById('kladus-frame').getAttribute('aria-label') || ''))), 'the framed game started');
  const page = frame;
  const {window: area} = await state(page);
  // The frame covers the page: real moves are found on the screen through it.
  const mouse = real ? await h.realMouse(run, frame) : top.mouse;
  for (let click = 0; click < 3; ++click)
    await mouse.click(area.left + 135, area.top + 250, {button: 'middle'});
  const refused = await h.eventually(async () => (await state(page)).note);
  assert.match(refused, /not held/);
  assert.equal((await state(page)).locked, null);
  assert.equal(await frame.evaluate(() => document.querySelectorAll('#kladus-pointer-note p, #kladus-pointer-note').length), 1);
  // The free pointer still steers: field column 2 puts the figure's first column at 1.
  await mouse.move(area.left + 2 * 25 + 12, area.top + 250, {steps: 4});
  assert.ok(await h.eventually(async () => {
    const shot = await frame.evaluate(() => Array.from(document.getElementById('kladus-frame')
        .getContext('2d').getImageData(0, 0, 251, 300).data));
    // The first column of cell colour in the upper field.
    for (let x = 0; x < 251; ++x)
      for (let y = 0; y < 300; ++y) {
        const i = 4 * (y * 251 + x), rgb = shot[i] << 16 | shot[i + 1] << 8 | shot[i + 2];
        if (h.CellColours.has(rgb)) return x === 1 * 25 + 1;
      }
    return false;
  }));
  await top.close();
});
