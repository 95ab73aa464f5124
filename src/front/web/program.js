// What the program reports to the page, as events: the page's modules
// listen here rather than to the program's calls.
//
// Where the program stands goes to the whole page (and to anything else on
// it) as the window's event 'ulmclock:state':
//
//   window.addEventListener('ulmclock:state', (e) => { const {prompt, moment} = e.detail; });
//
// dispatched at every input wait, and whenever a newly presented picture
// shows a different moment (at most once per presented frame). `prompt` is
// the waiting prompt's kind: 'introduction', 'year', 'month', 'day', 'time',
// 'start', 'choice', 'direction', 'found', 'pause' or 'ending'; null while
// the search runs. `moment` is null while no clock is on the screen (before
// the first one, and while a new date or the search's direction is asked),
// else {year, month, day, hours, jd}: the date the clock shows (astronomical
// year numbering as the program has it, Gregorian calendar), `hours` the GMT
// hours of the day, `jd` the Julian day (UT) of the moment. Both objects are
// frozen. The latest state is state(), for a listener that starts late.
//
// The page's own events, on `program`: 'ended' (the program has ended),
// 'text' (the text grid at an input wait: detail {rows, row, col}),
// 'script' (the keys taken so far as a key script: detail {text, base,
// atPoll}), 'replaying' (detail: whether the address's key script is being
// typed), 'key' (the program took a key the visitor typed).
export const program = new EventTarget();

export function report(name, detail) {
  program.dispatchEvent(new CustomEvent(name, {detail}));
}

const nothing = Object.freeze({prompt: null, moment: null});
let latest = nothing;
let picture = nothing;  // where the program stands with the picture it handed over last

export const state = () => latest;

// From the program, with the picture it hands over next.
export function where(prompt, hasMoment, year, month, day, hours, jd) {
  const moment = hasMoment ? Object.freeze({year, month, day, hours, jd}) : null;
  picture = Object.freeze({prompt, moment});
}

const sameMoment = (a, b) => a === b || (a !== null && b !== null && a.year === b.year &&
    a.month === b.month && a.day === b.day && a.hours === b.hours && Object.is(a.jd, b.jd));

// The picture handed over last is up: tells the page at an input wait, and
// whenever it shows another moment.
export function presented(atWait) {
  if (!atWait && sameMoment(picture.moment, latest.moment)) return;
  latest = picture;
  window.dispatchEvent(new CustomEvent('ulmclock:state', {detail: latest}));
}

// The time of day as the clock's header shows it, from a moment's hours:
// whole thousandths of an hour, the minutes from them; two digits each.
export function dialTime(hours) {
  const thousandths = Math.floor((hours + 0.001) * 1000);
  const two = (n) => String(n).padStart(2, '0');
  return [two(Math.trunc(thousandths / 1000)), two(Math.trunc(60 * (thousandths % 1000) / 1000))];
}
