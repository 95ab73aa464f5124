# Helpers shared by the scripts in this folder; sourced, not run.
# shellcheck shell=bash
# shellcheck disable=SC2034  # the variables are for the scripts that source this

ULM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the program needs to build and run.
ULM_BUILD_PACKAGES=(cmake make g++ libsdl2-dev libstb-dev libgtest-dev libbenchmark-dev)
# What the tests need on top: a virtual X display, a keyboard robot and screenshots.
ULM_TEST_PACKAGES=(xvfb xdotool imagemagick)
# What scripts/bench needs on top: a virtual X display and a memory meter.
ULM_BENCH_PACKAGES=(xvfb time)
# scripts/lint: the formatter, the linter and the shell-script checker.
ULM_LINT_PACKAGES=(clang-format clang-tidy shellcheck)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
ULM_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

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
