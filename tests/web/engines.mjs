// The browsers the page is tested in, behind one small interface, so that
// each test is written once and runs in each engine:
//   chromium  Debian's chromium through playwright-core (DevTools)
//   firefox   Debian's firefox-esr through puppeteer-core (WebDriver BiDi)
//   webkit    WebKitGTK's MiniBrowser through selenium-webdriver and
//             Debian's WebKitWebDriver, in a virtual X display of its own
// Never a downloaded browser. launch(name) gives a browser; its newPage()
// a page with the same methods in every engine (goto, reload, evaluate,
// waitFor, press, type, keyDown, keyUp, click, clickAt, tap, text, attribute,
// screenshot, beforeLoad, messages, close), and those an engine's driver
// offers beyond them (download, clipboard, compose, accessibleNames,
// throttle, geolocation).
//
// What an engine's driver cannot do is named by browser.cannot(what), with
// the reason; a test asks it and says that the check is skipped there.
import {execFileSync, spawn} from 'node:child_process';
import {copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import net from 'node:net';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {createHash} from 'node:crypto';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const engineNames = ['chromium', 'firefox', 'webkit'];

// Page options (newPage): viewport {width, height}; phone: a touch screen,
// a mobile browser, 3 device pixels a pixel; locale: the browser's language;
// timezone: the browser's time zone (an IANA name).
export const kPhone = {touch: true, mobile: true, scale: 3};

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `fn(arg)` in the page until it is true, for up to `slice` ms; run by
// page.waitFor in every engine alike, handed `fn` in its source, not as a
// string: the page's policy allows no eval.
function pollInPage([fn, arg, every, slice]) {
  const end = performance.now() + slice;
  return new Promise((resolve) => {
    const poll = () => {
      const value = fn(arg);
      if (value || performance.now() >= end) {
        resolve(Boolean(value));
      } else {
        setTimeout(poll, every);
      }
    };
    poll();
  });
}

// What every engine's page shares: waiting, combined keys, the page itself.
class Page {
  constructor(browser) {
    this.browser = browser;
  }

  // Waits until fn(arg), run in the page, is true; fails after `timeout` ms.
  // A page that loads anew meanwhile is asked again.
  async waitFor(fn, arg = null, {timeout = 60000, polling = 5} = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const slice = Math.max(0, Math.min(5000, end - Date.now()));
      let error = null;
      try {
        const call = `(${pollInPage})([${fn}, ${JSON.stringify(arg) ?? 'null'}, ${polling}, ${slice}])`;
        if (await this.evaluateSource(call)) return;
      } catch (e) {
        error = e;
        await sleep(50);
      }
      if (Date.now() >= end) {
        throw error || new Error(`waited ${timeout} ms for ${fn.toString().slice(0, 120)}`);
      }
    }
  }

  // A key by its KeyboardEvent name, or a combination such as "Control+B".
  async press(combo) {
    const keys = combo === '+' ? ['+'] : combo.split('+');
    for (const key of keys) await this.keyDown(key);
    for (const key of keys.reverse()) await this.keyUp(key);
  }

  async type(text) {
    for (const c of text) await this.press(c);
  }

  text(selector) {
    return this.evaluate((s) => document.querySelector(s).innerText, selector);
  }

  attribute(selector, name) {
    return this.evaluate(([s, n]) => document.querySelector(s).getAttribute(n), [selector, name]);
  }

  // What the page logged as errors or warnings, and uncaught exceptions.
  async messages() {
    return this.logged;
  }

  // What the page's policy refused, among its messages (kViolation).
  async violations() {
    return (await this.messages()).filter((m) => kViolation.test(m));
  }
}

// A violation of the page's Content Security Policy among a page's
// messages: the line watchViolations logs for its event, and the browser's
// own console message.
export const kViolation = /^error: policy violation: |Content.Security.Policy|Refused to /;

// Logs every violation of the page's policy as an error (a line of
// kViolation) from the start of each document: run before the page's own
// scripts in Chromium and Firefox, part of watchMessages in WebKit.
function watchViolations() {
  window.addEventListener('securitypolicyviolation', (e) => console.error(
      `policy violation: ${e.effectiveDirective || e.violatedDirective} refused ` +
      `${e.blockedURI || 'inline'} (${e.sourceFile || e.documentURI}:${e.lineNumber})` +
      `${e.sample ? ` "${e.sample}"` : ''}`));
}

// ---- chromium: playwright-core over DevTools -------------------------------

// Every new window loads the browser's own address-bar popup in a renderer
// of its own, about a second of work in the first seconds after the page
// opened: on two cores it took time from the page's searches. Later
// browsers load a second one (for the address bar's AI mode). They are
// turned off along with the features playwright turns off (of two
// --disable-features the browser takes the last).
const kOwnFeaturesOff = [
  'PreloadTopChromeWebUI', 'WebUIOmniboxPopup', 'WebUIOmniboxFullPopup', 'WebUIOmniboxAimPopup',
];

function featuresOff() {
  let defaults = null;
  try {
    const require = createRequire(import.meta.url);
    const switches = require(path.join(root, 'node_modules/playwright-core/lib/server/chromium/' +
        'chromiumSwitches.js')).chromiumSwitches();
    defaults = switches.find((arg) => arg.startsWith('--disable-features='));
  } catch {
    // Another playwright-core: its features stay as they are.
  }
  if (!defaults) return {args: [], ignoreDefaultArgs: []};
  return {args: [defaults + ',' + kOwnFeaturesOff.join(',')], ignoreDefaultArgs: [defaults]};
}

// A page of playwright or puppeteer, whose drivers report alike what the
// page logs (a warning's type is "warning" in one, "warn" in the other).
class ReportingPage extends Page {
  constructor(browser, context, page) {
    super(browser);
    this.context = context;
    this.page = page;
    this.logged = [];
    page.on('pageerror', (e) => this.logged.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (['error', 'warning', 'warn'].includes(m.type())) this.logged.push(`${m.type()}: ${m.text()}`);
    });
  }
}

class ChromiumPage extends ReportingPage {
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  evaluateSource(source) { return this.page.evaluate(source); }
  keyDown(key) { return this.page.keyboard.down(key); }
  keyUp(key) { return this.page.keyboard.up(key); }
  type(text) { return this.page.keyboard.type(text); }
  click(selector) { return this.page.click(selector); }
  // A click at x, y (px) from the element's top left corner.
  clickAt(selector, x, y) { return this.page.click(selector, {position: {x, y}}); }
  tap(selector) { return this.page.tap(selector); }
  screenshot(file) { return this.page.screenshot({path: file}); }
  close() { return this.context.close(); }
  // Runs `fn` in every document the page loads, before the page's scripts.
  beforeLoad(fn) { return this.page.addInitScript(fn); }
  // DevTools only: the processor slowed `rate` times.
  async throttle(rate) {
    const cdp = await this.context.newCDPSession(this.page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  }
  // DevTools only: the accessibility tree's names, and input-method text.
  async accessibleNames() {
    const cdp = await this.context.newCDPSession(this.page);
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    return nodes.filter((n) => !n.ignored && n.name && n.name.value).map((n) => n.name.value);
  }
  async compose(steps, commit) {
    const cdp = await this.context.newCDPSession(this.page);
    for (const text of steps) {
      await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
    }
    await cdp.send('Input.insertText', {text: commit});
    await cdp.detach();
  }
  // The file the page offers for download on clicking `selector`, saved in
  // `dir` under the name the page gave it: its path.
  async download(selector, dir) {
    const [download] = await Promise.all([this.page.waitForEvent('download'), this.page.click(selector)]);
    const file = path.join(dir, download.suggestedFilename());
    await download.saveAs(file);
    return file;
  }
  clipboard() { return this.evaluate(() => navigator.clipboard.readText()); }
  // The location the browser tells the page ({latitude, longitude}), the
  // permission granted; or, given null, the permission refused (headless
  // Chromium refuses what was not granted).
  async geolocation(where) {
    if (where) {
      await this.context.grantPermissions(['geolocation']);
      await this.context.setGeolocation(where);
    } else {
      await this.context.clearPermissions();
    }
  }
}

// Debian's chromium as playwright-core's own browser, for a test that needs
// no other engine.
export async function playwrightChromium() {
  const {chromium} = await import('playwright-core');
  const features = featuresOff();
  return chromium.launch({
    executablePath: process.env.ULM_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', ...features.args],
    ignoreDefaultArgs: features.ignoreDefaultArgs,
  });
}

async function launchChromium() {
  const browser = await playwrightChromium();
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    cannot: () => null,
    async newPage({viewport = {width: 1400, height: 1100}, touch, mobile, scale, locale, timezone} = {}) {
      const context = await browser.newContext({
        viewport, hasTouch: Boolean(touch), isMobile: Boolean(mobile), deviceScaleFactor: scale || 1,
        locale, timezoneId: timezone, permissions: ['clipboard-read', 'clipboard-write'],
      });
      const page = new ChromiumPage(this, context, await context.newPage());
      await page.beforeLoad(watchViolations);
      return page;
    },
    // A DevTools session of the page for what only Chromium offers.
    cdp: (page) => page.context.newCDPSession(page.page),
    close: () => browser.close(),
  };
}

// ---- firefox: puppeteer-core over WebDriver BiDi ---------------------------

class PuppeteerPage extends ReportingPage {
  async goto(url) {
    await this.front();
    await this.page.goto(url);
  }
  async reload() {
    await this.front();
    await this.page.reload();
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  evaluateSource(source) { return this.page.evaluate(source); }
  // A page waited for runs in front: a tab behind others gets no display
  // frames, and the program waits for them.
  async waitFor(fn, arg, options) {
    await this.front();
    return super.waitFor(fn, arg, options);
  }
  // Keys and clicks reach the page whose tab is in front: the page a test
  // opened last is, until another page is used.
  async front() {
    if (this.browser.front === this) return;
    await this.page.bringToFront();
    this.browser.front = this;
  }
  async keyDown(key) {
    await this.front();
    await this.page.keyboard.down(key === 'Space' ? ' ' : key);
  }
  async keyUp(key) {
    await this.front();
    await this.page.keyboard.up(key === 'Space' ? ' ' : key);
  }
  async click(selector) {
    await this.front();
    await this.page.click(selector);
  }
  async clickAt(selector, x, y) {
    await this.front();
    await this.page.click(selector, {offset: {x, y}});
  }
  async tap(selector) {
    await this.front();
    await this.page.tap(selector);
  }
  screenshot(file) { return this.page.screenshot({path: file}); }
  close() { return this.context.close(); }
  beforeLoad(fn) { return this.page.evaluateOnNewDocument(fn); }
  clipboard() { return this.evaluate(() => navigator.clipboard.readText()); }
  // The same over WebDriver BiDi: the permission for the page's origin
  // (granted or refused), and the location.
  async geolocation(where) {
    const origin = new URL(this.page.url()).origin;
    await this.context.setPermission(origin,
        {permission: {name: 'geolocation'}, state: where ? 'granted' : 'denied'});
    if (where) await this.page.setGeolocation(where);
  }
  // The same: the browser saves downloads in a folder of its own, and the
  // new file goes to `dir` once complete.
  async download(selector, dir) {
    const folder = this.browser.downloads;
    const before = new Set(readdirSync(folder));
    await this.click(selector);
    for (let i = 0; i < 200; ++i) {
      await sleep(50);
      const name = readdirSync(folder).find((f) => !before.has(f) && !f.endsWith('.part'));
      if (name && !existsSync(path.join(folder, name + '.part'))) {
        const file = path.join(dir, name);
        copyFileSync(path.join(folder, name), file);
        rmSync(path.join(folder, name));
        return file;
      }
    }
    throw new Error('no download within 10 s');
  }
}

async function launchFirefox() {
  const {default: puppeteer} = await import('puppeteer-core');
  const start = (touch) => puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.ULM_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {
      // The test reads the clipboard the page wrote.
      'dom.events.testing.asyncClipboard': true,
      'dom.events.asyncClipboard.readText': true,
      // A touch screen as the only pointer: puppeteer's hasTouch gives
      // touch events, but the browser reports no touch screen to the page.
      ...(touch ? {'dom.maxtouchpoints.testing.value': 5, 'ui.allPointerCapabilities': 1} : {}),
    },
  });
  const browser = await start(false);
  // The pages with a touch screen, in a second browser started when first
  // needed.
  let touchBrowser = null;
  const version = await browser.version();
  const downloads = mkdtempSync(path.join(os.tmpdir(), 'ulm-firefox-downloads-'));
  return {
    name: 'firefox',
    downloads,
    version,
    cannot: (what) => ({
      compose: 'input-method composition is sent through Chromium\'s DevTools only',
      accessibility: 'the accessibility tree is read through Chromium\'s DevTools only',
      'failed-resource': 'Firefox over WebDriver BiDi logs nothing for a file the server did not find',
    })[what] || null,
    async newPage({viewport = {width: 1400, height: 1100}, touch, mobile, scale, locale, timezone} = {}) {
      if (touch && !touchBrowser) touchBrowser = await start(true);
      const context = await (touch ? touchBrowser : browser).createBrowserContext({
        downloadBehavior: {policy: 'allow', downloadPath: downloads},
      });
      const page = await context.newPage();
      await page.setViewport({...viewport, deviceScaleFactor: scale || 1, isMobile: Boolean(mobile),
        hasTouch: Boolean(touch)});
      if (locale) {
        // The browser's language for the page: BiDi sets no locale, the
        // page reads it from navigator.language.
        await page.evaluateOnNewDocument((l) => {
          Object.defineProperty(Navigator.prototype, 'language', {get: () => l});
          Object.defineProperty(Navigator.prototype, 'languages', {get: () => [l]});
        }, locale);
      }
      if (timezone) await page.emulateTimezone(timezone);
      await page.evaluateOnNewDocument(watchViolations);
      this.front = new PuppeteerPage(this, context, page);
      return this.front;
    },
    close: async () => {
      await browser.close();
      if (touchBrowser) await touchBrowser.close();
      rmSync(downloads, {recursive: true, force: true});
    },
  };
}

// ---- webkit: selenium-webdriver and WebKitWebDriver ------------------------

// Xvfb on a display number of its own choosing; resolves to the display.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
        {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let number = '';
    xvfb.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) resolve({display: ':' + number.trim(), stop: () => xvfb.kill()});
    });
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
  });
}

// The W3C WebDriver key values of the KeyboardEvent names the tests use.
const kWebDriverKeys = {
  Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', Escape: '\uE00C', Space: ' ',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  PageUp: '\uE00E', PageDown: '\uE00F',
  Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
};
for (let n = 1; n <= 12; ++n) kWebDriverKeys['F' + n] = String.fromCharCode(0xE031 + n - 1);

// Catches what the page logs from the moment it runs, in window.ulmLogged:
// WebKit's driver reports no console messages. The test server's front
// (watchingFront) has every HTML document run it and then watchViolations
// first of all, before its own scripts and resources and before the page's
// policy takes hold; a page from elsewhere (a file) gets them once loaded.
function watchMessages() {
  if (window.ulmLogged) return;
  const logged = window.ulmLogged = [];
  // Capturing: a resource that fails to load fires its error at its
  // element, and that event does not bubble.
  window.addEventListener('error', (e) => logged.push(e.target === window ? `page error: ${e.message}` :
    `failed to load: ${e.target.currentSrc || e.target.src || e.target.href || e.target.tagName}`), true);
  window.addEventListener('unhandledrejection', (e) => logged.push(`page error: ${e.reason}`));
  for (const type of ['error', 'warn']) {
    const original = console[type];
    console[type] = (...args) => {
      logged.push(`${type}: ${args.join(' ')}`);
      original.apply(console, args);
    };
  }
}

const kWatchPath = '/__test/console-watch.js';

// An HTML document as WebKit's front serves it (watchingFront).
export const withWatch = (html) => html.replace(/<head>/i, `$&<script src="${kWatchPath}"></script>`);
const sha256 = (text) => createHash('sha256').update(text).digest('hex');

// The GET of `address` (on the test server) as text, or null.
const getText = (address) => new Promise((resolve) => {
  http.get(address, (answer) => {
    const chunks = [];
    answer.on('data', (chunk) => chunks.push(chunk));
    answer.on('end', () => resolve(answer.statusCode === 200 ? Buffer.concat(chunks).toString('utf8') : null));
  }).on('error', () => resolve(null));
});

// The service worker's text with the sum of index.html as the front serves
// it, with the script added, in place of the file's own: the worker keeps
// only files of its version, by their sums.
async function swForFront(origin, text) {
  const index = await getText(origin + '/index.html');
  return index === null ? text : text.replaceAll(sha256(index), sha256(withWatch(index)));
}

// A front of the test server at `origin` on a port of its own, for WebKit:
// it passes every request on, serves watchMessages at kWatchPath, and puts
// a script of it first in the head of every HTML document (and the sum of
// index.html so changed into the service worker, swForFront). With the test
// server gone it drops the connection, as without network.
async function watchingFront(origin) {
  const front = http.createServer((request, response) => {
    if (request.url === kWatchPath) {
      response.writeHead(200, {'content-type': 'text/javascript', 'cache-control': 'no-store'});
      response.end(`(${watchMessages})();\n(${watchViolations})();\n`);
      return;
    }
    const ahead = http.request(origin + request.url, {method: request.method, headers: request.headers},
        (answer) => {
          const ok = request.method === 'GET' && answer.statusCode === 200;
          const html = ok && /^text\/html/.test(answer.headers['content-type'] || '');
          const worker = ok && new URL(request.url, origin).pathname === '/sw.js';
          if (!html && !worker) {
            response.writeHead(answer.statusCode, answer.headers);
            answer.pipe(response);
            return;
          }
          const chunks = [];
          answer.on('data', (chunk) => chunks.push(chunk));
          answer.on('end', async () => {
            const body = Buffer.concat(chunks).toString('utf8');
            const page = html ? withWatch(body) : await swForFront(origin, body);
            response.writeHead(200, {...answer.headers, 'content-length': Buffer.byteLength(page)});
            response.end(page);
          });
        });
    ahead.on('error', () => response.destroy());
    request.pipe(ahead);
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  return {
    url: (address) => address.replace(origin, `http://127.0.0.1:${front.address().port}`),
    close: () => {
      front.closeAllConnections();
      front.close();
    },
  };
}

class SeleniumPage extends Page {
  constructor(browser, driver, webdriver, server) {
    super(browser);
    this.driver = driver;
    this.webdriver = webdriver;
    this.server = server;
    this.logged = [];
    this.onLoad = [];
  }
  async goto(url) {
    await this.collect();
    await this.driver.get(await this.browser.watched(url));
    await this.loaded();
  }
  async reload() {
    await this.collect();
    await this.driver.navigate().refresh();
    await this.loaded();
  }
  async loaded() {
    if (!(await this.evaluate(() => Boolean(window.ulmLogged)))) {
      await this.evaluate(watchMessages);
      await this.evaluate(watchViolations);
    }
    for (const fn of this.onLoad) await this.evaluate(fn);
  }
  // WebKit's driver has no earlier hook: `fn` runs once a document has
  // loaded (its load event), before anything else the test does there.
  beforeLoad(fn) { this.onLoad.push(fn); }
  async collect() {
    const logged = await this.evaluate(() => window.ulmLogged || []).catch(() => []);
    this.logged.push(...logged);
  }
  async messages() {
    await this.collect();
    await this.evaluate(() => { if (window.ulmLogged) window.ulmLogged.length = 0; });
    return this.logged;
  }
  evaluate(fn, arg) {
    return this.driver.executeScript(`return (${fn.toString()})(arguments[0]);`, arg);
  }
  evaluateSource(source) {
    return this.driver.executeScript(`return ${source};`);
  }
  keyDown(key) {
    return this.driver.actions().keyDown(kWebDriverKeys[key] || key).perform();
  }
  keyUp(key) {
    return this.driver.actions().keyUp(kWebDriverKeys[key] || key).perform();
  }
  async click(selector) {
    await this.driver.findElement(this.webdriver.By.css(selector)).click();
  }
  // WebDriver's pointer moves from an element's centre.
  async clickAt(selector, x, y) {
    const element = await this.driver.findElement(this.webdriver.By.css(selector));
    const {width, height} = await element.getRect();
    await this.driver.actions().move({origin: element, x: Math.round(x - width / 2),
      y: Math.round(y - height / 2)}).click().perform();
  }
  // WebKitWebDriver delivers touch actions as mouse events.
  tap(selector) { return this.click(selector); }
  async screenshot(file) {
    writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }
  async close() {
    await this.driver.quit();
    this.server.stop();
  }
}

// WebKitGTK's own browser, where libwebkit2gtk puts it.
function miniBrowser() {
  for (const arch of readdirSync('/usr/lib')) {
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
      const file = path.join('/usr/lib', arch, api, 'MiniBrowser');
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no MiniBrowser (Debian package webkit2gtk-driver)');
}

// WebKitGTK takes navigator.language from the C library's locale: the two
// the tests use, compiled from Debian's locale sources (package locales)
// into a folder of their own (LOCPATH), so that nothing on the machine
// changes.
function compileLocales(folder) {
  mkdirSync(folder, {recursive: true});
  for (const locale of ['de_DE', 'en_US']) {
    if (!existsSync(path.join(folder, `${locale}.UTF-8`))) {
      execFileSync('localedef', ['-i', locale, '-f', 'UTF-8', path.join(folder, `${locale}.UTF-8`)],
          {stdio: 'ignore'});
    }
  }
  return folder;
}

// One WebKitWebDriver for one page (it drives a single session), with the
// page's language and time zone: WebKitGTK's navigator.language follows the
// process's locale, its time zone the process's TZ.
async function startWebKitWebDriver(display, locales, locale, timezone) {
  const port = await freePort();
  const server = spawn(process.env.ULM_WEBKITWEBDRIVER || 'WebKitWebDriver', [`--port=${port}`], {
    stdio: 'ignore',
    env: {...process.env, DISPLAY: display, LOCPATH: locales, LC_ALL: locale.replace('-', '_') + '.UTF-8',
      ...(timezone ? {TZ: timezone} : {})},
  });
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 200; ++i) {
    try {
      if ((await fetch(url + '/status')).ok) return {url, stop: () => server.kill()};
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
  server.kill();
  throw new Error('WebKitWebDriver did not start');
}

async function launchWebkit() {
  const webdriver = await import('selenium-webdriver');
  const x = await startXvfb();
  const binary = process.env.ULM_MINIBROWSER || miniBrowser();
  const locales = compileLocales(path.join(root, 'build-web/locales'));
  let version = 'WebKitGTK';
  // The fronts of the test servers the pages were sent to, by origin.
  const fronts = new Map();
  return {
    name: 'webkit',
    get version() { return version; },
    // The address `url` through its test server's front (watchingFront);
    // an address elsewhere as it is.
    async watched(url) {
      const {origin, protocol} = new URL(url);
      if (protocol !== 'http:') return url;
      if (!fronts.has(origin)) fronts.set(origin, watchingFront(origin));
      return (await fronts.get(origin)).url(url);
    },
    cannot: (what) => ({
      compose: 'input-method composition is sent through Chromium\'s DevTools only',
      accessibility: 'the accessibility tree is read through Chromium\'s DevTools only',
      phone: 'WebKitWebDriver emulates no phone (touch, device pixels, a window under 447 px)',
      download: 'WebKitWebDriver reports no downloads',
      clipboard: 'the clipboard is not readable through WebKitWebDriver',
      geolocation: 'WebDriver has no command to grant the location\'s permission or to set it, and ' +
          'MiniBrowser under automation leaves the page\'s request for it unanswered',
    })[what] || null,
    // Each page is a MiniBrowser of its own.
    async newPage({viewport = {width: 1400, height: 1100}, locale = 'en-US', timezone} = {}) {
      const server = await startWebKitWebDriver(x.display, locales, locale, timezone);
      const driver = await new webdriver.Builder().usingServer(server.url).withCapabilities({
        'browserName': 'MiniBrowser',
        'webkitgtk:browserOptions': {binary, args: ['--automation']},
      }).build();
      const caps = await driver.getCapabilities();
      version = `WebKitGTK ${caps.get('browserVersion')}`;
      await driver.manage().setTimeouts({script: 600000, pageLoad: 60000});
      const page = new SeleniumPage(this, driver, webdriver, server);
      // The window's size for the viewport asked for: the frame around it
      // measured once.
      await driver.manage().window().setRect(viewport);
      const inner = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
      await driver.manage().window().setRect({
        width: 2 * viewport.width - inner[0], height: 2 * viewport.height - inner[1],
      });
      return page;
    },
    close: async () => {
      for (const front of fronts.values()) (await front).close();
      x.stop();
    },
  };
}

export function launch(name) {
  return {chromium: launchChromium, firefox: launchFirefox, webkit: launchWebkit}[name]();
}
