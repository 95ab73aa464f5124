// ESLint's checks of the project's JavaScript (scripts/lint): the page's
// modules and its service worker in the browser, the page's tests and
// benchmark under node (with the functions they run in the page).
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['build*/', 'node_modules/']},
  js.configs.recommended,
  {
    files: ['src/front/web/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: {
        ...globals.browser,
        // The program's memory, which its script (ulmclock.js) keeps global.
        HEAPU8: 'readonly',
      },
    },
  },
  {
    // The program's library of calls to the page, which emscripten's link
    // puts into the program's script: its runtime's names.
    files: ['src/front/web/page_bridge.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        HEAPU8: 'readonly',
        Module: 'readonly',
        Asyncify: 'readonly',
        UTF8ToString: 'readonly',
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
      },
    },
  },
  {
    files: ['src/front/web/start.js'],
    languageOptions: {sourceType: 'script', globals: globals.browser},
  },
  {
    files: ['src/front/web/sw.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'tools/**/*.mjs', 'eslint.config.mjs'],
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
];
