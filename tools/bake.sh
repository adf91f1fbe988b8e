#!/usr/bin/env bash
# Rebakes the game's content into assets/ and the contact sheet into docs/;
# mock-up screens for judging the set in place go to tools/baker/build/mockups.
# Needs Cairo, LAME and (only when the fonts are missing) npm: see `make assets`.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
assets="$root/assets"
fonts="$assets/fonts"
build="$root/tools/baker/build"

# The two Titillium Web faces come from their npm package (SIL Open Font License).
if [ ! -f "$fonts/TitilliumWeb-Bold.ttf" ] || [ ! -f "$fonts/TitilliumWeb-Regular.ttf" ] || [ ! -f "$fonts/OFL.txt" ]; then
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm install --silent --no-audit --no-fund --no-save @expo-google-fonts/titillium-web >/dev/null)
  pkg="$tmp/node_modules/@expo-google-fonts/titillium-web"
  mkdir -p "$fonts"
  cp "$pkg/700Bold/TitilliumWeb_700Bold.ttf" "$fonts/TitilliumWeb-Bold.ttf"
  cp "$pkg/400Regular/TitilliumWeb_400Regular.ttf" "$fonts/TitilliumWeb-Regular.ttf"
  cp "$pkg/LICENSE_FONT" "$fonts/OFL.txt"
fi

cmake -S "$root/tools/baker" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p "$root/docs" "$build/mockups"
"$build/quirnel_baker" "$assets" "$root/docs/contact_sheet.png" "$build/mockups"
