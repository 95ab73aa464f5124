// The map of the real eclipse, in every engine: loaded only once a clock is
// shown; for a table of eclipses and places, where each place lies in the
// drawn map (#map's data-place-in, found in the drawn shapes themselves),
// the path across the antimeridian and the regions around a pole drawn
// without a fill across the whole map; a click on Dallas choosing Dallas
// with its zone, and the arrow keys moving the place; a paced search
// sweeping data-shadow along the path of 8 April 2024.
//
// Screenshots go to build-web/page-tests/ENGINE/map/.
import path from 'node:path';
import {kPhone} from './engines.mjs';
import {openAtMoment, root, waitForWait} from './page_driver.mjs';

// The test server's address (tell's links go to it).
let siteUrl = '';

// The moments (UT) and, for each, places and where they lie in its map.
const kCases = [
  {at: '2024-04-08T18:17:00Z', eclipse: '2024-04-08T18:1', places: [
    ['Dallas', 32.78, -96.8, 'path'], ['Houston', 29.76, -95.37, 'partial'],
    ['New York', 40.71, -74.01, 'partial'], ['Madrid', 40.42, -3.7, 'none']]},
  {at: '2026-08-12T17:46:00Z', eclipse: '2026-08-12T17:4', places: [
    ['Reykjavík', 64.15, -21.94, 'path'], ['Oviedo', 43.36, -5.85, 'path'],
    ['Ulm', 48.4, 9.99, 'partial'], ['Sydney', -33.87, 151.21, 'none']]},
  {at: '2022-11-08T10:59:00Z', eclipse: '2022-11-08T10:59', places: [
    ['Sydney', -33.87, 151.21, 'moon_up'], ['Madrid', 40.42, -3.7, 'none']]},
  // A path across the antimeridian: Cairns and the greatest point, on
  // either side of it.
  {at: '2012-11-13T22:12:00Z', eclipse: '2012-11-13T22:1', wide: 'path', places: [
    ['Cairns', -16.92, 145.77, 'path'], ['the greatest point', -39.96, -161.34, 'path'],
    ['the Equator at 0°', 0, 0, 'none'], ['Midway', 28.2, -177.37, 'none']]},
  // Around the North Pole, and the South Pole.
  {at: '2021-06-10T10:43:00Z', eclipse: '2021-06-10T10:4', wide: 'partial', places: [
    ['the greatest point', 80.82, -66.8, 'path'], ['the North Pole', 89.5, 0, 'path'],
    ['Ulm', 48.4, 9.99, 'partial'],
    ['the Equator at 0°', 0, 0, 'none'], ['the South Pole', -89.5, 0, 'none']]},
  {at: '2021-12-04T07:34:00Z', eclipse: '2021-12-04T07:3', wide: 'partial', places: [
    ['the greatest point', -76.77, -46.2, 'path'], ['the South Pole', -89.5, 0, 'partial'],
    ['the Equator at 0°', 0, 0, 'none'], ['the North Pole', 89.5, 0, 'none']]},
];

// Defines window.ulmMapPoint(lat, lon) in the page: the point of the map's
// picture (px from its top left corner) where it shows a latitude and a
// longitude. The equirectangular world is the ocean's box, which the map
// fits into its element whatever that one's shape.
function mapPoint() {
  window.ulmMapPoint = (lat, lon) => {
    const box = document.querySelector('#map svg path').getBBox();
    return [box.x + box.width * (lon + 180) / 360, box.y + box.height * (90 - lat) / 180];
  };
}

const mapNow = (page) => page.evaluate(() => ({...document.getElementById('map').dataset}));

// The program at the moment "YYYY-MM-DDTHH:MMZ", at its choice prompt.
const tell = (page, at) => openAtMoment(page, siteUrl, at);

// Chooses a place as the map does, the coordinates without a zone.
const placeAt = (page, latitude, longitude) => page.evaluate(async ([lat, lon]) => {
  const {choosePlace} = await import('./page.js');
  choosePlace({kind: 'coordinates', latitude: lat, longitude: lon, height: 0, zone: null, city: null});
  return document.getElementById('map').dataset.placeIn;
}, [latitude, longitude]);

// The part of the map's height and width that the drawn shape of a kind
// spans (0 without one).
const spans = (page, kind) => page.evaluate((k) => {
  const svg = document.querySelector('#map svg');
  const shape = svg.querySelector(`path[data-kind="${k}"]`);
  if (!shape) return [0, 0];
  const box = shape.getBBox();
  return [box.height / svg.height.baseVal.value, box.width / svg.width.baseVal.value];
}, kind);

async function closePage({check}, page, what) {
  const messages = await page.messages();
  if (messages.length) check(`${what}: no page error or console message`, false, messages.join('\n    '));
  await page.close();
}

export default async function map(t) {
  const {browser, check, skip, site, outDir} = t;
  siteUrl = site.url;

  // ---- Loaded after the first clock; where places lie in the map ----
  {
    const page = await browser.newPage({viewport: {width: 1366, height: 900}, locale: 'en-US'});
    await page.goto(`${site.url}?date=05-09-2024`);
    await waitForWait(page, 1);
    const before = await page.evaluate(() => performance.getEntriesByType('resource')
        .some((r) => new URL(r.name).pathname.endsWith('/map.js')));
    await tell(page, kCases[0].at);
    await page.waitFor(() => document.getElementById('map').dataset.eclipse);
    const shown = await page.evaluate(() => {
      const m = document.getElementById('map');
      return {hidden: m.hidden, label: m.getAttribute('aria-label'),
        described: m.getAttribute('aria-describedby'), live: m.closest('[aria-live]') !== null,
        land: document.querySelectorAll('#map svg path').length};
    });
    check('the map is loaded only once a clock is shown, an image described by the panel\'s words',
        !before && !shown.hidden && /^Map/.test(shown.label) && shown.described === 'sky-words' &&
        !shown.live && shown.land >= 2, JSON.stringify(shown));
    for (const c of kCases) {
      await tell(page, c.at);
      await page.waitFor((want) => document.getElementById('map').dataset.eclipse.startsWith(want),
          c.eclipse);
      const wrong = [];
      for (const [name, latitude, longitude, want] of c.places) {
        const found = await placeAt(page, latitude, longitude);
        if (found !== want) wrong.push(`${name}: ${found}, not ${want}`);
      }
      const [high, wide] = c.wide ? await spans(page, c.wide) : [0, 0];
      const shadow = (await mapNow(page)).shadow;
      check(`${c.at}: ${c.places.map(([name, , , want]) => `${name} ${want}`).join(', ')}` +
          (c.wide ? `; the ${c.wide} region spans ${(100 * high).toFixed(0)} % of the map's height` : ''),
      wrong.length === 0 && high < 0.6 && wide <= 1.001 && (c.eclipse.includes('2022') || shadow !== ''),
      `${wrong.join('; ')} (shadow "${shadow}")`);
    }
    // A moment without an eclipse near it shows the nearest one's greatest:
    // no shadow.
    await tell(page, '2024-05-09T12:00:00Z');
    await page.waitFor(() => document.getElementById('map').dataset.eclipse.startsWith('2024-04-08'));
    check('a moment a month after the eclipse: its map at greatest, no shadow',
        (await mapNow(page)).shadow === '', JSON.stringify(await mapNow(page)));
    await closePage(t, page, 'places in the map');
  }

  // ---- A click chooses the place there; the arrow keys move it ----
  {
    const page = await browser.newPage({viewport: {width: 1366, height: 900}, locale: 'en-US'});
    await page.goto(`${site.url}?date=05-09-2024&keys=${encodeURIComponent('\n2024\n4\n8\n18:17\n\n')}`);
    await page.waitFor(() => document.getElementById('map').dataset.eclipse.startsWith('2024-04-08'));
    const waits = (await waitForWait(page, 7)).waits;
    // Dallas where the map shows it.
    await page.evaluate(mapPoint);
    const [x, y] = await page.evaluate(([lat, lon]) => window.ulmMapPoint(lat, lon), [32.78, -96.8]);
    await page.clickAt('#map', x, y);
    await page.waitFor(() => document.getElementById('map').dataset.place.endsWith('America/Matamoros'));
    const chosen = await page.evaluate(() => ({map: {...document.getElementById('map').dataset},
      panel: document.getElementById('sky').dataset.place, address: location.search,
      focus: document.activeElement.id}));
    const [lat, lon] = chosen.map.place.split(',').map(Number);
    check(`a click on Dallas chooses it with the zone of the nearest principal city: ${chosen.map.place}, ` +
        'in the path, the panel and the address ' +
        'follow, the keys stay the program\'s',
    Math.abs(lat - 32.78) < 0.6 && Math.abs(lon + 96.8) < 0.6 &&
        chosen.map.place.split(',').slice(0, 2).every((n) => /^-?\d+(\.\d\d?)?$/.test(n)) &&
        chosen.map.placeIn === 'path' && chosen.panel === chosen.map.place &&
        chosen.address.includes('place=' + chosen.map.place) && chosen.focus === 'screen',
    JSON.stringify(chosen));
    await page.evaluate(() => document.getElementById('map').focus());
    await page.press('ArrowRight');
    await page.press('Shift+ArrowUp');
    await page.waitFor((was) => Number(document.getElementById('map').dataset.place.split(',')[0]) > was + 9,
        lat);
    const moved = await mapNow(page);
    const [lat2, lon2] = moved.place.split(',').map(Number);
    const after = await page.evaluate(() => document.getElementById('screen').dataset.waits);
    check(`the arrow keys move the place: a degree east, ten north (${moved.place}), the program ` +
        'given no key', Math.abs(lat2 - lat - 10) < 0.01 && Math.abs(lon2 - lon - 1) < 0.01 &&
        Number(after) === waits, JSON.stringify({moved, after, waits}));
    await closePage(t, page, 'click and keys');
  }

  // ---- A paced search sweeps the shadow along the path ----
  {
    const page = await browser.newPage({viewport: {width: 1366, height: 900}, locale: 'en-US'});
    await page.beforeLoad(() => {
      window.ulmShadows = [];
      new MutationObserver(() => {
        const shadow = document.getElementById('map').dataset.shadow;
        if (shadow && shadow !== window.ulmShadows[window.ulmShadows.length - 1]) {
          window.ulmShadows.push(shadow);
        }
      }).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-shadow']});
    });
    // From 15:00 UT forwards half an hour a step, two steps a second: the
    // clock stops at 19:00 UT.
    const keys = encodeURIComponent('\n2024\n4\n8\n15:00\n\nB\n+\n');
    await page.goto(`${site.url}?date=05-09-2024&pace=2&place=32.78,-96.8,America/Chicago&keys=${keys}`);
    try {
      await waitForWait(page, 9);
    } catch (e) {
      // Where the page stood, for the failure's report.
      const stood = await page.evaluate(() => ({...document.getElementById('screen').dataset,
        shadows: window.ulmShadows, at: document.getElementById('sky').dataset.at}));
      throw new Error(`the paced search did not end: ${JSON.stringify(stood)}`, {cause: e});
    }
    await page.evaluate(mapPoint);
    await page.waitFor(() => document.getElementById('map').dataset.shadow !== '' &&
        document.getElementById('sky').dataset.at === '2024-04-08T19:00:00Z');
    const swept = await page.evaluate(() => {
      const svg = document.querySelector('#map svg');
      const pathShape = svg.querySelector('path[data-kind="path"]');
      const inPath = (s) => {
        const [lat, lon] = s.split(',').map(Number);
        const point = svg.createSVGPoint();
        [point.x, point.y] = window.ulmMapPoint(lat, lon);
        return pathShape.isPointInFill(point);
      };
      return {shadows: window.ulmShadows, inPath: window.ulmShadows.map(inPath),
        last: document.getElementById('map').dataset.shadow};
    });
    const longitudes = swept.shadows.map((s) => Number(s.split(',')[1]));
    check(`a paced search on 8 April 2024 moves the shadow along the path, west to east: ` +
        swept.shadows.join(' '), swept.shadows.length >= 4 && swept.inPath.every(Boolean) &&
        longitudes.every((lon, i) => i === 0 || lon > longitudes[i - 1]) &&
        swept.last === swept.shadows[swept.shadows.length - 1], JSON.stringify(swept));
    await closePage(t, page, 'paced search');
  }

  // ---- Screenshots: 8 April 2024 over Dallas, on a phone and a desktop ----
  const kDevices = {phone: {...kPhone, viewport: {width: 390, height: 844}},
    desktop: {viewport: {width: 1366, height: 900}}};
  for (const [device, options] of Object.entries(kDevices)) {
    if (options.touch && browser.cannot('phone')) {
      skip(`map screenshot on a ${device}`, browser.cannot('phone'));
      continue;
    }
    const page = await browser.newPage({...options, locale: 'en-US'});
    const keys = encodeURIComponent('\n2024\n4\n8\n18:17\n\n');
    await page.goto(`${site.url}?date=05-09-2024&place=32.78,-96.8,America/Chicago&keys=${keys}`);
    await page.waitFor(() => document.getElementById('map').dataset.placeIn === 'path' &&
        document.getElementById('sky').dataset.at === '2024-04-08T18:17:00Z');
    // The map in view: on a phone the page scrolls to it.
    await page.evaluate(() => document.getElementById('map').scrollIntoView({block: 'end'}));
    const file = path.join(outDir, `${device}-dallas.png`);
    await page.screenshot(file);
    check(`${device}: the map of 8 April 2024 over Dallas (${path.relative(root, file)})`, true);
    await closePage(t, page, `${device} screenshot`);
  }
}
