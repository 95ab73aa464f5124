// The panel of the real sky under the picture and its place chooser, in
// every engine: the sky module loaded only once a clock is shown; the
// panel's words for a table of moments and places in both languages, its
// hooks against `ulmclock-eclipses --at ... --json`; the chooser's four
// ways, the checks of typed coordinates naming the wrong part; ?place= read,
// written, remembered and carried by links; a screen reader hearing the
// panel only when its words change and never during a search; the panel
// under the picture at its width on a phone, beside it on a wide desktop.
//
// Screenshots go to build-web/page-tests/ENGINE/sky/.
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {kPhone} from './engines.mjs';
import {momentKeys, openAtMoment, parseScript, root, typeLine, waitForWait} from './page_driver.mjs';

const eclipses = process.env.ULM_ECLIPSES || path.join(root, 'build/ulmclock-eclipses');
// Intl writes some blanks as no-break spaces ("75 %").
const plain = (text) => text.replace(/[\u00a0\u202f]/g, ' ');

// The panel's words for a table of moments (UT) and places (as ?place=
// writes them), in English and German: each text or pattern must appear.
const kCases = [
  {at: '2015-03-20T09:45Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['The clock shows a solar eclipse. It is right: the real eclipse was within a day.',
      'Nearest real eclipse: the total solar eclipse of 20 March 2015, 10:46 CET (09:46 UT).',
      'Seen here as a partial eclipse. Greatest on 20 March 2015, 10:38 CET (09:38 UT): 75% of ' +
      'the Sun\'s diameter covered (70% of its disc), the Sun 36° above the horizon.'],
    de: ['Die Uhr zeigt eine Sonnenfinsternis. Sie hat recht',
      'die totale Sonnenfinsternis vom 20. März 2015, 10:46 MEZ (09:46 UT).',
      'Hier als partielle Finsternis zu sehen. Größte Phase am 20. März 2015, 10:38 MEZ (09:38 UT): ' +
      '75 % des Sonnendurchmessers bedeckt (70 % der Sonnenscheibe), die Sonne 36° über dem Horizont.']},
  {at: '1989-08-02T05:30Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['Its model errs here: no such eclipse took place within 20 days.',
      'the total lunar eclipse of 17 August 1989, 05:08 CEST (03:08 UT).',
      'Seen here as a total eclipse. Greatest on 17 August 1989, 05:08 CEST (03:08 UT), the Moon ' +
      '10° above the horizon.'],
    de: ['Ihr Modell irrt hier', 'die totale Mondfinsternis vom 17. August 1989, 05:08 MESZ (03:08 UT).',
      'der Mond 10° über dem Horizont.']},
  {at: '2015-06-01T00:00Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['No real eclipse within 20 days. The next one seen here: the total lunar eclipse of ' +
      '28 September 2015, 04:47 CEST (02:47 UT).'],
    de: ['Die nächste hier sichtbare: die totale Mondfinsternis vom 28. September 2015, 04:47 MESZ']},
  {at: '1851-07-28T14:30Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['the total solar eclipse of 28 July 1851, 14:34 UT.',
      'Times in UT: the time zone database knows the legal time of Europe/Berlin only from ' +
      '31 March 1893 to 1 January 2100.'],
    de: ['vom 28. Juli 1851, 14:34 UT.', 'nur vom 31. März 1893 bis zum 1. Januar 2100.']},
  {at: '1500-11-16T00:30Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['the partial lunar eclipse of 6 November 1500 (Julian calendar), 00:45 UT.'],
    de: ['die partielle Mondfinsternis vom 6. November 1500 (julianischer Kalender), 00:45 UT.']},
  {at: '-0584-05-22T12:00Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['the total solar eclipse of 28 May 585 BC (Julian calendar), 14:22 UT.'],
    de: ['die totale Sonnenfinsternis vom 28. Mai 585 v. Chr. (julianischer Kalender), 14:22 UT.']},
  {at: '5000-01-01T00:00Z', place: 'ulm', title: ['Ulm', 'Ulm'],
    en: ['The real eclipses are not known for this moment'],
    de: ['Für diesen Zeitpunkt sind die wirklichen Finsternisse nicht bekannt']},
  {at: '2024-04-08T19:25Z', place: 'America/New_York', title: ['New York', 'New York'],
    en: ['the total solar eclipse of 8 April 2024, 14:17 EDT (18:17 UT).',
      'Greatest on 8 April 2024, 15:26 EDT (19:26 UT): 91% of the Sun\'s diameter covered'],
    de: [/vom 8\. April 2024, 14:17 \S+ \(18:17 UT\)\./, '91 % des Sonnendurchmessers']},
  {at: '2024-04-08T19:25Z', place: '40.7128,-74.006', title: ['40.7128° N, 74.006° W', '40,7128° N, 74,006° W'],
    en: ['Greatest on 8 April 2024, 19:26 UT:', 'Times in UT: no time zone was given for this place.'],
    de: ['Größte Phase am 8. April 2024, 19:26 UT:', 'für diesen Ort ist keine Zeitzone angegeben.']},
  {at: '2022-11-08T10:59Z', place: 'Australia/Sydney', title: ['Sydney', 'Sydney'],
    en: ['the total lunar eclipse of 8 November 2022, 21:59 AEDT (10:59 UT).',
      'Seen here as a total eclipse.'],
    de: [/vom 8\. November 2022, 21:59 \S+ \(10:59 UT\)\./, 'Hier als totale Finsternis zu sehen.']},
  {at: '2024-04-08T19:25Z', place: 'Europe/Madrid', title: ['Madrid', 'Madrid'],
    en: ['Not seen here: the Sun was below the horizon.'],
    de: ['Hier nicht zu sehen: die Sonne stand unter dem Horizont.']},
  // Partial, 0.999 of the Sun's diameter covered: never "100 %".
  {at: '2026-08-12T18:30Z', place: 'Europe/Madrid', title: ['Madrid', 'Madrid'],
    en: ['Seen here as a partial eclipse. Greatest on 12 August 2026, 20:32 CEST (18:32 UT): 99% of ' +
      'the Sun\'s diameter covered (99% of its disc)'],
    de: ['20:32 MESZ (18:32 UT): 99 % des Sonnendurchmessers bedeckt (99 % der Sonnenscheibe)']},
];

// The program's moment for "YYYY-MM-DDTHH:MMZ": the date, the hours, the
// Julian day (UT).
function momentOf(text) {
  const [, y, mo, d, h, mi] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d)Z$/.exec(text).map(Number);
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi));
  date.setUTCFullYear(y);
  return {year: y, month: mo, day: d, hours: h + mi / 60, jd: date.getTime() / 86400000 + 2440587.5};
}
const answerAt = (text) => text.replace('Z', ':00Z');

// The program at the moment "YYYY-MM-DDTHH:MMZ", at its choice prompt.
const tell = (page, at) => openAtMoment(page, siteUrl, at);

const panelNow = (page) => page.evaluate(() => {
  const sky = document.getElementById('sky');
  return {title: document.getElementById('sky-title').textContent, lang: sky.lang,
    where: document.getElementById('sky-where').textContent,
    lines: [...document.querySelectorAll('#sky-words p')].map((p) => p.textContent),
    ...sky.dataset};
});

// The command line's answer for a moment and a place (as ?place= writes
// it), its JSON or with `text` its text, or null where the program gives
// none.
function nativeAnswer(at, place, text = false) {
  const args = ['--at', at];
  if (/^[A-Za-z]/.test(place) && place !== 'ulm') {
    args.push('--place', place);
  } else if (place !== 'ulm') {
    const parts = place.split(',');
    const zone = /^[A-Za-z]/.test(parts[parts.length - 1]) ? parts.pop() : null;
    args.push('--place', parts.join(','), ...(zone ? ['--zone', zone] : []));
  }
  try {
    const out = execFileSync(eclipses, [...args, ...(text ? [] : ['--json'])], {encoding: 'utf8', stdio: 'pipe'});
    return text ? out : JSON.parse(out);
  } catch {
    return null;
  }
}

// The page's own sky module's answer for the moment and the place it shows.
// The place is the panel's, as the address writes it: ulm, a city's zone,
// or LATITUDE,LONGITUDE[,HEIGHT][,ZONE].
const pageAnswer = (page, at) => page.evaluate(async (jd) => {
  const bridge = await import('./sky-bridge.js');
  await bridge.loadSky();
  const p = (await import('./page.js')).place();
  return bridge.skyAt(bridge.secondsOf(jd),
      {latitude: p.latitude, longitude: p.longitude, height: p.height, zone: p.zone});
}, momentOf(at).jd);

const hooksOf = (answer) => ({at: answer.at, body: answer.nearest ? answer.nearest.family : '',
  seen: answer.nearest ? answer.nearest.seen : '', greatest: answer.nearest ? answer.nearest.greatest.ut : ''});

// The minutes the panel's words give (English), and those of the command
// line for the same eclipse: the legal times its text prints beside the
// eclipse's greatest and the place's (not the heading's moment nor the
// contacts'), the UT ones of its JSON, to the minute as its text would give
// them.
function minutesOf(words) {
  return {local: [...words.matchAll(/(\d\d:\d\d) [^\s(]+ \(\d\d:\d\d UT\)/g)].map((m) => m[1]),
    ut: [...words.matchAll(/(\d\d:\d\d) UT\b/g)].map((m) => m[1])};
}
function commandLineMinutes(text, answer) {
  const said = text.split('\n').slice(1).join('\n').split('\nContacts')[0];
  const shown = answer.nearest || answer.next_seen;
  return {local: [...said.matchAll(/\((\d\d:\d\d) [^)]+\)/g)].map((m) => m[1]),
    ut: shown ? [shown.greatest, shown.seen !== 'none' && shown.local_greatest].filter(Boolean)
        .map((i) => i.minute.ut.slice(-5)) : []};
}

async function closePage({check}, page, what) {
  const messages = await page.messages();
  if (messages.length) check(`${what}: no page error or console message`, false, messages.join('\n    '));
  await page.close();
}

// Opens the page (at the introduction) with the address's extra parameters.
async function open({browser, site}, query = '', options = {}) {
  const page = await browser.newPage(options);
  await page.goto(`${site.url}?date=05-09-2024${query}`);
  await waitForWait(page, 1);
  return page;
}

async function chooser(page) {
  await page.click('#place-open');
  await page.waitFor(() => document.getElementById('place-chooser').open);
}

// The test server's address (tell's links go to it).
let siteUrl = '';

export default async function sky(t) {
  const {browser, check, skip, outDir} = t;
  siteUrl = t.site.url;

  // ---- The sky module only once a clock is shown ----
  {
    const page = await open(t);
    const loaded = () => page.evaluate(() => performance.getEntriesByType('resource')
        .map((r) => new URL(r.name).pathname).filter((p) => /sky-bridge|sky-words|\/sky\//.test(p)));
    const before = await loaded();
    const waiting = await panelNow(page);
    for (const [i, line] of parseScript('\n2015\n3\n20\n09:45\n\n').entries()) {
      await typeLine(page, line);
      await waitForWait(page, i + 2);
    }
    await page.waitFor(() => document.getElementById('sky').dataset.at === '2015-03-20T09:45:00Z');
    const after = await loaded();
    const shown = await panelNow(page);
    check('the sky module is loaded only once the first clock is shown, and answers for it',
        before.length === 0 && /Once the clock shows a moment/.test(waiting.lines.join(' ')) &&
        after.some((p) => p.endsWith('sky-bridge.js')) && shown.greatest === '2015-03-20T09:45:38Z',
        `before: ${before.join(', ')}; after: ${after.join(', ')}; ${JSON.stringify(shown)}`);
    await closePage(t, page, 'first clock');
  }

  // ---- The words for a table of moments and places, in both languages ----
  const native = nativeAnswer('2015-03-20T09:45Z', 'ulm') !== null;
  if (!native) {
    skip('the hooks equal ulmclock-eclipses --at ... --json',
        `${path.relative(root, eclipses)} has no --json: compared with the page's sky module instead`);
  }
  for (const place of [...new Set(kCases.map((c) => c.place))]) {
    const page = await open(t, `&place=${place}`);
    for (const c of kCases.filter((x) => x.place === place)) {
      await tell(page, c.at);
      await page.waitFor((want) => document.getElementById('sky').dataset.at === want, answerAt(c.at));
      let english = '';
      for (let round = 0; round < 2; ++round) {
        const shown = await panelNow(page);
        const lang = shown.lang;
        const text = plain(shown.lines.join('\n'));
        if (lang === 'en') english = text;
        const missing = c[lang].filter((want) => !(typeof want === 'string' ? text.includes(want) : want.test(text)));
        const title = (lang === 'de' ? 'Am Himmel über ' : 'The real sky over ') + c.title[lang === 'de' ? 1 : 0];
        check(`${c.at} over ${place}, in ${lang}: the panel's words`,
            missing.length === 0 && plain(shown.title) === title,
            `${shown.title}\n    ${text}\n    missing: ${missing.join(' | ')}`);
        // The other language, for the same moment.
        await page.click('#language');
        await page.waitFor((was) => document.getElementById('sky').lang !== was, lang);
      }
      const shown = await panelNow(page);
      const commandLine = native ? nativeAnswer(c.at, place) : null;
      const own = await pageAnswer(page, c.at);
      const want = hooksOf(commandLine || own);
      check(`${c.at} over ${place}: the hooks are the ${commandLine ? 'command line\'s' : 'sky module\'s'} answer`,
          Object.entries(want).every(([key, value]) => shown[key] === value),
          `page ${JSON.stringify(shown)}\n    want ${JSON.stringify(want)}`);
      // The place the page asks about is the command line's (Ulm's town
      // hall and its zone by the core's rules, a city, coordinates).
      const where = (a) => JSON.stringify([a.place.latitude, a.place.longitude, a.place.height,
        a.zone && a.zone.name]);
      if (commandLine) {
        check(`${c.at} over ${place}: the page's place is the command line's`,
            where(own) === where(commandLine), `page ${where(own)}\n    command line ${where(commandLine)}`);
      }
      if (commandLine && commandLine.within_canons) {
        const ours = JSON.stringify(minutesOf(english));
        const theirs = JSON.stringify(commandLineMinutes(nativeAnswer(c.at, place, true), commandLine));
        check(`${c.at} over ${place}: the page's minutes are the command line's`, ours === theirs,
            `page ${ours}\n    command line ${theirs}`);
      }
    }
    await closePage(t, page, `words over ${place}`);
  }

  // ---- Heard when the words change, never during a search ----
  // A search typed into the page at a week a second (?pace=336), from 1 March
  // 2015, 09:45 to the eclipse of 20 March, found at 09:15: 910 steps in
  // about three seconds. The panel follows the search throttled, showing far fewer of
  // its moments than the search takes steps (the rate, at most four a
  // second, is measured by scripts/web-bench), and is not heard; the eclipse
  // found is heard once, Ulm chosen again (the same words) not again, the
  // other language once more.
  {
    const page = await open(t, `&pace=336&keys=${encodeURIComponent('\n2015\n3\n1\n09:45\n\nB\n')}`);
    // The direction prompt, shown and heard in the panel: counted from there.
    await waitForWait(page, 8);
    await page.waitFor(() => document.getElementById('sky').dataset.at === '2015-03-01T09:45:00Z' &&
        document.getElementById('sky-said').textContent !== '').catch(async (error) => {
      // What the panel showed instead, for the message.
      const shown = await page.evaluate(async () => {
        const {state} = await import('./page.js');
        return {at: document.getElementById('sky').dataset.at,
          said: document.getElementById('sky-said').textContent,
          words: document.getElementById('sky-words').textContent,
          visibility: document.visibilityState, where: state().where,
          waits: document.getElementById('screen').dataset.waits};
      });
      throw new Error(`${error.message}\n    the panel: ${JSON.stringify(shown)}`);
    });
    await page.evaluate(() => {
      const count = window.ulmHeard = {said: 0, words: 0, moments: 0};
      new MutationObserver(() => count.said++).observe(document.getElementById('sky-said'),
          {childList: true, characterData: true, subtree: true});
      new MutationObserver(() => count.words++).observe(document.getElementById('sky-words'),
          {childList: true});
      new MutationObserver(() => count.moments++).observe(document.getElementById('sky'),
          {attributeFilter: ['data-at']});
    });
    await typeLine(page, parseScript('+\n')[0]);
    const found = await waitForWait(page, 9);
    // The search's end heard: the found prompt's moment, 09:15.
    await page.waitFor(() => window.ulmHeard.said > 0, null, {timeout: 10000}).catch(() => {});
    const heard = await page.evaluate(() => ({...window.ulmHeard, at: document.getElementById('sky').dataset.at,
      live: document.querySelectorAll('#sky[aria-live], #sky-words[aria-live], #sky-words [aria-live]').length,
      text: document.getElementById('sky-said').textContent}));
    await chooser(page);
    await page.click('#place-ulm');
    await page.waitFor(() => !document.getElementById('place-chooser').open);
    const again = await page.evaluate(() => window.ulmHeard.said);
    await page.click('#language');
    await page.waitFor(() => document.getElementById('sky-said').lang === 'de');
    const german = await page.evaluate(() => [window.ulmHeard.said,
      document.getElementById('sky-said').textContent]);
    check(`a search of ${found.polls} steps shows ${heard.moments} of its moments in the panel ` +
        '(throttled) and is not heard; its end is heard once, the same words not again, the other ' +
        'language once more',
    found.waits === 9 && heard.at === '2015-03-20T09:15:00Z' && heard.live === 0 && heard.moments >= 2 && heard.moments <= found.polls / 5 &&
        heard.words >= 1 && heard.words <= heard.moments && heard.said === 1 && again === 1 &&
        german[0] === 2 && /^The real sky over Ulm\. The clock shows a solar eclipse/.test(heard.text) &&
        /^Am Himmel über Ulm\. Die Uhr zeigt/.test(german[1]),
    JSON.stringify({found, heard, again, german}));
    await closePage(t, page, 'announcements');
  }

  // ---- The place chooser: a city, typed coordinates, Ulm ----
  {
    const page = await open(t);
    await chooser(page);
    const before = await page.evaluate(() => [document.getElementById('place-cities').disabled,
      document.getElementById('place-cities').textContent]);
    await page.press('Escape');
    await tell(page, '2024-04-08T19:25Z');
    await page.waitFor(() => document.getElementById('sky').dataset.at === '2024-04-08T19:25:00Z');
    await chooser(page);
    await page.evaluate(() => { document.getElementById('place-cities').value = 'Europe/Madrid'; });
    await page.click('#place-city-show');
    await page.waitFor(() => document.getElementById('sky').dataset.place === 'Europe/Madrid');
    const madrid = await page.evaluate(() => [document.getElementById('sky-title').textContent,
      document.getElementById('place-chooser').open, location.search, localStorage.getItem('ulmclock-place')]);
    check('the cities come with the sky; a city chosen is shown, in the address and remembered',
        before[0] && /loaded with the first clock/.test(before[1]) &&
        madrid[0] === 'The real sky over Madrid' && !madrid[1] && madrid[2].includes('place=Europe/Madrid') &&
        madrid[3] === 'Europe/Madrid', JSON.stringify({before, madrid}));

    // Typed coordinates: the wrong part named, marked and focused.
    const kWrong = [
      [{latitude: '95', longitude: '10'}, 'latitude', 'Latitude 95 is not between -90 and 90.'],
      [{latitude: '48', longitude: '-181'}, 'longitude', 'Longitude -181 is not between -180 and 180.'],
      [{latitude: '48', longitude: '9', height: '9500'}, 'height', 'Height 9500 is not between -500 and 9000.'],
      [{latitude: '48', longitude: '9', height: '-501'}, 'height', 'Height -501 is not between -500 and 9000.'],
      [{latitude: 'nan', longitude: '9'}, 'latitude', 'Latitude: "nan" is not a number.'],
      [{latitude: '48', longitude: '9', height: '1e3'}, 'height', 'Height: "1e3" is not a number.'],
      [{latitude: '48', longitude: ''}, 'longitude', 'Longitude is missing.'],
      [{latitude: '48', longitude: '9', zone: 'Europe/Atlantis'}, 'zone',
        'The time zone "Europe/Atlantis" is unknown to this browser.'],
    ];
    await chooser(page);
    // The hints give the limits the checks and the command line hold to.
    const hints = await page.evaluate(() => [...document.querySelectorAll('#place-typed [data-hint]')]
        .map((span) => span.textContent));
    check('typed coordinates: the hints name the limits', JSON.stringify(hints) === JSON.stringify([
      '(degrees north, \u221290 to 90)', '(degrees east, \u2212180 to 180)', '(metres, \u2212500 to 9000; empty: 0)',
      '(such as Europe/Madrid; empty: times in UT)']), hints.join(' | '));
    const wrong = [];
    for (const [fields, part, message] of kWrong) {
      const said = await page.evaluate(async (f) => {
        for (const name of ['latitude', 'longitude', 'height', 'zone']) {
          document.getElementById('place-' + name).value = f[name] || '';
        }
        // (The form is checked within the click.)
        document.getElementById('place-typed-show').click();
        return {error: document.getElementById('place-error').textContent,
          invalid: [...document.querySelectorAll('[aria-invalid="true"]')].map((e) => e.id),
          focus: document.activeElement.id, open: document.getElementById('place-chooser').open};
      }, fields);
      if (said.error !== message || said.invalid.join() !== `place-${part}` ||
          said.focus !== `place-${part}` || !said.open) {
        wrong.push(`${JSON.stringify(fields)}: ${JSON.stringify(said)}`);
      }
    }
    check(`typed coordinates: ${kWrong.length} wrong ones refused, the wrong part named, marked and focused`,
        wrong.length === 0, wrong.join('\n    '));
    // The language switch lies outside the dialog.
    const switchLanguage = async () => {
      await page.press('Escape');
      await page.click('#language');
      await chooser(page);
    };
    await switchLanguage();
    const german = await page.evaluate(() => {
      document.getElementById('place-latitude').value = '48,5';
      document.getElementById('place-longitude').value = '200';
      document.getElementById('place-typed-show').click();
      return [document.getElementById('place-error').textContent, document.getElementById('place-title').textContent];
    });
    check('in German too', german[0] === 'Länge 200 liegt nicht zwischen -180 und 180.' &&
        german[1] === 'Den Ort wählen', german.join(' | '));
    await switchLanguage();

    // Typed with the keyboard alone, a decimal comma among them; Enter shows it.
    await page.evaluate(() => {
      for (const name of ['latitude', 'longitude', 'height', 'zone']) document.getElementById('place-' + name).value = '';
      document.getElementById('place-latitude').focus();
    });
    for (const [i, text] of ['40,7128', '-74.006', '10', 'America/New_York'].entries()) {
      if (i) await page.press('Tab');
      await page.type(text);
    }
    await page.press('Enter');
    const typedPlace = '40.7128,-74.006,10,America/New_York';
    await page.waitFor((want) => document.getElementById('sky').dataset.place === want, typedPlace);
    const typed = await panelNow(page);
    check('coordinates typed with the keyboard are shown, with their zone',
        typed.title === 'The real sky over 40.7128° N, 74.006° W' &&
        typed.where.includes('time zone America/New_York') &&
        (await page.evaluate(() => location.search)).includes(`place=${typedPlace}`), JSON.stringify(typed));

    // Remembered: the address without ?place= shows it again.
    await page.goto(`${t.site.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    const kept = await page.evaluate(() => [document.getElementById('sky').dataset.place, location.search]);
    check('the choice is remembered and appears in the address', kept[0] === typedPlace &&
        kept[1].includes(`place=${typedPlace}`), kept.join(' | '));

    await chooser(page);
    await page.click('#place-ulm');
    await page.waitFor(() => document.getElementById('sky').dataset.place === 'ulm');
    check('Ulm\'s town hall chosen again', (await page.evaluate(() => location.search)).includes('place=ulm') &&
        (await panelNow(page)).title === 'The real sky over Ulm');
    await closePage(t, page, 'chooser');
  }

  // ---- My location ----
  if (browser.cannot('geolocation')) {
    skip('my location: a refusal said plainly, a location shown with the browser\'s zone',
        browser.cannot('geolocation'));
    // What the page can do there: say that the browser has not answered.
    const page = await open(t);
    await chooser(page);
    await page.click('#place-here');
    await page.waitFor(() => /not answered yet/.test(document.getElementById('place-status').textContent),
        null, {timeout: 25000});
    check('my location, unanswered by the browser, said plainly after a while', true);
    await closePage(t, page, 'my location');
  } else {
    const page = await open(t, '', {timezone: 'Europe/Berlin'});
    await page.geolocation(null);
    await chooser(page);
    await page.click('#place-here');
    await page.waitFor(() => /not allowed/.test(document.getElementById('place-status').textContent));
    check('my location refused: said plainly', true);
    await page.geolocation({latitude: 48.4213, longitude: 9.9558});
    await page.click('#place-here');
    await page.waitFor(() => document.getElementById('sky').dataset.place.startsWith('48.42,'));
    const here = await page.evaluate(() => [document.getElementById('sky').dataset.place,
      Intl.DateTimeFormat().resolvedOptions().timeZone, document.getElementById('sky-title').textContent,
      localStorage.getItem('ulmclock-place')]);
    await page.reload();
    await waitForWait(page, 1);
    const again = await page.evaluate(() => [document.getElementById('sky-title').textContent, location.search]);
    check('my location: rounded, with the browser\'s zone, in the address, remembered as my location',
        /^48\.42,9\.96(,-?[\d.]+)?,Europe\/Berlin$/.test(here[0]) && here[1] === 'Europe/Berlin' &&
        here[2] === 'The real sky over your location' && here[3] === 'here:' + here[0] &&
        again[0] === 'The real sky over your location' && again[1].includes('place=' + here[0]),
    JSON.stringify({here, again}));
    await closePage(t, page, 'my location');
  }

  // ---- My location's height, as a browser may report it ----
  // The browser's answer stands in for its own (no driver sets a height):
  // a height beyond the sky's limits (an aircraft's) is bounded by them, one
  // not known left out; the location is taken either way.
  {
    const page = await open(t, '', {timezone: 'Europe/Berlin'});
    const wrong = [];
    for (const [altitude, written] of [[10668, '48.42,9.96,9000,Europe/Berlin'],
      [-1200.4, '48.42,9.96,-500,Europe/Berlin'], [479.6, '48.42,9.96,480,Europe/Berlin'],
      [null, '48.42,9.96,Europe/Berlin'], [Number.NaN, '48.42,9.96,Europe/Berlin'],
      [Number.POSITIVE_INFINITY, '48.42,9.96,Europe/Berlin']]) {
      await page.evaluate((a) => {
        const coords = {latitude: 48.4213, longitude: 9.9558, altitude: a === 'NaN' ? NaN : a === 'inf' ? Infinity : a};
        Object.defineProperty(navigator.geolocation, 'getCurrentPosition',
            {configurable: true, value: (answer) => setTimeout(() => answer({coords, timestamp: Date.now()}))});
        document.getElementById('sky').dataset.place = '';
      }, Number.isNaN(altitude) ? 'NaN' : altitude === Number.POSITIVE_INFINITY ? 'inf' : altitude);
      // (A location refused leaves the chooser open, saying why.)
      if (!await page.evaluate(() => document.getElementById('place-chooser').open)) await chooser(page);
      await page.click('#place-here');
      await page.waitFor(() => document.getElementById('sky').dataset.place !== '', null, {timeout: 10000})
          .catch(() => {});
      const shown = await page.evaluate(() => [document.getElementById('sky').dataset.place,
        document.getElementById('sky-title').textContent, document.getElementById('place-status').textContent]);
      if (shown[0] !== written || shown[1] !== 'The real sky over your location') {
        wrong.push(`${altitude} m: ${shown.join(' | ')}`);
      }
    }
    check('my location: a height beyond the limits bounded, one not known left out, the place taken',
        wrong.length === 0, wrong.join('\n    '));
    await closePage(t, page, 'my location\'s height');
  }

  // ---- ?place= read, refused, and carried by a link ----
  {
    const refused = [];
    for (const [query, note] of [['95,10', 'Latitude 95 is not between -90 and 90.'],
      ['48,9,nan', 'Height: "nan" is not a number.'], ['48,9,10,20', 'The time zone "20" is unknown to this browser.'], ['48', 'Write latitude,longitude[,height][,zone].'],
      ['Europe/Atlantis', 'No city of the time zone Europe/Atlantis is known.'],
      // A link cannot pose as the visitor's own location.
      ['here:40.71,-74.01,0,America/New_York', '"My location" is the browser\'s own; a link cannot give it.']]) {
      // The page at the moment in one load: a new load has the address the
      // page wrote without the place it refused.
      const page = await open(t, `&place=${query}${momentKeys('2015-03-20T09:45Z')}`);
      await waitForWait(page, 7);
      await page.waitFor(() => document.getElementById('sky').dataset.at !== '');
      const shown = await page.evaluate(() => [document.getElementById('note').textContent,
        document.getElementById('sky').dataset.place]);
      if (shown[0] !== `The place in the address (?place=) is not used: ${note}` || shown[1] !== 'ulm') {
        refused.push(`${query}: ${shown.join(' | ')}`);
      }
      await closePage(t, page, `?place=${query}`);
    }
    check('a ?place= that cannot be used is named and Ulm shown', refused.length === 0, refused.join('\n    '));

    const keys = encodeURIComponent('\n2024\n4\n8\n19:25\n\n');
    const page = await open(t, `&place=America/New_York&keys=${keys}`);
    await page.waitFor(() => document.getElementById('sky').dataset.at === '2024-04-08T19:25:00Z');
    await page.click('#copy-link');
    await page.waitFor(() => document.getElementById('link') !== null);
    const link = await page.evaluate(() => document.getElementById('link').href);
    const shown = await panelNow(page);
    const other = await browser.newPage();
    await other.goto(link);
    await other.waitFor(() => document.getElementById('sky').dataset.at === '2024-04-08T19:25:00Z');
    const replayed = await panelNow(other);
    check('a link carries the place: it shows the same panel', link.includes('&place=America/New_York&keys=') &&
        JSON.stringify(replayed) === JSON.stringify(shown), `${link}\n    ${JSON.stringify(replayed)}`);
    await closePage(t, other, 'the link');
    await closePage(t, page, 'link');
  }

  // ---- Screenshots: the panel under the picture at its width on a phone,
  // beside it on a wide screen ----
  const kDevices = {phone: {...kPhone, viewport: {width: 390, height: 844}},
    desktop: {viewport: {width: 1920, height: 1080}}};
  const kShots = [
    {name: 'new-york', place: 'America/New_York', keys: '\n2024\n4\n8\n19:25\n\n', at: '2024-04-08T19:25:00Z'},
    {name: 'sydney', place: 'Australia/Sydney', keys: '\n2022\n11\n8\n10:59\n\n', at: '2022-11-08T10:59:00Z'},
    {name: 'my-location', here: {latitude: 48.4213, longitude: 9.9558}, keys: '\n2015\n3\n20\n09:45\n\n',
      at: '2015-03-20T09:45:00Z'},
  ];
  for (const [device, options] of Object.entries(kDevices)) {
    if (options.touch && browser.cannot('phone')) {
      skip(`screenshots on a ${device}`, browser.cannot('phone'));
      continue;
    }
    for (const shot of kShots) {
      if (shot.here && browser.cannot('geolocation')) {
        skip(`${device}: screenshot of my location`, browser.cannot('geolocation'));
        continue;
      }
      const page = await browser.newPage({...options, locale: 'en-US', timezone: 'Europe/Berlin'});
      const place = shot.place ? `&place=${shot.place}` : '';
      await page.goto(`${t.site.url}?date=05-09-2024${place}&keys=${encodeURIComponent(shot.keys)}`);
      await page.waitFor((want) => document.getElementById('sky').dataset.at === want, shot.at);
      if (shot.here) {
        await page.geolocation(shot.here);
        await chooser(page);
        await page.click('#place-here');
        await page.waitFor(() => document.getElementById('sky').dataset.place.startsWith('48.42,'));
      }
      // The picture fitted anew: the layout the same over two frames.
      const layout = await page.evaluate(async () => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
        const now = () => JSON.stringify([box('screen'), box('sky')]);
        for (let last = null; now() !== last;) {
          last = now();
          await frame();
          await frame();
        }
        const [p, s] = [box('screen'), box('sky')];
        const view = document.documentElement.clientWidth;
        return {picture: [p.left, p.right, p.top, p.bottom], panel: [s.left, s.right, s.top, s.bottom],
          view, height: document.documentElement.clientHeight};
      });
      const [pl, pr, pt, pb] = layout.picture;
      const [sl, sr, st, sb] = layout.panel;
      const width = Math.min(pr - pl, layout.view - 30);
      const file = path.join(outDir, `${device}-${shot.name}.png`);
      await page.screenshot(file);
      if (device === 'phone') {
        check(`${device}, ${shot.name}: the panel under the picture, centred, at its width ` +
            `(${path.relative(root, file)})`, st >= pb && Math.abs(sr - sl - width) <= 2 &&
            Math.abs((sl + sr) / 2 - (pl + pr) / 2) <= 2 && sl >= 15, JSON.stringify(layout));
      } else {
        check(`${device}, ${shot.name}: the panel beside the picture, its top at the picture's, within ` +
            `the screen (${path.relative(root, file)})`, sl >= pr && Math.abs(st - pt) <= 8 &&
            sr <= layout.view - 15 && sb <= layout.height + 0.5, JSON.stringify(layout));
      }
      if (shot.name === 'sydney') {
        // The chooser, a wrong latitude typed.
        await chooser(page);
        await page.evaluate(() => {
          document.getElementById('place-latitude').value = '-95';
          document.getElementById('place-longitude').value = '151.2';
          document.getElementById('place-typed-show').click();
        });
        await page.screenshot(path.join(outDir, `${device}-chooser.png`));
      }
      await closePage(t, page, `${device}, ${shot.name}`);
    }
  }
}
