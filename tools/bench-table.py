#!/usr/bin/env python3
"""Runs every benchmark program and measures the real executable, then prints one table with
each target beside its figure. `make bench` calls it with the build folder.

Window figures run the game in a real window: on the display given, else under an Xvfb of
its own (skipped when there is none). Timings are medians of a few runs; on a shared machine
expect noise, which is why the core count and load are printed with the table."""

import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
GAME = os.path.join(BUILD, "quirnel")
RUNS = 5
IDLE_SECONDS = 5
# Window sizes for the busy animation: a laptop screen's default, and a tall one's.
SMALL, LARGE = "540x960", "1080x1920"
# The board benchmarks' labels are the board kind and mode; these name the kinds.
KINDS = (("o", "square"), ("h", "hexagonal"), ("t", "triangular"))


def run_benchmarks():
    results = {}
    folder = os.path.join(BUILD, "bench")
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not name.startswith("bench_") or not os.access(path, os.X_OK):
            continue
        out = subprocess.run([path, "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name", "median") == "median":
                results[b.get("run_name", b["name"])] = b
    return results


def micro(b):
    """The median where the benchmark gives one (a counter, or the aggregate of repetitions)."""
    if "median_us" in b:
        return b["median_us"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale


def worst_by_kind(results, prefix):
    """Slowest board of each kind for the benchmarks whose name starts with prefix."""
    figures = []
    for kind, _ in KINDS:
        times = [micro(b) for n, b in results.items() if n.startswith(prefix) and b.get("label", "").startswith(kind)]
        figures.append(max(times) if times else float("nan"))
    return figures


def spawn(args, env=None, stdin=None):
    # A returning player: the first screen is the title, not the consent screen.
    profile = tempfile.mkdtemp(prefix="quirnel-bench-")
    return subprocess.Popen([GAME, "--profile", profile, "--host", "first_open=0"] + args, env=env, stdin=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def reap(process):
    """Waits for the process; its own peak resident memory in MB."""
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return usage.ru_maxrss / 1024


def headless_launch():
    """Start to a saved screenshot of the first frame (the whole run, PNG encoding included),
    and peak memory."""
    times, peaks = [], []
    shot = os.path.join(tempfile.mkdtemp(), "first.png")
    for _ in range(RUNS):
        start = time.monotonic()
        p = spawn(["--headless", "--screenshot", shot, "--after", "0"])
        peaks.append(reap(p))
        times.append((time.monotonic() - start) * 1e3)
    return statistics.median(times), max(peaks)


class Driver:
    """The game in a window, driven through its script interface."""

    def __init__(self, args, env):
        self.start = time.monotonic()
        self.p = spawn(["--script", "-"] + args, env=env, stdin=subprocess.PIPE)

    def ask(self, command):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        return self.p.stdout.readline()

    def quit(self):
        self.ask("quit")
        self.p.stdin.close()
        return reap(self.p)


def window_launch(env):
    """Start to the answer of the first frame, which has been drawn and shown by then."""
    times, peaks = [], []
    for _ in range(RUNS):
        d = Driver(["--window", SMALL], env)
        d.ask("frames 1")
        times.append((time.monotonic() - d.start) * 1e3)
        d.ask("wait 1")
        peaks.append(d.quit())
    return statistics.median(times), max(peaks)


def idle_cpu(args, env):
    """Share of one core the still window uses, after it has settled."""
    p = spawn(args + ["--window", SMALL], env=env)
    time.sleep(2)
    cpu0 = _cpu_seconds(p.pid)
    time.sleep(IDLE_SECONDS)
    cpu1 = _cpu_seconds(p.pid)
    p.terminate()
    reap(p)
    return 100.0 * (cpu1 - cpu0) / IDLE_SECONDS


def _cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def busy_fps(env, window):
    """Frames a second while a piece is dragged across the board: every frame changes."""
    d = Driver(["--mode", "o1", "--window", window], env)
    d.ask("wait 1.5")
    seconds = 3
    start = time.monotonic()
    d.ask(f"drag 480 300 200 1000 {seconds}")
    fps = seconds * 60 / (time.monotonic() - start)
    d.quit()
    return fps


def paced_fps(env):
    d = Driver(["--window", SMALL], env)
    d.ask("frames 30")
    frames = 300
    start = time.monotonic()
    d.ask(f"frames {frames}")
    fps = frames / (time.monotonic() - start)
    d.quit()
    return fps


def start_xvfb():
    if os.environ.get("DISPLAY"):
        return None, os.environ["DISPLAY"]
    read, write = os.pipe()
    try:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "2160x2160x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        return None, None
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def cell(value, unit, digits=1):
    if value is None or value != value:
        return "n/a"
    return f"{value:.{digits}f} {unit}".strip()


def main():
    rows = []
    results = run_benchmarks()

    def kinds(prefix):
        figures = worst_by_kind(results, prefix)
        return " / ".join(f"{f:.2f}" for f in figures) + " µs"

    rows += [
        ("Fit anywhere, 3 pieces, nothing fits (o / h / t)", kinds("BM_FitAnywhereWorst"), "10 µs"),
        ("Fit anywhere, 3 pieces, typical (o / h / t)", kinds("BM_FitAnywhereTypical"), "10 µs"),
        ("Place + find lines, every line completes (o / h / t)", kinds("BM_PlaceAndFindLinesWorst"), "5 µs"),
        ("Place + find lines, one line (o / h / t)", kinds("BM_PlaceAndFindLinesTypical"), "5 µs"),
    ]
    for name, label, target in (("BM_DropFrame", "Drop frame, profile on disk", "1 ms"),
                                ("BM_GameOverFrame", "Game-over frame, profile on disk", "1 ms")):
        b = next((b for n, b in results.items() if n.startswith(name)), None)
        rows.append((label, cell(micro(b) / 1e3, "ms", 2) if b else "n/a", target))
    for name, label in (("BM_DecodeSheet/100", "Decode a 2048 × 2048 sprite sheet, whole"),
                        ("BM_DecodeSheet/50", "Decode a 2048 × 2048 sprite sheet, top half"),
                        ("BM_EncodeScreenshot", "Encode a 1080 × 1920 screenshot")):
        b = next((b for n, b in results.items() if n.startswith(name)), None)
        rows.append((label, cell(micro(b) / 1e3, "ms", 1) if b else "n/a", "-"))
    frame = results.get("BM_FrameWith1000AnimatedNodes")
    rows.append(("Headless frame, 1,000 animated nodes", cell(micro(frame), "µs", 0) if frame else "n/a", "-"))

    launch_ms, peak_mb = headless_launch()
    rows.append(("Launch to saved first-frame screenshot, headless", cell(launch_ms, "ms", 0), "150 ms"))
    rows.append(("Peak memory, headless, with screenshot", cell(peak_mb, "MB"), "48 MB"))

    xvfb, display = start_xvfb()
    if display:
        env = dict(os.environ, DISPLAY=display)
        software = dict(env, SDL_RENDER_DRIVER="software")
        launch_ms, peak_mb = window_launch(env)
        rows += [
            ("Launch to first frame, 540 × 960 window", cell(launch_ms, "ms", 0), "150 ms"),
            ("Peak memory, 540 × 960 window", cell(peak_mb, "MB"), "120 MB"),
            ("Idle window CPU, title", cell(idle_cpu([], env), "% of a core"), "5 %"),
            ("Idle window CPU, Blocks game", cell(idle_cpu(["--mode", "o1"], env), "% of a core"), "5 %"),
            ("Busy animation, software renderer, 540 × 960", cell(busy_fps(software, SMALL), "fps"), "60 fps"),
            ("Busy animation, software renderer, 1080 × 1920", cell(busy_fps(software, LARGE), "fps"), "60 fps"),
            ("Busy animation, OpenGL renderer, 1080 × 1920", cell(busy_fps(env, LARGE), "fps"), "60 fps"),
            ("Frame pacing", cell(paced_fps(env), "fps", 2), "60.00 fps"),
        ]
    else:
        rows.append(("Window figures", "skipped: no display and no Xvfb", "-"))
    if xvfb:
        xvfb.terminate()
        xvfb.wait()

    load = os.getloadavg()[0]
    print(f"Quirnel benchmarks: {os.cpu_count()} cores, load {load:.1f}, medians of {RUNS} runs where repeated")
    widths = [max(len(r[i]) for r in rows + [("Measure", "Figure", "Target")]) for i in range(3)]
    line = "| " + " | ".join("{:<%d}" % w for w in widths) + " |"
    print(line.format("Measure", "Figure", "Target"))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line.format(*r))


if __name__ == "__main__":
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    main()
