// The page around the picture: its layout on phones (the engine's device
// emulation: touch, a 390 x 844 portrait phone and a landscape one) and on
// desktops, a tap that opens the on-screen keyboard, input-method text, the
// on-screen keys, and the keyboard's conventions (leaving the picture, full
// screen, the restart button).
//
// Screenshots of the page go to build-web/page-tests/ENGINE/input/.
import {readdirSync} from 'node:fs';
import path from 'node:path';
import {kPhone} from './engines.mjs';
import {canvasRgb, counts, e2eScripts, pacedSearch, parseScript, pngRgb, runNative, typeLine, waitForWait}
  from './page_driver.mjs';

const kDevices = {
  'portrait phone': {...kPhone, viewport: {width: 390, height: 844}},
  'landscape phone': {...kPhone, viewport: {width: 844, height: 390}},
  // Tall enough for the picture at twice its size with the panel of the real
  // sky under it.
  'desktop': {viewport: {width: 1400, height: 1250}},
  'small window': {viewport: {width: 600, height: 500}},
};
const [defaults] = e2eScripts().filter((s) => s.name === 'defaults');
const [ending] = e2eScripts().filter((s) => s.name === 'ending');

async function open({browser, site}, device, date) {
  const page = await browser.newPage(kDevices[device]);
  await page.goto(`${site.url}?date=${date}`);
  await waitForWait(page, 1);
  return page;
}

// Closes a page after checking it logged nothing.
async function close({check}, page, device) {
  const messages = await page.messages();
  if (messages.length) check(`${device}: no page error or console message`, false, messages.join('\n    '));
  await page.close();
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// Does the canvas equal the native program's last snapshot for `script`?
async function equalsNative({outDir}, page, date, script, name) {
  const dir = runNative(date, script, path.join(outDir, name));
  const pngs = readdirSync(dir).filter((f) => f.endsWith('.png')).sort();
  return pngRgb(path.join(dir, pngs[pngs.length - 1])).equals(await canvasRgb(page));
}

// The touch layout forced where the engine emulates no phone, and the page
// fitted to it (at the next frame) before a key is tapped where it stands.
const touchLayout = (page) => page.evaluate(() => {
  document.body.classList.add('touch');
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve())));
});

// Taps the on-screen keys of `keys` and Enter; then waits for input wait `wait`.
async function tapLine(page, keys, wait) {
  for (const key of [...keys, 'Enter']) await page.tap(`#keys button[data-key="${key}"]`);
  return waitForWait(page, wait);
}

export default async function input(t) {
  const {browser, check, skip, outDir} = t;

  // Layout: everything the page shows lies inside the viewport (but the
  // real sky, and on a phone on its side the page's buttons, which lie
  // below the picture where the page scrolls: layout_test.mjs), nothing
  // overlaps the picture, the picture keeps 4:3, and it is as large as the
  // room allows: most of a portrait phone's width, whole factors sharp.
  for (const device of Object.keys(kDevices)) {
    if (kDevices[device].touch && browser.cannot('phone')) {
      skip(`layout on a ${device}`, browser.cannot('phone'));
      continue;
    }
    const page = await open(t, device, defaults.date);
    await page.screenshot(path.join(outDir, `${device.replace(' ', '-')}.png`));
    const layout = await page.evaluate(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return {id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom};
      };
      const shown = [...document.querySelectorAll('body > *:not(script):not(#typing)')]
          .filter((e) => e.getClientRects().length > 0);
      const canvas = document.getElementById('screen');
      return {
        view: {width: document.documentElement.clientWidth, height: document.documentElement.clientHeight},
        picture: box(canvas), others: shown.filter((e) => !e.contains(canvas)).map(box),
        shown: shown.map((e) => e.id), rendering: getComputedStyle(canvas).imageRendering,
        buttons: [...document.querySelectorAll('#tools button')].map(box),
      };
    });
    const {view, picture: p, others} = layout;
    const problems = [];
    // In a window this low the pace control takes a line of its own under
    // the page's buttons, which stay in view, rather than the picture's room.
    const below = device === 'landscape phone' || device === 'small window' ? ['side', 'tools'] : ['side'];
    const buttons = device === 'small window' ? layout.buttons : [];
    for (const b of [p, ...others, ...buttons]) {
      if (b.left < 0 || b.top < 0 || b.right > view.width + 0.5 ||
          (b.bottom > view.height + 0.5 && !(below.includes(b.id) && b.top >= p.bottom))) {
        problems.push(`#${b.id} (${b.left}, ${b.top})-(${b.right}, ${b.bottom}) leaves the viewport`);
      }
    }
    for (const b of others) {
      if (b.left < p.right && p.left < b.right && b.top < p.bottom && p.top < b.bottom) {
        problems.push(`#${b.id} overlaps the picture`);
      }
    }
    const width = p.right - p.left;
    const height = p.bottom - p.top;
    if (Math.abs(width * 3 - height * 4) > 4) problems.push(`the picture is ${width} x ${height}`);
    const keys = layout.shown.includes('keys');
    if (keys !== Boolean(kDevices[device].touch)) problems.push(`on-screen keys shown: ${keys}`);
    const expect = {
      'portrait phone': () => width >= 0.9 * view.width && layout.rendering === 'auto',
      'landscape phone': () => height >= 0.8 * view.height && layout.rendering === 'auto',
      'desktop': () => width === 1280 && layout.rendering !== 'auto',
      'small window': () => width >= 0.9 * view.width && layout.rendering === 'auto',
    }[device];
    if (!expect()) problems.push(`picture ${width} x ${height} (${layout.rendering}) in ${view.width} x ${view.height}`);
    check(`layout on a ${device}: picture ${width} x ${height}, ${layout.rendering}`, !problems.length,
        problems.join('\n    '));
    await close(t, page, device);
  }

  // A tap on the picture opens the on-screen keyboard and the focus stays
  // in the typing field (the mouse events after a tap must not take it).
  // Input-method text arrives once: a composition committed at a prompt
  // gives the program what was committed (at "N = neu, B = bewegen ..." an
  // "N" forwarded twice would start the search; at the year a longer
  // number would be refused).
  const kCompositions = [
    {answered: 6, steps: ['N'], commit: 'N'},
    {answered: 1, steps: ['2', '20', '201', '2015'], commit: '2015'},
  ];
  for (const {answered, steps, commit} of kCompositions) {
    if (browser.cannot('phone')) {
      skip('a tap on the picture and input-method text', browser.cannot('phone'));
      break;
    }
    const page = await open(t, 'portrait phone', defaults.date);
    for (let i = 0; i < answered; ++i) {
      await typeLine(page, defaults.lines[i]);
      await waitForWait(page, i + 2);
    }
    // The tap's last event is the click that gives the typing field the
    // focus; the mouse events a touch screen sends come before it.
    await page.evaluate(() => {
      window.ulmTapped = new Promise((resolve) =>
        document.getElementById('screen').addEventListener('click', resolve, {once: true}));
    });
    await page.tap('#screen');
    await page.evaluate(() => window.ulmTapped.then(() => new Promise((r) => requestAnimationFrame(() => r()))));
    const field = await focused(page);
    check('a tap on the picture leaves the focus in the typing field', field === 'typing', `focus on #${field}`);
    const what = `composing ${steps.map((s) => `"${s}"`).join(', ')} and committing "${commit}" ` +
        `after ${answered} answers gives the picture of the keys "${commit}"`;
    if (browser.cannot('compose')) {
      skip(what, browser.cannot('compose'));
    } else {
      await page.compose(steps, commit);
      await page.press('Enter');
      await waitForWait(page, answered + 2);
      const script = '\n'.repeat(answered) + commit + '\n';
      check(what, await equalsNative(t, page, defaults.date, script, `composition-${commit}`));
    }
    await close(t, page, 'portrait phone');
  }

  // The on-screen keys alone drive a session to a found eclipse; a tap on
  // them leaves the focus where it was (no on-screen keyboard opens). Where
  // the engine emulates no phone they are clicked, the touch layout forced.
  {
    const device = browser.cannot('phone') ? 'desktop' : 'portrait phone';
    const page = await open(t, device, defaults.date);
    if (browser.cannot('phone')) await touchLayout(page);
    let wait = 1;
    for (let i = 0; i < 6; ++i) await tapLine(page, [], ++wait);
    await tapLine(page, ['B'], ++wait);
    await tapLine(page, ['+'], wait + 1);
    const found = await equalsNative(t, page, defaults.date, '\n'.repeat(6) + 'B\n+\n', 'on-screen-keys');
    await page.screenshot(path.join(outDir, 'portrait-phone-eclipse.png'));
    check(`the on-screen keys (on a ${device}) find an eclipse as the native program does, ` +
        'the focus stays on the picture', found && await focused(page) === 'screen',
    `picture as natively: ${found}, focus on #${await focused(page)}`);
    await close(t, page, device);
  }

  // The time typed with the on-screen keys alone: their ':' types the colon
  // that the time question asks for, and the program reads the answer by its
  // own rule (four characters without a colon are H and MM). The moment
  // comes from the page's 'ulmclock:state' event at the clock.
  {
    const kTimes = [{typed: '09:45', hours: 9.75}, {typed: '0945', hours: 0.75}];
    const device = browser.cannot('phone') ? 'desktop' : 'portrait phone';
    const got = [];
    for (const {typed} of kTimes) {
      const page = await browser.newPage(kDevices[device]);
      await page.beforeLoad(() => {
        window.states = [];
        window.addEventListener('ulmclock:state', (e) => window.states.push(e.detail));
      });
      await page.goto(`${t.site.url}?date=${defaults.date}`);
      await waitForWait(page, 1);
      if (browser.cannot('phone')) await touchLayout(page);
      let wait = 1;
      for (const line of [[], ['2', '0', '1', '5'], ['3'], ['2', '0'], [...typed], []]) {
        await tapLine(page, line, ++wait);
      }
      got.push(await page.evaluate(() => {
        const last = window.states[window.states.length - 1];
        return last && last.moment ? last.moment.hours : null;
      }));
      await close(t, page, device);
    }
    check(`the on-screen keys type the time (on a ${device}): ` +
        kTimes.map(({typed}, i) => `${typed} is ${got[i]} h`).join(', '),
    kTimes.every(({hours}, i) => got[i] === hours), `expected ${kTimes.map((k) => k.hours).join(', ')}`);
  }

  // The search's pace on a phone's width: the control is shown, within the
  // screen, not under anything nor over the picture, and the pace chosen in
  // it is the search's (counted in display frames on the page's own clock, as
  // the pictures' test does for ?pace=48). Where the engine emulates no
  // phone, in a window as narrow as it can make one.
  {
    const viewport = {width: browser.cannot('phone') ? 600 : 412, height: 915};
    const device = browser.cannot('phone') ? {viewport} : {...kPhone, viewport};
    const page = await browser.newPage(device);
    const {sample} = await pacedSearch(page, t.site.url, 48, true, {control: true});
    const seen = await page.evaluate(() => {
      const control = document.getElementById('pace');
      const r = control.getBoundingClientRect();
      const picture = document.getElementById('screen').getBoundingClientRect();
      const x = (r.left + r.right) / 2;
      const y = (r.top + r.bottom) / 2;
      return {
        box: [r.left, r.top, r.right, r.bottom].map(Math.round).join(', '),
        inView: r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
        onTop: document.elementFromPoint(x, y) === control,
        apart: r.top >= picture.bottom || r.bottom <= picture.top,
      };
    });
    const a = await sample();
    await page.waitFor((n) => window.ulmFrames >= n, a.frames + 120);
    const b = await sample();
    const steps = b.polls - a.polls;
    const expected = 48 * (b.t - a.t) / 1000;
    check(`the pace control ${viewport.width} px wide: shown at (${seen.box}), ` +
        `48 steps a second chosen in it: ${steps} steps (${expected.toFixed(1)} due)`,
    seen.inView && seen.onTop && seen.apart && Math.abs(steps - expected) <= 2, JSON.stringify(seen));
    await close(t, page, 'phone width');
  }

  // The search's pace in every window: the control shown in windows no
  // higher than 700 px too, and Page Up and Page Down stepping through the
  // program's ladder as in the window (from as fast as it can, down and up
  // again; at the top it stays). The program never sees these keys: no key
  // taken, none in the session's script; and a step that waits at a slow
  // pace goes on at once at the faster one the key sets.
  for (const [width, height] of [[1366, 650], [1024, 700], [800, 600]]) {
    const page = await browser.newPage({viewport: {width, height}});
    await page.goto(`${t.site.url}?date=05-09-2024&pace=0.01`);
    await waitForWait(page, 1);
    const shown = await page.evaluate(() => {
      const r = document.getElementById('pace').getBoundingClientRect();
      const picture = document.getElementById('screen').getBoundingClientRect();
      return r.width > 0 && r.left >= 0 && r.right <= innerWidth && r.bottom <= innerHeight &&
          (r.top >= picture.bottom || r.left >= picture.right);
    });
    check(`the pace control shown in a ${width} x ${height} window`, shown);
    if (width !== 800) {
      await page.close();
      continue;
    }
    const taken = () => page.evaluate(async () => {
      const {state} = await import('./page.js');
      return {typed: state().typed, script: state().script, pace: document.getElementById('pace').value,
        waits: Number(document.getElementById('screen').dataset.waits),
        polls: Number(document.getElementById('screen').dataset.polls)};
    });
    await typeLine(page, parseScript('\n')[0]);
    await waitForWait(page, 2);
    await page.evaluate(() => { document.getElementById('pace').value = 'max'; });
    const before = await taken();
    const ladder = [];
    for (const key of ['PageUp', 'PageDown', 'PageDown', 'PageUp', 'PageUp']) {
      await page.press(key);
      ladder.push((await taken()).pace);
    }
    const after = await taken();
    check(`Page Up and Page Down step through the ladder of paces: ${ladder.join(', ')}; ` +
        'the program never sees them',
    ladder.join() === 'max,17532,1461,17532,max' && after.typed === before.typed &&
        after.script === before.script && after.waits === before.waits, JSON.stringify([before, after]));
    // A search at a step every 100 s, its second step waiting.
    await page.evaluate(() => { document.getElementById('pace').value = '0.01'; });
    let waits = 2;
    for (const line of parseScript('2015\n3\n10\n09:00\n\nB\n')) {
      await typeLine(page, line);
      await waitForWait(page, ++waits);
    }
    await typeLine(page, parseScript('+\n')[0]);
    await page.waitFor(() => Number(document.getElementById('screen').dataset.polls) >= 1);
    const waiting = await taken();
    await page.press('PageUp');
    const woken = await page.waitFor((n) => Number(document.getElementById('screen').dataset.polls) > n,
        waiting.polls, {timeout: 5000}).then(() => true, () => false);
    const faster = await taken();
    check(`Page Up during a slow search: ${faster.pace} steps a second at once ` +
        `(${waiting.polls} key polls, then ${faster.polls})`,
    woken && faster.pace === '2' && faster.typed === waiting.typed, JSON.stringify([waiting, faster]));
    await close(t, page, `${width} x ${height} window`);
  }

  // The picture stays where it is while the dialogue goes on and the panel
  // of the real sky fills with its words after the first clock: its top at
  // the introduction and at the clock, the panel's words come.
  for (const device of ['portrait phone', 'desktop']) {
    if (kDevices[device].touch && browser.cannot('phone')) {
      skip(`the picture's place on a ${device}`, browser.cannot('phone'));
      continue;
    }
    const page = await open(t, device, '05-09-2024');
    const place = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
      requestAnimationFrame(() => resolve({
        top: document.getElementById('screen').getBoundingClientRect().top,
        words: document.getElementById('sky-words').getBoundingClientRect().height,
      })))));
    const before = await place();
    // The eclipse of 20 March 2015: the panel's words take several lines.
    const lines = parseScript('\n2015\n3\n20\n09:45\n\n');
    for (let i = 0; i < lines.length; ++i) {
      await typeLine(page, lines[i]);
      await waitForWait(page, i + 2);
    }
    await page.waitFor(() => document.getElementById('sky').dataset.at !== '');
    const after = await place();
    check(`the picture's top on a ${device} stays at ${before.top} px while the words of the panel of the ` +
        `real sky grow from ${before.words} to ${after.words} px`,
    Math.abs(after.top - before.top) < 0.5 && after.words > before.words, `then at ${after.top} px`);
    await close(t, page, device);
  }

  // Keyboard conventions on a desktop: the picture shows a focus ring; Tab
  // is the program's, Escape then Tab leaves the picture.
  {
    const page = await open(t, 'desktop', defaults.date);
    const ring = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
    await page.press('Tab');
    const afterTab = await focused(page);
    await page.press('Escape');
    await page.press('Tab');
    const afterEscapeTab = await focused(page);
    check('focus ring on the picture; Tab stays in the picture, Escape then Tab leaves it',
        ring !== 'none' && afterTab === 'screen' && afterEscapeTab !== 'screen',
        `outline ${ring}, after Tab #${afterTab}, after Escape, Tab #${afterEscapeTab}`);
    await close(t, page, 'desktop');
  }

  // F11 and Alt+Enter switch full screen and never reach the program (at
  // the ending screen any key would end it); when it has ended, Enter and
  // Space on the focused "Neu starten" button start it again, but not the
  // Enter that ended it, held down.
  for (const key of ['Enter', 'Space']) {
    const page = await open(t, 'desktop', ending.date);
    const lines = ending.lines.slice(0, -1);
    for (let i = 0; i < lines.length; ++i) {
      await typeLine(page, lines[i]);
      await waitForWait(page, i + 2);
    }
    const full = [];
    for (const [toggle, on] of [['F11', true], ['Alt+Enter', false]]) {
      await page.press(toggle);
      // Full screen comes and goes a moment after the key: the state it
      // should reach is waited for, the state it reached is compared.
      await page.waitFor((want) => (document.fullscreenElement !== null) === want, on, {timeout: 5000})
          .catch(() => {});
      full.push(await page.evaluate(() => document.fullscreenElement !== null));
    }
    const endedEarly = (await counts(page)).ended;
    // A mark on this document: a new load has none. "Neu starten" starts
    // again from its click, which a key sends while it is handled; the
    // key's release is seen once the presses before it have been handled.
    await page.evaluate(() => {
      window.ulmSameDocument = true;
      document.getElementById('again').addEventListener('click', () => { window.ulmAgain = true; });
      document.addEventListener('keyup', () => { window.ulmKeyUp = true; }, true);
    });
    // Enter ends the program, which hands the focus to "Neu starten"; held
    // down there, it repeats.
    await page.keyDown('Enter');
    await page.waitFor(() => document.getElementById('screen').dataset.ended === '1' &&
        document.activeElement === document.getElementById('again'));
    await page.keyDown('Enter');
    await page.keyUp('Enter');
    await page.waitFor(() => window.ulmKeyUp === true || window.ulmSameDocument !== true);
    const restarted = await page.evaluate(() => window.ulmSameDocument !== true || window.ulmAgain === true)
        .catch(() => true);
    if (restarted) {
      check(`a held Enter at the end does not start the program again`, false);
      await page.close();
      continue;
    }
    const end = await counts(page);
    const onButton = await focused(page);
    // Enter clicks as it goes down, Space as it comes up: a release sent
    // while the page loads anew could be lost with the old page, so Enter's
    // goes to the new one.
    await page.keyDown(key);
    if (key === 'Enter') await page.waitFor(() => window.ulmSameDocument !== true);
    await page.keyUp(key);
    await page.waitFor(() => window.ulmSameDocument !== true &&
        Number(document.getElementById('screen').dataset.waits) >= 1);
    const again = await counts(page);
    check('F11 and Alt+Enter switch full screen on and off and stay with the page; ' +
        `${key} on "Neu starten" starts again, a held Enter does not`,
    full.join() === 'true,false' && !endedEarly && end.ended && onButton === 'again' && again.waits === 1 &&
        !again.ended,
    `full screen ${full.join(', ')}, ended by them: ${endedEarly}, ended: ${end.ended}, ` +
        `focus on #${onButton}, after ${key}: ${JSON.stringify(again)}`);
    await close(t, page, 'desktop');
  }
}
