// What the touch and the installed-app tests share: the phones and the tablet they emulate, the
// game opened on one, and fingers moved through the DevTools protocol's touch events.
'use strict';
const h = require('./harness');

// Portrait and turned, the sizes and pixel ratios the page is played on by touch.
const Phones = [
  {name: 'phone 390 x 844', width: 390, height: 844, ratio: 3},
  {name: 'phone 360 x 740', width: 360, height: 740, ratio: 3},
  {name: 'phone 412 x 915', width: 412, height: 915, ratio: 2.625},
  {name: 'phone turned 844 x 390', width: 844, height: 390, ratio: 3, landscape: true},
  {name: 'tablet 820 x 1180', width: 820, height: 1180, ratio: 2},
  // Where the window's blocks are of two sizes: its scale a fraction.
  {name: 'phone 375 x 667', width: 375, height: 667, ratio: 2},
  {name: 'phone 412 x 823', width: 412, height: 823, ratio: 1.75},
];

function viewportOf({width, height, ratio, landscape = false}) {
  return {width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
          isLandscape: landscape};
}

const label = page => page.evaluate(
    () => document.getElementById('kladus-frame').getAttribute('aria-label') || '');

// The game on a phone, once its first frame is shown.
// Falling: false stops the fall timer, for a test whose gestures must find the figure where they
// left it however slowly a loaded machine delivers them.
async function openPhone(browser, url, phone, {path = 'kladus.html', falling = true} = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.setViewport(viewportOf(phone));
  if (!falling) await page.evaluateOnNewDocument(h.StopFallTimer);
  await page.goto(url + path);
  await page.waitForFunction(() => /Level: 1/.test(
      document.getElementById('kladus-frame').getAttribute('aria-label') || ''));
  page.errors = errors;
  page.fingers = await fingersOn(page);
  return page;
}

// Fingers on Page. Each event carries its own time (the page's event.timeStamp follows it), so
// that a tap is a tap and a slow drag slow however loaded the machine: the gestures' bounds are
// in the events' own milliseconds.
async function fingersOn(page) {
  const session = await page.createCDPSession();
  // The clock of the events, in seconds, begun at the page's now.
  let clock = await page.evaluate(() => (performance.timeOrigin + performance.now()) / 1000);
  const send = (type, points) => session.send('Input.dispatchTouchEvent',
                                              {type, touchPoints: points, timestamp: clock});
  const fingers = {
    // Where the window's cells are: {left, top, cell} in CSS pixels.
    async geometry() {
      return page.evaluate(() => {
        const canvas = document.getElementById('kladus-frame');
        const rect = canvas.getBoundingClientRect();
        // The canvas's pixels a frame pixel: one on a desktop, a block of device pixels here.
        const style = document.getElementById('kladus-window').style;
        const blocks = parseFloat(style.getPropertyValue('--u')) / parseFloat(style.getPropertyValue('--pixel'));
        return {left: rect.left, top: rect.top, cell: 25 * blocks * rect.width / canvas.width};
      });
    },
    // One finger along Path ([x, y, ms after the last point]...), lifted at its end.
    async stroke(path) {
      const [[x0, y0, ms0 = 0], ...rest] = path;
      clock += (ms0 + 50) / 1000;
      await send('touchStart', [{x: x0, y: y0, id: 1}]);
      let last = [x0, y0];
      for (const [x, y, ms] of rest) {
        clock += ms / 1000;
        last = [x, y];
        await send('touchMove', [{x, y, id: 1}]);
      }
      clock += 0.01;
      await send('touchEnd', []);
      return last;
    },
    async tap(x, y) {
      await fingers.stroke([[x, y], [x + 1, y + 1, 60]]);
    },
    // Down by Cells cell heights within 120 ms.
    async swipe(x, y, cells) {
      const {cell} = await fingers.geometry();
      await fingers.stroke([[x, y], [x, y + cells * cell / 2, 40], [x, y + cells * cell, 40]]);
    },
    // Several fingers at once, moved together: [[x, y]...] for each step.
    async many(steps, ms = 30) {
      const points = step => step.map(([x, y], i) => ({x, y, id: 10 + i}));
      clock += 0.05;
      await send('touchStart', points(steps[0]));
      for (const step of steps.slice(1)) {
        clock += ms / 1000;
        await send('touchMove', points(step));
      }
      clock += 0.01;
      await send('touchEnd', []);
    },
    session,
  };
  return fingers;
}

// The falling figure's box in frame pixels (the upper field), or null.
async function figure(page) {
  return h.coloured(await h.frameOf(page), 0, 0, 251, 300);
}

const score = page => page.evaluate(() => document.getElementById('kladus-score').textContent);

// Swipes until the game is over: each drops a figure, which changes the score or ends the game.
async function swipeToTheEnd(page) {
  const {width, height} = page.viewport();
  for (let drop = 0; drop < 80 && !/GAME OVER/.test(await label(page)); ++drop) {
    const before = await label(page);
    await page.fingers.swipe(width / 2, height / 4, 3);
    await h.eventually(async () => (await label(page)) !== before, 10);
  }
  return /GAME OVER/.test(await label(page));
}

module.exports = {Phones, viewportOf, openPhone, fingersOn, figure, score, label, swipeToTheEnd};
