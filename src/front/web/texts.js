// What the page says, in both languages. Which of them it speaks is the
// store's (store.js): German for a German browser, else English, switchable
// (and kept in the browser). The program's own texts stay German, as it
// writes them.
import {state} from './store.js';

const kTexts = {
  en: {
    // The help line under the picture, for each prompt; `search` while the
    // search runs.
    help: {
      introduction: 'The introduction (in German) describes the clock. Press Enter to start.',
      // The clock counts the years as astronomers do: -43 is 44 BC.
      year: 'The year is asked: type it and press Enter; Enter alone takes the year in ' +
          'brackets. A year before Christ with a minus, counted with a year 0 (1 BC): for 44 BC ' +
          'type -43.',
      month: 'The month is asked: 1 to 12, then Enter; Enter alone takes the month in brackets.',
      day: 'The day of the month is asked: 1 to 31, then Enter; Enter alone takes the day in ' +
          'brackets.',
      time: 'The time of day in GMT is asked, as HH:MM with the colon (09:45 or 9:45), then ' +
          'Enter; 0945 without it is read as 0:45. GMT is Central European Time minus one hour, ' +
          'summer time minus two hours.',
      start: 'Enter draws the clock for this moment; S and Enter end the program.',
      choice: 'N and Enter: a new date. B and Enter, or Enter alone: search for the next eclipse ' +
          '(its direction is asked first).',
      direction: '+ and Enter search forwards in time, - and Enter backwards, half an hour a ' +
          'step. Any other answer lets the clock stand still.',
      search: 'The clock is searching for an eclipse, half an hour a step. Enter pauses the search.',
      found: 'An eclipse: its kind is named under the date and time. Enter alone searches on; ' +
          'S and Enter end the program.',
      pause: 'The search is paused. B and Enter, or Enter alone, go on; S and Enter end the ' +
          'program.',
      ending: 'The program has come to its end: any key closes it.',
    },
    label: 'The astronomical clock of Ulm\'s town hall',
    at: (date, time) => `, ${date} at ${time} GMT`,
    months: ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
      'September', 'October', 'November', 'December'],
    date: (d, m, y) => `${d} ${kTexts.en.months[m - 1] || m} ${y}`,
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
    now: 'Now',
    copy: 'Copy link',
    save: 'Save picture',
    realSky: 'Real sky on the dial',
    copied: 'Link copied: ',
    notCopied: 'Copy this link: ',
    badScript: 'The key script in the address (?keys=) is not used: ',
    tooLong: (bytes, most) => `No link: the keys of this session take ${bytes} bytes, ` +
        `a link carries at most ${most}.`,
  },
  de: {
    help: {
      introduction: 'Die Einführung beschreibt die Uhr. Enter drücken, um zu starten.',
      year: 'Gefragt ist das Jahr: eintippen und Enter; Enter allein nimmt das Jahr in ' +
          'Klammern. Ein Jahr vor Christus mit Minus, gezählt mit einem Jahr 0 (1 v. Chr.): ' +
          'für 44 v. Chr. -43 eingeben.',
      month: 'Gefragt ist der Monat: 1 bis 12, dann Enter; Enter allein nimmt den Monat in ' +
          'Klammern.',
      day: 'Gefragt ist der Tag des Monats: 1 bis 31, dann Enter; Enter allein nimmt den Tag in ' +
          'Klammern.',
      time: 'Gefragt ist die Uhrzeit in GMT als HH:MM mit Doppelpunkt (09:45 oder 9:45), dann ' +
          'Enter; 0945 ohne ihn gilt als 0:45. GMT ist die mitteleuropäische Zeit minus eine ' +
          'Stunde, die Sommerzeit minus zwei Stunden.',
      start: 'Enter zeichnet die Uhr für diesen Zeitpunkt; S und Enter beenden das Programm.',
      choice: 'N und Enter: ein neues Datum. B und Enter oder Enter allein: die nächste ' +
          'Finsternis suchen (zuerst wird die Richtung gefragt).',
      direction: '+ und Enter sucht vorwärts in der Zeit, - und Enter rückwärts, eine halbe ' +
          'Stunde je Schritt. Jede andere Antwort lässt die Uhr stillstehen.',
      search: 'Die Uhr sucht eine Finsternis, eine halbe Stunde je Schritt. Enter hält die ' +
          'Suche an.',
      found: 'Eine Finsternis: ihre Art steht unter Datum und Uhrzeit. Enter allein sucht ' +
          'weiter; S und Enter beenden das Programm.',
      pause: 'Die Suche ist angehalten. B und Enter oder Enter allein setzen sie fort; S und ' +
          'Enter beenden das Programm.',
      ending: 'Das Programm ist am Ende: eine beliebige Taste schließt es.',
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
    now: 'Jetzt',
    copy: 'Link kopieren',
    save: 'Bild speichern',
    realSky: 'Wirklicher Himmel',
    copied: 'Link kopiert: ',
    notCopied: 'Diesen Link kopieren: ',
    badScript: 'Das Tastenskript der Adresse (?keys=) wird nicht verwendet: ',
    tooLong: (bytes, most) => `Kein Link: Die Tasten dieser Sitzung brauchen ${bytes} Bytes, ` +
        `ein Link trägt höchstens ${most}.`,
  },
};

export const language = () => state().language;
export const texts = () => kTexts[language()];
