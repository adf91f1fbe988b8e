#!/usr/bin/env bash
# Opens the game window, or explains how to run without a display.
bin="$1"
if [ ! -x "$bin" ]; then echo "The game binary is not built yet ($bin)."; exit 0; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run '$bin --headless --script -' to play by script, or 'xvfb-run $bin' for a virtual screen."
  exit 0
fi
exec "$bin" "${@:2}"
