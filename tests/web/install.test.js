// The page as an installed app: the manifest as Chromium reads it and its own installability
// check, the icons in whole blocks of the game's icon picture, and the service worker: the game
// starts and plays with the server gone, and a newly published build runs at the next start.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {it} = require('node:test');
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
  const published = ['kladus.html', 'kladus.js', 'kladus.wasm', 'kladus-offline.js', 'kladus.webmanifest',
                     'kladus-192.png', 'kladus-512.png', 'kladus-maskable-512.png'];
  for (const name of published) fs.copyFileSync(path.join(h.BuildFolder, name), path.join(site, name));
  let server = await h.serve(site);
  const port = new URL(server.url).port;
  try {
    const page = await p.openPhone(run.browser, server.url, p.Phones[2]);
    const first = await h.eventually(async () => {
      const now = await offline(page);
      return now.active === 'activated' && now.controlled && now.caches.length === 1 && now.kept.length && now;
    });
    assert.ok(first, 'the worker is active and keeps the page\'s files');
    assert.deepEqual(first.kept, published.filter(name => name !== 'kladus-offline.js').map(name => server.url + name).sort());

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

    // A new build published where the old one was (here its page marked, and so a new version).
    publishNext(site);
    server = await h.serve(site, {}, {port: Number(port)});
    await page.reload();
    await page.waitForFunction(() => /Level: 1/.test(
        document.getElementById('kladus-frame').getAttribute('aria-label') || ''));
    assert.deepEqual(await builds(page), ['next', 'next'], 'the next start runs the new build');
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
    assert.deepEqual(await builds(page), ['next', 'next']);
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
});

// A new build in Site's place: its page and its script marked, its worker made again.
function publishNext(site) {
  const html = fs.readFileSync(path.join(site, 'kladus.html'), 'utf8');
  fs.writeFileSync(path.join(site, 'kladus.html'),
                   html.replace('<title>', '<meta name="kladus-build" content="next">\n<title>'));
  fs.appendFileSync(path.join(site, 'kladus.js'), "\nModule.kladusBuild = 'next';\n");
  makeWorker(site);
}

// Which build the page and the script that runs are: 'next' or null for each.
const builds = page => page.evaluate(() => [
  document.querySelector('meta[name=kladus-build]') && document.querySelector('meta[name=kladus-build]').content,
  Module.kladusBuild || null]);

// The site's worker made again by the build's own step, as a build with a changed file makes it.
function makeWorker(site) {
  const before = fs.readFileSync(path.join(site, 'kladus-offline.js'), 'utf8');
  execFileSync('python3', ['-B', path.join(__dirname, '../../cmake/web_app.py'), 'worker',
                           path.join(site, 'kladus-offline.js'), 'kladus.html', 'kladus.js',
                           'kladus.wasm', 'kladus.webmanifest', 'kladus-192.png', 'kladus-512.png',
                           'kladus-maskable-512.png']);
  assert.notEqual(fs.readFileSync(path.join(site, 'kladus-offline.js'), 'utf8'), before, 'a new version');
}

it('works from any folder of a server, two copies of it apart', async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-site-'));
  const names = ['kladus.html', 'kladus.js', 'kladus.wasm', 'kladus-offline.js', 'kladus.webmanifest',
                 'kladus-192.png', 'kladus-512.png', 'kladus-maskable-512.png'];
  for (const folder of ['games/kladus', 'other'])
    for (const name of names) {
      fs.mkdirSync(path.join(site, folder), {recursive: true});
      fs.copyFileSync(path.join(h.BuildFolder, name), path.join(site, folder, name));
    }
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
      assert.equal(both.kept.filter(url => url.startsWith(server.url + folder)).length, names.length - 1);
    await first.close();
    await second.close();
  } finally {
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
});

it('a server too slow to answer the page: the kept build starts, its script from the cache too', async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'kladus-site-'));
  for (const name of ['kladus.html', 'kladus.js', 'kladus.wasm', 'kladus-offline.js', 'kladus.webmanifest',
                      'kladus-192.png', 'kladus-512.png', 'kladus-maskable-512.png'])
    fs.copyFileSync(path.join(h.BuildFolder, name), path.join(site, name));
  // The build's files, the page held back once Slow is set (a network that connects and then
  // says nothing, as a phone's often does).
  let slow = false;
  const held = [];
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1);
    const file = path.join(site, name);
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    const answer = () => response.writeHead(200, {
      'Content-Type': {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'}[path.extname(name)] ||
                      'application/octet-stream', 'Cache-Control': 'no-store'}).end(fs.readFileSync(file));
    if (slow && name === 'kladus.html') held.push(answer); else answer();
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const page = await p.openPhone(run.browser, url, p.Phones[0]);
    assert.ok(await h.eventually(async () => (await offline(page)).kept.length > 0), 'kept');
    publishNext(site);
    slow = true;
    await page.reload();
    await page.waitForFunction(() => /Level: 1/.test(
        document.getElementById('kladus-frame').getAttribute('aria-label') || ''), {timeout: 60000});
    assert.ok(held.length > 0, 'the page was asked of the server');
    // The kept build, its page and script alike, although the server would send the new script.
    assert.deepEqual(await builds(page), [null, null]);
    page.fingers = await p.fingersOn(page);
    assert.ok(await playsATouch(page));
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    for (const answer of held) answer();
    h.stop(server);
    fs.rmSync(site, {recursive: true, force: true});
  }
});
