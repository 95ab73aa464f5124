# Helpers shared by the scripts in this folder; sourced, not run.
# shellcheck shell=bash
# shellcheck disable=SC2034  # the variables are for the scripts that source this

ULM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the program needs to build and run (tzdata: the legal
# times of ulmclock-eclipses; ccache, the compiler cache the build uses when
# it is there).
ULM_BUILD_PACKAGES=(cmake make g++ pkgconf libsdl2-dev libstb-dev liberfa-dev libgtest-dev
                    libbenchmark-dev tzdata ccache)
# What the tests need on top: a virtual X display, a keyboard robot,
# screenshots, the X tools that read window properties and events, and xrdb
# to set the desktop's scale in the X resources.
ULM_TEST_PACKAGES=(xvfb xdotool imagemagick x11-utils x11-xserver-utils)
# What scripts/bench needs on top: a virtual X display and a memory meter.
ULM_BENCH_PACKAGES=(xvfb time)
# scripts/lint: the formatter, the linter and the shell-script checker.
ULM_LINT_PACKAGES=(clang-format clang-tidy shellcheck)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
ULM_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# What scripts/accuracy needs on top: the plot.
ULM_ACCURACY_PACKAGES=(python3-matplotlib)
# scripts/package: the release build without the test libraries, and CPack's
# Debian generator, which finds the dependencies with dpkg-shlibdeps (dpkg-dev)
# and the programs among the files with `file`.
ULM_PACKAGE_PACKAGES=(cmake make g++ pkgconf libsdl2-dev libstb-dev liberfa-dev dpkg-dev file ccache)
# scripts/package-test on top: the package and menu-entry checkers, and a
# virtual display with the tools to look at the installed program's window.
ULM_PACKAGE_TEST_PACKAGES=(lintian desktop-file-utils appstream xvfb xdotool x11-utils)

# The jobs a build, clang-tidy or the fuzzers run at once: ULM_JOBS when it
# is set, else one for each core (nproc), but no more than one for each GiB
# of memory available, for a compile of the tests with GoogleTest and the
# sanitizers takes most of a GiB; at least one.
ulm_jobs() {
  if [[ "${ULM_JOBS:-}" =~ ^[1-9][0-9]*$ ]]; then
    echo "$ULM_JOBS"
    return
  fi
  local cores memory_kb by_memory
  cores=$(nproc 2>/dev/null || echo 2)
  memory_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)
  by_memory=$((${memory_kb:-2097152} / 1048576))
  [ "$by_memory" -lt "$cores" ] && cores=$by_memory
  [ "$cores" -lt 1 ] && cores=1
  echo "$cores"
}

# `cmake --build` and ctest without -j take their jobs from these.
: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(ulm_jobs)}"
: "${CTEST_PARALLEL_LEVEL:=$CMAKE_BUILD_PARALLEL_LEVEL}"
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# locked_build DIR COMMAND...: runs the command (a build in the build folder
# DIR) while no other locked_build of DIR runs: stages that run side by side
# may each bring the same build up to date, and two makes in one folder at
# once would write the same files.
locked_build() {
  local dir=$1
  shift
  mkdir -p "$dir"
  flock "$dir/.ulm-build.lock" "$@"
}

heading() {
  printf '\n=== %s ===\n' "$*"
}

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs the Debian packages given that are missing. Where it cannot (not
# root, no apt-get), it names them and stops the script.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    package_installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "This machine has no apt-get. Install the equivalents of these Debian packages:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this script again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi

  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${ULM_APT_UPDATED:-}" ]; then
    apt-get update -q
    export ULM_APT_UPDATED=1
  fi
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Starts a virtual X display of the given size (WIDTHxHEIGHTxDEPTH), logging
# to $2; sets XVFB_PID and exports DISPLAY. Xvfb picks a free display number
# itself and writes it once it listens. It keeps its state (the X resources
# set with xrdb among it) when the last program disconnects.
start_xvfb() {
  local geometry=$1 log=$2 number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$number_file" 2>"$log" &
  XVFB_PID=$!
  local _
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$number_file" ]; then
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    rm -f "$number_file"
    return 1
  fi
  DISPLAY=":$(head -n1 "$number_file" | tr -d '[:space:]')"
  export DISPLAY
  rm -f "$number_file"
}

# Ends the Xvfb that start_xvfb started, if any.
stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    stop_process "$XVFB_PID"
    XVFB_PID=
  fi
}

# The web edition's site (scripts/web): emscripten (with the acorn parser
# its optimiser needs), node to run the programs that write the icons and
# the sky's data at build time, Python's web server; GoogleTest's sources,
# which the build configures beside the site; for the page's sky, apt's
# source client fetches ERFA's source of the version liberfa-dev has
# (dpkg-dev unpacks it: scripts/erfa-source), and tzdata's zone1970.tab
# names the cities. ccache: see ULM_BUILD_PACKAGES.
ULM_SITE_PACKAGES=(cmake make emscripten node-acorn nodejs python3 libstb-dev googletest liberfa-dev
                   dpkg-dev tzdata ccache)
# The web edition's tests on top (npm for the browser drivers: ensure_npm):
# the page test's browsers (chromium, firefox-esr, WebKitGTK's MiniBrowser
# with its WebDriver, which draws in a virtual X display and takes its
# language from the C library's locales, compiled from those of `locales`),
# ImageMagick to read the native PNGs.
ULM_WEB_PACKAGES=("${ULM_SITE_PACKAGES[@]}" chromium firefox-esr webkit2gtk-driver xvfb locales
                  imagemagick)

# npm comes with some builds of node; Debian's node needs the package.
ensure_npm() {
  command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# The npm packages of package.json (the browser drivers playwright-core,
# puppeteer-core and selenium-webdriver, ESLint, astronomy-engine), as the
# lockfile has them; the drivers drive Debian's browsers and never download
# one of their own. Installed once for a lockfile: node_modules/ keeps the
# lockfile's hash (npm ci empties node_modules/ first, the hash with it), and
# while it matches nothing is installed again.
npm_install() {
  local stamp=node_modules/.ulm-lockfile-sha256 sum
  sum=$(cat "$ULM_ROOT/package.json" "$ULM_ROOT/package-lock.json" | sha256sum | cut -d' ' -f1)
  [ "$(cat "$ULM_ROOT/$stamp" 2>/dev/null)" = "$sum" ] && return 0
  ensure_npm
  (cd "$ULM_ROOT" &&
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent --no-audit --no-fund &&
    echo "$sum" >"$stamp")
}

# The site's bundler (esbuild, package.json's only dependency), without the
# browser drivers: all that building the page needs from npm. Kept when
# node_modules has it already.
npm_site_install() {
  [ -x node_modules/.bin/esbuild ] && return 0
  ensure_npm
  npm ci --silent --no-audit --no-fund --omit=dev
}

# Builds the web edition (preset "web") into build-web/.
build_web() {
  npm_site_install &&
    locked_build "$ULM_ROOT/build-web" bash -c 'cmake --preset web >/dev/null && cmake --build --preset web'
}

# in_parallel JOBS FUNCTION ITEM...: runs FUNCTION ITEM for every ITEM, JOBS
# at a time, each in a subshell of its own, and prints what each said, in the
# order of the items, once all have ended. The function runs as part of a
# condition, where set -e does not hold: it says itself when it fails. Fails
# when any failed; IN_PARALLEL_FAILED lists the items that did.
in_parallel() {
  local jobs=$1 fn=$2 dir i=0 running=0 item
  shift 2
  dir=$(mktemp -d)
  for item in "$@"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    (
      status=0
      "$fn" "$item" >"$dir/$i.out" 2>&1 || status=$?
      echo "$status" >"$dir/$i.status"
    ) &
    running=$((running + 1))
    i=$((i + 1))
  done
  wait
  IN_PARALLEL_FAILED=()
  i=0
  for item in "$@"; do
    cat "$dir/$i.out"
    [ "$(cat "$dir/$i.status" 2>/dev/null)" = 0 ] || IN_PARALLEL_FAILED+=("$item")
    i=$((i + 1))
  done
  rm -rf "$dir"
  [ ${#IN_PARALLEL_FAILED[@]} -eq 0 ]
}

# ---- Test helpers ------------------------------------------------------------
# A test is a function run by run_test. Its checks are commands; the first
# that fails ends the test with a message: `check` names the failure in
# words, any other command that fails unexpectedly is named as it stands.

TESTS_PASSED=0
TESTS_FAILED=0

pass() {
  echo "  ok: $*"
}

# Reports a failed check; returns 1, which ends the test.
fail() {
  echo "  FAILED: $*" >&2
  ULM_FAILURE_SHOWN=1
  return 1
}

# check MESSAGE COMMAND [ARGS...]: runs the command; fails with MESSAGE when
# it does. For a test that is true when the command fails: check MESSAGE ! COMMAND.
check() {
  local message=$1
  shift
  if [ "${1:-}" = '!' ]; then
    shift
    ! "$@" || fail "$message"
  else
    "$@" || fail "$message"
  fi
}

# logged FILE COMMAND [ARGS...]: runs the command with its output and errors
# in FILE (for check, whose own message must not go there).
logged() {
  local file=$1
  shift
  "$@" >"$file" 2>&1
}

# run_test FUNCTION [ARGS...]: runs one test in a subshell with set -e, so
# that its first failing command ends it, and counts it in TESTS_PASSED or
# TESTS_FAILED. What the test sets stays in its subshell; it cleans up after
# itself with `trap ... EXIT`, which runs however it ends. Call it as a
# command of its own: inside a condition (if, &&, ||) bash ignores set -e,
# so the test fails at once there.
run_test() {
  echo "-- $1"
  local status errexit=
  [[ $- == *e* ]] && errexit=1
  set +e
  (in_test_subshell "$@")
  status=$?
  [ -n "$errexit" ] && set -e
  if [ "$status" = 0 ]; then
    TESTS_PASSED=$((TESTS_PASSED + 1))
  else
    TESTS_FAILED=$((TESTS_FAILED + 1))
  fi
  return 0
}

in_test_subshell() {
  # Inside a condition bash ignores set -e even where it is set anew, and a
  # failing check would not end the test: refuse to run it there.
  (set -e; false; exit 0)
  local errexit_ignored=$?
  if [ "$errexit_ignored" = 0 ]; then
    echo "  FAILED: run_test $1 inside a condition (if, &&, ||), where set -e does not hold" >&2
    exit 2
  fi
  ULM_FAILURE_SHOWN=
  ULM_TEST_SUBSHELL=$BASH_SUBSHELL
  trap 'report_unexpected_failure $? "$BASH_COMMAND" "${BASH_SOURCE[0]##*/}:$LINENO"' ERR
  trap 'exit 130' INT TERM
  set -eE
  "$@"
}

# The ERR trap of a test: names the command that ended it, unless a check
# has said why already. Failures inside $(...) show in the command around it.
report_unexpected_failure() {
  local status=$1 command=$2 where=$3
  [ "$BASH_SUBSHELL" = "$ULM_TEST_SUBSHELL" ] && [ -z "$ULM_FAILURE_SHOWN" ] || return 0
  echo "  FAILED: \"$command\" ended with status $status ($where)" >&2
  ULM_FAILURE_SHOWN=1
}

# Prints "NAME: N passed, N failed"; true when none failed.
test_summary() {
  echo "$1: $TESTS_PASSED passed, $TESTS_FAILED failed"
  [ "$TESTS_FAILED" = 0 ]
}

# wait_for_exit PID SECONDS [NAME]: waits up to SECONDS for the process PID,
# a child of this shell, to end, and sets EXIT_STATUS to its exit status.
# Fails when it still runs then ("NAME still runs after ..."), and stops it.
wait_for_exit() {
  local pid=$1 seconds=$2 name=${3:-process $1} _
  for _ in $(seq $((seconds * 20))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    stop_process "$pid"
    fail "$name still runs after $seconds s"
    return 1
  fi
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# stop_process PID: ends the process PID, a child of this shell, if it still
# runs: SIGTERM, and SIGKILL when it has not ended 5 s later.
stop_process() {
  local pid=$1 _
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# find_untitled_window [SECONDS]: sets WIN to the id of the visible window
# titled "Untitled" on $DISPLAY once there is one; fails after SECONDS (10).
# press_closing_keys KEYS: presses KEYS (such as alt+F4) in the window WIN,
# which the program answers by ending. It is gone before the keys are let
# go, so xdotool cannot let them go in that window (its complaint is
# expected); they are let go on the display instead. Otherwise the display
# (Xvfb -noreset keeps its state) would still hold them down, and the next
# window would take them as pressed the moment it gets the focus.
press_closing_keys() {
  xdotool key --window "$WIN" "$1" 2>/dev/null || true
  local key
  for key in ${1//+/ }; do
    xdotool keyup "$key" 2>/dev/null || true
  done
}

find_untitled_window() {
  local seconds=${1:-10}
  WIN=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^Untitled$' 2>/dev/null | head -n1) || true
  [ -n "$WIN" ] || fail "no window titled \"Untitled\" within $seconds s"
}
