// Checks ulmclock-eclipses --sky against a second computation, the
// astronomy-engine library (its own ephemeris, Delta T, Earth rotation and
// eclipse searches): every eclipse from 1800 to 2200 at three places far
// apart. Verdicts (what the place saw) must agree except where the greatest
// eclipse is within 1 degree of the horizon or the magnitude below 0.01;
// instants of greatest eclipse within 2 minutes; a solar eclipse's
// magnitude and obscuration within 0.01; the contacts (solar C1 to C4, lunar
// P1, U1 to U4, P4) within 2 minutes where both have them (lunar ones of a
// phase deeper than a tenth of the Moon's diameter). Prints the
// largest differences and every verdict that differs, with the reason it is
// let pass.
//
//   node tests/sky/astronomy_engine_check.mjs PROGRAM
import { execFileSync } from 'node:child_process';
import * as Astronomy from 'astronomy-engine';

const PLACES = [
  { name: 'Ulm', lat: 48.3967, lon: 9.9925, height: 480 },
  { name: 'Buenos Aires', lat: -34.6037, lon: -58.3816, height: 25 },
  { name: 'Tokyo', lat: 35.6762, lon: 139.6503, height: 40 },
];
const FIRST_YEAR = 1800;
const LAST_YEAR = 2200;
const MAX_MINUTES = 2;
const MAX_SHARE = 0.01;
const HORIZON_MARGIN_DEG = 1;
const SMALL_MAGNITUDE = 0.01;
// The two enlarge the Earth's shadow by different rules (Danjon's, and
// astronomy-engine's 88 km), which moves a lunar contact by a minute or
// so; near a grazing contact, where the Moon's limb runs almost along the
// shadow's edge, by many. Lunar contacts are held to MAX_MINUTES where the
// phase goes deeper than a tenth of the Moon's diameter.
const DEEP_PHASE = 0.1;
// The same radii and horizon as the program: the geometry's definitions are
// shared, the positions and times are astronomy-engine's own.
const SUN_RADIUS_KM = 695700;
const MOON_RADIUS_KM = 0.2725076 * 6378.1366;
const HORIZON_DEG = -34 / 60;
const KM_PER_AU = 149597870.7;

const program = process.argv[2];
if (!program) {
  console.error('usage: node astronomy_engine_check.mjs PROGRAM');
  process.exit(2);
}

function skyRows(place) {
  const csv = execFileSync(program, [
    '--sky', '--from', String(FIRST_YEAR), '--to', String(LAST_YEAR), '--csv',
    '--place', `${place.lat},${place.lon},${place.height}`,
  ], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const [header, ...lines] = csv.trim().split('\n');
  const names = header.split(',');
  return lines.map((line) => {
    const fields = line.split(',');
    const row = Object.fromEntries(names.map((n, i) => [n, fields[i]]));
    const number = (text) => (text === '' ? null : Number(text));
    return {
      ...row,
      magnitude: number(row.magnitude),
      obscuration: number(row.obscuration),
      altitude: number(row.altitude_deg),
      local: row.local_greatest_ut ? Date.parse(row.local_greatest_ut) : null,
      contact: Object.fromEntries(['c1', 'c2', 'c3', 'c4', 'p1', 'u1', 'u2', 'u3', 'u4', 'p4']
        .map((c) => [c, row[`${c}_ut`] ? Date.parse(row[`${c}_ut`]) : null])),
    };
  });
}

const at = (time) => Astronomy.MakeTime(time);
const minutes = (a, b) => Math.abs(a - b) / 60000;

// The local solar eclipses astronomy-engine finds seen from the place.
function engineSolar(observer) {
  const events = [];
  let e = Astronomy.SearchLocalSolarEclipse(at(new Date(Date.UTC(FIRST_YEAR, 0, 1))), observer);
  while (e.peak.time.date.getUTCFullYear() <= LAST_YEAR) {
    events.push(e);
    e = Astronomy.NextLocalSolarEclipse(e.peak.time, observer);
  }
  return events;
}

// The Sun's magnitude from astronomy-engine's topocentric Sun and Moon.
function engineMagnitude(time, observer) {
  const sun = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
  const moon = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
  const s = Math.asin(SUN_RADIUS_KM / (sun.dist * KM_PER_AU));
  const m = Math.asin(MOON_RADIUS_KM / (moon.dist * KM_PER_AU));
  const d = (Astronomy.AngleBetween(sun.vec, moon.vec) * Math.PI) / 180;
  return (s + m - d) / (2 * s);
}

function engineLunar() {
  const events = [];
  let e = Astronomy.SearchLunarEclipse(at(new Date(Date.UTC(FIRST_YEAR, 0, 1))));
  while (e.peak.date.getUTCFullYear() <= LAST_YEAR) {
    events.push(e);
    e = Astronomy.NextLunarEclipse(e.peak);
  }
  return events;
}

function moonUp(time, observer) {
  const eq = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
  return Astronomy.Horizon(time, observer, eq.ra, eq.dec).altitude > HORIZON_DEG;
}

// The deepest phase astronomy-engine's eclipse had with the Moon up.
function engineLunarSeen(e, observer) {
  const phases = [
    ['penumbral', e.sd_penum], ['partial', e.sd_partial], ['total', e.sd_total]];
  let seen = 'none';
  for (const [name, semi] of phases) {
    if (!(semi > 0)) break;
    let up = false;
    for (let m = -semi; m <= semi && !up; m = Math.min(semi, m + 2)) {
      up = moonUp(e.peak.AddDays(m / 1440), observer);
      if (m === semi) break;
    }
    if (up) seen = name;
  }
  return seen;
}

const worst = {
  minutes: 0, magnitude: 0, obscuration: 0, contact: 0, lunarContact: 0, shallowContact: 0,
};
const where = {
  minutes: '', magnitude: '', obscuration: '', contact: '', lunarContact: '', shallowContact: '',
};

// A contact of the program's row against astronomy-engine's instant (a
// Date), where both have it.
function noteContact(row, name, date, label, kind = 'contact') {
  const ours = row.contact[name];
  if (ours !== null && date) note(kind, minutes(date, ours), `${label} ${name.toUpperCase()}`);
}
function note(kind, value, text) {
  if (value > worst[kind]) {
    worst[kind] = value;
    where[kind] = text;
  }
}
const failures = [];
const passedDifferences = [];
let compared = 0;

// A verdict that differs is let pass for the reason given, or fails.
function verdict(row, engineSeen, reasonToPass, label) {
  if (row.seen === engineSeen) return;
  const text = `${label}: program ${row.seen}, astronomy-engine ${engineSeen}` +
    ` (altitude ${row.altitude}, magnitude ${row.magnitude})`;
  const reason = reasonToPass(engineSeen);
  if (reason) {
    passedDifferences.push(`${text}: ${reason}`);
  } else {
    failures.push(text);
  }
}

const nearHorizon = (altitude) => altitude !== null && Math.abs(altitude) < HORIZON_MARGIN_DEG;

function solarReason(row, engineAltitude) {
  if (nearHorizon(row.altitude) || nearHorizon(engineAltitude)) {
    return 'greatest within 1 degree of the horizon';
  }
  if (row.magnitude === null || row.magnitude < SMALL_MAGNITUDE) return 'magnitude below 0.01';
  return null;
}

const PHASES = ['none', 'penumbral', 'partial', 'total'];
// The shadow's edges are conventions (the program enlarges the Earth for its
// atmosphere by Danjon's rule, astronomy-engine by 88 km): a phase whose
// magnitude lies within 0.01 of its limit may be there in one and not in the
// other. A phase that begins or ends with the Moon within 1 degree of the
// horizon may be seen in one and not in the other.
function lunarReason(row, e, observer, engineSeen) {
  if (nearHorizon(row.altitude)) return 'greatest within 1 degree of the horizon';
  const deeper = PHASES[Math.max(PHASES.indexOf(row.seen), PHASES.indexOf(engineSeen))];
  const limit = { partial: 0, total: 1 }[deeper];
  if (limit !== undefined && Math.abs(row.magnitude - limit) < SMALL_MAGNITUDE) {
    return `umbral magnitude within 0.01 of the ${deeper} phase's limit`;
  }
  if (e) {
    const semi = { penumbral: e.sd_penum, partial: e.sd_partial, total: e.sd_total }[deeper];
    for (const sign of [-1, 1]) {
      const time = e.peak.AddDays((sign * semi) / 1440);
      const eq = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
      const altitude = Astronomy.Horizon(time, observer, eq.ra, eq.dec).altitude;
      if (Math.abs(altitude - HORIZON_DEG) < HORIZON_MARGIN_DEG) {
        return `the ${deeper} phase ${sign < 0 ? 'began' : 'ended'} with the Moon within 1 degree of the horizon`;
      }
    }
  }
  return null;
}

for (const place of PLACES) {
  const observer = new Astronomy.Observer(place.lat, place.lon, place.height);
  const rows = skyRows(place);
  const solar = engineSolar(observer);
  const lunar = engineLunar();
  const usedSolar = new Set();

  for (const row of rows) {
    const label = `${place.name} ${row.body} ${row.greatest_ut}`;
    const greatest = Date.parse(row.greatest_ut);
    compared += 1;
    if (row.body === 'solar') {
      const i = solar.findIndex((e) => minutes(e.peak.time.date, greatest) < 12 * 60);
      const e = i >= 0 ? solar[i] : null;
      if (e) usedSolar.add(i);
      let engineSeen = 'none';
      if (e) {
        engineSeen = e.peak.altitude > 0 ? e.kind : 'partial';
      }
      verdict(row, engineSeen, () => solarReason(row, e ? e.peak.altitude : null), label);
      if (e && row.local !== null) {
        note('minutes', minutes(e.peak.time.date, row.local), label);
        note('magnitude', Math.abs(engineMagnitude(e.peak.time, observer) - row.magnitude), label);
        note('obscuration', Math.abs(e.obscuration - row.obscuration), label);
        noteContact(row, 'c1', e.partial_begin.time.date, label);
        noteContact(row, 'c2', e.total_begin && e.total_begin.time.date, label);
        noteContact(row, 'c3', e.total_end && e.total_end.time.date, label);
        noteContact(row, 'c4', e.partial_end.time.date, label);
      }
    } else {
      const e = lunar.find((l) => minutes(l.peak.date, greatest) < 12 * 60);
      const engineSeen = e ? engineLunarSeen(e, observer) : 'none';
      verdict(row, engineSeen, (seen) => lunarReason(row, e, observer, seen), label);
      if (e) {
        note('minutes', minutes(e.peak.date, row.local), label);
        // A phase begins and ends its semi-duration (minutes) either side
        // of the peak; none where it did not take place.
        const edge = (semi, sign) => (semi > 0 ? e.peak.AddDays((sign * semi) / 1440).date : null);
        // The phases' depth at greatest, from the umbral magnitude (the
        // penumbra's edge lies about a Moon's diameter outside the
        // umbra's): a shallow phase's contacts are compared but not held.
        const depth = { p: row.magnitude + 1, u1: row.magnitude, u2: row.magnitude - 1 };
        const kind = (d) => (d > DEEP_PHASE ? 'lunarContact' : 'shallowContact');
        noteContact(row, 'p1', edge(e.sd_penum, -1), label, kind(depth.p));
        noteContact(row, 'u1', edge(e.sd_partial, -1), label, kind(depth.u1));
        noteContact(row, 'u2', edge(e.sd_total, -1), label, kind(depth.u2));
        noteContact(row, 'u3', edge(e.sd_total, 1), label, kind(depth.u2));
        noteContact(row, 'u4', edge(e.sd_partial, 1), label, kind(depth.u1));
        noteContact(row, 'p4', edge(e.sd_penum, 1), label, kind(depth.p));
      }
    }
  }
  solar.forEach((e, i) => {
    if (!usedSolar.has(i)) failures.push(`${place.name}: astronomy-engine's solar eclipse of ${e.peak.time.date.toISOString()} is not in the canon's list`);
  });
}

console.log(`${compared} eclipses compared (${FIRST_YEAR}-${LAST_YEAR}, ${PLACES.map((p) => p.name).join(', ')})`);
console.log(`largest difference of greatest eclipse: ${(worst.minutes * 60).toFixed(1)} s (${where.minutes})`);
console.log(`largest difference of magnitude: ${worst.magnitude.toFixed(4)} (${where.magnitude})`);
console.log(`largest difference of obscuration: ${worst.obscuration.toFixed(4)} (${where.obscuration})`);
console.log(`largest difference of a solar contact: ${(worst.contact * 60).toFixed(1)} s (${where.contact})`);
console.log(`largest difference of a lunar contact: ${(worst.lunarContact * 60).toFixed(1)} s (${where.lunarContact});`
  + ` of a shallow phase ${(worst.shallowContact * 60).toFixed(1)} s (${where.shallowContact})`);
console.log(`verdicts that differ, let pass (${passedDifferences.length}):`);
for (const text of passedDifferences) console.log(`  ${text}`);
if (worst.minutes > MAX_MINUTES) failures.push(`greatest eclipse ${worst.minutes.toFixed(2)} min apart`);
if (worst.magnitude > MAX_SHARE) failures.push(`magnitude ${worst.magnitude.toFixed(4)} apart`);
if (worst.obscuration > MAX_SHARE) failures.push(`obscuration ${worst.obscuration.toFixed(4)} apart`);
if (worst.contact > MAX_MINUTES) failures.push(`a solar contact ${worst.contact.toFixed(2)} min apart`);
if (worst.lunarContact > MAX_MINUTES) {
  failures.push(`a lunar contact ${worst.lunarContact.toFixed(2)} min apart`);
}
if (failures.length) {
  console.log(`FAILED (${failures.length}):`);
  for (const text of failures) console.log(`  ${text}`);
  process.exit(1);
}
console.log('ok');
