// The map of the real eclipse, under or beside the panel of the real sky:
// where on Earth the canon eclipse nearest the moment the clock shows was
// seen (the sky module's map, through sky-bridge.js), the chosen place
// marked. Loaded by the page's entry once the first clock is up, as a file
// of its own with its world and its libraries (d3-geo, topojson-client,
// world-atlas, bundled in at build time); it reaches the page's
// own modules (the store, the place) through the page's entry, page.js,
// whose instances they are.
//
// While the moment lies within the eclipse the map shows the shadow where it
// stands then; at other moments the eclipse's greatest. During a search it
// changes at most four times a second, and the search's last moment is
// always shown. A tap or a click on the map chooses the place there; with
// the focus on the map, the arrow keys move the place (a degree a press,
// ten with Shift). For a screen reader the map is an image described by the
// panel's words, which it hears through the panel's own live region when
// they change.
//
// Its hooks, on #map: data-eclipse (the eclipse's greatest instant, UT, as
// the GeoJSON's eclipse.greatest; empty without one), data-shadow (where
// the shadow's axis meets the Earth at the moment, "lat,lon"; empty when it
// does not), data-place (the place marked, as ?place= writes it) and
// data-place-in (where that place lies in the drawn map: "path" or
// "partial" for a solar eclipse, "moon_up" for a lunar one, else "none").
import {geoDistance} from 'd3-geo';
import {
  checkPlace, choosePlace, cities, onPlace, place, placeParameter, state, subscribe,
} from './page.js';
import {loadSky, secondsOf, skyMap, skyReady} from './sky-bridge.js';
import {createMap} from './map-draw.js';

const kShownEveryMs = 250;
const kWords = {
  en: 'Map: where on Earth the nearest real eclipse was seen. Choose a place with a tap, or with ' +
      'the arrow keys.',
  de: 'Karte: wo auf der Erde die nächste wirkliche Finsternis zu sehen war. Einen Ort wählt ' +
      'ein Tippen, oder die Pfeiltasten.',
};

const container = document.getElementById('map');
const map = createMap(container);

// ---- The place from the map ----

// The time zone at a point: the zone of the principal city of the time zone
// database (zone1970.tab) nearest it, by the distance on the sphere.
function zoneAt(latitude, longitude) {
  const list = cities() || [];
  let nearest = null;
  let least = Infinity;
  for (const city of list) {
    const d = geoDistance([longitude, latitude], [city.longitude, city.latitude]);
    if (d < least) {
      least = d;
      nearest = city.zone;
    }
  }
  return nearest;
}

// The place at a longitude and latitude (degrees), rounded to a hundredth
// of a degree as "my location" is (place-chooser.js), at height 0.
function choose(longitude, latitude) {
  const hundredths = (x) => String(Math.round(x * 100) / 100);
  const lat = Math.max(-90, Math.min(90, latitude));
  const lon = ((longitude + 540) % 360) - 180;
  const zone = zoneAt(lat, lon) || '';
  const checked = checkPlace({latitude: hundredths(lat), longitude: hundredths(lon), height: '',
    zone}, 'coordinates', false);
  if (checked.place) choosePlace(checked.place);
}

// A pointer's press does not take the focus from the picture (the keys stay
// the program's, as after the page's buttons); the keyboard reaches the map
// with Tab.
container.addEventListener('mousedown', (e) => e.preventDefault());
container.addEventListener('click', (e) => {
  // The pixel under the pointer, at its centre (a mouse event's coordinates
  // are whole pixels in some engines, cut off).
  const box = container.getBoundingClientRect();
  const at = map.invert([Math.floor(e.clientX - box.left) + 0.5,
    Math.floor(e.clientY - box.top) + 0.5]);
  if (at) choose(at[0], at[1]);
});

const kArrows = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1]};
container.addEventListener('keydown', (e) => {
  const step = kArrows[e.key];
  if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
  e.preventDefault();
  const p = place();
  if (p.latitude === null) return;
  const by = e.shiftKey ? 10 : 1;
  choose(p.longitude + step[0] * by, p.latitude + step[1] * by);
});

// ---- Showing ----

let moment = null;
let searching = false;
let shownKey = '';
let lastShown = 0;
let timer = 0;
let geojson = null;

function placeIn(p) {
  if (!geojson || !geojson.eclipse || p.latitude === null) return 'none';
  const at = [p.longitude, p.latitude];
  if (geojson.eclipse.family === 'solar') {
    return ['path', 'partial'].find((kind) => map.within(kind, at)) || 'none';
  }
  // Where the Moon is up as drawn: now, within the eclipse, else at greatest.
  return map.within('moon_up_now', at) || map.within('moon_up', at) ? 'moon_up' : 'none';
}

function showPlace() {
  const p = place();
  map.mark(p);
  Object.assign(container.dataset, {place: placeParameter(p), placeIn: placeIn(p)});
}

function show() {
  clearTimeout(timer);
  timer = 0;
  lastShown = performance.now();
  if (moment && skyReady()) {
    const seconds = secondsOf(moment.jd);
    const key = String(seconds);
    if (key !== shownKey) {
      const next = seconds === null ? null : skyMap(seconds);
      if (!next) {
        // The sky module is being loaded anew: asked again once it is.
        needSky();
        showPlace();
        return;
      }
      shownKey = key;
      // The same eclipse at its greatest again is not drawn anew.
      const same = geojson && !geojson.within && !next.within && next.eclipse && geojson.eclipse &&
          next.eclipse.catalogue === geojson.eclipse.catalogue &&
          next.eclipse.family === geojson.eclipse.family;
      geojson = next;
      if (!same) map.draw(geojson);
      Object.assign(container.dataset, {eclipse: geojson.eclipse ? geojson.eclipse.greatest : '',
        shadow: geojson.shadow || ''});
    }
  }
  showPlace();
}

// At most every kShownEveryMs; the last moment always gets shown.
function schedule() {
  if (timer) return;
  timer = setTimeout(show, Math.max(0, lastShown + kShownEveryMs - performance.now()));
}

// The sky module, loaded once (the panel asks for it too); a failed load is
// tried again at the next moment.
let skyLoading = null;
function needSky() {
  if (skyReady() || skyLoading) return;
  skyLoading = loadSky().then(() => {
    shownKey = '';
    show();
  }).catch(() => {
    // The panel says that the sky could not be loaded; the map shows the world.
  }).finally(() => {
    skyLoading = null;
  });
}

function follow({prompt, moment: shown}) {
  searching = prompt === null && shown !== null;
  if (shown) {
    moment = shown;
    needSky();
  }
  if (searching) {
    schedule();
  } else {
    show();
  }
}

// Drawn at the element's size, and again whenever that changes.
let size = '';
function fit() {
  const width = Math.round(container.clientWidth);
  const height = Math.round(container.clientHeight) || Math.round(width / 2);
  if (!width || `${width}x${height}` === size) return;
  size = `${width}x${height}`;
  map.resize(width, height);
  showPlace();
}
new ResizeObserver(() => requestAnimationFrame(fit)).observe(container);

container.setAttribute('aria-describedby', 'sky-words');
subscribe(['language'], ({language}) => {
  container.lang = language;
  container.setAttribute('aria-label', kWords[language] || kWords.en);
});
subscribe(['ended'], ({ended}) => {
  if (ended) container.hidden = true;
});
container.hidden = state().ended;
fit();
onPlace(showPlace);
subscribe(['where'], ({where}) => follow(where || {prompt: null, moment: null}));
