#!/usr/bin/env python3
"""What makes the browser build an installable app that starts with no network.

    web_app.py app OUT-DIR ICON.xpm
        the manifest (kladus.webmanifest) and its icons: the game's icon picture in whole blocks
        at 192 and 512 pixels, a maskable 512 with the picture inside the safe zone, and Safari's
        home-screen icon of 180 on the window colour
    web_app.py worker OUT.js FILE...
        the service worker that keeps FILE... (named from OUT.js's folder), its cache named by a
        digest of their bytes, so that each build that changes any of them is a new version
"""
import hashlib
import json
import os
import sys

from xpm import blown_up, png, read_xpm

# The window's colour (the page's ButtonFace, as Chromium paints it): the installed app's
# background while it starts, and its title bar.
WINDOW_COLOUR = "#efefef"

MANIFEST = "kladus.webmanifest"
# The app's name on a home screen or in a launcher, the page's and the manifest's alike.
APP_NAME = "Kladus"
# What the page and the manifest say the game is, to a search engine and an app store alike.
DESCRIPTION = "A falling-block puzzle: steer, turn and drop the figures to fill whole rows."
APPLE_TOUCH_SIZE = 180
APPLE_TOUCH_ICON = f"kladus-{APPLE_TOUCH_SIZE}.png"


def hex_colour(text):
    return tuple(int(text[i : i + 2], 16) for i in (1, 3, 5))


def framed(pixels, factor, size):
    """The picture blown up by factor, centred on a square of size pixels of the window colour,
    which also fills the picture's transparent pixels."""
    back = hex_colour(WINDOW_COLOUR)
    side = len(pixels) * factor
    margin = (size - side) // 2
    rows = [[back] * size for _ in range(margin)]
    rows += [[back] * margin + [p or back for p in row] + [back] * (size - margin - side)
             for row in blown_up(pixels, factor)]
    rows += [[back] * size for _ in range(size - margin - side)]
    return rows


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
    # picture's diagonal within that circle.
    size = 512
    name = f"kladus-maskable-{size}.png"
    write(os.path.join(out, name), png(framed(pixels, int(0.8 * size / (width * 2 ** 0.5)), size)))
    icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                  "purpose": "maskable"})
    # Safari's home screen reads no manifest icon but this one, 180 pixels, and shows any
    # transparency as black: the picture at the largest whole factor that fits, on the window
    # colour.
    write(os.path.join(out, APPLE_TOUCH_ICON), png(framed(pixels, APPLE_TOUCH_SIZE // width,
                                                          APPLE_TOUCH_SIZE)))
    manifest = {
        "name": APP_NAME,
        "short_name": APP_NAME,
        "description": DESCRIPTION,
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


WORKER = r"""// Kladus with no network: the page's files, kept in a cache named by this build's version.
// A build that changes any of them is a new worker, installed at the next start that reaches
// the server, whose cache replaces this one.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
// Cache names belong to the whole origin: the scope keeps a copy in another folder apart.
const PREFIX = 'kladus ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;
// The page's files come from the network while it answers, so that a newly published build runs
// at the next start; from the cache when it does not answer within this long.
const PATIENCE_MS = 4000;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
      .then(cache => cache.addAll(FILES.map(name => new Request(name, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  // The page is asked of the network while the worker starts, not once it has.
  const preload = self.registration.navigationPreload;
  event.waitUntil((preload ? preload.enable() : Promise.resolve()).then(() => caches.keys())
      .then(keys => Promise.all(keys.filter(key => key.startsWith(PREFIX) && key !== CACHE)
                                    .map(key => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// Whether each page that started came from the network or the cache: its script and wasm come
// from the same place, so that a page never runs with another build's wasm.
const fromNetwork = new Map();

function cached(request) {
  return caches.open(CACHE).then(cache => cache.match(request, {ignoreSearch: true}));
}

function network(request, patience, preloaded) {
  return new Promise((resolve, reject) => {
    const timer = patience ? setTimeout(() => reject(new Error('no answer')), patience) : 0;
    Promise.resolve(preloaded)
        .then(response => response || fetch(request, {cache: 'no-cache'}))
        .then(response => {
          clearTimeout(timer);
          if (response.ok) resolve(response); else reject(new Error('HTTP ' + response.status));
        }, error => {
          clearTimeout(timer);
          reject(error);
        });
  });
}

// The network's answer, or else the cache's, or else the network's error as it was.
function networkFirst(request, patience, preloaded) {
  return network(request, patience, preloaded)
      .then(response => ({response, network: true}))
      .catch(error => cached(request).then(response => {
        if (response) return {response, network: false};
        return fetch(request).then(response => ({response, network: true}));
      }));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  const name = request.url.slice(self.registration.scope.length).split(/[?#]/)[0];
  if (!FILES.includes(name)) return;
  if (request.mode === 'navigate') {
    event.respondWith(networkFirst(request.url, PATIENCE_MS, event.preloadResponse).then(answer => {
      if (event.resultingClientId) fromNetwork.set(event.resultingClientId, answer.network);
      return answer.response;
    }));
    return;
  }
  const page = fromNetwork.get(event.clientId);
  // A page from the network takes the rest from there too, as it would with no worker.
  if (page === true) return;
  if (page === false)
    event.respondWith(cached(request).then(response => response || fetch(request)));
  else
    event.respondWith(networkFirst(request, 0).then(answer => answer.response));
});
"""


def worker(out, files):
    folder = os.path.dirname(out)
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        digest.update(f"{name} {len(data)}\n".encode("utf-8"))
        digest.update(data)
    text = WORKER.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(files))
    write(out, text.encode("utf-8"))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "app":
        app(sys.argv[2], sys.argv[3])
    elif len(sys.argv) > 3 and sys.argv[1] == "worker":
        worker(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
