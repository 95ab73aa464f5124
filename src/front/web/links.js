// The page around the picture, part 2: a link to the moment shown, and the
// picture as a PNG file.
//
// ?keys= in the address is a key script in the headless tool's format
// (percent-encoded; a "+" stays a plus), which the program types as
// ulmclock-headless does (src/front/web_canvas.cpp); with ?date= the page
// then shows what `ulmclock-headless --date ... --keys ...` shows last.
// The program reports the keys it has taken as such a script; "Copy link"
// puts the date and that script into a link. During a running search the
// link pauses the search at the step shown ({after N}, counted in key polls).
'use strict';

(function (extras) {
  const canvas = document.getElementById('screen');
  const kTexts = {
    en: {
      copy: 'Copy link',
      save: 'Save picture',
      copied: 'Link copied: ',
      notCopied: 'Copy this link: ',
      badScript: 'The key script in the address (?keys=) is not used: ',
    },
    de: {
      copy: 'Link kopieren',
      save: 'Bild speichern',
      copied: 'Link kopiert: ',
      notCopied: 'Diesen Link kopieren: ',
      badScript: 'Das Tastenskript der Adresse (?keys=) wird nicht verwendet: ',
    },
  };
  const words = () => kTexts[extras.language()];

  // The raw parameter, percent-decoded; null when absent or malformed.
  function keysParameter() {
    for (const part of window.location.search.slice(1).split('&')) {
      if (!part.startsWith('keys=')) continue;
      try {
        return decodeURIComponent(part.slice(5));
      } catch {
        return {malformed: part.slice(5)};
      }
    }
    return null;
  }

  const asked = keysParameter();
  let scriptBytes = null;
  if (typeof asked === 'string') {
    scriptBytes = new TextEncoder().encode(asked);
  } else if (asked) {
    extras.note(words().badScript + 'percent-encoding');
  }

  // The date the program was given (the address's ?date= or the browser's).
  const localDateBefore = Module.ulm.localDate;
  let dateUsed = null;
  Module.ulm.localDate = function () {
    dateUsed = localDateBefore();
    return dateUsed;
  };

  // Where the program stands: counts of waits and polls, and the key script.
  const countsBefore = Module.ulm.counts;
  let waits = 0;
  let polls = 0;
  let pollsAtWait = 0;
  let ended = false;
  Module.ulm.counts = function (w, p) {
    if (w !== waits) pollsAtWait = p;
    waits = w;
    polls = p;
    countsBefore(w, p);
  };
  const endedBefore = Module.ulm.ended;
  Module.ulm.ended = function () {
    ended = true;
    endedBefore();
  };
  let script = '';
  let basePolls = 0;
  let baseAtPoll = false;

  function currentScript() {
    if (ended || polls <= pollsAtWait) return script;
    // The search runs: Enter at the poll of the picture shown pauses it there.
    return script + `{after ${polls - basePolls - (baseAtPoll ? 0 : 1)}}\n`;
  }

  function link() {
    const address = new URL(window.location.href);
    address.search = '';
    address.hash = '';
    let query = '?';
    const date = dateUsed || localDateBefore();
    if (date) query += 'date=' + date + '&';
    query += 'keys=' + encodeURIComponent(currentScript());
    return address.href + query;
  }

  function showLink(prefix, href) {
    extras.note(prefix);
    const note = document.getElementById('note');
    const a = document.createElement('a');
    a.id = 'link';
    a.href = href;
    a.textContent = href;
    note.append(a);
  }

  document.getElementById('copy-link').addEventListener('click', async () => {
    const href = link();
    try {
      await navigator.clipboard.writeText(href);
      showLink(words().copied, href);
    } catch {
      showLink(words().notCopied, href);
    }
  });

  // The file's name tells the moment: ulmclock-2015-03-20-0945.png.
  function pictureName() {
    const m = extras.moment();
    if (!m) return 'ulmclock.png';
    const two = (n) => String(n).padStart(2, '0');
    return `ulmclock-${m.year}-${two(m.month)}-${two(m.day)}-${m.time.replace(':', '')}.png`;
  }

  document.getElementById('save-picture').addEventListener('click', () => {
    canvas.toBlob((blob) => {
      if (!blob) return;
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = pictureName();
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, 'image/png');
  });

  // Starting again starts afresh, not with the address's key script.
  if (asked !== null) {
    document.addEventListener('click', (e) => {
      if (e.target.id !== 'again') return;
      e.stopPropagation();
      const address = new URL(window.location.href);
      address.searchParams.delete('keys');
      window.location.assign(address.href);
    }, true);
  }

  extras.onLanguage(() => {
    document.getElementById('copy-link').textContent = words().copy;
    document.getElementById('save-picture').textContent = words().save;
  });

  Object.assign(extras, {
    keyScriptBytes: () => scriptBytes,
    keyScriptError(message) {
      extras.note(words().badScript + message);
    },
    // From the program: the keys taken so far as a key script, and where the
    // count of the next {after N} starts.
    script(text, base, atPoll) {
      script = text;
      basePolls = base;
      baseAtPoll = atPoll;
    },
    link,
  });
  const replayingBefore = extras.replaying;
  extras.replaying = function (state) {
    replayingBefore(state);
    canvas.dataset.replay = state ? 'running' : 'done';
  };
})(Module.ulmExtras);
