#!/usr/bin/env bash
# The bot plays every one of the fourteen modes once on a fresh profile, through the title:
# standard output is one JSON line per game and nothing else, the same seed plays the same
# games again, every game reached its level-end box with moves made, and the profile holds
# each game's score as that mode's best, as a player's games would leave it. On a tablet's
# shape under a tall banner the lower cards lie outside the list's view: the bot scrolls.
# Usage: autoplay_all.sh QUIRNEL ASSETS
set -euo pipefail

quirnel=${1:?usage: autoplay_all.sh QUIRNEL ASSETS}
assets=${2:?usage: autoplay_all.sh QUIRNEL ASSETS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  sed 's/^/  | /' "$work/first" 2>/dev/null | cut -c1-200
  grep -v '^host:' "$work/log" 2>/dev/null | sed 's/^/  ! /' | tail -5
  exit 1
}

# Seed 1 keeps the first game (the square tutorial and an 8x8 game) short.
play() { "$quirnel" --headless --assets "$assets" --profile "$work/$1-profile" --autoplay 14 --mode all --seed 1 \
  >"$work/$1" 2>"$work/log" || fail "autoplay ($1 run) exited with $?"; }
play first
play second

[ "$(grep -c . "$work/first")" -eq 14 ] || fail "expected 14 lines"
grep -qv '^{"game":[0-9]*,"mode":"[a-z0-9]*","seed":[0-9]*,"score":[0-9]*,"moves":[0-9]*,"\(lines\|rows\)":[0-9]*,"seconds":[0-9.]*\(,"tutorial":true\)\?\(,"locked":true\)\?}$' "$work/first" &&
  fail "a line that is not a game's JSON: $(grep -v '^{"game"' "$work/first" | head -1)"
modes=$(sed 's/.*"mode":"\([a-z0-9]*\)".*/\1/' "$work/first" | tr '\n' ' ')
[ "$modes" = "o0 o1 o2 o3 h0 h1 h2 h3 t0 t1 t2 t3 m10 slide " ] || fail "modes out of turn: $modes"
grep -q '"moves":0,' "$work/first" && fail "a game ended without a move"
for mode in o0 h0 t0 m10 slide; do
  grep -q "\"mode\":\"$mode\".*\"tutorial\":true" "$work/first" || fail "$mode on a fresh profile did not play its tutorial"
done
cmp -s "$work/first" "$work/second" || fail "the same seed played other games: $(diff "$work/first" "$work/second" | head -3)"

printf 'settings\nquit\n' | "$quirnel" --headless --assets "$assets" --profile "$work/first-profile" --script - \
  >"$work/settings" 2>>"$work/log" || fail "reading the profile exited with $?"
while read -r line; do
  mode=$(sed 's/.*"mode":"\([a-z0-9]*\)".*/\1/' <<<"$line")
  score=$(sed 's/.*"score":\([0-9]*\).*/\1/' <<<"$line")
  case $mode in m10) key=numbers ;; slide) key=drifty ;; *) key=$mode ;; esac
  grep -q "\"com.qv.grvn.hscore.$key\":$score[,}]" "$work/settings" || fail "the best score of $mode is not its game's $score"
done <"$work/first"
# Game 5 is Hexagons, whose card the banner pushes out of the list's view.
"$quirnel" --headless --assets "$assets" --profile "$work/banner-profile" --window 768x1024 --host banner=0.25 \
  --autoplay 5 --mode all --seed 20 >"$work/banner" 2>"$work/log" || fail "autoplay under a banner exited with $?"
grep -q '"mode":"h0"' "$work/banner" || fail "no Hexagons game under the banner"
echo "PASS: 14 modes played through the title, twice alike: $(awk -F'"moves":' '{split($2,a,","); n+=a[1]} END {print n}' "$work/first") moves"
