// The usage text of ulmclock-headless: its options, the key-script format and
// the exit statuses. The format it describes is read by app/key_script.cpp:
// a change to either is a change to both.
#include "front/headless/headless.h"

namespace ulm {

// Returns a view of a string literal, which lives as long as the program, so a caller may keep the
// view and has nothing to free. Nothing is filled in at run time: the defaults in the text are
// copies written by hand. 100000000 key polls is kDefaultMaxPolls and 10000 snapshots is
// kDefaultMaxSnapshots, both in headless.h, so a new value there has to be typed here too.
// Statuses 0 and 3 are likewise the ones HeadlessResult describes, and the compiler checks none of
// this agreement.
std::string_view headless_help() {
  // In a raw literal every line break and leading space is printed as it stands, so the columns
  // are lined up here by hand and indenting the text with the code would shift the output. The
  // text starts right after the opening parenthesis to avoid an empty first line, and the closing
  // one stands on its own line so that the output ends with a line break. A closing parenthesis
  // directly followed by a double quote would end the literal early; wording that needs the pair
  // calls for a delimiter, as in R"x(...)x". Quotes and backslashes need no escape. The bounds
  // count what is let through: with --max-snapshots 2, 0001.txt and 0002.txt are written and the
  // third wait for input ends the run with status 3.
  return R"(usage: ulmclock-headless --date MM-DD-YYYY --keys FILE|- --out DIR [--png] [--real-sky]
                         [--max-polls N] [--max-snapshots N] [--now | --now=YYYY-MM-DDTHH:MMZ]
       ulmclock-headless --keys FILE|- --list-keys
       ulmclock-headless --help | --version

Runs the astronomical clock of Ulm on an in-memory 640 x 480 screen instead
of a window, typing the keys of a key script, and writes what the screen
shows at every wait for input (each prompt and the ending screen) to DIR as
a numbered snapshot. Prints "snapshots: N, key polls: N" when it ends.

Options:
  --date MM-DD-YYYY  the computer's date as the program sees it, a date of
                     the calendar (02-30-2015 is none): the defaults of the
                     date entry
  --keys FILE        the key script (UTF-8); "-" reads it from standard input.
                     A file or a pipe of at most 1048576 bytes and 100000
                     lines; a folder or a device is refused
  --out DIR          the folder for the snapshots, created if missing:
                     0001.txt, 0002.txt, ... hold the 80 x 30 text grid
                     (UTF-8). Snapshots of an earlier run (files named as
                     they are: four or more digits, then .txt, .png or
                     -real.png) are
                     removed first, and so are the temporary files one
                     leaves when it ends while writing (".0001.txt.Ab3xYz":
                     each snapshot is written to such a name, then renamed);
                     no other file in DIR is touched.
  --png              also write each snapshot as a 640 x 480 picture,
                     0001.png, 0002.png, ...
  --real-sky         also write, for each snapshot with a clock on the
                     screen, the picture with the real sky's hands drawn
                     over it: 0001-real.png, ... (a ring where the true
                     Sun's and the true Moon's hands would stand, a dotted
                     line along the Moon's true node line); the snapshot's
                     own picture stays the clock's alone
  --max-polls N      stop after N key polls of the search (default 100000000)
  --max-snapshots N  stop at the wait for input after N snapshots (default
                     10000; with --now the clock shows a new minute, and so
                     takes a snapshot, at every minute a pause lets pass)
  --now              begin with the clock at the present minute (the system
                     clock's UT) instead of the introduction, kept at the
                     minute while the choice prompt waits; the system clock
                     moves on with the run's own clock, which moves only in
                     the script's pauses ({wait N})
  --now=YYYY-MM-DDTHH:MMZ
                     the same with the system clock reading that UT time as
                     the run starts
  --list-keys        only read the key script and print its lines as they
                     are typed, one a line: the N of {after N} (or "-"),
                     then each key as the script writes it ("x", "{BS}"),
                     separated by tabs; the Enter that ends every line is
                     left out. A pause is listed as "wait N".
  --help             print this text and exit
  --version          print the program's version and exit

Key script:
  Each line of the script is typed when the program next waits for input,
  followed by Enter; an empty line is Enter alone. A line break may be
  preceded by a carriage return, which is ignored. Characters are typed as
  the code page 437 keys they stand for (a, Z, 5, +, ä, ß, ...); a character
  that code page 437 lacks is an error, and so are bytes that are not UTF-8
  as RFC 3629 defines it (an overlong form, a surrogate, a code point above
  U+10FFFF), and an opening brace that does not start one of these key names:
    {BS}                        Backspace
    {TAB}                       Tab (a tab character in the line is Tab too)
    {ESC}                       Escape
    {UP} {DOWN} {LEFT} {RIGHT}  the arrow keys
    {F1} ... {F12}              the function keys
  A line that begins with {after N} (N a whole number) is typed while the
  eclipse search runs instead: after N more key polls, counted from the line
  typed before it; if the program waits for input first, it is typed there.
  "{after 40}" alone presses Enter at the key poll after the 41st step of
  the search, which pauses it there. A line that is "{wait N}" alone types
  nothing: at the next wait for input, N seconds pass on the run's clock
  before the next line is typed (with --now, the clock moves on meanwhile);
  N is at most 86400 (a day), a longer pause is an error naming its line.
  When the program waits for input and the script is used up, the run ends.

Exit status:
  0  the program ended, or the key script was used up
  1  a snapshot or standard output could not be written (a full disk, say:
     the message names the file and the reason; every snapshot in DIR is
     whole, written to a temporary name and renamed), or one of an earlier
     run not removed
  2  wrong usage: a missing, unknown or repeated option, a bad date, an
     unreadable or invalid key script, an output folder that cannot be made
  3  the search used up its key polls (--max-polls), or the run its
     snapshots (--max-snapshots), before the script ended; the message
     names the bound
)";
}

}  // namespace ulm
