// The page's sky module (build-web/site/sky/, run here under node with the
// site's own data) answers as `ulmclock-eclipses --at ... --json` answers,
// for a table of moments and places (sky_cases.mjs): the two are the same
// library, one compiled with the machine's ERFA and C library, the other
// with ERFA's source for WebAssembly and the JavaScript engine's time zone
// database (Intl) for legal time. Where the two mathematics libraries put a
// value on either side of a rounding boundary, the value may differ by one
// in its last printed place: the test names each such value and the
// difference. Anything else that differs fails.
//   node tests/web/sky_module_test.mjs [NATIVE_ECLIPSES_PROGRAM]
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {caseName, compareAnswers, kCases, nativeAnswer, placeOf, secondsOf} from './sky_cases.mjs';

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
  if (!module._ulm_sky_load(solar, lunar)) throw new Error('the module refused the canons');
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
process.exit(failed ? 1 : 0);
