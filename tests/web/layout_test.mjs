// The page's layout with the real sky (the panel of the real sky, the
// place's own view in it, the map), with the panel's longest words in
// German (Dallas, 8 April 2024, 18:17 UT), on a phone upright and on its
// side and on desktops: nothing the real sky shows lies under the on-screen
// keys, the page's buttons or the picture, or is cut off by a box that
// scrolls or clips, and all of it can be scrolled to; the page starts at
// the top of the screen where it is longer than the screen; the panel and
// the map beside the picture on a wide screen, under the page's buttons
// elsewhere; the buttons a finger's breadth high; the panel's words never
// move the picture, the keys, the buttons or the panel. On phones upright
// from 320 px on, with a copied link's line shown too: the page no wider
// than the screen, and the guide "How to read the clock" within it, open at
// its heading, its Close button on the screen.
//
// The view and the map are shown at the size the layout gives them (their
// own scripts draw into them). Screenshots go to
// build-web/page-tests/ENGINE/layout/.
import path from 'node:path';
import {kPhone} from './engines.mjs';

const kDevices = {
  'small phone': {...kPhone, viewport: {width: 320, height: 568}, beside: false, narrow: true},
  'narrow phone': {...kPhone, viewport: {width: 360, height: 640}, beside: false, narrow: true},
  'portrait phone': {...kPhone, viewport: {width: 390, height: 844}, beside: false, narrow: true},
  'landscape phone': {...kPhone, viewport: {width: 844, height: 390}, beside: false},
  'desktop': {viewport: {width: 1366, height: 900}, beside: true},
  'wide desktop': {viewport: {width: 1920, height: 1080}, beside: true},
};
const kDallas = '32.78,-96.8,140,America/Chicago';
const kKeys = '\n2024\n4\n8\n18:17\n\n';
const kAt = '2024-04-08T18:17:00Z';
// A finger's breadth, in CSS pixels.
const kTapSize = 44;

// Where everything is once the layout has settled (the same over two
// frames), at the top of the page and scrolled to its end.
function measure(tapSize) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const rect = (e) => {
    const r = e.getBoundingClientRect();
    return {left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX, bottom: r.bottom + scrollY,
      width: r.width, height: r.height};
  };
  const byId = (id) => document.getElementById(id);
  const name = (e) => (e.id ? `#${e.id}` : `${e.parentElement.id ? `#${e.parentElement.id} ` : ''}` +
      `${e.tagName.toLowerCase()}`);
  return (async () => {
    for (let last = null, now = ''; now !== last;) {
      last = now;
      await frame();
      await frame();
      now = JSON.stringify(['screen', 'keys', 'tools', 'sky', 'map'].map((id) => rect(byId(id))));
    }
    const problems = [];
    const root = document.documentElement;
    const shown = (e) => e.getClientRects().length > 0;
    const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
        b.top < a.bottom - 0.5;
    // What the real sky shows: the panel, the map and all in them (a
    // drawing's parts, clipped by the drawing itself, as the drawing).
    const real = [byId('sky'), byId('map'), ...byId('sky').querySelectorAll('*'),
      ...byId('map').querySelectorAll('*')]
        .filter((e) => shown(e) && !e.ownerSVGElement && !e.classList.contains('unseen'));
    const others = ['screen', 'keys', 'tools'].map(byId).filter(shown);
    for (const e of real) {
      const r = rect(e);
      for (const other of others) {
        if (overlaps(r, rect(other))) problems.push(`${name(e)} overlaps #${other.id}`);
      }
      // A box between it and the page that scrolls or clips holds it whole.
      for (let a = e.parentElement; a && a !== document.body && a !== root; a = a.parentElement) {
        const style = getComputedStyle(a);
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        const box = rect(a);
        if (a.scrollHeight > a.clientHeight + 1 || a.scrollWidth > a.clientWidth + 1 || r.left < box.left - 0.5 ||
            r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5) {
          problems.push(`${name(e)} is cut off by ${name(a)} (overflow ${style.overflowX} ${style.overflowY})`);
        }
      }
      if (r.left < -0.5 || r.right > root.clientWidth + 0.5) problems.push(`${name(e)} leaves the page's width`);
    }
    const sky = byId('sky');
    if (sky.scrollHeight > sky.clientHeight || sky.scrollWidth > sky.clientWidth) {
      problems.push(`the panel scrolls: ${sky.scrollWidth} x ${sky.scrollHeight} in ` +
          `${sky.clientWidth} x ${sky.clientHeight}`);
    }
    if (root.scrollWidth > root.clientWidth) problems.push(`the page is ${root.scrollWidth} px wide`);
    // Tap targets: the panel's button everywhere, the page's buttons on a
    // touch screen.
    const targets = [byId('place-open')];
    if (document.body.classList.contains('touch')) {
      targets.push(...document.querySelectorAll('#tools button'), byId('pace'));
    }
    const small = targets.filter((e) => shown(e) && (rect(e).height < tapSize || rect(e).width < tapSize));
    for (const e of small) problems.push(`${name(e)} is ${rect(e).width} x ${rect(e).height} px`);
    // All of it can be scrolled to: at the page's end the map's bottom is
    // on the screen.
    const top = {screen: rect(byId('screen')), tools: rect(byId('tools')), sky: rect(sky)};
    // (The page may fit its picture again meanwhile, and a fit measures the
    // page shortened for a frame: scrolled until the end holds, or ten frames.)
    const scrolling = document.scrollingElement;
    for (let i = 0; i < 10; ++i) {
      scrolling.scrollTop = scrolling.scrollHeight;
      await frame();
      if (scrolling.scrollTop + scrolling.clientHeight >= scrolling.scrollHeight - 1) break;
    }
    const map = byId('map').getBoundingClientRect();
    if (map.bottom > root.clientHeight + 0.5 || map.height === 0) {
      problems.push(`scrolled to the end, the map's bottom is at ${map.bottom} px of ${root.clientHeight}`);
    }
    scrolling.scrollTop = 0;
    await frame();
    // The panel's words taken out and put back: nothing around them moves.
    const words = byId('sky-words');
    const kept = [...words.childNodes];
    const places = () => JSON.stringify(['screen', 'keys', 'tools', 'sky'].map((id) => {
      const r = rect(byId(id));
      return [r.left, r.top, r.width, id === 'sky' ? 0 : r.height];
    }));
    const full = places();
    words.replaceChildren();
    await frame();
    await frame();
    const empty = places();
    words.replaceChildren(...kept);
    if (empty !== full) problems.push(`without the panel's words ${empty}, with them ${full}`);
    return {problems, ...top, height: root.clientHeight, long: root.scrollHeight > root.clientHeight + 0.5};
  })();
}

// With a copied link's line shown and then the guide open: how wide the
// page is against the screen's `width`, and where the guide and its Close
// button are on the screen (none where they stand within it).
async function narrowProblems(page, width) {
  const wide = () => page.evaluate((w) => {
    const {scrollWidth} = document.documentElement;
    return scrollWidth > innerWidth || innerWidth > w ? [`${scrollWidth} px wide in ${innerWidth} of ${w}`] : [];
  }, width);
  await page.click('#copy-link');
  await page.waitFor(() => document.getElementById('link') !== null);
  const problems = (await wide()).map((p) => `with the link's line the page is ${p}`);
  await page.click('#reading-open');
  problems.push(...await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const off = [];
    // It opens at its heading.
    const heading = [...document.querySelectorAll('#reading h2')].find((h) => h.getClientRects().length);
    for (const [id, e] of [['reading'], ['reading-close'], ['reading h2', heading]]) {
      const r = (e || document.getElementById(id)).getBoundingClientRect();
      if (r.width === 0 || r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) {
        off.push(`#${id} at (${r.left}, ${r.top})-(${r.right}, ${r.bottom}) in ${innerWidth} x ${innerHeight}`);
      }
    }
    resolve(off);
  }))));
  problems.push(...(await wide()).map((p) => `with the guide open the page is ${p}`));
  await page.evaluate(() => document.getElementById('reading').close());
  return problems;
}

export default async function layout({browser, site, check, skip, outDir}) {
  for (const [device, {beside, narrow, ...options}] of Object.entries(kDevices)) {
    if (options.touch && browser.cannot('phone')) {
      skip(`the layout of the real sky on a ${device}`, browser.cannot('phone'));
      continue;
    }
    const page = await browser.newPage({...options, locale: 'de-DE', timezone: 'Europe/Berlin'});
    await page.goto(`${site.url}?date=05-09-2024&place=${kDallas}&keys=${encodeURIComponent(kKeys)}`);
    await page.waitFor((at) => document.getElementById('sky').dataset.at === at, kAt);
    // The view and the map as they are once drawn: shown.
    await page.evaluate(() => {
      for (const id of ['sky-view', 'map']) document.getElementById(id).hidden = false;
    });
    const seen = await page.evaluate(measure, kTapSize);
    const file = path.join(outDir, `${device.replace(' ', '-')}.png`);
    await page.screenshot(file);
    const {problems, screen, tools, sky} = seen;
    if (beside && !(sky.left >= screen.right && Math.abs(sky.top - screen.top) <= 8)) {
      problems.push(`the panel at (${sky.left}, ${sky.top}) is not beside the picture ` +
          `(${screen.left}, ${screen.top})-(${screen.right}, ${screen.bottom})`);
    }
    if (!beside && !(sky.top >= tools.bottom && sky.top >= screen.bottom)) {
      problems.push(`the panel at ${sky.top} px is not under the picture and the buttons (${tools.bottom} px)`);
    }
    if (seen.long && screen.top > 8) problems.push(`the page scrolls, and its picture starts at ${screen.top} px`);
    if (narrow) problems.push(...await narrowProblems(page, options.viewport.width));
    check(`${device}: the real sky ${beside ? 'beside' : 'under'} the picture, under nothing, cut off nowhere, ` +
        `reached by scrolling; buttons ${kTapSize} px` +
        `${narrow ? '; with a link\'s line and the guide no wider than the screen, Close on it' : ''} ` +
        `(${path.basename(file)})`,
    problems.length === 0, problems.join('\n    '));
    const messages = await page.messages();
    if (messages.length) check(`${device}: no page error or console message`, false, messages.join('\n    '));
    await page.close();
  }
}
