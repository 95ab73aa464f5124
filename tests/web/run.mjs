// Runs the page's tests in each engine, from one server of build-web/site:
//   node tests/web/run.mjs [--engines chromium,firefox,webkit] [TEST ...]
// TEST is pictures (browser_test.mjs), input (page_input_test.mjs), page
// (page_test.mjs), sky (sky_test.mjs: the panel of the real sky and its
// place chooser), map (map_test.mjs: the map of the real eclipse),
// sky-module (sky_engine_test.mjs: the page's sky module equal to the
// command line), console (console_test.mjs: what a page logs while it loads
// reaches the tests), policy (policy_test.mjs: what a page's Content
// Security Policy refuses reaches the tests), view (view_test.mjs: the
// place's own view of the eclipse) or layout (layout_test.mjs: the page's
// layout with the real sky beside or under the picture), deploy
// (deploy_test.mjs: a new version deployed partly, then wholly, and rolled
// back) or real-sky (real_sky_test.mjs: the real sky's hands over the dial
// equal to the native program's, the switch kept and linked); without one,
// all twelve. Every test runs its pages under the site's policy, and has one
// check more, that the policy refused nothing in any of its pages (the
// refusals named). Each check prints one line; a
// check an engine cannot make prints why it is skipped there. The output
// ends with one line per engine (its checks passed, skipped and failed, the
// seconds it took, the browser's version) and the list of what was skipped; the exit status is
// non-zero when a check failed. Files go to build-web/page-tests/ENGINE/TEST/. The engines run
// side by side where the machine has the cores (ULM_ENGINE_JOBS=N: N at once).
import {spawn} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {engineNames, launch} from './engines.mjs';
import {root, serveSite} from './page_driver.mjs';

const kTests = {
  pictures: './browser_test.mjs',
  input: './page_input_test.mjs',
  page: './page_test.mjs',
  sky: './sky_test.mjs',
  map: './map_test.mjs',
  'sky-module': './sky_engine_test.mjs',
  console: './console_test.mjs',
  policy: './policy_test.mjs',
  view: './view_test.mjs',
  layout: './layout_test.mjs',
  deploy: './deploy_test.mjs',
  'real-sky': './real_sky_test.mjs',
};

// Holds every page `browser` opens to its policy until release(): refused()
// names what the policy refused in any of them (page.violations()), but in
// a page whose refusals are meant (page.violationsMeant, the policy test's).
// A page's refusals are read as it closes, or at the end for one left open.
function holdToPolicy(browser) {
  const newPage = browser.newPage;
  const open = new Set();
  const refused = [];
  const read = async (page) => {
    open.delete(page);
    if (!page.violationsMeant) refused.push(...await page.violations().catch(() => []));
  };
  browser.newPage = async function (...options) {
    const page = await newPage.apply(this, options);
    open.add(page);
    const close = page.close.bind(page);
    page.close = async () => {
      await read(page);
      return close();
    };
    return page;
  };
  return {
    async refused() {
      for (const page of [...open]) await read(page);
      return refused;
    },
    release() { browser.newPage = newPage; },
  };
}

let engines = engineNames;
const tests = [];
for (let i = 2; i < process.argv.length; ++i) {
  const arg = process.argv[i];
  if (arg === '--engines') {
    engines = process.argv[++i].split(',');
  } else {
    tests.push(arg);
  }
}
if (!tests.length) tests.push(...Object.keys(kTests));
for (const name of [...engines, ...tests]) {
  if (!engineNames.includes(name) && !kTests[name]) {
    console.error(`usage: node tests/web/run.mjs [--engines ${engineNames.join(',')}] ` +
        `[${Object.keys(kTests).join('|')} ...]`);
    process.exit(2);
  }
}

const outRoot = path.join(root, 'build-web/page-tests');

// The engines side by side, each in a process of its own, as many at once as
// ULM_ENGINE_JOBS says (by default one for every four cores, at least one);
// each engine's output is printed whole once it has ended, so that the
// engines' lines do not mix, then the lines of all engines' summaries.
const kChild = 'ULM_PAGE_TESTS_ENGINE_SUMMARY';
const jobs = Math.max(1, Number(process.env.ULM_ENGINE_JOBS) ||
    Math.floor((os.availableParallelism?.() ?? os.cpus().length) / 4));
if (engines.length > 1 && jobs > 1 && !process.env[kChild]) {
  const runOne = (engine) => new Promise((resolve) => {
    const summaryFile = path.join(outRoot, `${engine}.summary.json`);
    rmSync(summaryFile, {force: true});
    mkdirSync(outRoot, {recursive: true});
    const child = spawn(process.execPath, [fileURLToPath(import.meta.url), '--engines', engine, ...tests],
        {env: {...process.env, [kChild]: summaryFile}, stdio: ['ignore', 'pipe', 'pipe']});
    const output = [];
    child.stdout.on('data', (chunk) => output.push(chunk));
    child.stderr.on('data', (chunk) => output.push(chunk));
    child.on('close', (status) => {
      process.stdout.write(Buffer.concat(output));
      let result = {summary: [`${engine.padEnd(9)} FAILED ended with status ${status}, no summary`],
        skipped: [], failed: true};
      try {
        result = JSON.parse(readFileSync(summaryFile, 'utf8'));
      } catch {
        // the engine's process ended before it summed up: its output says why
      }
      resolve({...result, failed: result.failed || status !== 0});
    });
  });
  const results = new Array(engines.length);
  let next = 0;
  await Promise.all(Array.from({length: Math.min(jobs, engines.length)}, async () => {
    while (next < engines.length) {
      const i = next++;
      results[i] = await runOne(engines[i]);
    }
  }));
  console.log('\n== engines');
  for (const r of results) for (const line of r.summary) console.log(line);
  const skippedAll = results.flatMap((r) => r.skipped);
  if (skippedAll.length) console.log('not testable there:\n  ' + skippedAll.join('\n  '));
  const crashesAll = results.flatMap((r) => r.crashes || []);
  if (crashesAll.length) console.log('browsers gone under a test:\n  ' + crashesAll.join('\n  '));
  process.exit(results.some((r) => r.failed) ? 1 : 0);
}

// A test that has not ended after this long is stuck (a browser gone
// without its driver saying so has been seen).
const kTestMinutes = Number(process.env.ULM_PAGE_TEST_MINUTES) || 5;
// Whether a test's error says the engine's browser itself is gone: its
// process ended under the test (WebKitGTK's has, now and then, on a loaded
// machine, where its WebAssembly also trapped in plain arithmetic that every
// other engine and every other run computes), or it stopped answering.
const browserGone = (e) => e.name === 'NoSuchSessionError' || /did not end within/.test(e.message) ||
    /Target closed|Browser has disconnected|browser has been closed|Session closed/i.test(e.message);
const bounded = (promise, test) => {
  let timer;
  const stuck = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${test} did not end within ${kTestMinutes} minutes`)),
        kTestMinutes * 60000);
  });
  return Promise.race([promise, stuck]).finally(() => clearTimeout(timer));
};

const site = await serveSite();
const summary = [];
const skipped = [];
const crashes = [];
let anyFailed = false;
try {
  for (const engine of engines) {
    const start = Date.now();
    const counts = {passed: 0, skipped: 0, failed: 0};
    console.log(`\n== ${engine}`);
    // One check: a line "ok: NAME" or "FAILED: NAME" with the detail below.
    const check = (name, ok, detail = '') => {
      if (ok) {
        counts.passed++;
        console.log(`  ok: ${name}`);
      } else {
        counts.failed++;
        console.error(`  FAILED: ${name}${detail ? `\n    ${detail}` : ''}`);
      }
    };
    const skip = (name, reason) => {
      counts.skipped++;
      skipped.push(`${engine}: ${name} (${reason})`);
      console.log(`  skipped: ${name}: ${reason}`);
    };
    let browser = null;
    let version = '';
    try {
      browser = await launch(engine);
      for (const test of tests) {
        const outDir = path.join(outRoot, engine, test);
        rmSync(outDir, {recursive: true, force: true});
        mkdirSync(outDir, {recursive: true});
        const {default: run} = await import(kTests[test]);
        let policy = holdToPolicy(browser);
        try {
          try {
            await bounded(run({browser, site, check, skip, outDir, engine}), test);
          } catch (e) {
            if (!browserGone(e)) throw e;
            // The browser, not the page, failed: the test runs once more in
            // a new one, and the summary says so. Its checks so far stand.
            policy.release();
            crashes.push(`${engine}: its browser was gone during ${test} (${e.message.split('\n')[0]}); ` +
                'the test ran again in a new one');
            await Promise.race([browser.close().catch(() => {}),
              new Promise((resolve) => setTimeout(resolve, 30000))]);
            browser = await launch(engine);
            policy = holdToPolicy(browser);
            await bounded(run({browser, site, check, skip, outDir, engine}), test);
          }
        } catch (e) {
          check(`${test} ran to its end`, false, e.stack);
        } finally {
          policy.release();
        }
        const refused = await policy.refused();
        check(`${test}: nothing refused by the page's policy`, refused.length === 0,
            refused.join('\n    '));
      }
    } catch (e) {
      check(`${engine} started`, false, e.stack);
    } finally {
      if (browser) {
        version = browser.version;
        await Promise.race([browser.close().catch(() => {}),
          new Promise((resolve) => setTimeout(resolve, 30000))]);
      }
    }
    anyFailed ||= counts.failed > 0;
    summary.push(`${engine.padEnd(9)} ${counts.failed ? 'FAILED' : 'ok'.padEnd(6)} ` +
        `${counts.passed} passed, ${counts.skipped} skipped, ${counts.failed} failed ` +
        `(${Math.round((Date.now() - start) / 1000)} s; ${version})`);
  }
} finally {
  site.stop();
}
if (process.env[kChild]) {
  // The engine's lines go to the summary of all engines.
  writeFileSync(process.env[kChild], JSON.stringify({summary, skipped, crashes, failed: anyFailed}));
  process.exit(anyFailed ? 1 : 0);
}
console.log('\n== engines');
for (const line of summary) console.log(line);
if (skipped.length) console.log('not testable there:\n  ' + skipped.join('\n  '));
if (crashes.length) console.log('browsers gone under a test:\n  ' + crashes.join('\n  '));
process.exit(anyFailed ? 1 : 0);
