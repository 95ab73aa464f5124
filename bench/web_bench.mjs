// Timings of the web edition, in one run on one machine (scripts/web-bench):
// - a search step in the page against a step of the native headless program,
//   on the same search of a known length: the first search after the page
//   has loaded (with the keys typed at once, and after a reader's pause at
//   the introduction), and a later one (the search on from the eclipse it
//   found to the next);
// - from navigation to the introduction on the screen, from a local server;
// - from navigation to the first picture and to the clock after a typed
//   date: on a phone's processor (Chromium's phone emulation, the processor
//   slowed four times through DevTools), on a first visit and on one served
//   by the service worker; in Firefox and WebKit at full speed;
// - the size of ulmclock.wasm + ulmclock.js compressed with gzip, of what the
//   page fetches before its first picture, and of the sky's module and data;
// - a new moment's answer of the sky on the phone's processor;
// - a new eclipse's map on the phone's processor: the sky module's map, and
//   the moment told to the page until the next frame with the panel and the
//   map drawn; the size of the map's file (its code, world and libraries);
// - the search's pace on the machine's clock (?pace=48 over three seconds),
//   and the moments a second the panel of the real sky shows meanwhile;
// - the real sky's hands over the dial (--real-sky: only these): the search
//   at full speed with the layer on and off, in turn, and what a new moment
//   costs the page with the layer on against off (the angles, the layer
//   drawn by the program, put on its canvas);
// - the longest key script a link carries (?keys= of 4096 bytes, dialogues
//   one after another): from navigation to its last key typed, and the
//   longest the page went without a display frame meanwhile, at 1x and on
//   the phone's processor.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {gzipSync} from 'node:zlib';
import {kPhone, launch} from '../tests/web/engines.mjs';
import {
  nativeHeadless, pacedSearch, parseScript, root, serveSite, typeLine, waitForWait,
} from '../tests/web/page_driver.mjs';

// Options: --first-picture  only the phone's first picture (with --before);
//          --map            only the map's figures;
//          --link           only the longest link's figures;
//          --real-sky       only the real sky's layer's figures;
//          --desktop        the first picture in a desktop's window
//                           (1366 x 900, a mouse) instead of the phone's,
//                           the processor slowed as much;
//          --runs N         N runs of each kind instead of 7
//          --before DIR     the same figures for the site in DIR (another
//                           build's site/, say the one before a change),
//                           measured side by side with this one's, their
//                           runs taken in turn.
const args = process.argv.slice(2);
const onlyFirst = args.includes('--first-picture');
const onlyMap = args.includes('--map');
const onlyLink = args.includes('--link');
const onlyRealSky = args.includes('--real-sky');
// The window of the first picture's runs (the page holds its first frame
// for its modules there, and on a phone upright draws the introduction's
// picture before them).
const kFirstWindow = args.includes('--desktop') ?
  {what: 'desktop', viewport: {width: 1366, height: 900}} :
  {what: 'phone', ...kPhone, viewport: {width: 390, height: 844}};
const beforeAt = args.indexOf('--before');
const beforeDir = beforeAt >= 0 ? path.resolve(args[beforeAt + 1]) : null;

// Runs of each kind: 7, or --runs N (more where the machine is busy).
const runsAt = args.indexOf('--runs');
const kRuns = runsAt >= 0 ? Number(args[runsAt + 1]) : 7;
const kDate = '05-09-2024';
// From 10 April 2015 forwards the clock meets its next eclipse after 7488
// half-hour steps.
const kSetup = '\n2015\n4\n10\n\n\nB\n';
const kSearch = '+\n';
const kStop = 'S\n\n';
// A search on of at least this many steps is the later search: shorter ones
// only step through the rest of the eclipse just found, or reach the next
// one in a few frames (from 10 April 2015 the first such search on is 705
// steps, 25 ms, mostly the cost of a prompt and its pictures; the next is
// 7792 steps).
const kLaterSteps = 2000;
// A reader's pause at the introduction before typing.
const kReadingMs = 2000;
// The time a visitor takes at least to read a found eclipse's prompt: the
// later search then starts from a page the browser has finished drawing.
const kPromptReadMs = 300;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function nativeSeconds(script) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'ulm-web-bench-'));
  const start = process.hrtime.bigint();
  const out = execFileSync(nativeHeadless, ['--date', kDate, '--keys', '-', '--out', dir],
      {input: script}).toString();
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  rmSync(dir, {recursive: true, force: true});
  return {seconds, polls: Number(/key polls: (\d+)/.exec(out)[1])};
}

// Native: the whole run minus the same run without the search, timed before
// the page runs and again after them (the browser closed), so that a machine
// busier at one time than at the other weighs on both sides.
const full = [];
const setupOnly = [];
let steps = 0;
let stepsOn = 0;
function timeNative() {
  const f = nativeSeconds(kSetup + kSearch + kStop);
  steps = f.polls;
  full.push(f.seconds);
  setupOnly.push(nativeSeconds(kSetup).seconds);
}

if (!onlyFirst && !onlyMap && !onlyLink && !onlyRealSky) for (let i = 0; i < kRuns; ++i) timeNative();

const site = await serveSite();

// The map on the phone's processor (--map: only this, and the map's size).
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const site_ = path.join(root, 'build-web/site');
const gz = (f) => gzipSync(readFileSync(path.join(site_, f)), {level: 9}).length;
// New eclipses' maps (UT moments, each another eclipse's), solar and lunar,
// across the antimeridian and around the poles.
const kMapMoments = ['2024-04-08T18:17Z', '2026-08-12T17:46Z', '2022-11-08T10:59Z',
  '2012-11-13T22:12Z', '2021-06-10T10:43Z', '2021-12-04T07:34Z', '2017-08-21T18:26Z',
  '2019-07-02T19:23Z', '2023-10-14T18:00Z', '2025-03-14T06:59Z'];
// The page at a clock, the map loaded, then each moment told as the program
// tells it, until the next frame (a new answer, a new eclipse's map drawn);
// then the sky module's maps alone.
async function measureMap(browser) {
  const page = await browser.newPage({...kPhone, viewport: {width: 390, height: 844}});
  await page.goto(`${site.url}?date=${kDate}&keys=${encodeURIComponent('\n2015\n3\n20\n09:45\n\n')}`);
  await page.waitFor(() => document.getElementById('map').dataset.eclipse);
  await page.throttle(4);
  const figures = await page.evaluate(async (moments) => {
    const {update} = await import('./page.js');
    const bridge = await import('./sky-bridge.js');
    const seconds = (at) => Math.round((Date.parse(at) / 86400000 + 2440587.5 - 2457101.90625) * 86400);
    // Each moment another eclipse's than the one before: the module keeps
    // only the last eclipse's whole map. The moments told first, then the
    // module's maps alone.
    const framed = [];
    for (const at of moments) {
      const start = performance.now();
      update({where: Object.freeze({prompt: 'choice',
        moment: {year: 0, month: 1, day: 1, hours: 0, jd: Date.parse(at) / 86400000 + 2440587.5}})});
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      framed.push(performance.now() - start);
    }
    const answer = [];
    for (const at of moments) {
      const start = performance.now();
      bridge.skyMap(seconds(at));
      answer.push(performance.now() - start);
    }
    return {answer, framed};
  }, kMapMoments);
  await page.close();
  return figures;
}
function printMap({answer, framed}) {
  console.log(`the map in chromium, phone, processor 4 x slower, a new eclipse: the sky module's map ` +
      `median ${median(answer).toFixed(1)} ms, slowest ${Math.max(...answer).toFixed(1)} ms; the ` +
      `moment told until the next frame with the panel and the map drawn: median ` +
      `${median(framed).toFixed(1)} ms, slowest ${Math.max(...framed).toFixed(1)} ms (target within ` +
      `100 ms; runs: ${framed.map((x) => x.toFixed(1)).join(', ')})`);
  console.log(`gzip -9, the map once a clock is shown (its code, world and libraries): map.js ` +
      `${kb(gz('map.js'))} (target at most 150 KB; the sky's module and data are the panel's)`);
}
// The real sky's layer: the search at full speed from 10 April 2015 to its
// eclipse (7488 steps), typed, timed from its fifth step to the found prompt, with
// the layer and without, three times each in turn; then, the clock shown,
// 40 new moments told to the page as the program tells them, with the
// layer on and off, the time each takes until the page has done with it.
async function measureRealSky(browser) {
  const rates = {on: [], off: []};
  for (let run = 0; run < 3; ++run) {
    for (const side of ['off', 'on']) {
      const page = await browser.newPage({viewport: {width: 800, height: 720}});
      await page.goto(`${site.url}?date=${kDate}&real=${side === 'on' ? 1 : 0}`);
      let waits = 0;
      for (const line of parseScript(kSetup)) {
        await waitForWait(page, ++waits);
        await typeLine(page, line);
      }
      // At the search's direction: the page notes its fifth step and the
      // prompt of the eclipse it finds as they come.
      await waitForWait(page, ++waits);
      await page.evaluate((found) => {
        const screen = document.getElementById('screen');
        window.ulmSearch = {};
        new MutationObserver(() => {
          const at = {t: performance.now(), polls: Number(screen.dataset.polls)};
          if (at.polls >= 5 && !window.ulmSearch.a) window.ulmSearch.a = at;
          if (Number(screen.dataset.waits) >= found && !window.ulmSearch.b) window.ulmSearch.b = at;
        }).observe(screen, {attributes: true});
      }, waits + 1);
      await typeLine(page, parseScript(kSearch)[0]);
      await page.waitFor(() => window.ulmSearch.b, null, {polling: 5});
      const {a, b} = await page.evaluate(() => window.ulmSearch);
      rates[side].push((b.polls - a.polls) / ((b.t - a.t) / 1000));
      await page.close();
    }
  }
  const page = await browser.newPage();
  await page.goto(`${site.url}?date=${kDate}&real=1&keys=${encodeURIComponent('\n2015\n3\n20\n09:45\n\n')}`);
  await page.waitFor(() => document.getElementById('screen').dataset.realSky === 'on', null, {timeout: 30000});
  const told = await page.evaluate(async () => {
    const {update} = await import('./page.js');
    const times = {on: [], off: []};
    for (let i = 0; i < 80; ++i) {
      const side = i % 2 ? 'on' : 'off';
      update({realSky: side === 'on'});
      const start = performance.now();
      update({where: Object.freeze({prompt: 'choice',
        moment: Object.freeze({year: 2015, month: 3, day: 20, hours: 0, jd: 2457102 + i / 48, time: '00:00'})})});
      times[side].push(performance.now() - start);
    }
    return times;
  });
  await page.close();
  return {rates, told};
}
if (onlyRealSky) {
  const browser = await launch('chromium');
  try {
    const {rates, told} = await measureRealSky(browser);
    const r = (xs) => xs.map((x) => x.toFixed(0)).join(', ');
    console.log(`the search at full speed in chromium at 1x: ${median(rates.off).toFixed(0)} steps a second ` +
        `without the real sky's layer (runs: ${r(rates.off)}), ${median(rates.on).toFixed(0)} with it ` +
        `(runs: ${r(rates.on)})`);
    console.log(`a new moment told to the page: median ${median(told.off).toFixed(2)} ms without the layer, ` +
        `${median(told.on).toFixed(2)} ms with it (the angles, the layer drawn and put on its canvas)`);
  } finally {
    await browser.close();
    site.stop();
  }
  process.exit(0);
}
if (onlyMap) {
  const phone = await launch('chromium');
  try {
    printMap(await measureMap(phone));
  } finally {
    await phone.close();
    site.stop();
  }
  process.exit(0);
}

// The search's pace on the machine's clock: ?pace=48 (a day a second) over
// three seconds of a search in chromium, the picture at 1x: the steps a
// second, and the pictures put on the canvas against the display's frames.
const kPaceSeconds = 3;
let paceFigure = null;
if (!onlyFirst) {
  const paceBrowser = await launch('chromium');
  try {
    const paced = await paceBrowser.newPage({viewport: {width: 800, height: 720}});
    const {sample} = await pacedSearch(paced, site.url, 48, false);
    // The moments the panel of the real sky shows meanwhile.
    const panelMoments = () => paced.evaluate(() => window.ulmPanelMoments);
    await paced.evaluate(() => {
      window.ulmPanelMoments = 0;
      new MutationObserver(() => window.ulmPanelMoments++).observe(document.getElementById('sky'),
          {attributeFilter: ['data-at']});
    });
    const a = {...await sample(), moments: await panelMoments()};
    await sleep(kPaceSeconds * 1000);
    const b = {...await sample(), moments: await panelMoments()};
    const seconds = (b.t - a.t) / 1000;
    paceFigure = `?pace=48 in chromium at 1x over ${seconds.toFixed(2)} s: ` +
        `${((b.polls - a.polls) / seconds).toFixed(1)} steps a second (48 +- 5 % expected), ` +
        `${b.paints - a.paints} paints for ${b.polls - a.polls} steps at ` +
        `${((b.frames - a.frames) / seconds).toFixed(1)} frames a second; the panel of the real sky ` +
        `showed ${((b.moments - a.moments) / seconds).toFixed(1)} moments a second (target at most 4)`;
  } finally {
    await paceBrowser.close();
  }
}

// The longest key script a link carries: dialogues, and a pause of 0
// seconds written with as many zeros as bring it to 4096 bytes.
function longestLink() {
  let text = '\n2015\n3\n20\n09:45\n\n';
  while (text.length + 24 + 9 <= 4096) text += 'N\n2015\n3\n20\n09:45\n\n';
  return text + '{wait ' + '0'.repeat(4096 - text.length - 8) + '}\n';
}
async function measureLink(browser, phone) {
  const page = await browser.newPage(phone ? {...kPhone, viewport: {width: 390, height: 844}} : {});
  if (phone) await page.throttle(4);
  await page.beforeLoad(() => {
    window.ulmFrames = [];
    const frame = () => {
      window.ulmFrames.push(performance.now());
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.goto(`${site.url}?date=${kDate}&keys=${encodeURIComponent(longestLink())}`);
  await page.waitFor(() => document.getElementById('screen').dataset.replay === 'done', null,
      {polling: 5, timeout: 120000});
  const figures = await page.evaluate(() => {
    const f = window.ulmFrames;
    const gaps = f.slice(1).map((at, i) => at - f[i]);
    return {doneMs: performance.now(), longest: Math.max(...gaps),
      waits: Number(document.getElementById('screen').dataset.waits)};
  });
  await page.close();
  return figures;
}
const linkFigures = [];
if (!onlyFirst) {
  const linkBrowser = await launch('chromium');
  try {
    for (const phone of [false, true]) {
      const runs = [];
      for (let i = 0; i < 3; ++i) runs.push(await measureLink(linkBrowser, phone));
      const done = median(runs.map((r) => r.doneMs));
      const longest = median(runs.map((r) => r.longest));
      linkFigures.push(`the longest link's key script (4096 bytes, ${runs[0].waits} input waits) in ` +
          `chromium${phone ? ', phone, processor 4 x slower' : ' at 1x'}: navigation to its last ` +
          `key ${done.toFixed(0)} ms, the longest without a frame ${longest.toFixed(0)} ms ` +
          '(medians of 3 runs)');
    }
  } finally {
    await linkBrowser.close();
  }
  if (onlyLink) {
    for (const line of linkFigures) console.log(line);
    site.stop();
    process.exit(0);
  }
}

const before = beforeDir ? await serveSite(beforeDir) : null;
const browser = onlyFirst ? null : await launch('chromium');
const pageSteps = [];
const readerSteps = [];
const laterSteps = [];
const introMs = [];
try {
  // Each run twice: the keys typed at once, and after a reader's pause at
  // the introduction (the page compiles its search code while it waits).
  for (let i = 0; !onlyFirst && i < 2 * kRuns; ++i) {
    const reading = i % 2 === 1;
    const page = await browser.newPage();
    // The moment the introduction's picture is painted: the first frame
    // after its input wait began, on the clock of the navigation.
    await page.beforeLoad(() => {
      window.ulmTimes = {};
      new MutationObserver((changes) => {
        for (const c of changes) {
          const waits = c.target.dataset.waits;
          if (waits === '1' && !window.ulmTimes.intro) {
            requestAnimationFrame(() => { window.ulmTimes.intro = performance.now(); });
          }
          window.ulmTimes['wait' + waits] = window.ulmTimes['wait' + waits] || performance.now();
        }
      }).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-waits']});
      document.addEventListener('keydown', () => {
        window.ulmTimes.key = performance.now();
        window.ulmTimes['key' + document.getElementById('screen').dataset.waits] =
            window.ulmTimes.key;
      }, true);
    });
    await page.goto(`${site.url}?date=${kDate}`);
    let waits = 0;
    for (const line of parseScript(kSetup)) {
      await waitForWait(page, ++waits);
      if (reading && waits === 1) await sleep(kReadingMs);
      await typeLine(page, line);
    }
    await waitForWait(page, ++waits);  // the direction prompt
    await page.type('+');
    const [enter] = parseScript('\n');
    await typeLine(page, enter);
    const found = await waitForWait(page, ++waits);
    const t = await page.evaluate(() => window.ulmTimes);
    const polls = found.polls;
    (reading ? readerSteps : pageSteps).push((t['wait' + waits] - t.key) / polls * 1000);
    if (!reading) introMs.push(t.intro);
    if (polls !== steps) throw new Error(`the page made ${polls} steps, the native program ${steps}`);
    // Enter at each found prompt, once it has been read, until a search of
    // its own has run.
    let before = polls;
    for (;;) {
      await sleep(kPromptReadMs);
      await typeLine(page, enter);
      const next = await waitForWait(page, ++waits);
      const made = next.polls - before;
      before = next.polls;
      if (made >= kLaterSteps) {
        const u = await page.evaluate(() => window.ulmTimes);
        laterSteps.push((u['wait' + waits] - u['key' + (waits - 1)]) / made * 1000);
        if (!stepsOn) stepsOn = made;
        break;
      }
    }
    await page.close();
  }
} finally {
  if (browser) await browser.close();
}
if (!onlyFirst) for (let i = 0; i < kRuns; ++i) timeNative();

// From navigation to the first picture, and to the clock for a date typed at
// once (the picture after the time of day is answered), in ms on the clock
// of the navigation: each the first display frame after its input wait
// began. (In WebKit the watch starts at the page's load event: its driver
// has no earlier hook.)
const kFirstRuns = 3;
// Moments (seconds from the clock epoch) and zones for the sky's answers:
// eclipses near, none near (the answer looks for the next one seen), the
// first answer for a zone and later ones.
const kDaySeconds = 86400;
const kSkyMoments = [
  [0, ''], [-5 * kDaySeconds, ''], [77 * kDaySeconds, ''], [3378 * kDaySeconds, 'America/New_York'],
  [3378 * kDaySeconds + 3600, 'America/New_York'], [2790 * kDaySeconds, 'Australia/Sydney'],
  [-9500 * kDaySeconds, ''], [-366000 * kDaySeconds, 'Europe/Madrid'],
  [120 * kDaySeconds, 'Asia/Tokyo'], [10 * kDaySeconds, ''],
];
// The sky's figures, filled in by the phone's run below.
const skyFigures = {loadMs: 0, times: []};
let mapFigures = null;
const kTypedDate = '\n2015\n3\n20\n09:45\n';
const kClockWait = parseScript(kTypedDate).length + 1;
function watchPictures() {
  window.ulmTimes = window.ulmTimes || {};
  const note = () => {
    const waits = document.getElementById('screen').dataset.waits;
    if (waits && !window.ulmTimes['picture' + waits]) {
      window.ulmTimes['picture' + waits] = -1;
      requestAnimationFrame(() => { window.ulmTimes['picture' + waits] = performance.now(); });
    }
  };
  // The introduction's picture shown before the program draws (intro.png),
  // when the browser paints it: Chromium's element timing (which the other
  // engines do not have: there the program's picture alone counts).
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.identifier === 'intro' && !window.ulmTimes.intro) {
        window.ulmTimes.intro = entry.renderTime || entry.loadTime;
      }
    }
  }).observe({type: 'element', buffered: true});
  new MutationObserver(note).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-waits']});
  note();
}
async function visit(page, url = site.url) {
  await page.goto(`${url}?date=${kDate}`);
  let waits = 0;
  for (const line of parseScript(kTypedDate)) {
    await waitForWait(page, ++waits);
    await typeLine(page, line);
  }
  await waitForWait(page, kClockWait);
  await page.waitFor((n) => window.ulmTimes['picture' + n] > 0, kClockWait);
  const t = await page.evaluate(() => window.ulmTimes);
  // The first picture: the introduction on the screen, its picture's or the
  // program's, whichever came first.
  return [Math.min(t.intro || Infinity, t.picture1), t['picture' + kClockWait], t.picture1];
}
const firstFigures = [];
// Ends the measurements early (--first-picture).
class Done extends Error {}
function noteFirst(what, runs) {
  const first = median(runs.map((r) => r[0]));
  const clock = median(runs.map((r) => r[1]));
  const own = median(runs.map((r) => r[2]));
  firstFigures.push(`  ${what}: first picture ${first.toFixed(0)} ms, the clock after a typed date ` +
      `${clock.toFixed(0)} ms, the program's own first picture ${own.toFixed(0)} ms  ` +
      `(runs: ${runs.map((r) => r[0].toFixed(0)).join(', ')} / ` +
      `${runs.map((r) => r[1].toFixed(0)).join(', ')})`);
}
try {
  // On the phone, seven runs (each a new browser profile: a first visit,
  // then the service worker's); with --before, the two sites in turn.
  const phone = await launch('chromium');
  const sites = [['', site.url], ...(before ? [[`the site in ${beforeDir}: `, before.url]] : [])];
  try {
    const runs = sites.map(() => ({first: [], worker: []}));
    for (let i = 0; i < kRuns; ++i) {
      for (const [s, [, url]] of sites.entries()) {
        const page = await phone.newPage(kFirstWindow);
        await page.throttle(4);
        await page.beforeLoad(watchPictures);
        runs[s].first.push(await visit(page, url));
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        runs[s].worker.push(await visit(page, url));
        const served = await page.evaluate(() => navigator.serviceWorker.controller !== null);
        if (!served) throw new Error('the second visit was not served by the service worker');
        await page.close();
      }
    }
    for (const [s, [what]] of sites.entries()) {
      const where = `${what}chromium, ${kFirstWindow.what}, processor 4 x slower`;
      noteFirst(`${where}, first visit`, runs[s].first);
      noteFirst(`${where}, served by the service worker`, runs[s].worker);
    }
  } finally {
    await phone.close();
  }
  if (onlyFirst) throw new Done();
  for (const engine of ['firefox', 'webkit']) {
    const other = await launch(engine);
    try {
      const visits = [];
      for (let i = 0; i < kFirstRuns; ++i) {
        const page = await other.newPage();
        await page.beforeLoad(watchPictures);
        visits.push(await visit(page));
        await page.close();
      }
      noteFirst(`${engine}, desktop, first visit`, visits);
    } finally {
      await other.close();
    }
  }
  // The sky: a new moment's answer on the phone's processor, once the
  // module and the canons are in (the first answer for a zone also finds
  // when the zone's legal time begins).
  const skyPhone = await launch('chromium');
  try {
    const page = await skyPhone.newPage({...kPhone, viewport: {width: 390, height: 844}});
    await page.goto(`${site.url}?date=${kDate}`);
    await waitForWait(page, 1);
    await page.throttle(4);
    Object.assign(skyFigures, await page.evaluate(async (moments) => {
      const bridge = await import('./sky-bridge.js');
      let start = performance.now();
      await bridge.loadSky();
      const loadMs = performance.now() - start;
      const places = await bridge.places();
      const times = [];
      for (const [seconds, zone] of moments) {
        const city = zone ? places.find((p) => p.zone === zone) : null;
        const place = city ? {...city, height: 0} :
          {latitude: 48.3967, longitude: 9.9925, height: 480, zone: 'Europe/Berlin'};
        start = performance.now();
        bridge.skyAt(seconds, place);
        times.push(performance.now() - start);
      }
      return {loadMs, times};
    }, kSkyMoments));
    await page.close();
    mapFigures = await measureMap(skyPhone);
  } finally {
    await skyPhone.close();
  }
} catch (e) {
  if (!(e instanceof Done)) throw e;
} finally {
  site.stop();
  if (before) before.stop();
}
if (onlyFirst) {
  console.log(`navigation to the first picture and to the clock (medians of ${kRuns} runs; ` +
      'target: the first picture within 1 s on the phone\'s processor)');
  for (const line of firstFigures) console.log(line);
  process.exit(0);
}

const wasmGz = gz('ulmclock.wasm');
const jsGz = gz('ulmclock.js');
const nativeStepUs = (median(full) - median(setupOnly)) / steps * 1e6;
const pageStepUs = median(pageSteps);
const readerStepUs = median(readerSteps);
const laterStepUs = median(laterSteps);

console.log(`search of ${steps} steps (medians of ${kRuns} runs; native: of ${2 * kRuns})`);
console.log(`  native step:  ${nativeStepUs.toFixed(1)} us`);
console.log(`  page step, first search after loading, keys typed at once: ${pageStepUs.toFixed(1)} us  ` +
    `(${(pageStepUs / nativeStepUs).toFixed(2)} x native; target at most 2 x)`);
console.log(`  page step, first search after ${kReadingMs / 1000} s at the introduction: ` +
    `${readerStepUs.toFixed(1)} us  (${(readerStepUs / nativeStepUs).toFixed(2)} x native)`);
console.log(`  page step, a later search (${stepsOn} steps): ${laterStepUs.toFixed(1)} us  ` +
    `(${(laterStepUs / nativeStepUs).toFixed(2)} x native; target at most 1.5 x)`);
console.log(`navigation to the introduction on screen: ${median(introMs).toFixed(0)} ms` +
    ` (runs: ${introMs.map((x) => x.toFixed(0)).join(', ')}; target under 300 ms)`);
console.log(`navigation to the first picture and to the clock (medians of ${kRuns} runs on the ` +
    `phone, of ${kFirstRuns} on the desktop; target: the first picture within 1 s on the phone's processor)`);
for (const line of firstFigures) console.log(line);
console.log(paceFigure);
for (const line of linkFigures) console.log(line);
// What the page fetches before its first picture: the page, its first
// script and its style sheet, its modules (page.js and every module it
// imports, followed through the import statements), the program's script
// and WebAssembly; and the sky's files, fetched once a clock is on the
// screen.
function moduleGraph(file, seen = new Set()) {
  if (seen.has(file)) return seen;
  seen.add(file);
  const text = readFileSync(path.join(site_, file), 'utf8');
  for (const m of text.matchAll(/^import\b[^'"]*['"]\.\/([^'"]+)['"]/gm)) moduleGraph(m[1], seen);
  return seen;
}
const sum = (files) => files.reduce((total, f) => total + gz(f), 0);
const firstFiles = ['index.html', 'start.js', 'page.css', ...moduleGraph('page.js'), 'ulmclock.js',
  'ulmclock.wasm'];
const skyFiles = ['sky-bridge.js', 'sky/sky.mjs', 'sky/sky.wasm', 'sky/solar.txt', 'sky/lunar.txt',
  'sky/places.json', 'sky/zones.txt'];
console.log(`gzip -9, before the first picture (${firstFiles.length} files): ` +
    `${kb(sum(firstFiles))} (target at most 100 KB)`);
console.log(`gzip -9, the sky once a clock is shown: ${skyFiles.map((f) => `${f} ${kb(gz(f))}`).join(', ')}` +
    ` = ${kb(sum(skyFiles))} (target at most 400 KB)`);
if (skyFigures.times.length) {
  const t = skyFigures.times;
  console.log(`the sky in chromium, phone, processor 4 x slower: module and canons loaded in ` +
      `${skyFigures.loadMs.toFixed(0)} ms; a new moment's answer: median ${median(t).toFixed(1)} ms, ` +
      `slowest ${Math.max(...t).toFixed(1)} ms (target within 100 ms; runs: ` +
      `${t.map((x) => x.toFixed(1)).join(', ')})`);
}
if (mapFigures) printMap(mapFigures);
console.log(`gzip -9: ulmclock.wasm ${(wasmGz / 1024).toFixed(1)} KB + ulmclock.js ` +
    `${(jsGz / 1024).toFixed(1)} KB = ${((wasmGz + jsGz) / 1024).toFixed(1)} KB (target under 200 KB)`);
