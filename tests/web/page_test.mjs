// The page around the picture: what a visitor who does not read German, a
// screen reader, a visitor without network and one who sends a link get.
// Each check prints one line.
import {cpSync, readFileSync, readdirSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {
  canvasRgb, counts, e2eScripts, parseScript, pngRgb, root, runNative, serveSite, typeLine, until,
  waitForWait,
} from './page_driver.mjs';

const siteDir = path.join(root, 'build-web/site');

const lastPng = (dir) => path.join(dir, readdirSync(dir).filter((f) => f.endsWith('.png')).sort().pop());

const typeLines = async (page, text) => {
  for (const line of parseScript(text)) {
    const before = await counts(page);
    await typeLine(page, line);
    await waitForWait(page, before.waits + 1);
  }
};

// The replay of ?keys= has ended and the program waits (or has ended).
async function replayed(page, timeout = 60000) {
  await page.waitFor(() => document.getElementById('screen').dataset.replay === 'done', null,
      {polling: 10, timeout});
  return counts(page);
}

const visible = (page, selector) =>
  page.evaluate((s) => document.querySelector(s).getClientRects().length > 0, selector);

// Closes a page after checking it logged nothing.
async function close({check}, page, what) {
  const messages = await page.messages();
  if (messages.length) check(`${what}: no page error or console message`, false, messages.join('\n    '));
  await page.close();
}

export default async function around(t) {
  const {browser, site, check, skip, outDir} = t;
  let nativeRuns = 0;
  // The native program's last snapshot for a script text, as RGB bytes.
  const nativeLast = (date, script) =>
    pngRgb(lastPng(runNative(date, script, path.join(outDir, `native-${++nativeRuns}`))));

  // ---- The first visit: every request answered; then offline ----
  {
    const copy = path.join(outDir, 'site-offline');
    cpSync(siteDir, copy, {recursive: true});
    const served = await serveSite(copy);
    const page = await browser.newPage();
    await page.goto(`${served.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // Wait until the icon and the manifest have been asked for.
    await until(() => ['/icon-192.png', '/manifest.webmanifest']
        .every((file) => served.requests().some((r) => r.path === file)));
    const failures = served.requests().filter((r) => r.status >= 400).map((r) => `${r.path} (${r.status})`);
    check('a page load without a failed request', failures.length === 0, failures.join(', '));

    // The server gone, as without network.
    const intro = nativeLast('05-09-2024', '');
    served.stop();
    await page.reload();
    await waitForWait(page, 1, 15000).catch(() => null);
    const offline = await counts(page);
    check('offline after one visit the introduction appears',
        offline.waits === 1 && intro.equals(await canvasRgb(page)), `waits ${offline.waits}`);
    // The reading guide's picture, which the page loads only when the guide
    // is opened, is kept all the same.
    const picture = await page.evaluate(() => fetch('hand-errors.png')
        .then(async (r) => (r.ok ? (await r.blob()).size : -r.status)).catch(() => 0));
    check('offline the reading guide\'s picture comes from the cache', picture > 1000, `${picture}`);
    await close(t, page, 'offline');
  }

  // (A new version deployed, partly and wholly, and a rollback: deploy_test.mjs.)

  // ---- Opened from disk ----
  {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
    const text = await page.text('#from-disk');
    check('from disk the page says how to serve it, in German and English',
        await visible(page, '#from-disk') && /Webserver/.test(text) &&
        /web server/.test(text) && text.includes('python3 -m http.server') &&
        text.includes('scripts/web'), text);
    await page.close();
  }

  // ---- ?pace= read by the program's rule ----
  // Decimal digits with a point, or max, within the program's limits, as
  // the command line's --pace; anything else leaves the pace at max.
  {
    const wrong = [];
    for (const [asked, value] of [['48', '48'], ['0.5', '0.5'], ['max', 'max'], ['0x10', 'max'], ['0x30', 'max'],
      ['%2048', 'max'], ['1e2', 'max'], ['%2B48', 'max'], ['48%20', 'max'], ['-48', 'max'],
      ['1000001', 'max'], ['Infinity', 'max'], ['', 'max']]) {
      const page = await browser.newPage();
      await page.goto(`${site.url}?date=05-09-2024&pace=${asked}`);
      await waitForWait(page, 1);
      const shown = await page.evaluate(() => document.getElementById('pace').value);
      if (shown !== value) wrong.push(`?pace=${asked}: ${shown}, not ${value}`);
      await page.close();
    }
    check('?pace= taken only as the program reads a pace, else ignored', wrong.length === 0,
        wrong.join('\n    '));
  }

  // ---- Screen readers and the help line ----
  for (const [locale, want] of [
    ['en-US', {intro: /Press Enter to start/, year: /year is asked.*minus/, lang: 'en',
      pace: ['Search pace', '1 day/s', '100 steps/s']}],
    ['de-DE', {intro: /Enter drücken, um zu starten/, year: /Gefragt ist das Jahr.*Minus/, lang: 'de',
      pace: ['Tempo der Suche', '1 Tag/s', '100 Schritte/s']}],
  ]) {
    const page = await browser.newPage({locale});
    await page.goto(`${site.url}?date=05-09-2024&pace=100`);
    await waitForWait(page, 1);
    const help = () => page.text('#help');
    const atIntro = await help();
    await typeLines(page, '\n');
    const atYear = await help();
    check(`help line in a ${locale} browser at the introduction and at the year`,
        want.intro.test(atIntro) && want.year.test(atYear) &&
        (await page.attribute('#help', 'lang')) === want.lang, `"${atIntro}", "${atYear}"`);
    const pace = await page.evaluate(() => [document.getElementById('pace-control').firstChild.textContent,
      ...Array.from(document.getElementById('pace').options, (o) => o.textContent)]);
    check(`pace control in a ${locale} browser`, pace[0].trim() === want.pace[0] &&
        pace.includes(want.pace[1]) && pace.includes(want.pace[2]), pace.join(' | '));
    if (locale === 'en-US') {
      const year = 'Jahr eingeben JJJJ - für vor Christus ( 2024 ); ?';
      if (browser.cannot('accessibility')) {
        skip('the accessibility tree holds the year question as text', browser.cannot('accessibility'));
      } else {
        const texts = await page.accessibleNames();
        check('the accessibility tree holds the year question as text',
            texts.some((x) => x.includes(year)), texts.filter((x) => /Jahr/.test(x)).join(' | '));
      }
      await page.click('#language');
      check('the language switch turns the help line German',
          /Gefragt ist das Jahr/.test(await help()));
      // The keys go back to the program after the click. A time in the wrong
      // format twice: the message is printed, and heard, each time.
      await typeLines(page, '2015\n3\n20\n1\n1\n');
      const again = await page.text('#dialogue');
      check('a message printed again is heard again, with the prompt',
          /Format beachten!/.test(again) && /GMT-Zeit eingeben/.test(again) &&
          !/Tag eingeben/.test(again), again);
      await typeLines(page, '09:45\n\n');
      const label = await page.attribute('#screen', 'aria-label');
      check('the picture\'s label names the moment shown',
          (await page.attribute('#screen', 'role')) === 'img' &&
          label.includes('20.3.2015') && label.includes('09:45 GMT'), label);
      const live = await page.text('#dialogue');
      // The program hands over its dialogue's lines, not the dial's numerals.
      check('the live region has the new lines and the prompt, not the dial\'s numerals',
          /Astronomische Uhr Ulm/.test(live) && /20\. 3\.2015/.test(live) && /Partielle/.test(live) &&
          /N = neu, B = bewegen/.test(live) && !/Jahr eingeben/.test(live) &&
          !/(^|\s)(0[2468]|1[02468]|2[024])(\s|$)/.test(live), live);
    }
    await close(t, page, `${locale} browser`);
  }

  // ---- The year's help: its year before Christ typed as it says ----
  // The clock counts the years with a year 0: the help line's example,
  // typed, is the year it names, as the panel of the real sky writes it
  // (its eclipse of 25 October in that year).
  for (const [locale, example, era] of [['en-US', /for (\d+) BC type (-\d+)\./, 'BC'],
    ['de-DE', /für (\d+) v\. Chr\. (-\d+) eingeben\./, 'v. Chr.']]) {
    const page = await browser.newPage({locale});
    await page.goto(`${site.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    await typeLines(page, '\n');
    const help = await page.text('#help');
    const [, bc, typed] = help.match(example) || [];
    if (!typed) {
      check(`${locale}: the year's help names a year before Christ and what to type`, false, help);
    } else {
      await typeLines(page, `${typed}\n10\n25\n10:30\n\n`);
      await page.waitFor((e) => document.getElementById('sky-words').textContent.includes(e), era);
      const words = await page.text('#sky-words');
      check(`${locale}: the year's help "${bc} ${era}: ${typed}" is what the clock shows`,
          words.includes(` ${bc} ${era}`) && !words.includes(` ${Number(bc) + 1} ${era}`), words);
    }
    await close(t, page, `${locale}: the year's help`);
  }

  // ---- The help line and the program's state at every prompt ----
  // Each kind of prompt, the running search ('search') among them, as the
  // help line explains it in each language; at each wait the page's
  // 'ulmclock:state' event names the prompt, with the moment while a clock
  // is on the screen.
  const kHelp = {
    en: {introduction: /Press Enter to start/, year: /year is asked/, month: /month is asked/,
      day: /day of the month is asked/, time: /time of day in GMT is asked/,
      start: /draws the clock for this moment/, choice: /a new date/,
      direction: /search forwards in time/, found: /^An eclipse/, pause: /search is paused/,
      ending: /come to its end/, search: /searching for an eclipse/},
    de: {introduction: /Enter drücken, um zu starten/, year: /Gefragt ist das Jahr/,
      month: /Gefragt ist der Monat/, day: /Gefragt ist der Tag/, time: /Gefragt ist die Uhrzeit/,
      start: /zeichnet die Uhr für diesen Zeitpunkt/, choice: /ein neues Datum/,
      direction: /sucht vorwärts in der Zeit/, found: /^Eine Finsternis/,
      pause: /Suche ist angehalten/, ending: /am Ende/, search: /sucht eine Finsternis/},
  };
  for (const [locale, lang] of [['en-US', 'en'], ['de-DE', 'de']]) {
    const page = await browser.newPage({locale});
    await page.beforeLoad(() => {
      window.states = [];
      window.addEventListener('ulmclock:state', (e) => window.states.push(e.detail));
    });
    const seen = {};
    // The help line and the state now, which should be of prompt `kind`.
    const see = async (kind) => {
      const [text, last] = await page.evaluate(() => [document.getElementById('help').textContent,
        window.states[window.states.length - 1] || null]);
      // WebKit's driver installs the listener only once the page has loaded,
      // which may be after the introduction's one state.
      const late = last === null && kind === 'introduction' && browser.name === 'webkit';
      const ok = (late || (last !== null && last.prompt === (kind === 'search' ? null : kind))) &&
          kHelp[lang][kind].test(text);
      if (!ok) {
        check(`${locale}: the help line and the state at the ${kind} prompt`, false,
            `"${text}", ${JSON.stringify(last)}`);
      }
      seen[kind] = (seen[kind] ?? true) && ok;
    };
    // Types the lines one by one, seeing each prompt waiting.
    const typeSeeing = async (text, kinds) => {
      const lines = parseScript(text);
      for (let i = 0; i < lines.length; ++i) {
        await see(kinds[i]);
        const before = await counts(page);
        await typeLine(page, lines[i]);
        await waitForWait(page, before.waits + 1);
      }
    };
    await page.goto(`${site.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    await typeSeeing('\n2015\n3\n20\n09:45\n\nN\n\n\n\n\n\nB\n+\n',
        ['introduction', 'year', 'month', 'day', 'time', 'start', 'choice', 'year', 'month', 'day',
          'time', 'start', 'choice', 'direction']);
    await see('found');
    const states = await page.evaluate(() => window.states);
    const epoch = states.find((s) => s.prompt === 'choice');
    check(`${locale}: the state names the moment the clock shows`,
        Object.entries({year: 2015, month: 3, day: 20, hours: 9.75, jd: 2457101.90625})
            .every(([key, value]) => epoch.moment[key] === value) &&
        states.every((s) => (s.moment === null) === ['introduction', 'year', 'month', 'day', 'time',
          'start', 'direction'].includes(s.prompt)) &&
        states.some((s) => s.prompt === null && s.moment !== null),
    `${JSON.stringify(epoch)}; states: ${states.map((s) => `${s.prompt}${s.moment ? '+' : ''}`).join(' ')}`);
    await typeSeeing('S\n', ['found']);
    await see('ending');
    // A search that never ends (the clock stands still), paused with Enter.
    // Typed, with the listener in place from the page's start on in every
    // engine: the standing clock tells its moment only once.
    await page.goto(`${site.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    await typeLines(page, '\n\n\n\n\n\nB\n');
    await typeLine(page, parseScript('x\n')[0]);
    await page.waitFor(() => Number(document.getElementById('screen').dataset.polls) > 30);
    await page.waitFor(() => window.states.length > 0 && window.states.at(-1).prompt === null);
    await see('search');
    const waits = (await counts(page)).waits;
    await page.press('Enter');
    await waitForWait(page, waits + 1);
    await see('pause');
    const missing = Object.keys(kHelp[lang]).filter((kind) => seen[kind] !== true);
    check(`${locale}: the help line and the state at every prompt and in the search`,
        missing.length === 0, `not seen right: ${missing.join(', ')}`);
    await close(t, page, `${locale}: every prompt`);
  }

  // ---- The label and the picture's name carry the moment, for any year ----
  {
    const page = await browser.newPage({locale: 'de-DE'});
    await page.goto(`${site.url}?date=05-09-2024&keys=${encodeURIComponent('\n10000\n1\n1\n\n\n')}`);
    await replayed(page);
    const label = await page.attribute('#screen', 'aria-label');
    check('the label of a clock in the year 10000', label.endsWith(' am 1.1.10000 um 13:00 GMT'), label);
    if (browser.cannot('download')) {
      skip('the picture\'s name of a clock in the year 10000', browser.cannot('download'));
    } else {
      const file = await page.download('#save-picture', outDir);
      check('the picture\'s name of a clock in the year 10000',
          path.basename(file) === 'ulmclock-10000-01-01-1300.png', path.basename(file));
    }
    await close(t, page, 'year 10000');
  }

  // ---- ?keys= replays as the headless tool types ----
  {
    const page = await browser.newPage({viewport: {width: 1200, height: 1000}});
    for (const {name, date} of e2eScripts()) {
      const text = readFileSync(path.join(root, 'tests/e2e', name + '.keys'), 'utf8');
      const dir = runNative(date, text, path.join(outDir, name));
      const pngs = readdirSync(dir).filter((f) => f.endsWith('.png')).sort();
      await page.goto(`${site.url}?date=${date}&keys=${encodeURIComponent(text)}`);
      await replayed(page);
      // The script's last key may still be on its way to the last wait.
      await waitForWait(page, pngs.length);
      check(`?keys= of ${name} shows the native last snapshot`,
          pngRgb(path.join(dir, pngs[pngs.length - 1])).equals(await canvasRgb(page)));
    }
    await close(t, page, '?keys=');
  }

  // ---- A link's pause holds without holding the page ----
  {
    // The page's display frames from now on (window.ulmFrames, the times of
    // its requestAnimationFrame callbacks) and, for each key, the time from
    // its keydown to the first frame after it: how soon the page answers. A
    // page that holds the browser once the key is queued draws no frame
    // meanwhile, nor takes the next key.
    const watchFrames = (page) => page.evaluate(() => {
      window.ulmFrames = [];
      window.ulmAnswers = [];
      const frame = () => {
        window.ulmFrames.push(performance.now());
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      window.addEventListener('keydown', () => {
        const down = performance.now();
        window.ulmKeyDown = down;
        requestAnimationFrame(() => window.ulmAnswers.push(performance.now() - down));
      }, true);
    });
    const frameFigures = (page) => page.evaluate(() => {
      const f = window.ulmFrames;
      const gaps = f.slice(1).map((at, i) => at - f[i]).sort((a, b) => a - b);
      return {frame: gaps[Math.floor(gaps.length / 2)] || 0, longest: gaps[gaps.length - 1] || 0,
        answers: window.ulmAnswers.slice()};
    });
    const kPause = 4;
    const script = `{wait ${kPause}}\n\n`;
    const page = await browser.newPage();
    await page.goto(`${site.url}?date=05-09-2024&keys=${encodeURIComponent(script)}`);
    await waitForWait(page, 1);
    await watchFrames(page);
    // Waits for `fn(arg)` in the page; fails saying what did not come.
    const waitInPage = (what, fn, arg = null) => page.waitFor(fn, arg, {polling: 10, timeout: 30000})
        .catch((e) => { throw new Error(`at a link's pause, ${what} within 30 s (${e.message})`); });
    // Enough frames drawn before the first key to tell a frame's length.
    await waitInPage('no 12 frames drawn', () => window.ulmFrames.length >= 12);
    // Keys typed during the pause: each answered at the next frame or two,
    // the pause held on, the keys dropped (the year prompt shows its
    // default, as the headless tool's). The figures are told; the check's
    // bound, a quarter of a second to the answer and half a second between
    // frames, leaves a loaded machine its hiccups and still tells a page
    // that spins (which held the keys for seconds) from one that answers.
    const presses = [];
    for (const [i, key] of ['5', 'Enter', '7'].entries()) {
      const begun = Date.now();
      await page.press(key);
      presses.push(Date.now() - begun);
      // The key answered, and the page drawing on after it, before the next.
      await waitInPage(`the key "${key}" not answered, nor 3 frames drawn after it`,
          (n) => window.ulmAnswers.length >= n &&
              window.ulmFrames.filter((at) => at > window.ulmKeyDown).length >= 3, i + 1);
    }
    const during = await counts(page);
    const figures = await frameFigures(page);
    const frame = Math.max(figures.frame, 1000 / 60);
    const slowest = Math.max(...figures.answers);
    check(`a key typed during a link's {wait ${kPause}} is answered at once ` +
        `(${figures.answers.map((a) => a.toFixed(1)).join(', ')} ms to the next frame; ` +
        `a frame ${frame.toFixed(1)} ms, the longest gap between frames ` +
        `${figures.longest.toFixed(1)} ms; the driver's presses ${presses.join(', ')} ms)`,
        figures.answers.length === 3 && slowest <= 250 && figures.longest <= 500);
    check('the pause holds while keys are typed', during.waits === 1, `waits ${during.waits}`);
    await replayed(page);
    await waitForWait(page, 2);
    check('the keys typed during the pause are dropped',
        nativeLast('05-09-2024', script).equals(await canvasRgb(page)));
    await close(t, page, 'a link\'s pause');
  }

  // ---- A link's key script is bounded ----
  {
    // Dialogues, one after the other, and a pause of 0 seconds written with
    // as many zeros as bring the script to 4096 bytes.
    let text = '\n2015\n3\n20\n09:45\n\n';
    while (text.length + 24 + 9 <= 4096) text += 'N\n2015\n3\n20\n09:45\n\n';
    const longest = text + '{wait ' + '0'.repeat(4096 - text.length - 8) + '}\n';
    const page = await browser.newPage();
    const started = Date.now();
    await page.goto(`${site.url}?date=05-09-2024&keys=${encodeURIComponent(longest)}`);
    const at = await replayed(page);
    const seconds = (Date.now() - started) / 1000;
    check(`a link's key script of 4096 bytes is typed (${at.waits} input waits, ` +
        `${seconds.toFixed(2)} s from the address to the last)`,
        longest.length === 4096 && nativeLast('05-09-2024', longest).equals(await canvasRgb(page)));
    // The session goes on past what a link carries: "Copy link" says so and
    // makes no link.
    for (let i = 0; i < 4; ++i) await typeLines(page, 'N\n2015\n3\n20\n09:45\n\n');
    await page.evaluate(() => document.getElementById('note').replaceChildren());
    await page.click('#copy-link');
    await page.waitFor(() => document.getElementById('note').textContent !== '');
    const refusal = await page.text('#note');
    const linked = await page.evaluate(() => document.getElementById('link') !== null);
    check('"Copy link" of a session longer than a link carries says so and makes none',
        /\d{4} bytes, a link carries at most 4096\./.test(refusal) && !linked, `"${refusal}"`);
    await page.goto(`${site.url}?date=05-09-2024&keys=${encodeURIComponent(longest + '0')}`);
    await waitForWait(page, 1);
    const note = await page.text('#note');
    const waits = (await counts(page)).waits;
    check('one of 4097 bytes is not typed, the page names the limit',
        note.includes('4097') && note.includes('4096') && waits === 1, `"${note}", waits ${waits}`);
    await close(t, page, 'a link\'s key script bounded');
  }

  // ---- The link's line speaks the page's language ----
  {
    const page = await browser.newPage({locale: 'en-US'});
    await page.goto(`${site.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    await page.click('#copy-link');
    await page.waitFor(() => document.getElementById('link') !== null);
    const line = () => page.evaluate(() => {
      const note = document.getElementById('note');
      return {text: note.textContent, lang: note.lang, link: document.getElementById('link').href};
    });
    const english = await line();
    await page.click('#language');
    const german = await line();
    check('the link\'s line follows the language switch, its link kept',
        /^(Link copied|Copy this link): http/.test(english.text) && english.lang === 'en' &&
        /^(Link kopiert|Diesen Link kopieren): http/.test(german.text) && german.lang === 'de' &&
        german.link === english.link, JSON.stringify([english, german]));
    await close(t, page, 'the link\'s line');
  }

  // ---- A link to the moment shown ----
  {
    const tab = await browser.newPage();
    // A day a second until the pause: at full speed the search may reach the
    // eclipse before the Enter that pauses it arrives.
    await tab.goto(`${site.url}?date=05-09-2024&pace=48`);
    await waitForWait(tab, 1);
    // By hand: a search paused with Enter (the picture shows the step it
    // stopped at), then on to the eclipse. The link is the one the page
    // shows; the clipboard must hold it too, where the engine lets a test
    // read it.
    let clipboardChecked = false;
    const copied = async (page) => {
      await page.evaluate(() => document.getElementById('note').replaceChildren());
      await page.click('#copy-link');
      await page.waitFor(() => document.getElementById('link') !== null);
      const shown = await page.evaluate(() => document.getElementById('link').href);
      if (!clipboardChecked) {
        clipboardChecked = true;
        if (browser.cannot('clipboard')) {
          skip('Copy link puts the link on the clipboard', browser.cannot('clipboard'));
        } else {
          const text = await page.clipboard();
          check('Copy link puts the link on the clipboard', text === shown, `"${text}"`);
        }
      }
      return shown;
    };
    const keysOf = (href) => decodeURIComponent(new URL(href).search.split('keys=')[1]);
    const other = await browser.newPage();
    const replaysTo = async (href, picture) => {
      await other.goto(href);
      await replayed(other);
      return picture.equals(await canvasRgb(other));
    };
    await typeLines(tab, '\n2015\n5\n1\n\n\nB\n');
    await typeLine(tab, parseScript('+\n')[0]);
    await tab.waitFor(() => Number(document.getElementById('screen').dataset.polls) > 20);
    const waits = (await counts(tab)).waits;
    await tab.press('Enter');
    await waitForWait(tab, waits + 1);
    const paused = await canvasRgb(tab);
    const pausedLink = await copied(tab);
    check('a link copied at a pause replays to the same step',
        /\{after \d+\}\n$/.test(keysOf(pausedLink)) && await replaysTo(pausedLink, paused),
        keysOf(pausedLink));
    await tab.evaluate(() => { document.getElementById('pace').value = 'max'; });
    await typeLines(tab, 'B\n');
    const found = await canvasRgb(tab);
    const href = await copied(tab);
    const script = keysOf(href);
    check('the copied link at the eclipse replays to the same picture',
        await replaysTo(href, found), script);
    // Keys typed by hand go on from there.
    await typeLines(other, 'S\n');
    check('keys typed after the replay go on from there',
        nativeLast('05-09-2024', script + 'S\n').equals(await canvasRgb(other)));
    // The picture as a PNG.
    if (browser.cannot('download')) {
      skip('the saved picture is the canvas, 640 x 480', browser.cannot('download'));
    } else {
      const file = await tab.download('#save-picture', outDir);
      check('the saved picture is the canvas, 640 x 480',
          /^ulmclock-2015-09-\d\d-\d{4}\.png$/.test(path.basename(file)) && pngRgb(file).equals(found),
          path.basename(file));
    }

    // A link made while the search runs pauses it at the step shown. (Any
    // answer but + and - lets the clock stand still: the search never ends.)
    await tab.goto(`${site.url}?date=05-09-2024`);
    await waitForWait(tab, 1);
    await typeLines(tab, '\n1999\n1\n1\n\n\nB\n');
    await typeLine(tab, parseScript('x\n')[0]);
    await tab.waitFor(() => Number(document.getElementById('screen').dataset.polls) > 30);
    const running = await copied(tab);
    check('a link made during the search pauses it there',
        /\{after \d+\}\n$/.test(keysOf(running)) &&
        await replaysTo(running, nativeLast('05-09-2024', keysOf(running))), keysOf(running));

    // While the page is hidden the search waits, and goes on as before.
    const setHidden = (hidden) => tab.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible',
        configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // Hidden, the search stops at its next key poll: the page then keeps the
    // program until it is shown again, listening for the page's visibility.
    // Seen parked, or (a browser that draws no frames for a page in the
    // background may hold the search before) not parked after turns enough
    // for a running search to take many steps: it is woken by the same
    // messages.
    const turns = (n) => tab.evaluate(async (count) => {
      const parked = window.ulmParked.then(() => 'parked');
      for (let i = 0; i < count; ++i) {
        const turn = new Promise((resolve) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = resolve;
          channel.port2.postMessage(0);
        });
        if (await Promise.race([parked, turn]) === 'parked') break;
      }
    }, n);
    await tab.evaluate(() => {
      window.ulmParked = new Promise((resolve) => {
        const add = document.addEventListener;
        document.addEventListener = function (type, ...rest) {
          if (type === 'visibilitychange') resolve();
          return add.call(this, type, ...rest);
        };
      });
    });
    await setHidden(true);
    await turns(1000);
    const stopped = (await counts(tab)).polls;
    await tab.evaluate(() => { window.ulmParked = new Promise(() => {}); });
    await turns(100);
    const still = (await counts(tab)).polls;
    await setHidden(false);
    await tab.waitFor((p) => Number(document.getElementById('screen').dataset.polls) > p + 30, still);
    check('a hidden page\'s search waits and goes on', still === stopped, `${stopped} -> ${still}`);
    await close(t, other, 'replayed links');
    await close(t, tab, 'links');
  }

  // ---- The clock at the present minute: ?date=now and the "Now" button ----
  {
    // The page's system clock, fixed by the test: Date.now() answers
    // window.ulmTestNow, and the page's state is kept as window.ulmWhere.
    // (WebKit's driver runs this only once the page has loaded; the program
    // then follows the new minute within a second, as after a jump of the
    // clock.)
    const fixClock = () => {
      if (window.ulmTestNow !== undefined) return;
      window.ulmTestNow = Date.UTC(2024, 3, 8, 18, 17, 40);
      Date.now = () => window.ulmTestNow;
      window.addEventListener('ulmclock:state', (e) => { window.ulmWhere = e.detail; });
    };
    const atMinute = (page, time) => page.waitFor((want) => {
      const w = window.ulmWhere;
      return w && w.prompt === 'choice' && w.moment && w.moment.time === want &&
        document.getElementById('sky').dataset.at === `2024-04-08T${want}:00Z`;
    }, time, {polling: 20, timeout: 30000});
    const typedTo = (time) => `\n2024\n4\n8\n${time}\n\n`;

    const page = await browser.newPage();
    await page.beforeLoad(fixClock);
    await page.goto(`${site.url}?date=now&place=ulm`);
    await page.evaluate(fixClock);
    await atMinute(page, '18:17');
    check('?date=now shows the present minute as typing it does, the sky panel at that minute',
        nativeLast('05-09-2024', typedTo('18:17')).equals(await canvasRgb(page)));
    // "n" typed, then the clock moves on: the new minute, with "n" kept.
    await page.type('n');
    await page.evaluate(() => { window.ulmTestNow = Date.UTC(2024, 3, 8, 18, 18, 5); });
    await atMinute(page, '18:18');
    const reading = await page.evaluate(() => document.getElementById('screen').getAttribute('aria-label'));
    const before = await counts(page);
    await page.press('Enter');
    await waitForWait(page, before.waits + 1);
    const entry = await page.evaluate(() => window.ulmWhere && window.ulmWhere.prompt);
    check('the clock moves on to the next minute, the state and the sky panel with it, and ' +
        'what was typed at the prompt stays ("n": a new entry)', entry === 'year',
        `${entry}; ${reading}`);
    await close(t, page, 'date=now');

    const tab = await browser.newPage();
    await tab.beforeLoad(fixClock);
    await tab.goto(`${site.url}?date=05-09-2024&place=ulm`);
    await tab.evaluate(fixClock);
    await waitForWait(tab, 1);
    check('the button "Now" is there', (await tab.text('#now')).trim() === 'Now');
    await tab.click('#now');
    await tab.waitFor(() => new URLSearchParams(window.location.search).get('date') === 'now',
        null, {timeout: 30000});
    await tab.evaluate(fixClock);
    await atMinute(tab, '18:17');
    check('"Now" starts the program afresh at the present minute',
        nativeLast('05-09-2024', typedTo('18:17')).equals(await canvasRgb(tab)));
    await close(t, tab, 'the button Now');
  }
}
