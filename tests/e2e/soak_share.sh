#!/usr/bin/env bash
# The soak's share in CI: fourteen games, one of every mode, in this build (the sanitizer
# build under `make test SANITIZE=1`), with no fault and no sanitizer report. `make soak`
# runs 10,000 games and judges the memory too.
# Usage: soak_share.sh QUIRNEL ASSETS
set -euo pipefail
quirnel=${1:?usage: soak_share.sh QUIRNEL ASSETS}
assets=${2:?usage: soak_share.sh QUIRNEL ASSETS}
here=$(cd "$(dirname "$0")" && pwd)
# Seed 20 keeps every game short.
python3 "$here/../../tools/soak.py" "$quirnel" --assets "$assets" --games 14 --seed 20
