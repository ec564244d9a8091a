// The page in a real, headless Chromium: the first frame, keys, the pointer, buttons, the end
// of a game and the disabled settings button.
'use strict';
const assert = require('node:assert/strict');
const {beforeEach, describe, it} = require('node:test');
const h = require('./harness');

const Standard = new Set([0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                          0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
                          0x00FFFF, 0xFFFFFF]);
const Falling = [0, 0, 251, 300];
const BottomRow = [0, 476, 251, 24];
const Preview = [251, 20, 125, 110];

const run = h.session();
let page;

beforeEach(async () => {
  if (page) await page.close();
  page = await h.openGame(run.browser, run.server.url);
  // The pointer starts over field column 5, which keeps an entering figure where it is.
  await page.mouse.move(...await on(135, 250));
});

const frame = () => h.frameOf(page);
// Where frame pixel X, Y is on the page, in CSS pixels.
async function on(x, y) {
  const [left, top, unit] = await page.evaluate(() => {
    const rect = document.getElementById('kladus-frame').getBoundingClientRect();
    return [rect.left, rect.top, rect.width / 376];
  });
  return [left + (x + 0.5) * unit, top + (y + 0.5) * unit];
}
const figure = async () => h.coloured(await frame(), ...Falling);
const showsGameOver = async () => {
  const shot = await frame();
  return h.count(shot, 5, 220, 240, 40, 0xFFFF00) > 500 && h.count(shot, 5, 220, 240, 40, 0xFF0000) > 100;
};
// A figure that a turn changes: any but the square.
async function startWithATurningFigure() {
  for (let game = 0; game < 20; ++game) {
    const box = await figure();
    if (box.right - box.left !== box.bottom - box.top) return box;
    await page.keyboard.press('Enter');
    await h.eventually(async () => (await figure()).top < 30);
  }
  assert.fail('only squares came');
}

describe('the first frame', () => {
  it('is the engine\'s: the backdrop, the entering figure and the preview, in the 16 colours', async () => {
    assert.equal(await page.title(), '-=[KLADUS by moltrek]=-');
    const first = await frame();
    let silver = 0;
    const box = h.coloured(first, ...Falling);
    for (let y = 0; y < 501; ++y)
      for (let x = 0; x < 376; ++x) {
        const pixel = first.at(x, y);
        assert.ok(Standard.has(pixel), `pixel ${x},${y} is ${pixel.toString(16)}`);
        const inFigure = x >= box.left - 1 && x <= box.right + 1 && y >= box.top - 1 && y <= box.bottom + 1;
        if (x < 251 && !inFigure) {
          // The field's backdrop: white with a silver speckle where the figure is not.
          assert.ok(pixel === 0xFFFFFF || pixel === 0xC0C0C0, `backdrop ${x},${y}`);
          silver += pixel === 0xC0C0C0;
        }
      }
    // 251 x 501 / 4 draws, some landing twice: about 22 % of the field.
    assert.ok(silver > 0.18 * 251 * 501 && silver < 0.24 * 251 * 501, `${silver} silver pixels`);
    assert.equal(box.left, 4 * 25 + 1, 'an entering figure\'s first column is field column 4');
    // Each of the figure's cells and the preview's: a black outline, a black frame two pixels
    // in, the figure's colour between, as the engine's cell pictures are.
    let cells = 0;
    for (let row = 0; row < 20; ++row)
      for (let col = 0; col < 15; ++col) {
        const colour = first.at(col * 25 + 1, row * 25 + 1);
        if (!h.CellColours.has(colour)) continue;
        ++cells;
        for (let dy = 0; dy < 26; ++dy)
          for (let dx = 0; dx < 26; ++dx) {
            const outline = dx === 0 || dx === 25 || dy === 0 || dy === 25;
            const inner = dx >= 2 && dx <= 23 && dy >= 2 && dy <= 23 &&
                          (dx === 2 || dx === 23 || dy === 2 || dy === 23);
            const x = col * 25 + dx, y = row * 25 + dy;
            if (x < 376 && y < 501)
              assert.equal(first.at(x, y), outline || inner ? 0 : colour, `cell ${col},${row} at ${x},${y}`);
          }
      }
    assert.ok(cells >= 6, `${cells} whole cells`); // a figure's 4 less those above the field, and the preview's 4
    assert.ok(h.coloured(first, ...Preview));
    assert.equal(h.coloured(first, ...BottomRow), null);
    assert.deepEqual(await h.errorsOf(page), []);
    // The page asks for its script and its wasm, and for nothing else, anywhere, but the app's
    // own files (its manifest, icons, service worker, which keeps them all, and their list).
    const asked = [...new Set(run.server.asked)].sort();
    for (const name of ['kladus.html', 'kladus.js', 'kladus.wasm']) assert.ok(asked.includes(name), name);
    assert.deepEqual(asked.filter(name => !['kladus.html', 'kladus.js', 'kladus.wasm', 'kladus-offline.js', 'kladus-build.json',
                                            'kladus.webmanifest', 'kladus-192.png', 'kladus-512.png',
                                            'kladus-maskable-512.png'].includes(name)), []);
    assert.deepEqual((await h.requestsOf(page)).filter(url => !url.startsWith(run.server.url) && !url.startsWith('data:')), []);
  });

  it('has the window colour right of and below the frame, opaque, in every engine', async () => {
    const edge = await page.evaluate(() => {
      const canvas = document.getElementById('kladus-frame');
      const context = canvas.getContext('2d');
      const column = context.getImageData(376, 0, canvas.width - 376, canvas.height).data;
      const row = context.getImageData(0, 501, canvas.width, canvas.height - 501).data;
      // The window colour as the engine computes it, through a canvas to be in its pixels.
      const probe = document.createElement('canvas').getContext('2d');
      probe.fillStyle = getComputedStyle(document.getElementById('kladus-window')).backgroundColor;
      probe.fillRect(0, 0, 1, 1);
      const colour = Array.from(probe.getImageData(0, 0, 1, 1).data);
      const unlike = [];
      for (const data of [column, row])
        for (let i = 0; i < data.length; i += 4)
          if (data[i] !== colour[0] || data[i + 1] !== colour[1] || data[i + 2] !== colour[2] ||
              data[i + 3] !== 255)
            unlike.push(Array.from(data.slice(i, i + 4)).join(','));
      return {colour, unlike: unlike.length, first: unlike[0]};
    });
    assert.equal(edge.colour[3], 255, 'the window colour is opaque');
    assert.equal(edge.unlike, 0, `edge pixels unlike the window colour ${edge.colour}: the first ${edge.first}`);
  });

  it('comes from a server that does not send the wasm as application/wasm', async () => {
    const plain = await h.serve(h.BuildFolder, {}, {wasmType: 'application/octet-stream'});
    try {
      const elsewhere = await h.openGame(run.browser, plain.url);
      assert.ok(h.coloured(await h.frameOf(elsewhere), ...Falling), 'a figure enters');
      assert.deepEqual(await h.errorsOf(elsewhere), []);
      await elsewhere.close();
    } finally {
      plain.close();
    }
  });
});

describe('keys', () => {
  it('Left and Right move the figure one column, Down one row', async () => {
    await page.keyboard.press('ArrowLeft');
    assert.ok(await h.eventually(async () => (await figure()).left === 3 * 25 + 1));
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.ok(await h.eventually(async () => (await figure()).left === 5 * 25 + 1));
    const top = (await figure()).top;
    await page.keyboard.press('ArrowDown');
    assert.ok(await h.eventually(async () => (await figure()).top >= top + 25));
  });

  it('Up turns the figure', async () => {
    const before = await startWithATurningFigure();
    await page.keyboard.press('ArrowUp');
    assert.ok(await h.eventually(async () => {
      const box = await figure();
      return box.right - box.left === before.bottom - before.top;
    }));
  });

  it('Space drops the figure to the bottom and Enter clears the field', async () => {
    await page.keyboard.press('Space');
    assert.ok(await h.eventually(async () => h.coloured(await frame(), ...BottomRow)));
    await page.keyboard.press('Enter');
    assert.ok(await h.eventually(async () => !h.coloured(await frame(), ...BottomRow)));
  });

  it('Space\'s drop is seen row by row, as fast as the browser paints', async () => {
    // At each frame the browser makes, where the figure's top is.
    await page.evaluate(() => {
      const context = document.getElementById('kladus-frame').getContext('2d');
      const colours = new Set([0xFF00FF, 0x00FFFF, 0x0000FF, 0x808000, 0xFFFF00, 0x00FF00, 0xFF0000]);
      window.kladusTops = [];
      const watch = () => {
        const data = context.getImageData(0, 0, 251, 501).data;
        let top = -1;
        for (let i = 0; i < data.length && top < 0; i += 4)
          if (colours.has(data[i] << 16 | data[i + 1] << 8 | data[i + 2])) top = Math.floor(i / 4 / 251);
        window.kladusTops.push(top);
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    const start = (await figure()).top;
    await page.keyboard.press('Space');
    assert.ok(await h.eventually(async () => h.coloured(await frame(), ...BottomRow)));
    const tops = await page.evaluate(() => window.kladusTops);
    const during = new Set(tops.filter(top => top > start + 25 && top < 400));
    assert.ok(during.size >= 4, `the drop's frames: ${[...new Set(tops)].join(' ')}`);
  });

  it('pressed during a drop, act on the next figure, in order', async () => {
    await page.keyboard.press('Space');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.ok(await h.eventually(async () => h.coloured(await frame(), ...BottomRow)));
    assert.ok(await h.eventually(async () => (await figure()).left === 2 * 25 + 1));
  });

  it('do not scroll the page, and other keys stay the browser\'s', async () => {
    const prevented = await page.evaluate(() => {
      const seen = {};
      window.addEventListener('keydown', event => { seen[event.key] = event.defaultPrevented; });
      window.kladusSeen = seen;
    });
    for (const key of ['ArrowDown', 'ArrowUp', 'Space', 'ArrowLeft', 'KeyA', 'F5'])
      await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.kladusSeen);
    assert.deepEqual(seen, {ArrowDown: true, ArrowUp: true, ' ': true, ArrowLeft: true, a: false,
                            F5: false});
    assert.equal(prevented, undefined);
  });
});

describe('the pointer and the buttons', () => {
  it('the pointer puts the figure\'s middle column under it', async () => {
    // Field column 2 under the pointer: the figure's first column is 1.
    await page.mouse.move(...await on(2 * 25 + 12, 250), {steps: 5});
    assert.ok(await h.eventually(async () => (await figure()).left === 1 * 25 + 1));
  });

  it('the left button drops the figure, the right one turns it, and no menu comes', async () => {
    const before = await startWithATurningFigure();
    await page.mouse.click(...await on(135, 250), {button: 'right'});
    assert.ok(await h.eventually(async () => {
      const box = await figure();
      return box.right - box.left === before.bottom - before.top;
    }));
    const menu = await page.evaluate(() => {
      const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      return document.getElementById('kladus-frame').dispatchEvent(event);
    });
    assert.equal(menu, false, 'the context menu is not the page\'s');
    await page.mouse.click(...await on(135, 250));
    assert.ok(await h.eventually(async () => h.coloured(await frame(), ...BottomRow)));
  });

  it('at game over a click starts one new game and nothing more', async () => {
    assert.ok(await h.playToTheEnd(page));
    assert.ok(await h.eventually(showsGameOver), 'the frame says the game is over');
    await page.mouse.click(...await on(135, 250));
    assert.ok(await h.eventually(async () => !(await showsGameOver())));
    const shot = await frame();
    assert.equal(h.coloured(shot, ...BottomRow), null, 'the field is empty');
    assert.equal(await page.evaluate(() => document.getElementById('kladus-score').textContent), 'Score: 0');
    assert.ok(h.coloured(shot, ...Falling), 'a figure enters');
  });

  it('the settings button is disabled and opens nothing', async () => {
    const box = await page.evaluate(() => {
      const button = document.getElementById('SetupBtn');
      const rect = button.getBoundingClientRect();
      return {disabled: button.disabled, x: rect.left, y: rect.top, width: rect.width, height: rect.height};
    });
    assert.equal(box.disabled, true);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    // The press went to the window, as a disabled button's do on the desktop: a drop.
    assert.ok(await h.eventually(async () => h.coloured(await frame(), ...BottomRow)));
    assert.equal(await page.evaluate(() => document.getElementById('SetupForm').open), false);
    assert.equal(await page.evaluate(() => document.getElementById('SetupForm').childElementCount), 1,
                 'the settings window is on the page, hidden');
  });
});
