// The page's way to the real sky: the sky module (sky/sky.mjs with its
// WebAssembly, the same library as `ulmclock-eclipses --at --json`) and its
// data, loaded once when first asked for, after the first picture. Every
// answer is the module's JSON, parsed; the page words it and computes
// nothing of the sky itself.
//
//   await loadSky();                 // the module and the canons, once
//   secondsOf(jd)                    // the program's moment (a Julian day,
//                                    // UT) in the module's seconds; null
//                                    // while the module loads anew
//   skyAt(seconds, place)            // seconds: UT from the clock epoch,
//                                    // place: {latitude, longitude, height, zone};
//                                    // null while the module loads anew
//   skyMap(seconds)                  // the nearest eclipse's map: GeoJSON
//                                    // (RFC 7946) with its foreign members
//                                    // eclipse, at, within, shadow; null
//                                    // likewise
//   realHands(jd)                    // the real sky's three hands at a Julian
//                                    // day (UT): {sun, moon, dragon}, degrees
//                                    // clockwise from "24"; null likewise
//   await places();                  // the time zone database's cities
let loading = null;
let sky = null;
let cityList = null;

async function text(file) {
  const response = await fetch(file);
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  return response.text();
}

// Hands a text to the module: its bytes in the module's memory, freed by
// the caller.
function handOver(module, value) {
  const size = module.lengthBytesUTF8(value) + 1;
  const at = module._malloc(size);
  module.stringToUTF8(value, at, size);
  return at;
}

async function load() {
  const [{default: createSky}, solar, lunar, zones] = await Promise.all([
    import('./sky/sky.mjs'), text('sky/solar.txt'), text('sky/lunar.txt'), text('sky/zones.txt')]);
  const module = await createSky({locateFile: (file) => `sky/${file}`});
  const texts = [handOver(module, solar), handOver(module, lunar), handOver(module, zones)];
  const loaded = module._ulm_sky_load(...texts);
  texts.forEach((at) => module._free(at));
  if (!loaded) throw new Error('the canons or the zones of the sky module are damaged');
  sky = module;
}

// Resolves once the sky can answer; a failed load is tried again at the
// next call.
export function loadSky() {
  if (!loading) {
    loading = load().catch((error) => {
      loading = null;
      throw error;
    });
  }
  return loading;
}

export const skyReady = () => sky !== null;

// A module whose WebAssembly traps (a RuntimeError: its memory may then be
// in any state) is asked nothing more: it is dropped and loaded anew, and
// the question gets no answer (null) until the new one is ready. Each
// caller then shows what it shows while the sky loads, and asks again once
// loadSky() resolves. Until then there is no module to ask: a caller that
// goes on asking in the same turn (a loop over moments) gets null too.
function asked(question) {
  const module = sky;
  if (!module) return null;
  try {
    return question(module);
  } catch (error) {
    if (!(error instanceof WebAssembly.RuntimeError)) throw error;
    if (sky === module) {
      sky = null;
      loading = null;
      loadSky().catch(() => {});
    }
    return null;
  }
}

export const secondsOf = (jd) => asked((module) => module._ulm_sky_seconds(jd));

export function skyAt(seconds, place) {
  return asked((module) => {
    const zone = handOver(module, place.zone || '');
    // Not freed when the call traps: the module is then asked nothing more.
    const answer = module._ulm_sky_at(seconds, place.latitude, place.longitude,
        place.height || 0, zone);
    const text = module.UTF8ToString(answer);
    module._free(zone);
    return JSON.parse(text);
  });
}

export const skyMap = (seconds) =>
  asked((module) => JSON.parse(module.UTF8ToString(module._ulm_sky_map(seconds))));

export const realHands = (jd) => asked((module) => ({
  sun: module._ulm_sky_real_hand(jd, 0),
  moon: module._ulm_sky_real_hand(jd, 1),
  dragon: module._ulm_sky_real_hand(jd, 2),
}));

export async function places() {
  if (!cityList) {
    cityList = text('sky/places.json').then(JSON.parse).catch((error) => {
      cityList = null;
      throw error;
    });
  }
  return cityList;
}
