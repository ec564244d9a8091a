#!/usr/bin/env python3
"""What makes the browser build an installable app that starts with no network.

    web_app.py app OUT-DIR ICON.xpm
        the manifest (kladus.webmanifest) and its icons: the game's icon picture in whole blocks
        at 192 and 512 pixels, and a maskable 512 with the picture inside the safe zone
    web_app.py seal PAGE.html
        the page made to ask for its script and wasm (beside it) by their digests, so that it runs
        them only whole and only as this build made them
    web_app.py worker OUT.js FILE...
        the service worker that keeps FILE... (named from OUT.js's folder), its cache named by a
        digest of their bytes, so that each build that changes any of them is a new version; and
        their list with each one's size and digest (kladus-build.json), which every start checks
        a newly published build against
"""
import base64
import hashlib
import json
import os
import re
import sys

from xpm import blown_up, png, read_xpm

# The window's colour (the page's ButtonFace, as Chromium paints it): the installed app's
# background while it starts, and its title bar.
WINDOW_COLOUR = "#efefef"

MANIFEST = "kladus.webmanifest"


def hex_colour(text):
    return tuple(int(text[i : i + 2], 16) for i in (1, 3, 5))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def app(out, icon_xpm):
    width, height, pixels = read_xpm(icon_xpm)
    if width != height:
        sys.exit(f"{icon_xpm}: the icon is not square")
    icons = []
    for size in (192, 512):
        if size % width:
            sys.exit(f"{icon_xpm}: {width} pixels do not make {size} in whole blocks")
        name = f"kladus-{size}.png"
        write(os.path.join(out, name), png(blown_up(pixels, size // width)))
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "any"})
    # A launcher may cut a maskable icon to any shape that holds the centred circle of 80 % of
    # its side: the picture's corners are inside it at the largest whole factor that keeps the
    # picture's diagonal within that circle; the window colour fills the rest.
    size = 512
    factor = int(0.8 * size / (width * 2 ** 0.5))
    side = width * factor
    margin = (size - side) // 2
    back = hex_colour(WINDOW_COLOUR)
    picture = blown_up(pixels, factor)
    rows = [[back] * size for _ in range(margin)]
    rows += [[back] * margin + row + [back] * (size - margin - side) for row in picture]
    rows += [[back] * size for _ in range(size - margin - side)]
    name = f"kladus-maskable-{size}.png"
    write(os.path.join(out, name), png(rows))
    icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                  "purpose": "maskable"})
    manifest = {
        "name": "Kladus",
        "short_name": "Kladus",
        "description": "A falling-block puzzle",
        # Relative to the manifest: the site works from any folder of a server.
        "id": "kladus.html",
        "start_url": "kladus.html",
        "scope": ".",
        "display": "standalone",
        "background_color": WINDOW_COLOUR,
        "theme_color": WINDOW_COLOUR,
        "icons": icons,
    }
    write(os.path.join(out, MANIFEST), (json.dumps(manifest, indent=2) + "\n").encode("utf-8"))


# The digits of a file's digest that name its version in the page's address of it.
VERSION_DIGITS = 16

WORKER = r"""// Kladus with no network: this build's files, kept whole in a cache named by its version, and
// at every start one whole build: the newly published one if every one of its files arrives whole
// in time, else the kept one. A build that changes any file is a new worker, which the browser
// installs at a start that reaches the server; its cache replaces this one once it is whole.
'use strict';
// Each file's size and SHA-256, as the build lists them (kladus-build.json is the same list).
const BUILD = @BUILD@;
const LIST = 'kladus-build.json';
// Cache names belong to the whole origin: the scope keeps a copy in another folder apart.
const PREFIX = 'kladus ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD.version;
// How long a start waits for a newly published build before it runs the kept one.
const PATIENCE_MS = 4000;

function hex(bytes) {
  return Array.from(new Uint8Array(bytes), byte => byte.toString(16).padStart(2, '0')).join('');
}

// Answer as a kept response, if it is whole: the size and digest Build lists for Name.
async function whole(build, name, answer) {
  if (!answer.ok) throw new Error(name + ': HTTP ' + answer.status);
  const bytes = await answer.arrayBuffer();
  const file = build.files[name];
  if (bytes.byteLength !== file.size || hex(await crypto.subtle.digest('SHA-256', bytes)) !== file.sha256)
    throw new Error(name + ' did not arrive whole');
  const type = answer.headers.get('Content-Type');
  return new Response(bytes, {headers: type ? {'Content-Type': type} : {}});
}

// Every file of Build from the network, each whole, or an error.
async function fetchBuild(build, options) {
  const names = Object.keys(build.files);
  const answers = await Promise.all(names.map(async name => whole(build, name, await fetch(name, options))));
  return new Map(names.map((name, i) => [name, answers[i]]));
}

self.addEventListener('install', event => {
  event.waitUntil(fetchBuild(BUILD, {cache: 'reload'}).then(async files => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all([...files].map(([name, answer]) => cache.put(name, answer)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  }).then(() => self.skipWaiting()));
});

// The page asks for its script and wasm by name and version, the first 16 digits of the
// digest ('kladus.wasm?v=…'). Those this worker's cache does not hold, by name and version: the
// newly published build's that a start ran, and the replaced build's, for a page that was
// starting with it as this worker took over.
const VERSION_DIGITS = @VERSION_DIGITS@;
const loose = new Map();

async function keepLoose(files) {
  for (const [name, answer] of files) {
    const digest = hex(await crypto.subtle.digest('SHA-256', await answer.clone().arrayBuffer()));
    loose.set(name + '?v=' + digest.slice(0, VERSION_DIGITS), answer);
  }
}

// Name of a file in the worker's folder, from its address.
function nameOf(url) {
  return new URL(url).pathname.slice(new URL(self.registration.scope).pathname.length);
}

self.addEventListener('activate', event => {
  // A start asks the network for the build's list, not for the page: no page is preloaded.
  const preload = self.registration.navigationPreload;
  event.waitUntil((preload ? preload.disable() : Promise.resolve()).then(() => caches.keys())
      .then(keys => Promise.all(keys.filter(key => key.startsWith(PREFIX) && key !== CACHE).map(async key => {
        const cache = await caches.open(key);
        await keepLoose(await Promise.all((await cache.keys()).map(async request =>
            [nameOf(request.url), await cache.match(request)])));
        await caches.delete(key);
      })))
      .then(() => self.clients.claim()));
});

function kept(name) {
  return caches.open(CACHE).then(cache => cache.match(name));
}

// The build a start runs: the published one if its list and every file arrive whole within the
// patience, else the kept one; with nothing kept, the network's page as it comes.
async function start(request) {
  // What has not come in time is not waited for: a connection that says nothing is let go.
  const stop = new AbortController();
  const options = {cache: 'no-cache', signal: stop.signal};
  const timer = setTimeout(() => stop.abort(), PATIENCE_MS);
  try {
    const build = await fetch(LIST, options).then(answer => {
      if (!answer.ok) throw new Error(LIST + ': HTTP ' + answer.status);
      return answer.json();
    });
    if (build.version !== BUILD.version) {
      const files = await fetchBuild(build, options);
      await keepLoose(files);
      return files.get('kladus.html').clone();
    }
  } catch (error) {
    // Not published whole, or not in time: the kept build runs.
  } finally {
    clearTimeout(timer);
    stop.abort();
  }
  return (await kept('kladus.html')) || fetch(request);
}

// The kept file or the loose one of the version the page asks for, else the network's (which
// the page checks against the digest itself).
async function asBuilt(name, version, request) {
  const file = BUILD.files[name];
  const answer = (file && file.sha256.slice(0, VERSION_DIGITS) === version && await kept(name)) ||
                 loose.get(name + '?v=' + version);
  return answer ? answer.clone() : fetch(request);
}

// The network's answer within the patience, else the kept one: for the files no start needs.
function networkFirst(request, name) {
  const network = fetch(request, {cache: 'no-cache'}).then(answer => {
    if (!answer.ok) throw new Error('HTTP ' + answer.status);
    return answer;
  });
  network.catch(() => {}); // a late answer's failure is no one's
  const late = new Promise(resolve => setTimeout(resolve, PATIENCE_MS));
  return Promise.race([network, late.then(() => Promise.reject(new Error('late')))])
      .catch(() => kept(name).then(answer => answer || network));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  const name = nameOf(request.url);
  const version = new URL(request.url).searchParams.get('v');
  if (request.mode === 'navigate') {
    if (name === 'kladus.html') event.respondWith(start(request));
  } else if (version) {
    event.respondWith(asBuilt(name, version, request));
  } else if (name in BUILD.files) {
    event.respondWith(networkFirst(request, name));
  }
});
"""

# The list of a build's files that its worker and every start check what arrives against.
BUILD_LIST = "kladus-build.json"


def worker(out, files):
    """The worker OUT.js for FILE... beside it, and their list (kladus-build.json) beside it too."""
    folder = os.path.dirname(out)
    listed = {}
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        listed[name] = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
        digest.update(f"{name} {len(data)}\n".encode("utf-8"))
        digest.update(data)
    build = {"version": digest.hexdigest()[:16], "files": listed}
    write(os.path.join(folder, BUILD_LIST), (json.dumps(build, indent=2) + "\n").encode("utf-8"))
    text = WORKER.replace("@BUILD@", json.dumps(build)).replace("@VERSION_DIGITS@", str(VERSION_DIGITS))
    write(out, text.encode("utf-8"))


def seal(page):
    folder = os.path.dirname(page)
    with open(page, encoding="utf-8") as f:
        text = f.read()
    # The script's element is emscripten's own.
    text, found = re.subn(r'(<script\b[^>]*\b)src="kladus\.js"',
                          r'\1src="@KLADUS_SCRIPT@" integrity="@KLADUS_SCRIPT_INTEGRITY@"', text)
    if found != 1:
        sys.exit(f"{page}: {found} script elements of kladus.js, not one")
    for name, mark in ("kladus.js", "SCRIPT"), ("kladus.wasm", "WASM"):
        with open(os.path.join(folder, name), "rb") as f:
            digest = hashlib.sha256(f.read())
        text = text.replace(f"@KLADUS_{mark}@", f"{name}?v={digest.hexdigest()[:VERSION_DIGITS]}")
        text = text.replace(f"@KLADUS_{mark}_INTEGRITY@",
                            "sha256-" + base64.b64encode(digest.digest()).decode("ascii"))
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "app":
        app(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "seal":
        seal(sys.argv[2])
    elif len(sys.argv) > 3 and sys.argv[1] == "worker":
        worker(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
