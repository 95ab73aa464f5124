// The moments and places at which the page's sky module must answer as
// `ulmclock-eclipses --at ... --json` does, and the comparison of two
// answers: shared by the test under node (sky_module_test.mjs) and the one
// in each browser engine (sky_engine_test.mjs), whose time zone databases
// differ from the machine's.
import {execFile, execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';

// [moment (UT), place (--place), zone (--zone) or '', what the case shows]
export const kCases = [
  ['1504-03-10T04:00Z', '18.47,-77.92', 'America/Jamaica',
    'before 15 October 1582 (Julian dates), before the zone has legal time'],
  ['-1999-06-01T00:00Z', '', '', 'the canons\' first year'],
  ['3000-11-20T00:00Z', '', '', 'the canons\' last year'],
  ['2022-11-08T11:00Z', 'Australia/Sydney', '', 'a southern place, a lunar eclipse seen'],
  ['2022-11-08T11:00Z', '', '', 'the Moon below the horizon at Ulm'],
  ['2011-12-10T14:30Z', 'Pacific/Apia', '', 'west of the date line, the year Samoa crossed it'],
  ['2011-12-10T14:30Z', 'Pacific/Tongatapu', '', 'east of the date line'],
  ['2011-12-10T14:30Z', '-16.5,179.99', '', 'just west of the date line, UT alone'],
  ['2011-12-10T14:30Z', '-16.5,-179.99', '', 'just east of the date line, UT alone'],
  ['2021-12-04T07:30Z', '-90,0,2800', '', 'the South Pole in a total solar eclipse'],
  ['2015-03-20T09:45Z', '90,0', 'UTC', 'the North Pole, a zone without changes'],
  ['2015-06-01T00:00Z', '', '', 'no eclipse near'],
  ['2024-04-08T19:25Z', 'America/New_York', '', 'New York on 8 April 2024'],
  ['1945-07-09T13:00Z', '', '', 'Ulm in Berlin\'s double summer time of 1945'],
  ['1917-07-01T12:00Z', '', '', 'Ulm in the summer time of 1917'],
  ['1893-03-01T12:00Z', '', 'Europe/Berlin', 'Ulm before CET'],
  ['2026-08-12T18:00Z', 'Europe/Madrid', '', 'Madrid\'s total eclipse of 2026'],
  ['2150-01-01T00:00Z', 'Asia/Tokyo', '', 'past the years of known legal time'],
  ['-2500-01-01T00:00Z', '', '', 'before the canons'],
  ['1941-01-15T12:00Z', '', '', 'Ulm in the summer time of the winter 1940-41'],
];

// The module's moment: whole seconds from the clock epoch, 2015-03-20T09:45Z.
export function secondsOf(text) {
  const [, y, mo, d, h, mi] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d)Z$/.exec(text).map(Number);
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi));
  date.setUTCFullYear(y);
  return (date.getTime() - Date.UTC(2015, 2, 20, 9, 45)) / 1000;
}

// The place as the page would give it: a city of the list takes its zone.
export function placeOf(cities, placeArg, zoneArg) {
  if (!placeArg) return {latitude: 48.3967, longitude: 9.9925, height: 480, zone: zoneArg || 'Europe/Berlin'};
  if (/^[A-Za-z]/.test(placeArg)) {
    const city = cities.find((p) => p.zone === placeArg);
    if (!city) throw new Error(`no city for ${placeArg} in places.json`);
    return {latitude: city.latitude, longitude: city.longitude, height: 0, zone: zoneArg || city.zone};
  }
  const [latitude, longitude, height = 0] = placeArg.split(',').map(Number);
  return {latitude, longitude, height, zone: zoneArg};
}

// The leaves of two answers that differ: [path, native, module].
export function differences(a, b, where = '') {
  if (a !== null && b !== null && typeof a === 'object' && typeof b === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    return [...keys].flatMap((k) => differences(a[k], b[k], where ? `${where}.${k}` : k));
  }
  return a === b ? [] : [[where, a, b]];
}

// An instant's milliseconds: "YYYY-MM-DDTHH:MM:SSZ" or with an offset
// ("+HH:MM", "+HH:MM:SS"); NaN for other text.
function instantMs(text) {
  const m = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(?:Z|([+-])(\d\d):(\d\d)(?::(\d\d))?)$/
      .exec(text);
  if (!m) return NaN;
  const [, y, mo, d, h, mi, s, sign, oh = 0, om = 0, os = 0] = m;
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi, s));
  date.setUTCFullYear(Number(y));
  const offset = (Number(oh) * 3600 + Number(om) * 60 + Number(os)) * (sign === '-' ? -1 : 1);
  return date.getTime() - offset * 1000;
}

// One unit in the last printed place: 0.0001 of a number printed with four
// decimals, a second of an instant.
function oneUnitApart(native, module) {
  if (typeof native === 'number' && typeof module === 'number') {
    return Math.abs(native - module) <= 0.00011;
  }
  if (typeof native === 'string' && typeof module === 'string') {
    return Math.abs(instantMs(native) - instantMs(module)) <= 1000;
  }
  return false;
}

// The command line's answer for a case, parsed, and its name.
export function nativeAnswer(eclipses, [moment, placeArg, zoneArg]) {
  const args = ['--at', moment, '--json'];
  if (placeArg) args.push('--place', placeArg);
  if (zoneArg) args.push('--zone', zoneArg);
  return JSON.parse(execFileSync(eclipses, args).toString());
}

// The spans of legal time of the zones (the answers' `zone`) from the
// command line, eight programs at a time.
export async function nativeZoneSpans(eclipses, zones) {
  const one = (zone) => new Promise((resolve, reject) => {
    execFile(eclipses, ['--at', '2000-01-01T00:00Z', '--zone', zone, '--json'], (error, out) => {
      if (error) reject(new Error(`${zone}: ${error.message}`));
      else resolve(JSON.parse(out).zone);
    });
  });
  const spans = [];
  for (let at = 0; at < zones.length; at += 8) {
    spans.push(...await Promise.all(zones.slice(at, at + 8).map(one)));
  }
  return spans;
}

// The zones whose beginnings the site carries (sky/zones.txt).
export const siteZones = (site) => readFileSync(path.join(site, 'sky/zones.txt'), 'utf8').trim()
    .split('\n').map((line) => line.split(' ')[0]);

export const caseName = ([moment, placeArg, zoneArg, what]) =>
  `${moment} ${placeArg || 'Ulm'}${zoneArg ? ` (${zoneArg})` : ''}: ${what}`;

// How two answers compare: same, or apart only at rounding boundaries, with
// a line for each value that differs.
export function compareAnswers(native, module) {
  const apart = differences(native, module);
  return {
    same: apart.length === 0,
    boundary: apart.length > 0 && apart.every(([, a, b]) => oneUnitApart(a, b)),
    lines: apart.map(([where, a, b]) =>
      `${where}: command line ${JSON.stringify(a)}, page ${JSON.stringify(b)}`),
  };
}
