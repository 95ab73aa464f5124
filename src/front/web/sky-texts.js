// What the panel of the real sky and its place chooser say, in both
// languages (the page's language is texts.js's). Each language also names
// the locale its dates and numbers are written in, and the locales asked in
// turn for a time zone's abbreviation: Intl gives "CEST" for Berlin in
// British English but only "GMT-4" for New York, which American English
// calls "EDT", and Sydney's "AEDT" comes from Australian English.
// A span of whole days: "a day", "20 days"; German "einen Tag", "2 Tage",
// and after "innerhalb von" "einem Tag", "20 Tagen".
// A limit as the hints write it, with a true minus sign.
const signed = (n) => String(n).replace('-', '\u2212');
const enDays = (n) => (n === 1 ? 'a day' : `${n} days`);
const deDays = (n) => (n === 1 ? 'einen Tag' : `${n} Tage`);
const deDaysWithin = (n) => (n === 1 ? 'einem Tag' : `${n} Tagen`);

const kTexts = {
  en: {
    locale: 'en-GB',
    zoneLocales: ['en-GB', 'en-US', 'en-AU'],
    title: (name) => `The real sky over ${name}`,
    ulm: 'Ulm',
    ulmHall: 'Ulm town hall',
    here: 'your location',
    north: 'N', south: 'S', east: 'E', west: 'W',
    metres: (m) => `${m} m`,
    zone: (name) => `time zone ${name}`,
    noZone: 'times in UT',
    waiting: 'Once the clock shows a moment, the real eclipses around it appear here.',
    loading: 'Loading the real eclipses\u2026',
    failed: 'The real eclipses could not be loaded; the panel tries again at the next moment.',
    outside: 'The real eclipses are not known for this moment: it lies outside the canons of ' +
        'eclipses.',
    clock: {solar: 'The clock shows a solar eclipse.', lunar: 'The clock shows a lunar eclipse.'},
    // The verdicts' spans are the answer's `days` ({near, right}).
    verdict: {
      right: (d) => `It is right: the real eclipse was within ${enDays(d.right)}.`,
      off: (d) => `It is off: the real eclipse was more than ${enDays(d.right)} away.`,
      wrong: (d) => `Its model errs here: no such eclipse took place within ${enDays(d.near)}.`,
    },
    kinds: {
      solar: {total: 'the total solar eclipse', annular: 'the annular solar eclipse',
        hybrid: 'the hybrid solar eclipse', partial: 'the partial solar eclipse'},
      lunar: {total: 'the total lunar eclipse', partial: 'the partial lunar eclipse',
        penumbral: 'the penumbral lunar eclipse'},
    },
    nearest: (kind, when) => `Nearest real eclipse: ${kind} of ${when}.`,
    nextSeen: (kind, when, d) => `No real eclipse within ${enDays(d.near)}. The next one seen here: ` +
        `${kind} of ${when}.`,
    noneLater: (d) => `No real eclipse within ${enDays(d.near)}, and none seen here later within the canons.`,
    seenAs: {partial: 'a partial eclipse', annular: 'an annular eclipse', total: 'a total eclipse',
      penumbral: 'a penumbral eclipse'},
    seen: (as) => `Seen here as ${as}.`,
    solarGreatest: (when, magnitude, obscuration, sun) => `Greatest on ${when}: ${magnitude} of ` +
        `the Sun's diameter covered (${obscuration} of its disc), ${sun}.`,
    lunarGreatest: (when, moon) => `Greatest on ${when}, ${moon}.`,
    above: {solar: (deg) => `the Sun ${deg} above the horizon`,
      lunar: (deg) => `the Moon ${deg} above the horizon`},
    below: {solar: 'the Sun below the horizon', lunar: 'the Moon below the horizon'},
    notSeenElsewhere: 'Not seen here: the Moon\'s shadow passed elsewhere.',
    notSeenBelow: {solar: 'Not seen here: the Sun was below the horizon.',
      lunar: 'Not seen here: the Moon was below the horizon.'},
    notSeen: 'Not seen here.',
    local: (date, time, zone, ut) => `${date}, ${time} ${zone} (${ut} UT)`,
    universal: (date, time) => `${date}, ${time} UT`,
    julian: (date) => `${date} (Julian calendar)`,
    // The place's own view (view.js): what its picture shows.
    viewLabel: (shown, what) => (shown === 'moment' ? 'The view from here at this moment: ' :
      'The view from here at greatest eclipse: ') + `${what}.`,
    viewSolar: {total: () => 'the Moon covers the whole Sun',
      annular: () => 'a ring of the Sun around the Moon',
      partial: (share) => `the Moon covers ${share} of the Sun's diameter`,
      none: () => 'the Moon beside the Sun'},
    viewLunar: {total: 'the Moon wholly in the Earth\'s umbra',
      partial: 'the Moon partly in the Earth\'s umbra', penumbral: 'the Moon in the Earth\'s penumbra',
      none: 'the Moon outside the Earth\'s shadow'},
    viewLow: {below: {solar: 'the Sun below the horizon', lunar: 'the Moon below the horizon'},
      near: {solar: 'the Sun low over the horizon', lunar: 'the Moon low over the horizon'}},
    viewBelow: (deg) => `horizon ${deg} below`,
    viewAbove: (deg) => `horizon ${deg} above`,
    utNoZone: 'Times in UT: no time zone was given for this place.',
    // The real sky's hands over the dial: how far the real Moon, counted
    // from the Sun, is from the moon hand, and when the real new or full
    // moon comes against the clock's.
    realMoon: (degrees, behind, syzygy, hours, later) => `In its course from the Sun the real Moon ` +
        `is ${degrees} ${behind ? 'behind' : 'ahead of'} the moon hand: the real ` +
        `${syzygy === 'full' ? 'full' : 'new'} moon comes ${hours} ${later ? 'later' : 'earlier'}.`,
    hours: (n, one) => `${n} ${one ? 'hour' : 'hours'}`,
    utOutside: (zone, from, until) => `Times in UT: the time zone database knows the legal time ` +
        `of ${zone} only from ${from} to ${until}.`,
    // The chooser.
    change: 'Change place',
    choose: 'Choose the place',
    current: (name) => `Now: ${name}.`,
    hereButton: 'My location',
    hereAsking: 'Asking the browser for your location\u2026',
    hereWaiting: 'The browser has not answered yet: it may be waiting for your permission (look ' +
        'for its question), or it cannot tell the location.',
    hereFailed: {
      denied: 'Your location is not available: the browser was not allowed to tell it.',
      unavailable: 'Your location is not available: the browser could not find it.',
      timeout: 'Your location is not available: the browser did not find it in time.',
      unsupported: 'This browser cannot tell your location here (only on a secure page: https, ' +
          'or this computer).',
      invalid: (why) => `The browser's location cannot be used: ${why}`,
    },
    hereHint: 'The browser asks you first. The place goes into the address rounded to about a ' +
        'kilometre; the time zone is the browser\'s.',
    city: 'City (its time zone)',
    citiesLater: 'The cities are loaded with the first clock.',
    show: 'Show',
    coordinates: 'Coordinates',
    parts: {latitude: 'Latitude', longitude: 'Longitude', height: 'Height', zone: 'Time zone'},
    // The limits of each part ([low, high]) are the core's (place.js).
    hints: {latitude: ([low, high]) => `degrees north, ${signed(low)} to ${high}`,
      longitude: ([low, high]) => `degrees east, ${signed(low)} to ${high}`,
      height: ([low, high]) => `metres, ${signed(low)} to ${high}; empty: 0`,
      zone: () => 'such as Europe/Madrid; empty: times in UT'},
    showPlace: 'Show this place',
    missing: (part) => `${part} is missing.`,
    notNumber: (part, text) => `${part}: "${text}" is not a number.`,
    outOfRange: (part, value, low, high) => `${part} ${value} is not between ${low} and ${high}.`,
    unknownZone: (zone) => `The time zone "${zone}" is unknown to this browser.`,
    unknownCity: (zone) => `No city of the time zone ${zone} is known.`,
    badForm: 'Write latitude,longitude[,height][,zone].',
    hereFromLink: '"My location" is the browser\'s own; a link cannot give it.',
    badAddress: 'The place in the address (?place=) is not used: ',
  },
  de: {
    locale: 'de-DE',
    zoneLocales: ['de-DE'],
    title: (name) => `Am Himmel \u00fcber ${name}`,
    ulm: 'Ulm',
    ulmHall: 'Ulmer Rathaus',
    here: 'Ihrem Standort',
    north: 'N', south: 'S', east: 'O', west: 'W',
    metres: (m) => `${m} m`,
    zone: (name) => `Zeitzone ${name}`,
    noZone: 'Zeiten in UT',
    waiting: 'Sobald die Uhr einen Zeitpunkt zeigt, stehen hier die wirklichen Finsternisse um ' +
        'ihn herum.',
    loading: 'Die wirklichen Finsternisse werden geladen\u2026',
    failed: 'Die wirklichen Finsternisse konnten nicht geladen werden; beim n\u00e4chsten ' +
        'Zeitpunkt wird es erneut versucht.',
    outside: 'F\u00fcr diesen Zeitpunkt sind die wirklichen Finsternisse nicht bekannt: er liegt ' +
        'au\u00dferhalb der Finsterniskanons.',
    clock: {solar: 'Die Uhr zeigt eine Sonnenfinsternis.', lunar: 'Die Uhr zeigt eine Mondfinsternis.'},
    verdict: {
      right: (d) => `Sie hat recht: die wirkliche Finsternis war weniger als ${deDays(d.right)} entfernt.`,
      off: (d) => `Sie liegt daneben: die wirkliche Finsternis war mehr als ${deDays(d.right)} entfernt.`,
      wrong: (d) => `Ihr Modell irrt hier: innerhalb von ${deDaysWithin(d.near)} fand keine solche ` +
          'Finsternis statt.',
    },
    kinds: {
      solar: {total: 'die totale Sonnenfinsternis', annular: 'die ringf\u00f6rmige Sonnenfinsternis',
        hybrid: 'die hybride Sonnenfinsternis', partial: 'die partielle Sonnenfinsternis'},
      lunar: {total: 'die totale Mondfinsternis', partial: 'die partielle Mondfinsternis',
        penumbral: 'die Halbschatten-Mondfinsternis'},
    },
    nearest: (kind, when) => `N\u00e4chste wirkliche Finsternis: ${kind} vom ${when}.`,
    nextSeen: (kind, when, d) => `Keine wirkliche Finsternis innerhalb von ${deDaysWithin(d.near)}. ` +
        `Die n\u00e4chste hier sichtbare: ${kind} vom ${when}.`,
    noneLater: (d) => `Keine wirkliche Finsternis innerhalb von ${deDaysWithin(d.near)} und keine ` +
        'sp\u00e4tere hier sichtbare in den Kanons.',
    seenAs: {partial: 'partielle Finsternis', annular: 'ringf\u00f6rmige Finsternis',
      total: 'totale Finsternis', penumbral: 'Halbschattenfinsternis'},
    seen: (as) => `Hier als ${as} zu sehen.`,
    solarGreatest: (when, magnitude, obscuration, sun) => `Gr\u00f6\u00dfte Phase am ${when}: ` +
        `${magnitude} des Sonnendurchmessers bedeckt (${obscuration} der Sonnenscheibe), ${sun}.`,
    lunarGreatest: (when, moon) => `Gr\u00f6\u00dfte Phase am ${when}, ${moon}.`,
    above: {solar: (deg) => `die Sonne ${deg} \u00fcber dem Horizont`,
      lunar: (deg) => `der Mond ${deg} \u00fcber dem Horizont`},
    below: {solar: 'die Sonne unter dem Horizont', lunar: 'der Mond unter dem Horizont'},
    notSeenElsewhere: 'Hier nicht zu sehen: der Mondschatten zog anderswo vorbei.',
    notSeenBelow: {solar: 'Hier nicht zu sehen: die Sonne stand unter dem Horizont.',
      lunar: 'Hier nicht zu sehen: der Mond stand unter dem Horizont.'},
    notSeen: 'Hier nicht zu sehen.',
    local: (date, time, zone, ut) => `${date}, ${time} ${zone} (${ut} UT)`,
    universal: (date, time) => `${date}, ${time} UT`,
    julian: (date) => `${date} (julianischer Kalender)`,
    viewLabel: (shown, what) => (shown === 'moment' ? 'Der Blick von hier in diesem Augenblick: ' :
      'Der Blick von hier bei der gr\u00f6\u00dften Phase: ') + `${what}.`,
    viewSolar: {total: () => 'der Mond bedeckt die ganze Sonne',
      annular: () => 'ein Ring der Sonne um den Mond',
      partial: (share) => `der Mond bedeckt ${share} des Sonnendurchmessers`,
      none: () => 'der Mond neben der Sonne'},
    viewLunar: {total: 'der Mond ganz im Kernschatten der Erde',
      partial: 'der Mond teilweise im Kernschatten der Erde',
      penumbral: 'der Mond im Halbschatten der Erde', none: 'der Mond au\u00dferhalb des Erdschattens'},
    viewLow: {below: {solar: 'die Sonne unter dem Horizont', lunar: 'der Mond unter dem Horizont'},
      near: {solar: 'die Sonne tief \u00fcber dem Horizont', lunar: 'der Mond tief \u00fcber dem Horizont'}},
    viewBelow: (deg) => `Horizont ${deg} tiefer`,
    viewAbove: (deg) => `Horizont ${deg} h\u00f6her`,
    utNoZone: 'Zeiten in UT: f\u00fcr diesen Ort ist keine Zeitzone angegeben.',
    realMoon: (degrees, behind, syzygy, hours, later) => `Auf seinem Weg von der Sonne steht der ` +
        `wirkliche Mond ${degrees} ${behind ? 'hinter' : 'vor'} dem Mondzeiger: Der wirkliche ` +
        `${syzygy === 'full' ? 'Vollmond' : 'Neumond'} kommt ${hours} ${later ? 'sp\u00e4ter' : 'fr\u00fcher'}.`,
    hours: (n, one) => `${n} ${one ? 'Stunde' : 'Stunden'}`,
    utOutside: (zone, from, until) => 'Zeiten in UT: die Zeitzonendatenbank kennt die gesetzliche ' +
        `Zeit von ${zone} nur vom ${from} bis zum ${until}.`,
    change: 'Ort \u00e4ndern',
    choose: 'Den Ort w\u00e4hlen',
    current: (name) => `Jetzt: ${name}.`,
    hereButton: 'Mein Standort',
    hereAsking: 'Der Browser wird nach Ihrem Standort gefragt\u2026',
    hereWaiting: 'Der Browser hat noch nicht geantwortet: vielleicht wartet er auf Ihre Erlaubnis ' +
        '(achten Sie auf seine Frage), oder er kann den Standort nicht ermitteln.',
    hereFailed: {
      denied: 'Ihr Standort ist nicht verf\u00fcgbar: der Browser durfte ihn nicht mitteilen.',
      unavailable: 'Ihr Standort ist nicht verf\u00fcgbar: der Browser konnte ihn nicht ermitteln.',
      timeout: 'Ihr Standort ist nicht verf\u00fcgbar: der Browser hat ihn nicht rechtzeitig ' +
          'ermittelt.',
      unsupported: 'Dieser Browser kann hier keinen Standort mitteilen (nur auf einer sicheren ' +
          'Seite: https oder dieser Rechner).',
      invalid: (why) => `Der Standort des Browsers ist nicht verwendbar: ${why}`,
    },
    hereHint: 'Der Browser fragt zuerst. Der Ort kommt auf etwa einen Kilometer gerundet in die ' +
        'Adresse; die Zeitzone ist die des Browsers.',
    city: 'Stadt (ihre Zeitzone)',
    citiesLater: 'Die St\u00e4dte werden mit der ersten Uhr geladen.',
    show: 'Zeigen',
    coordinates: 'Koordinaten',
    parts: {latitude: 'Breite', longitude: 'L\u00e4nge', height: 'H\u00f6he', zone: 'Zeitzone'},
    hints: {latitude: ([low, high]) => `Grad Nord, ${signed(low)} bis ${high}`,
      longitude: ([low, high]) => `Grad Ost, ${signed(low)} bis ${high}`,
      height: ([low, high]) => `Meter, ${signed(low)} bis ${high}; leer: 0`,
      zone: () => 'etwa Europe/Madrid; leer: Zeiten in UT'},
    showPlace: 'Diesen Ort zeigen',
    missing: (part) => `${part} fehlt.`,
    notNumber: (part, text) => `${part}: \u201e${text}\u201c ist keine Zahl.`,
    outOfRange: (part, value, low, high) => `${part} ${value} liegt nicht zwischen ${low} und ${high}.`,
    unknownZone: (zone) => `Die Zeitzone \u201e${zone}\u201c kennt dieser Browser nicht.`,
    unknownCity: (zone) => `Keine Stadt der Zeitzone ${zone} ist bekannt.`,
    badForm: 'Zu schreiben ist Breite,L\u00e4nge[,H\u00f6he][,Zeitzone].',
    hereFromLink: '\u201eMein Standort\u201c kommt nur vom Browser selbst, nicht aus einem Link.',
    badAddress: 'Der Ort der Adresse (?place=) wird nicht verwendet: ',
  },
};

export const skyTexts = (language) => kTexts[language === 'de' ? 'de' : 'en'];
