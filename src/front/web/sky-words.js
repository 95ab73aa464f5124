// The panel's words for one answer of the sky module (sky-bridge.js skyAt:
// the nearest real eclipse, what the place saw of it, the clock's verdict,
// every instant in UT with the place's legal time where the time zone
// database knows it). The answer says everything; this only words it, in
// the language of `t` (sky-texts.js): "17 August 1989, 05:08 CEST (03:08 UT)",
// or the UT alone, and before the Gregorian calendar the Julian date.
//
// Instants come as ISO texts, to the second and to the minute (years may
// be negative or longer than four digits, which Date.parse does not read);
// a date is worded through Intl in UTC from its parts, so that it is
// labelled and never converted.

const kInstant = /^(-?\d{4,})-(\d\d)-(\d\d)(?:T(\d\d):(\d\d)(?::(\d\d)(Z|[+-]\d\d:\d\d(?::\d\d)?))?)?$/;

function partsOf(text) {
  const m = kInstant.exec(text);
  if (!m) throw new Error(`not an instant: ${text}`);
  return {year: Number(m[1]), month: Number(m[2]), day: Number(m[3]), time: m[4] ? `${m[4]}:${m[5]}` : '',
    offset: m[7] || ''};
}

// A moment of the proleptic Gregorian calendar, UTC, as a Date.
function utcDate(year, month, day, hours = 0, minutes = 0, seconds = 0) {
  const date = new Date(Date.UTC(2000, month - 1, day, hours, minutes, seconds));
  date.setUTCFullYear(year);
  return date;
}

// "17 August 1989", "17. August 1989", "28 May 585 BC": the day and month
// from a leap year (29 February of the Julian calendar exists where the
// Gregorian has none), the year and era from the year itself.
function dateWords(t, {year, month, day}) {
  const format = new Intl.DateTimeFormat(t.locale, {timeZone: 'UTC', day: 'numeric', month: 'long',
    year: 'numeric', ...(year <= 0 ? {era: 'short'} : {})});
  const own = Object.fromEntries(format.formatToParts(utcDate(year, 1, 1))
      .filter((p) => p.type === 'year' || p.type === 'era').map((p) => [p.type, p.value]));
  return format.formatToParts(utcDate(2000, month, day))
      .map((p) => (p.type in own ? own[p.type] : p.value)).join('');
}

// The zone's abbreviation at `date` where one of the language's locales has
// one ("CEST", "EDT"), else Intl's "GMT+11"; "UTC+HH:MM" of the answer where
// the browser's database gives the zone another offset then than the answer.
function zoneLabel(t, zone, date, offset) {
  const name = (locale, style) => new Intl.DateTimeFormat(locale, {timeZone: zone, timeZoneName: style})
      .formatToParts(date).find((p) => p.type === 'timeZoneName').value;
  // "GMT+02:00"; zero is "GMT" or "GMT+00:00", as the engine writes it.
  const offsetOf = (text) => text.replace('GMT', '').replace(/\u2212/g, '-') || '+00:00';
  if (offsetOf(name('en', 'longOffset')) !== offset) return 'UTC' + offset;
  const names = t.zoneLocales.map((locale) => name(locale, 'short'));
  return names.find((n) => !/^(GMT|UTC)[+\-\u2212]/.test(n)) || names[0];
}

// An INSTANT of the answer in words, to the minute the answer gives (the
// command line's); `ut` notes that the UT alone is given.
function when(t, instant, zone, ut) {
  const {minute} = instant;
  const u = partsOf(minute.ut);
  if (minute.local && zone) {
    const l = partsOf(minute.local);
    const at = partsOf(instant.ut);
    const [h, m, s] = instant.ut.slice(-9, -1).split(':').map(Number);
    const offset = partsOf(instant.local).offset;
    return t.local(dateWords(t, l), l.time, zoneLabel(t, zone, utcDate(at.year, at.month, at.day, h, m, s), offset),
        u.time);
  }
  ut.only = true;
  const date = minute.julian_date ? t.julian(dateWords(t, partsOf(minute.julian_date))) : dateWords(t, u);
  return t.universal(date, u.time);
}

// Whole percent as the answer gives them.
export const percent = (t, whole) =>
  new Intl.NumberFormat(t.locale, {style: 'percent', maximumFractionDigits: 0}).format(whole / 100);
const degrees = (t, value) =>
  new Intl.NumberFormat(t.locale, {maximumFractionDigits: 0}).format(value) + '\u00b0';

// What the place saw of eclipse `e`.
function seenWords(t, e, zone, ut) {
  if (e.seen === 'none') {
    if (e.not_seen === 'elsewhere') return t.notSeenElsewhere;
    if (e.not_seen === 'below_horizon') return t.notSeenBelow[e.family];
    return t.notSeen;
  }
  const seen = t.seen(t.seenAs[e.seen] || e.seen);
  if (!e.local_greatest) return seen;
  const at = when(t, e.local_greatest, zone, ut);
  const body = e.altitude === null ? '' : e.altitude < 0 ? t.below[e.family] :
    t.above[e.family](degrees(t, e.altitude));
  const greatest = e.family === 'solar' ?
    t.solarGreatest(at, percent(t, e.percent.magnitude), percent(t, e.percent.obscuration), body) :
    t.lunarGreatest(at, body);
  return `${seen} ${greatest}`;
}

// The line the panel adds while the real sky's hands lie over the dial,
// from the answer's hands: the real Moon's lag behind the moon hand,
// counted from the Sun, and the hours by which the real new or full moon
// comes later or earlier than the clock's. '' without them.
export function handsWords(hands, t) {
  if (!hands) return '';
  const {moon_lag: lag} = hands.difference;
  const format = (value, digits) =>
    new Intl.NumberFormat(t.locale, {maximumFractionDigits: digits, minimumFractionDigits: digits})
        .format(Math.abs(value));
  // Tenths of an hour, as ulmclock-eclipses --at gives them.
  const hours = format(hands.moon_hours, 1);
  return t.realMoon(format(lag, 1) + '\u00b0', lag >= 0, hands.syzygy,
      t.hours(hours, hours === format(1, 1)), hands.moon_hours >= 0);
}

// The answer's lines of prose, and the hooks of the panel for tests: the
// nearest real eclipse's family, what the place saw, its greatest instant.
export function skyWords(answer, t) {
  const hooks = {body: '', seen: '', greatest: ''};
  if (!answer.within_canons) return {lines: [t.outside], hooks};
  const zone = answer.zone ? answer.zone.name : null;
  const ut = {only: false};
  const lines = [];
  const {family, verdict} = answer.clock;
  if (family) lines.push([t.clock[family], t.verdict[verdict]?.(answer.days)].filter(Boolean).join(' '));
  const shown = answer.nearest || answer.next_seen;
  const kind = (e) => t.kinds[e.family][e.type] || e.type;
  if (answer.nearest) {
    lines.push(t.nearest(kind(shown), when(t, shown.greatest, zone, ut)));
    Object.assign(hooks, {body: shown.family, seen: shown.seen, greatest: shown.greatest.ut});
  } else if (shown) {
    lines.push(t.nextSeen(kind(shown), when(t, shown.greatest, zone, ut), answer.days));
  } else {
    lines.push(t.noneLater(answer.days));
  }
  if (shown) lines.push(seenWords(t, shown, zone, ut));
  if (ut.only) {
    lines.push(answer.zone ? t.utOutside(zone, dateWords(t, partsOf(answer.zone.from)),
        dateWords(t, partsOf(answer.zone.until))) : t.utNoZone);
  }
  return {lines, hooks};
}
