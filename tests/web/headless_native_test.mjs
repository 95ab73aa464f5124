// The headless program as WebAssembly under node (build-web/) writes the same
// snapshots as the native one (build/), byte for byte, for every key script
// of tests/e2e on its date (tests/e2e/dates), the real sky's layered pictures
// too (--real-sky); and natively without the layer, whose snapshots must be
// the clock's own of the run with it: a test for each script, as many at
// once as the machine has cores (ULM_JOBS, as the builds take them).
//   node --test tests/web/headless_native_test.mjs
// ULM_HEADLESS names another native program. Snapshots go to build-web/e2e/.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {readFileSync, readdirSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {promisify} from 'node:util';
import {e2eDir, nativeHeadless, root} from './page_driver.mjs';

const run = promisify(execFile);
const out = path.join(root, 'build-web/e2e');
const wasmHeadless = path.join(root, 'build-web/ulmclock-headless.js');
const jobs = Number(process.env.ULM_JOBS) || (os.availableParallelism?.() ?? os.cpus().length);

// The files of a snapshot folder, by name.
const files = (dir) => readdirSync(dir).sort();

const cases = readFileSync(path.join(e2eDir, 'dates'), 'utf8').trim().split('\n')
    .map((row) => row.trim().split(/\s+/));
rmSync(out, {recursive: true, force: true});

test('the WebAssembly headless program writes the native one\'s snapshots', {concurrency: jobs}, async (t) => {
  await Promise.all(cases.map(([name, date]) =>
    t.test(name, async () => {
      const keys = path.join(e2eDir, `${name}.keys`);
      const native = path.join(out, 'native', name);
      const wasm = path.join(out, 'wasm', name);
      const plain = path.join(out, 'plain', name);
      const args = (dir) => ['--date', date, '--keys', keys, '--out', dir, '--png', '--real-sky'];
      const limits = {timeout: 600000, maxBuffer: 1 << 26};
      await Promise.all([
        run(nativeHeadless, args(native), limits),
        run(process.execPath, ['--no-experimental-fetch', wasmHeadless, ...args(wasm)], limits),
        run(nativeHeadless, args(plain).slice(0, -1), limits),
      ]);
      assert.deepEqual(files(wasm), files(native), 'the two wrote other files');
      assert.ok(files(native).some((f) => f.endsWith('.png')), 'no snapshot written');
      for (const f of files(native)) {
        assert.ok(readFileSync(path.join(wasm, f)).equals(readFileSync(path.join(native, f))), `${f} differs`);
      }
      const own = files(native).filter((f) => !f.endsWith('-real.png'));
      assert.deepEqual(files(plain), own, 'without the layer the program wrote other files');
      for (const f of own) {
        assert.ok(readFileSync(path.join(plain, f)).equals(readFileSync(path.join(native, f))),
            `${f}: with the real sky's layer the clock's own snapshot differs`);
      }
    })));
});
