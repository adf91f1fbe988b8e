#!/usr/bin/env bash
# The durability run's share in CI: eight autoplay runs on four profiles, each killed at a
# random disk sync, the records checked after each. `make durability` runs 1,000.
# Usage: durability_share.sh QUIRNEL ASSETS
set -euo pipefail
quirnel=${1:?usage: durability_share.sh QUIRNEL ASSETS}
assets=${2:?usage: durability_share.sh QUIRNEL ASSETS}
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/../../tools/durability.py" "$quirnel" --assets "$assets" --kills 8 --lanes 4 --seed "$RANDOM"
