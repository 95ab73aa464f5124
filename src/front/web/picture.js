// The picture: the program's pixels on the <canvas>, fitted to the room the
// page leaves, and the canvas's data attributes (the counts of input waits
// and key polls, the end of the program).
import {subscribe} from './store.js';

const kWidth = 640;
const kHeight = 480;

const canvas = document.getElementById('screen');
// The picture comes as pixels and nothing is drawn on the canvas: a canvas
// kept in main memory takes them without a round trip through the graphics
// processor (which, where the browser has none, is emulated on the same
// cores as the search).
const context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});

let pending = null;  // a picture to put up at the next frame
let frameAsked = false;
// The rows of the picture that changed since it was last put up (none when
// top > bottom).
let changedTop = kHeight;
let changedBottom = -1;

let presented = () => {};

// Puts the picture up: only its rows that changed go to the canvas.
function paint(pixels) {
  if (changedTop > changedBottom) return;
  context.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0,
      0, changedTop, kWidth, changedBottom - changedTop + 1);
  changedTop = kHeight;
  changedBottom = -1;
}
function onFrame() {
  frameAsked = false;
  if (!pending) return;
  paint(pending);
  pending = null;
  presented(false);
}

// Calls `listener(atWait)` whenever a picture handed over is up.
export function onPresented(listener) {
  presented = listener;
}

// The picture `pixels` (RGBA, 640 x 480), rows `top` to `bottom` changed: at
// once, or at the next display frame. `atWait`: the picture of an input
// wait.
export function show(pixels, top, bottom, atOnce, atWait = false) {
  changedTop = Math.min(changedTop, top);
  changedBottom = Math.max(changedBottom, bottom);
  if (atOnce) {
    pending = null;
    paint(pixels);
    presented(atWait);
    return;
  }
  pending = pixels;
  if (!frameAsked) {
    frameAsked = true;
    window.requestAnimationFrame(onFrame);
  }
}

// The picture as large as the room the page's other elements leave in the
// visible part of the screen (the on-screen keyboard and a pinch zoom left
// out). From 1x on, the largest whole factor of device pixels that fits, so
// that every pixel of the picture is an equal square block; below 1x, the
// largest 4:3 size that fits, scaled smoothly.
const stage = document.getElementById('stage');
// The room above the column (the body's --lead): half the room the page
// leaves over at the panel's least height, so that the page stands centred,
// and kept while the picture's size and the screen's height stay, as long
// as the column fits below it: a help line that wraps anew, or the panel of
// the real sky taking more room once it has its words, then only moves what
// lies below the picture, never the picture under the thumb.
let lead = null;  // {px, width, height, screen}
function fit() {
  const root = document.documentElement;
  const view = window.visualViewport;
  const height = view ? Math.min(root.clientHeight, view.height * view.scale) : root.clientHeight;
  document.body.style.height = height + 'px';
  // The stage takes all the room while it is measured, and then only what
  // the picture needs, so that the whole page stands centred.
  document.body.classList.add('measuring');
  const style = getComputedStyle(canvas);
  const ring = (sides) => sides.reduce((sum, side) => sum + parseFloat(style[side]), 0);
  const roomW = stage.clientWidth - ring(['marginLeft', 'marginRight']);
  const roomH = stage.clientHeight - ring(['marginTop', 'marginBottom']);
  document.body.classList.remove('measuring');
  const fits = Math.min(roomW / kWidth, roomH / kHeight);
  const dpr = window.devicePixelRatio || 1;
  const factor = Math.floor(fits * dpr + 1e-9);  // device pixels per pixel
  const sharp = fits >= 1 && factor >= 1;
  let w;
  let h;
  if (sharp) {
    w = kWidth * factor / dpr;
    h = kHeight * factor / dpr;
  } else {
    const unit = Math.max(1, Math.floor(Math.min(roomW / 4, roomH / 3)));
    w = 4 * unit;
    h = 3 * unit;
  }
  const free = Math.max(0, roomH - h);
  if (!lead || lead.width !== w || lead.height !== h || lead.screen !== height || lead.px > free) {
    lead = {px: Math.floor(free / 2), width: w, height: h, screen: height};
  }
  document.body.style.setProperty('--lead', lead.px + 'px');
  canvas.classList.toggle('smooth', !sharp);
  canvas.style.width = w + 'px';
  canvas.style.height = h + 'px';
  // The panel of the real sky under the picture takes its width.
  document.body.style.setProperty('--picture-width', w + 'px');
  // The body's class while it was measured is no change of the page's.
  changes.takeRecords();
}
window.addEventListener('resize', fit);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
// The room changes with whatever else the page shows: a help line that
// wraps anew, keys that appear, a note, the end of the program. Each such
// change is one the page's modules make to its elements (or a class of the
// body), or the typing field's focus (the keys give way to the on-screen
// keyboard): the picture is fitted at the next frame after any of them.
// Only what takes room in the page's column is watched: not what lies above
// it (the dialogs, the typing field), nor the panel of the real sky, which
// is measured at its least height whatever it says (its words change a few
// times a second during a search). (Sizes are not
// observed: a size that settles in a second layout within one frame, as a
// select's does, is reported by WebKit's ResizeObserver as a loop, an error,
// however late the picture is fitted.)
let fitDue = false;
function fitSoon() {
  if (fitDue) return;
  fitDue = true;
  requestAnimationFrame(() => {
    fitDue = false;
    fit();
  });
}
const changes = new MutationObserver(fitSoon);
const unwatched = new Set(['stage', 'sky', 'map', 'typing']);
for (const element of document.body.children) {
  if (!unwatched.has(element.id) && !['DIALOG', 'SCRIPT'].includes(element.tagName)) {
    changes.observe(element, {subtree: true, childList: true, characterData: true, attributes: true});
  }
}
changes.observe(document.body, {attributeFilter: ['class']});
const typing = document.getElementById('typing');
typing.addEventListener('focus', fitSoon);
typing.addEventListener('blur', fitSoon);
fit();
canvas.focus();

// The counts of input waits and key polls so far, for tests and tools.
subscribe(['waits', 'polls'], ({waits, polls}) => {
  canvas.dataset.waits = String(waits);
  canvas.dataset.polls = String(polls);
});

// The program has ended: the picture dims, and the page offers to start again.
subscribe(['ended'], ({ended}) => {
  if (!ended) return;
  document.body.classList.add('ended');
  canvas.dataset.ended = '1';
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
});
