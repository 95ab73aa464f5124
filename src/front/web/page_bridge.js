// The contract between the program and the page, the JavaScript side: an
// emscripten library (linked with --js-library; page_bridge.h declares each
// call for the C++ side). Each call is handed on to the page's bridge,
// program.js (Module.ulm, Module.ulmPace, Module.ulmExtras), or answered
// from the browser; the calls that suspend the program (asyncify) wake it
// through the function handleSleep hands them. A module links only the
// calls it makes: the sky module its two of Intl.

// The `length` bytes of ASCII at `address`.
function asciiAt(address, length) {
  let text = '';
  for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[address + i]);
  return text;
}

// The `length` bytes of UTF-8 at `address`.
function utf8At(address, length) {
  return new TextDecoder().decode(HEAPU8.subarray(address, address + length));
}

mergeInto(LibraryManager.library, {
  // ---- The keys, the picture, the time ----
  ulm_web_take_key: function() {
    return Module.ulm.takeKey();
  },
  ulm_web_wait_key: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.ulm.whenKey(wakeUp); });
  },
  ulm_web_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.ulm.soon(wakeUp); });
  },
  ulm_web_discard_keys: function() {
    Module.ulm.discardKeys();
  },
  ulm_web_show: function(rgba, top, bottom, atOnce, atWait) {
    Module.ulm.show(rgba, top, bottom, atOnce !== 0, atWait !== 0);
  },
  ulm_web_where__deps: ['$asciiAt'],
  ulm_web_where: function(prompt, length, hasMoment, year, month, day, hours, julianDay, hour,
      minute) {
    Module.ulm.where(asciiAt(prompt, length) || null, hasMoment !== 0, year, month, day, hours,
        julianDay, hour, minute);
  },
  ulm_web_counts: function(waits, polls) {
    Module.ulm.counts(waits, polls);
  },
  ulm_web_local_date: function(out) {
    const text = Module.ulm.localDate();
    if (!text) return 0;
    for (let i = 0; i < 10; ++i) HEAPU8[out + i] = text.charCodeAt(i);
    HEAPU8[out + 10] = 0;
    return 1;
  },
  ulm_web_utc_ms: function() {
    return Module.ulm.utcMs();
  },
  ulm_web_ended: function() {
    Module.ulm.ended();
  },
  ulm_web_pace: function() {
    return Module.ulmPace.pace();
  },
  ulm_web_sleep_until: function(due, atFrame) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.ulmPace.sleepUntil(due, wakeUp, atFrame > 0);
    });
  },
  ulm_web_sleep_until_key: function(due) {
    return Asyncify.handleSleep(function(wakeUp) { Module.ulm.whenKeyOrTime(due, wakeUp); });
  },
  ulm_web_name_key__deps: ['$asciiAt'],
  ulm_web_name_key: function(name, length, code) {
    Module.ulm.nameKey(asciiAt(name, length), code);
  },
  ulm_web_control_key: function(letter, code) {
    Module.ulm.controlKey(String.fromCodePoint(letter), code);
  },
  ulm_web_pace_rung__deps: ['$asciiAt'],
  ulm_web_pace_rung: function(steps, count, unit, length) {
    Module.ulmPace.rung(steps, count, asciiAt(unit, length));
  },
  ulm_web_paces_told: function() {
    Module.ulmPace.told();
  },

  // ---- The page's extras ----
  ulm_web_text__deps: ['$utf8At'],
  ulm_web_text: function(utf8, length) {
    Module.ulmExtras.text(utf8At(utf8, length));
  },
  ulm_web_script__deps: ['$utf8At'],
  ulm_web_script: function(utf8, length) {
    Module.ulmExtras.script(utf8At(utf8, length));
  },
  ulm_web_replaying: function(replaying) {
    Module.ulmExtras.replaying(replaying !== 0);
  },

  // ---- The start ----
  ulm_web_key_script_length: function() {
    const bytes = Module.ulmExtras.keyScriptBytes();
    return bytes ? bytes.length : -1;
  },
  ulm_web_key_script: function(out) {
    HEAPU8.set(Module.ulmExtras.keyScriptBytes(), out);
  },
  ulm_web_key_script_error__deps: ['$utf8At'],
  ulm_web_key_script_error: function(utf8, length) {
    Module.ulmExtras.keyScriptError(utf8At(utf8, length));
  },
  ulm_web_link_script_limit: function(bytes) {
    Module.ulmExtras.linkScriptLimit(bytes);
  },
  ulm_web_rules__deps: ['$utf8At'],
  ulm_web_rules: function(width, height, latitude, longitude, elevation, zone, zoneLength,
      maxLatitude, maxLongitude, lowest, highest, maxKeys) {
    Module.ulmExtras.rules(width, height, latitude, longitude, elevation, utf8At(zone, zoneLength),
        maxLatitude, maxLongitude, lowest, highest, maxKeys);
  },
  ulm_web_starts_now: function() {
    return Module.ulmExtras.startsNow() ? 1 : 0;
  },

  // ---- The sky module's legal times: the browser's time zone database ----
  // One formatter a zone, kept; the offset is the wall clock the formatter
  // shows, read as if it were UT, less the instant itself. (Intl counts
  // years before 1 AD by era.)
  ulm_intl_zone_known: function(zone) {
    try {
      new Intl.DateTimeFormat('en-US', {timeZone: UTF8ToString(zone)});
      return 1;
    } catch {
      return 0;
    }
  },
  ulm_intl_zone_offset: function(zone, unixSeconds) {
    const name = UTF8ToString(zone);
    const formats = Module.ulmZoneFormats || (Module.ulmZoneFormats = new Map());
    let format = formats.get(name);
    if (!format) {
      format = new Intl.DateTimeFormat('en-US', {timeZone: name, hourCycle: 'h23', era: 'short',
        year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric',
        second: 'numeric'});
      formats.set(name, format);
    }
    const ms = unixSeconds * 1000;
    const parts = {};
    for (const part of format.formatToParts(new Date(ms))) parts[part.type] = part.value;
    const year = Number(parts.year);
    const wall = new Date(0);
    wall.setUTCFullYear(/^B/.test(parts.era) ? 1 - year : year, Number(parts.month) - 1,
        Number(parts.day));
    wall.setUTCHours(Number(parts.hour), Number(parts.minute), Number(parts.second), 0);
    return Math.round((wall.getTime() - ms) / 1000);
  },

  $asciiAt: asciiAt,
  $utf8At: utf8At,
});
