// On a phone or a tablet the window fills what is seen of the screen, clear of its notches and
// corners, each frame pixel a solid block of device pixels at every pixel ratio; in a real
// Chromium emulating each (isMobile, hasTouch, its pixel ratio), with time standing still so that
// the frame on the canvas and on the screen are the same; and in Firefox, whose profile sets its
// pointers, a desktop with a touch screen that keeps the desktop's rule. The desktop's own window
// is the one density.test.js tests.
'use strict';
const assert = require('node:assert/strict');
const {describe, it} = require('node:test');
const h = require('./harness');
const p = require('./phones');

const run = h.session({stillTime: true});

// The client area in frame pixels: the frame and a column and a row of the window's colour.
const Client = {width: 377, height: 502};

// The phones of the table and more, upright and turned, and tablets both ways.
const Screens = [
  {width: 375, height: 667, ratio: 2},
  {width: 360, height: 780, ratio: 3},
  {width: 375, height: 812, ratio: 3},
  {width: 412, height: 915, ratio: 2.625},
  {width: 412, height: 823, ratio: 1.75},
  {width: 390, height: 844, ratio: 3},
  {width: 393, height: 852, ratio: 3},
  {width: 844, height: 390, ratio: 3, landscape: true},
  {width: 915, height: 412, ratio: 2.625, landscape: true},
  {width: 667, height: 375, ratio: 2, landscape: true},
  {width: 820, height: 1180, ratio: 2},
  {width: 1180, height: 820, ratio: 2, landscape: true},
  {width: 1024, height: 768, ratio: 2, landscape: true},
  {width: 1280, height: 800, ratio: 1.5, landscape: true},
];

// The window as placed, in CSS pixels, and its scale: device pixels a frame pixel.
const placed = page => page.evaluate(() => {
  const canvas = document.getElementById('kladus-frame');
  const frame = canvas.getBoundingClientRect();
  const area = document.getElementById('kladus-window').getBoundingClientRect();
  const setup = document.getElementById('SetupBtn');
  const button = setup.getBoundingClientRect();
  // The disabled button lets presses through to the window: for the moment of the look, it
  // takes them, so that what is on top at its middle can be found.
  setup.style.pointerEvents = 'auto';
  const centre = document.elementFromPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  setup.style.pointerEvents = '';
  const style = document.getElementById('kladus-window').style;
  return {scale: parseFloat(style.getPropertyValue('--u')) * devicePixelRatio,
          left: area.left, top: area.top, right: area.right, bottom: area.bottom,
          frameLeft: frame.left, frameTop: frame.top, canvas: {width: canvas.width, height: canvas.height},
          button: {left: button.left - area.left, top: button.top - area.top, width: button.width,
                   shown: !!centre && !!centre.closest('#SetupBtn')}};
});

// The largest scale at which the client fits the device pixels inside the viewport less Insets.
function largest(ratio, {width, height}, {top = 0, right = 0, bottom = 0, left = 0} = {}) {
  const across = Math.floor((width - right) * ratio + 1e-6) - Math.ceil(left * ratio - 1e-6);
  const down = Math.floor((height - bottom) * ratio + 1e-6) - Math.ceil(top * ratio - 1e-6);
  return Math.min(across / Client.width, down / Client.height);
}

// At least 90 % of the largest size, a whole number where one is that large, on whole device
// pixels, wholly inside the safe area, the settings button at its place. The browser lays boxes
// out in 64ths of a CSS pixel and paints them on the nearest device pixels: those are compared.
function fits(at, ratio, viewport, insets = {}) {
  const {top = 0, right = 0, bottom = 0, left = 0} = insets;
  const most = largest(ratio, viewport, insets);
  const device = css => Math.round(css * ratio);
  const shown = Math.min((device(at.right) - device(at.left)) / Client.width,
                         (device(at.bottom) - device(at.top)) / Client.height);
  assert.ok(shown >= 0.9 * most, `${shown} of ${most}`);
  if (Math.floor(most) >= 0.9 * most) assert.equal(at.scale, Math.floor(most), 'a whole number, as it is large enough');
  const whole = css => Math.abs(css * ratio - device(css)) < 0.1;
  assert.ok(whole(at.frameLeft) && whole(at.frameTop), 'on whole device pixels');
  assert.ok(device(at.left) >= Math.ceil(left * ratio - 1e-6) && device(at.top) >= Math.ceil(top * ratio - 1e-6) &&
            device(at.right) <= Math.floor((viewport.width - right) * ratio + 1e-6) &&
            device(at.bottom) <= Math.floor((viewport.height - bottom) * ratio + 1e-6),
            `window ${JSON.stringify(at)} inside ${viewport.width} x ${viewport.height} less ${JSON.stringify(insets)}`);
  const unit = at.scale / ratio;
  assert.ok(Math.abs(at.button.left - 264 * unit) < 1 && Math.abs(at.button.top - 475 * unit) < 1 &&
            Math.abs(at.button.width - 99 * unit) < 1, JSON.stringify(at.button));
  assert.ok(at.button.shown, 'the settings button is seen');
}

// The window once it fits the new viewport (it is fitted as the browser tells the change), else
// as it stands.
async function refitted(page, ratio, viewport, insets) {
  await h.eventually(async () => {
    try {
      fits(await placed(page), ratio, viewport, insets);
      return true;
    } catch {
      return false;
    }
  });
  return placed(page);
}

// The device pixels frame pixel I's block begins at: the nearest to I times the scale, so that
// each block is the nearest whole count to a frame pixel's share.
const edge = (i, scale) => Math.floor(i * scale + 0.5 + 1e-9);

// Fills the screen, and every device pixel of the frame on the screen is its frame pixel's
// colour: the blocks are solid, of the nearest whole counts, and nothing is smoothed.
async function fillsWithSolidBlocks(page, screen) {
  const at = await placed(page);
  fits(at, screen.ratio, screen);
  assert.ok(at.canvas.width >= edge(Client.width, at.scale) && at.canvas.width < edge(Client.width, at.scale) + 21,
            'the canvas in device pixels');

  const frame = await h.frameOf(page);
  const shot = await h.screenOf(page);
  const left = Math.round(at.frameLeft * screen.ratio), top = Math.round(at.frameTop * screen.ratio);
  const columns = [], rows = [];
  for (let i = 0; i < frame.width; ++i)
    for (let x = edge(i, at.scale); x < edge(i + 1, at.scale); ++x) columns.push(i);
  for (let j = 0; j < frame.height; ++j)
    for (let y = edge(j, at.scale); y < edge(j + 1, at.scale); ++y) rows.push(j);
  // The settings button, drawn by the page over the frame's corner, blends its edges.
  const overButton = (i, j) => i >= 263 && i < 364 && j >= 474;
  let wrong = 0;
  for (let y = 0; y < rows.length; ++y)
    for (let x = 0; x < columns.length; ++x)
      if (!overButton(columns[x], rows[y]) && shot.at(left + x, top + y) !== frame.at(columns[x], rows[y]))
        if (++wrong < 5) console.log(`screen ${left + x},${top + y}: ${shot.at(left + x, top + y).toString(16)}, not ${frame.at(columns[x], rows[y]).toString(16)}`);
  assert.equal(wrong, 0, 'screen pixels unlike their frame pixel');
  // And the frame is the game's: its cells' colours are on the screen.
  assert.ok(h.coloured(frame, 0, 0, 376, 501), 'the next figure is shown');
}

describe('the window fills the screen', () => {
  for (const screen of Screens)
    it(`${screen.width} x ${screen.height} at ${screen.ratio}: at least 90 % of the largest size, each frame pixel a solid block`, async () => {
      const page = await p.openPhone(run.browser, run.server.url, screen);
      await fillsWithSolidBlocks(page, screen);
      assert.deepEqual(page.errors, []);
      await page.close();
    });

  it('portrait, turned to landscape and back, the address bar hidden and shown: fitted each time', async () => {
    const phone = p.Phones[0];
    const page = await p.openPhone(run.browser, run.server.url, phone);
    const turned = {...phone, width: phone.height, height: phone.width, landscape: true};
    for (const viewport of [turned, phone, {...phone, height: 560}, {...phone, height: 500}, phone]) {
      await page.setViewport(p.viewportOf(viewport));
      await refitted(page, viewport.ratio, viewport);
      fits(await placed(page), viewport.ratio, viewport);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // Each where the window would lie under an inset if it were centred in the whole viewport.
  const Insets = [
    {width: 390, height: 520, insets: {top: 20}, ratio: 3},
    {width: 400, height: 844, insets: {left: 12}, ratio: 3},
    {width: 390, height: 844, insets: {top: 47, bottom: 34}, ratio: 3},
    {width: 844, height: 390, insets: {left: 47, right: 47, bottom: 21}, ratio: 3, landscape: true},
    // Insets that fall between device pixels.
    {width: 915, height: 412, insets: {left: 47, right: 47, bottom: 21}, ratio: 2.625, landscape: true},
    {width: 412, height: 823, insets: {top: 25, bottom: 15}, ratio: 1.75},
  ];
  it('keeps clear of a notch and rounded corners: the safe-area insets', async () => {
    const page = await p.openPhone(run.browser, run.server.url, p.Phones[0]);
    for (const {insets, ...viewport} of Insets) {
      await page.fingers.session.send('Emulation.setSafeAreaInsetsOverride', {insets});
      await page.setViewport(p.viewportOf(viewport));
      const at = await refitted(page, viewport.ratio, viewport, insets);
      fits(at, viewport.ratio, viewport, insets);
      // And the fingers' cells with it: a cell as shown.
      const {cell} = await page.fingers.geometry();
      assert.ok(Math.abs(cell - 25 * at.scale / viewport.ratio) < 1e-6, `${cell} at ${at.scale}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// Firefox takes its pointers from its profile: a desktop with a touch screen beside its mouse
// (a fine primary pointer, a coarse one too) and a touch-first device at a desktop's size.
describe('the kind of primary pointer decides, not a touch screen', () => {
  const Pointers = {fine: 2, coarse: 1, hover: 4};
  const open = async (primary, screen) => {
    const browser = await h.launch({engine: 'firefox', prefs: {
      'ui.primaryPointerCapabilities': primary,
      'ui.allPointerCapabilities': Pointers.fine | Pointers.coarse | Pointers.hover}});
    return {browser, page: await h.openGame(browser, run.server.url, screen)};
  };
  const screen = {width: 800, height: 700, ratio: 1};

  it('a desktop with a touch screen keeps the desktop\'s rule', async () => {
    const {browser, page} = await open(Pointers.fine | Pointers.hover, screen);
    const at = await page.evaluate(() => ({
      touch: matchMedia('(any-pointer: coarse)').matches,
      canvas: document.getElementById('kladus-frame').width,
      width: document.getElementById('kladus-window').getBoundingClientRect().width,
    }));
    assert.deepEqual(at, {touch: true, canvas: 377, width: 377}, 'one screen pixel a frame pixel');
    assert.deepEqual(page.errors, []);
    await browser.close();
  });

  it('a touch-first device fills the screen, in Firefox too', async () => {
    const {browser, page} = await open(Pointers.coarse, screen);
    await fillsWithSolidBlocks(page, screen);
    assert.ok((await placed(page)).scale > 1.3, 'larger than the desktop\'s window');
    assert.deepEqual(page.errors, []);
    await browser.close();
  });
});
