// What the browser tests and the benchmark share: the built page served from this machine alone,
// a fresh browser driven through puppeteer-core, and the frame's and the screen's pixels.
'use strict';
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const Types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// Where the driver reports no page errors (WebDriver classic), each page served begins with a
// watcher that keeps them, before any of the page's own scripts.
const ErrorWatcher = '<script>window.kladusErrors = [];' +
    'addEventListener("error", function(e) { kladusErrors.push(String(e.message)); });' +
    'addEventListener("unhandledrejection", function(e) { kladusErrors.push(String(e.reason)); });' +
    '</script>';

// Time that stands still: the clock the game seeds its draws from reads 0 and its interval
// timer never ticks, so one page shows one first frame, in every engine, and keeps it.
const StillTime = '<script>performance.now = function() { return 0; };' +
    'window.setInterval = function() { return 0; };</script>';

// Run in a page before its own script: the game's fall timer never ticks, so that only input
// moves the figure.
const StopFallTimer = () => {
  window.setInterval = () => 0;
};

// Serves Folder on 127.0.0.1 at a free port, and Pages (a name and its HTML) beside it; counts
// the bytes each path sent. WasmType stands in for a server that calls wasm otherwise; Port, for
// one that comes back where it was; StillTime stops the game at its first frame.
async function serve(Folder, Pages = {}, {wasmType = Types['.wasm'], port = 0, watchErrors = Engine === 'webkit',
                                          stillTime = false} = {}) {
  const sent = {}, asked = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    asked.push(name);
    if (name in Pages) {
      response.writeHead(200, {'Content-Type': Types['.html']}).end(Pages[name]);
      return;
    }
    const file = path.join(Folder, name);
    if (!file.startsWith(path.resolve(Folder)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    if ((watchErrors || stillTime) && path.extname(file) === '.html')
      body = Buffer.from(body.toString('utf8').replace(/<head>/i, '<head>' + (watchErrors ? ErrorWatcher : '') +
                                                                  (stillTime ? StillTime : '')));
    sent[name] = (sent[name] || 0) + body.length;
    const type = path.extname(file) === '.wasm' ? wasmType : Types[path.extname(file)];
    response.writeHead(200, {'Content-Type': type || 'application/octet-stream',
                             'Cache-Control': 'no-store'}).end(body);
  });
  await new Promise(resolve => server.listen(port, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, sent, asked, close: () => stop(server)};
}

// A stopped server answers no one: its open connections end with it, the browser's idle
// keep-alive ones included, which Node 18's close leaves open (and answering) where Node 19 and
// later end them.
function stop(server) {
  server.close();
  server.closeAllConnections();
}

// Xvfb on a free display: it names the one it took on a pipe, which stays open, as Xvfb may
// move on to another display when the first is taken.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                        {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let text = '';
    child.stdio[3].on('data', data => {
      text += data;
      if (/\n/.test(text)) resolve({child, display: ':' + text.trim()});
    });
    child.on('exit', code => reject(new Error(`Xvfb ended with ${code}`)));
  });
}

// The engine the tests drive (KLADUS_ENGINE): chromium, firefox or webkit.
const Engine = process.env.KLADUS_ENGINE || 'chromium';
const Engines = ['chromium', 'firefox', 'webkit'];
if (!Engines.includes(Engine)) throw new Error(`KLADUS_ENGINE is ${Engine}, not one of ${Engines}`);

// What an engine cannot do here, by the driver's fault and not the page's: the reason a test
// skips there (node:test's skip option), or false where it runs. Gaps names the engines'.
function gap(gaps) {
  return gaps[Engine] || false;
}

// A window manager on Display, as a player's desktop has: it activates the window that maps and
// the one clicked, which is where the engines look for the focus a pointer lock needs.
function startWindowManager(display) {
  const child = spawn('openbox', ['--sm-disable'], {env: {...process.env, DISPLAY: display},
                                                   stdio: 'ignore'});
  return child;
}

// Debian's Firefox ESR, driven through WebDriver BiDi, with a profile of its own; headless unless
// a display is given. No update, telemetry or first-run page fetches anything.
async function launchFirefox({headed = false, display, prefs = {}} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-firefox-'));
  const env = {...process.env};
  if (display) env.DISPLAY = display;
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.KLADUS_FIREFOX || '/usr/bin/firefox-esr',
    headless: !headed, userDataDir: profile, env, defaultViewport: null, protocolTimeout: 120000,
    args: ['--width=800', '--height=800'],
    // The focus as a player's Firefox has it, not the automation's always-focused document:
    // the pointer lock hangs on it.
    extraPrefsFirefox: {'focusmanager.testmode': false, 'app.update.enabled': false,
                        'toolkit.telemetry.enabled': false,
                        'datareporting.policy.dataSubmissionEnabled': false,
                        'browser.shell.checkDefaultBrowser': false,
                        'browser.startup.homepage_override.mstone': 'ignore', ...prefs},
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// The engine's browser: Engine unless another is named.
async function launch({engine = Engine, headed = false, display, args = [], prefs} = {}) {
  const browser = engine === 'firefox' ? await launchFirefox({headed, display, prefs})
      : engine === 'webkit' ? await require('./webdriver').launchWebKit({display})
      : await launchChromium({headed, display, args});
  browser.engine = engine;
  return browser;
}

// Debian's chromium with a profile of its own, nothing fetched from elsewhere; headless unless a
// display is given (a real Escape needs a window under X); Extra, more of its switches.
async function launchChromium({headed = false, display, args: extra = []} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-chromium-'));
  const args = [...extra, '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-default-browser-check',
                '--window-size=800,800'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const env = {...process.env};
  if (display) env.DISPLAY = display;
  const browser = await puppeteer.launch({
    executablePath: process.env.KLADUS_CHROMIUM || '/usr/bin/chromium',
    headless: !headed, args, userDataDir: profile, env, defaultViewport: null,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// One test file's server and browser, started before its first test and ended after its last:
// the page served with Pages beside it, the browser headless or, when Headed, on an X server of
// its own. The returned object's server, browser and display are there once the tests run, and
// once its promise ready holds (which a file's own before, run alongside this one, awaits).
// WebKitGTK always has a window, so always an X server; Firefox's headed window has a window
// manager, as on a desktop.
function session({engine = Engine, headed = false, pages = {}, stillTime = false} = {}) {
  const {before, after} = require('node:test');
  const run = {engine};
  let xvfb, manager, started, failed;
  run.ready = new Promise((resolve, reject) => { started = resolve; failed = reject; });
  run.ready.catch(() => {}); // the hook's own failure is the one reported
  before(async () => {
    try {
      if (headed || engine === 'webkit') ({child: xvfb, display: run.display} = await startXvfb());
      if (run.display && engine !== 'chromium') manager = startWindowManager(run.display);
      run.server = await serve(BuildFolder, pages, {watchErrors: engine === 'webkit', stillTime});
      run.browser = await launch({engine, headed, display: run.display});
      started();
    } catch (error) {
      failed(error);
      throw error;
    }
  });
  after(async () => {
    if (run.browser) await run.browser.close();
    if (run.server) run.server.close();
    if (manager) manager.kill();
    if (xvfb) xvfb.kill();
  });
  return run;
}

// Opens the game in a new page of Browser, at a viewport of the given size and ratio, and waits
// for its first frame.
async function openGame(browser, url, {width = 800, height = 700, ratio = 1} = {}) {
  const page = await browser.newPage();
  const errors = [], requests = [];
  page.on('pageerror', error => errors.push(error.message));
  page.on('request', request => requests.push(request.url()));
  // Puppeteer's BiDi keyboard knows the space bar only as ' '.
  page.engine = browser.engine || Engine;
  if (page.engine === 'firefox') {
    const press = page.keyboard.press.bind(page.keyboard);
    page.keyboard.press = (key, options) => press(key === 'Space' ? ' ' : key, options);
  }
  // WebDriver sizes a window by its page: it must have one.
  if (page.engine === 'webkit') await page.goto(url + 'kladus.html');
  await page.setViewport({width, height, deviceScaleFactor: ratio});
  await page.goto(url + 'kladus.html');
  await page.waitForFunction(() => /Level: 1/.test(
      document.getElementById('kladus-frame').getAttribute('aria-label') || ''));
  page.errors = errors;
  page.requests = requests;
  return page;
}

// A mouse of real X input on the session's display, through XTest (xdotool), in the page's CSS
// pixels as puppeteer's is: for motion under the pointer lock, which a driver's synthetic moves
// do not give every engine (they stay inside the viewport, or carry no relative motion). Found
// on the screen by a real move: an event's screen less its page position.
async function realMouse(run, page) {
  const {execFileSync} = require('node:child_process');
  const x = (...args) => execFileSync('xdotool', args.map(String), {env: {...process.env, DISPLAY: run.display}});
  const guess = await page.evaluate(() => {
    window.kladusOffset = null;
    addEventListener('mousemove', event => {
      window.kladusOffset = [event.screenX - event.clientX, event.screenY - event.clientY];
    });
    return [Math.round(window.mozInnerScreenX || screenX + (outerWidth - innerWidth) / 2),
            Math.round(window.mozInnerScreenY || screenY + outerHeight - innerHeight)];
  });
  let offset = null, at;
  for (let tries = 0; tries < 50 && !offset; ++tries) {
    at = [guess[0] + 40 + tries, guess[1] + 40 + tries];
    x('mousemove', ...at);
    offset = await eventually(() => page.evaluate(() => window.kladusOffset), 0.2);
  }
  if (!offset) throw new Error(`no real move reached the page (the viewport guessed at ${guess} on the screen)`);
  at = [at[0] - offset[0], at[1] - offset[1]];
  const Buttons = {left: 1, middle: 2, right: 3};
  // Moves are relative, as a mouse's are: under the lock an engine may put the system's pointer
  // back in the middle after each move (Firefox does), and only the motion counts.
  const mouse = {
    async move(px, py, {steps = 1} = {}) {
      const [fromX, fromY] = at;
      let [lastX, lastY] = at.map(Math.round);
      for (let step = 1; step <= steps; ++step) {
        const [toX, toY] = [Math.round(fromX + (px - fromX) * step / steps),
                            Math.round(fromY + (py - fromY) * step / steps)];
        x('mousemove_relative', '--', toX - lastX, toY - lastY);
        [lastX, lastY] = [toX, toY];
      }
      at = [px, py];
    },
    async down({button = 'left'} = {}) { x('mousedown', Buttons[button]); },
    async up({button = 'left'} = {}) { x('mouseup', Buttons[button]); },
    // A click is at a place: the free pointer is put there (where the screen has it).
    async click(px, py, {button = 'left'} = {}) {
      x('mousemove', Math.round(px + offset[0]), Math.round(py + offset[1]));
      at = [px, py];
      x('click', Buttons[button]);
    },
    key(name) { x('key', name); },
  };
  return mouse;
}

// The page's uncaught errors and unhandled refusals: puppeteer's record, or where the driver has
// no such event, the page's own (served with a watcher, see serve).
async function errorsOf(page) {
  if (page.engine !== 'webkit') return page.errors;
  return page.evaluate(() => window.kladusErrors || ['the page has no error watcher']);
}

// Every address the page asked for: puppeteer's record, or the page's own resource timing.
async function requestsOf(page) {
  if (page.engine !== 'webkit') return page.requests;
  return page.evaluate(() => [location.href].concat(
      performance.getEntriesByType('resource').map(entry => entry.name)));
}

// The frame as the canvas holds it: 376 x 501 pixels as 0xRRGGBB. On a desktop the canvas's
// pixels are the frame's; on a phone or a tablet the screen's device pixels, a block of them a
// frame pixel, each read at its block's middle.
async function frameOf(page) {
  // As base64 text: an array of 750,000 numbers takes a WebDriver BiDi driver seconds to carry.
  const rgba = Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('kladus-frame');
    const style = document.getElementById('kladus-window').style;
    const blocks = parseFloat(style.getPropertyValue('--u')) / parseFloat(style.getPropertyValue('--pixel')) || 1;
    const across = Math.min(canvas.width, Math.ceil(376 * blocks)), down = Math.min(canvas.height, Math.ceil(501 * blocks));
    let data = canvas.getContext('2d').getImageData(0, 0, across, down).data;
    if (blocks !== 1) {
      const all = new Uint32Array(data.buffer), pixels = new Uint32Array(376 * 501);
      const middles = Array.from({length: 376}, (_, x) => Math.floor((x + 0.5) * blocks));
      for (let y = 0; y < 501; ++y) {
        const row = Math.floor((y + 0.5) * blocks) * across;
        for (let x = 0; x < 376; ++x) pixels[y * 376 + x] = all[row + middles[x]];
      }
      data = new Uint8Array(pixels.buffer);
    }
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  }), 'base64');
  const pixels = new Uint32Array(376 * 501);
  for (let i = 0; i < pixels.length; ++i)
    pixels[i] = rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
  return {width: 376, height: 501, at: (x, y) => pixels[y * 376 + x]};
}

// A PNG of 8-bit RGB or RGBA, not interlaced (what Chromium's screenshots are), as 0xRRGGBB.
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = {2: 3, 6: 4}[body[9]];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = value & 0xFF;
    }
  }
  return {width, height, at: (x, y) => {
    const i = y * stride + x * channels;
    return rows[i] << 16 | rows[i + 1] << 8 | rows[i + 2];
  }};
}

// The screen as the browser shows it, in device pixels.
async function screenOf(page) {
  return decodePng(Buffer.from(await page.screenshot({type: 'png', captureBeyondViewport: false})));
}

const CellColours = new Set([0xFF00FF, 0x00FFFF, 0x0000FF, 0x808000, 0xFFFF00, 0x00FF00, 0xFF0000]);

// Where a cell colour lies within the area of a frame: {left, top, right, bottom} or null.
function coloured(frame, x0, y0, width, height) {
  let box = null;
  for (let y = y0; y < Math.min(y0 + height, frame.height); ++y)
    for (let x = x0; x < Math.min(x0 + width, frame.width); ++x)
      if (CellColours.has(frame.at(x, y))) {
        if (!box) box = {left: x, top: y, right: x, bottom: y};
        box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
      }
  return box;
}

function samePixels(a, b) {
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x)
      if (a.at(x, y) !== b.at(x, y)) return false;
  return true;
}

function count(frame, x0, y0, width, height, colour) {
  let found = 0;
  for (let y = y0; y < y0 + height; ++y)
    for (let x = x0; x < x0 + width; ++x) found += frame.at(x, y) === colour;
  return found;
}

// The page's layout shift so far by Chromium's measure (the Layout Instability API: the shifts the
// page made that no input caused), or null in an engine that does not measure it.
async function layoutShift(page) {
  return page.evaluate(() => new Promise(resolve => {
    if (!(PerformanceObserver.supportedEntryTypes || []).includes('layout-shift')) return resolve(null);
    let total = 0;
    const add = entries => entries.forEach(entry => { if (!entry.hadRecentInput) total += entry.value; });
    const observer = new PerformanceObserver(list => add(list.getEntries()));
    observer.observe({type: 'layout-shift', buffered: true});
    // The shifts of the frames shown so far, those already delivered and those still queued.
    requestAnimationFrame(() => requestAnimationFrame(() => {
      add(observer.takeRecords());
      observer.disconnect();
      resolve(total);
    }));
  }));
}

// Polls Check (async, returning a truthy value when done) until it holds or Seconds pass.
async function eventually(check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > end) return result;
    await new Promise(resolve => setTimeout(resolve, 30));
  }
}

// Drops figures until the game is over, whose frame then stands still; false if 60 drops did
// not end it.
async function playToTheEnd(page) {
  const label = () => page.evaluate(() => document.getElementById('kladus-frame').getAttribute('aria-label'));
  for (let drop = 0; drop < 60 && !/GAME OVER/.test(await label()); ++drop) {
    const before = await label();
    await page.keyboard.press('Space');
    await eventually(async () => (await label()) !== before, 5);
  }
  return /GAME OVER/.test(await label());
}

const BuildFolder = process.env.KLADUS_WEB_BUILD || path.join(__dirname, '../../build/web');

module.exports = {Engine, Types, gap, stop, realMouse, errorsOf, requestsOf, CellColours, samePixels, playToTheEnd, serve, launch, session, openGame, frameOf, screenOf, decodePng, coloured, count,
                  layoutShift, eventually, StopFallTimer, BuildFolder};
