// The page around the picture, part 1: the dialogue as text. The program
// hands over its text grid (src/front/web_canvas.cpp) at every input wait
// and, during the search, whenever it changed. From it the page keeps
//  - a visually hidden live region with the lines that are new since the
//    last wait and the current prompt, in German as the program writes them,
//    for screen readers;
//  - the canvas's label, naming the moment the clock shows;
//  - the help line under the picture, explaining the question or prompt in
//    the visitor's language (German for a German browser, else English,
//    switchable), and the panel on how to read the clock.
'use strict';

Module.ulmExtras = (function () {
  const canvas = document.getElementById('screen');
  const help = document.getElementById('help');
  const live = document.getElementById('dialogue');
  const note = document.getElementById('note');
  const reading = document.getElementById('reading');
  const ended = document.getElementById('ended');

  // What the page says, in both languages.
  const kTexts = {
    en: {
      help: {
        intro: 'The introduction (in German) describes the clock. Press Enter to start.',
        year: 'The year is asked: type it and press Enter; Enter alone takes the year in ' +
            'brackets. A year before Christ with a minus: 44 BC is -44.',
        month: 'The month is asked: 1 to 12, then Enter; Enter alone takes the month in brackets.',
        day: 'The day of the month is asked: 1 to 31, then Enter; Enter alone takes the day in ' +
            'brackets.',
        time: 'The time of day in GMT is asked, as HH:MM (such as 09:45), then Enter. GMT is ' +
            'Central European Time minus one hour, summer time minus two hours.',
        start: 'Enter draws the clock for this moment; S and Enter end the program.',
        moment: 'N and Enter: a new date. B and Enter, or Enter alone: search for the next eclipse.',
        direction: '+ and Enter search forwards in time, - and Enter backwards, half an hour a ' +
            'step. Any other answer lets the clock stand still.',
        search: 'The clock is searching for an eclipse, half an hour a step. Enter pauses the search.',
        found: 'An eclipse: its kind is named under the date and time. Enter alone searches on; ' +
            'S and Enter end the program.',
        paused: 'The search is paused. B and Enter, or Enter alone, go on; S and Enter end the ' +
            'program.',
        end: 'The program has come to its end: any key closes it.',
        other: 'Type the answer and press Enter.',
      },
      label: 'The astronomical clock of Ulm\'s town hall',
      at: (date, time) => `, ${date} at ${time} GMT`,
      months: ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
        'September', 'October', 'November', 'December'],
      date: (d, m, y) => `${d} ${kTexts.en.months[m - 1]} ${y}`,
      language: 'Deutsch',
      reading: 'How to read the clock',
      close: 'Close',
      ended: 'The program has ended.',
      again: 'Start again',
      conventions: 'Tab is the program\'s; <kbd>Esc</kbd>, <kbd>Tab</kbd> leave the picture. ' +
          '<kbd>F11</kbd>, <kbd>Alt</kbd>+<kbd>Enter</kbd>: full screen.',
      keys: 'Keys',
      pace: 'Search pace',
      // A rung of the program's ladder of paces: `count` units a second.
      units: {hour: ['hour', 'hours'], day: ['day', 'days'], week: ['week', 'weeks'],
        month: ['month', 'months'], year: ['year', 'years']},
      fastest: 'as fast as it can',
      steps: (n) => `${n} steps/s`,
    },
    de: {
      help: {
        intro: 'Die Einführung beschreibt die Uhr. Enter drücken, um zu starten.',
        year: 'Gefragt ist das Jahr: eintippen und Enter; Enter allein nimmt das Jahr in ' +
            'Klammern. Ein Jahr vor Christus mit Minus: 44 v. Chr. ist -44.',
        month: 'Gefragt ist der Monat: 1 bis 12, dann Enter; Enter allein nimmt den Monat in ' +
            'Klammern.',
        day: 'Gefragt ist der Tag des Monats: 1 bis 31, dann Enter; Enter allein nimmt den Tag in ' +
            'Klammern.',
        time: 'Gefragt ist die Uhrzeit in GMT als HH:MM (etwa 09:45), dann Enter. GMT ist die ' +
            'mitteleuropäische Zeit minus eine Stunde, die Sommerzeit minus zwei Stunden.',
        start: 'Enter zeichnet die Uhr für diesen Zeitpunkt; S und Enter beenden das Programm.',
        moment: 'N und Enter: ein neues Datum. B und Enter oder Enter allein: die nächste ' +
            'Finsternis suchen.',
        direction: '+ und Enter sucht vorwärts in der Zeit, - und Enter rückwärts, eine halbe ' +
            'Stunde je Schritt. Jede andere Antwort lässt die Uhr stillstehen.',
        search: 'Die Uhr sucht eine Finsternis, eine halbe Stunde je Schritt. Enter hält die ' +
            'Suche an.',
        found: 'Eine Finsternis: ihre Art steht unter Datum und Uhrzeit. Enter allein sucht ' +
            'weiter; S und Enter beenden das Programm.',
        paused: 'Die Suche ist angehalten. B und Enter oder Enter allein setzen sie fort; S und ' +
            'Enter beenden das Programm.',
        end: 'Das Programm ist am Ende: eine beliebige Taste schließt es.',
        other: 'Antwort tippen und mit Enter bestätigen.',
      },
      label: 'Die astronomische Uhr am Ulmer Rathaus',
      at: (date, time) => ` am ${date} um ${time} GMT`,
      date: (d, m, y) => `${d}.${m}.${y}`,
      language: 'English',
      reading: 'So liest man die Uhr',
      close: 'Schließen',
      ended: 'Das Programm ist beendet.',
      again: 'Neu starten',
      conventions: 'Tab gehört dem Programm: <kbd>Esc</kbd> und dann <kbd>Tab</kbd> verlässt ' +
          'das Bild. <kbd>F11</kbd> oder <kbd>Alt</kbd>+<kbd>Enter</kbd>: Vollbild.',
      keys: 'Tasten',
      pace: 'Tempo der Suche',
      units: {hour: ['Stunde', 'Stunden'], day: ['Tag', 'Tage'], week: ['Woche', 'Wochen'],
        month: ['Monat', 'Monate'], year: ['Jahr', 'Jahre']},
      fastest: 'so schnell wie möglich',
      steps: (n) => `${n} Schritte/s`,
    },
  };

  // The prompts, as the program writes them on the line it waits on.
  const kPrompts = [
    [/Taste \*Enter\* drücken/, 'intro'],
    [/Jahr eingeben/, 'year'],
    [/Monat eingeben/, 'month'],
    [/Tag eingeben/, 'day'],
    [/GMT-Zeit eingeben/, 'time'],
    [/N = neu, B = bewegen/, 'moment'],
    [/\+ = Zukunft, - = Vergangenheit/, 'direction'],
    [/B = bewegen, S = Stop/, 'paused'],
    [/S = STOP, ENTER = weiter/, 'start'],
    [/Press any key to continue/, 'end'],
  ];
  const kHeading = 'Astronomische Uhr Ulm';

  const listeners = [];
  let language = 'en';
  let situation = 'intro';
  let moment = null;  // {day, month, year, time} of the clock shown, or null
  let lastLines = [];
  let replaying = false;
  let programEnded = false;

  // A row as a reader takes it: the pieces the program put apart (three
  // blanks or more), without the dial's numerals.
  function readable(row) {
    return row.split(/ {3,}/).map((piece) => piece.trim())
        .filter((piece) => piece && !/^\d\d?$/.test(piece)).join(', ');
  }

  // The clock's picture: the heading (beside the dial's "24"), under it the
  // date and the time.
  const headingRow = (rows) => rows.findIndex((row) => row.trim().startsWith(kHeading));

  function momentOf(rows) {
    const at = headingRow(rows);
    if (at < 0 || at + 2 >= rows.length) return null;
    const date = /^\s*(\d+)\.\s*(\d+)\.\s*(-?\d+)/.exec(rows[at + 1]);
    const time = /^\s*(\d+):\s*(\d+)/.exec(rows[at + 2]);
    if (!date || !time) return null;
    return {day: +date[1], month: +date[2], year: +date[3],
      time: time[1].padStart(2, '0') + ':' + time[2].padStart(2, '0')};
  }

  function setText(element, text) {
    if (element.textContent === text) return false;
    element.textContent = text;
    return true;
  }

  // Names the pace control's options, the program's rungs and any other.
  function namePaces() {
    const t = kTexts[language];
    for (const option of document.getElementById('pace').options) {
      const {count, unit} = option.dataset;
      const words = unit && t.units[unit];
      if (words) {
        option.textContent = `${count} ${words[count === '1' ? 0 : 1]}/s`;
      } else {
        option.textContent = unit ? t.fastest : t.steps(option.value);
      }
    }
  }
  Module.ulmPace.onOptions(namePaces);

  // Puts the page's words in the current language; cheap when nothing changed.
  function show() {
    const t = kTexts[language];
    let label = t.label;
    if (moment) label += t.at(t.date(moment.day, moment.month, moment.year), moment.time);
    if (canvas.getAttribute('aria-label') !== label) canvas.setAttribute('aria-label', label);
    // (The page fits the picture again by itself when the help line takes
    // more or fewer lines: its size is watched.)
    setText(help, t.help[situation] || t.help.other);
    if (help.lang === language) return;
    help.lang = language;
    ended.firstChild.textContent = t.ended;
    setText(document.getElementById('again'), t.again);
    const switcher = document.getElementById('language');
    setText(switcher, t.language);
    switcher.lang = language === 'de' ? 'en' : 'de';
    setText(document.getElementById('reading-open'), t.reading);
    setText(document.getElementById('reading-close'), t.close);
    for (const part of reading.querySelectorAll(':scope > div[lang]')) {
      part.hidden = part.lang !== language;
    }
    reading.setAttribute('aria-label', t.reading);
    const conventions = document.getElementById('conventions');
    if (conventions) {
      conventions.innerHTML = t.conventions;
      conventions.lang = language;
    }
    const keys = document.getElementById('keys');
    if (keys) keys.setAttribute('aria-label', t.keys);
    const paceControl = document.getElementById('pace-control');
    paceControl.firstChild.textContent = t.pace;
    paceControl.lang = language;
    namePaces();
    for (const listener of listeners) listener(language);
  }

  // The lines of `rows` a reader has not heard yet, then the prompt.
  function announce(rows, row) {
    const lines = rows.map(readable);
    const heard = new Set(lastLines);
    const fresh = [];
    for (let r = 0; r < lines.length; ++r) {
      const line = lines[r];
      if (!line || r === row - 1 || heard.has(line)) continue;
      // A question with the visitor's answer behind it was heard as a question.
      if (lastLines.some((old) => old && line.startsWith(old))) continue;
      fresh.push(line);
    }
    lastLines = lines;
    const prompt = lines[row - 1] || (row >= 2 ? lines[row - 2] : '');
    if (prompt) fresh.push(prompt);
    live.replaceChildren(...fresh.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
  }

  function situationOf(rows, row) {
    const line = rows[row - 1].trim() ? rows[row - 1] : rows[Math.max(row - 2, 0)];
    for (const prompt of kPrompts) {
      if (!prompt[0].test(line)) continue;
      const name = prompt[1];
      // "S = STOP, ENTER = weiter" under the clock: an eclipse was found.
      if (name === 'start' && headingRow(rows) >= 0) return 'found';
      return name;
    }
    return 'other';
  }

  // ---- Language ----
  function chooseLanguage(wanted) {
    language = wanted === 'de' ? 'de' : 'en';
    try {
      localStorage.setItem('ulmclock-language', language);
    } catch {
      // storage refused: the choice lasts as long as the page
    }
    show();
  }
  let stored = null;
  try {
    stored = localStorage.getItem('ulmclock-language');
  } catch {
    stored = null;
  }
  language = stored || (/^de\b/i.test(navigator.language || '') ? 'de' : 'en');

  // The page's own buttons keep the keys while they have the focus; after a
  // click on one the keys go back to the program.
  function backToPicture(e) {
    if (e.detail > 0) canvas.focus();
  }
  const tools = document.getElementById('tools');
  tools.addEventListener('click', (e) => {
    if (e.target.closest('button') && e.target.id !== 'reading-open') backToPicture(e);
  });
  document.getElementById('language').addEventListener('click', () => {
    chooseLanguage(language === 'de' ? 'en' : 'de');
  });
  let readingByPointer = false;
  document.getElementById('reading-open').addEventListener('click', (e) => {
    readingByPointer = e.detail > 0;
    reading.showModal();
  });
  reading.addEventListener('close', () => {
    if (readingByPointer) canvas.focus();
  });

  // The end of the program: the page's own words replace the help line.
  const endedBefore = Module.ulm.ended;
  Module.ulm.ended = function () {
    programEnded = true;
    endedBefore();
    show();
  };

  show();

  return {
    // From the program: the text grid, the cursor, whether it waits for input.
    text(grid, row, col, atWait) {
      const rows = grid.split('\n').slice(0, 30);
      moment = momentOf(rows);
      if (atWait) {
        situation = situationOf(rows, row);
        if (!replaying) announce(rows, row);
      } else {
        situation = 'search';
      }
      if (!programEnded) show();
    },
    replaying(state) {
      replaying = state;
    },
    // Shows a message of the page (or clears it with '').
    note(text, lang) {
      note.textContent = text;
      note.lang = lang || language;
    },
    language: () => language,
    texts: () => kTexts[language],
    onLanguage(listener) {
      listeners.push(listener);
      listener(language);
    },
    moment: () => moment,
  };
})();
