// The panel beside the picture: the real sky over Ulm around the moment the
// clock shows. It follows the page's 'ulmclock:state' events (the moment
// shown, at every input wait and whenever a new picture shows another
// moment), at most a few times a second, and reads the table of the real
// eclipses seen from Ulm (sky-ulm.txt, made by the native program, which
// computes them with ERFA) once the first picture is up. It says what
// `ulmclock-eclipses --at` says, in the page's language.
'use strict';

(function () {
  const panel = document.getElementById('sky');
  const help = document.getElementById('help');
  if (!panel) return;

  // The clock epoch, 20 March 2015 09:45 UT, as a Julian day; its day's
  // Julian Day Number and its second of the day.
  const kEpochJulianDay = 2457101.90625;
  const kEpochDayNumber = 2457102;
  const kEpochSecondOfDay = 35100;
  const kDay = 86400;
  const kNearSeconds = 20 * kDay;
  const kRightSeconds = kDay;
  const kShownEveryMs = 250;

  const kTexts = {
    en: {
      title: 'The real sky over Ulm',
      loading: 'Loading the real eclipses\u2026',
      outside: 'The real eclipses are known from -1999 to 3000.',
      clockShows: (kind) => `The clock shows ${kind}.`,
      clockKinds: {solar: 'a solar eclipse', lunar: 'a lunar eclipse'},
      right: 'The clock is right: the real eclipse was within a day.',
      off: 'The clock is off: the real eclipse was more than a day away.',
      wrong: 'The clock\'s model errs here: no such eclipse took place within 20 days.',
      nearest: (text) => `Nearest real eclipse: ${text}.`,
      nextSeen: (text) => `No eclipse within 20 days. Next eclipse seen from Ulm: ${text}.`,
      noneLater: 'No eclipse within 20 days, and none seen from Ulm later within the canons.',
      on: (kind, when) => `${kind} on ${when}`,
      kinds: {T: 'total solar eclipse', A: 'annular solar eclipse', H: 'hybrid solar eclipse',
        P: 'partial solar eclipse', t: 'total lunar eclipse', p: 'partial lunar eclipse',
        n: 'penumbral lunar eclipse'},
      seen: {u: 'penumbral', p: 'partial', a: 'annular', t: 'total'},
      notSeenElsewhere: 'Seen from Ulm: not seen (the shadow passed elsewhere).',
      notSeenBelow: 'Seen from Ulm: not seen (below the horizon).',
      solarSeen: (seen, mag, obs, when, alt) => `Seen from Ulm: ${seen}, ${mag}% of the Sun's ` +
        `diameter covered (${obs}% of its disc) at ${when}, the Sun ${alt} degrees high.`,
      lunarSeen: (seen, when, alt) =>
        `Seen from Ulm: ${seen}; greatest at ${when}, the Moon ${alt} degrees high.`,
      julian: 'Julian',
    },
    de: {
      title: 'Am Himmel \u00fcber Ulm',
      loading: 'Die wirklichen Finsternisse werden geladen\u2026',
      outside: 'Die wirklichen Finsternisse sind von -1999 bis 3000 bekannt.',
      clockShows: (kind) => `Die Uhr zeigt ${kind}.`,
      clockKinds: {solar: 'eine Sonnenfinsternis', lunar: 'eine Mondfinsternis'},
      right: 'Die Uhr hat recht: die wirkliche Finsternis war weniger als einen Tag entfernt.',
      off: 'Die Uhr liegt daneben: die wirkliche Finsternis war mehr als einen Tag entfernt.',
      wrong: 'Das Modell der Uhr irrt hier: innerhalb von 20 Tagen fand keine solche Finsternis statt.',
      nearest: (text) => `N\u00e4chste wirkliche Finsternis: ${text}.`,
      nextSeen: (text) => `Keine Finsternis innerhalb von 20 Tagen. N\u00e4chste in Ulm sichtbare: ${text}.`,
      noneLater: 'Keine Finsternis innerhalb von 20 Tagen und keine sp\u00e4tere in Ulm sichtbare im Kanon.',
      on: (kind, when) => `${kind} am ${when}`,
      kinds: {T: 'totale Sonnenfinsternis', A: 'ringf\u00f6rmige Sonnenfinsternis',
        H: 'hybride Sonnenfinsternis', P: 'partielle Sonnenfinsternis',
        t: 'totale Mondfinsternis', p: 'partielle Mondfinsternis',
        n: 'Halbschatten-Mondfinsternis'},
      seen: {u: 'im Halbschatten', p: 'partiell', a: 'ringf\u00f6rmig', t: 'total'},
      notSeenElsewhere: 'In Ulm: nicht zu sehen (der Schatten zog anderswo vorbei).',
      notSeenBelow: 'In Ulm: nicht zu sehen (unter dem Horizont).',
      solarSeen: (seen, mag, obs, when, alt) => `In Ulm: ${seen}, ${mag} % des ` +
        `Sonnendurchmessers bedeckt (${obs} % der Scheibe) um ${when}, die Sonne ${alt}\u00b0 hoch.`,
      lunarSeen: (seen, when, alt) =>
        `In Ulm: ${seen}; gr\u00f6\u00dfte Phase um ${when}, der Mond ${alt}\u00b0 hoch.`,
      julian: 'julianisch',
    },
  };
  const kSeenNames = {n: 'none', u: 'penumbral', p: 'partial', a: 'annular', t: 'total'};

  // ---- The table ----
  let table = null;  // {eclipses: [...], windows: [...]}
  let loading = null;

  function parseTable(text) {
    const lines = text.split('\n');
    const eclipses = [];
    const windows = [];
    let at = 0;
    let row = 1;
    for (; row < lines.length && lines[row] !== 'windows'; ++row) {
      const f = lines[row].split(',');
      at += Number(f[0]);
      const number = (s) => (s === '' ? null : Number(s));
      eclipses.push({t: at, kind: f[1], seen: f[2], magnitude: number(f[3]),
        obscuration: number(f[4]), local: number(f[5]), altitude: number(f[6]), clock: f[7]});
    }
    at = 0;
    for (++row; row < lines.length; ++row) {
      if (!lines[row]) continue;
      const f = lines[row].split(',');
      at += Number(f[0]);
      windows.push({begin: at, end: at + Number(f[1]), solar: f[2] === 's'});
    }
    return {eclipses, windows};
  }

  function load() {
    if (!loading) {
      loading = fetch('sky-ulm.txt').then((r) => {
        if (!r.ok) throw new Error(`sky-ulm.txt: ${r.status}`);
        return r.text();
      }).then((text) => {
        table = parseTable(text);
        show();
      }).catch(() => {
        loading = null;  // tried again at the next moment
      });
    }
  }

  // The first index whose value(i) >= x, in a sorted list.
  function lowerBound(list, x, value) {
    let lo = 0;
    let hi = list.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (value(list[mid]) < x) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

  // ---- Times ----
  function pad(n, width) {
    const text = String(Math.abs(n)).padStart(width, '0');
    return n < 0 ? '-' + text : text;
  }
  function gregorianDate(jdn) {
    const f = jdn + 1401 + Math.trunc(Math.trunc((4 * jdn + 274277) / 146097) * 3 / 4) - 38;
    const e = 4 * f + 3;
    const g = Math.trunc((e % 1461) / 4);
    const h = 5 * g + 2;
    const day = Math.trunc((h % 153) / 5) + 1;
    const month = ((Math.trunc(h / 153) + 2) % 12) + 1;
    const year = Math.trunc(e / 1461) - 4716 + Math.trunc((14 - month) / 12);
    return {year, month, day};
  }
  function julianDate(jdn) {
    const c = jdn + 32082;
    const d = Math.trunc((4 * c + 3) / 1461);
    const e = c - Math.trunc(1461 * d / 4);
    const m = Math.trunc((5 * e + 2) / 153);
    return {year: d - 4800 + Math.trunc(m / 10), month: m + 3 - 12 * Math.trunc(m / 10),
      day: e - Math.trunc((153 * m + 2) / 5) + 1};
  }
  function dateText(d) {
    return `${pad(d.year, 4)}-${pad(d.month, 2)}-${pad(d.day, 2)}`;
  }
  function gregorianDayNumber(year, month, day) {
    const a = Math.trunc((14 - month) / 12);
    const y = year + 4800 - a;
    const m = month + 12 * a - 3;
    return day + Math.trunc((153 * m + 2) / 5) + 365 * y + Math.trunc(y / 4) -
      Math.trunc(y / 100) + Math.trunc(y / 400) - 32045;
  }
  // Seconds from the clock epoch as the Julian Day Number and second of its UT day.
  function daySecond(s) {
    const total = s + kEpochSecondOfDay;
    const days = Math.floor(total / kDay);
    return {jdn: kEpochDayNumber + days, second: total - days * kDay};
  }
  function secondsOf(year, month, day) {
    return (gregorianDayNumber(year, month, day) - kEpochDayNumber) * kDay - kEpochSecondOfDay;
  }
  // "YYYY-MM-DDTHH:MM:SSZ", proleptic Gregorian.
  function isoText(s) {
    const at = daySecond(s);
    return `${dateText(gregorianDate(at.jdn))}T${pad(Math.floor(at.second / 3600), 2)}:` +
      `${pad(Math.floor(at.second / 60) % 60, 2)}:${pad(at.second % 60, 2)}Z`;
  }
  // The same with the Julian calendar's date beside it before 15 October 1582.
  function instantText(s, t) {
    const jdn = daySecond(s).jdn;
    const text = isoText(s);
    return jdn < gregorianDayNumber(1582, 10, 15) ?
      `${text} (${t.julian} ${dateText(julianDate(jdn))})` : text;
  }
  // Ulm's legal time: CET from 1 April 1893, CEST by the German rules from 1980.
  function lastSundayOneOClock(year, month) {
    const last = gregorianDayNumber(month === 12 ? year + 1 : year, month % 12 + 1, 1) - 1;
    const sunday = last - ((last + 1) % 7);
    const d = gregorianDate(sunday);
    return secondsOf(d.year, d.month, d.day) + 3600;
  }
  function legalTimeText(s) {
    if (s < secondsOf(1893, 4, 1) - 3600) return '';
    const year = gregorianDate(daySecond(s).jdn).year;
    let offset = 1;
    let zone = 'CET';
    if (year >= 1980) {
      const begin = year === 1980 ? secondsOf(1980, 4, 6) + 3600 : lastSundayOneOClock(year, 3);
      const end = lastSundayOneOClock(year, year < 1996 ? 9 : 10);
      if (s >= begin && s < end) {
        offset = 2;
        zone = 'CEST';
      }
    }
    const minute = Math.floor(s / 60 + 0.5) + offset * 60;
    const local = daySecond(minute * 60);
    return `${pad(Math.floor(local.second / 3600), 2)}:${pad(Math.floor(local.second / 60) % 60, 2)} ${zone}`;
  }
  function when(s, t) {
    const legal = legalTimeText(s);
    return instantText(s, t) + (legal ? ` (${legal})` : '');
  }
  // Halves away from zero, as the command line rounds.
  const whole = (x) => Math.sign(x) * Math.round(Math.abs(x));

  // ---- What the panel says ----
  function seenText(e, t) {
    const solar = e.kind === e.kind.toUpperCase();
    if (e.seen === 'n') {
      return solar && e.magnitude === null ? t.notSeenElsewhere : t.notSeenBelow;
    }
    const local = e.t + e.local;
    const alt = whole(e.altitude / 10);
    if (solar) {
      return t.solarSeen(t.seen[e.seen], whole(e.magnitude / 100), whole(e.obscuration / 100),
          when(local, t), alt);
    }
    return t.lunarSeen(t.seen[e.seen], when(local, t), alt);
  }

  // The lines for the moment `s` (seconds from the clock epoch), and the hooks.
  function describe(s, t) {
    const {eclipses, windows} = table;
    const first = lowerBound(eclipses, s - kNearSeconds, (e) => e.t);
    let nearest = null;
    for (let i = first; i < eclipses.length && eclipses[i].t <= s + kNearSeconds; ++i) {
      if (!nearest || Math.abs(eclipses[i].t - s) < Math.abs(nearest.t - s)) nearest = eclipses[i];
    }
    const w = windows[lowerBound(windows, s, (x) => x.end)];
    const clock = w && w.begin <= s ? (w.solar ? 'solar' : 'lunar') : null;
    const lines = [];
    if (clock) {
      lines.push(t.clockShows(t.clockKinds[clock]));
      let family = null;
      for (let i = first; i < eclipses.length && eclipses[i].t <= s + kNearSeconds; ++i) {
        const e = eclipses[i];
        const solar = e.kind === e.kind.toUpperCase();
        if (solar !== (clock === 'solar')) continue;
        if (!family || Math.abs(e.t - s) < Math.abs(family.t - s)) family = e;
      }
      lines.push(!family ? t.wrong : Math.abs(family.t - s) <= kRightSeconds ? t.right : t.off);
    }
    let shown = nearest;
    if (nearest) {
      lines.push(t.nearest(t.on(t.kinds[nearest.kind], when(nearest.t, t))));
    } else {
      shown = eclipses.slice(first).find((e) => e.seen !== 'n') || null;
      lines.push(shown ? t.nextSeen(t.on(t.kinds[shown.kind], when(shown.t, t))) : t.noneLater);
    }
    if (shown) lines.push(seenText(shown, t));
    return {lines, shown: nearest};
  }

  // ---- Showing ----
  let moment = null;  // the last moment told, {jd, ...}
  let shownKey = '';
  let lastShown = 0;
  let timer = 0;

  function language() {
    return help && help.lang === 'de' ? 'de' : 'en';
  }

  function setHooks(e) {
    panel.dataset.body = e ? (e.kind === e.kind.toUpperCase() ? 'solar' : 'lunar') : '';
    panel.dataset.seen = e ? kSeenNames[e.seen] : '';
    panel.dataset.greatest = e ? isoText(e.t) : '';
  }

  function show() {
    timer = 0;
    lastShown = performance.now();
    if (!moment) return;
    const lang = language();
    const t = kTexts[lang];
    const s = Math.round((moment.jd - kEpochJulianDay) * kDay);
    const key = `${lang} ${s} ${table ? 1 : 0}`;
    if (key === shownKey) return;
    shownKey = key;
    panel.hidden = false;
    panel.lang = lang;
    const heading = document.createElement('h2');
    heading.textContent = t.title;
    let lines;
    if (!table) {
      lines = [t.loading];
      setHooks(null);
    } else if (s < secondsOf(-1999, 1, 1) || s >= secondsOf(3001, 1, 1)) {
      lines = [t.outside];
      setHooks(null);
    } else {
      const told = describe(s, t);
      lines = told.lines;
      setHooks(told.shown);
    }
    panel.replaceChildren(heading, ...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
  }

  // At most every kShownEveryMs; the last moment always gets shown.
  function schedule() {
    if (timer) return;
    const wait = Math.max(0, lastShown + kShownEveryMs - performance.now());
    timer = setTimeout(show, wait);
  }

  window.addEventListener('ulmclock:state', (event) => {
    const detail = event.detail || {};
    if (!detail.moment) return;
    moment = detail.moment;
    // The table only after the first picture.
    load();
    schedule();
  });
  if (help) {
    new MutationObserver(() => {
      if (moment) schedule();
    }).observe(help, {attributes: true, attributeFilter: ['lang']});
  }
})();
