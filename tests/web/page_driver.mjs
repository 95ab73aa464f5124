// Shared by the page's tests and the browser benchmark: serves build-web/site
// with Python's http.server, reads the key scripts of tests/e2e and types
// them into the page with real key events, in any engine (engines.mjs).
import {spawn, execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {freePort} from './engines.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const e2eDir = path.join(root, 'tests/e2e');
export const nativeHeadless = process.env.ULM_HEADLESS || path.join(root, 'build/ulmclock-headless');

// The keys a key script names in braces, by the names KeyboardEvent gives
// them.
const kNamedKeys = {
  '{BS}': 'Backspace', '{TAB}': 'Tab', '{ESC}': 'Escape', '{UP}': 'ArrowUp', '{DOWN}': 'ArrowDown',
  '{LEFT}': 'ArrowLeft', '{RIGHT}': 'ArrowRight',
};
for (let n = 1; n <= 12; ++n) kNamedKeys[`{F${n}}`] = 'F' + n;

// The scripts and their fixed dates (tests/e2e/dates).
export function e2eScripts() {
  return readFileSync(path.join(e2eDir, 'dates'), 'utf8').trim().split('\n').map((row) => {
    const [name, date] = row.trim().split(/\s+/);
    return {name, date, lines: parseScript(readFileSync(path.join(e2eDir, name + '.keys'), 'utf8'))};
  });
}

// A key script as the headless program reads it (it lists the lines:
// --list-keys): per line, the keys (Enter last) and, for a line typed while
// the search runs, the key polls before it.
const parsed = new Map();
export function parseScript(text) {
  if (!parsed.has(text)) {
    const listed = execFileSync(nativeHeadless, ['--keys', '-', '--list-keys'], {input: text}).toString();
    parsed.set(text, listed.split('\n').slice(0, -1).map((row) => {
      const [after, ...written] = row.split('\t');
      const keys = written.map((key) => (kNamedKeys[key] ? {press: kNamedKeys[key]} : {type: key}));
      keys.push({press: 'Enter'});
      return {after: after === '-' ? null : Number(after), keys, text: written.join('')};
    }));
  }
  return parsed.get(text);
}

export function scriptText(lines) {
  return lines.map((l) => (l.after === null ? '' : `{after ${l.after}}`) + l.text + '\n').join('');
}

// http.server on a free port of 127.0.0.1; resolves once it answers. Its
// requests() are those it answered so far, from its log: {path, status}.
export async function serveSite(siteDir = path.join(root, 'build-web/site')) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port),
    '--directory', siteDir], {stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  server.stderr.on('data', (chunk) => { log += chunk; });
  const requests = () => [...log.matchAll(/"[A-Z]+ (\S+) HTTP\/[\d.]+" (\d+)/g)]
      .map((m) => ({path: m[1], status: Number(m[2])}));
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(url)).ok) return {url, requests, stop: () => server.kill()};
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  server.kill();
  throw new Error('http.server did not start');
}

// Waits until `condition()` (in this process, not the page) is true,
// asking every 20 ms; fails after `timeout` ms.
export async function until(condition, timeout = 10000) {
  const end = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() >= end) throw new Error(`waited ${timeout} ms for ${condition.toString().slice(0, 120)}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

export const counts = (page) => page.evaluate(() => {
  const d = document.getElementById('screen').dataset;
  return {waits: Number(d.waits), polls: Number(d.polls), ended: d.ended === '1'};
});

// Waits until the program has begun input wait `n`, or has ended.
export async function waitForWait(page, n, timeout = 60000) {
  await page.waitFor((want) => {
    const d = document.getElementById('screen').dataset;
    return Number(d.waits) >= want || d.ended === '1';
  }, n, {polling: 5, timeout});
  return counts(page);
}

export async function waitForPolls(page, n, waits, timeout = 60000) {
  await page.waitFor(([want, w]) => {
    const d = document.getElementById('screen').dataset;
    return Number(d.polls) >= want || Number(d.waits) > w || d.ended === '1';
  }, [n, waits], {polling: 1, timeout});
  return counts(page);
}

// Counts, in the page, the display's frames (window.ulmFrames) and the
// pictures put on the canvas (window.ulmPaints). With `frameClock`,
// performance.now() moves on by exactly one frame of a 60 Hz display at each
// display frame and stands still in between: the program's pace is then
// measured in frames, not in the machine's time.
function countFrames(frameClock) {
  const kFrameMs = 1000 / 60;
  let now = performance.now();
  if (frameClock) performance.now = () => now;
  window.ulmFrames = 0;
  window.ulmPaints = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.ulmPaints++;
    return put.apply(this, args);
  };
  // First among each frame's callbacks: it asks for the next frame before
  // any other callback of this one can.
  const frame = () => {
    now += kFrameMs;
    window.ulmFrames++;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// Opens the page at ?pace=STEPS (with `control`, without it, and chooses
// STEPS in the page's pace control as a visitor would), counts its frames
// and paints (countFrames), starts a search from 10 March 2015 and waits
// for its fifth step; `query` adds to the address ('&real=1'). Its sample()
// is where the page stands: {t: performance.now(), polls, paints, frames}.
export async function pacedSearch(page, url, steps, frameClock, {control = false, query = ''} = {}) {
  await page.goto(`${url}?date=05-09-2024${control ? '' : `&pace=${steps}`}${query}`);
  await page.evaluate(countFrames, frameClock);
  if (control) {
    await waitForWait(page, 1);
    await page.evaluate((value) => {
      const select = document.getElementById('pace');
      select.value = value;
      select.dispatchEvent(new Event('change', {bubbles: true}));
    }, String(steps));
  }
  let waits = 0;
  for (const line of parseScript('\n2015\n3\n10\n09:00\n\nB\n+\n')) {
    await waitForWait(page, ++waits);
    await typeLine(page, line);
  }
  await waitForPolls(page, 5, waits);
  return {
    sample: () => page.evaluate(() => ({
      t: performance.now(),
      polls: Number(document.getElementById('screen').dataset.polls),
      paints: window.ulmPaints,
      frames: window.ulmFrames,
    })),
  };
}

// The key script of the dialogue to the moment "YYYY-MM-DDTHH:MM[:00]Z" (UT)
// at the choice prompt, as the address's parameter ?keys= (after a "&").
export function momentKeys(text) {
  const [, year, month, day, time] = /^(-?\d+)-(\d\d)-(\d\d)T(\d\d:\d\d)(:00)?Z$/.exec(text);
  return '&keys=' + encodeURIComponent(`\n${+year}\n${+month}\n${+day}\n${time}\n\n`);
}

// Brings the program to that moment at its choice prompt as a link does:
// the page opened anew at `siteUrl` (the test server's own address; an
// engine's driver may show the page at another, WebKit's at its front's)
// with the dialogue as its key script, its other parameters (the place among
// them) kept.
export async function openAtMoment(page, siteUrl, text) {
  const query = new URLSearchParams(await page.evaluate(() => window.location.search));
  query.delete('keys');
  await page.goto(`${siteUrl}?${query}${momentKeys(text)}`);
  // The introduction, the four questions, the start prompt: the choice.
  await waitForWait(page, 7);
}

// Types a line's keys; those after the program's end are left out, as the
// headless program leaves them (on the page they would reach the restart
// button).
export async function typeLine(page, line) {
  for (const key of line.keys) {
    if ((await counts(page)).ended) return;
    if (key.press) {
      await page.press(key.press);
    } else {
      await page.type(key.type);
    }
  }
}

// A canvas of the page (the picture's unless another is named) as RGBA bytes.
export async function canvasRgba(page, id = 'screen') {
  return Buffer.from(await page.evaluate((name) => {
    const c = document.getElementById(name);
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }, id), 'base64');
}

// The canvas as RGB bytes.
export async function canvasRgb(page) {
  const rgba = await canvasRgba(page);
  const rgb = Buffer.alloc(rgba.length / 4 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}

// A PNG file as RGB bytes (ImageMagick).
export function pngRgb(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgb:-'], {maxBuffer: 1 << 24});
}

// Runs the native headless program on a script text; its snapshot folder.
export function runNative(date, script, outDir) {
  execFileSync(nativeHeadless, ['--date', date, '--keys', '-', '--out', outDir, '--png'],
      {input: script, stdio: ['pipe', 'ignore', 'inherit']});
  return outDir;
}
