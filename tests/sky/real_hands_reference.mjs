// Prints the reference figures of tests/sky_real_hands_test.cpp from a
// second computation, the astronomy-engine library (its own ephemeris,
// Delta T, nutation and sidereal time): the equation of time and the true
// Moon's hand (geocentric Greenwich hour angle + 180 degrees) at 0 h UT on
// a few dates, the instants the Moon crossed the ecliptic in 2026, and when
// the real moon hand met the real sun hand near four of the clock's new and
// full moons.
// Run once; its output was copied into the test as literals.
//
//   node tests/sky/real_hands_reference.mjs
import * as Astronomy from 'astronomy-engine';

const DATES = ['2026-01-01', '2026-02-11', '2026-05-14', '2026-07-26', '2026-11-03', '1900-06-15',
  '2100-09-01'];

// The hand of a geocentric direction (J2000 axes) at `time`: apparent
// sidereal time minus right ascension of date, plus 180, in [0, 360).
function hand(vectorJ2000, time) {
  const rotation = Astronomy.Rotation_EQJ_EQD(time);
  const ofDate = Astronomy.RotateVector(rotation, vectorJ2000);
  const ra = Math.atan2(ofDate.y, ofDate.x) * 180 / Math.PI;
  const deg = (Astronomy.SiderealTime(time) * 15 - ra + 180) % 360;
  return deg < 0 ? deg + 360 : deg;
}

for (const date of DATES) {
  const time = Astronomy.MakeTime(new Date(`${date}T00:00:00Z`));
  const sun = hand(Astronomy.GeoVector(Astronomy.Body.Sun, time, true), time);
  const moon = hand(Astronomy.GeoMoon(time), time);
  // The clock's sun hand stands at 0 at 0 h UT: the equation of time is the
  // real hand's lead, four minutes a degree.
  const eot = (sun > 180 ? sun - 360 : sun) * 4;
  console.log(`{"${date}", ${eot.toFixed(3)}, ${moon.toFixed(4)}},`);
}

let node = Astronomy.SearchMoonNode(Astronomy.MakeTime(new Date('2026-01-01T00:00:00Z')));
for (let k = 0; k < 4; ++k) {
  const kind = node.kind === Astronomy.NodeEventKind.Ascending ? 'true' : 'false';
  console.log(`{"${node.time.date.toISOString().slice(0, 19)}", ${kind}},`);
  node = Astronomy.NextMoonNode(node);
}

// The instants nearest the clock's new and full moons of 2026 (the moon
// hand on the sun hand, or opposite it) when the real moon hand meets the
// real sun hand or stands opposite it: conjunction and opposition in right
// ascension, which the hands show (the almanac's new and full moons, in
// ecliptic longitude, differ by up to a few hours with the Moon's
// latitude). The clock's come every 360 / (360 - 347.80925) days from its
// epoch, 2015-03-20T09:45Z. Hours, real minus clock.
const EPOCH = Date.UTC(2015, 2, 20, 9, 45);
const SYNODIC = 360 / (360 - 347.80925);
function apart(time, target) {
  const sun = hand(Astronomy.GeoVector(Astronomy.Body.Sun, time, true), time);
  const moon = hand(Astronomy.GeoMoon(time), time);
  const d = (((moon - sun - target) % 360) + 540) % 360 - 180;
  return -d;  // rising through zero: the moon hand falls behind the sun hand
}
for (const k of [134, 134.5, 140, 140.5]) {
  const clock = Astronomy.MakeTime(new Date(EPOCH + k * SYNODIC * 86400000));
  const target = Number.isInteger(k) ? 0 : 180;
  const real = Astronomy.Search((t) => apart(t, target), clock.AddDays(-2), clock.AddDays(2));
  console.log(`{${k}, ${((real.ut - clock.ut) * 24).toFixed(2)}},`);
}
