// A page that works offline and keeps still when nobody looks.
//  - The service worker (sw.js) keeps the site's files, so that after one
//    visit the page starts without a network. A new version of the site
//    installs beside the old one once all its files are on the server (the
//    page asks for the version served, version.json, past every cache); it
//    takes over at once if nobody has typed yet (the page reloads), else at
//    the next visit.
//  - While the page is hidden, the search waits at its next key poll and
//    takes no time (whenShown); it goes on from there when the page is shown
//    again.
// (Opened as a file, the page says how to serve it instead: index.html.)
import {state, subscribe} from './store.js';

// Keys the visitor typed (the replay of ?keys= does not count: a reload
// plays it again).
const typed = () => state().typed;

if ('serviceWorker' in navigator) {
  let updating = false;
  const takeOver = (worker) => {
    if (typed() > 0 || !worker) return;
    updating = true;
    worker.postMessage('take-over');
  };
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (updating) window.location.reload();
  });
  const whenInstalled = (worker) => {
    if (!worker) return;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') takeOver(worker);
    });
  };
  // The version a worker is, from the address it was registered at
  // (sw.js?v=VERSION&n=...); null for one without.
  const versionOf = (worker) => worker && new URL(worker.scriptURL).searchParams.get('v');
  // The version being served, asked past every cache (a server may answer
  // a conditional request for sw.js with "not modified" when a rollback
  // gave it older files: version.json is never asked conditionally); null
  // without network.
  const served = () => fetch('version.json', {cache: 'no-store'})
      .then((response) => (response.ok ? response.json() : null))
      .then((json) => (json && typeof json.version === 'string' ? json.version : null), () => null);
  // The address to register: the worker's own while the site is its
  // version (or unknown), else the served version's, at an address never
  // asked before, so that no cache anywhere answers it with another
  // version's sw.js (that of a deploy half done, say).
  const address = async () => {
    const [version, registration] = await Promise.all([served(),
      navigator.serviceWorker.getRegistration()]);
    const newest = registration &&
        (registration.installing || registration.waiting || registration.active);
    if (newest && (version === null || versionOf(newest) === version)) return newest.scriptURL;
    if (version === null) return 'sw.js';
    return `sw.js?v=${encodeURIComponent(version)}&n=${Date.now()}`;
  };
  // After the page's own loading and its first picture, which the worker's
  // copying of the whole site (the sky's module and data among it) would
  // slow. The browser looks for a new version when the page is opened, and
  // may have found one before the page asks: it may be installed already,
  // installing, or found later.
  const register = () => address().then((url) => navigator.serviceWorker.register(url))
      .then((registration) => {
        // Only a new version waits: the first one has no page to take over from.
        if (!navigator.serviceWorker.controller) return;
        if (registration.waiting) takeOver(registration.waiting);
        whenInstalled(registration.installing);
        registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
      }).catch(() => {
        // No offline copy (a private window, say), or a version not yet
        // whole on the server (sw.js): the page works as before, and the
        // next visit asks again.
      });
  const loaded = document.readyState === 'complete' ? Promise.resolve() :
    new Promise((resolve) => window.addEventListener('load', resolve, {once: true}));
  const firstPicture = new Promise((resolve) => subscribe(['where'], ({where}) => {
    if (where) resolve();
  }));
  Promise.all([loaded, firstPicture]).then(register);
}

// Calls `go` now, or once the page is shown again when it is hidden.
export function whenShown(go) {
  if (document.visibilityState !== 'hidden') {
    go();
    return;
  }
  const onShown = () => {
    if (document.visibilityState === 'hidden') return;
    document.removeEventListener('visibilitychange', onShown);
    go();
  };
  document.addEventListener('visibilitychange', onShown);
}
