// Writes the world's land for ulmclock-eclipses --map: Natural Earth's land
// at 1:110m (npm world-atlas, land-110m.json), its TopoJSON made into
// polygons by topojson-client and cut for the plane of longitude and
// latitude by d3-geo (at the antimeridian, Antarctica closed along the
// south pole's edge), as plain text: one ring a line, "LON,LAT" pairs in
// degrees to two decimals, separated by spaces; the ring's first point is
// not repeated at its end. A ring is land or, inside land, a lake: drawn
// with the even-odd rule.
//
//   node tools/make_land.mjs [FILE]   (default data/eclipse-canon/land-110m.txt;
//                                      "-" for standard output)
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { geoEquirectangular, geoPath } from 'd3-geo';

const require = createRequire(import.meta.url);
const { feature } = require('topojson-client');
const topology = require('world-atlas/land-110m.json');

// One degree to one unit, no resampling: x is the longitude and -y the
// latitude, straight lines between the data's own points.
const plane = geoEquirectangular()
  .scale(180 / Math.PI)
  .translate([0, 0])
  .precision(0);

// Two decimals, without trailing zeros or a negative zero.
const number = (value) => {
  const text = String(Number(value.toFixed(2)));
  return text === '-0' ? '0' : text;
};

export function landText() {
  const rings = [];
  let ring = null;
  const close = () => {
    if (ring && ring.length >= 3) rings.push(ring.join(' '));
    ring = null;
  };
  const add = (x, y) => {
    const point = `${number(x)},${number(-y)}`;
    if (ring.at(-1) !== point) ring.push(point);
  };
  const context = {
    moveTo(x, y) {
      close();
      ring = [];
      add(x, y);
    },
    lineTo(x, y) {
      add(x, y);
    },
    closePath() {
      if (ring.length > 1 && ring.at(-1) === ring[0]) ring.pop();
      close();
    },
  };
  geoPath(plane, context)(feature(topology, topology.objects.land));
  close();
  return [
    "# The world's land: Natural Earth 1:110m (public domain), from npm world-atlas",
    '# land-110m.json; written by tools/make_land.mjs. One ring a line, LON,LAT in',
    '# degrees; land and its lakes drawn with the even-odd rule.',
    ...rings,
    '',
  ].join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const out =
    process.argv[2] ??
    fileURLToPath(new URL('../data/eclipse-canon/land-110m.txt', import.meta.url));
  const text = landText();
  if (out === '-') {
    process.stdout.write(text);
  } else {
    writeFileSync(out, text);
  }
}
