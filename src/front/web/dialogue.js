// The dialogue in words: from where the program stands (the store's
// `where`, store.js) the page keeps
//  - the help line under the picture, explaining the prompt or the running
//    search in the page's language (texts.js);
//  - the canvas's label, naming the moment the clock shows;
// and from the text the program hands over at every input wait (the lines
// its dialogue printed, without the dial's numerals), a visually hidden live
// region with the lines that are new since the last wait and the current
// prompt, in German as the program writes them, for screen readers. Also
// the page's words around the picture in its language, the language switch
// and the panel on how to read the clock.
import {chooseLanguage, state, subscribe} from './store.js';
import {language, texts} from './texts.js';
import {onOptions} from './pace.js';

const canvas = document.getElementById('screen');
const help = document.getElementById('help');
const live = document.getElementById('dialogue');
const note = document.getElementById('note');
const reading = document.getElementById('reading');

// The running search's moment goes to the label this often: nobody hears
// sixty a second.
const kSearchLabelMs = 250;

let labelLater = 0;

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

function showLabel() {
  labelLater = 0;
  const t = texts();
  const {where} = state();
  const moment = where && where.moment;
  let label = t.label;
  if (moment) label += t.at(t.date(moment.day, moment.month, moment.year), moment.time);
  if (canvas.getAttribute('aria-label') !== label) canvas.setAttribute('aria-label', label);
}

function showHelp() {
  // (The page fits the picture again by itself when the help line takes
  // more or fewer lines: its size is watched.)
  const {where} = state();
  setText(help, texts().help[where ? where.prompt || 'search' : 'introduction']);
}

subscribe(['where'], ({where}) => {
  if (!where) return;
  showHelp();
  if (where.prompt !== null) {
    clearTimeout(labelLater);
    showLabel();
  } else if (!labelLater) {
    labelLater = setTimeout(showLabel, kSearchLabelMs);
  }
});

// The lines a reader has not heard yet, then the prompt on the cursor's row
// `row` (or the row above, when the cursor stands on a new one).
let lastLines = [];
function announce(lines, row) {
  const heard = new Set(lastLines);
  const fresh = [];
  for (let r = 0; r < lines.length; ++r) {
    const line = lines[r];
    if (!line || r === row - 1 || heard.has(line)) continue;
    // A question with the visitor's answer behind it was heard as a question.
    if (lastLines.some((old) => old && line.startsWith(old))) continue;
    fresh.push(line);
  }
  lastLines = lines;
  const prompt = lines[row - 1] || (row >= 2 ? lines[row - 2] : '');
  if (prompt) fresh.push(prompt);
  live.replaceChildren(...fresh.map((line) => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  }));
}

// Not while the address's key script is typed.
subscribe(['reading'], (s) => {
  if (s.reading && s.replay !== 'running') announce(s.reading.lines, s.reading.row);
});

// Names the pace control's options, the program's rungs and any other.
function namePaces() {
  const t = texts();
  for (const option of document.getElementById('pace').options) {
    const {count, unit} = option.dataset;
    const words = unit && t.units[unit];
    if (words) {
      option.textContent = `${count} ${words[count === '1' ? 0 : 1]}/s`;
    } else {
      option.textContent = unit ? t.fastest : t.steps(option.value);
    }
  }
}
onOptions(namePaces);

// The page's words in its language.
subscribe(['language'], ({language: lang}) => {
  const t = texts();
  showLabel();
  showHelp();
  help.lang = lang;
  document.getElementById('ended').firstChild.textContent = t.ended;
  setText(document.getElementById('again'), t.again);
  const switcher = document.getElementById('language');
  setText(switcher, t.language);
  switcher.lang = lang === 'de' ? 'en' : 'de';
  setText(document.getElementById('reading-open'), t.reading);
  setText(document.getElementById('reading-close'), t.close);
  for (const part of reading.querySelectorAll(':scope > div[lang]')) {
    part.hidden = part.lang !== lang;
  }
  reading.setAttribute('aria-label', t.reading);
  const conventions = document.getElementById('conventions');
  conventions.innerHTML = t.conventions;
  conventions.lang = lang;
  document.getElementById('keys').setAttribute('aria-label', t.keys);
  const paceControl = document.getElementById('pace-control');
  paceControl.firstChild.textContent = t.pace;
  paceControl.lang = lang;
  namePaces();
});

// Shows a message of the page (or clears it with ''): `words` a text, or a
// function of the page's texts that words it anew whenever the language
// changes, followed by `after` (a link), if given.
let noteShown = null;
function writeNote() {
  const {words, after} = noteShown;
  note.textContent = typeof words === 'function' ? words(texts()) : words;
  if (after) note.append(after);
  note.lang = language();
}
export function showNote(words, after = null) {
  noteShown = {words, after};
  writeNote();
}
// A message cleared meanwhile stays so.
subscribe(['language'], () => {
  if (noteShown && typeof noteShown.words === 'function' && note.firstChild) writeNote();
});

// The page's own buttons keep the keys while they have the focus; after a
// click on one the keys go back to the program.
document.getElementById('tools').addEventListener('click', (e) => {
  if (e.target.closest('button') && e.target.id !== 'reading-open' && e.detail > 0) canvas.focus();
});
document.getElementById('language').addEventListener('click', () => {
  chooseLanguage(language() === 'de' ? 'en' : 'de');
});
let readingByPointer = false;
document.getElementById('reading-open').addEventListener('click', (e) => {
  readingByPointer = e.detail > 0;
  reading.showModal();
  // It opens at its first words, not scrolled to the focused Close button,
  // which stays on the screen below them (page.css).
  reading.scrollTop = 0;
});
reading.addEventListener('close', () => {
  if (readingByPointer) canvas.focus();
});
