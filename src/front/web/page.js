// The page's entry: joins the page's modules to the program. The program's
// script (ulmclock.js, with its WebAssembly: index.html loads them) calls
// the page through `Module` (src/front/web/web_canvas.cpp names each call);
// it starts once every module has set up its part.
//   keyboard.js  the keys, the on-screen keys, input methods
//   picture.js   the picture on the canvas and its fit; pace.js the search's pace
//   program.js   what the program reports, as events ('ulmclock:state')
//   texts.js     the page's words in both languages
//   dialogue.js  the help line, the canvas's label, the live region
//   links.js     ?date=, ?keys=, the link to the moment shown, the saved picture
//                (address.js: a parameter of the address as written)
//   offline.js   the service worker, the hidden page's pause
//   sky-panel.js the panel of the real sky under the picture (the sky module,
//                through sky-bridge.js, after the first clock); place.js the
//                place it looks from, place-chooser.js the dialog choosing it
//                (loaded when opened)
import * as keyboard from './keyboard.js';
import * as links from './links.js';
import * as pace from './pace.js';
import * as picture from './picture.js';
import {report, where} from './program.js';
import {whenShown} from './offline.js';
import './sky-panel.js';

// Wakes the program as soon as the browser has handled what waits: a message
// comes back sooner than a timer, which browsers delay.
const channel = new MessageChannel();
let resume = null;
channel.port1.onmessage = () => {
  const wake = resume;
  resume = null;
  if (wake) wake();
};

Object.assign(window.Module, {
  ulm: {
    takeKey: keyboard.takeKey,
    whenKey: keyboard.whenKey,
    discardKeys: keyboard.discardKeys,
    nameKey: keyboard.nameKey,
    controlKey: keyboard.controlKey,
    soon(wake) {
      whenShown(() => {
        resume = wake;
        channel.port2.postMessage(0);
      });
    },
    show: picture.show,
    where,
    counts(waits, polls) {
      picture.counts(waits, polls);
      report('counts', {waits, polls});
    },
    localDate: links.localDate,
    ended() {
      picture.ended();
      report('ended');
    },
  },
  ulmPace: {
    pace: pace.pace,
    rung: pace.rung,
    told: pace.told,
    sleepUntil: pace.sleepUntil,
  },
  ulmExtras: {
    keyScriptBytes: links.keyScriptBytes,
    keyScriptError: links.keyScriptError,
    text(grid, row, col) {
      report('text', {rows: grid.split('\n').slice(0, 30), row, col});
    },
    script(text, base, atPoll) {
      report('script', {text, base, atPoll});
    },
    replaying(replaying) {
      report('replaying', replaying);
    },
  },
});
window.Module.joined();
