// The drivers themselves: what a page logs while it loads reaches the
// tests' messages() in every engine, so that a page that fails before its
// first picture fails the check for no console message there too.
import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {serveSite} from './page_driver.mjs';

// A page that goes wrong in each way while the document is parsed, before
// its load event.
const kBroken = `<!doctype html>
<html><head><meta charset="utf-8"><title>broken</title>
<script>console.error('logged while loading');</script>
<script>Promise.reject(new Error('rejected while loading'));</script>
<script src="missing.js"></script>
<script>throw new Error('thrown while loading');</script>
</head><body></body></html>
`;

export default async function consoleMessages({browser, check, skip, outDir}) {
  writeFileSync(path.join(outDir, 'index.html'), kBroken);
  const served = await serveSite(outDir);
  const page = await browser.newPage();
  try {
    await page.goto(served.url);
    const messages = (await page.messages()).join('\n');
    for (const [what, pattern, cannot] of [
      ['an uncaught exception', /thrown while loading/],
      ['console.error', /logged while loading/],
      ['an unhandled rejection', /rejected while loading/],
      ['a script that failed to load', /missing\.js|Failed to load resource/, 'failed-resource'],
    ]) {
      const name = `${what} while the page loads is reported`;
      if (browser.cannot(cannot)) {
        skip(name, browser.cannot(cannot));
      } else {
        check(name, pattern.test(messages), messages);
      }
    }
  } finally {
    await page.close();
    served.stop();
  }
}
