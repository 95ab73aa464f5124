// The page around the picture, in Debian's chromium: its layout on phones
// (Chromium's device emulation: touch, a 390 x 844 portrait phone and a
// landscape one) and on desktops, a tap that opens the on-screen keyboard,
// input-method text, the on-screen keys, and the keyboard's conventions
// (leaving the picture, full screen, the restart button).
//
// Screenshots of the page go to build-web/page-input-test/.
import {mkdirSync, readdirSync, rmSync} from 'node:fs';
import path from 'node:path';
import {
  canvasRgb, counts, e2eScripts, launchBrowser, pngRgb, root, runNative, serveSite, typeLine,
  waitForWait,
} from './page_driver.mjs';

const outDir = path.join(root, 'build-web/page-input-test');
rmSync(outDir, {recursive: true, force: true});
mkdirSync(outDir, {recursive: true});

const phone = {isMobile: true, hasTouch: true, deviceScaleFactor: 3};
const kDevices = {
  'portrait phone': {...phone, viewport: {width: 390, height: 844}},
  'landscape phone': {...phone, viewport: {width: 844, height: 390}},
  'desktop': {viewport: {width: 1400, height: 1100}},
  'small window': {viewport: {width: 600, height: 500}},
};
const [defaults] = e2eScripts().filter((s) => s.name === 'defaults');
const [ending] = e2eScripts().filter((s) => s.name === 'ending');

let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    console.log(`  ok: ${what}`);
  } else {
    failed++;
    console.error(`  FAILED: ${what}${detail ? `\n    ${detail}` : ''}`);
  }
}

const site = await serveSite();
const browser = await launchBrowser();

async function open(device, date) {
  const context = await browser.newContext(kDevices[device]);
  const page = await context.newPage();
  page.on('pageerror', (e) => check(false, `${device}: no page error`, e.message));
  await page.goto(`${site.url}?date=${date}`);
  await waitForWait(page, 1);
  return {context, page};
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// Does the canvas equal the native program's last snapshot for `script`?
async function equalsNative(page, date, script, name) {
  const dir = runNative(date, script, path.join(outDir, name));
  const pngs = readdirSync(dir).filter((f) => f.endsWith('.png')).sort();
  return pngRgb(path.join(dir, pngs[pngs.length - 1])).equals(await canvasRgb(page));
}

// Taps the on-screen keys of `keys` and Enter; then waits for input wait `wait`.
async function tapLine(page, keys, wait) {
  for (const key of [...keys, 'Enter']) await page.tap(`#keys button[data-key="${key}"]`);
  return waitForWait(page, wait);
}

try {
  // Layout: everything the page shows lies inside the viewport, nothing
  // overlaps the picture, the picture keeps 4:3, and it is as large as the
  // room allows: most of a portrait phone's width, whole factors sharp.
  for (const device of Object.keys(kDevices)) {
    const {context, page} = await open(device, defaults.date);
    await page.screenshot({path: path.join(outDir, `${device.replace(' ', '-')}.png`)});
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
      };
    });
    const {view, picture: p, others} = layout;
    const problems = [];
    for (const b of [p, ...others]) {
      if (b.left < 0 || b.top < 0 || b.right > view.width + 0.5 || b.bottom > view.height + 0.5) {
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
    if (keys !== Boolean(kDevices[device].hasTouch)) problems.push(`on-screen keys shown: ${keys}`);
    const expect = {
      'portrait phone': () => width >= 0.9 * view.width && layout.rendering === 'auto',
      'landscape phone': () => height >= 0.8 * view.height && layout.rendering === 'auto',
      'desktop': () => width === 1280 && layout.rendering !== 'auto',
      'small window': () => width >= 0.9 * view.width && layout.rendering === 'auto',
    }[device];
    if (!expect()) problems.push(`picture ${width} x ${height} (${layout.rendering}) in ${view.width} x ${view.height}`);
    check(!problems.length, `layout on a ${device}: picture ${width} x ${height}, ${layout.rendering}`,
        problems.join('\n    '));
    await context.close();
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
    const {context, page} = await open('portrait phone', defaults.date);
    for (let i = 0; i < answered; ++i) {
      await typeLine(page, defaults.lines[i]);
      await waitForWait(page, i + 2);
    }
    await page.tap('#screen');
    await page.waitForTimeout(500);
    const field = await focused(page);
    check(field === 'typing', 'a tap on the picture leaves the focus in the typing field', `focus on #${field}`);
    const cdp = await context.newCDPSession(page);
    for (const text of steps) {
      await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
    }
    await cdp.send('Input.insertText', {text: commit});
    await page.keyboard.press('Enter');
    await waitForWait(page, answered + 2);
    const script = '\n'.repeat(answered) + commit + '\n';
    const same = await equalsNative(page, defaults.date, script, `composition-${commit}`);
    check(same, `composing ${steps.map((s) => `"${s}"`).join(', ')} and committing "${commit}" ` +
        `after ${answered} answers gives the picture of the keys "${commit}"`);
    await context.close();
  }

  // The on-screen keys alone drive a session to a found eclipse; a tap on
  // them leaves the focus where it was (no on-screen keyboard opens).
  {
    const {context, page} = await open('portrait phone', defaults.date);
    let wait = 1;
    for (let i = 0; i < 6; ++i) await tapLine(page, [], ++wait);
    await tapLine(page, ['B'], ++wait);
    await tapLine(page, ['+'], ++wait);
    const found = await equalsNative(page, defaults.date, '\n'.repeat(6) + 'B\n+\n', 'on-screen-keys');
    await page.screenshot({path: path.join(outDir, 'portrait-phone-eclipse.png')});
    check(found && await focused(page) === 'screen',
        'the on-screen keys find an eclipse as the native program does, the focus stays on the picture',
        `picture as natively: ${found}, focus on #${await focused(page)}`);
    await context.close();
  }

  // Keyboard conventions on a desktop: the picture shows a focus ring; Tab
  // is the program's, Escape then Tab leaves the picture.
  {
    const {context, page} = await open('desktop', defaults.date);
    const ring = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
    await page.keyboard.press('Tab');
    const afterTab = await focused(page);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    const afterEscapeTab = await focused(page);
    check(ring !== 'none' && afterTab === 'screen' && afterEscapeTab !== 'screen',
        'focus ring on the picture; Tab stays in the picture, Escape then Tab leaves it',
        `outline ${ring}, after Tab #${afterTab}, after Escape, Tab #${afterEscapeTab}`);
    await context.close();
  }

  // F11 and Alt+Enter switch full screen and never reach the program (at
  // the ending screen any key would end it); when it has ended, Enter and
  // Space on the focused "Neu starten" button start it again, but not the
  // Enter that ended it, held down.
  for (const key of ['Enter', 'Space']) {
    const {context, page} = await open('desktop', ending.date);
    const lines = ending.lines.slice(0, -1);
    for (let i = 0; i < lines.length; ++i) {
      await typeLine(page, lines[i]);
      await waitForWait(page, i + 2);
    }
    const full = [];
    for (const toggle of ['F11', 'Alt+Enter']) {
      await page.keyboard.press(toggle);
      await page.waitForTimeout(200);
      full.push(await page.evaluate(() => document.fullscreenElement !== null));
    }
    const endedEarly = (await counts(page)).ended;
    let loads = 0;
    page.on('load', () => loads++);
    await page.keyboard.down('Enter');
    await page.keyboard.down('Enter');  // repeated
    await page.keyboard.up('Enter');
    await page.waitForTimeout(300);
    if (loads > 0) {
      check(false, `a held Enter at the end does not start the program again`);
      await context.close();
      continue;
    }
    const end = await counts(page);
    const onButton = await focused(page);
    await Promise.all([page.waitForEvent('load'), page.keyboard.press(key)]);
    const again = await waitForWait(page, 1);
    check(full.join() === 'true,false' && !endedEarly && end.ended && onButton === 'again' && again.waits === 1 && !again.ended,
        'F11 and Alt+Enter switch full screen on and off and stay with the page; ' +
        `${key} on "Neu starten" starts again, a held Enter does not`,
        `full screen ${full.join(', ')}, ended by them: ${endedEarly}, ended: ${end.ended}, ` +
        `focus on #${onButton}, after ${key}: ${JSON.stringify(again)}`);
    await context.close();
  }
} finally {
  await browser.close();
  site.stop();
}
console.log(failed ? `page input test: ${failed} failed` : 'page input test: all passed');
process.exit(failed ? 1 : 0);
