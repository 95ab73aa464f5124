// The contract between the program and the page, the C++ side: every call
// the page's WebAssembly makes to JavaScript. The JavaScript side of each is
// in page_bridge.js (linked with --js-library), which hands it on to the
// page's bridge, program.js (Module.ulm, Module.ulmPace, Module.ulmExtras),
// or answers it from the browser (the sky module's time zones). Text goes
// as UTF-8 or ASCII with its length in bytes.
#pragma once

#include <cstdint>

extern "C" {

// ---- The keys, the picture, the time (web_canvas.cpp) ----------------------

// Takes the oldest queued key: -1 when there is none; a typed character as
// its Unicode code point; any other key as kSpecialKey | scan << 8 | ch.
int ulm_web_take_key();
// Suspends until the page has a key queued (at once when one is waiting).
void ulm_web_wait_key();
// Suspends until the browser has handled what is waiting (events, painting).
void ulm_web_yield();
void ulm_web_discard_keys();
// Rows `top` to `bottom` of the picture changed (none when top > bottom);
// `at_wait`: the picture of an input wait, which goes up at once.
void ulm_web_show(const uint32_t* rgba, int top, int bottom, int at_once, int at_wait);
// Where the program stands with the picture handed over next: the prompt's
// name (ASCII, `length` bytes; none while no prompt waits) and, when a clock
// is on the screen, the moment it shows, with the time its header shows.
void ulm_web_where(const char* prompt, int length, int has_moment, double year, double month,
                   double day, double hours, double julian_day, double hour, double minute);
void ulm_web_counts(double waits, double polls);
// Writes "MM-DD-YYYY" to `out` (11 bytes with the terminating 0); 0 when the
// date cannot be read.
int ulm_web_local_date(char* out);
// The system clock's UT in milliseconds since 1970 (the page's Date, which a
// test may fix); NaN when it cannot be read.
double ulm_web_utc_ms();
void ulm_web_ended();
// The search's pace: steps a second, 0 for as fast as the machine draws.
double ulm_web_pace();
// Suspends until `due` (on the clock of emscripten_get_now); the browser
// meanwhile paints what it has. `at_frame`: a search step just went on the
// canvas, and the next begins in a display frame's turn.
void ulm_web_sleep_until(double due, int at_frame);
// Suspends until `due` or a key, whichever comes first.
void ulm_web_sleep_until_key(double due);
// Tells the page the program's code for a key by its KeyboardEvent.key name
// (ASCII, `length` bytes at `name`).
void ulm_web_name_key(const char* name, int length, int code);
// Tells the page the program's code for Ctrl (without Alt, which with Ctrl
// is AltGr on some systems) and the key whose KeyboardEvent.key is the
// character `letter`.
void ulm_web_control_key(int letter, int code);
// Tells the page a rung of the program's ladder of paces: steps a second (0:
// as fast as the machine draws) and what it shows of the clock's time a
// second, `count` of the unit named (ASCII, `length` bytes at `unit`).
void ulm_web_pace_rung(double steps, int count, const char* unit, int length);
// The ladder is complete (the page reads its address's pace by the
// program's rule and bounds: ulm_pace_text_steps).
void ulm_web_paces_told();

// ---- The page's extras: the screen reader's lines, the link, the replay ----

// At an input wait: the lines the dialogue printed since the wait before,
// the prompt's last, each ended by a line break (app/port.h: line_printed).
void ulm_web_text(const char* utf8, int length);
// The keys taken so far as a key script that brings a run back to the
// picture shown: while the search runs, to its step.
void ulm_web_script(const char* utf8, int length);
// Whether a key script from the page address is being typed (1) or done (0).
void ulm_web_replaying(int replaying);

// ---- The start (main.cpp) ---------------------------------------------------

// The page address's key script (?keys=), as the headless tool reads one:
// its length in UTF-8 bytes (-1 when there is none), then the bytes.
int ulm_web_key_script_length();
void ulm_web_key_script(char* out);
// Why the address's key script is not typed.
void ulm_web_key_script_error(const char* utf8, int length);
// Tells the page the longest key script a link carries, in UTF-8 bytes: the
// page's "Copy link" makes none that the program would refuse.
void ulm_web_link_script_limit(double bytes);
// Tells the page the rules it shares with the other front ends: the
// picture's size, the place the real sky looks from unless told another
// (Ulm's town hall and its zone, `zone_length` bytes of ASCII), the limits
// of a place's latitude, longitude and height, and the most keys its
// keyboard buffer holds.
void ulm_web_rules(int width, int height, double latitude, double longitude, double elevation,
                   const char* zone, int zone_length, double max_latitude, double max_longitude,
                   double lowest, double highest, double max_keys);
// Whether the address asks for the clock at the present minute (?date=now).
int ulm_web_starts_now();

// ---- The sky module's legal times (zone_clock_intl.cpp) --------------------

// Whether the browser knows the time zone named (UTF-8, ended by 0).
int ulm_intl_zone_known(const char* zone);
// The zone's offset from UT in seconds at the instant.
int ulm_intl_zone_offset(const char* zone, double unix_seconds);

}  // extern "C"
