// The place's own view of the eclipse beside the panel's words (view.js),
// in every engine: for a table of moments and places the phase it draws
// (#sky-view's hooks) is the answer's, something is drawn and named in the
// panel's language, the ground with it where the body is low; nothing shows
// where no eclipse is near. Screenshots of
// the page with it go to build-web/page-tests/ENGINE/view/.
import path from 'node:path';
import {root} from './page_driver.mjs';

const kDallas = '32.7767,-96.797,131,America/Chicago';

// [name, moment (UT, as the program is told it), place (?place=), hooks
// wanted (view, family, shown; view '' for nothing shown), a pattern of its
// English label]
const kCases = [
  ['dallas-greatest', '2024-04-08T12:00', kDallas, ['total', 'solar', 'greatest'],
    /at greatest eclipse: the Moon covers the whole Sun/],
  ['dallas-totality', '2024-04-08T18:42', kDallas, ['total', 'solar', 'moment'],
    /at this moment: the Moon covers the whole Sun/],
  ['dallas-partway', '2024-04-08T18:10', kDallas, ['partial', 'solar', 'moment'],
    /the Moon covers \d+% of the Sun's diameter/],
  ['oviedo', '2026-08-12T18:27', '43.3614,-5.8494,232,Europe/Madrid', ['total', 'solar', 'moment'],
    /the Sun low over the horizon/],
  ['ulm-sunset', '2026-08-12T18:25', 'ulm', ['partial', 'solar', 'moment'],
    /the Sun (low over|below) the horizon/],
  ['sydney', '2022-11-08T10:59', 'Australia/Sydney', ['total', 'lunar', 'moment'],
    /the Moon wholly in the Earth's umbra/],
  ['sydney-partial', '2022-11-08T09:40', 'Australia/Sydney', ['partial', 'lunar', 'moment'],
    /the Moon partly in the Earth's umbra, the Moon low over the horizon/],
  ['no-eclipse', '2015-06-01T00:00', 'ulm', ['', '', ''], null],
  ['shadow-elsewhere', '2015-03-20T09:45', '-90,0', ['', '', ''], null],
];

// The keys that take the program to a moment and draw its clock.
function keysFor(moment) {
  const [, y, mo, d, time] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d:\d\d)$/.exec(moment);
  return `\n${y}\n${Number(mo)}\n${Number(d)}\n${time}\n\n`;
}

const viewNow = (page) => page.evaluate(() => {
  const box = document.getElementById('sky-view');
  const r = box.getBoundingClientRect();
  return {view: box.dataset.view || '', family: box.dataset.family || '', shown: box.dataset.shown || '',
    hidden: box.hidden, width: r.width, height: r.height, label: box.getAttribute('aria-label') || '',
    shapes: box.querySelectorAll('svg circle, svg rect, svg path').length,
    ground: box.querySelector('svg [fill="#00aa00"]') !== null,
    lang: document.getElementById('sky').lang};
});

export default async function view(t) {
  const {browser, check, outDir} = t;
  for (const [name, moment, place, [phase, family, shown], label] of kCases) {
    const page = await browser.newPage({viewport: {width: 1366, height: 900}, locale: 'en-US',
      timezone: 'Europe/Berlin'});
    await page.goto(`${t.site.url}?date=05-09-2024&place=${place}&keys=${encodeURIComponent(keysFor(moment))}`);
    await page.waitFor((want) => document.getElementById('sky').dataset.at === want, `${moment}:00Z`);
    // The view follows the same answer as the words, in the same show().
    const v = await viewNow(page);
    const file = path.join(outDir, `${name}.png`);
    await page.screenshot(file);
    const where = `${moment} over ${place} (${path.relative(root, file)})`;
    if (!phase) {
      check(`${where}: no view where no eclipse is near or its shadow missed the place`, v.hidden && v.view === '' && v.width === 0 &&
          v.shapes === 0, JSON.stringify(v));
    } else {
      check(`${where}: the view draws a ${family} eclipse, ${phase}, at the ${shown}`,
          !v.hidden && v.view === phase && v.family === family && v.shown === shown && v.shapes >= 3 &&
          v.width >= 100 && Math.abs(v.width - v.height) < 1 && label.test(v.label) &&
          v.ground === /horizon/.test(label.source), JSON.stringify(v));
    }
    if (name === 'dallas-greatest') {
      // In German, the label too.
      await page.click('#language');
      await page.waitFor(() => document.getElementById('sky').lang === 'de');
      const de = await viewNow(page);
      check('the view\'s label follows the page\'s language',
          /^Der Blick von hier bei der größten Phase: der Mond bedeckt die ganze Sonne/.test(de.label) &&
          de.view === 'total', JSON.stringify(de));
    }
    const messages = await page.messages();
    if (messages.length) check(`${name}: no page error or console message`, false, messages.join('\n    '));
    await page.close();
  }
}
