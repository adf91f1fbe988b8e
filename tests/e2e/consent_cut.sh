#!/usr/bin/env bash
# A first start that ends on the consent box, killed or quit, leaves the first start to come:
# the next start asks again, and keeps asking until Accept; after Accept the title comes first.
# Usage: consent_cut.sh QUIRNEL ASSETS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
profile=$work/profile

# run NAME SCRIPT: a headless start on the profile with consent to ask, answers in $work/NAME.
run() {
  printf '%s' "$2" | "$binary" --headless --assets "$assets" --profile "$profile" --seed 3 --host consent=1 \
    --script - >"$work/$1" 2>>"$log" || fail "$1: quirnel exited with $?"
}
answer() { sed -n "${2}p" "$work/$1"; }
expect() { answer "$1" "$2" | grep -q -- "$3" || fail "$1: answer $2 lacks $3: $(answer "$1" "$2" | cut -c1-200)"; }
expect_none() { [ "$(answer "$1" "$2")" = '{"nodes":[]}' ] || fail "$1: answer $2 should find nothing"; }

# Killed while the box is up: the driver answers while the process still runs.
mkfifo "$work/in"
"$binary" --headless --assets "$assets" --profile "$profile" --seed 3 --host consent=1 --script - \
  <"$work/in" >"$work/killed" 2>>"$log" &
game=$!
exec 3>"$work/in"
printf 'wait 1\nfind text=Accept\n' >&3
for _ in $(seq 100); do
  [ "$(wc -l <"$work/killed")" -ge 2 ] && break
  sleep 0.1
done
expect killed 2 '"text":"Accept"'
kill -KILL "$game"
wait "$game" || true
exec 3>&-

asked='wait 1
find type=IOFWConsent
find text=Accept
quit
'
# After the kill, then after a quit on the box: asked both times.
run after-kill "$asked"
expect after-kill 2 '"type":"IOFWConsent"'
expect after-kill 3 '"text":"Accept"'
run after-quit "$asked"
expect after-quit 3 '"text":"Accept"'

run accept 'wait 1
tapnode text=Accept
wait 2
find type=GorvanTitle
'
expect accept 2 '"tapped"'
expect accept 4 '"type":"GorvanTitle"'

run after-accept 'frames 2
find type=IOFWConsent
find type=GorvanTitle
'
expect_none after-accept 2
expect after-accept 3 '"type":"GorvanTitle"'
echo "PASS: killed and quit on the consent box, asked again; accepted, asked no more"
