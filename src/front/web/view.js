// The place's own view of the nearest real eclipse, beside the panel's
// words: a small picture drawn from the answer's "view" (the sky module's,
// sky/place_view.h), in the clock's VGA colours. A solar eclipse is the
// Sun's disc with the Moon's over it, centred on the Sun; a lunar one the
// Moon in the Earth's penumbra and umbra, centred on the shadow's axis; both
// upright as the place sees them (x along the horizon, y up), the discs and
// circles to scale, with the ground where the horizon comes into the
// picture. The numbers are the module's; this only draws them.
//
// The picture is inline SVG (attributes, no style, under the page's policy).
// Its text alternative names what it shows in the panel's language; the
// panel's words say the rest. Hooks for tests on #sky-view: data-view (the
// phase drawn: "total", "annular", "partial", "penumbral", "none"; empty
// while hidden), data-family ("solar", "lunar") and data-shown ("moment",
// "greatest").
import {percent} from './sky-words.js';

const kSvg = 'http://www.w3.org/2000/svg';
// The picture's box: -100 to 100 both ways.
const kHalf = 100;
// The Sun's radius and the penumbra's in the box's units: the Sun a third
// of the picture across, the penumbra all of it.
const kSunUnits = 30;
const kPenumbraUnits = 80;
// Where the horizon lies within this many degrees of the picture's centre,
// the picture is drawn smaller to show it, up to kHorizonUnits from the
// centre; beyond, the discs keep their size and the horizon is told.
const kNearDeg = 5;
const kHorizonUnits = 85;
// Below this altitude (degrees) a body counts as low: the ground is shown
// at the picture's foot, broken off, where the horizon lies further down.
const kLowDeg = 15;
// The clock's colours (VGA).
const kColour = {
  black: '#000000', blue: '#0000aa', green: '#00aa00', red: '#aa0000', grey: '#aaaaaa',
  darkGrey: '#555555', lightGreen: '#55ff55', yellow: '#ffff55', white: '#ffffff',
};

const box = document.getElementById('sky-view');

function element(name, attributes, children = []) {
  const e = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
  e.append(...children);
  return e;
}

const circle = (x, y, r, attributes) => element('circle', {cx: x.toFixed(2), cy: y.toFixed(2),
  r: r.toFixed(2), ...attributes});

// The box units of a degree: `base`, or less where the horizon, `horizon`
// degrees up from the centre, is near enough to be brought in.
function unitsPerDeg(base, horizon) {
  const far = Math.abs(horizon);
  return far * base > kHorizonUnits && far < kNearDeg ? kHorizonUnits / far : base;
}

// A strip of ground at the picture's foot (or the whole picture, the body
// far below the horizon), its edge broken, the horizon's distance written
// in it.
function brokenGround(words, whole) {
  const top = whole ? -kHalf : kHalf - 14;
  let edge = `M ${-kHalf} ${top}`;
  for (let x = -kHalf; x < kHalf; x += 10) edge += ' l 5 -3 l 5 3';
  return [element('path', {d: `${edge} L ${kHalf} ${kHalf} L ${-kHalf} ${kHalf} Z`,
    fill: kColour.green, 'fill-opacity': whole ? 0.8 : 1}),
  element('text', {x: 0, y: whole ? -kHalf + 12 : kHalf - 3, 'text-anchor': 'middle',
    'font-size': 11, 'font-family': 'sans-serif', fill: kColour.black}, [words])];
}

// The ground below the horizon at `y` (box units, down), drawn over the
// discs; where they stand below it, their outlines (`discs`: {x, y, r,
// colour}) are drawn dashed on it. Where the horizon lies below the picture
// but the body is low, a strip at the foot tells how far; where it lies
// above, the body far below it, so does the ground over all.
function ground(y, altitude, discs, t) {
  const degrees = degreesText(t, Math.abs(altitude));
  if (y < -kHalf) return brokenGround(t.viewAbove(degrees), true);
  if (y > kHalf) return altitude < kLowDeg ? brokenGround(t.viewBelow(degrees), false) : [];
  const clip = 'sky-view-ground';
  const land = () => element('rect', {x: -kHalf, y: y.toFixed(2), width: 2 * kHalf,
    height: (kHalf - y).toFixed(2)});
  return [element('defs', {}, [element('clipPath', {id: clip}, [land()])]),
    element('rect', {x: -kHalf, y: y.toFixed(2), width: 2 * kHalf, height: (kHalf - y).toFixed(2),
      fill: kColour.green}),
    element('g', {'clip-path': `url(#${clip})`}, discs.map((d) => circle(d.x, d.y, d.r,
        {fill: 'none', stroke: d.colour, 'stroke-width': 1.5, 'stroke-dasharray': '4 3'}))),
    element('line', {x1: -kHalf, y1: y.toFixed(2), x2: kHalf, y2: y.toFixed(2),
      stroke: kColour.lightGreen, 'stroke-width': 1.5})];
}

const degreesText = (t, value) =>
  new Intl.NumberFormat(t.locale, {maximumFractionDigits: 0}).format(value) + '\u00b0';

function solarPicture(v, t) {
  const k = unitsPerDeg(kSunUnits / v.sun.radius, v.horizon);
  const sun = v.sun.radius * k;
  const central = v.phase === 'total';
  const parts = [element('rect', {x: -kHalf, y: -kHalf, width: 2 * kHalf, height: 2 * kHalf,
    fill: central ? kColour.black : kColour.blue})];
  if (central) {
    // The corona, in totality only: white at the Moon's edge, fading out
    // over a solar radius.
    const corona = 'sky-view-corona';
    const stop = (offset, colour, opacity) => element('stop', {offset, 'stop-color': colour,
      'stop-opacity': opacity});
    parts.push(element('defs', {}, [element('radialGradient', {id: corona}, [
      stop(0.45, kColour.white, 1), stop(0.55, kColour.white, 0.8), stop(0.7, kColour.grey, 0.4),
      stop(1, kColour.darkGrey, 0)])]),
    circle(0, 0, sun * 2.2, {fill: `url(#${corona})`}));
  }
  const moon = {x: v.moon.x * k, y: -v.moon.y * k, r: v.moon.radius * k};
  parts.push(circle(0, 0, sun, {fill: central ? kColour.white : kColour.yellow}),
      circle(moon.x, moon.y, moon.r, {fill: kColour.black, stroke: kColour.darkGrey,
        'stroke-width': 1.5}));
  parts.push(...ground(-v.horizon * k, v.sun.altitude, [{x: 0, y: 0, r: sun, colour: kColour.yellow},
    {...moon, colour: kColour.grey}], t));
  return parts;
}

function lunarPicture(v, t) {
  const k = unitsPerDeg(kPenumbraUnits / v.penumbra, v.horizon);
  const penumbra = v.penumbra * k;
  const moon = {x: v.moon.x * k, y: -v.moon.y * k, r: v.moon.radius * k};
  const clip = 'sky-view-moon';
  return [
    element('rect', {x: -kHalf, y: -kHalf, width: 2 * kHalf, height: 2 * kHalf, fill: kColour.black}),
    element('defs', {}, [element('clipPath', {id: clip}, [circle(moon.x, moon.y, moon.r, {})])]),
    // The shadow's circles, faint where the Moon is not.
    circle(0, 0, penumbra, {fill: kColour.darkGrey, 'fill-opacity': 0.35,
      stroke: kColour.darkGrey, 'stroke-width': 1}),
    circle(0, 0, v.umbra * k, {fill: kColour.red, 'fill-opacity': 0.3, stroke: kColour.red,
      'stroke-width': 1}),
    // The Moon: lit grey, greyer in the penumbra, dark red in the umbra.
    circle(moon.x, moon.y, moon.r, {fill: kColour.grey}),
    element('g', {'clip-path': `url(#${clip})`}, [
      circle(0, 0, penumbra, {fill: kColour.darkGrey, 'fill-opacity': 0.6}),
      circle(0, 0, v.umbra * k, {fill: kColour.red}),
    ]),
    circle(moon.x, moon.y, moon.r, {fill: 'none', stroke: kColour.darkGrey, 'stroke-width': 1.5}),
    ...ground(-v.horizon * k, v.moon.altitude, [{...moon, colour: kColour.grey}], t),
  ];
}

// What the picture shows, in words.
function label(view, t) {
  const body = view.family === 'solar' ? view.sun : view.moon;
  const low = body.altitude < 0 ? t.viewLow.below[view.family] :
    body.altitude < kLowDeg ? t.viewLow.near[view.family] : '';
  const what = view.family === 'solar' ? t.viewSolar[view.phase](percent(t, view.percent)) :
    t.viewLunar[view.phase];
  return t.viewLabel(view.shown, [what, low].filter(Boolean).join(', '));
}

let drawn = '';

// Draws `view` (the answer's "view", or null: nothing shown) in the words of
// `t` (sky-texts.js).
export function showView(view, t) {
  const key = view ? JSON.stringify([t.locale, view]) : '';
  if (key === drawn) return;
  drawn = key;
  if (!view) {
    box.hidden = true;
    box.replaceChildren();
    Object.assign(box.dataset, {view: '', family: '', shown: ''});
    box.removeAttribute('aria-label');
    return;
  }
  const parts = view.family === 'solar' ? solarPicture(view, t) : lunarPicture(view, t);
  box.replaceChildren(element('svg', {viewBox: `${-kHalf} ${-kHalf} ${2 * kHalf} ${2 * kHalf}`,
    'aria-hidden': 'true', focusable: 'false'}, parts));
  box.setAttribute('role', 'img');
  box.setAttribute('aria-label', label(view, t));
  Object.assign(box.dataset, {view: view.phase, family: view.family, shown: view.shown});
  box.hidden = false;
}
