// Play by touch on phones and a tablet, in a real Chromium emulating each (isMobile, hasTouch,
// its pixel ratio) and touched through the DevTools protocol's touch events: what each gesture
// does to the figure, a whole game and the next begun by fingers alone, and that a finger is
// never a mouse: no pointer lock, no drawn pointer, no scroll, zoom or menu.
'use strict';
const assert = require('node:assert/strict');
const {describe, it} = require('node:test');
const h = require('./harness');
const p = require('./phones');

const run = h.session();

// The figure's first column in the field, from its box's left edge in frame pixels.
const column = box => box ? Math.round((box.left - 1) / 25) : NaN;
// What a touch may have asked of the page's mouse handling.
const pointerState = page => page.evaluate(() => ({
  locked: document.pointerLockElement !== null,
  drawn: !document.getElementById('kladus-pointer').hidden,
}));

// Whether a new figure has come in at the top of the field, once it does.
const figureEntered = page => h.eventually(async () => {
  const now = await p.figure(page);
  return now && now.top < 30;
});

// A figure a turn changes (any but the square), dropping squares by swipes until one comes.
async function turningFigure(page) {
  const {width, height} = page.viewport();
  for (let figure = 0; figure < 20; ++figure) {
    const box = await h.eventually(() => p.figure(page));
    if (box.right - box.left !== box.bottom - box.top) return box;
    const before = await p.label(page);
    await page.fingers.swipe(width / 2, height / 4, 3);
    await h.eventually(async () => (await p.label(page)) !== before);
    await figureEntered(page);
  }
  assert.fail('only squares came');
}

for (const phone of p.Phones)
  describe(phone.name, () => {
    it('a drag steps columns, a tap turns, a slow drag steps rows, a swipe drops', async () => {
      // The figure moved by the fingers alone.
      const page = await p.openPhone(run.browser, run.server.url, phone, {falling: false});
      assert.equal(await h.layoutShift(page), 0, 'the window placed before it was first shown');
      const {fingers} = page;
      const {width, height} = phone;
      const {cell} = await fingers.geometry();
      let box = await turningFigure(page);
      const start = column(box);

      // A sideways drag far from the figure, at the page's bottom-right corner: a column for
      // each cell the finger travels, relative to where it touched.
      const [x0, y0] = [width - 10, height - 10];
      await fingers.stroke([[x0, y0], [x0 - 1.5 * cell, y0, 60], [x0 - 3.2 * cell, y0, 60]]);
      box = await h.eventually(async () => {
        const now = await p.figure(page);
        return column(now) === start - 3 && now;
      });
      assert.ok(box, `three columns left of ${start}`);
      await fingers.stroke([[x0 - 3 * cell, y0 - 5], [x0 - 0.9 * cell, y0 - 5, 80]]);
      box = await h.eventually(async () => {
        const now = await p.figure(page);
        return column(now) === start - 1 && now;
      });
      assert.ok(box, 'two back to the right, the last part-cell not a step');
      // A tap anywhere turns it: its box's sides swap; it is not dropped and scores nothing.
      const scored = await p.score(page);
      await fingers.tap(width - 20, 20);
      const turned = await h.eventually(async () => {
        const now = await p.figure(page);
        return now && now.right - now.left !== box.right - box.left && now;
      });
      assert.ok(turned, 'turned a quarter');
      assert.notEqual(turned.bottom - turned.top, box.bottom - box.top);
      assert.ok(turned.top < 150, 'still high in the field');
      assert.equal(await p.score(page), scored);

      // A slow drag downward: a row for each cell, once it is too slow for a swipe.
      const high = await p.figure(page);
      await fingers.stroke([[width / 2, 40], [width / 2, 40 + 1.2 * cell, 300],
                            [width / 2, 40 + 3.3 * cell, 100]]);
      const lower = await h.eventually(async () => {
        const now = await p.figure(page);
        return now && now.top >= high.top + 3 * 25 && now;
      });
      assert.ok(lower, 'three rows down');
      assert.ok(lower.top < high.top + 6 * 25, 'and not dropped');
      assert.equal(await p.score(page), scored, 'stepping scores nothing');

      // As far as it fits: a long drag stops the figure at the field's wall.
      await fingers.stroke([[width - 5, y0], [5, y0, 100]]);
      assert.ok(await h.eventually(async () => {
        const now = await p.figure(page);
        return column(now) === 0;
      }), 'at the left wall');

      // A quick swipe down drops it: the score grows and a new figure enters at the top.
      await fingers.swipe(width / 3, 30, 2.5);
      assert.ok(await h.eventually(async () => (await p.score(page)) !== scored), 'dropped');
      assert.ok(await figureEntered(page), 'the next figure enters');

      // No finger ever reached the mouse's rules: no lock asked, no pointer drawn.
      assert.deepEqual(await pointerState(page), {locked: false, drawn: false});
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    it('a game is played to its end and the next begun by touch alone', async () => {
      const page = await p.openPhone(run.browser, run.server.url, phone);
      assert.ok(await p.swipeToTheEnd(page), 'the game ended');
      // A swipe at the end starts nothing; a tap starts one new game.
      const {width, height} = phone;
      await page.fingers.swipe(width / 2, height / 4, 3);
      assert.match(await p.label(page), /GAME OVER/);
      await page.fingers.tap(width / 2, height / 2);
      assert.ok(await h.eventually(async () => !/GAME OVER/.test(await p.label(page))));
      assert.match(await p.score(page), /\b0\b/);
      assert.ok(await figureEntered(page), 'a figure enters');
      assert.deepEqual(await pointerState(page), {locked: false, drawn: false});
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  });

describe('a finger is not a mouse', () => {
  it('makes no mouse event, no click, no menu, and the page neither scrolls nor zooms', async () => {
    const page = await p.openPhone(run.browser, run.server.url, p.Phones[0]);
    const {fingers} = page;
    await page.evaluate(() => {
      window.seen = [];
      for (const kind of ['mousedown', 'mouseup', 'mousemove', 'click', 'dblclick', 'contextmenu'])
        document.addEventListener(kind, event => seen.push(kind + (event.defaultPrevented ? '!' : '')));
      window.addEventListener('scroll', () => seen.push('scroll'));
      visualViewport.addEventListener('scroll', () => seen.push('viewport scroll'));
    });
    const view = () => page.evaluate(() => ({
      scale: visualViewport.scale, x: visualViewport.offsetLeft, y: visualViewport.offsetTop,
      scrollX, scrollY, selected: String(getSelection()),
    }));
    const still = {scale: 1, x: 0, y: 0, scrollX: 0, scrollY: 0, selected: ''};
    // A double tap, which would zoom a page; on the frame and on the panel's texts.
    for (const [x, y] of [[100, 300], [330, 300]]) {
      await fingers.tap(x, y);
      await fingers.tap(x, y);
    }
    // Swipes up and sideways, which would scroll it.
    await fingers.stroke([[200, 700], [200, 400, 40], [200, 100, 40]]);
    await fingers.stroke([[350, 400], [100, 400, 40], [20, 400, 40]]);
    // Two fingers spread apart, which would zoom it.
    await fingers.many([[[180, 400], [210, 400]], [[120, 400], [270, 400]], [[40, 400], [350, 400]]]);
    // A long press, which would select a word or open a menu.
    await fingers.stroke([[330, 250], [330, 251, 1500]]);
    // The drag through the protocol goes by the page's compositor: wait for a frame to settle.
    await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    assert.deepEqual(await view(), still);
    // Synthetic gestures, which the browser carries out the way it would a real finger's.
    await fingers.session.send('Input.synthesizePinchGesture',
                               {x: 195, y: 400, scaleFactor: 2, gestureSourceType: 'touch'});
    await fingers.session.send('Input.synthesizeScrollGesture',
                               {x: 195, y: 600, yDistance: -300, gestureSourceType: 'touch'});
    await fingers.session.send('Input.synthesizeTapGesture',
                               {x: 195, y: 400, tapCount: 2, gestureSourceType: 'touch'});
    await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    assert.deepEqual(await view(), still);
    const seen = await page.evaluate(() => window.seen);
    assert.deepEqual(seen.filter(kind => !/!$/.test(kind)), [], 'only cancelled events, if any');
    assert.deepEqual(await pointerState(page), {locked: false, drawn: false});
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).touchAction), 'none');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('the mouse and a pen keep their rules on a page that has been touched', async () => {
    const page = await p.openPhone(run.browser, run.server.url, {...p.Phones[4], landscape: false});
    await page.fingers.tap(400, 100);
    const {left, top} = await page.fingers.geometry();
    const unit = (await page.fingers.geometry()).cell / 25;
    // A pen is a mouse: the figure follows it to field column 2.
    await page.fingers.session.send('Input.dispatchMouseEvent', {
      type: 'mouseMoved', x: left + (2 * 25 + 12) * unit, y: top + 250 * unit, pointerType: 'pen'});
    assert.ok(await h.eventually(async () => {
      const box = await p.figure(page);
      return box && column(box) >= 0 && column(box) <= 2;
    }), 'the figure follows the pen');
    // Over field column 8 the figure follows the mouse there; the middle button asks for the lock.
    await page.mouse.move(left + (8 * 25 + 12) * unit, top + 250 * unit);
    assert.ok(await h.eventually(async () => {
      const box = await p.figure(page);
      return box && column(box) >= 6 && column(box) <= 8;
    }), 'the figure follows the mouse');
    await page.mouse.click(left + (8 * 25 + 12) * unit, top + 250 * unit, {button: 'middle'});
    assert.ok(await h.eventually(async () => (await pointerState(page)).locked), 'the lock');
    await page.close();
  });
});
