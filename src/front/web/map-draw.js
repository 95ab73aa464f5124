// The map's picture: the world (Natural Earth's land at 1:110 million, from
// npm world-atlas, 20 KB compressed; the 1:50 million land is 166 KB,
// beyond the map's budget) and the features of the sky module's GeoJSON, in
// an <svg> of the map element's size, in the equirectangular projection of
// `ulmclock-eclipses --map` (d3-geo).
//
// The land is TopoJSON on the sphere, which d3-geo projects and cuts at the
// antimeridian itself (Antarctica closed along the map's lower edge). The
// sky module's features are RFC 7946 GeoJSON, already cut for the plane:
// at the antimeridian, and a ring around a pole closed along the map's edge
// there, its outer rings counterclockwise. d3-geo would read those rings as
// spherical, the clockwise one as the inside, and fill the rest of the
// Earth; they are drawn through a planar projection instead (geoIdentity),
// scaled to put every longitude and latitude where the land's projection
// puts it.
//
// Colours from the clock's VGA palette: ocean blue, land grey, the partial
// eclipse's region (and the Moon's, where it is up) translucent yellow, the
// path of totality or annularity red with its central line white, the
// greatest point white, the place light cyan.
import {geoEquirectangular, geoIdentity, geoPath} from 'd3-geo';
import {feature} from 'topojson-client';
import landTopology from 'world-atlas/land-110m.json';

const land = feature(landTopology, landTopology.objects.land);
const kSvg = 'http://www.w3.org/2000/svg';

// How each kind of feature is drawn, in the order drawn (later on top):
// presentation attributes (the page's policy allows no style attributes).
const kLook = {
  partial: {fill: '#ffff55', 'fill-opacity': 0.35, stroke: '#ffff55', 'stroke-opacity': 0.7,
    'stroke-width': 0.75},
  moon_up: {fill: '#ffff55', 'fill-opacity': 0.35, stroke: '#ffff55', 'stroke-opacity': 0.7,
    'stroke-width': 0.75},
  moon_up_now: {fill: '#ffff55', 'fill-opacity': 0.3, stroke: '#ffff55', 'stroke-width': 1},
  penumbra: {fill: '#ffffff', 'fill-opacity': 0.2, stroke: '#ffffff', 'stroke-width': 1},
  path: {fill: '#ff5555', 'fill-opacity': 0.75, stroke: '#ff5555', 'stroke-width': 1},
  umbra: {fill: '#000000', 'fill-opacity': 0.85, stroke: '#ffffff', 'stroke-width': 1},
  central_line: {fill: 'none', stroke: '#ffffff', 'stroke-width': 0.75},
};
// Points: a disc of radius r (px).
const kPoints = {
  greatest: {r: 4, fill: '#ffffff', stroke: '#000000', 'stroke-width': 1},
  sublunar: {r: 4, fill: '#ffff55', stroke: '#000000', 'stroke-width': 1},
  sublunar_now: {r: 4, fill: '#ffff55', stroke: '#ffffff', 'stroke-width': 1.5},
  axis: {r: 3.5, fill: '#000000', stroke: '#ffffff', 'stroke-width': 1.5},
};
// Drawn instead of the greatest eclipse's, while the moment lies within the
// eclipse: where the Moon is up now, not at greatest.
const kInsteadWithin = {moon_up: 'moon_up_now', sublunar: 'sublunar_now'};

function element(name, attributes = {}) {
  const e = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
  return e;
}

// The map in `container`: draw(geojson) shows an eclipse's map (null: the
// world alone), mark(place) the place, resize(width, height) fits it to a
// new size (px); invert([x, y]) is the [longitude, latitude] under a point
// of the picture (px from its top left corner), null off the Earth;
// within(kind, [longitude, latitude]) tells whether the point lies in the
// drawn region of that kind.
export function createMap(container) {
  const svg = element('svg', {'aria-hidden': 'true', focusable: 'false'});
  const ocean = element('path', {fill: '#0000aa'});
  const ground = element('path', {fill: '#555555', stroke: '#aaaaaa', 'stroke-width': 0.5});
  const shapes = element('g', {'fill-rule': 'evenodd', 'stroke-linejoin': 'round'});
  const points = element('g');
  const marker = element('g', {visibility: 'hidden'});
  marker.append(element('circle', {r: 6, fill: 'none', stroke: '#000000', 'stroke-width': 4}),
      element('circle', {r: 6, fill: 'none', stroke: '#55ffff', 'stroke-width': 2}),
      element('circle', {r: 1.5, fill: '#55ffff'}));
  svg.append(ocean, ground, shapes, points, marker);
  container.replaceChildren(svg);

  let sphere = geoEquirectangular();
  let plane = geoIdentity();
  let shown = null;
  let placed = null;
  const drawn = new Map();  // kind -> <path>

  function drawFeatures() {
    shapes.replaceChildren();
    points.replaceChildren();
    drawn.clear();
    if (!shown) return;
    const within = shown.within;
    const kinds = new Set(shown.features.map((f) => f.properties.kind));
    const path = geoPath(plane).digits(1);
    for (const kind of Object.keys(kLook)) {
      if (within && kInsteadWithin[kind] && kinds.has(kInsteadWithin[kind])) continue;
      const features = shown.features.filter((f) => f.properties.kind === kind);
      if (!features.length) continue;
      const d = features.map((f) => path(f) || '').join('');
      if (!d) continue;
      const shape = element('path', {...kLook[kind], d, 'data-kind': kind});
      shapes.append(shape);
      drawn.set(kind, shape);
    }
    for (const f of shown.features) {
      const look = kPoints[f.properties.kind];
      if (!look || (within && kInsteadWithin[f.properties.kind] &&
          kinds.has(kInsteadWithin[f.properties.kind]))) continue;
      const {type, coordinates} = f.geometry;
      for (const at of type === 'Point' ? [coordinates] : coordinates) {
        const [cx, cy] = plane(at);
        points.append(element('circle', {...look, cx, cy, 'data-kind': f.properties.kind}));
      }
    }
  }

  function drawMarker() {
    if (!placed) {
      marker.setAttribute('visibility', 'hidden');
      return;
    }
    const [x, y] = plane(placed);
    marker.setAttribute('transform', `translate(${x},${y})`);
    marker.setAttribute('visibility', 'visible');
  }

  return {
    resize(width, height) {
      svg.setAttribute('width', width);
      svg.setAttribute('height', height);
      svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
      sphere = geoEquirectangular().fitSize([width, height], {type: 'Sphere'});
      // x = tx + k λ, y = ty − k φ, with λ and φ in degrees.
      plane = geoIdentity().reflectY(true).scale(sphere.scale() * Math.PI / 180)
          .translate(sphere.translate());
      const path = geoPath(sphere).digits(1);
      ocean.setAttribute('d', path({type: 'Sphere'}));
      ground.setAttribute('d', path(land));
      drawFeatures();
      drawMarker();
    },
    draw(geojson) {
      shown = geojson;
      drawFeatures();
    },
    mark(place) {
      placed = place && place.latitude !== null ? [place.longitude, place.latitude] : null;
      drawMarker();
    },
    invert([x, y]) {
      const at = sphere.invert([x, y]);
      if (!at || Math.abs(at[0]) > 180 || Math.abs(at[1]) > 90) return null;
      return at;
    },
    within(kind, at) {
      const shape = drawn.get(kind);
      if (!shape) return false;
      const [x, y] = plane(at);
      const point = svg.createSVGPoint();
      point.x = x;
      point.y = y;
      return shape.isPointInFill(point);
    },
  };
}
