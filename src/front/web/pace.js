// The search's pace: the control beside the picture, first set from the
// address's ?pace=STEPS (steps a second, or max). The program asks for it at
// every step of the search and waits here until a step is due.
import {show} from './picture.js';

const control = document.getElementById('pace');
const canvas = document.getElementById('screen');
const asked = new URLSearchParams(window.location.search).get('pace');
if (asked !== null && asked !== 'max' && +asked > 0 && Number.isFinite(+asked)) {
  let option = Array.from(control.options).find((o) => +o.value === +asked);
  if (!option) {
    // (Named in the page's language with the others, by dialogue.js.)
    option = new Option(String(+asked), String(+asked));
    control.add(option);
  }
  control.value = option.value;
}
// Back to the picture, so that the keys go on reaching the program.
control.addEventListener('change', () => canvas.focus());

// Steps a second; 0 for as fast as the machine draws.
export const pace = () => (control.value === 'max' ? 0 : +control.value);

// Puts the picture up at the first display frame at or after `due`, then
// calls `wake`.
export function stepAt(address, top, bottom, due, wake) {
  const frame = () => {
    // A frame starting within half a frame of the moment is its frame.
    if (performance.now() + 8 < due) {
      requestAnimationFrame(frame);
      return;
    }
    show(address, top, bottom, true);
    wake();
  };
  requestAnimationFrame(frame);
}

export function sleepUntil(due, wake) {
  setTimeout(wake, Math.max(0, due - performance.now()));
}
