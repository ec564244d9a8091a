// The browser build's page beside a bare page (bare.html: one picture on a canvas, repainted
// changed on each key and each lifted finger), in the same headless Chromium, on an emulated
// phone (390 x 844 at 3, touch), the pages taking turns, at each processor throttling:
// - the first frame with the game in it, from the navigation's start: cold (each load in a new
//   browser context, an empty profile of its own: no cache, no worker) and warm (one context
//   whose service worker controls the page);
// - the layout shift of each load and the longest task before its first frame;
// - a key's and a tap's time to the changed canvas (the fall timer stopped, so that only the
//   input changes it);
// - the bytes the game's page transfers.
// A measurement, not a test: it asserts nothing on speed.
//
//   node bench/web/page-bench.js [--loads N] [--inputs N] [--rates 1,4]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const h = require('../../tests/web/harness');
const p = require('../../tests/web/phones');

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const loads = Number(option('--loads', 11)), inputs = Number(option('--inputs', 40));
const rates = option('--rates', '1,4').split(',').map(Number);
const Phone = p.viewportOf({width: 390, height: 844, ratio: 3});

// Watches the page from its first line. The first frame is the first animation frame whose
// canvas is not one colour (the game's is filled with the window colour before its frame).
const Probe = () => {
  const probe = window.kladusProbe = {first: null, shift: 0, tasks: [], latencies: [], since: null,
                                      put: false};
  // On a phone the game's canvas holds device pixels, where a sample of its corner would miss a
  // change: an input's answer is the first frame after the page puts new pixels on its canvas,
  // as both pages do.
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (probe.since !== null) probe.put = true;
    return put.apply(this, args);
  };
  new PerformanceObserver(list => {
    for (const entry of list.getEntries()) if (!entry.hadRecentInput) probe.shift += entry.value;
  }).observe({type: 'layout-shift', buffered: true});
  new PerformanceObserver(list => {
    for (const entry of list.getEntries()) probe.tasks.push([entry.startTime, entry.duration]);
  }).observe({type: 'longtask', buffered: true});
  const sample = () => {
    const canvas = document.querySelector('canvas');
    if (!canvas) return null;
    // With the attributes both pages ask for, so that the probe's asking first changes nothing.
    const data = canvas.getContext('2d', {alpha: false}).getImageData(0, 0, 376, 501).data;
    let hash = 0, uniform = true;
    for (let i = 0; i < data.length; i += 4 * 37) {
      hash = (hash * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2]) | 0;
      uniform = uniform && data[i] === data[0] && data[i + 1] === data[1];
    }
    return {hash, uniform};
  };
  const input = () => {
    probe.put = false;
    probe.since = performance.now();
  };
  // Captured before the page's own listeners, so that nothing the answer puts comes before it.
  addEventListener('keydown', input, true);
  addEventListener('pointerup', input, true);
  // Timed when the frame's callbacks run, not at the frame's start, which may precede the input.
  const watch = () => {
    const now = performance.now();
    if (probe.first === null) {
      const seen = sample();
      if (seen && !seen.uniform) probe.first = now;
    } else if (probe.since !== null && probe.put) {
      probe.latencies.push(now - probe.since);
      probe.since = null;
      probe.put = false;
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
};

async function open(context, url, rate, {noTimer = false} = {}) {
  const page = await context.newPage();
  await page.setViewport(Phone);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', {rate});
  await page.evaluateOnNewDocument(Probe);
  // The fall timer stopped: only the inputs change the frame.
  if (noTimer) await page.evaluateOnNewDocument(h.StopFallTimer);
  await page.goto(url);
  await page.waitForFunction(() => window.kladusProbe && window.kladusProbe.first !== null,
                             {timeout: 120000});
  return page;
}

// One load: its first frame, its layout shift once that frame is shown, the longest task that
// began before it.
async function measure(context, url, rate) {
  const page = await open(context, url, rate);
  const result = await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const probe = window.kladusProbe;
        const before = probe.tasks.filter(([start]) => start < probe.first);
        resolve({first: probe.first, shift: probe.shift,
                 longest: Math.max(0, ...before.map(([, duration]) => duration))});
      }))));
  await page.close();
  return result;
}

// Count keys or taps, each waited for; the times of those the canvas answered within 3 s.
async function answers(context, url, rate, kind, count) {
  for (let attempt = 0; ; ++attempt) {
    const page = await open(context, url, rate, {noTimer: true});
    const fingers = kind === 'tap' && await p.fingersOn(page);
    const answered = async (i, key = i % 2 ? 'ArrowRight' : 'ArrowLeft') => {
      const seen = await page.evaluate(() => window.kladusProbe.latencies.length);
      if (kind === 'key' || key === 'ArrowDown') await page.keyboard.press(key);
      else await fingers.tap(Phone.width / 2, Phone.height / 2);
      const done = await h.eventually(() => page.evaluate(n => window.kladusProbe.latencies.length > n, seen), 3);
      if (!done) await page.evaluate(() => { window.kladusProbe.since = null; });
      return done;
    };
    // Clear of the field's top, where a turn may not fit; then timed from the first input on.
    for (let row = 0; row < 3; ++row) await answered(0, 'ArrowDown');
    await page.evaluate(() => { window.kladusProbe.latencies = []; });
    // A figure that a quarter turn leaves as it was answers no tap: another game, another figure.
    if (kind === 'tap' && !(await answered(0)) && attempt < 5) {
      await page.close();
      continue;
    }
    await page.evaluate(() => { window.kladusProbe.latencies = []; });
    for (let i = 0; i < count; ++i) await answered(i);
    const latencies = await page.evaluate(() => window.kladusProbe.latencies);
    await page.close();
    return latencies;
  }
}

const sorted = values => [...values].sort((a, b) => a - b);
const quantile = (values, q) => {
  const s = sorted(values);
  const at = (s.length - 1) * q, low = Math.floor(at);
  return s[low] + (s[Math.min(low + 1, s.length - 1)] - s[low]) * (at - low);
};
const median = values => quantile(values, 0.5);

(async () => {
  const bare = fs.readFileSync(path.join(__dirname, 'bare.html'), 'utf8');
  const server = await h.serve(h.BuildFolder, {'bare.html': bare});
  const url = {game: server.url + 'kladus.html', bare: server.url + 'bare.html'};
  const browser = await h.launch({engine: 'chromium'});
  const rows = [];
  const ms = value => `${value.toFixed(1)} ms`;
  const spread = values => `${ms(median(values))} (${ms(quantile(values, 0.25))} to ${ms(quantile(values, 0.75))}, ` +
      `${ms(Math.min(...values))} to ${ms(Math.max(...values))})`;
  const row = (what, game, bare) => {
    rows.push(`${what}: ${spread(game)} against ${spread(bare)}: ` +
              `${(median(game) / median(bare)).toFixed(2)} x`);
    console.log(rows[rows.length - 1]);
  };

  for (const rate of rates) {
    const cold = {game: [], bare: []};
    for (let i = 0; i < loads; ++i)
      for (const which of i % 2 ? ['bare', 'game'] : ['game', 'bare']) {
        const context = await browser.createBrowserContext();
        cold[which].push(await measure(context, url[which], rate));
        await context.close();
      }
    // Warm: the worker installed and controlling before the first load measured.
    const contexts = {game: await browser.createBrowserContext(), bare: await browser.createBrowserContext()};
    const first = await open(contexts.game, url.game, 1);
    await first.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
                                {timeout: 60000});
    await first.close();
    const warm = {game: [], bare: []};
    for (let i = 0; i < loads; ++i)
      for (const which of i % 2 ? ['bare', 'game'] : ['game', 'bare'])
        warm[which].push(await measure(contexts[which], url[which], rate));
    for (const [name, runs] of [['cold', cold], ['warm', warm]]) {
      row(`${rate} x, ${name}, first frame`, runs.game.map(r => r.first), runs.bare.map(r => r.first));
      row(`${rate} x, ${name}, longest task before it`, runs.game.map(r => r.longest), runs.bare.map(r => r.longest));
      const shifts = runs.game.map(r => r.shift);
      rows.push(`${rate} x, ${name}, layout shift: at most ${Math.max(...shifts).toFixed(3)} (the bare page ` +
                `${Math.max(...runs.bare.map(r => r.shift)).toFixed(3)})`);
      console.log(rows[rows.length - 1]);
    }
    for (const kind of ['key', 'tap']) {
      const game = await answers(contexts.game, url.game, rate, kind, inputs);
      const barePage = await answers(contexts.bare, url.bare, rate, kind, inputs);
      row(`${rate} x, a ${kind} to the changed canvas (${game.length} and ${barePage.length} of ${inputs} answered)`,
          game, barePage);
    }
    await contexts.game.close();
    await contexts.bare.close();
  }

  for (const name of Object.keys(server.sent)) delete server.sent[name];
  const context = await browser.createBrowserContext();
  await (await open(context, url.game, 1)).close();
  await context.close();
  const transfer = Object.values(server.sent).reduce((a, b) => a + b, 0);
  const files = Object.entries(server.sent).map(([name, bytes]) => `${name} ${bytes}`).join(', ');
  await browser.close();
  server.close();

  console.log(`\n${loads} loads of each page at each throttling, ${inputs} keys and taps on each, ` +
              'headless Chromium as a 390 x 844 phone at 3; each figure the median (quartiles, least ' +
              'to most) against the bare page\'s, and the ratio of the medians');
  for (const line of rows) console.log(line);
  console.log(`the page's transfer, cold: ${transfer} bytes (${files})`);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
