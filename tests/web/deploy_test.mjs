// Deploys as a host makes them, seen by one visitor whose browser keeps the
// site between visits (one page, so one profile, in every engine): version 2
// copied over version 1 file by file, the service worker and version.json
// first (the order that once left a worker keeping version 1's page as
// version 2's), then the rest; then a rollback to version 1's files with
// their older dates, which a server answers "not modified" when asked
// whether sw.js changed. At every step the visitor has one version whole:
// the old one while the new one is not whole on the server, the new one
// once it is. Each check prints one line.
import {copyFileSync, cpSync, readFileSync, statSync, utimesSync, writeFileSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import path from 'node:path';
import {withWatch} from './engines.mjs';
import {root, serveSite, until, waitForWait} from './page_driver.mjs';

const siteDir = path.join(root, 'build-web/site');
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

// The files the service worker of the site in `dir` keeps (its kNames).
const keptFiles = (dir) =>
  readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const k(?:Names|Files) = (?:\['\.\/', \.\.\.)?'([^']*)'/)[1].split(' ');
const versionOf = (dir) => JSON.parse(readFileSync(path.join(dir, 'version.json'), 'utf8')).version;

// The built site as version `n`: its title "version n", its service worker
// and version.json written anew as the build writes them, every file dated
// `date`.
function makeVersion(dir, n, date) {
  cpSync(siteDir, dir, {recursive: true});
  const index = path.join(dir, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace(/<title>[^<]*/, `<title>version ${n}`));
  const files = keptFiles(dir).map((name) => path.join(dir, name));
  execFileSync('cmake', [`-DTEMPLATE=${path.join(root, 'src/front/web/sw.js')}`,
    `-DOUT=${path.join(dir, 'sw.js')}`, `-DSITE=${dir}`, `-DFILES=${files.join('|')}`,
    '-P', path.join(root, 'cmake/web_site_version.cmake')]);
  for (const name of [...keptFiles(dir), 'sw.js', 'version.json']) {
    utimesSync(path.join(dir, name), date, date);
  }
  return {dir, n, version: versionOf(dir), title: `version ${n}`};
}

// Copies `names` of version `from` into the served folder as a host's copy
// does, each with its date (as tar and rsync -t keep it).
function copy(from, names, to) {
  for (const name of names) {
    const target = path.join(to, name);
    copyFileSync(path.join(from.dir, name), target);
    const {atime, mtime} = statSync(path.join(from.dir, name));
    utimesSync(target, atime, mtime);
  }
}

// The visitor's worker, its registration's workers and the caches.
const workers = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const v = (worker) => worker && new URL(worker.scriptURL).searchParams.get('v');
  return {
    controller: navigator.serviceWorker.controller && navigator.serviceWorker.controller.scriptURL,
    installing: Boolean(registration && registration.installing),
    waiting: registration ? v(registration.waiting) : null,
    caches: await caches.keys(),
  };
});

// The SHA-256 of every file in the cache `name`, by its path in the site.
const cachedSums = (page, name) => page.evaluate(async (cacheName) => {
  const cache = await caches.open(cacheName);
  const sums = {};
  for (const request of await cache.keys()) {
    const body = await (await cache.match(request)).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
    const file = new URL(request.url).pathname.slice(1) || 'index.html';
    sums[file] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  }
  return sums;
}, name);

export default async function deploy(t) {
  const {browser, check, outDir} = t;
  const day = 24 * 3600 * 1000;
  const v1 = makeVersion(path.join(outDir, 'version-1'), 1, new Date(Date.now() - 2 * day));
  const v2 = makeVersion(path.join(outDir, 'version-2'), 2, new Date(Date.now() - day));
  const servedDir = path.join(outDir, 'served');
  cpSync(v1.dir, servedDir, {recursive: true, preserveTimestamps: true});
  const served = await serveSite(servedDir);
  const page = await browser.newPage();
  const url = `${served.url}?date=05-09-2024`;
  const title = () => page.evaluate(() => document.title);
  // The visitor holds version `v` whole: the page is its, its worker
  // controls the page, and the only cache holds exactly its files.
  const holds = async (v, what) => {
    const now = await workers(page);
    const want = Object.fromEntries(keptFiles(v.dir).map((name) => [name, sha256(path.join(v.dir, name))]));
    // (WebKit is served through a front that adds a script to the page.)
    if (browser.name === 'webkit') {
      want['index.html'] = createHash('sha256')
          .update(withWatch(readFileSync(path.join(v.dir, 'index.html'), 'utf8'))).digest('hex');
    }
    const sums = now.caches.length === 1 ? await cachedSums(page, now.caches[0]) : {};
    const wrong = Object.keys(want).filter((name) => sums[name] !== want[name]);
    check(`${what}: the visitor has version ${v.n} whole`,
        (await title()) === v.title && now.caches.length === 1 && now.caches[0] === `ulmclock-${v.version}` &&
        wrong.length === 0 && Object.keys(sums).length === Object.keys(want).length,
        `title "${await title()}", ${JSON.stringify(now)}, files not of version ${v.n}: ${wrong.join(' ')}`);
  };
  // A visit (a reload) after which the page asks the server for sw.js;
  // resolves once no worker installs and one cache is left, for half a
  // second (a worker's install is seen only once the browser has run its
  // script), or after 30 s.
  const visit = async () => {
    const asked = () => served.requests().filter((r) => r.path.startsWith('/sw.js')).length;
    const before = asked();
    await page.reload();
    await waitForWait(page, 1);
    await until(() => asked() > before, 30000).catch(() => {});
    let settled = 0;
    await until(async () => {
      const now = await workers(page);
      settled = !now.installing && now.caches.length === 1 ? settled + 1 : 0;
      if (settled < 10) await new Promise((r) => setTimeout(r, 50));
      return settled >= 10;
    }, 30000).catch(() => {});
  };
  try {
    await page.goto(url);
    await waitForWait(page, 1);
    if (!(await page.evaluate(() => 'serviceWorker' in navigator))) {
      t.skip('deploys', 'the browser has no service workers here');
      return;
    }
    await until(async () => (await workers(page)).controller !== null, 30000);
    await holds(v1, 'the first visit');

    // Partly: the worker and version.json first, then all but the page and
    // the program's module.
    const rest = keptFiles(v2.dir);
    const late = ['index.html', 'ulmclock.wasm'];
    for (const [what, names] of [
      ['sw.js and version.json copied first', ['sw.js', 'version.json']],
      ['all but index.html and ulmclock.wasm copied', rest.filter((name) => !late.includes(name))],
    ]) {
      copy(v2, names, servedDir);
      await visit();
      await holds(v1, `a deploy half done (${what})`);
      const now = await workers(page);
      check(`a deploy half done (${what}): no worker of version 2 waits`, now.waiting === null,
          JSON.stringify(now));
    }

    // Wholly: version 2 takes over at the next visit (nobody has typed).
    copy(v2, late, servedDir);
    await page.reload();
    const arrived = await until(async () => (await title().catch(() => '')) === v2.title, 30000)
        .then(() => true, () => false);
    check('a new version deployed takes over once it is whole', arrived, await title());
    await waitForWait(page, 1);
    await until(async () => (await workers(page)).caches.length === 1, 30000).catch(() => {});
    await holds(v2, 'the deploy whole');

    // Rolled back: version 1's files with their older dates, in the order
    // docs/web.md gives (sw.js and version.json last).
    copy(v1, [...keptFiles(v1.dir), 'sw.js', 'version.json'], servedDir);
    await page.reload();
    const back = await until(async () => (await title().catch(() => '')) === v1.title, 30000)
        .then(() => true, () => false);
    const swAnswers = served.requests().filter((r) => r.path === '/sw.js').map((r) => r.status);
    check('a rollback to older files reaches the visitor', back,
        `${await title()}; /sw.js answered ${swAnswers.join(' ')}`);
    await waitForWait(page, 1);
    await until(async () => (await workers(page)).caches.length === 1, 30000).catch(() => {});
    await holds(v1, 'the rollback');
  } finally {
    await page.close();
    served.stop();
  }
}
