#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, only when one is missing.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libexpat1-dev libpng-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  xvfb xauth strace x11-utils  # xprop reads the window's icon in the window tests
  xfonts-base  # the X core fonts a message box under Xvfb draws with
  clang libclang-rt-14-dev
  fonts-dejavu-core
  openjdk-17-jdk-headless  # jni.h, libjvm and javac for the JNI library and its test
)
# The end-to-end scripts drive the game from python3; any python3 on the PATH will do.
command -v python3 >/dev/null 2>&1 || packages+=(python3)
# Checking the .deb: lintian, when the package lists carry it.
# appstreamcli validates the metainfo software centres read.
if [ "${1:-}" = "--package" ]; then
  packages+=(appstream)
  apt-cache show lintian >/dev/null 2>&1 && packages+=(lintian)
fi
if [ "${1:-}" = "--assets" ]; then
  packages+=(libcairo2-dev libmp3lame-dev)
  # Any node with npm will do (some machines carry one that is not Debian's).
  command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
