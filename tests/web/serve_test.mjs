// scripts/web as a new user runs it: it builds the site into build-web/ (from
// nothing in a fresh clone) and serves the page on 127.0.0.1, the page with
// the clock's canvas and every file it needs.
//   node --test tests/web/serve_test.mjs
// scripts/web's output goes to build-web/serve-test/web.log.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync, openSync, readFileSync, rmSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {freePort} from './engines.mjs';
import {root} from './page_driver.mjs';

const out = path.join(root, 'build-web/serve-test');
const log = path.join(out, 'web.log');
const kFiles = ['ulmclock.js', 'ulmclock.wasm', 'page.js', 'sw.js', 'version.json', 'icon-192.png',
  'manifest.webmanifest'];

// The status of a GET of `address` and its body; status 0 when nothing
// answers.
async function get(address) {
  try {
    const answer = await fetch(address, {signal: AbortSignal.timeout(10000)});
    return {status: answer.status, body: await answer.text()};
  } catch {
    return {status: 0, body: ''};
  }
}

const built = existsSync(path.join(root, 'build-web/CMakeCache.txt')) ? 'brought up to date' : 'built from nothing';

test(`scripts/web ${built} the site and serves it`, async (t) => {
  rmSync(out, {recursive: true, force: true});
  mkdirSync(out, {recursive: true});
  const port = await freePort();
  const output = openSync(log, 'w');
  // A process group of its own, so that the whole build can be stopped.
  const web = spawn(path.join(root, 'scripts/web'), [], {cwd: root, detached: true,
    env: {...process.env, ULM_WEB_PORT: String(port)}, stdio: ['ignore', output, output]});
  let ended = null;
  web.on('exit', (status) => { ended = status; });
  t.after(() => {
    if (ended === null) process.kill(-web.pid, 'SIGTERM');
  });
  const url = `http://127.0.0.1:${port}/`;
  // As long as it builds: it serves once the site is built.
  let page = {status: 0};
  while (ended === null && page.status === 0) {
    page = await get(url);
    if (page.status === 0) await new Promise((resolve) => setTimeout(resolve, 500));
  }
  const tail = () => readFileSync(log, 'utf8').split('\n').slice(-20).join('\n');
  assert.equal(page.status, 200, `scripts/web serves no page (it ended with ${ended}); its output ends:\n${tail()}`);
  assert.match(page.body, /<canvas id="screen"/, '/ is not the page with the clock\'s canvas');
  for (const file of kFiles) assert.equal((await get(url + file)).status, 200, `/${file} is not served`);
});
