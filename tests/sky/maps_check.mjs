// Checks the eclipse maps of ulmclock-eclipses with tools from npm:
// - --geojson of solar and lunar eclipses (a path across the antimeridian,
//   one round each pole, a moment within an eclipse, one outside the
//   canons) valid GeoJSON to @placemarkio/check-geojson, every feature of a
//   known kind, every ring closed and wound as RFC 7946 asks (outer rings
//   counterclockwise, holes clockwise), no line or ring jumping across the
//   map, the kinds each eclipse must have present; and so every eclipse of
//   2001 to 2040 at its greatest;
// - --map FILE.svg well-formed XML to fast-xml-parser, an <svg> with its
//   view box, the land, the place and the words naming the eclipse;
// - the committed land (data/eclipse-canon/land-110m.txt) is what
//   tools/make_land.mjs writes from world-atlas now.
//
//   node tests/sky/maps_check.mjs PROGRAM
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { getIssues } from '@placemarkio/check-geojson';
import { XMLParser, XMLValidator } from 'fast-xml-parser';
import { landText } from '../../tools/make_land.mjs';

const program = process.argv[2];
if (!program) {
  console.error('usage: node maps_check.mjs PROGRAM');
  process.exit(2);
}
const root = fileURLToPath(new URL('../../', import.meta.url));

let passed = 0;
let failed = 0;
function check(name, test) {
  try {
    test();
    passed++;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

check('land-110m.txt is what tools/make_land.mjs writes', () => {
  const committed = readFileSync(`${root}data/eclipse-canon/land-110m.txt`, 'utf8');
  if (committed !== landText()) {
    throw new Error('differs: run node tools/make_land.mjs and commit the file');
  }
});

const KINDS = new Set([
  'partial', 'path', 'central_line', 'greatest', 'penumbra', 'umbra', 'axis',
  'moon_up', 'sublunar', 'moon_up_now', 'sublunar_now',
]);

// Each moment with what its map must hold.
const CASES = [
  { at: '2024-04-08T18:00Z', what: 'total solar, 8 April 2024, within it', family: 'solar',
    kinds: ['partial', 'path', 'central_line', 'greatest'] },
  { at: '2012-11-13T22:12Z', what: 'total solar, 13 November 2012, across the antimeridian',
    family: 'solar', kinds: ['partial', 'path', 'central_line', 'greatest'] },
  { at: '2021-06-10T10:42Z', what: 'annular solar, 10 June 2021, round the north pole',
    family: 'solar', kinds: ['partial', 'path', 'central_line', 'greatest'] },
  { at: '2021-12-04T07:33Z', what: 'total solar, 4 December 2021, round the south pole',
    family: 'solar', kinds: ['partial', 'path', 'central_line', 'greatest'] },
  { at: '2022-10-25T11:00Z', what: 'partial solar, 25 October 2022', family: 'solar',
    kinds: ['partial', 'greatest'] },
  { at: '2022-11-08T11:00Z', what: 'total lunar, 8 November 2022', family: 'lunar',
    kinds: ['moon_up', 'sublunar'] },
  { at: '5000-01-01T00:00Z', what: 'outside the canons', family: null, kinds: [] },
];

function geojson(at) {
  return execFileSync(program, ['--at', at, '--geojson'], { encoding: 'utf8' });
}

// Twice the signed area of a ring of [lon, lat], positive counterclockwise.
function twiceArea(ring) {
  let sum = 0;
  for (let i = 0; i + 1 < ring.length; i++) {
    sum += ring[i][0] * ring[i + 1][1] - ring[i + 1][0] * ring[i][1];
  }
  return sum;
}

function checkPositions(line, closed, where) {
  for (const [lon, lat] of line) {
    if (!(Math.abs(lon) <= 180 && Math.abs(lat) <= 90)) {
      throw new Error(`${where}: [${lon},${lat}] off the map`);
    }
  }
  // Only a ring closed along a pole's edge of the map runs across it, there.
  for (let i = 0; i + 1 < line.length; i++) {
    const [a, b] = [line[i], line[i + 1]];
    const alongPole = closed && a[1] === b[1] && Math.abs(a[1]) === 90;
    if (Math.abs(b[0] - a[0]) > 180 && !alongPole) {
      throw new Error(`${where}: jumps across the map at point ${i}`);
    }
  }
  if (closed) {
    const [first, last] = [line[0], line.at(-1)];
    if (line.length < 4 || first[0] !== last[0] || first[1] !== last[1]) {
      throw new Error(`${where}: ring not closed`);
    }
  }
}

function checkPolygon(rings, where) {
  rings.forEach((ring, r) => {
    checkPositions(ring, true, `${where} ring ${r}`);
    const area = twiceArea(ring);
    if (r === 0 ? area <= 0 : area >= 0) {
      throw new Error(`${where} ring ${r}: wound ${area > 0 ? 'counter' : ''}clockwise`);
    }
  });
}

function checkGeometry(geometry, where) {
  const { type, coordinates } = geometry;
  if (type === 'LineString') checkPositions(coordinates, false, where);
  if (type === 'MultiLineString') coordinates.forEach((l, i) => checkPositions(l, false, `${where} ${i}`));
  if (type === 'Polygon') checkPolygon(coordinates, where);
  if (type === 'MultiPolygon') coordinates.forEach((p, i) => checkPolygon(p, `${where} ${i}`));
  if (type === 'Point') checkPositions([coordinates], false, where);
  if (type === 'MultiPoint') checkPositions(coordinates, false, where);
}

// The collection's faults, or none.
function checkCollection(text, c) {
  if (!text.endsWith('\n') || text.indexOf('\n') !== text.length - 1) {
    throw new Error('not one line');
  }
  const issues = getIssues(text);
  if (issues.length > 0) {
    throw new Error(issues.slice(0, 3).map((i) => `${i.message} at ${i.from}`).join('; '));
  }
  const collection = JSON.parse(text);
  if (collection.type !== 'FeatureCollection') throw new Error(`type ${collection.type}`);
  if ((collection.eclipse?.family ?? null) !== c.family) {
    throw new Error(`eclipse ${JSON.stringify(collection.eclipse)}`);
  }
  const found = new Set();
  collection.features.forEach((f, i) => {
    const kind = f.properties?.kind;
    if (!KINDS.has(kind)) throw new Error(`feature ${i}: kind ${kind}`);
    found.add(kind);
    checkGeometry(f.geometry, kind);
  });
  const missing = c.kinds.filter((k) => !found.has(k));
  if (missing.length > 0) throw new Error(`no ${missing.join(', ')} (has ${[...found]})`);
}

for (const c of CASES) {
  check(`--geojson ${c.at} (${c.what})`, () => checkCollection(geojson(c.at), c));
}

check('--geojson of every eclipse from 2001 to 2040 at its greatest', () => {
  const csv = execFileSync(program, ['--sky', '--from', '2001', '--to', '2040', '--csv'],
      { encoding: 'utf8' });
  const faults = [];
  let count = 0;
  for (const line of csv.trim().split('\n').slice(1)) {
    const [family, greatest] = line.split(',');
    const at = `${greatest.slice(0, 16)}Z`;
    const kinds = family === 'solar' ? ['partial', 'greatest'] : ['moon_up', 'sublunar'];
    try {
      checkCollection(geojson(at), { family, kinds });
    } catch (error) {
      faults.push(`${at}: ${error.message}`);
    }
    count++;
  }
  if (count < 150) throw new Error(`only ${count} eclipses`);
  if (faults.length > 0) throw new Error(`${faults.length} of ${count}: ${faults.slice(0, 5)}`);
});

const folder = mkdtempSync(join(tmpdir(), 'ulmclock-maps-'));
const MAPS = [
  { at: '2024-04-08T18:00Z', place: '32.78,-96.80', words: 'Total solar eclipse' },
  { at: '2021-12-04T07:33Z', place: '-77.85,166.67', words: 'Total solar eclipse' },
  { at: '2022-11-08T11:00Z', place: 'Australia/Sydney', words: 'Total lunar eclipse' },
  { at: '5000-01-01T00:00Z', place: '0,0', words: 'No eclipse of the canons' },
];
for (const m of MAPS) {
  check(`--map ${m.at} --place ${m.place}: well-formed SVG`, () => {
    const file = join(folder, 'map.svg');
    execFileSync(program, ['--at', m.at, '--place', m.place, '--map', file], { stdio: 'ignore' });
    const text = readFileSync(file, 'utf8');
    const valid = XMLValidator.validate(text);
    if (valid !== true) throw new Error(`${valid.err.msg} at line ${valid.err.line}`);
    const svg = new XMLParser({ ignoreAttributes: false }).parse(text).svg;
    if (!svg || svg['@_xmlns'] !== 'http://www.w3.org/2000/svg' || !svg['@_viewBox']) {
      throw new Error('no <svg> with its namespace and view box');
    }
    if (!String(svg.title).startsWith(m.words)) throw new Error(`title ${svg.title}`);
    const paths = [svg.path].flat();
    if (!paths.some((p) => p['@_class'] === 'land')) throw new Error('no land');
    if (!svg.g || ![svg.g].flat().some((g) => g['@_class'] === 'place')) {
      throw new Error('no place');
    }
  });
}
rmSync(folder, { recursive: true, force: true });

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
