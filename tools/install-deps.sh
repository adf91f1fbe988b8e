#!/usr/bin/env bash
# Installs the Debian packages a task needs, only when one is missing; quiet and quick when
# everything is already there. With no flag: what building and playing the game need.
#   --test     also the test and benchmark tools (make test, make build, CI)
#   --package  also what checks the .deb (appstreamcli; lintian when the lists carry it)
#   --assets   also the asset baker's packages
#   --print    list the packages the other flags ask for, one a line, and install nothing
# Runs one at a time on a machine: `make play` and `make test` side by side both call it.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsqlite3-dev libexpat1-dev libpng-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth strace
  x11-utils  # xprop reads the window's icon in the window tests
  openbox    # the window tests run with and without a window manager
  xfonts-base  # the X core fonts a message box under Xvfb draws with
  clang libclang-rt-14-dev
  fonts-dejavu-core
  openjdk-17-jdk-headless  # jni.h, libjvm and javac for the JNI library and its test
)
print=0
for flag in "$@"; do
  case "$flag" in
    --test) packages+=("${test_packages[@]}")
      # The end-to-end scripts drive the game from python3; any python3 on the PATH will do.
      command -v python3 >/dev/null 2>&1 || packages+=(python3) ;;
    --package) packages+=(appstream)
      apt-cache show lintian >/dev/null 2>&1 && packages+=(lintian) ;;
    # The web page's tests: Chromium driven by playwright-core from npm.
    --web-test) packages+=(chromium)
      command -v npm >/dev/null 2>&1 || packages+=(nodejs npm) ;;
    --assets) packages+=(libcairo2-dev libmp3lame-dev)
      # Any node with npm will do (some machines carry one that is not Debian's).
      command -v npm >/dev/null 2>&1 || packages+=(nodejs npm) ;;
    --print) print=1 ;;
    *) echo "install-deps.sh: unknown flag '$flag'" >&2; exit 2 ;;
  esac
done
if [ "$print" -eq 1 ]; then printf '%s\n' "${packages[@]}"; exit 0; fi

# apt takes one installer at a time: the second waits here, then finds nothing missing.
exec 9>"${TMPDIR:-/tmp}/quirnel-install-deps.lock"
flock 9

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
