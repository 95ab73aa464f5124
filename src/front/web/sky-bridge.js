// STAND-IN for the bridge to the sky module (the WebAssembly build of the
// sky library, sky/sky.mjs), which replaces this file: the same three
// exports, answering from a few canned answers of the command line's
// `ulmclock-eclipses --at ... --json` instead of computing. Moments and
// places it has no answer for get "no eclipse near, none seen later".
//
//   loadSky()             resolves once the module and the canons are loaded
//   skyAt(seconds, place) the answer for a moment (whole seconds of UT from
//                         2015-03-20T09:45:00Z) and a place {latitude,
//                         longitude, height, zone|null}, as a parsed object
//   places()              the principal cities of the time zones
//                         [{zone, city, latitude, longitude}]

const kEpochMs = Date.UTC(2015, 2, 20, 9, 45);

const kCities = [
  {zone: 'Europe/Berlin', city: 'Berlin', latitude: 52.5, longitude: 13.3667},
  {zone: 'Europe/Madrid', city: 'Madrid', latitude: 40.4, longitude: -3.6833},
  {zone: 'America/New_York', city: 'New_York', latitude: 40.7142, longitude: -74.0064},
  {zone: 'America/Sao_Paulo', city: 'Sao_Paulo', latitude: -23.5333, longitude: -46.6167},
  {zone: 'Australia/Sydney', city: 'Sydney', latitude: -33.8667, longitude: 151.2167},
  {zone: 'Asia/Tokyo', city: 'Tokyo', latitude: 35.6544, longitude: 139.7447},
];

// Where the time zone database's legal time begins, for the zones above.
const kZoneFrom = {
  'Europe/Berlin': '1893-03-31T23:06:32Z', 'Europe/Madrid': '1901-01-01T00:14:44Z',
  'America/New_York': '1883-11-18T17:00:00Z', 'America/Sao_Paulo': '1914-01-01T03:06:28Z',
  'Australia/Sydney': '1895-01-31T13:55:08Z', 'Asia/Tokyo': '1887-12-31T15:00:00Z',
};
const kZoneUntil = '2100-01-01T00:00:00Z';

// Canned answers: a place (within half a degree), the moments (from, to)
// answered, the clock, and the eclipses with their instants in UT (and the
// Julian date, where it applies).
const kUlm = [48.3967, 9.9925];
const kNewYork = [40.7128, -74.006];
const kSydney = [-33.8688, 151.2093];
const kMadrid = [40.4, -3.6833];
const solar2015 = {catalogue: '09541', family: 'solar', type: 'total', greatest: ['2015-03-20T09:45:38Z']};
const lunar1989 = {catalogue: '09725', family: 'lunar', type: 'total', greatest: ['1989-08-17T03:08:10Z']};
const lunar2015 = {catalogue: '09835', family: 'lunar', type: 'total', greatest: ['2015-09-28T02:47:08Z']};
const solar2024 = {catalogue: '09561', family: 'solar', type: 'total', greatest: ['2024-04-08T18:17:15Z']};
const lunar2022 = {catalogue: '09850', family: 'lunar', type: 'total', greatest: ['2022-11-08T10:59:09Z']};
const solar1851 = {catalogue: '09152', family: 'solar', type: 'total', greatest: ['1851-07-28T14:33:35Z']};
const lunar1500 = {catalogue: '08319', family: 'lunar', type: 'partial',
  greatest: ['1500-11-16T00:45:18Z', '1500-11-06']};
const solarThales = {catalogue: '02556', family: 'solar', type: 'total',
  greatest: ['-0584-05-22T14:22:26Z', '-0584-05-28']};
const kCanned = [
  {at: kUlm, from: '2015-03-20T00:00Z', to: '2015-03-21T00:00Z', clock: ['solar', 'right'],
    nearest: {...solar2015, seen: 'partial', magnitude: 0.7546, obscuration: 0.7011,
      local_greatest: ['2015-03-20T09:37:36Z'], altitude: 35.9, clock: 'P'}},
  {at: kUlm, from: '1989-08-02T00:00Z', to: '1989-08-03T00:00Z', clock: ['solar', 'wrong'],
    nearest: {...lunar1989, seen: 'total', magnitude: 1.5997, local_greatest: ['1989-08-17T03:08:11Z'],
      altitude: 9.7, clock: 't'}},
  {at: kUlm, from: '2015-06-01T00:00Z', to: '2015-06-02T00:00Z',
    next_seen: {...lunar2015, seen: 'total', magnitude: 1.2786, local_greatest: ['2015-09-28T02:47:15Z'],
      altitude: 23.3, clock: 't'}},
  {at: kUlm, from: '1851-07-28T00:00Z', to: '1851-07-29T00:00Z',
    nearest: {...solar1851, seen: 'partial', magnitude: 0.8467, obscuration: 0.8189,
      local_greatest: ['1851-07-28T15:25:01Z'], altitude: 34.1, clock: 'T'}},
  {at: kUlm, from: '1500-11-15T12:00Z', to: '1500-11-16T12:00Z',
    nearest: {...lunar1500, seen: 'partial', magnitude: 0.8591,
      local_greatest: ['1500-11-16T00:45:12Z', '1500-11-06'], altitude: 53.2, clock: 't'}},
  {at: kUlm, from: '-0584-05-22T00:00Z', to: '-0584-05-23T00:00Z',
    nearest: {...solarThales, seen: 'partial', magnitude: 0.8993, obscuration: 0.8885,
      local_greatest: ['-0584-05-22T15:39:15Z', '-0584-05-28'], altitude: 30.3, clock: 'T'}},
  {at: kNewYork, from: '2024-04-08T12:00Z', to: '2024-04-09T00:00Z', clock: ['solar', 'right'],
    nearest: {...solar2024, seen: 'partial', magnitude: 0.9107, obscuration: 0.8994,
      local_greatest: ['2024-04-08T19:25:34Z'], altitude: 43.4, clock: 'T'}},
  {at: kMadrid, from: '2024-04-08T12:00Z', to: '2024-04-09T00:00Z', clock: ['solar', 'right'],
    nearest: {...solar2024, seen: 'none', not_seen: 'below_horizon', magnitude: 0.8925,
      obscuration: 0.8726, local_greatest: ['2024-04-08T19:54:31Z'], altitude: -13.2, clock: 'T'}},
  {at: kSydney, from: '2022-11-08T00:00Z', to: '2022-11-09T00:00Z',
    nearest: {...lunar2022, seen: 'total', magnitude: 1.3601, local_greatest: ['2022-11-08T10:59:01Z'],
      altitude: 25.8, clock: 't'}},
];

// "YYYY-MM-DDTHH:MM(:SS)Z" (any year) as milliseconds, and back.
function ms(text) {
  const [, y, mo, d, h, mi, s] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d)(?::(\d\d))?Z$/.exec(text).map(Number);
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi, s || 0));
  date.setUTCFullYear(y);
  return date.getTime();
}
function iso(millis) {
  const date = new Date(millis);
  const y = date.getUTCFullYear();
  const year = (y < 0 ? '-' : '') + String(Math.abs(y)).padStart(4, '0');
  return year + date.toISOString().slice(date.toISOString().indexOf('-', 1));
}

// The legal time of `zone` at `millis`, "2024-04-08T15:25:34-04:00".
function local(millis, zone) {
  const parts = Object.fromEntries(new Intl.DateTimeFormat('en', {timeZone: zone, hourCycle: 'h23',
    year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit',
    second: '2-digit'}).formatToParts(new Date(millis)).map((p) => [p.type, p.value]));
  const wall = Date.UTC(+parts.year, parts.month - 1, +parts.day, +parts.hour, +parts.minute, +parts.second);
  const offset = Math.round((wall - millis) / 60000);
  const two = (n) => String(n).padStart(2, '0');
  return `${parts.year}-${parts.month}-${parts.day}T${parts.hour}:${parts.minute}:${parts.second}` +
      `${offset < 0 ? '-' : '+'}${two(Math.floor(Math.abs(offset) / 60))}:${two(Math.abs(offset) % 60)}`;
}

function instant([ut, julian], zone) {
  const millis = ms(ut);
  const inZone = zone && millis >= ms(zone.from) && millis < ms(zone.until);
  return {ut, julian_date: julian || null, local: inZone ? local(millis, zone.name) : null};
}

function eclipse(e, zone) {
  if (!e) return null;
  return {catalogue: e.catalogue, family: e.family, type: e.type, greatest: instant(e.greatest, zone),
    seen: e.seen, not_seen: e.not_seen || (e.seen === 'none' ? 'elsewhere' : null),
    magnitude: e.magnitude ?? null, obscuration: e.obscuration ?? null,
    local_greatest: e.local_greatest ? instant(e.local_greatest, zone) : null,
    altitude: e.altitude ?? null, clock: e.clock || null};
}

let loaded = null;

export function loadSky() {
  loaded ||= new Promise((resolve) => setTimeout(resolve, 50));
  return loaded;
}

export function skyAt(seconds, place) {
  const millis = kEpochMs + seconds * 1000;
  const zone = place.zone ? {name: place.zone, from: kZoneFrom[place.zone] || '1800-01-01T00:00:00Z',
    until: kZoneUntil} : null;
  const year = new Date(millis).getUTCFullYear();
  const within = year >= -1999 && year <= 3000;
  const near = ([lat, lon]) => Math.abs(lat - place.latitude) <= 0.5 && Math.abs(lon - place.longitude) <= 0.5;
  const canned = (within && kCanned.find((c) => near(c.at) && millis >= ms(c.from) && millis < ms(c.to))) || {};
  const [family, verdict] = canned.clock || [null, 'none'];
  const round = (x, n) => Number(x.toFixed(n));
  return {
    at: iso(millis).replace('.000', ''),
    place: {latitude: round(place.latitude, 4), longitude: round(place.longitude, 4),
      height: round(place.height, 1)},
    zone,
    within_canons: within,
    clock: {family, verdict},
    nearest: eclipse(canned.nearest, zone),
    next_seen: eclipse(canned.next_seen, zone),
  };
}

export async function places() {
  return kCities;
}
