// The page's entry: sets up every part of the page, then starts the program.
//   program.js   the bridge to the program, the only module that talks with
//                it: hands it the keys, the picture's canvas, the pace and
//                the date, and writes what it tells into the store
//   store.js     the program's latest state and the page's language, which
//                the other modules follow ('ulmclock:state' for the window)
//   keyboard.js  the keys, the on-screen keys, input methods
//   picture.js   the picture on the canvas and its fit; pace.js the search's pace
//   texts.js     the page's words in both languages
//   dialogue.js  the help line, the canvas's label, the live region
//   links.js     the link to the moment shown, the saved picture, the
//                address's key script (address.js: a parameter of the
//                address as written)
//   offline.js   the service worker, the hidden page's pause
//   real-sky.js  the real sky's hands over the dial: the switch, the layer
//                over the picture (the angles from the sky module)
//   sky-panel.js the panel of the real sky under the picture (the sky module,
//                through sky-bridge.js, after the first clock); place.js the
//                place it looks from, place-chooser.js the dialog choosing it
//                (loaded when opened)
//   map.js       the map of the real eclipse (a file of its own with its
//                world, loaded once the first clock is up)
import {start} from './program.js';
import './dialogue.js';
import './links.js';
import './real-sky.js';
import {afterFirstFrame, firstFit} from './picture.js';
import {subscribe} from './store.js';

// The page's one store, for a script on the page that starts late (the
// page's tests among them): `import('./page.js')` gives the very store the
// page's modules follow, whether the site has them bundled into this file
// or not.
export {state, subscribe, update} from './store.js';
// The same for the map (map.js), loaded later: the place and its checks.
export {checkPlace, choosePlace, cities, onPlace, place, placeParameter} from './place.js';

// The map, once a clock is on the screen (after the first picture, as the
// panel's sky), when the browser has time for it: a search begun at once
// (a link's keys) runs first at its full speed.
let map = null;
const whenIdle = window.requestIdleCallback ?
  (go) => window.requestIdleCallback(go, {timeout: 2000}) : (go) => setTimeout(go, 100);
subscribe(['where'], ({where}) => {
  if (map || !where || !where.moment) return;
  map = new Promise((resolve) => whenIdle(resolve)).then(() => import('./map.js')).catch(() => {
    map = null;  // tried again at the next moment
  });
});

// The picture fitted, now that every module has set up its lines, and the
// introduction's picture in its place (picture.js).
firstFit();
// The panel of the real sky once the page's first frame is up: wording the
// place takes the browser's number formats, slow to make the first time,
// and the panel never changes the picture's size. (Bundled with the rest:
// evaluated then.)
afterFirstFrame(() => import('./sky-panel.js'));

start();
