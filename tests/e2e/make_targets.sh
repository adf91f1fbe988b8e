#!/usr/bin/env bash
# `make play` asks for what building and playing need and builds the game alone, in a tree
# of its own; `make test` adds the test tools and builds in the test tree. The play tree's
# configuration looks for no test tool, so it holds on a machine that has none.
# Usage: make_targets.sh QUIRNEL_BINARY ASSETS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.bash"
open_test "$@"
source_dir=$(cd "$here/../.." && pwd)
command -v make >/dev/null 2>&1 || { echo "SKIP: no make"; exit 0; }

tools=(libgtest-dev libbenchmark-dev clang openjdk-17-jdk-headless strace xvfb)
play_packages=$("$source_dir/tools/install-deps.sh" --print)
test_packages=$("$source_dir/tools/install-deps.sh" --test --print)
for p in "${tools[@]}"; do
  ! grep -qx "$p" <<<"$play_packages" || fail "make play would install $p"
  grep -qx "$p" <<<"$test_packages" || fail "make test would not install $p"
done

play=$(make -s -n -C "$source_dir" play)
test=$(make -s -n -C "$source_dir" test)
grep -qx "tools/install-deps.sh" <<<"$play" || fail "make play does not ask for the play packages: $play"
! grep -q -- "--test" <<<"$play" || fail "make play asks for the test tools"
grep -q "install-deps.sh --test" <<<"$test" || fail "make test does not ask for the test tools"
play_tree=$(sed -n 's/^cmake -S \. -B \([^ ]*\) .*/\1/p' <<<"$play")
test_tree=$(sed -n 's/^cmake -S \. -B \([^ ]*\) .*/\1/p' <<<"$test" | head -1)
[ -n "$play_tree" ] && [ -n "$test_tree" ] && [ "$play_tree" != "$test_tree" ] ||
  fail "make play builds in '$play_tree', make test in '$test_tree'"

flags=$(sed -n 's/^cmake -S \. -B [^ ]* \(.*\) >\/dev\/null$/\1/p' <<<"$play")
# shellcheck disable=SC2086
cmake -S "$source_dir" -B "$work/play" $flags >"$log" 2>&1 || fail "the play tree does not configure"
! grep -E "^(GTest_DIR|benchmark_DIR|Java_JAVAC_EXECUTABLE|JAVA_)" "$work/play/CMakeCache.txt" >>"$log" ||
  fail "the play tree looks for test tools"
echo "PASS: make play asks for ${#tools[@]} test tools fewer and builds in $play_tree, make test in $test_tree"
