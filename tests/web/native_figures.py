#!/usr/bin/env python3
"""The native build's figures that the page's bench prints beside its own, measured as
`make bench` measures them (tools/bench-table.py): first frame, memory, a held drag and an
idle title, in a window under an Xvfb of its own. One JSON object on stdout; a figure that
could not be measured is null.

Usage: native_figures.py BUILD_DIR"""

import importlib.util
import json
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
source = importlib.util.spec_from_file_location("bench_table", os.path.join(here, "..", "..", "tools", "bench-table.py"))
table = importlib.util.module_from_spec(source)
source.loader.exec_module(table)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    table.BUILD = build
    table.GAME = os.path.join(build, "quirnel")
    figures = {}
    launch_ms, peak_mb = table.headless_launch()
    figures["headless_first_frame_ms"] = launch_ms
    figures["headless_peak_mb"] = peak_mb
    xvfb, display = table.start_xvfb()
    try:
        if display:
            env = dict(os.environ, DISPLAY=display)
            launch_ms, peak_mb = table.window_launch(env)
            figures["window_first_frame_ms"] = launch_ms
            figures["window_peak_mb"] = peak_mb
            figures["idle_title_cpu_percent"], _ = table.idle_window([], env)
            # The page's canvas at a phone's pixel ratio is about this many pixels.
            for renderer in ("software", "gl"):
                drag = table.held_drag(env, table.LARGE, renderer, 180)
                figures[f"drag_{renderer}_fps"] = drag[0] if drag else None
                figures[f"drag_{renderer}_cpu_ms"] = drag[1] if drag else None
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print(json.dumps(figures))


if __name__ == "__main__":
    main()
