// The place chooser, a dialog opened from the panel of the real sky (which
// loads this module at the first opening), with four ways to a place
// (place.js): Ulm's town hall; "my location", asked of the browser only when
// pressed; a city of the time zone database (the list comes with the sky
// module, after the first clock); typed coordinates, checked here, the wrong
// part named. A choice closes the dialog; the keys then go to the program
// again.
import {subscribe} from './store.js';
import {language, texts} from './texts.js';
import {skyTexts} from './sky-texts.js';
import {checkPlace, choosePlace, cities, herePlace, onCities, onPlace, place, placeLimits, placeName,
  ulmPlace} from './place.js';

const canvas = document.getElementById('screen');
const dialog = document.getElementById('place-chooser');
const opener = document.getElementById('place-open');
const status = document.getElementById('place-status');
const error = document.getElementById('place-error');
const select = document.getElementById('place-cities');
const typed = document.getElementById('place-typed');
const field = (part) => document.getElementById('place-' + part);
const kParts = ['latitude', 'longitude', 'height', 'zone'];

// What the dialog says besides its labels, as a function of the language's
// texts, so that it can be said again in the other language.
let statusWords = null;
let errorWords = null;
let openedByPointer = false;

function say(element, words) {
  const t = skyTexts(language());
  element.textContent = words ? words(t) : '';
  element.lang = language();
}
const setStatus = (words) => say(status, statusWords = words);
function setError(part, words) {
  errorWords = words;
  say(error, words);
  for (const name of kParts) {
    const input = field(name);
    if (name === part) {
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', 'place-error');
    } else {
      input.removeAttribute('aria-invalid');
      input.removeAttribute('aria-describedby');
    }
  }
  if (part) field(part).focus();
}

function chosen(p) {
  choosePlace(p);
  dialog.close();
}

// ---- The city list ----

let listed = null;  // the list the select shows
function fillCities() {
  const list = cities();
  const t = skyTexts(language());
  if (!list) {
    const option = new Option(t.citiesLater, '');
    select.replaceChildren(option);
    select.disabled = true;
    document.getElementById('place-city-show').disabled = true;
    return;
  }
  if (listed !== list) {
    listed = list;
    const name = (c) => c.city.replace(/_/g, ' ');
    const sorted = [...list].sort((a, b) => name(a).localeCompare(name(b)));
    select.replaceChildren(...sorted.map((c) => new Option(`${name(c)} (${c.zone})`, c.zone)));
  }
  select.disabled = false;
  document.getElementById('place-city-show').disabled = false;
  const p = place();
  if (p.kind === 'city') select.value = p.zone;
}

document.getElementById('place-city').addEventListener('submit', (e) => {
  e.preventDefault();
  const city = (cities() || []).find((c) => c.zone === select.value);
  if (!city) return;
  chosen({kind: 'city', latitude: city.latitude, longitude: city.longitude, height: 0, zone: city.zone,
    city: city.city.replace(/_/g, ' ')});
});

// ---- Ulm, my location, coordinates ----

document.getElementById('place-ulm').addEventListener('click', () => chosen(ulmPlace()));

// The browser's timeout counts only once it may tell the location: while it
// waits for the visitor's permission (or never asks, as some do when its
// question is dismissed), the page says after a while that it waits.
const kNoAnswerMs = 15000;
const kGeolocationErrors = {1: 'denied', 2: 'unavailable', 3: 'timeout'};
let asking = 0;  // the latest request; answers to earlier ones are late
let noAnswer = 0;
document.getElementById('place-here').addEventListener('click', () => {
  if (!navigator.geolocation || !window.isSecureContext) {
    setStatus((t) => t.hereFailed.unsupported);
    return;
  }
  const request = ++asking;
  const answered = () => {
    clearTimeout(noAnswer);
    return request === asking;
  };
  setStatus((t) => t.hereAsking);
  clearTimeout(noAnswer);
  noAnswer = setTimeout(() => setStatus((t) => t.hereWaiting), kNoAnswerMs);
  navigator.geolocation.getCurrentPosition((position) => {
    if (!answered()) return;
    const checked = herePlace(position.coords, Intl.DateTimeFormat().resolvedOptions().timeZone || '');
    if (checked.error) {
      setStatus((t) => t.hereFailed.invalid(checked.error.why(t)));
    } else {
      setStatus(null);
      chosen(checked.place);
    }
  }, (failure) => {
    if (!answered()) return;
    setStatus((t) => t.hereFailed[kGeolocationErrors[failure.code] || 'unavailable']);
  }, {timeout: 30000, maximumAge: 600000});
});

typed.addEventListener('submit', (e) => {
  e.preventDefault();
  const fields = Object.fromEntries(kParts.map((part) => [part, field(part).value]));
  const checked = checkPlace(fields);
  if (checked.error) {
    setError(checked.error.part, checked.error.why);
  } else {
    setError(null, null);
    chosen(checked.place);
  }
});

// ---- The dialog ----

function showNow() {
  say(document.getElementById('place-now'), (t) => t.current(placeName(place(), t)));
}

// Opens the dialog; `byPointer`: a click (not a key) pressed the button.
export function openChooser(byPointer) {
  openedByPointer = byPointer;
  setStatus(null);
  setError(null, null);
  const p = place();
  if (p.kind === 'coordinates' || p.kind === 'here') {
    field('latitude').value = String(p.latitude);
    field('longitude').value = String(p.longitude);
    field('height').value = p.height ? String(p.height) : '';
    field('zone').value = p.zone || '';
  }
  fillCities();
  showNow();
  dialog.showModal();
}
// Closed, by a choice or without one: the keys go back to the program after
// a pointer opened it, else the focus returns to the button.
dialog.addEventListener('close', () => {
  if (openedByPointer) {
    canvas.focus();
  } else {
    opener.focus();
  }
});

const again = () => {
  if (dialog.open) {
    fillCities();
    showNow();
  }
};
onPlace(again);
onCities(again);

subscribe(['language'], ({language: lang}) => {
  const t = skyTexts(lang);
  const text = (id, words) => {
    document.getElementById(id).textContent = words;
  };
  dialog.lang = lang;
  text('place-title', t.choose);
  text('place-ulm', t.ulmHall);
  text('place-here', t.hereButton);
  text('place-here-hint', t.hereHint);
  text('place-city-label', t.city);
  text('place-city-show', t.show);
  text('place-typed-legend', t.coordinates);
  text('place-typed-show', t.showPlace);
  text('place-close', texts().close);
  for (const span of typed.querySelectorAll('[data-part]')) span.textContent = t.parts[span.dataset.part];
  for (const span of typed.querySelectorAll('[data-hint]')) {
    span.textContent = `(${t.hints[span.dataset.hint](placeLimits()[span.dataset.hint])})`;
  }
  say(status, statusWords);
  say(error, errorWords);
  if (dialog.open) {
    fillCities();
    showNow();
  }
});
