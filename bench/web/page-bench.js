// The browser build's page beside a bare page (bare.html: one picture on a canvas, repainted
// changed on each key), in the same headless Chromium, the pages taking turns: load to first
// frame on screen, key press to changed canvas (median and 99th percentile), and the bytes the
// game's page transfers. A measurement, not a test: it asserts nothing on speed. With --phone, on
// a phone's viewport (412 x 915 CSS pixels at 2.625, a touch screen), where the page draws the
// frame's blocks in device pixels itself.
//
//   node bench/web/page-bench.js [--rounds N] [--keys N] [--phone]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const h = require('../../tests/web/harness');

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const rounds = option('--rounds', 21), keys = option('--keys', 200);
const phone = process.argv.includes('--phone');
const Viewport = phone ? {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true}
    : {width: 800, height: 700, deviceScaleFactor: 1};

// Watches the page's canvas at each frame the browser makes: the first frame is the first whose
// picture is not one colour (the game's canvas is filled with the window colour before its
// frame), a key's answer the first frame whose picture differs from the one before the key.
// On a phone the canvas holds device pixels, and a sample of its corner would miss a change: a
// key's answer is the first frame after the page puts new pixels on it.
const Probe = (phone) => {
  const probe = window.kladusProbe = {first: null, latencies: [], since: null, before: null, put: false};
  if (phone) {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      if (probe.since !== null) probe.put = true;
      return put.apply(this, args);
    };
  }
  const sample = () => {
    const canvas = document.querySelector('canvas');
    if (!canvas) return null;
    const data = canvas.getContext('2d').getImageData(0, 0, 376, 501).data;
    let hash = 0, uniform = true;
    for (let i = 0; i < data.length; i += 4 * 37) {
      hash = (hash * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2]) | 0;
      uniform = uniform && data[i] === data[0] && data[i + 1] === data[1];
    }
    return {hash, uniform};
  };
  window.addEventListener('keydown', () => {
    probe.since = performance.now();
    probe.before = probe.before || sample();
  }, true);
  const watch = now => {
    const seen = sample();
    if (seen && probe.first === null && !seen.uniform) probe.first = now;
    if (probe.since !== null && (phone ? probe.put : seen && seen.hash !== probe.before.hash)) {
      probe.latencies.push(now - probe.since);
      probe.since = null;
      probe.put = false;
    }
    if (probe.since === null) probe.before = seen;
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
};

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p / 100 * sorted.length) - 1)];
};

async function load(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(Viewport);
  await page.evaluateOnNewDocument(Probe, phone);
  await page.goto(url);
  await page.waitForFunction(() => window.kladusProbe && window.kladusProbe.first !== null);
  return page;
}

async function pressKeys(page, count, names) {
  for (let i = 0; i < count; ++i) {
    const seen = await page.evaluate(() => window.kladusProbe.latencies.length);
    await page.keyboard.press(names[i % names.length]);
    await page.waitForFunction(n => window.kladusProbe.latencies.length > n, {timeout: 10000}, seen);
  }
  return page.evaluate(() => window.kladusProbe.latencies);
}

(async () => {
  const bare = fs.readFileSync(path.join(__dirname, 'bare.html'), 'utf8');
  const server = await h.serve(h.BuildFolder, {'bare.html': bare});
  const browser = await h.launch({engine: 'chromium'});
  const first = {game: [], bare: []};
  for (let round = 0; round < rounds; ++round)
    for (const which of round % 2 ? ['bare', 'game'] : ['game', 'bare']) {
      const page = await load(browser, server.url + (which === 'game' ? 'kladus.html' : 'bare.html'));
      first[which].push(await page.evaluate(() => window.kladusProbe.first));
      await page.close();
    }
  for (const name of Object.keys(server.sent)) delete server.sent[name];
  const game = await load(browser, server.url + 'kladus.html');
  const transfer = Object.values(server.sent).reduce((a, b) => a + b, 0);
  const files = Object.entries(server.sent).map(([name, bytes]) => `${name} ${bytes}`).join(', ');
  const gameKeys = await pressKeys(game, keys, ['ArrowLeft', 'ArrowRight']);
  await game.close();
  const barePage = await load(browser, server.url + 'bare.html');
  const bareKeys = await pressKeys(barePage, keys, ['ArrowLeft']);
  await barePage.close();
  await browser.close();
  server.close();

  const ms = value => `${value.toFixed(1)} ms`;
  const ratio = (a, b) => `${(a / b).toFixed(2)} x`;
  console.log(`${rounds} loads of each page, ${keys} keys on each, headless Chromium, ` +
              (phone ? 'a phone at ratio 2.625' : 'ratio 1'));
  console.log(`load to first frame, median: ${ms(median(first.game))} against ${ms(median(first.bare))}: ${ratio(median(first.game), median(first.bare))}`);
  console.log(`key to changed canvas, median: ${ms(median(gameKeys))} against ${ms(median(bareKeys))}: ${ratio(median(gameKeys), median(bareKeys))}`);
  console.log(`key to changed canvas, 99th percentile: ${ms(percentile(gameKeys, 99))} against ${ms(percentile(bareKeys, 99))}: ${ratio(percentile(gameKeys, 99), percentile(bareKeys, 99))}`);
  console.log(`the page's transfer: ${transfer} bytes (${files})`);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
