// The panel of the real sky over Ulm (sky.js) in Debian's chromium: it loads
// its table only once a moment is shown, says for three moments what
// `ulmclock-eclipses --at` says (the clock right, the clock wrong, no eclipse
// near), sets its hooks, follows the page's language, and changes at most a
// few times a second however fast the moments come. Each moment is typed
// into the clock; the page's 'ulmclock:state' event that tells the panel
// the moment shown is dispatched here.
//
// Screenshots (desktop and phone, the three moments) go to
// build-web/sky-panel-test/, or to ULM_SKY_SHOTS.
import {execFileSync} from 'node:child_process';
import {mkdirSync, rmSync} from 'node:fs';
import path from 'node:path';
import {playwrightChromium} from './engines.mjs';
import {parseScript, root, serveSite, typeLine, waitForWait} from './page_driver.mjs';

const outDir = process.env.ULM_SKY_SHOTS || path.join(root, 'build-web/sky-panel-test');
rmSync(outDir, {recursive: true, force: true});
mkdirSync(outDir, {recursive: true});
const eclipses = process.env.ULM_ECLIPSES || path.join(root, 'build/ulmclock-eclipses');

const kDevices = {
  desktop: {viewport: {width: 1920, height: 1080}, locale: 'en-US'},
  'small desktop': {viewport: {width: 1280, height: 900}, locale: 'en-US'},
  phone: {isMobile: true, hasTouch: true, deviceScaleFactor: 3, viewport: {width: 390, height: 844},
    locale: 'en-US'},
};
const kMoments = [
  {name: 'clock-right', at: '2015-03-20T09:45Z', body: 'solar', seen: 'partial',
    greatest: '2015-03-20T09:45:38Z'},
  {name: 'clock-wrong', at: '1989-08-02T05:30Z', body: 'lunar', seen: 'total',
    greatest: '1989-08-17T03:08:10Z'},
  {name: 'none-near', at: '2015-06-01T00:00Z', body: '', seen: '', greatest: ''},
];

let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    console.log(`  ok: ${what}`);
  } else {
    failed++;
    console.error(`  FAILED: ${what}${detail ? `\n    ${detail}` : ''}`);
  }
}

// The event's moment for "YYYY-MM-DDTHH:MMZ": the date, the hours, the
// Julian day (UT).
function momentOf(text) {
  const [, y, mo, d, h, mi] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d)Z$/.exec(text).map(Number);
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi));
  date.setUTCFullYear(y);
  return {year: y, month: mo, day: d, hours: h + mi / 60, jd: date.getTime() / 86400000 + 2440587.5};
}

const tell = (page, moment, prompt = 'choice') => page.evaluate(([m, p]) => {
  window.dispatchEvent(new CustomEvent('ulmclock:state', {detail: {prompt: p, moment: m}}));
}, [moment, prompt]);

const site = await serveSite();
const browser = await playwrightChromium();
try {
  for (const [device, options] of Object.entries(kDevices)) {
    const context = await browser.newContext(options);
    let page = null;
    for (const [index, m] of kMoments.entries()) {
      page = await context.newPage();
      // The few methods of the engines' page that the typing helpers use.
      page.waitFor = (fn, arg, options) => page.waitForFunction(fn, arg, options);
      page.press = (key) => page.keyboard.press(key);
      page.type = (text) => page.keyboard.type(text);
      page.on('pageerror', (e) => check(false, `${device}: no page error`, e.message));
      const fetched = [];
      page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
      await page.goto(`${site.url}?date=01-01-2000`);
      await waitForWait(page, 1);
      if (index === 0) {
        check(!fetched.some((p) => p.endsWith('sky-ulm.txt')) &&
            await page.evaluate(() => document.getElementById('sky').hidden),
        `${device}: no table and no panel before a moment is shown`);
      }
      // The introduction, year, month, day, time, the start prompt: the
      // clock at the moment.
      const [, y, mo, d, time] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d:\d\d)Z$/.exec(m.at);
      const lines = parseScript(['', y, String(Number(mo)), String(Number(d)), time, ''].join('\n') + '\n');
      for (const [i, line] of lines.entries()) {
        await typeLine(page, line);
        await waitForWait(page, i + 2);
      }
      await tell(page, momentOf(m.at));
      await page.waitForFunction((want) => {
        const sky = document.getElementById('sky');
        return !sky.hidden && sky.querySelectorAll('p').length > 1 &&
          sky.dataset.greatest === want;
      }, m.greatest, {timeout: 20000});
      await page.waitForTimeout(300);
      const shown = await page.evaluate(() => {
        const sky = document.getElementById('sky');
        const r = sky.getBoundingClientRect();
        const c = document.getElementById('screen').getBoundingClientRect();
        return {body: sky.dataset.body, seen: sky.dataset.seen, greatest: sky.dataset.greatest,
          lines: [...sky.querySelectorAll('p')].map((p) => p.textContent),
          overlaps: r.left < c.right && c.left < r.right && r.top < c.bottom && c.top < r.bottom,
          inside: r.bottom <= document.documentElement.clientHeight + 0.5};
      });
      check(shown.body === m.body && shown.seen === m.seen,
          `${device}, ${m.name}: #sky[data-body="${m.body}"][data-seen="${m.seen}"]` +
          `[data-greatest="${m.greatest}"]`, JSON.stringify(shown));
      const native = execFileSync(eclipses, ['--at', m.at], {encoding: 'utf8'}).trim().split('\n');
      check(JSON.stringify(shown.lines) === JSON.stringify(native.slice(1)),
          `${device}, ${m.name}: the panel says what ulmclock-eclipses --at ${m.at} says`,
          `page:   ${JSON.stringify(shown.lines)}\n    native: ${JSON.stringify(native.slice(1))}`);
      check(!shown.overlaps && shown.inside,
          `${device}, ${m.name}: the panel is in view and does not cover the picture`);
      await page.screenshot({path: path.join(outDir, `${device.replace(' ', '-')}-${m.name}.png`)});
      if (index < kMoments.length - 1) await page.close();
    }

    // In German once the page speaks German.
    await page.click('#language');
    await page.waitForFunction(() => document.getElementById('sky').lang === 'de');
    const heading = await page.evaluate(() => document.querySelector('#sky h2').textContent);
    check(heading === 'Am Himmel über Ulm', `${device}: the panel in German`, heading);
    await page.screenshot({path: path.join(outDir, `${device.replace(' ', '-')}-none-near-de.png`)});

    // A running search: 200 moments, one every few milliseconds, change the
    // panel at most four times a second.
    const {changes, seconds} = await page.evaluate(async () => {
      const sky = document.getElementById('sky');
      let n = 0;
      const observer = new MutationObserver(() => n++);
      observer.observe(sky, {childList: true});
      const start = 2457101.90625;
      const began = performance.now();
      for (let i = 0; i < 200; ++i) {
        window.dispatchEvent(new CustomEvent('ulmclock:state', {detail: {prompt: null,
          moment: {year: 2015, month: 3, day: 20, hours: 9.75, jd: start + i / 48}}}));
        await new Promise((r) => setTimeout(r, 5));
      }
      await new Promise((r) => setTimeout(r, 400));
      observer.disconnect();
      return {changes: n, seconds: (performance.now() - began) / 1000};
    });
    check(changes >= 1 && changes <= Math.ceil(seconds * 4) + 1,
        `${device}: 200 moments in ${seconds.toFixed(2)} s change the panel ${changes} times`);
    await context.close();
  }
} finally {
  await browser.close();
  site.stop();
}
console.log(failed ? `sky panel: ${failed} FAILED` : 'sky panel: all ok');
process.exit(failed ? 1 : 0);
