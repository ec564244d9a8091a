// Escape, as the player presses it on a real keyboard, releases the held pointer: the browser
// takes it only from the window system (not from the DevTools protocol), so this test runs a
// headed Chromium on an X server of its own and presses the key through XTest (xdotool).
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const {it} = require('node:test');
const h = require('./harness');

const run = h.session({headed: true});
const note = page => page.evaluate(() => {
  const line = document.getElementById('kladus-pointer-note');
  return line.hidden ? null : line.textContent;
});

const locked = page => page.evaluate(() => document.pointerLockElement &&
                                              document.pointerLockElement.id);
const drawn = page => page.evaluate(() => !document.getElementById('kladus-pointer').hidden);

// The window's top-left corner on the page, in CSS pixels.
const windowAt = page => page.evaluate(() => {
  const r = document.getElementById('kladus-window').getBoundingClientRect();
  return {left: r.left, top: r.top};
});
// Presses the middle button over the field until the window holds the pointer: a refused request
// is asked again at the next press.
const pressedUntilHeld = (page, mouse, area) => h.eventually(async () => {
  await mouse.click(area.left + 135, area.top + 250, {button: 'middle'});
  return await h.eventually(async () => await locked(page) === 'kladus-window', 1);
}, 30);

it('a real Escape releases the held pointer, and the next click holds it again', async () => {
  const page = await h.openGame(run.browser, run.server.url);
  // The browser's window has the X input focus, as a window manager would give it (Firefox and
  // WebKit have one here).
  if (h.Engine === 'chromium')
    execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'chromium', 'windowfocus', '--sync'],
                 {env: {...process.env, DISPLAY: run.display}});
  // Firefox and WebKit take a press for the lock from real X input only.
  const mouse = h.Engine === 'chromium' ? page.mouse : await h.realMouse(run, page);
  const area = await windowAt(page);
  // A first press may be refused (Firefox's document gets the focus from the press itself):
  // the next is asked again, and once held the page no longer says the pointer is free.
  assert.ok(await pressedUntilHeld(page, mouse, area), 'held');
  assert.ok(await h.eventually(() => drawn(page)));
  assert.equal(await h.eventually(async () => await note(page) === null), true, 'no "not held" line while held');
  execFileSync('xdotool', ['key', 'Escape'], {env: {...process.env, DISPLAY: run.display}});
  assert.ok(await h.eventually(async () => !(await locked(page))), 'released by Escape');
  assert.ok(await h.eventually(async () => !(await drawn(page))));
  // The browser refuses a request right after the player's Escape: it asks again on a later
  // click, which it grants.
  assert.ok(await pressedUntilHeld(page, mouse, area), 'held again');
  assert.equal(await h.eventually(async () => await note(page) === null), true,
               'the line a refusal showed is gone once held');
  assert.deepEqual(await h.errorsOf(page), [], 'no uncaught error, refused or not');
  await page.close();
});

it('a press from the browser\'s own address bar: refused or not, held by the next, and no error', async () => {
  const page = await h.openGame(run.browser, run.server.url);
  const mouse = h.Engine === 'chromium' ? page.mouse : await h.realMouse(run, page);
  // The player was typing an address: the keyboard's focus is the browser's, not the page's.
  execFileSync('xdotool', ['key', 'ctrl+l'], {env: {...process.env, DISPLAY: run.display}});
  await h.eventually(() => page.evaluate(() => !document.hasFocus()), 5);
  const area = await windowAt(page);
  // Firefox refuses the press that gives its document the focus; the page asks at the next.
  assert.ok(await pressedUntilHeld(page, mouse, area), 'held');
  assert.equal(await h.eventually(async () => await note(page) === null), true,
               'no "not held" line once held');
  assert.deepEqual(await h.errorsOf(page), [], 'no uncaught error');
  await page.close();
});
