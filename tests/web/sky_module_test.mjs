// The page's sky module (build-web/site/sky/, run here under node with the
// site's own data) answers as `ulmclock-eclipses --at ... --json` answers,
// for a table of moments and places: the two are the same library, one
// compiled with the machine's ERFA and C library, the other with ERFA's
// source for WebAssembly and the JavaScript engine's time zone database
// (Intl) for legal time. Where the two mathematics libraries put a value on
// either side of a rounding boundary, the value may differ by one in its
// last printed place: the test names each such value and the difference.
// Anything else that differs fails.
//   node tests/web/sky_module_test.mjs [NATIVE_ECLIPSES_PROGRAM]
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.join(root, 'build-web/site');
const eclipses = process.argv[2] || path.join(root, 'build/ulmclock-eclipses');

// [moment (UT), place (--place), zone (--zone) or '', what the case shows]
const kCases = [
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
];

// The module's moment: whole seconds from the clock epoch, 2015-03-20T09:45Z.
function secondsOf(text) {
  const [, y, mo, d, h, mi] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d)Z$/.exec(text).map(Number);
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi));
  date.setUTCFullYear(y);
  return (date.getTime() - Date.UTC(2015, 2, 20, 9, 45)) / 1000;
}

async function loadModule() {
  const {default: createSky} = await import(pathToFileURL(path.join(site, 'sky/sky.mjs')));
  const module = await createSky({wasmBinary: readFileSync(path.join(site, 'sky/sky.wasm'))});
  const handOver = (value) => {
    const size = module.lengthBytesUTF8(value) + 1;
    const at = module._malloc(size);
    module.stringToUTF8(value, at, size);
    return at;
  };
  const solar = handOver(readFileSync(path.join(site, 'sky/solar.txt'), 'utf8'));
  const lunar = handOver(readFileSync(path.join(site, 'sky/lunar.txt'), 'utf8'));
  if (!module._ulm_sky_load(solar, lunar)) throw new Error('the module refused the canons');
  const places = JSON.parse(readFileSync(path.join(site, 'sky/places.json'), 'utf8'));
  return {
    at(seconds, place) {
      const zone = handOver(place.zone);
      const answer = module.UTF8ToString(
          module._ulm_sky_at(seconds, place.latitude, place.longitude, place.height, zone));
      module._free(zone);
      return answer;
    },
    city: (zone) => places.find((p) => p.zone === zone),
  };
}

// The place as the page would give it: a city of the list takes its zone.
function placeOf(sky, placeArg, zoneArg) {
  if (!placeArg) return {latitude: 48.3967, longitude: 9.9925, height: 480, zone: zoneArg || 'Europe/Berlin'};
  if (/^[A-Za-z]/.test(placeArg)) {
    const city = sky.city(placeArg);
    if (!city) throw new Error(`no city for ${placeArg} in places.json`);
    return {latitude: city.latitude, longitude: city.longitude, height: 0, zone: zoneArg || city.zone};
  }
  const [latitude, longitude, height = 0] = placeArg.split(',').map(Number);
  return {latitude, longitude, height, zone: zoneArg};
}

// The leaves of two answers that differ: [path, native, module].
function differences(a, b, where = '') {
  if (a !== null && b !== null && typeof a === 'object' && typeof b === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    return [...keys].flatMap((k) => differences(a[k], b[k], where ? `${where}.${k}` : k));
  }
  return a === b ? [] : [[where, a, b]];
}

// One unit in the last printed place: 0.0001 of a number printed with four
// decimals, a second of an instant.
function oneUnitApart(native, module) {
  if (typeof native === 'number' && typeof module === 'number') {
    return Math.abs(native - module) <= 0.00011;
  }
  const instant = (text) => Date.parse(text.replace(/^(-?\d{4,})/, (y) => y));
  if (typeof native === 'string' && typeof module === 'string' && /T\d\d:\d\d:\d\d/.test(native)) {
    return Math.abs(instant(native) - instant(module)) <= 1000;
  }
  return false;
}

const sky = await loadModule();
let passed = 0;
let failed = 0;
for (const [moment, placeArg, zoneArg, what] of kCases) {
  const args = ['--at', moment, '--json'];
  if (placeArg) args.push('--place', placeArg);
  if (zoneArg) args.push('--zone', zoneArg);
  const name = `${moment} ${placeArg || 'Ulm'}${zoneArg ? ` (${zoneArg})` : ''}: ${what}`;
  const native = execFileSync(eclipses, args).toString().trim();
  const module = sky.at(secondsOf(moment), placeOf(sky, placeArg, zoneArg));
  if (native === module) {
    passed++;
    console.log(`  ok: ${name}`);
    continue;
  }
  const apart = differences(JSON.parse(native), JSON.parse(module));
  const boundary = apart.every(([, a, b]) => oneUnitApart(a, b));
  if (boundary) {
    passed++;
    console.log(`  ok: ${name}; at a rounding boundary:`);
  } else {
    failed++;
    console.error(`  FAILED: ${name}; differs:`);
  }
  for (const [where, a, b] of apart) {
    console.log(`    ${where}: command line ${JSON.stringify(a)}, page ${JSON.stringify(b)}`);
  }
}
console.log(`sky module = command line: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
