// The search's pace: the control in the row of the page's buttons, offering
// the program's ladder of paces (handed over when it starts), first set from
// the address's ?pace=STEPS (steps a second, or max), and Page Up and Page
// Down, as in the window. The program reads it whenever the page has run and
// waits here until a step is due.

const control = document.getElementById('pace');
const canvas = document.getElementById('screen');
const asked = new URLSearchParams(window.location.search).get('pace');
// The wake of a step waiting to be due (sleepUntil), or null: a new pace
// ends the wait, as a pace key ends it in the window, so that a slow pace
// left does not hold the next step back.
let waiting = null;
const wakeStep = () => {
  if (waiting) waiting();
};
// Back to the picture, so that the keys go on reaching the program.
control.addEventListener('change', () => {
  canvas.focus();
  wakeStep();
});
// Each option is named in the page's language by dialogue.js, from its count
// and unit ("1", "day"); one without them by its steps a second.
const named = [];

// Steps a second; 0 for as fast as the machine draws.
export const pace = () => (control.value === 'max' || control.value === '' ? 0 : +control.value);

// From the program: a rung of its ladder (0 steps: as fast as it can).
export function rung(steps, count, unit) {
  const option = new Option('', steps > 0 ? String(steps) : 'max');
  option.dataset.count = String(count);
  option.dataset.unit = unit;
  control.add(option);
}

// From the program: the ladder is complete. The address's pace is read by
// the program's own rule and bounds (decimal digits with a point, or max):
// anything else, such as 1e2, 0x10, " 48" or a pace out of bounds, is
// ignored.
export function told() {
  control.value = 'max';
  const steps = asked === null ? -1 :
    window.Module.ccall('ulm_pace_text_steps', 'number', ['string'], [asked]);
  if (steps > 0) {
    let option = Array.from(control.options).find((o) => +o.value === steps);
    if (!option) {
      option = new Option(String(steps), String(steps));
      control.add(option);
    }
    control.value = option.value;
  }
  for (const listener of named) listener();
}

// Page Up (`faster`) or Page Down: the next rung of the ladder, by the
// window's rule (the program's), from the pace the control shows.
export function stepPace(faster) {
  if (!control.options.length) return;  // the program has not told its ladder yet
  // Called as it is, not through ccall: the program is suspended meanwhile,
  // and ccall would take this call for the program's own resumption.
  const steps = window.Module._ulm_next_pace(pace(), faster ? 1 : 0);
  const value = steps > 0 ? String(steps) : 'max';
  if (value === control.value) return;
  control.value = value;
  wakeStep();
}

// Calls `listener` whenever the options have changed.
export function onOptions(listener) {
  named.push(listener);
}

// Calls `wake` at `due`; with `atFrame`, in the turn of the first display
// frame at or after it (a frame starting within half a frame of the moment
// is its frame), so that what the program puts up next is drawn on a frame
// of its own.
export function sleepUntil(due, wake, atFrame) {
  const once = () => {
    if (waiting !== once) return;
    waiting = null;
    wake();
  };
  waiting = once;
  if (!atFrame) {
    setTimeout(once, Math.max(0, due - performance.now()));
    return;
  }
  const frame = () => {
    if (waiting !== once) return;
    if (performance.now() + 8 < due) {
      requestAnimationFrame(frame);
      return;
    }
    once();
  };
  requestAnimationFrame(frame);
}
