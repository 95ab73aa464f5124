// The page's one store: what the program last told the page, and the page's
// language. The bridge to the program (program.js) writes the program's part
// and nothing else writes it; the page's modules read the state and
// subscribe to the parts they show.
//
//   state()                       the latest state, frozen
//   subscribe(['where'], (s) => ...)   now, and whenever one of the parts changes
//
// The parts:
//   where      where the program stands with the picture shown last (null
//              until the program tells it), {prompt, moment}: `prompt` the
//              waiting prompt's kind ('introduction', 'year', 'month', 'day',
//              'time', 'start', 'choice', 'direction', 'found', 'pause' or
//              'ending'), null while the search runs; `moment` null while no
//              clock is on the screen, else {year, month, day, hours, jd,
//              time}: the date the clock shows, the GMT hours of the day, the
//              Julian day (UT) and the time its header shows, 'HH:MM'. A new
//              object at every wait for input and whenever a newly shown
//              picture shows another moment; it goes to the window as the
//              event 'ulmclock:state' too.
//   lastMoment the last `moment` that was not null: kept while a prompt on a
//              cleared screen shows none
//   waits, polls   the input waits begun and the search's key polls so far
//   reading    at the last wait for input: {lines}, the lines the dialogue
//              printed since the wait before (the dial's numerals left out),
//              the prompt's last; at the wait where the address's key script
//              ends, every line of the screen
//   script     the keys taken so far as a key script that brings a run back
//              to the picture shown (while the search runs, to its step)
//   scriptError  why the address's key script is not typed ('' if it is)
//   linkScriptLimit  the longest key script a link carries, in UTF-8 bytes
//              (the program's; Infinity until it tells it)
//   replay     '' without a key script from the address; 'running' while it
//              is typed, 'done' from the wait at which the headless tool
//              would end its run
//   ended      the program has ended
//   date       the date the program was given (MM-DD-YYYY), null until asked
//   typed      how many keys the visitor typed that the program took
//   language   the page's language, 'de' or 'en' (chooseLanguage)
//   realSky    whether the real sky's hands lie over the dial (chooseRealSky):
//              the address's ?real=1 or ?real=0, else the visitor's last
//              choice, kept in the browser; off at first

function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;  // storage refused
  }
}

// Kept in the browser; a refused storage keeps the choice as long as the
// page.
function keep(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch {
    // storage refused
  }
}

const kLanguages = ['de', 'en'];
const initialLanguage = () => {
  const language = stored('ulmclock-language');
  if (kLanguages.includes(language)) return language;
  return /^de\b/i.test(navigator.language || '') ? 'de' : 'en';
};

// A link says whether it shows the real sky (?real=1, ?real=0: what a
// "Copy link" writes); else the visitor's last choice.
function initialRealSky() {
  const asked = new URLSearchParams(window.location.search).get('real');
  if (asked === '1' || asked === '0') return asked === '1';
  return stored('ulmclock-real-sky') === '1';
}

let current = Object.freeze({
  where: null,
  lastMoment: null,
  waits: 0,
  polls: 0,
  reading: null,
  script: '',
  scriptError: '',
  linkScriptLimit: Infinity,
  replay: '',
  ended: false,
  date: null,
  typed: 0,
  language: initialLanguage(),
  realSky: initialRealSky(),
});
const subscribers = [];

export const state = () => current;

// Calls `listener(state)` now and after every change of one of `parts`.
export function subscribe(parts, listener) {
  subscribers.push({parts, listener});
  listener(current);
}

// Changes the parts of `changes` (the program's: only from program.js).
export function update(changes) {
  const before = current;
  current = Object.freeze({...before, ...changes});
  for (const {parts, listener} of subscribers) {
    if (parts.some((part) => !Object.is(before[part], current[part]))) listener(current);
  }
}

// The page's language, kept in the browser.
export function chooseLanguage(wanted) {
  const language = wanted === 'de' ? 'de' : 'en';
  keep('ulmclock-language', language);
  update({language});
}

// The real sky's hands over the dial on or off, kept in the browser.
export function chooseRealSky(on) {
  keep('ulmclock-real-sky', on ? '1' : '0');
  update({realSky: Boolean(on)});
}

// Where the program stands goes to the whole page (and to anything else on
// it) as the window's event 'ulmclock:state', its detail the part `where`.
subscribe(['where'], ({where}) => {
  if (where) window.dispatchEvent(new CustomEvent('ulmclock:state', {detail: where}));
});
