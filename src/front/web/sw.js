// The page's service worker: keeps every file of the site in a cache named
// after the site's version (a hash of its files, written in at build time),
// answers from it first, and drops the caches of other versions once it has
// taken over. A new version waits until the page asks it to take over (see
// offline.js) or no page of the old one is open.
//
// A host copies a new version's files one by one: while it does, the site
// is part old, part new. The worker therefore installs only when every file
// it fetched is its own version's, by its SHA-256 sum written in at build
// time; else it does not install, and the version before stays whole, in
// its own cache, until the page finds the new one whole (offline.js asks
// again at every visit).
'use strict';

const kVersion = '@ULM_SITE_VERSION@';
const kCache = 'ulmclock-' + kVersion;
// The site's files, by name and separated by blanks, and their SHA-256 sums
// (hex) in the same order, written in at build time.
const kNames = '@ULM_SITE_FILES@'.split(' ');
const kSums = new Map('@ULM_SITE_SUMS@'.split(' ').map((sum, i) => [kNames[i], sum]));
// './' is index.html.
const kFiles = ['./', ...kNames];
const sumOf = (file) => kSums.get(file === './' ? 'index.html' : file);
// The file the page asks past every cache for the version being served
// (offline.js): never kept, always the server's.
const kVersionFile = new URL('version.json', self.location).href;

// The SHA-256 of a response's body, in hex.
async function sha256(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetches `file` past the browser's HTTP cache and puts it into `cache` if
// it is this version's; else fails, naming it.
async function keep(cache, file) {
  const request = new Request(file, {cache: 'reload'});
  const response = await fetch(request);
  if (!response.ok) throw new Error(`${file}: status ${response.status}`);
  if (await sha256(response.clone()) !== sumOf(file)) throw new Error(`${file}: not of version ${kVersion}`);
  await cache.put(request, response);
}

self.addEventListener('install', (event) => {
  // The page registers the worker as sw.js?v=VERSION, VERSION from
  // version.json: a worker that is another version than the one asked for
  // is a file of the deploy's other half.
  const asked = new URL(self.location).searchParams.get('v');
  event.waitUntil((async () => {
    if (asked !== null && asked !== kVersion) throw new Error(`sw.js is ${kVersion}, not ${asked}`);
    // Every file put into the cache is this version's, so that one part
    // filled holds no other version's. One this install made is dropped
    // again when the install fails; one there before (this version's,
    // maybe in use) is kept.
    const had = await caches.has(kCache);
    const cache = await caches.open(kCache);
    // (Every fetch ends before the cache is dropped, that none puts a file
    // after.)
    const failed = (await Promise.allSettled(kFiles.map((file) => keep(cache, file))))
        .filter((result) => result.status === 'rejected');
    if (failed.length) {
      if (!had) await caches.delete(kCache);
      throw failed[0].reason;
    }
  })());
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
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.origin + url.pathname === kVersionFile) {
    // The server's, past every cache; without network, no version ("{}"),
    // so that the page keeps this one without a failed load.
    event.respondWith(fetch(request).catch(() =>
      new Response('{}', {headers: {'Content-Type': 'application/json'}})));
    return;
  }
  // The page's address carries ?date= and ?keys=: the page is the same.
  const options = request.mode === 'navigate' ? {ignoreSearch: true} : {};
  event.respondWith(caches.open(kCache)
      .then((cache) => cache.match(request, options))
      .then((kept) => kept || fetch(request)));
});
