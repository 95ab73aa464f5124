// The place the panel of the real sky looks from, and its time zone: Ulm's
// town hall unless the visitor chose another (place-chooser.js), which the
// browser remembers; the address's ?place= overrides both for this visit.
//
// A place is {kind, latitude, longitude, height, zone, city}: kind 'ulm',
// 'city' (a principal city of the time zone database, zone1970.tab, whose
// coordinates come with the sky module's list, places()), 'here' (the
// browser's location, with the browser's time zone) or 'coordinates' (typed:
// a zone only if one was given, else times in UT). Degrees north and east,
// metres; `zone` an IANA name or null.
//
// Its written form, in the address and in links:
//   ?place=ulm                                 Ulm's town hall
//   ?place=Europe/Madrid                       the city of a time zone
//   ?place=40.7128,-74.006,10,America/New_York latitude,longitude[,height][,zone]
//   ?place=40.7128,-74.006                     ... without a zone: UT alone
// "My location" is written as its coordinates with the browser's zone.
import {addressParameter} from './address.js';
import {showNote} from './dialogue.js';
import {language} from './texts.js';
import {skyTexts} from './sky-texts.js';

// Ulm's town hall, the command line's default place, and the limits of a
// place's parts ({latitude, longitude, height}: [low, high]) are the core's:
// the program hands them over as it starts (knowRules). Until then the
// place is Ulm without its coordinates, and the address's place is read
// once they have come.
let ulm = Object.freeze({kind: 'ulm', latitude: null, longitude: null, height: 0, zone: null, city: null});
let limits = null;
export const ulmPlace = () => ulm;
export const placeLimits = () => limits;

const kStorage = 'ulmclock-place';

// A number as written: digits with one decimal point (a comma too, as German
// writes it, where no comma separates the parts), a sign; U+2212 is a minus.
function readNumber(text, commaDecimal) {
  let s = text.trim().replace(/\u2212/g, '-');
  if (commaDecimal && !s.includes('.')) s = s.replace(',', '.');
  return /^[+-]?(\d+(\.\d*)?|\.\d+)$/.test(s) ? Number(s) : NaN;
}

// The IANA name as the browser knows it (its own spelling for a name typed
// in other letter cases), or null when it knows no such zone.
export function knownZone(name) {
  try {
    const known = new Intl.DateTimeFormat('en', {timeZone: name}).resolvedOptions().timeZone;
    return known.toLowerCase() === name.toLowerCase() ? known : name;
  } catch {
    return null;
  }
}

// Checks typed or written parts ({latitude, longitude, height, zone} as
// text; height and zone may be empty): {place} or {error: {part, why}},
// `why(texts)` saying what is wrong with the part named.
export function checkPlace(fields, kind = 'coordinates', commaDecimal = true) {
  const values = {};
  for (const part of ['latitude', 'longitude', 'height']) {
    const text = (fields[part] ?? '').trim();
    if (!text) {
      if (part !== 'height') return {error: {part, why: (t) => t.missing(t.parts[part])}};
      values.height = 0;
      continue;
    }
    const value = readNumber(text, commaDecimal);
    if (Number.isNaN(value)) return {error: {part, why: (t) => t.notNumber(t.parts[part], text)}};
    const [low, high] = limits[part];
    if (value < low || value > high) {
      return {error: {part, why: (t) => t.outOfRange(t.parts[part], text, low, high)}};
    }
    values[part] = value;
  }
  const typedZone = (fields.zone ?? '').trim();
  const zone = typedZone ? knownZone(typedZone) : null;
  if (typedZone && !zone) return {error: {part: 'zone', why: (t) => t.unknownZone(typedZone)}};
  return {place: {kind, ...values, zone, city: null}};
}

// A city by its time zone; its coordinates once the list is known.
function cityOf(zone) {
  const known = cityList && cityList.find((c) => c.zone === zone);
  if (known) {
    return {kind: 'city', latitude: known.latitude, longitude: known.longitude, height: 0,
      zone: known.zone, city: known.city.replace(/_/g, ' ')};
  }
  const city = zone.slice(zone.lastIndexOf('/') + 1).replace(/_/g, ' ');
  return {kind: 'city', latitude: null, longitude: null, height: 0, zone, city};
}

// The written form read back: {place} or {error}. "My location" (here:...)
// only as the browser remembers it (`remembered`): from an address, a link
// could pose as the visitor's own location.
export function readPlace(text, remembered = false) {
  if (/^ulm$/i.test(text)) return {place: ulm};
  if (/^[A-Za-z][A-Za-z0-9_+-]*(\/[A-Za-z0-9_+-]+)+$/.test(text)) return {place: cityOf(text)};
  const here = text.startsWith('here:');
  if (here && !remembered) return {error: {part: null, why: (t) => t.hereFromLink}};
  const parts = (here ? text.slice(5) : text).split(',');
  if (parts.length < 2 || parts.length > 4) return {error: {part: null, why: (t) => t.badForm}};
  const [latitude, longitude, height = '', zone = ''] = parts;
  const fields = {latitude, longitude, height, zone};
  // Of three parts the third is the zone when it names one ("nan" is a
  // height, and not a number).
  if (parts.length === 3 && (height.includes('/') || knownZone(height))) {
    fields.height = '';
    fields.zone = height;
  }
  return checkPlace(fields, here ? 'here' : 'coordinates', false);
}

// The browser's location (the Geolocation API's coords) with its time zone,
// as the place 'here': {place} or {error}. Rounded to a hundredth of a
// degree, about a kilometre: the address and the links carry it, and the
// sky hardly differs within it. A height beyond the limits the sky is told
// for (an aircraft's 10,668 m) is bounded by them, in whole metres; one not
// known is left out.
export function herePlace(coords, zone) {
  const {latitude, longitude, altitude} = coords;
  const hundredths = (x) => String(Math.round(x * 100) / 100);
  const [low, high] = limits.height;
  const height = typeof altitude === 'number' && Number.isFinite(altitude) ?
    String(Math.min(high, Math.max(low, Math.round(altitude)))) : '';
  return checkPlace({latitude: hundredths(latitude), longitude: hundredths(longitude), height, zone},
      'here', false);
}

// The written form of a place.
const written = (n) => String(Math.round(n * 10000) / 10000);
export function placeParameter(p) {
  if (p.kind === 'ulm') return 'ulm';
  if (p.kind === 'city') return p.zone;
  return [written(p.latitude), written(p.longitude), ...(p.height ? [written(p.height)] : []),
    ...(p.zone ? [p.zone] : [])].join(',');
}

// The same, readable in an address: the slashes and commas stay.
export const placeQuery = (p) =>
  'place=' + encodeURIComponent(placeParameter(p)).replace(/%2F/g, '/').replace(/%2C/g, ',');

// ---- The place in words (t: sky-texts.js) ----

function coordinatesText(p, t) {
  const number = new Intl.NumberFormat(t.locale, {maximumFractionDigits: 4});
  return `${number.format(Math.abs(p.latitude))}\u00b0 ${p.latitude < 0 ? t.south : t.north}, ` +
      `${number.format(Math.abs(p.longitude))}\u00b0 ${p.longitude < 0 ? t.west : t.east}`;
}

export function placeName(p, t) {
  if (p.kind === 'ulm') return t.ulm;
  if (p.kind === 'city') return p.city;
  if (p.kind === 'here') return t.here;
  return coordinatesText(p, t);
}

// "Ulm town hall · 48.3967° N, 9.9925° E, 480 m · time zone Europe/Berlin"
export function placeDetails(p, t) {
  const parts = [];
  if (p.kind === 'ulm') parts.push(t.ulmHall);
  if (p.latitude !== null) {
    const height = new Intl.NumberFormat(t.locale, {maximumFractionDigits: 1}).format(p.height);
    parts.push(coordinatesText(p, t) + (p.height ? ', ' + t.metres(height) : ''));
  }
  parts.push(p.zone ? t.zone(p.zone) : t.noZone);
  return parts.join(' \u00b7 ');
}

// ---- The current place ----

let cityList = null;
const cityListeners = [];
const listeners = [];
let current = ulm;
let fromAddress = false;  // the address's ?place= is shown

function remembered() {
  try {
    return localStorage.getItem(kStorage);
  } catch {
    return null;  // storage refused
  }
}

// The address shows the place chosen (its other parameters kept as written).
function showInAddress() {
  const address = new URL(window.location.href);
  const parts = address.search.slice(1).split('&').filter((p) => p && !p.startsWith('place='));
  parts.push(placeQuery(current));
  address.search = '?' + parts.join('&');
  if (address.href !== window.location.href) window.history.replaceState(window.history.state, '', address.href);
}

// The address's place, else the one remembered, else Ulm; the address then
// shows the place shown.
function readAddress() {
  const inAddress = addressParameter('place');
  const asked = typeof inAddress === 'object' && inAddress !== null ? inAddress.malformed : inAddress;
  const kept = remembered();
  // My location, remembered, is written in the address as coordinates.
  const read = asked === null ? null : kept === 'here:' + asked ? readPlace(kept, true) : readPlace(asked);
  const again = kept ? readPlace(kept, true) : null;
  let chosen = ulm;
  if (read && read.place) {
    chosen = read.place;
    fromAddress = true;
  } else {
    if (read) showNote(skyTexts(language()).badAddress + read.error.why(skyTexts(language())));
    if (again && again.place) chosen = again.place;
  }
  change(chosen);
  if (read || (again && again.place)) showInAddress();
}

// From the program as it starts: Ulm ({latitude, longitude, height, zone})
// and the limits; the address's place is read then.
export function knowRules(town, parts) {
  if (limits) return;
  ulm = Object.freeze({kind: 'ulm', ...town, city: null});
  limits = Object.freeze(parts);
  readAddress();
}

export const place = () => current;

// `listener(place)` at every change.
export function onPlace(listener) {
  listeners.push(listener);
}

function change(p) {
  current = p;
  for (const listener of listeners) listener(current);
}

// The visitor's choice: shown, remembered, in the address.
export function choosePlace(p) {
  fromAddress = false;
  change(p);
  try {
    localStorage.setItem(kStorage, (p.kind === 'here' ? 'here:' : '') + placeParameter(p));
  } catch {
    // storage refused: the choice lasts as long as the page
  }
  showInAddress();
}

// The sky module's list of cities ({zone, city, latitude, longitude}), once
// loaded: a city asked for before gets its coordinates, or, unknown, gives
// way to Ulm.
export function knowCities(list) {
  cityList = list;
  for (const listener of cityListeners) listener(list);
  if (current.kind !== 'city' || current.latitude !== null) return;
  const city = cityOf(current.zone);
  if (city.latitude !== null) {
    change(city);
  } else {
    const t = skyTexts(language());
    showNote((fromAddress ? t.badAddress : '') + t.unknownCity(current.zone));
    change(ulm);
    showInAddress();
  }
}

export const cities = () => cityList;

// `listener(list)` once the list of cities has come.
export function onCities(listener) {
  cityListeners.push(listener);
}
