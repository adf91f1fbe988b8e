#!/usr/bin/env bash
# A first start through the driver: consent asked and accepted, the title, the square
# sub-menu, a game, back to the sub-menu, back to the main menu, the statistics panel and
# back, and the back key on the main menu ending the run.
# Usage: title_tour.sh QUIRNEL ASSETS
set -euo pipefail

quirnel=${1:?usage: title_tour.sh QUIRNEL ASSETS}
assets=${2:?usage: title_tour.sh QUIRNEL ASSETS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  sed 's/^/  | /' "$work/answers" 2>/dev/null | cut -c1-300
  exit 1
}

"$quirnel" --headless --assets "$assets" --profile "$work/profile" --seed 3 --host consent=1 --script - \
  >"$work/answers" 2>"$work/log" <<'SCRIPT' || fail "quirnel exited with $?"
wait 1
find type=IOFWConsent
tapnode text=Accept
tapnode text=Accept
wait 2
find type=GorvanTitle
tapnode text=Blocks
wait 1.5
find text=8x8
tapnode text=8x8
wait 2
find type=GorvanTileSeq
key back
wait 2
find text=8x8
find text=Hexagons
key back
wait 2
find text=Hexagons
tapnode frame=iconStats.png
wait 2
find text=Statistics
tap 480 900
wait 1.5
find text=Statistics
find text=Hexagons
key back
SCRIPT

answer() { sed -n "${1}p" "$work/answers"; }
expect() { answer "$1" | grep -q -- "$2" || fail "answer $1 lacks $2: $(answer "$1" | cut -c1-200)"; }
expect_none() { [ "$(answer "$1")" = '{"nodes":[]}' ] || fail "answer $1 should find nothing: $(answer "$1" | cut -c1-200)"; }

expect 2 '"type":"IOFWConsent"'
expect 3 '"tapped"'
expect 4 '"error"'               # Accept is gone after the first tap
expect 6 '"type":"GorvanTitle"'
expect 9 '"text":"8x8"'
expect 12 '"type":"GorvanTileSeq"'
expect 15 '"text":"8x8"'         # leaving the game lands in its sub-menu
expect_none 16
expect 19 '"text":"Hexagons"'
expect 22 '"text":"Statistics"'
expect_none 25                   # the panel slid away on a tap
expect 26 '"text":"Hexagons"'
expect 27 '"bye":true'
grep -q "other services starting" "$work/profile/host.log" || fail "the host's other services never started"
echo "PASS: consent, title, sub-menu, game, statistics and the end of the run"
