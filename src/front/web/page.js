// The page's side of the web front end (web_canvas.cpp beside it), put in
// front of the program's JavaScript: the canvas, the keyboard, the date.
'use strict';

Module.ulm = (function () {
  const kWidth = 640;
  const kHeight = 480;
  const kSpecialKey = 1 << 24;
  const kMaxKeys = 4096;  // a keyboard buffer nobody reads stays bounded

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const typing = document.getElementById('typing');
  const help = document.getElementById('help');
  const ended = document.getElementById('ended');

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
  // so the page and the window map them alike. Without Num Lock the keypad's
  // keys arrive under these names too.
  const kNamedKeys = {};

  function keyOf(e) {
    if (e.isComposing || e.metaKey) return null;
    if (Object.prototype.hasOwnProperty.call(kNamedKeys, e.key)) return kNamedKeys[e.key];
    // Ctrl+A..Ctrl+Z are the control characters 1..26 (AltGr, which some
    // systems report as Ctrl+Alt, still types its character).
    if (e.ctrlKey && !e.altKey) {
      const letter = /^Key([A-Z])$/.exec(e.code);
      return letter ? special(letter[1].charCodeAt(0) - 64, 0) : null;
    }
    // A typed character: one code point. The program maps it to code page 437.
    const chars = Array.from(e.key);
    if (chars.length === 1) return chars[0].codePointAt(0);
    return null;
  }

  function onKeyDown(e) {
    const value = keyOf(e);
    if (value === null) return;  // left to the browser (or to the typing field)
    e.preventDefault();
    queue(value);
  }
  document.addEventListener('keydown', onKeyDown);

  // On a touch device a tap on the picture opens the on-screen keyboard: the
  // hidden field takes the focus and forwards what is typed into it. It keeps
  // one blank so that a Backspace has something to delete.
  const kFieldRest = ' ';
  typing.value = kFieldRest;
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' || e.pointerType === 'pen') typing.focus();
  });
  typing.addEventListener('input', (e) => {
    if (e.inputType === 'deleteContentBackward') {
      queue(kNamedKeys.Backspace);
    } else if (e.inputType === 'insertLineBreak') {
      queue(kNamedKeys.Enter);
    } else {
      for (const c of typing.value.slice(kFieldRest.length)) {
        queue(c === '\n' ? kNamedKeys.Enter : c.codePointAt(0));
      }
    }
    typing.value = kFieldRest;
  });

  // ---- Picture ----
  let pending = 0;  // address of a picture to put up at the next frame
  let frameAsked = false;

  function paint(address) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, address, kWidth * kHeight * 4);
    context.putImageData(new ImageData(bytes, kWidth, kHeight), 0, 0);
  }
  function onFrame() {
    frameAsked = false;
    if (pending) paint(pending);
    pending = 0;
  }

  // The largest whole factor that fits the window (a smaller picture only
  // where not even 640 x 480 fits).
  function fit() {
    const room = window.innerHeight - help.offsetHeight - ended.offsetHeight;
    const fits = Math.min(window.innerWidth / kWidth, room / kHeight);
    const factor = fits >= 1 ? Math.floor(fits) : Math.max(fits, 0.25);
    canvas.style.width = kWidth * factor + 'px';
    canvas.style.height = kHeight * factor + 'px';
  }
  window.addEventListener('resize', fit);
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
    show(address, atOnce) {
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
    ended() {
      document.body.classList.add('ended');
      canvas.dataset.ended = '1';
      ended.hidden = false;
      fit();
      document.getElementById('again').focus();
    },
  };
})();
