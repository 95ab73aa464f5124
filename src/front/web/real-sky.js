// The real sky's hands over the dial: the switch (#real-sky, the store's
// realSky), the canvas laid over the picture (#real-layer) and #screen's
// data-real-sky="on" while the layer is shown for the moment the picture
// shows.
//
// The angles come from the sky module (sky-bridge.js, loaded only once the
// switch is on and a clock is up), the layer's pixels from the program's
// own drawing code (through the bridge, program.js), so that they are the
// window's and the headless program's. The picture's own canvas never
// holds them: the layer is transparent wherever it draws nothing.
import {realLayer} from './program.js';
import {chooseRealSky, subscribe} from './store.js';
import {texts} from './texts.js';

const kWidth = 640;
const kHeight = 480;

const screen = document.getElementById('screen');
const layer = document.getElementById('real-layer');
const context = layer.getContext('2d', {willReadFrequently: true});
const box = document.getElementById('real-sky');
const control = document.getElementById('real-sky-control');

let on = false;
let moment = null;  // the moment the picture shows, or null
let bridge = null;  // sky-bridge.js once the sky can answer
let loading = null;
let drawn = null;  // the Julian day the layer shows

function load() {
  if (loading) return;
  loading = import('./sky-bridge.js').then(async (module) => {
    await module.loadSky();
    bridge = module;
    show();
  }).catch(() => {
    loading = null;  // tried again at the next moment
  });
}

function hide() {
  drawn = null;
  layer.hidden = true;
  delete screen.dataset.realSky;
}

function show() {
  if (!on || !moment) {
    hide();
    return;
  }
  if (!bridge) {
    hide();
    load();
    return;
  }
  if (drawn === moment.jd) return;
  const hands = bridge.skyReady() ? bridge.realHands(moment.jd) : null;
  const pixels = hands && realLayer(hands);
  if (!pixels) {
    // The sky module is being loaded anew: the layer once it is.
    hide();
    bridge.loadSky().then(show, () => {});
    return;
  }
  context.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
  drawn = moment.jd;
  layer.hidden = false;
  screen.dataset.realSky = 'on';
}

subscribe(['where', 'realSky'], ({where, realSky}) => {
  on = realSky;
  box.checked = realSky;
  moment = where && where.moment;
  show();
});
subscribe(['language'], ({language}) => {
  document.getElementById('real-sky-text').textContent = texts().realSky;
  control.lang = language;
});
box.addEventListener('change', () => chooseRealSky(box.checked));
// After a click the keys go back to the program, as after the page's buttons.
box.addEventListener('click', (e) => {
  if (e.detail > 0) screen.focus();
});
