// The picture: the program's pixels on the <canvas>, fitted to the room the
// page leaves, and the canvas's data attributes (the counts of input waits
// and key polls, the end of the program).
import {subscribe} from './store.js';

const canvas = document.getElementById('screen');
// The picture's size: the canvas's, which the program holds to its own as
// it starts (program.js).
const kWidth = canvas.width;
const kHeight = canvas.height;
const layer = document.getElementById('real-layer');
// The picture comes as pixels and nothing is drawn on the canvas: a canvas
// kept in main memory takes them without a round trip through the graphics
// processor (which, where the browser has none, is emulated on the same
// cores as the search). Taken at the program's first picture: until then
// the canvas is transparent, and shows the introduction's picture behind it.
let context = null;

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
  if (!context) {
    context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
    document.documentElement.classList.remove('introducing');
  }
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
const body = document.body;

// The room for the picture, in CSS pixels without the canvas's margins
// (`ring`, their sum across), with the page at the screen's height and the
// stage taking what the page's other lines leave it (body.measuring): the
// real sky under them at the panel's least height, or, `beside`, beside
// them (body.beside), the picture's column as wide as the room leaves it
// or `column` pixels wide.
function room(beside, column = null) {
  body.classList.add('measuring');
  body.classList.toggle('beside', beside);
  if (column === null) {
    body.style.removeProperty('--measured-width');
  } else {
    body.style.setProperty('--measured-width', column + 'px');
  }
  const style = getComputedStyle(canvas);
  const sum = (sides) => sides.reduce((total, side) => total + parseFloat(style[side]), 0);
  const ring = sum(['marginLeft', 'marginRight']);
  return {width: stage.clientWidth - ring, height: stage.clientHeight - sum(['marginTop', 'marginBottom']),
    ring};
}

// The picture's size in `room`: {w, h} in CSS pixels, and whether it is
// sharp (a whole factor of device pixels).
function sized(room) {
  const fits = Math.min(room.width / kWidth, room.height / kHeight);
  const dpr = window.devicePixelRatio || 1;
  const factor = Math.floor(fits * dpr + 1e-9);  // device pixels per pixel
  if (fits >= 1 && factor >= 1) return {w: kWidth * factor / dpr, h: kHeight * factor / dpr, sharp: true};
  const unit = Math.max(1, Math.floor(Math.min(room.width / 4, room.height / 3)));
  return {w: 4 * unit, h: 3 * unit, sharp: false};
}

// The room above the column (the body's --lead): half the room the page
// leaves over at its least height (the panel of the real sky at its least,
// the map at its size though not drawn yet), so that a page that fits the
// screen stands centred, and none where the page is longer than the screen
// and scrolls; kept while the picture's size, its place and the screen's
// height stay, as long as the page fits below it: a help line that wraps
// anew, or the panel of the real sky taking more room once it has its words,
// then only moves what lies below the picture, never the picture under the
// thumb.
let lead = null;  // {px, width, height, beside, screen}
function fit() {
  const root = document.documentElement;
  const view = window.visualViewport;
  const height = view ? Math.min(root.clientHeight, view.height * view.scale) : root.clientHeight;
  body.style.setProperty('--screen-height', height + 'px');
  // The real sky under the picture, or beside it where the picture is no
  // smaller so (and larger where the height the panel would take under it
  // was what it lacked): measured with the picture's column as wide as the
  // room leaves it, and again at the width found, at which the page's lines
  // under the picture may take more lines.
  // Beside, the real sky's column takes at least 22 em of the width: where
  // what that leaves could not hold a picture as large as the one under it
  // (a phone upright), the page is not measured beside at all, each
  // measurement being a layout of the whole page.
  const under = room(false);
  let size = sized(under);
  let beside = false;
  const besideAtMost = Math.max(4, root.clientWidth - 22 * parseFloat(getComputedStyle(body).fontSize));
  const wide = besideAtMost < size.w ? null : room(true);
  const first = wide && sized(wide);
  if (first && first.w >= size.w) {
    const second = sized({width: wide.width, height: room(true, first.w + wide.ring).height});
    if (second.w >= size.w) {
      beside = true;
      size = second;
    }
  }
  body.classList.remove('measuring');
  body.classList.toggle('beside', beside);
  const {w, h, sharp} = size;
  // The real sky's layer lies on the picture at its size and scaling.
  for (const c of [canvas, layer]) {
    c.classList.toggle('smooth', !sharp);
    c.style.width = w + 'px';
    c.style.height = h + 'px';
  }
  // The real sky under the picture takes its width; beside it, the
  // picture's column is as wide as the picture with its margins.
  body.style.setProperty('--picture-width', w + 'px');
  body.style.setProperty('--stage-width', w + under.ring + 'px');
  body.classList.add('reserving');
  const free = Math.max(0, height - body.offsetHeight);
  body.classList.remove('reserving');
  if (!lead || lead.width !== w || lead.height !== h || lead.beside !== beside || lead.screen !== height ||
      lead.px > free) {
    lead = {px: Math.floor(free / 2), width: w, height: h, beside, screen: height};
  }
  body.style.setProperty('--lead', lead.px + 'px');
  // The body's classes while it was measured are no change of the page's.
  changes.takeRecords();
}
// The room changes with whatever else the page shows: a help line that
// wraps anew, keys that appear, a note, the end of the program. Each such
// change is one the page's modules make to its elements (or a class of the
// body), or the typing field's focus (the keys give way to the on-screen
// keyboard): the picture is fitted at the next frame after any of them.
// Only what takes room in the page's column is watched: not what lies above
// it (the dialogs, the typing field), nor the real sky, whose panel is
// measured at its least height whatever it says (its words change a few
// times a second during a search) and whose map at its size whatever it
// draws. (Sizes are not observed: a size that settles in a second layout
// within one frame, as a select's does, is reported by WebKit's
// ResizeObserver as a loop, an error, however late the picture is fitted.)
let fitDue = false;
function fitSoon() {
  if (fitDue) return;
  fitDue = true;
  requestAnimationFrame(() => {
    if (!fitDue) return;  // fitted meanwhile (firstFit)
    fitDue = false;
    fit();
  });
}
// A resize too is fitted at the next frame: a page that loads on a phone
// is resized as it settles, and would otherwise be measured once more
// before its first frame.
window.addEventListener('resize', fitSoon);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fitSoon);
const changes = new MutationObserver(fitSoon);
const unwatched = new Set(['stage', 'side', 'typing']);
for (const element of document.body.children) {
  if (!unwatched.has(element.id) && !['DIALOG', 'SCRIPT'].includes(element.tagName)) {
    changes.observe(element, {subtree: true, childList: true, characterData: true, attributes: true});
  }
}
changes.observe(document.body, {attributeFilter: ['class']});
const typing = document.getElementById('typing');
typing.addEventListener('focus', fitSoon);
typing.addEventListener('blur', fitSoon);

// The picture's first fit, by the page's entry once every module has filled
// in its lines (the help line, the buttons' words): fitted before, it would
// be measured again before it is first drawn. Then the keys go to the
// picture (a focus lays the page out, as its first frame would anyway), and
// the introduction's picture (intro.png, the program's own, made at build
// time) stands in the canvas's place at its size while the program is still
// being fetched and compiled: the page's first frame shows what the
// program's first picture will. Not where the program starts at the clock
// (?date=now).
export function firstFit() {
  fitDue = false;
  fit();
  document.documentElement.classList.add('fitted');
  canvas.focus();
}

// Calls `go` once the page's first frame is up (the picture fitted, the
// introduction's picture or the program's shown): what the first picture
// does not need waits for it. A hidden page draws no frames: there at once;
// nor does a page whose frames the browser holds back (one behind another
// or left before its first frame): there after a second.
const kFirstFrameAtMostMs = 1000;
const firstFrame = new Promise((resolve) => {
  const after = () => setTimeout(resolve, 0);
  requestAnimationFrame(after);
  if (document.visibilityState === 'hidden') after();
  setTimeout(resolve, kFirstFrameAtMostMs);
});
export function afterFirstFrame(go) {
  firstFrame.then(go);
}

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
