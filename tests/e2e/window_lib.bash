# Helpers for the window_*.sh end-to-end tests (sourced, not run by CTest on its own).

# Skips the test (exit 0) when the executable has not been built.
require_binary() {
  if [ ! -x "${1:-}" ]; then
    echo "SKIP: no quirnel executable at '${1:-}'"
    exit 0
  fi
}

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# open_test BINARY ASSETS: the opening every window test shares. Skips without the
# executable, then sets $binary and $assets, a scratch $work removed on exit, and $log
# inside it for what fail shows. "${test_python[@]}" runs the Python script on standard
# input with the e2e helpers importable and those three as testrun.work, .binary and .assets.
open_test() {
  require_binary "${1:-}"
  binary=$1
  assets=$2
  open_scratch
  test_python=(env WORK="$work" BINARY="$binary" ASSETS="$assets" PYTHONPATH="$e2e_dir" PYTHONDONTWRITEBYTECODE=1
               python3 -)
}

# Skips the test (exit 0) when there is no virtual X display to run it on.
require_xvfb() {
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed"
    exit 0
  fi
}

# A scratch $work removed on exit, and $log inside it.
open_scratch() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  log=$work/log
}

# on_xvfb WIDTHxHEIGHT COMMAND...: runs the command on a virtual X display of that size, with
# the dummy sound driver since CI has no sound card. Sanitizer builds: X11 and D-Bus keep a
# few allocations in libraries SDL unloads at exit, which no suppression can name, so leak
# checks stay with the headless runs.
on_xvfb() {
  local screen=$1
  shift
  SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
}

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${log:-}" ] && [ -f "$log" ]; then sed 's/^/  | /' "$log" >&2; fi
  exit 1
}

# Reads a big-endian 32-bit number at a byte offset of a file.
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print ($1 * 16777216) + ($2 * 65536) + ($3 * 256) + $4 }'; }

# check_png FILE [WIDTH HEIGHT]: a PNG of that size (or portrait when no size is given) whose
# compressed size shows real content: a flat or nearly flat frame packs into a few KB.
check_png() {
  local file=$1
  [ -s "$file" ] || fail "no screenshot written at $file"
  [ "$(od -An -tx1 -N8 "$file" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$file is not a PNG"
  local width height bytes
  width=$(be32 "$file" 16)
  height=$(be32 "$file" 20)
  if [ $# -ge 3 ]; then
    [ "$width" -eq "$2" ] && [ "$height" -eq "$3" ] || fail "screenshot is ${width}x${height}, expected ${2}x${3}"
  else
    [ "$height" -gt "$width" ] || fail "screenshot is ${width}x${height}, expected portrait"
  fi
  bytes=$(stat -c %s "$file")
  [ "$bytes" -gt $((width * height / 100)) ] || fail "screenshot of $bytes bytes for ${width}x${height}: looks blank"
}
