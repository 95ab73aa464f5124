// The keyboard and the other ways to type: the keys go to a queue that the
// program takes from (takeKey, whenKey). A physical keyboard while the
// picture has the focus; on touch screens the on-screen keys and the
// system's keyboard, through a hidden field (input methods included).
import {stepPace} from './pace.js';

// A keyboard buffer nobody reads stays bounded, as the window's: the
// program hands over its bound when it starts (keyBound).
let maxKeys = Infinity;

const canvas = document.getElementById('screen');
const typing = document.getElementById('typing');
const again = document.getElementById('again');

const keys = [];
let keyWaiter = null;

function queue(value) {
  if (keys.length >= maxKeys) return;
  keys.push(value);
  if (keyWaiter) {
    const wake = keyWaiter;
    keyWaiter = null;
    wake();
  }
}

// Keys that are not typed characters, by their KeyboardEvent.key name: the
// program hands over its table of named keys when it starts (nameKey), so
// the page and the window map them alike (but for F11, which is the page's
// own, see below). Without Num Lock the keypad's keys arrive under these
// names too.
const kNamedKeys = {};

// Ctrl with a key, by the character the keyboard's layout gives the key
// (KeyboardEvent.key): the program hands over which it takes (controlKey),
// so the page and the window decide alike, on every layout.
const kControlKeys = {};

const isNamed = (name) => Object.prototype.hasOwnProperty.call(kNamedKeys, name);
// A key by its KeyboardEvent name ("Enter", "b", "+" ...): the value the
// program takes, or null.
function keyValue(name) {
  if (isNamed(name)) return kNamedKeys[name];
  // A typed character: one code point. The program maps it to code page 437.
  const chars = Array.from(name);
  return chars.length === 1 ? chars[0].codePointAt(0) : null;
}
function queueText(text) {
  for (const c of text.replace(/\r\n?/g, '\n')) queue(c === '\n' ? kNamedKeys.Enter : c.codePointAt(0));
}

function keyOf(e) {
  // 229: an input method is at work; its text comes as input events.
  if (e.isComposing || e.keyCode === 229 || e.metaKey) return null;
  // Ctrl with a letter is a control character (AltGr, which some systems
  // report as Ctrl+Alt, still types its character).
  if (e.ctrlKey && !e.altKey && !isNamed(e.key)) {
    return Object.prototype.hasOwnProperty.call(kControlKeys, e.key) ? kControlKeys[e.key] : null;
  }
  return keyValue(e.key);
}

// F11 and Alt+Enter belong to the page, as to the window: full screen on and
// off, by the window's own rule (the program's ulm_toggles_full_screen,
// there once the program is). The program never sees them.
function togglesFullScreen(e) {
  const rule = window.Module && window.Module._ulm_toggles_full_screen;
  return typeof rule === 'function' &&
      rule(+(e.key === 'F11'), +(e.key === 'Enter'), +e.ctrlKey, +e.altKey, +e.metaKey) === 1;
}
function toggleFullScreen() {
  const done = document.fullscreenElement ? document.exitFullscreen()
                                          : document.documentElement.requestFullscreen();
  if (done) done.catch(() => {});  // refused (no user gesture, an iframe ...)
}

// The keyboard belongs to the program while the picture has the focus (or
// nothing has); a button, a link or a field keeps its own keys. Tab is the
// program's key too, so Escape followed by Tab is the way out: the Escape
// still goes to the program, the Tab moves the focus on.
const pictureHasKeys = () => [canvas, typing, document.body, null].includes(document.activeElement);
let escaped = false;

function onKeyDown(e) {
  if (togglesFullScreen(e)) {
    e.preventDefault();
    if (!e.repeat) toggleFullScreen();
    return;
  }
  if (!pictureHasKeys()) {
    // A key held down since the program's end does not press its button.
    if (e.repeat && e.target === again) e.preventDefault();
    return;
  }
  const leaving = escaped && e.key === 'Tab';
  escaped = e.key === 'Escape';
  if (leaving) return;  // the browser moves the focus
  // Page Up and Page Down set the search's pace, as in the window; the
  // program never sees them (nor does a link's key script).
  if (e.key === 'PageUp' || e.key === 'PageDown') {
    e.preventDefault();
    stepPace(e.key === 'PageUp');
    return;
  }
  const value = keyOf(e);
  if (value === null) return;  // left to the browser (or to the typing field)
  e.preventDefault();
  queue(value);
}
document.addEventListener('keydown', onKeyDown);

// A tap on the picture opens the on-screen keyboard: the hidden field takes
// the focus and forwards what is typed into it. The focus is given here and
// never by the mouse's default, so that the mouse events a touch screen sends
// after the tap cannot take it back to the canvas.
let pointer = 'mouse';
canvas.addEventListener('mousedown', (e) => e.preventDefault());
canvas.addEventListener('pointerdown', (e) => {
  pointer = e.pointerType;
  if (pointer === 'mouse') canvas.focus();
});
canvas.addEventListener('click', () => {
  if (pointer === 'mouse') return;
  // Focused anew: a keyboard closed by the system's back key opens again.
  if (document.activeElement === typing) typing.blur();
  typing.focus();
});

// What the field receives goes to the program once, and the field stays
// empty but for one blank, so that a Backspace has something to delete.
// Plain text is taken before it lands in the field; an input method's
// composition (a word being predicted, an accent being built) only when it is
// committed.
const kFieldRest = ' ';
typing.value = kFieldRest;
const rest = () => {
  typing.value = kFieldRest;
  typing.setSelectionRange(kFieldRest.length, kFieldRest.length);
};
typing.addEventListener('beforeinput', (e) => {
  if (e.isComposing || e.inputType === 'insertCompositionText') return;
  if (e.inputType.startsWith('delete') && e.inputType.endsWith('Backward')) {
    queue(kNamedKeys.Backspace);
  } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
    queue(kNamedKeys.Enter);
  } else if (e.inputType.startsWith('insert') && e.inputType !== 'insertFromComposition') {
    queueText(e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')) || '');
  } else {
    return;
  }
  e.preventDefault();
});
typing.addEventListener('compositionend', (e) => {
  queueText(e.data || '');
  rest();
});
typing.addEventListener('input', (e) => {
  if (!e.isComposing) rest();
});

// The on-screen keys: a tap sends the key and leaves the focus where it is
// (the on-screen keyboard neither opens nor closes).
const keyboard = document.getElementById('keys');
keyboard.addEventListener('mousedown', (e) => e.preventDefault());
keyboard.addEventListener('click', (e) => {
  const button = e.target.closest('button[data-key]');
  const value = button && keyValue(button.dataset.key);
  if (value !== null) queue(value);
});
const touchScreen = window.matchMedia('(any-pointer: coarse)');
const showKeys = (touch) => document.body.classList.toggle('touch', touch);
showKeys(touchScreen.matches || navigator.maxTouchPoints > 0);
window.addEventListener('pointerdown', (e) => {
  if (e.pointerType === 'touch') showKeys(true);
});

// For the program: the oldest queued key (-1 when there is none), a typed
// character as its code point, any other key as the program's code for it.
export function takeKey() {
  if (!keys.length) return -1;
  return keys.shift();
}
// Calls `wake` once a key is queued (at once when one is).
export function whenKey(wake) {
  if (keys.length) {
    wake();
  } else {
    keyWaiter = wake;
  }
}
export function discardKeys() {
  keys.length = 0;
}
// The most keys the buffer holds, from the program.
export function keyBound(count) {
  maxKeys = count;
}
// The program's code for a key by its KeyboardEvent.key name.
export function nameKey(name, code) {
  kNamedKeys[name] = code;
}
// The program's code for Ctrl with the key that types `letter`.
export function controlKey(letter, code) {
  kControlKeys[letter] = code;
}
