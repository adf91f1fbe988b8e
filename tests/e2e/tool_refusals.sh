#!/usr/bin/env bash
# The tools neither destroy what they read nor claim what they did not do: a recording or
# screenshot over the script being read (by its name, another name or standard input), a
# screenshot with autoplay, and a script head with values its flags refuse are usage errors
# that leave every file as it was; a runaway line or frame gets an error answer and the
# driver goes on.
# Usage: tool_refusals.sh QUIRNEL ASSETS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"

run() { "$binary" --headless --assets "$assets" --profile "$work/profile" "$@"; }

printf 'seed 5\nclock 1800000000\nwindow 540 960\nwait 1\n' >"$work/script"
cp "$work/script" "$work/script.orig"
ln "$work/script" "$work/hardlink"
ln -s "$work/script" "$work/symlink"
printf 'clock 1e300\nwait 1\n' >"$work/far-clock"
printf 'seed 99999999999\nwait 1\n' >"$work/huge-seed"

# name | what stands for standard input ("" none) | flags
cases=(
  "record over its script||--script $work/script --record $work/script"
  "record over a hard link to it||--script $work/hardlink --record $work/script"
  "record over a symbolic link to it||--script $work/script --record $work/symlink"
  "record over standard input|$work/script|--script - --record $work/script"
  "screenshot over its script||--script $work/script --screenshot $work/script"
  "screenshot with autoplay||--autoplay 1 --mode t3 --screenshot $work/shot.png"
  "record and screenshot in one file||--screenshot $work/both --record $work/both"
  "a head clock past the flag's limit||--script $work/far-clock"
  "a head seed past the flag's limit||--script $work/huge-seed"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name input flags <<<"$entry"
  status=0
  # shellcheck disable=SC2086
  run $flags <"${input:-/dev/null}" >"$work/out" 2>"$log" || status=$?
  [ "$status" -eq 2 ] || fail "$name: exit $status, expected the usage error 2"
  [ "$(grep -c '^quirnel: ' "$log")" -eq 1 ] || fail "$name: no one-line reason"
  cmp -s "$work/script" "$work/script.orig" || fail "$name: the script was changed"
  [ ! -e "$work/shot.png" ] && [ ! -e "$work/both" ] || fail "$name: a file was written"
done

# Lines and frames past the stated limits are answered, not taken.
{
  head -c 1048576 /dev/zero | tr '\0' 'x'
  printf '\nwindow 16384 16384\nwindow 7681 4320\nwindow\nquit\n'
} | run --script - >"$work/answers" 2>"$log" || fail "the driver run exited with $?"
expected='{"error":"a line longer than 65536 bytes, skipped"}
{"error":"window needs a width and a height from 1 to 16384, 33177600 pixels at most"}
{"error":"window needs a width and a height from 1 to 16384, 33177600 pixels at most"}'
[ "$(head -n 3 "$work/answers")" = "$expected" ] || fail "limit answers: $(head -n 3 "$work/answers" | cut -c1-200)"
grep -q '^{"frame":\[1080,1920\]' "$work/answers" || fail "the frame changed: $(sed -n 4p "$work/answers")"
tail -n 1 "$work/answers" | grep -qx '{"bye":true}' || fail "the driver stopped before quit"
echo "PASS: ${#cases[@]} tool misuses refused with the usage error and nothing written; long lines and frames answered"
