// The bridge to the program: the one module that talks with it. The
// program's script (ulmclock.js, with its WebAssembly: index.html loads
// them and makes `Module`) calls the page through `Module`
// (src/front/web/page_bridge.js names each call); the bridge hands what the
// page's modules provide (the keys, the picture, the pace, the dates) and
// writes what the program tells into the store (store.js), which the other
// modules follow. It alone calls the program's exports.
import * as keyboard from './keyboard.js';
import * as pace from './pace.js';
import * as picture from './picture.js';
import {state, update} from './store.js';
import {addressParameter} from './address.js';
import {whenShown} from './offline.js';
import {knowRules} from './place.js';

// The program's calls are answered once its runtime is up.
let running = false;

// Whether the program takes `text` as a date (MM-DD-YYYY, a day of the
// calendar), by its own rule; false before it runs.
function takesDate(text) {
  return running && window.Module.ccall('ulm_date_text_valid', 'number', ['string'], [text]) === 1;
}

// The browser's local date, MM-DD-YYYY; null when it cannot be had.
function browserDate() {
  const now = new Date();
  const year = now.getFullYear();
  if (!(year >= 0 && year <= 9999)) return null;
  const two = (n) => String(n).padStart(2, '0');
  return two(now.getMonth() + 1) + '-' + two(now.getDate()) + '-' + String(year).padStart(4, '0');
}

// Whether the address asks for the clock at the present minute: ?date=now.
export function startsNow() {
  return new URLSearchParams(window.location.search).get('date') === 'now';
}

// The date the program is given: the address's ?date= where the program
// takes it, else the browser's date (null when neither can be had).
export function pageDate() {
  const asked = new URLSearchParams(window.location.search).get('date');
  if (asked !== null && takesDate(asked)) return asked;
  return browserDate();
}

// The address's key script (?keys=), which the program types first: its
// UTF-8 bytes, or null when there is none.
const askedKeys = addressParameter('keys');
const scriptBytes = typeof askedKeys === 'string' ? new TextEncoder().encode(askedKeys) : null;
if (askedKeys !== null && !scriptBytes) update({scriptError: 'percent-encoding'});

// Wakes the program as soon as the browser has handled what waits: a message
// comes back sooner than a timer, which browsers delay.
const channel = new MessageChannel();
let resume = null;
channel.port1.onmessage = () => {
  const wake = resume;
  resume = null;
  if (wake) wake();
};

const canvas = document.getElementById('screen');
const kPictureBytes = canvas.width * canvas.height * 4;
// The picture at `address` in the program's memory.
const pixels = (address) => new Uint8ClampedArray(HEAPU8.buffer, address, kPictureBytes);

// The layer of the real sky's hands (real-sky.js) for their three angles,
// drawn by the program's own drawing code: 640 x 480 RGBA pixels, those it
// leaves alone transparent; null before the program runs. Valid until the
// next call.
export function realLayer({sun, moon, dragon}) {
  if (!running) return null;
  return pixels(window.Module._ulm_real_layer(sun, moon, dragon));
}

// Where the program stands with the picture it hands over next; it goes to
// the store once that picture is up: at every input wait, and whenever it
// shows another moment.
let told = Object.freeze({prompt: null, moment: null});
const sameMoment = (a, b) => a === b || (a !== null && b !== null && a.year === b.year &&
    a.month === b.month && a.day === b.day && a.hours === b.hours && Object.is(a.jd, b.jd));
picture.onPresented((atWait) => {
  const shown = state().where;
  if (!atWait && sameMoment(told.moment, shown ? shown.moment : null)) return;
  // The last moment a clock showed is kept beyond it (a prompt on a cleared
  // screen shows none), for what follows it and starts late (the panel).
  update({where: Object.freeze({...told}), ...(told.moment ? {lastMoment: told.moment} : {})});
});

// The header's time, two digits each.
const clockTime = (hour, minute) => [hour, minute].map((n) => String(n).padStart(2, '0')).join(':');

Object.assign(window.Module, {
  onRuntimeInitialized() {
    running = true;
  },
  ulm: {
    takeKey() {
      const key = keyboard.takeKey();
      if (key >= 0) update({typed: state().typed + 1});
      return key;
    },
    whenKey: keyboard.whenKey,
    // Wakes at `due` (performance.now()'s clock) or at a key, once.
    whenKeyOrTime(due, wake) {
      let woken = false;
      const once = () => {
        if (woken) return;
        woken = true;
        clearTimeout(timer);
        wake();
      };
      const timer = setTimeout(once, Math.max(0, due - performance.now()));
      keyboard.whenKey(once);
    },
    discardKeys: keyboard.discardKeys,
    nameKey: keyboard.nameKey,
    controlKey: keyboard.controlKey,
    soon(wake) {
      whenShown(() => {
        resume = wake;
        channel.port2.postMessage(0);
      });
    },
    show(address, top, bottom, atOnce, atWait) {
      picture.show(pixels(address), top, bottom, atOnce, atWait);
    },
    where(prompt, hasMoment, year, month, day, hours, jd, hour, minute) {
      const moment = hasMoment ?
        Object.freeze({year, month, day, hours, jd, time: clockTime(hour, minute)}) : null;
      told = Object.freeze({prompt, moment});
    },
    counts(waits, polls) {
      update({waits, polls});
    },
    localDate() {
      const date = pageDate();
      update({date});
      return date;
    },
    // The system clock: the browser's UT in milliseconds since 1970.
    utcMs() {
      return Date.now();
    },
    ended() {
      update({ended: true});
    },
  },
  ulmPace: {
    pace: pace.pace,
    rung: pace.rung,
    told: pace.told,
    sleepUntil: pace.sleepUntil,
  },
  ulmExtras: {
    keyScriptBytes: () => scriptBytes,
    startsNow,
    keyScriptError(message) {
      update({scriptError: message});
    },
    linkScriptLimit(bytes) {
      update({linkScriptLimit: bytes});
    },
    rules(width, height, latitude, longitude, elevation, zone, maxLatitude, maxLongitude, lowest, highest,
        maxKeys) {
      // The page's canvas is laid out before the program starts; it must be
      // the program's picture.
      if (width !== canvas.width || height !== canvas.height) {
        throw new Error(`the canvas is ${canvas.width} x ${canvas.height}, the picture ${width} x ${height}`);
      }
      keyboard.keyBound(maxKeys);
      knowRules({latitude, longitude, height: elevation, zone}, {latitude: [-maxLatitude, maxLatitude],
        longitude: [-maxLongitude, maxLongitude], height: [lowest, highest]});
    },
    // The lines printed since the last wait, the prompt's last.
    text(text) {
      update({reading: Object.freeze({lines: Object.freeze(text.split('\n').slice(0, -1))})});
    },
    script(text) {
      update({script: text});
    },
    replaying(replaying) {
      update({replay: replaying ? 'running' : 'done'});
    },
  },
});

// Lets the program start, once every module has set up its part. (index.html
// fetches its script and compiles its WebAssembly meanwhile; opened as a
// file, the page cannot load it and says how to serve the page instead.)
export function start() {
  window.Module.joined();
}
