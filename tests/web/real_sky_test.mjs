// The real sky's hands over the dial on the page: for three moments the
// picture (#screen) stays the clock's own, the native headless PNG of the
// same keys, and the picture with the layer laid on it is the native
// program's --real-sky picture, pixel for pixel; the switch is kept across
// a reload and carried by a link (?real=1).
import {execFileSync} from 'node:child_process';
import {readdirSync} from 'node:fs';
import path from 'node:path';
import {canvasRgb, canvasRgba, nativeHeadless, pngRgb} from './page_driver.mjs';

const kDate = '01-01-2020';
// The epoch, where the hands and the real ones nearly meet; the eclipse of
// 8 April 2024; a date of -1000, where Delta T is hours.
const kMoments = [['2015', '3', '20', '09:45'], ['2024', '4', '8', '18:17'], ['-1000', '6', '15', '12:00']];
const scriptOf = (moment) => ['', ...moment, ''].join('\n') + '\n';

// The replay of ?keys= has ended and the program waits.
const replayed = (page) => page.waitFor(
    () => document.getElementById('screen').dataset.replay === 'done', null, {polling: 10});
const layerShown = (page) => page.waitFor(
    () => document.getElementById('screen').dataset.realSky === 'on', null, {timeout: 30000});
// The map, loaded once the browser is idle after a clock is shown: waited
// for before the page is left, since leaving while its file is in flight
// cuts off the service worker's fetch, which Firefox logs as a page error.
const mapLoaded = (page) => page.waitFor(() => document.getElementById('map').dataset.eclipse, null,
    {timeout: 30000});
const layerState = (page) => page.evaluate(() => ({
  on: document.getElementById('screen').dataset.realSky === 'on',
  checked: document.getElementById('real-sky').checked,
  hidden: document.getElementById('real-layer').hidden,
}));

// The picture as the visitor sees it: the layer's drawn pixels over the
// picture's.
function laidOn(rgb, rgba) {
  const out = Buffer.from(rgb);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    if (rgba[i + 3] === 0) continue;
    out[j] = rgba[i];
    out[j + 1] = rgba[i + 1];
    out[j + 2] = rgba[i + 2];
  }
  return out;
}

const differing = (a, b) => {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) n += a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2];
  return a.length === b.length ? n : 'the size';
};

// Where the picture and the layer stand on the page, in CSS pixels.
const boxes = (page) => page.evaluate(() => ['screen', 'real-layer'].map((id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  return [r.left, r.top, r.width, r.height].map((v) => Math.round(v * 100) / 100).join(' ');
}));

export default async function realSky({browser, site, check, outDir}) {
  // ---- Three moments, against the native program ----
  {
    const page = await browser.newPage();
    const placed = [];
    for (const moment of kMoments) {
      const script = scriptOf(moment);
      const dir = path.join(outDir, `native-${moment.join('-').replace(':', '')}`);
      execFileSync(nativeHeadless, ['--date', kDate, '--keys', '-', '--out', dir, '--png', '--real-sky'],
          {input: script, stdio: ['pipe', 'ignore', 'inherit']});
      const real = readdirSync(dir).filter((f) => f.endsWith('-real.png')).sort().pop();
      await page.goto(`${site.url}?date=${kDate}&real=1&keys=${encodeURIComponent(script)}`);
      await replayed(page);
      await layerShown(page);
      const own = await canvasRgb(page);
      const seen = laidOn(own, await canvasRgba(page, 'real-layer'));
      const ownDiff = differing(own, pngRgb(path.join(dir, real.replace('-real', ''))));
      const realDiff = differing(seen, pngRgb(path.join(dir, real)));
      check(`${moment.join(' ')}: the picture is the clock's own and the layer on it the native ` +
          `--real-sky picture (differing pixels: ${ownDiff}, ${realDiff})`, ownDiff === 0 && realDiff === 0);
      if (moment === kMoments[1]) {
        // The panel words the answer's hands (ulmclock-eclipses --at
        // 2024-04-08T18:17Z --json: moon_lag -0.687, moon_hours -1.35).
        const line = 'In its course from the Sun the real Moon is 0.7\u00b0 ahead of the moon hand: ' +
            'the real new moon comes 1.4 hours earlier.';
        const said = await page.waitFor((l) => document.getElementById('sky-words').textContent.includes(l),
            line, {timeout: 30000}).then(() => true, () => false);
        check('with the layer the panel tells how far the real Moon is from the moon hand', said,
            await page.text('#sky-words'));
        await page.screenshot(path.join(outDir, 'layer-2024.png'));
      }
      if (placed.length === 0) placed.push(...await boxes(page));
    }
    await page.close();
    // The layer lies exactly on the picture, also scaled down smoothly.
    const small = await browser.newPage({viewport: {width: 560, height: 800}});
    await small.goto(`${site.url}?date=${kDate}&real=1&keys=${encodeURIComponent(scriptOf(kMoments[0]))}`);
    await replayed(small);
    await layerShown(small);
    placed.push(...await boxes(small));
    const smooth = await small.evaluate(() => document.getElementById('real-layer').classList.contains('smooth'));
    check(`the layer lies on the picture at 1400 x 1100 and 560 x 800 (${placed.join('; ')})`,
        placed[0] === placed[1] && placed[2] === placed[3] && placed[0] !== placed[2] && smooth);
    await small.close();
  }

  // ---- The switch: kept across a reload, carried by a link ----
  {
    const page = await browser.newPage();
    const script = scriptOf(kMoments[0]);
    const address = `${site.url}?date=${kDate}&keys=${encodeURIComponent(script)}`;
    await page.goto(address);
    await replayed(page);
    const before = await layerState(page);
    const quiet = await page.waitFor(() => document.getElementById('sky').dataset.at !== '', null,
        {timeout: 30000}).then(() => page.text('#sky-words'));
    await page.click('#real-sky');
    await layerShown(page);
    await mapLoaded(page);
    await page.reload();
    await replayed(page);
    await layerShown(page);
    const reloaded = await layerState(page);
    check('the switch starts off (no line on the real Moon in the panel), and once on it is kept ' +
        'across a reload', !before.on && !before.checked && before.hidden && !quiet.includes('real Moon is') &&
        reloaded.on && reloaded.checked && !reloaded.hidden, JSON.stringify({before, reloaded, quiet}));

    await page.evaluate(() => document.getElementById('note').replaceChildren());
    await page.click('#copy-link');
    await page.waitFor(() => document.getElementById('link') !== null);
    const href = await page.evaluate(() => document.getElementById('link').href);
    // Off again (and kept so), the link still shows the layer; the address
    // without it then does not.
    await page.click('#real-sky');
    await page.waitFor(() => document.getElementById('screen').dataset.realSky === undefined);
    await mapLoaded(page);
    await page.goto(href);
    await replayed(page);
    await layerShown(page);
    const linked = await layerState(page);
    await mapLoaded(page);
    await page.goto(address);
    await replayed(page);
    const plain = await layerState(page);
    check('a link made with the layer on carries it (?real=1) over a choice kept off',
        new URL(href).searchParams.get('real') === '1' && linked.on && linked.checked && !plain.on &&
        !plain.checked, `${href} ${JSON.stringify({linked, plain})}`);
    const messages = await page.messages();
    check('no page error or console message', !messages.length, messages.join('\n    '));
    await page.close();
  }
}
