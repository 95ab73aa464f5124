// The panel of the real sky under the picture: for the moment the clock
// shows and the place chosen (place.js), the nearest real eclipse, what the
// place saw of it and whether the clock is right, in the page's language.
//
// It follows where the program stands (the store's `where`); while the real
// sky's hands lie over the dial (the store's `realSky`) it adds a line on
// the real Moon against the moon hand. The sky module (through
// sky-bridge.js), the wording (sky-words.js) and the place's own view of the
// eclipse (view.js, drawn from the same answer) are loaded only once the
// first clock is up, so that the first picture comes as fast as before;
// the module answers, the page only words the answer. During a search the
// panel changes at most a few times a second, and a screen reader hears it
// (through a live region of its own, not the panel) only when its words
// have changed, and never while the search runs.
import {state, subscribe} from './store.js';
import {language} from './texts.js';
import {knowCities, onPlace, place, placeDetails, placeName, placeParameter} from './place.js';
import {skyTexts} from './sky-texts.js';

const kShownEveryMs = 250;

const panel = document.getElementById('sky');
const title = document.getElementById('sky-title');
const where = document.getElementById('sky-where');
const words = document.getElementById('sky-words');
const said = document.getElementById('sky-said');
const opener = document.getElementById('place-open');

let moment = null;  // the moment shown last
let searching = false;
let sky = null;  // {bridge, skyWords, showView} once loaded
let loading = null;
let failed = false;

function load() {
  if (loading) return;
  failed = false;
  loading = Promise.all([import('./sky-bridge.js'), import('./sky-words.js'), import('./view.js')])
      .then(async ([bridge, {skyWords, handsWords}, {showView}]) => {
        await Promise.all([bridge.loadSky(), bridge.places().then(knowCities)]);
        sky = {bridge, skyWords, handsWords, showView};
        show();
      })
      .catch(() => {
        loading = null;  // tried again at the next moment
        failed = true;
        show();
      });
}

// ---- Showing ----

let answered = {key: '', answer: null};  // the module's last answer
let shownKey = '';
let saidText = '';
let lastShown = 0;
let timer = 0;

function answer(seconds, p) {
  const key = `${seconds} ${placeParameter(p)}`;
  if (answered.key !== key || !answered.answer) {
    answered = {key, answer: sky.bridge.skyAt(seconds, {latitude: p.latitude, longitude: p.longitude,
      height: p.height, zone: p.zone})};
  }
  return answered.answer;
}

function show() {
  clearTimeout(timer);
  timer = 0;
  lastShown = performance.now();
  const lang = language();
  const t = skyTexts(lang);
  const p = place();
  let lines;
  let hooks = {body: '', seen: '', greatest: ''};
  let at = '';
  let view = null;
  if (!moment) {
    lines = [t.waiting];
  } else if (!sky || p.latitude === null) {
    lines = [failed ? t.failed : t.loading];
  } else {
    const seconds = sky.bridge.secondsOf(moment.jd);
    const result = seconds === null ? null : answer(seconds, p);
    if (result) {
      ({lines, hooks} = sky.skyWords(result, t));
      // With the real sky's hands over the dial, how far the real Moon is
      // from the moon hand.
      const hands = state().realSky ? sky.handsWords(result.hands, t) : '';
      if (hands) lines = [...lines, hands];
      at = result.at;
      view = result.view;
    } else {
      // The sky module is being loaded anew: the answer once it is.
      lines = [t.loading];
      sky.bridge.loadSky().then(show, () => {});
    }
  }
  const heading = t.title(placeName(p, t));
  const key = JSON.stringify([lang, heading, placeDetails(p, t), lines]);
  if (key !== shownKey) {
    shownKey = key;
    panel.lang = lang;
    title.textContent = heading;
    where.textContent = placeDetails(p, t);
    words.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
  }
  if (sky) sky.showView(view, t);
  Object.assign(panel.dataset, hooks, {at, place: placeParameter(p)});
  // Heard when the answer's words are new, once the search has stopped.
  const text = `${heading}. ${lines.join(' ')}`;
  if (at && !searching && text !== saidText) {
    saidText = text;
    said.lang = lang;
    said.textContent = text;
  }
}

// At most every kShownEveryMs; the last moment always gets shown.
function schedule() {
  if (timer) return;
  timer = setTimeout(show, Math.max(0, lastShown + kShownEveryMs - performance.now()));
}

// Where the program stands: prompt null while the search runs.
function follow({prompt, moment: shown}) {
  searching = prompt === null && shown !== null;
  if (shown) moment = shown;
  if (moment) load();
  if (searching) {
    schedule();
  } else {
    show();
  }
}

// (Set up after the first frame: a link's keys may have moved on past the
// clock by then, to a prompt on a cleared screen; the last moment shown is
// the one to tell of.)
if (state().lastMoment) moment = state().lastMoment;
subscribe(['where'], ({where}) => follow(where || {prompt: null, moment: null}));
subscribe(['language'], () => {
  opener.textContent = skyTexts(language()).change;
  show();
});
subscribe(['realSky'], () => show());
onPlace(show);

// The place chooser, loaded when first wanted.
opener.addEventListener('click', (e) => {
  const byPointer = e.detail > 0;
  import('./place-chooser.js').then((chooser) => chooser.openChooser(byPointer));
});
