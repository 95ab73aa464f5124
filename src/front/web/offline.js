// A page that works offline and keeps still when nobody looks.
//  - The service worker (sw.js) keeps the site's files, so that after one
//    visit the page starts without a network. A new version of the site
//    installs beside the old one; it takes over at once if nobody has typed
//    yet (the page reloads), else at the next visit.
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
  // After the page's own loading and its first picture, which the worker's
  // copying of the whole site (the sky's module and data among it) would
  // slow. The browser looks for a new version when the page is opened, and
  // may have found one before the page asks: it may be installed already,
  // installing, or found later.
  const register = () => navigator.serviceWorker.register('sw.js').then((registration) => {
    // Only a new version waits: the first one has no page to take over from.
    if (!navigator.serviceWorker.controller) return;
    if (registration.waiting) takeOver(registration.waiting);
    whenInstalled(registration.installing);
    registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
  }).catch(() => {
    // No offline copy (a private window, say): the page works as before.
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
