// The address and links: the date the program is given (?date=), a key
// script it types first (?keys=), a link to the moment shown (with the
// place of the real sky, ?place=, place.js), and the picture as a PNG file.
//
// ?keys= in the address is a key script in the headless tool's format
// (percent-encoded; a "+" stays a plus), which the program types as
// ulmclock-headless does (src/front/web/web_canvas.cpp); with ?date= the page
// then shows what `ulmclock-headless --date ... --keys ...` shows last. The
// program reports the keys it has taken as such a script; "Copy link" puts
// the date and that script into a link. During a running search the link
// pauses the search at the step shown ({after N}, counted in key polls).
import {addressParameter} from './address.js';
import {showNote} from './dialogue.js';
import {dialTime, program, state} from './program.js';
import {onLanguage, texts} from './texts.js';
import {place, placeQuery} from './place.js';

const canvas = document.getElementById('screen');

const asked = addressParameter('keys');
const scriptBytes = typeof asked === 'string' ? new TextEncoder().encode(asked) : null;
if (asked !== null && !scriptBytes) showNote(texts().badScript + 'percent-encoding');

// The address's ?date=MM-DD-YYYY, else the browser's local date; null when
// neither can be had.
function addressOrLocalDate() {
  const date = new URLSearchParams(window.location.search).get('date');
  const form = /^(\d\d)-(\d\d)-(\d\d\d\d)$/.exec(date || '');
  if (form && +form[1] >= 1 && +form[1] <= 12 && +form[2] >= 1 && +form[2] <= 31) return date;
  const now = new Date();
  const year = now.getFullYear();
  if (!(year >= 0 && year <= 9999)) return null;
  const two = (n) => String(n).padStart(2, '0');
  return two(now.getMonth() + 1) + '-' + two(now.getDate()) + '-' + String(year).padStart(4, '0');
}

// The date the program was given, which a link keeps.
let dateUsed = null;
export function localDate() {
  dateUsed = addressOrLocalDate();
  return dateUsed;
}

// Where the program stands: counts of waits and polls, and the key script.
let waits = 0;
let polls = 0;
let pollsAtWait = 0;
let ended = false;
let script = '';
let basePolls = 0;
let baseAtPoll = false;
program.addEventListener('counts', (e) => {
  if (e.detail.waits !== waits) pollsAtWait = e.detail.polls;
  ({waits, polls} = e.detail);
});
program.addEventListener('ended', () => {
  ended = true;
});
program.addEventListener('script', (e) => {
  ({text: script, base: basePolls, atPoll: baseAtPoll} = e.detail);
});
program.addEventListener('replaying', (e) => {
  canvas.dataset.replay = e.detail ? 'running' : 'done';
});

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
  const date = dateUsed || addressOrLocalDate();
  if (date) query += 'date=' + date + '&';
  // The place of the panel of the real sky, before the key script, which
  // runs to the address's end.
  query += placeQuery(place()) + '&';
  query += 'keys=' + encodeURIComponent(currentScript());
  return address.href + query;
}

function showLink(prefix, href) {
  showNote(prefix);
  const a = document.createElement('a');
  a.id = 'link';
  a.href = href;
  a.textContent = href;
  document.getElementById('note').append(a);
}

document.getElementById('copy-link').addEventListener('click', async () => {
  const href = link();
  try {
    await navigator.clipboard.writeText(href);
    showLink(texts().copied, href);
  } catch {
    showLink(texts().notCopied, href);
  }
});

// The file's name tells the moment the clock shows, as its header does:
// ulmclock-2015-03-20-0945.png.
function pictureName() {
  const {moment} = state();
  if (!moment) return 'ulmclock.png';
  const two = (n) => String(n).padStart(2, '0');
  const time = dialTime(moment.hours).join('');
  return `ulmclock-${moment.year}-${two(moment.month)}-${two(moment.day)}-${time}.png`;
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

onLanguage(() => {
  document.getElementById('copy-link').textContent = texts().copy;
  document.getElementById('save-picture').textContent = texts().save;
});

// For the program: the address's key script as UTF-8 bytes (null when there
// is none), and why it cannot be typed.
export const keyScriptBytes = () => scriptBytes;
export function keyScriptError(message) {
  showNote(texts().badScript + message);
}
