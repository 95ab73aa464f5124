// The page in each engine, typed at with real key events:
// every key script of tests/e2e is played through the page, and the canvas
// at every input wait must equal, pixel for pixel, the PNG the native
// headless program writes for the same keys. Lines the script types while
// the search runs ({after N}) go in when the page has made N key polls; the
// native program then gets the polls the page really made, which the page
// reports at the next wait. A run for another date must differ from the
// reference: the comparison can fail.
//
// Screenshots of the page go to build-web/page-tests/ENGINE/pictures/screens/.
import {cpSync, mkdirSync, readdirSync, writeFileSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {
  canvasRgb, e2eScripts, pacedSearch, parseScript, pngRgb, root, runNative, scriptText, serveSite,
  typeLine, waitForPolls, waitForWait,
} from './page_driver.mjs';

// Plays a script; the canvas at every input wait and the script as played.
//
// A script that types during the search runs it at a week a second: at full
// speed the search of a loaded machine can reach the next eclipse before the
// key sent after N polls arrives. The steps, and so the pictures, are the
// same at every pace.
async function play(page, url, script, date, shots = {}, screensDir = null) {
  const typesDuringSearch = script.some((line) => line.after !== null);
  await page.goto(`${url}?date=${date}` + (typesDuringSearch ? '&pace=336' : ''));
  const snapshots = [];
  const played = [];
  let waits = 0;
  let basePolls = 0;
  const nextWait = async () => {
    const c = await waitForWait(page, waits + 1);
    if (c.ended) return null;
    if (c.waits !== waits + 1) throw new Error(`input wait ${c.waits} came, ${waits + 1} expected`);
    waits = c.waits;
    snapshots.push(await canvasRgb(page));
    if (shots[waits]) await page.screenshot(path.join(screensDir, shots[waits] + '.png'));
    const polls = c.polls - basePolls;
    basePolls = c.polls;
    return {polls};
  };
  let atWait = false;
  for (const line of script) {
    if (line.after === null) {
      if (!atWait && !(await nextWait())) throw new Error('the program ended before the script did');
      played.push(line);
      await typeLine(page, line);
      atWait = false;
    } else {
      const c = await waitForPolls(page, basePolls + line.after, waits);
      if (c.waits > waits || c.ended) {
        // The search stopped first (an eclipse): the line answers that
        // wait, as it does in the headless program.
        if (!(await nextWait())) throw new Error('the program ended before the script did');
        played.push({...line, after: null});
        await typeLine(page, line);
        atWait = false;
        continue;
      }
      await typeLine(page, line);
      const reached = await nextWait();
      if (!reached) throw new Error('the program ended during the search');
      // The key went in with the poll before the wait.
      played.push({...line, after: reached.polls - 1});
      atWait = true;
    }
  }
  // The last wait, or the end.
  if (!atWait) await nextWait();
  const c = await waitForWait(page, waits + 1);
  if (c.ended && shots.ended) await page.screenshot(path.join(screensDir, shots.ended + '.png'));
  return {snapshots, played: scriptText(played), ended: c.ended};
}

// Indices of the snapshots that differ from the native PNGs in `dir`.
function differences(snapshots, dir) {
  const pngs = readdirSync(dir).filter((f) => f.endsWith('.png')).sort();
  const problems = [];
  if (pngs.length !== snapshots.length) {
    problems.push(`${snapshots.length} input waits in the page, ${pngs.length} natively`);
  }
  for (let i = 0; i < Math.min(pngs.length, snapshots.length); ++i) {
    const want = pngRgb(path.join(dir, pngs[i]));
    const got = snapshots[i];
    if (!want.equals(got)) {
      let first = 0;
      let count = 0;
      for (let p = 0; p < want.length; p += 3) {
        if (want[p] !== got[p] || want[p + 1] !== got[p + 1] || want[p + 2] !== got[p + 2]) {
          if (count++ === 0) first = p / 3;
        }
      }
      problems.push(`${pngs[i]}: ${count} pixels differ, the first at ` +
          `(${first % 640}, ${Math.floor(first / 640)})`);
    }
  }
  return problems;
}

// The canvas's box in a screenshot of the page, as RGB bytes, once two
// display frames have passed.
async function canvasShot(page, file) {
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height};
  });
  await page.screenshot(file);
  const shot = execFileSync('convert', [file, '-crop', `${box.w}x${box.h}+${box.x}+${box.y}`,
    '-depth', '8', 'rgb:-'], {maxBuffer: 1 << 24});
  return {box, shot};
}

// The introduction's picture (intro.png), which the page shows in the
// canvas's place until the program draws: held there by a site whose
// program never starts (its script empty), it is the program's
// introduction pixel for pixel, decoded by the browser, and on the screen
// at the picture's size exactly as the program's introduction is when it
// has drawn, which then has taken its place (in a window where the picture
// is drawn at twice its size: scaled as the canvas is, each pixel a block).
// On a phone upright it is there before the page's modules have run (a
// site whose modules are empty too), at the box and with the pixels they
// then give it, and nothing else of the page is seen yet; in the wide
// window, where the style sheet alone cannot size it, not before them. Not
// where the program starts at the clock (?date=now).
async function introductionPicture({browser, site, check, outDir}) {
  const kTwice = {width: 1400, height: 1250};
  // (At one device pixel a CSS pixel, so that a screenshot crops at the
  // canvas's box.)
  const kUpright = [[320, 568], [360, 640], [390, 844]].map(([width, height]) =>
    ({touch: true, mobile: true, viewport: {width, height}}));
  const date = '05-09-2024';
  const heldDir = path.join(outDir, 'held-site');
  cpSync(path.join(root, 'build-web/site'), heldDir, {recursive: true});
  writeFileSync(path.join(heldDir, 'ulmclock.js'), '');
  const held = await serveSite(heldDir);
  const unfittedDir = path.join(outDir, 'unfitted-site');
  cpSync(heldDir, unfittedDir, {recursive: true});
  writeFileSync(path.join(unfittedDir, 'page.js'), '');
  const unfitted = await serveSite(unfittedDir);
  const native = pngRgb(path.join(runNative(date, '', path.join(outDir, 'introduction')), '0001.png'));
  const state = () => {
    const c = document.getElementById('screen');
    return {introducing: getComputedStyle(c).backgroundImage.includes('intro.png'), width: c.style.width,
      coarse: matchMedia('(any-pointer: coarse)').matches,
      unseen: getComputedStyle(document.getElementById('tools')).visibility === 'hidden'};
  };
  const open = async (viewport, url, query) => {
    const page = await browser.newPage(viewport);
    await page.goto(`${url}?date=${query}`);
    return page;
  };
  const shown = () => document.readyState === 'complete' &&
      getComputedStyle(document.getElementById('screen')).backgroundImage !== '';
  try {
    let page = await open({viewport: kTwice}, held.url, date);
    await page.waitFor(() => document.documentElement.classList.contains('fitted'));
    const before = await page.evaluate(state);
    const decoded = Buffer.from(await page.evaluate(async () => {
      const image = new Image();
      image.src = 'intro.png';
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      const context = c.getContext('2d');
      context.drawImage(image, 0, 0);
      const rgba = context.getImageData(0, 0, c.width, c.height).data;
      return Array.from(rgba.filter((_, i) => i % 4 !== 3));
    }));
    const heldShot = await canvasShot(page, path.join(outDir, 'introduction-held.png'));
    await page.goto(`${held.url}?date=now`);
    await page.waitFor(() => document.documentElement.classList.contains('fitted'));
    const now = await page.evaluate(state);
    await page.close();

    const uprights = [];
    for (const phone of kUpright) {
      const width = phone.viewport.width;
      page = await open(phone, held.url, date);
      await page.waitFor(() => document.documentElement.classList.contains('fitted'));
      const fitted = await canvasShot(page, path.join(outDir, `introduction-${width}-fitted.png`));
      await page.close();
      page = await open(phone, unfitted.url, date);
      await page.waitFor(shown);
      const early = await page.evaluate(state);
      const earlyShot = await canvasShot(page, path.join(outDir, `introduction-${width}-early.png`));
      await page.close();
      const same = JSON.stringify(earlyShot.box) === JSON.stringify(fitted.box) &&
          earlyShot.shot.equals(fitted.shot);
      uprights.push({width, early, same, boxes: [earlyShot.box, fitted.box]});
    }
    page = await open(kUpright[0], unfitted.url, 'now');
    await page.waitFor(shown);
    const earlyNow = await page.evaluate(state);
    await page.close();
    page = await open({viewport: kTwice}, unfitted.url, date);
    await page.waitFor(shown);
    const earlyWide = await page.evaluate(state);
    await page.close();

    const running = await browser.newPage({viewport: kTwice});
    await running.goto(`${site.url}?date=${date}`);
    await waitForWait(running, 1);
    const after = await running.evaluate(state);
    // (WebKit may show the canvas drawn a while after its frame: a few tries.)
    let drawnShot = null;
    for (let i = 0; i < 10 && !(drawnShot && drawnShot.shot.equals(heldShot.shot)); ++i) {
      if (drawnShot) await new Promise((resolve) => setTimeout(resolve, 100));
      drawnShot = await canvasShot(running, path.join(outDir, 'introduction-drawn.png'));
    }
    await running.close();

    check('the introduction\'s picture is the program\'s introduction, pixel for pixel',
        decoded.equals(native), `${decoded.length} bytes decoded, ${native.length} natively`);
    check('it is shown in the canvas\'s place, at the picture\'s size, until the program draws, ' +
        'and looks as the program\'s introduction does',
    before.introducing && !after.introducing &&
        before.width === after.width && heldShot.shot.equals(drawnShot.shot),
    `before ${JSON.stringify(before)} ${JSON.stringify(heldShot.box)}, after ${JSON.stringify(after)} ` +
        `${JSON.stringify(drawnShot.box)}, the screens ${heldShot.shot.equals(drawnShot.shot) ? '' : 'not '}equal`);
    // (Where the browser gives no touch screen as a phone's, the style
    // sheet cannot know the phone: there it waits for the modules.)
    check('on a phone upright, before the page\'s modules have run: at the box and with the pixels ' +
        'they give it, the rest of the page not yet seen; in a wide window not before them',
    uprights.every(({early, same}) => (early.coarse ? early.introducing && same : !early.introducing) &&
        early.unseen) && !earlyWide.introducing,
    `${JSON.stringify(uprights)}; wide ${JSON.stringify(earlyWide)}`);
    check('not shown where the program starts at the clock (?date=now)', !now.introducing && !earlyNow.introducing,
        `${JSON.stringify(now)} ${JSON.stringify(earlyNow)}`);
  } finally {
    held.stop();
    unfitted.stop();
  }
}

const kShots = {
  search_forwards: {1: 'intro', 3: 'entry', 9: 'eclipse-found', ended: 'ended'},
};

export default async function pictures({browser, site, check, outDir}) {
  await introductionPicture({browser, site, check, outDir});
  const screensDir = path.join(outDir, 'screens');
  mkdirSync(screensDir, {recursive: true});
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  for (const {name, date, lines} of e2eScripts()) {
    const run = await play(page, site.url, lines, date, kShots[name] || {}, screensDir);
    const nativeDir = runNative(date, run.played, path.join(outDir, name));
    const problems = differences(run.snapshots, nativeDir);
    const during = [...run.played.matchAll(/\{after (\d+)\}/g)].map((m) => m[1]);
    check(`${name}: ${run.snapshots.length} pictures identical` +
        (during.length ? `, keys during the search after ${during.join(', ')} polls` : '') +
        (run.ended ? ', page ended' : ''), !problems.length, problems.join('\n    '));
  }

  // Ctrl+A..Ctrl+Z are keys as in the window: typed into a line input they
  // change nothing, and Ctrl+Q ends the ending screen.
  const [ending] = e2eScripts().filter((s) => s.name === 'ending');
  await page.goto(`${site.url}?date=${ending.date}`);
  await waitForWait(page, 1);
  const before = await canvasRgb(page);
  await page.press('Control+B');
  await page.press('Control+Z');
  const unchanged = before.equals(await canvasRgb(page));
  let waits = 1;
  for (const line of ending.lines.slice(0, -1)) {
    await typeLine(page, line);
    await waitForWait(page, ++waits);
  }
  await page.press('Control+Q');
  const end = await waitForWait(page, waits + 1, 5000).catch(() => ({ended: false}));
  check('control keys: refused by the line input, Ctrl+Q ends the ending screen',
      unchanged && end.ended, `line input unchanged: ${unchanged}, ended: ${end.ended}`);

  // Ctrl with a key goes by the letter the keyboard's layout types on it
  // (KeyboardEvent.key), as in the window: on AZERTY the key in QWERTY's "M"
  // place types "," and the one in its ";" place types "m". During a search
  // Ctrl+M is Enter, which pauses it.
  await page.goto(`${site.url}?date=${ending.date}&pace=12`);
  let azertyWaits = 1;
  await waitForWait(page, azertyWaits);
  for (const line of parseScript('\n2015\n3\n10\n09:00\n\nB\n+\n')) {
    await typeLine(page, line);
    if (line.text !== '+') await waitForWait(page, ++azertyWaits);
  }
  const azertyKey = (key, code) => page.evaluate(([k, c]) => document.dispatchEvent(
      new KeyboardEvent('keydown', {key: k, code: c, ctrlKey: true, bubbles: true})), [key, code]);
  await waitForPolls(page, 3, azertyWaits);
  await azertyKey(',', 'KeyM');
  const running = await waitForPolls(page, 12, azertyWaits);
  await azertyKey('m', 'Semicolon');
  const paused = await waitForWait(page, azertyWaits + 1, 5000).catch(() => ({waits: 0}));
  check('Ctrl with the key a layout types "m" on is Ctrl+M, whatever key it is',
      running.waits === azertyWaits && paused.waits === azertyWaits + 1,
      `after Ctrl+",": ${running.waits} waits, ${azertyWaits} expected; after Ctrl+"m": ${paused.waits}`);

  // Typed symbols that share a control key's code in code page 437 ("♪" is
  // Enter's 13, "◘" Backspace's 8, "○" Tab's 9) are not typed, as in the
  // window and in key scripts: the year below is 1999, asked once.
  await page.goto(`${site.url}?date=${ending.date}`);
  await waitForWait(page, 1);
  await page.press('Enter');
  await waitForWait(page, 2);
  await page.type('1♪9◘9○9');
  await page.press('Enter');
  const afterYear = await waitForWait(page, 3);
  const symbolsDir = runNative(ending.date, '\n1999\n', path.join(outDir, 'typed-symbols'));
  const symbolPngs = readdirSync(symbolsDir).filter((f) => f.endsWith('.png')).sort();
  check('typed symbols with a control key\'s code are not typed', afterYear.waits === 3 &&
      symbolPngs.length === 3 && pngRgb(path.join(symbolsDir, symbolPngs[2])).equals(await canvasRgb(page)),
  `waits ${afterYear.waits}, native ${symbolPngs.length}`);

  // ?pace=48: the search takes a day (48 steps) a second with the picture
  // at 1x and at 2x. Where the display draws a frame for each step, each
  // step is put on the canvas on a frame of its own. The page runs on a
  // clock of its own here that moves on by exactly one frame (1/60 s) at
  // each display frame, however fast the machine draws them: the steps
  // counted over 120 frames must then be 96, whatever the machine's load.
  // (The pace on the real clock is measured by scripts/web-bench. The
  // windows leave room for the panel of the real sky under the picture.)
  const kPaceFrames = 120;
  for (const [size, viewport] of [['1x', {width: 800, height: 720}], ['2x', {width: 1400, height: 1250}]]) {
    const paced = await browser.newPage({viewport});
    const {sample} = await pacedSearch(paced, site.url, 48, true);
    const width = await paced.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
    const a = await sample();
    await paced.waitFor((n) => window.ulmFrames >= n, a.frames + kPaceFrames);
    const b = await sample();
    await paced.close();
    const frames = b.frames - a.frames;
    const steps = b.polls - a.polls;
    const painted = b.paints - a.paints;
    // The samples fall between two frames: a step more or less at either end.
    const expected = 48 * (b.t - a.t) / 1000;
    check(`?pace=48 at ${size} (${width} px wide): ${steps} steps and ${painted} paints in ${frames} ` +
        `frames of the page's clock (${expected.toFixed(1)} steps due)`,
    Math.abs(steps - expected) <= 2 && Math.abs(painted - steps) <= 1);
  }

  // The same keys on another date must not pass for the reference.
  const [defaults] = e2eScripts().filter((s) => s.name === 'defaults');
  const other = await play(page, site.url, defaults.lines, '05-10-2024');
  const otherProblems = differences(other.snapshots, path.join(outDir, 'defaults'));
  check(`another date differs (${otherProblems[0]})`, otherProblems.length > 0,
      'the page for 05-10-2024 passed for the pictures of 05-09-2024');
  const messages = await page.messages();
  check('no page error or console message', !messages.length, messages.join('\n    '));
  await page.close();
}
