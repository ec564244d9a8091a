// WebKitGTK driven through WebKitWebDriver, in the W3C WebDriver protocol spoken directly over
// HTTP: a browser and pages with the few calls of puppeteer-core's that the tests make, so that
// a test reads the same in every engine. Spoken directly because the part the tests need is
// small, and a client from npm would be one more pinned dependency whose supported Node
// releases must cover Debian 12's and Debian 13's.
'use strict';
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');

const MiniBrowsers = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                      '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser',
                      '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser'];

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// One command: its value, or an error with the driver's own words.
function command(port, method, path, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? '' : JSON.stringify(body);
    // A connection of its own for each command, on every Node: from Node 19 on the global agent
    // keeps connections alive, and a command sent on one the driver is just dropping fails.
    const request = http.request({host: '127.0.0.1', port, method, path, agent: false,
                                  headers: {'Content-Type': 'application/json',
                                            'Content-Length': Buffer.byteLength(data)}},
                                 response => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', chunk => { text += chunk; });
      response.on('end', () => {
        let reply;
        try {
          reply = JSON.parse(text);
        } catch (error) {
          reject(new Error(`WebDriver ${method} ${path}: ${response.statusCode} ${text}`));
          return;
        }
        if (response.statusCode >= 400)
          reject(new Error(`WebDriver ${method} ${path}: ${reply.value && reply.value.error}: ` +
                           `${reply.value && reply.value.message}`));
        else resolve(reply.value);
      });
    });
    request.on('error', reject);
    request.end(data);
  });
}

// The WebDriver key values of the keys the tests press (the W3C WebDriver table of code points).
const Keys = {Enter: '\uE007', Escape: '\uE00C', Space: ' ', ArrowLeft: '\uE012', ArrowUp: '\uE013',
              ArrowRight: '\uE014', ArrowDown: '\uE015', F5: '\uE035'};
const keyValue = key => Keys[key] || (/^Key[A-Z]$/.test(key) ? key.slice(3).toLowerCase() : key);
const Buttons = {left: 0, middle: 1, right: 2};

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.keyboard = {press: key => this.actions([{type: 'key', id: 'keyboard', actions: [
      {type: 'keyDown', value: keyValue(key)}, {type: 'keyUp', value: keyValue(key)}]}])};
    this.mouse = {
      at: [0, 0],
      move: async (x, y, {steps = 1} = {}) => {
        const [fromX, fromY] = this.mouse.at;
        const moves = [];
        for (let step = 1; step <= steps; ++step)
          moves.push({type: 'pointerMove', origin: 'viewport', duration: 0,
                      x: Math.round(fromX + (x - fromX) * step / steps),
                      y: Math.round(fromY + (y - fromY) * step / steps)});
        this.mouse.at = [x, y];
        await this.pointer(moves);
      },
      down: ({button = 'left'} = {}) => this.pointer([{type: 'pointerDown', button: Buttons[button]}]),
      up: ({button = 'left'} = {}) => this.pointer([{type: 'pointerUp', button: Buttons[button]}]),
      click: async (x, y, {button = 'left'} = {}) => {
        this.mouse.at = [x, y];
        await this.pointer([{type: 'pointerMove', origin: 'viewport', duration: 0, x: Math.round(x),
                             y: Math.round(y)},
                            {type: 'pointerDown', button: Buttons[button]},
                            {type: 'pointerUp', button: Buttons[button]}]);
      },
    };
  }
  async send(method, path, body) {
    await this.browser.select(this.handle);
    return this.browser.send(method, path, body);
  }
  pointer(actions) {
    return this.actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions}]);
  }
  async actions(list) {
    await this.send('POST', '/actions', {actions: list});
    await this.send('DELETE', '/actions');
  }
  goto(url) { return this.send('POST', '/url', {url}); }
  title() { return this.send('GET', '/title'); }
  // Fn runs in the page with Args; a promise it returns is awaited there.
  async evaluate(fn, ...args) {
    const script = `var done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.from(arguments).slice(0, -1)))
          .then(value => done(value === undefined ? {} : {value}),
                error => done({error: String(error && error.stack || error)}));`;
    const result = await this.send('POST', '/execute/async', {script, args});
    if (result.error) throw new Error(result.error);
    return result.value;
  }
  async waitForFunction(fn, {timeout = 30000} = {}) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate(fn))) {
      if (Date.now() > end) throw new Error(`waiting for ${fn} timed out`);
      await new Promise(resolve => setTimeout(resolve, 30));
    }
  }
  // The viewport of Width x Height CSS pixels: the window that holds it, its bars included. No
  // WebDriver command sets a device pixel ratio.
  async setViewport({width, height, deviceScaleFactor = 1}) {
    if (deviceScaleFactor !== 1) throw new Error('WebDriver cannot set a device pixel ratio');
    const [innerWidth, innerHeight, outerWidth, outerHeight] = await this.evaluate(
        () => [innerWidth, innerHeight, outerWidth, outerHeight]);
    await this.send('POST', '/window/rect', {width: width + outerWidth - innerWidth,
                                             height: height + outerHeight - innerHeight});
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      const now = await this.evaluate(() => [document.documentElement.clientWidth,
                                             document.documentElement.clientHeight]);
      if (now[0] === width && now[1] === height) return;
      await new Promise(resolve => setTimeout(resolve, 30));
    }
    throw new Error(`the viewport did not become ${width} x ${height}`);
  }
  async screenshot() {
    return Buffer.from(await this.send('GET', '/screenshot'), 'base64');
  }
  bringToFront() { return this.browser.select(this.handle); }
  on() {} // no events: errors and requests are read from the page (harness.errorsOf)
  // The session ends with its last window: that one is emptied and kept for the next page.
  async close() {
    if ((await this.send('GET', '/window/handles')).length === 1) {
      await this.goto('about:blank');
      this.browser.spare = this.handle;
      return;
    }
    await this.send('DELETE', '/window');
    this.browser.current = null;
  }
}

// MiniBrowser, WebKitGTK's own, on Display, driven by a WebKitWebDriver of its own.
async function launchWebKit({display}) {
  const binary = process.env.KLADUS_MINIBROWSER || MiniBrowsers.find(file => fs.existsSync(file));
  if (!binary) throw new Error('no MiniBrowser: install webkit2gtk-driver');
  const port = await freePort();
  const driver = spawn(process.env.KLADUS_WEBKITWEBDRIVER || 'WebKitWebDriver',
                       [`--port=${port}`, '--host=127.0.0.1'],
                       {env: {...process.env, DISPLAY: display}, stdio: ['ignore', 'ignore', 'pipe']});
  let said = '';
  driver.stderr.on('data', data => { said += data; });
  const ended = new Promise(resolve => driver.on('exit', code => resolve(code)));
  // The driver listens once it has started: until then, its port refuses.
  let session;
  for (const end = Date.now() + 30000; !session;) {
    try {
      session = await command(port, 'POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary, args: ['--automation']}}}});
    } catch (error) {
      if (Date.now() > end || driver.exitCode !== null)
        throw new Error(`WebKitWebDriver did not start a session: ${error.message} ${said}`);
      await new Promise(resolve => setTimeout(resolve, 100));
    }
  }
  const base = `/session/${session.sessionId}`;
  const opened = await command(port, 'GET', `${base}/window`);
  const browser = {
    current: opened,
    send: (method, path, body) => command(port, method, base + path, body),
    async select(handle) {
      if (browser.current === handle) return;
      await command(port, 'POST', `${base}/window`, {handle});
      browser.current = handle;
    },
    // The first page is the window the session opened with, or the last one closed; others
    // are new tabs.
    spare: opened,
    async newPage() {
      if (browser.spare) {
        const handle = browser.spare;
        browser.spare = null;
        return new Page(browser, handle);
      }
      const {handle} = await command(port, 'POST', `${base}/window/new`, {type: 'tab'});
      return new Page(browser, handle);
    },
    version: async () => `WebKitGTK ${session.capabilities.browserVersion}`,
    async close() {
      await command(port, 'DELETE', base).catch(() => {});
      driver.kill();
      await ended;
    },
  };
  return browser;
}

module.exports = {launchWebKit};
