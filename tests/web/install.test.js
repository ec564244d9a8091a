// The page as an installed app: the manifest as Chromium reads it and its own installability
// check, the icons in whole blocks of the game's icon picture, and the service worker: the game
// starts and plays with the server gone, a newly published build runs at the next start that
// reaches all of it, and every start runs one whole build or says in the window why it cannot.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {it} = require('node:test');
const {isDeepStrictEqual} = require('node:util');
const h = require('./harness');
const p = require('./phones');

const WindowColour = 0xEFEFEF;

// Each test serves the build in a way of its own, from the session's browser.
const run = h.session();

// The game's icon picture, as rows of 0xRRGGBB.
function iconPicture() {
  const text = fs.readFileSync(path.join(__dirname, '../../ui/resources/kladus-icon.xpm'), 'ascii');
  const rows = [...text.matchAll(/"([^"]*)"/g)].map(match => match[1]);
  const [width, height, count] = rows[0].split(/\s+/).map(Number);
  const colours = {};
  for (const line of rows.slice(1, 1 + count)) colours[line[0]] = parseInt(line.split('#')[1], 16);
  return {width, height, at: (x, y) => colours[rows[1 + count + y][x]]};
}

it('the manifest as Chromium reads it, installable by its own check, its icons the picture in whole blocks', async () => {
  const server = await h.serve(h.BuildFolder);
  try {
    const page = await p.openPhone(run.browser, server.url, p.Phones[0]);
    const session = await page.target().createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.equal(manifest.url, server.url + 'kladus.webmanifest');
    assert.deepEqual(manifest.errors, []);
    // As Chromium parsed it: the URLs resolved against the manifest's own, in whatever folder.
    const parsed = manifest.manifest;
    assert.equal(parsed.name, 'Kladus');
    assert.equal(parsed.startUrl, server.url + 'kladus.html');
    assert.equal(parsed.scope, server.url);
    assert.match(parsed.display, /standalone/i);
    assert.equal(parsed.backgroundColor, 'rgba(239,239,239,1)');
    assert.equal(parsed.themeColor, 'rgba(239,239,239,1)');
    assert.deepEqual(parsed.icons.map(icon => [icon.url, icon.sizes, icon.type]),
                     [['kladus-192.png', '192x192'], ['kladus-512.png', '512x512'],
                      ['kladus-maskable-512.png', '512x512']].map(([name, sizes]) =>
                         [server.url + name, sizes, 'image/png']));
    const data = JSON.parse(manifest.data);
    assert.equal(data.short_name, 'Kladus');
    assert.deepEqual(data.icons.map(icon => icon.purpose), ['any', 'any', 'maskable']);
    assert.ok(!/^\/|:\/\//.test(data.start_url + data.scope), 'relative start and scope');
    // The window's colour is the page's too.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('kladus-window')).backgroundColor),
                 'rgb(239, 239, 239)');
    const {installabilityErrors} = await h.eventually(async () => {
      const answer = await session.send('Page.getInstallabilityErrors');
      return answer.installabilityErrors.length === 0 && answer;
    }) || await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    // Each icon: every pixel is the picture's at a whole factor; the maskable one keeps the
    // whole picture inside the circle a launcher may cut it to, on the window's colour.
    const picture = iconPicture();
    for (const icon of data.icons) {
      const png = h.decodePng(fs.readFileSync(path.join(h.BuildFolder, icon.src)));
      const size = Number(icon.sizes.split('x')[0]);
      assert.equal(png.width, size);
      assert.equal(png.height, size);
      let factor = size / picture.width, margin = 0;
      if (icon.purpose === 'maskable') {
        factor = Math.floor(0.8 * size / (picture.width * Math.SQRT2));
        margin = (size - factor * picture.width) / 2;
        assert.ok(Math.hypot(size / 2 - margin, size / 2 - margin) <= 0.4 * size, 'inside the safe zone');
      }
      assert.ok(Number.isInteger(factor) && factor > 1);
      let wrong = 0;
      for (let y = 0; y < size; ++y)
        for (let x = 0; x < size; ++x) {
          const inside = x >= margin && y >= margin && x < size - margin && y < size - margin;
          const want = inside ? picture.at(Math.floor((x - margin) / factor), Math.floor((y - margin) / factor))
                              : WindowColour;
          wrong += png.at(x, y) !== want;
        }
      assert.equal(wrong, 0, `${icon.src}: pixels unlike the picture's`);
    }
    await page.close();
  } finally {
    server.close();
  }
});

// The worker's state in Page: whether it controls the page, and the caches it keeps.
const offline = page => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const keys = await caches.keys();
  const kept = [];
  for (const key of keys) kept.push(...(await (await caches.open(key)).keys()).map(r => r.url));
  return {active: registration && registration.active && registration.active.state,
          controlled: !!navigator.serviceWorker.controller, caches: keys, kept: kept.sort(),
          build: document.querySelector('meta[name=kladus-build]') &&
                 document.querySelector('meta[name=kladus-build]').content};
});

async function playsATouch(page) {
  const {width, height} = page.viewport();
  const before = await p.score(page);
  await page.fingers.swipe(width / 2, height / 4, 3);
  return h.eventually(async () => (await p.score(page)) !== before);
}

it('starts and plays with the server gone, and runs a newly published build at the next start', async () => {
  // The published files as a server holds them: the build's, then a new build's in their place.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-site-'));
  copyBuild(site);
  let server = await h.serve(site);
  const port = new URL(server.url).port;
  try {
    const page = await p.openPhone(run.browser, server.url, p.Phones[2]);
    const first = await h.eventually(async () => {
      const now = await offline(page);
      return now.active === 'activated' && now.controlled && now.caches.length === 1 && now.kept.length && now;
    });
    assert.ok(first, 'the worker is active and keeps the page\'s files');
    assert.deepEqual(first.kept, Kept.map(name => server.url + name).sort());

    // The server gone: the next start comes from the cache, and plays.
    server.close();
    const asked = server.asked.length;
    await page.reload();
    await page.waitForFunction(() => /Level: 1/.test(
        document.getElementById('kladus-frame').getAttribute('aria-label') || ''));
    page.fingers = await p.fingersOn(page);
    assert.ok(await playsATouch(page), 'a swipe drops a figure with no server');
    assert.equal(server.asked.length, asked, 'nothing reached the stopped server');
    assert.deepEqual(page.errors, []);

    // A new build published where the old one was.
    makeNext(site);
    server = await h.serve(site, {}, {port: Number(port)});
    await page.reload();
    await page.waitForFunction(() => /Level: 1/.test(
        document.getElementById('kladus-frame').getAttribute('aria-label') || ''));
    assert.deepEqual(await builds(page), Next, 'the next start runs the new build');
    page.fingers = await p.fingersOn(page);
    assert.ok(await playsATouch(page));
    // Its worker takes over, keeping the new build in a cache of its version; the old one goes.
    const next = await h.eventually(async () => {
      const now = await offline(page);
      return now.caches.length === 1 && now.caches[0] !== first.caches[0] && now;
    });
    assert.ok(next, 'one cache, the new version\'s');
    // And with the server gone again, the new build starts from it.
    server.close();
    await page.reload();
    await page.waitForFunction(() => /Level: 1/.test(
        document.getElementById('kladus-frame').getAttribute('aria-label') || ''));
    assert.deepEqual(await builds(page), Next);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
});

// The files a build publishes, and those of them its worker keeps.
const Published = ['kladus.html', 'kladus.js', 'kladus.wasm', 'kladus-offline.js', 'kladus-build.json',
                   'kladus.webmanifest', 'kladus-192.png', 'kladus-512.png', 'kladus-maskable-512.png'];
const Kept = Published.filter(name => !['kladus-offline.js', 'kladus-build.json'].includes(name));

function copyBuild(folder) {
  fs.mkdirSync(folder, {recursive: true});
  for (const name of Published) fs.copyFileSync(path.join(h.BuildFolder, name), path.join(folder, name));
}

// How the page names and checks a file: its version ('?v=' and the first 16 digits of its
// SHA-256) and its integrity.
const marks = bytes => [`?v=${crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16)}`,
                        `sha256-${crypto.createHash('sha256').update(bytes).digest('base64')}`];

// A new build in Folder's place: its page, script and wasm each marked (the wasm in a section of
// its own, which changes no code), the page asking for the new script and wasm, its worker and
// list made again by the build's own step.
function makeNext(folder) {
  const file = name => path.join(folder, name);
  let html = fs.readFileSync(file('kladus.html'), 'utf8')
      .replace('<title>', '<meta name="kladus-build" content="next">\n<title>');
  const section = Buffer.concat([Buffer.from('kladus-build'), Buffer.from('next')]);
  for (const [name, more] of [['kladus.js', Buffer.from("\nModule.kladusBuild = 'next';\n")],
                              ['kladus.wasm', Buffer.concat([Buffer.from([0, section.length + 1, 12]), section])]]) {
    const before = marks(fs.readFileSync(file(name)));
    fs.appendFileSync(file(name), more);
    const after = marks(fs.readFileSync(file(name)));
    assert.ok(before.every(mark => html.includes(mark)), `the page names ${name}`);
    for (const i of [0, 1]) html = html.split(before[i]).join(after[i]);
  }
  fs.writeFileSync(file('kladus.html'), html);
  const worker = fs.readFileSync(file('kladus-offline.js'), 'utf8');
  execFileSync('python3', ['-B', path.join(__dirname, '../../cmake/web_app.py'), 'worker',
                           file('kladus-offline.js'), ...Kept]);
  assert.notEqual(fs.readFileSync(file('kladus-offline.js'), 'utf8'), worker, 'a new version');
}

// Which build the page, the script and the wasm that run are: 'next' or null for each.
const Next = ['next', 'next', 'next'];
const Old = [null, null, null];
const builds = page => page.evaluate(async () => [
  document.querySelector('meta[name=kladus-build]') && document.querySelector('meta[name=kladus-build]').content,
  Module.kladusBuild || null,
  WebAssembly.Module.customSections(await Module.kladusCompiled, 'kladus-build').length ? 'next' : null]);

it('works from any folder of a server, two copies of it apart', async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-site-'));
  for (const folder of ['games/kladus', 'other']) copyBuild(path.join(site, folder));
  const server = await h.serve(site);
  try {
    const first = await p.openPhone(run.browser, server.url, p.Phones[1], {path: 'games/kladus/kladus.html'});
    const session = await first.target().createCDPSession();
    const {manifest} = await session.send('Page.getAppManifest');
    assert.equal(manifest.startUrl, server.url + 'games/kladus/kladus.html');
    assert.equal(manifest.scope, server.url + 'games/kladus/');
    const second = await p.openPhone(run.browser, server.url, p.Phones[1], {path: 'other/kladus.html'});
    // Each copy's worker keeps its own files; neither deletes the other's.
    const both = await h.eventually(async () => {
      const now = await offline(second);
      return now.caches.length === 2 && now;
    });
    assert.ok(both, 'two caches');
    for (const folder of ['games/kladus/', 'other/'])
      assert.equal(both.kept.filter(url => url.startsWith(server.url + folder)).length, Kept.length);
    await first.close();
    await second.close();
  } finally {
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
});


// Two builds as a server holds them while the second is published file by file: each file from
// Old's folder, or Next's once it is in Published; Faults, by file, an answer gone wrong: 404
// or 500, 'cut' (half the body, then the connection dropped) or 'hold' (no answer at all until
// the server stops, as a phone's network that connects and then says nothing).
async function publishing(old, next) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1);
    server.asked.push(name);
    const fault = server.faults[name];
    if (fault === 'hold') return;
    if (typeof fault === 'number') return response.writeHead(fault).end();
    const file = path.join(server.published.has(name) ? next : old, name);
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    const body = fs.readFileSync(file);
    response.writeHead(200, {'Content-Type': h.Types[path.extname(name)] || 'application/octet-stream',
                             'Content-Length': body.length, 'Cache-Control': 'no-store'});
    if (fault === 'cut' && request.method === 'GET')
      response.write(body.subarray(0, body.length >> 1), () => response.destroy());
    else response.end(body);
  });
  Object.assign(server, {faults: {}, published: new Set(), asked: []});
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  // Held answers and the browser's idle connections end with the server (Node 18 keeps them).
  server.stop = () => {
    server.close();
    server.closeAllConnections();
  };
  return server;
}

// The kept build as its cache holds it: the cache's names and each kept file's size and digest.
const keptBuild = page => page.evaluate(async () => {
  const keys = await caches.keys();
  const files = {};
  for (const key of keys)
    for (const request of await (await caches.open(key)).keys()) {
      const bytes = await (await (await caches.open(key)).match(request)).arrayBuffer();
      const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                                byte => byte.toString(16).padStart(2, '0')).join('');
      files[new URL(request.url).pathname.slice(1)] = {size: bytes.byteLength, sha256: digest};
    }
  return {caches: keys, files};
});

const levelOne = page => page.waitForFunction(() => /Level: 1/.test(
    document.getElementById('kladus-frame').getAttribute('aria-label') || ''), {timeout: 60000});

// With a build kept, a start while the next one is published wrong: Next names the files of the
// new build the server holds (all of them unless said), Faults how it answers.
const Starts = [
  {name: 'the new wasm missing', faults: {'kladus.wasm': 404}},
  {name: 'a server error for the new script', faults: {'kladus.js': 500}},
  {name: 'the new wasm cut short', faults: {'kladus.wasm': 'cut'}},
  {name: 'the new page cut short', faults: {'kladus.html': 'cut'}},
  {name: 'the new wasm slower than the patience', faults: {'kladus.wasm': 'hold'}},
  {name: 'the page slower than the patience', faults: {'kladus.html': 'hold'}},
  {name: 'the list slower than the patience', faults: {'kladus-build.json': 'hold'}},
  {name: 'the new page, script and list with the old wasm',
   next: ['kladus.html', 'kladus.js', 'kladus-build.json', 'kladus-offline.js']},
  {name: 'the new script, wasm and worker with the old page and list',
   next: ['kladus.js', 'kladus.wasm', 'kladus-offline.js']},
];

for (const {name, faults = {}, next = Published} of Starts)
  it(`the kept build starts and plays whole with ${name}, and the new one at the next start that reaches it`, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-site-'));
    copyBuild(path.join(folder, 'old'));
    copyBuild(path.join(folder, 'next'));
    makeNext(path.join(folder, 'next'));
    const server = await publishing(path.join(folder, 'old'), path.join(folder, 'next'));
    try {
      const page = await p.openPhone(run.browser, server.url, p.Phones[0]);
      const kept = await h.eventually(async () => {
        const now = await keptBuild(page);
        return now.caches.length === 1 && Object.keys(now.files).length === Kept.length && now;
      });
      assert.ok(kept, 'the first build is kept');
      const list = JSON.parse(fs.readFileSync(path.join(folder, 'old', 'kladus-build.json'), 'utf8'));
      assert.deepEqual(kept.files, list.files, 'kept as the build lists its files');

      server.published = new Set(next);
      server.faults = faults;
      const asked = server.asked.length;
      await page.reload();
      await levelOne(page);
      assert.deepEqual(await builds(page), Old, 'the kept build, all of it');
      page.fingers = await p.fingersOn(page);
      assert.ok(await playsATouch(page), 'and it plays');
      assert.ok(server.asked.slice(asked).includes('kladus-build.json'), 'the network was asked first');
      for (const file in faults)
        assert.ok(server.asked.slice(asked).includes(file), `${file} was asked for`);
      assert.deepEqual(page.errors, []);
      // Kept still whole, or replaced by the new build's worker where that came whole meanwhile.
      const still = await h.eventually(async () => {
        const now = await keptBuild(page);
        return now.caches.length === 1 && now;
      });
      assert.ok(still, 'one cache');
      const lists = ['old', 'next'].map(build =>
          JSON.parse(fs.readFileSync(path.join(folder, build, 'kladus-build.json'), 'utf8')).files);
      assert.ok(lists.some(files => isDeepStrictEqual(still.files, files)), 'one build, whole');

      // Published whole at last: the next start runs it.
      server.published = new Set(Published);
      server.faults = {};
      await page.reload();
      await levelOne(page);
      assert.deepEqual(await builds(page), Next, 'the new build, all of it');
      page.fingers = await p.fingersOn(page);
      assert.ok(await playsATouch(page));
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      server.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

// The line the window shows, and the live region, once a start has said it cannot.
const failure = page => page.evaluate(() => {
  const line = document.getElementById('kladus-failure');
  const window_ = document.getElementById('kladus-window');
  const status = document.getElementById('kladus-status');
  if (!line || !status || !status.textContent) return null;
  const style = getComputedStyle(line), outer = getComputedStyle(window_);
  const box = line.getBoundingClientRect(), inside = window_.getBoundingClientRect();
  return {text: line.textContent, told: status.textContent, live: status.getAttribute('aria-live'),
          inside: box.width > 0 && box.height > 0 && box.left >= inside.left && box.right <= inside.right &&
                  box.top >= inside.top && box.bottom <= inside.bottom,
          box: {x: box.left, y: box.top, width: box.width, height: box.height},
          looks: [style.fontFamily, style.fontSize, style.color, style.backgroundColor],
          window: [outer.fontFamily, outer.fontSize, outer.color, outer.backgroundColor]};
});

// Opens the page and waits at most 5 s for the line: what it says and how it looks.
async function saysWhy(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await page.goto(url + 'kladus.html', {waitUntil: 'domcontentloaded'});
  await page.waitForFunction(() => {
    const status = document.getElementById('kladus-status');
    return document.getElementById('kladus-failure') && status && status.textContent;
  }, {timeout: 5000});
  const said = await failure(page);
  // The line is drawn: dark ink (the window's text colour, black) in its box on the screen, once
  // the browser has painted it.
  said.ink = await h.eventually(async () => {
    const shot = h.decodePng(Buffer.from(await page.screenshot({type: 'png', clip: said.box})));
    let ink = 0;
    for (let y = 0; y < shot.height; ++y)
      for (let x = 0; x < shot.width; ++x) ink += [16, 8, 0].every(shift => (shot.at(x, y) >> shift & 0xFF) < 0x60);
    return ink > 20 && ink;
  }, 5);
  said.errors = errors;
  await page.close();
  return said;
}

// With nothing kept (a first visit), a file that cannot be had, or another build's.
const Failures = [
  {name: 'a missing wasm', faults: {'kladus.wasm': 404}, says: 'the server answered 404 for kladus.wasm'},
  {name: 'a server error for the wasm', faults: {'kladus.wasm': 500}, says: 'the server answered 500 for kladus.wasm'},
  {name: 'a wasm cut short', faults: {'kladus.wasm': 'cut'}, says: 'kladus.wasm arrived cut short or from another build'},
  {name: 'a missing script', faults: {'kladus.js': 404}, says: 'the server answered 404 for kladus.js'},
  {name: 'a script cut short', faults: {'kladus.js': 'cut'}, says: 'kladus.js arrived cut short or from another build'},
  {name: 'another build\'s wasm', next: ['kladus.wasm'], says: 'kladus.wasm arrived cut short or from another build'},
  {name: 'another build\'s script', next: ['kladus.js'], says: 'kladus.js arrived cut short or from another build'},
];

for (const {name, faults = {}, next = [], says} of Failures)
  it(`with nothing kept, ${name}: the window and the live region say so within 5 s`, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-site-'));
    copyBuild(path.join(folder, 'old'));
    copyBuild(path.join(folder, 'next'));
    makeNext(path.join(folder, 'next'));
    const server = await publishing(path.join(folder, 'old'), path.join(folder, 'next'));
    server.published = new Set(next);
    server.faults = faults;
    try {
      const said = await saysWhy(run.browser, server.url);
      const line = `Kladus could not start: ${says}. Reload the page to try again.`;
      assert.equal(said.text, line);
      assert.equal(said.told, line);
      assert.equal(said.live, 'polite');
      assert.ok(said.inside, 'in the window');
      assert.deepEqual(said.looks, said.window, 'in the window\'s face, size and colours');
      assert.ok(said.ink, 'drawn');
      assert.deepEqual(said.errors, []);
    } finally {
      server.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

it('a browser without WebAssembly: the window and the live region say the game cannot run in it', async () => {
  const browser = await h.launch({args: ['--js-flags=--jitless']});
  const server = await publishing(h.BuildFolder, h.BuildFolder);
  try {
    const said = await saysWhy(browser, server.url);
    const line = 'Kladus cannot run in this browser: it needs WebAssembly, which this browser does not have ' +
                 'or has turned off.';
    assert.equal(said.text, line);
    assert.equal(said.told, line);
    assert.equal(said.live, 'polite');
    assert.ok(said.inside, 'in the window');
    assert.deepEqual(said.looks, said.window);
    assert.ok(said.ink, 'drawn');
  } finally {
    await browser.close();
    server.stop();
  }
});
