// The page's sky module (build-web/site/sky/, run here under node with the
// site's own data) answers as `ulmclock-eclipses --at ... --json` answers,
// for a table of moments and places (sky_cases.mjs): the two are the same
// library, one compiled with the machine's ERFA and C library, the other
// with ERFA's source for WebAssembly and the JavaScript engine's time zone
// database (Intl) for legal time. Where the two mathematics libraries put a
// value on either side of a rounding boundary, the value may differ by one
// in its last printed place: the test names each such value and the
// difference. Anything else that differs fails. Then, for every zone of the
// database that both know (the build's, whose zones' beginnings the site
// carries in sky/zones.txt, and node's Intl), the two agree on when the
// zone's legal time begins and ends.
//   node tests/web/sky_module_test.mjs [NATIVE_ECLIPSES_PROGRAM]
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {caseName, compareAnswers, kCases, nativeAnswer, nativeZoneSpans, placeOf, secondsOf, siteZones}
  from './sky_cases.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.join(root, 'build-web/site');
const eclipses = process.argv[2] || path.join(root, 'build/ulmclock-eclipses');

// The module as the page's bridge loads it, its WebAssembly handed over
// (node has no fetch of files).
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
  const zones = handOver(readFileSync(path.join(site, 'sky/zones.txt'), 'utf8'));
  if (!module._ulm_sky_load(solar, lunar, zones)) throw new Error('the module refused its data');
  return (seconds, place) => {
    const zone = handOver(place.zone || '');
    const answer = module.UTF8ToString(
        module._ulm_sky_at(seconds, place.latitude, place.longitude, place.height, zone));
    module._free(zone);
    return answer;
  };
}

const skyAt = await loadModule();
const cities = JSON.parse(readFileSync(path.join(site, 'sky/places.json'), 'utf8'));
let passed = 0;
let failed = 0;
for (const c of kCases) {
  const native = nativeAnswer(eclipses, c);
  const text = skyAt(secondsOf(c[0]), placeOf(cities, c[1], c[2]));
  const {same, boundary, lines} = compareAnswers(native, JSON.parse(text));
  if (same || boundary) {
    passed++;
    console.log(`  ok: ${caseName(c)}${boundary ? '; at a rounding boundary:' : ''}`);
  } else {
    failed++;
    console.error(`  FAILED: ${caseName(c)}; differs:`);
  }
  for (const line of lines) console.log(`    ${line}`);
}
console.log(`sky module = command line: ${passed} passed, ${failed} failed`);

const intlKnows = (zone) => {
  try {
    new Intl.DateTimeFormat('en-US', {timeZone: zone});
    return true;
  } catch {
    return false;
  }
};
const zones = siteZones(site);
const both = zones.filter(intlKnows);
const spans = await nativeZoneSpans(eclipses, both);
let zonesApart = 0;
both.forEach((zone, i) => {
  const module = JSON.parse(skyAt(secondsOf('2000-01-01T00:00Z'), {latitude: 0, longitude: 0,
    height: 0, zone})).zone;
  if (JSON.stringify(module) !== JSON.stringify(spans[i])) {
    zonesApart++;
    console.error(`  FAILED: ${zone}: module ${JSON.stringify(module)}, ` +
        `command line ${JSON.stringify(spans[i])}`);
  }
});
console.log(`legal time's span, sky module = command line: ${both.length - zonesApart} of ` +
    `${both.length} zones both know the same (${zones.length - both.length} of the site's ` +
    `${zones.length} unknown to this Intl)`);
if (zonesApart) failed++;
process.exit(failed ? 1 : 0);
