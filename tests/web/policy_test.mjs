// The drivers themselves: what a page's Content Security Policy refuses
// reaches the tests' page.violations() in every engine, so that the run
// (run.mjs) fails on anything the site's policy refuses. A page of the
// tests' own under the site's policy, as index.html states it, breaks it in
// each way; WebAssembly, which the policy allows by its own keyword, still
// compiles there.
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {root, serveSite, until} from './page_driver.mjs';

const sitePolicy = () => readFileSync(path.join(root, 'build-web/site/index.html'), 'utf8')
    .match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)[1];

// Each refusal on a line of its own.
const page = (policy) => `<!doctype html>
<html><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${policy}">
<title>refused</title>
<script>document.title = 'the inline script ran';</script>
<style>p { color: red; }</style>
<script src="allowed.js"></script>
</head><body>
<p style="color: red">styled by its attribute</p>
<img src="http://127.0.0.2:9/elsewhere.png" alt="">
</body></html>
`;

// A script from the site itself: allowed, but not its eval; an (empty)
// WebAssembly module compiles.
const kAllowed = `
try { eval('1'); } catch { document.documentElement.dataset.eval = 'refused'; }
WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])).then(
    () => { document.documentElement.dataset.wasm = 'compiled'; },
    (e) => { document.documentElement.dataset.wasm = String(e); });
`;

export default async function policy({browser, check, outDir}) {
  writeFileSync(path.join(outDir, 'index.html'), page(sitePolicy()));
  writeFileSync(path.join(outDir, 'allowed.js'), kAllowed);
  const served = await serveSite(outDir);
  const tab = await browser.newPage();
  tab.violationsMeant = true;
  try {
    await tab.goto(served.url);
    await tab.waitFor(() => document.documentElement.dataset.wasm, null, {timeout: 10000});
    const state = await tab.evaluate(() => ({title: document.title, ...document.documentElement.dataset}));
    check('under the site\'s policy, WebAssembly compiles and nothing refused runs',
        state.wasm === 'compiled' && state.eval === 'refused' && state.title === 'refused',
        JSON.stringify(state));
    const kRefusals = [
      ['an inline script', /script-src-elem refused inline/],
      ['a style element', /style-src-elem refused inline/],
      ['a style attribute', /style-src-attr refused inline/],
      ['eval', /script-src refused eval/],
      ['an image from another origin', /img-src refused http:\/\/127\.0\.0\.2/],
    ];
    // A refusal may be reported a while after the load: each is waited for
    // (the checks below tell those that never came).
    let refused = [];
    await until(async () => {
      refused = await tab.violations();
      return kRefusals.every(([, pattern]) => refused.some((m) => pattern.test(m)));
    }).catch(() => {});
    for (const [what, pattern] of kRefusals) {
      check(`${what} refused by the policy is reported`, refused.some((m) => pattern.test(m)),
          refused.join('\n    '));
    }
  } finally {
    await tab.close();
    served.stop();
  }
}
