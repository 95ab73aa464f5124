// The page's sky in this engine answers as `ulmclock-eclipses --at ...
// --json` does, through the page's own bridge (sky-bridge.js), for the
// moments and places of sky_cases.mjs: the same ERFA in WebAssembly, and
// legal times from the engine's own time zone database (Intl) equal to
// those of the machine's tzdata, historical ones included. Values at a
// rounding boundary are named with their difference; anything else that
// differs fails. And for every zone of the site's sky/zones.txt that the
// engine's Intl knows, the span of its legal time is the command line's.
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {root} from './page_driver.mjs';
import {caseName, compareAnswers, kCases, nativeAnswer, nativeZoneSpans, placeOf, secondsOf, siteZones}
  from './sky_cases.mjs';

const eclipses = process.env.ULM_ECLIPSES || path.join(root, 'build/ulmclock-eclipses');
const zones = siteZones(path.join(root, 'build-web/site'));
let nativeSpans = null;  // the command line's, asked once for every engine

// Makes the sky module trap in one page: its WebAssembly's imports wrapped
// (the page's bridge instantiates it from sky/sky.wasm) so that the first
// import called while window.ulmTrapNext is set throws the RuntimeError a
// trap throws, in the midst of a call into the module, as a trap does.
function trapOnAsk() {
  const wrap = (imports) => Object.fromEntries(Object.entries(imports).map(([space, names]) => [space,
    Object.fromEntries(Object.entries(names).map(([name, value]) => [name, typeof value !== 'function' ? value
      : (...args) => {
        if (window.ulmTrapNext) {
          window.ulmTrapNext = false;
          throw new WebAssembly.RuntimeError('a trap made by the test');
        }
        return value(...args);
      }]))]));
  const {instantiateStreaming} = WebAssembly;
  WebAssembly.instantiateStreaming = async (source, imports) =>
    instantiateStreaming(source, (await source).url.endsWith('/sky/sky.wasm') ? wrap(imports) : imports);
}

// A trap drops the module (sky-bridge.js): the question it met, and every
// one asked while the module loads anew, answers null and throws nothing;
// once loadSky() has loaded it anew it answers as before. A zone not asked
// before makes the module call out to the browser's Intl, where the trap
// is made.
async function afterATrap(page) {
  await page.evaluate(trapOnAsk);
  return page.evaluate(async () => {
    const bridge = await import('./sky-bridge.js');
    await bridge.loadSky();
    const ulm = {latitude: 48.3984, longitude: 9.9916, height: 479, zone: 'Europe/Berlin'};
    const jd = 2457101.90625;  // the clock epoch, 2015-03-20T09:45Z
    const ask = (question) => {
      try {
        return JSON.stringify(question());
      } catch (e) {
        return `thrown: ${e}`;
      }
    };
    const before = ask(() => bridge.skyAt(0, ulm));
    window.ulmTrapNext = true;
    const atTrap = ask(() => bridge.skyAt(0, {...ulm, zone: 'Asia/Tokyo'}));
    const made = !window.ulmTrapNext;
    window.ulmTrapNext = false;
    const loading = {
      ready: bridge.skyReady(), secondsOf: ask(() => bridge.secondsOf(jd)), skyAt: ask(() => bridge.skyAt(0, ulm)),
      skyMap: ask(() => bridge.skyMap(0)), realHands: ask(() => bridge.realHands(jd)),
    };
    await bridge.loadSky();
    return {made, atTrap, loading, readyAgain: bridge.skyReady(), same: ask(() => bridge.skyAt(0, ulm)) === before};
  });
}

export default async function run({browser, site, check}) {
  const page = await browser.newPage();
  try {
    await page.goto(site.url);
    const cities = JSON.parse(readFileSync(path.join(root, 'build-web/site/sky/places.json'), 'utf8'));
    const queries = kCases.map((c) => [secondsOf(c[0]), placeOf(cities, c[1], c[2])]);
    // A case at which the module traps answers null: the bridge drops the
    // module and loads it anew, and the page asks again once it is. (WebKit
    // has trapped about once in sixty fresh browsers, under load, out of
    // bounds in ERFA's precession angles as they are stored on the caller's
    // stack: the same call answers right at every other time there, and in
    // every other engine.) The case is asked again so, once, and the check
    // names the trap.
    const answers = await page.evaluate(async (asked) => {
      const bridge = await import('./sky-bridge.js');
      await bridge.loadSky();
      const texts = [];
      for (const [seconds, place] of asked) {
        let answer = bridge.skyAt(seconds, place);
        const trapped = answer === null;
        if (trapped) {
          await bridge.loadSky();
          answer = bridge.skyAt(seconds, place);
        }
        texts.push(JSON.stringify({answer, trapped}));
        if (answer === null) await bridge.loadSky();
      }
      return texts;
    }, queries);
    kCases.forEach((c, i) => {
      const {answer, trapped} = JSON.parse(answers[i]);
      const trap = trapped ? ' (the module trapped; asked again once loaded anew)' : '';
      if (answer === null) {
        check(`the sky module = the command line: ${caseName(c)}`, false,
            'the module trapped (a WebAssembly RuntimeError), and again once loaded anew: no answer');
        return;
      }
      const {same, boundary, lines} = compareAnswers(nativeAnswer(eclipses, c), answer);
      check(`the sky module = the command line: ${caseName(c)}${boundary ? ' (at a rounding boundary)' : ''}${trap}`,
          same || boundary, lines.join('\n    '));
      if (boundary) lines.forEach((line) => console.log(`    ${line}`));
    });
    nativeSpans ||= nativeZoneSpans(eclipses, zones);
    const spans = await nativeSpans;
    const pageSpans = await page.evaluate(async (names) => {
      const bridge = await import('./sky-bridge.js');
      const place = {latitude: 0, longitude: 0, height: 0};
      const spans = [];
      for (const zone of names) {
        try {
          new Intl.DateTimeFormat('en-US', {timeZone: zone});
        } catch {
          spans.push(null);  // a zone this engine does not know
          continue;
        }
        const answer = bridge.skyAt(0, {...place, zone});
        spans.push(JSON.stringify(answer ? answer.zone : 'the module trapped'));
        if (answer === null) await bridge.loadSky();
      }
      return spans;
    }, zones);
    const apart = zones.filter((zone, i) => pageSpans[i] !== null &&
        pageSpans[i] !== JSON.stringify(spans[i]));
    const known = pageSpans.filter((span) => span !== null).length;
    check(`the legal time's span = the command line's for the ${known} zones this engine knows ` +
        `(of the site's ${zones.length})`, apart.length === 0,
    apart.map((zone) => `${zone}: page ${pageSpans[zones.indexOf(zone)]}, command line ` +
        `${JSON.stringify(spans[zones.indexOf(zone)])}`).join('\n    '));
  } finally {
    await page.close();
  }
  const trapPage = await browser.newPage();
  try {
    await trapPage.goto(site.url);
    const after = await afterATrap(trapPage);
    const {ready, ...answers} = after.loading;
    check('a trap in the sky module: no answer and nothing thrown until it is loaded anew, then the same answer',
        after.made && after.atTrap === 'null' && !ready && Object.values(answers).every((a) => a === 'null') &&
        after.readyAgain && after.same, JSON.stringify(after));
  } finally {
    await trapPage.close();
  }
}
