// The page's first script, run from its head before anything else: the
// program's WebAssembly compiled while the page loads, as it arrives, and its
// script fetched beside the page's modules. page.js hands the program its
// calls (window.Module) and then lets it start (Module.joined()). A classic
// script of its own, not a module and not in the page, so that it runs at
// once and the site's policy can forbid every inline script.
//
// Opened as a file, the page cannot load the program nor its modules: it
// shows only how to serve it (index.html's #from-disk), which the class
// "served" on the document hides. This script may itself not load from a
// file: the page says so then too.
'use strict';

// eslint-disable-next-line no-unused-vars -- the program's script reads it
var Module = (() => {
  let joined;
  const pageJoined = new Promise((resolve) => { joined = resolve; });
  if (window.location.protocol === 'file:') return {joined};
  document.documentElement.classList.add('served');
  // The introduction's picture, which the page shows until the program
  // draws (page.css, from the page's first frame where the style sheet can
  // size it alone), fetched at once; not where the program starts at the
  // clock (?date=now), which would leave it unused.
  const introducing = new URLSearchParams(window.location.search).get('date') !== 'now';
  // A phone upright (a touch screen, the width at most 3:5 of the height
  // and too narrow for the picture at 1x): there the width alone limits the
  // picture, which stands at the top of a page longer than the screen, and
  // the style sheet alone sizes it as fit() will (page.css, html.early).
  const early = introducing && window.matchMedia('(any-pointer: coarse) and (orientation: portrait) and ' +
      '(max-aspect-ratio: 3/5) and (max-width: 647px)').matches;
  document.documentElement.classList.toggle('early', early);
  // The page's modules (page.js, asked for at once by the page's head):
  // where the introduction's picture can be drawn before them, the page is
  // drawn at once; elsewhere the browser holds its first frame for them,
  // which would else show nothing and be laid out for nothing. (Written
  // into the page, not added to it: so it runs once the page is parsed, and
  // may hold the first frame.)
  document.write(`<script type="module" src="page.js"${early ? '' : ' blocking="render"'}></script>`);
  if (introducing) {
    document.documentElement.classList.add('introducing');
    const preload = Object.assign(document.createElement('link'),
        {rel: 'preload', as: 'image', href: 'intro.png', fetchPriority: 'high'});
    document.head.append(preload);
  }
  const wasm = fetch('ulmclock.wasm');
  // A server that names the type otherwise cannot stream it.
  const compiled = WebAssembly.compileStreaming(wasm).catch(() =>
    wasm.then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  const program = document.createElement('script');
  program.src = 'ulmclock.js';
  document.head.append(program);
  return {
    joined,
    instantiateWasm(imports, receive) {
      Promise.all([compiled, pageJoined])
          .then(([module]) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance));
      return {};
    },
  };
})();
