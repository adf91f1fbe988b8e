#!/usr/bin/env bash
# Checks the .deb a Release build made: what it installs, that the binary names no path of
# the build machine, that its AppStream metainfo validates, and lintian's verdict when
# lintian is installed.
# Usage: tools/check-package.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-package.sh BUILD_DIR}
deb=$(ls "$build"/quirnel_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no .deb in $build" >&2; exit 1; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)

contents=$(dpkg-deb -c "$deb")
for f in ./usr/games/quirnel ./usr/share/quirnel/assets/mapreg ./usr/share/quirnel/assets/fonts/OFL.txt \
         ./usr/share/applications/quirnel.desktop ./usr/share/icons/hicolor/256x256/apps/quirnel.png \
         ./usr/share/doc/quirnel/copyright ./usr/share/doc/quirnel/changelog.gz ./usr/share/man/man6/quirnel.6.gz \
         ./usr/share/metainfo/invalid.quirnel.quirnel.metainfo.xml; do
  grep -q " $f\$" <<<"$contents" || { echo "$deb lacks $f" >&2; exit 1; }
done

# The mixer is loaded at run time, where shlibdeps cannot see it: without it the game is mute.
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-mixer-2.0-0" || { echo "$deb does not depend on the sound mixer" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
for path in "$source_dir" "$(cd "$build" && pwd)"; do
  if grep -q -a -F "$path" "$work/usr/games/quirnel"; then
    echo "the packaged binary names $path" >&2
    exit 1
  fi
done

# What software centres read: the metainfo, beside the launcher entry and icon it names.
appstreamcli validate-tree --no-net "$work" || { echo "appstreamcli found faults in $deb" >&2; exit 1; }

if command -v lintian >/dev/null 2>&1; then
  # Errors fail the check; warnings are printed for the release notes.
  lintian --tag-display-limit 0 "$deb" | tee "$work/lintian" || true
  if grep -q '^E:' "$work/lintian"; then echo "lintian found errors in $deb" >&2; exit 1; fi
fi
echo "package ok: $deb ($(stat -c %s "$deb") bytes)"
