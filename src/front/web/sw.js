// The page's service worker: keeps every file of the site in a cache named
// after the site's version (a hash of its files, written in at build time),
// answers from it first, and drops the caches of other versions once it has
// taken over. A new version waits until the page asks it to take over (see
// offline.js) or no page of the old one is open.
'use strict';

const kVersion = '@ULM_SITE_VERSION@';
const kCache = 'ulmclock-' + kVersion;
const kFiles = ['./', 'index.html', 'ulmclock.js', 'ulmclock.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'sky.js', 'sky-ulm.txt'];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files of exactly this version.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
      .filter((name) => name.startsWith('ulmclock-') && name !== kCache)
      .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries ?date= and ?keys=: the page is the same.
  const options = request.mode === 'navigate' ? {ignoreSearch: true} : {};
  event.respondWith(caches.open(kCache)
      .then((cache) => cache.match(request, options))
      .then((kept) => kept || fetch(request)));
});
