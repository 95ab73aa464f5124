// The page's side of the web front end (web_canvas.cpp beside it), put in
// front of the program's JavaScript: the canvas, the keyboard, the date.
'use strict';

Module.ulm = (function () {
  const kWidth = 640;
  const kHeight = 480;
  const kSpecialKey = 1 << 24;
  const kMaxKeys = 4096;  // a keyboard buffer nobody reads stays bounded

  const canvas = document.getElementById('screen');
  // The picture comes as pixels and nothing is drawn on the canvas: a canvas
  // kept in main memory takes them without a round trip through the
  // graphics processor (which, where the browser has none, is emulated on
  // the same cores as the search).
  const context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
  const typing = document.getElementById('typing');
  const ended = document.getElementById('ended');
  const again = document.getElementById('again');

  // ---- Keys ----
  const keys = [];
  let keyWaiter = null;

  function queue(value) {
    if (keys.length >= kMaxKeys) return;
    keys.push(value);
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  }
  const special = (ch, scan) => kSpecialKey | scan << 8 | ch;

  // Keys that are not typed characters, by their KeyboardEvent.key name:
  // the program hands over its table of named keys when it starts (nameKey),
  // so the page and the window map them alike (but for F11, which is the
  // page's own, see below). Without Num Lock the keypad's keys arrive under
  // these names too.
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

  // F11 and Alt+Enter belong to the page, as to the window: full screen on
  // and off. The program never sees them.
  function togglesFullScreen(e) {
    return e.key === 'F11' || (e.key === 'Enter' && e.altKey && !e.ctrlKey && !e.metaKey);
  }
  function toggleFullScreen() {
    const done = document.fullscreenElement ? document.exitFullscreen()
                                            : document.documentElement.requestFullscreen();
    if (done) done.catch(() => {});  // refused (no user gesture, an iframe ...)
  }

  // The keyboard belongs to the program while the picture has the focus
  // (or nothing has); a button, a link or a field keeps its own keys. Tab
  // is the program's key too, so Escape followed by Tab is the way out: the
  // Escape still goes to the program, the Tab moves the focus on.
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
    const value = keyOf(e);
    if (value === null) return;  // left to the browser (or to the typing field)
    e.preventDefault();
    queue(value);
  }
  document.addEventListener('keydown', onKeyDown);

  // A tap on the picture opens the on-screen keyboard: the hidden field takes
  // the focus and forwards what is typed into it. The focus is given here and
  // never by the mouse's default, so that the mouse events a touch screen
  // sends after the tap cannot take it back to the canvas.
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
  // composition (a word being predicted, an accent being built) only when
  // it is committed.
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

  // ---- Picture ----
  let pending = 0;  // address of a picture to put up at the next frame
  let frameAsked = false;
  // The rows of the picture that changed since it was last put up (none
  // when top > bottom).
  let changedTop = kHeight;
  let changedBottom = -1;

  // Puts the picture up: only its rows that changed go to the canvas.
  function paint(address) {
    if (changedTop > changedBottom) return;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, address, kWidth * kHeight * 4);
    context.putImageData(new ImageData(bytes, kWidth, kHeight), 0, 0,
        0, changedTop, kWidth, changedBottom - changedTop + 1);
    changedTop = kHeight;
    changedBottom = -1;
  }
  function onFrame() {
    frameAsked = false;
    if (pending) paint(pending);
    pending = 0;
  }

  // The picture as large as the room the page's other elements leave in the
  // visible part of the screen (the on-screen keyboard and a pinch zoom
  // left out). From 1x on, the largest whole factor of device pixels that
  // fits, so that every pixel of the picture is an equal square block;
  // below 1x, the largest 4:3 size that fits, scaled smoothly.
  const stage = document.getElementById('stage');
  function fit() {
    const root = document.documentElement;
    const view = window.visualViewport;
    const height = view ? Math.min(root.clientHeight, view.height * view.scale) : root.clientHeight;
    document.body.style.height = height + 'px';
    // The stage takes all the room while it is measured, and then only
    // what the picture needs, so that the whole page stands centred.
    document.body.classList.add('measuring');
    const style = getComputedStyle(canvas);
    const ring = (sides) => sides.reduce((sum, side) => sum + parseFloat(style[side]), 0);
    const roomW = stage.clientWidth - ring(['marginLeft', 'marginRight']);
    const roomH = stage.clientHeight - ring(['marginTop', 'marginBottom']);
    document.body.classList.remove('measuring');
    const fits = Math.min(roomW / kWidth, roomH / kHeight);
    const dpr = window.devicePixelRatio || 1;
    const factor = Math.floor(fits * dpr + 1e-9);  // device pixels per pixel
    const sharp = fits >= 1 && factor >= 1;
    let w;
    let h;
    if (sharp) {
      w = kWidth * factor / dpr;
      h = kHeight * factor / dpr;
    } else {
      const unit = Math.max(1, Math.floor(Math.min(roomW / 4, roomH / 3)));
      w = 4 * unit;
      h = 3 * unit;
    }
    canvas.classList.toggle('smooth', !sharp);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  // The room changes with whatever else the page shows (a help line that
  // wraps anew, keys that appear ...).
  const others = new ResizeObserver(fit);
  for (const element of document.body.children) {
    if (element !== stage) others.observe(element);
  }
  fit();
  canvas.focus();

  // Wakes the program as soon as the browser has handled what waits: a
  // message comes back sooner than a timer, which browsers delay.
  const channel = new MessageChannel();
  let resume = null;
  channel.port1.onmessage = () => {
    const wake = resume;
    resume = null;
    if (wake) wake();
  };

  // The address's ?date=MM-DD-YYYY, else the browser's local date.
  function localDate() {
    const asked = new URLSearchParams(window.location.search).get('date');
    const form = /^(\d\d)-(\d\d)-(\d\d\d\d)$/.exec(asked || '');
    if (form && +form[1] >= 1 && +form[1] <= 12 && +form[2] >= 1 && +form[2] <= 31) return asked;
    const now = new Date();
    const year = now.getFullYear();
    if (!(year >= 0 && year <= 9999)) return null;
    const two = (n) => String(n).padStart(2, '0');
    return two(now.getMonth() + 1) + '-' + two(now.getDate()) + '-' + String(year).padStart(4, '0');
  }

  return {
    takeKey: () => (keys.length ? keys.shift() : -1),
    whenKey(wake) {
      if (keys.length) {
        wake();
      } else {
        keyWaiter = wake;
      }
    },
    discardKeys() { keys.length = 0; },
    soon(wake) {
      resume = wake;
      channel.port2.postMessage(0);
    },
    // The picture at `address`, rows `top` to `bottom` changed.
    show(address, top, bottom, atOnce) {
      changedTop = Math.min(changedTop, top);
      changedBottom = Math.max(changedBottom, bottom);
      if (atOnce) {
        pending = 0;
        paint(address);
        return;
      }
      pending = address;
      if (!frameAsked) {
        frameAsked = true;
        window.requestAnimationFrame(onFrame);
      }
    },
    counts(waits, polls) {
      canvas.dataset.waits = String(waits);
      canvas.dataset.polls = String(polls);
    },
    localDate,
    nameKey(name, code) { kNamedKeys[name] = code; },
    controlKey(letter, code) { kControlKeys[letter] = code; },
    ended() {
      document.body.classList.add('ended');
      canvas.dataset.ended = '1';
      ended.hidden = false;
      again.focus();
    },
  };
})();

// The search's pace: the control beside the picture, offering the program's
// ladder of paces (handed over when it starts), first set from the address's
// ?pace=STEPS (steps a second, or max). The program asks for it at every
// step of the search and waits here until a step is due.
Module.ulmPace = (function () {
  const control = document.getElementById('pace');
  const canvas = document.getElementById('screen');
  const asked = new URLSearchParams(window.location.search).get('pace');
  // Back to the picture, so that the keys go on reaching the program.
  control.addEventListener('change', () => canvas.focus());
  // Each option is named in the page's language by dialogue.js, from its
  // count and unit ("1", "day"); one without them by its steps a second.
  const named = [];

  return {
    pace: () => (control.value === 'max' || control.value === '' ? 0 : +control.value),
    // From the program: a rung of its ladder (0 steps: as fast as it can).
    rung(steps, count, unit) {
      const option = new Option('', steps > 0 ? String(steps) : 'max');
      option.dataset.count = String(count);
      option.dataset.unit = unit;
      control.add(option);
    },
    // From the program: the ladder is complete, and a pace lies from `least`
    // to `most` steps a second.
    told(least, most) {
      control.value = 'max';
      if (asked !== null && asked !== 'max' && +asked >= least && +asked <= most) {
        let option = Array.from(control.options).find((o) => +o.value === +asked);
        if (!option) {
          option = new Option(String(+asked), String(+asked));
          control.add(option);
        }
        control.value = option.value;
      }
      for (const listener of named) listener();
    },
    // Calls `listener` whenever the options have changed.
    onOptions(listener) {
      named.push(listener);
    },
    stepAt(address, top, bottom, due, wake) {
      const frame = () => {
        // A frame starting within half a frame of the moment is its frame.
        if (performance.now() + 8 < due) {
          requestAnimationFrame(frame);
          return;
        }
        Module.ulm.show(address, top, bottom, true);
        wake();
      };
      requestAnimationFrame(frame);
    },
    sleepUntil(due, wake) {
      setTimeout(wake, Math.max(0, due - performance.now()));
    },
  };
})();
