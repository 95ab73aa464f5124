// The address and links: a link to the moment shown (with the date the
// program was given, ?date=, and the place of the real sky, ?place=,
// place.js), the picture as a PNG file, and the address's key script.
//
// ?keys= in the address is a key script in the headless tool's format
// (percent-encoded; a "+" stays a plus), which the program types as
// ulmclock-headless does (the bridge, program.js, hands it over); with
// ?date= the page then shows what `ulmclock-headless --date ... --keys ...`
// shows last. The program tells the keys it has taken as such a script,
// which brings a run back to the picture shown: "Copy link" puts the date
// and that script into a link. During a running search it pauses the search
// at the step shown.
import {addressParameter} from './address.js';
import {showNote} from './dialogue.js';
import {pageDate, startsNow} from './program.js';
import {state, subscribe} from './store.js';
import {texts} from './texts.js';
import {place, placeQuery} from './place.js';

const canvas = document.getElementById('screen');

function link() {
  const address = new URL(window.location.href);
  address.search = '';
  address.hash = '';
  let query = '?';
  // The clock at the present minute stays so: its keys lead on from the
  // minute of whoever opens the link.
  const date = startsNow() ? 'now' : state().date || pageDate();
  if (date) query += 'date=' + date + '&';
  // The place of the panel of the real sky, before the key script, which
  // runs to the address's end.
  query += placeQuery(place()) + '&';
  // The real sky's hands, where they are shown.
  if (state().realSky) query += 'real=1&';
  query += 'keys=' + encodeURIComponent(state().script);
  return address.href + query;
}

// The link under the page's buttons, after `prefix` (texts.js) in the
// page's language.
function showLink(prefix, href) {
  const a = document.createElement('a');
  a.id = 'link';
  a.href = href;
  a.textContent = href;
  showNote((t) => t[prefix], a);
  // Under the buttons, which may end the screen (a phone upright).
  a.scrollIntoView({block: 'nearest'});
}

document.getElementById('copy-link').addEventListener('click', async () => {
  // A link whose keys the program would not type is no link.
  const {script, linkScriptLimit} = state();
  const bytes = new TextEncoder().encode(script).length;
  if (bytes > linkScriptLimit) {
    showNote((t) => t.tooLong(bytes, linkScriptLimit));
    return;
  }
  const href = link();
  try {
    await navigator.clipboard.writeText(href);
    showLink('copied', href);
  } catch {
    showLink('notCopied', href);
  }
});

// The file's name tells the moment the clock shows, as its header does:
// ulmclock-2015-03-20-0945.png.
function pictureName() {
  const {where} = state();
  const moment = where && where.moment;
  if (!moment) return 'ulmclock.png';
  const two = (n) => String(n).padStart(2, '0');
  return `ulmclock-${moment.year}-${two(moment.month)}-${two(moment.day)}-${moment.time.replace(':', '')}.png`;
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
document.getElementById('again').addEventListener('click', () => {
  const address = new URL(window.location.href);
  if (addressParameter('keys') === null) {
    window.location.reload();
    return;
  }
  address.searchParams.delete('keys');
  window.location.assign(address.href);
});

// The clock at the present minute, kept current: the program starts afresh
// with ?date=now, as "Neu starten" starts it.
document.getElementById('now').addEventListener('click', () => {
  const address = new URL(window.location.href);
  address.searchParams.delete('keys');
  address.searchParams.set('date', 'now');
  window.location.assign(address.href);
});

subscribe(['language'], () => {
  document.getElementById('now').textContent = texts().now;
  document.getElementById('copy-link').textContent = texts().copy;
  document.getElementById('save-picture').textContent = texts().save;
});

// The address's key script: why it is not typed, and whether it is being
// typed (the canvas's data-replay).
subscribe(['scriptError'], ({scriptError}) => {
  if (scriptError) showNote((t) => t.badScript + scriptError);
});
subscribe(['replay'], ({replay}) => {
  if (replay) canvas.dataset.replay = replay;
});
