// Checks the eclipse maps of ulmclock-eclipses with tools from npm: the
// committed land (data/eclipse-canon/land-110m.txt) is what
// tools/make_land.mjs writes from world-atlas now.
//
//   node tests/sky/maps_check.mjs PROGRAM
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { landText } from '../../tools/make_land.mjs';

const program = process.argv[2];
if (!program) {
  console.error('usage: node maps_check.mjs PROGRAM');
  process.exit(2);
}
const root = fileURLToPath(new URL('../../', import.meta.url));

let passed = 0;
let failed = 0;
function check(name, test) {
  try {
    test();
    passed++;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

check('land-110m.txt is what tools/make_land.mjs writes', () => {
  const committed = readFileSync(`${root}data/eclipse-canon/land-110m.txt`, 'utf8');
  if (committed !== landText()) {
    throw new Error('differs: run node tools/make_land.mjs and commit the file');
  }
});

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
