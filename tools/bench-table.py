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


def spawn(args, env=None, stdin=None, profile=None):
    # A returning player: the first screen is the title, not the consent screen.
    profile = profile or tempfile.mkdtemp(prefix="quirnel-bench-")
    return subprocess.Popen([GAME, "--profile", profile, "--host", "first_open=0"] + args, env=env, stdin=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def reap(process):
    """Waits for the process; its own peak resident memory in MB."""
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return usage.ru_maxrss / 1024


def headless_launch(warm=False):
    """Start to a saved screenshot of the first frame (the whole run, PNG encoding included),
    and peak memory. Warm: every run after a first one on the same profile, whose cache holds
    the decoded sprite sheets."""
    times, peaks = [], []
    shot = os.path.join(tempfile.mkdtemp(), "first.png")
    profile = tempfile.mkdtemp(prefix="quirnel-bench-") if warm else None
    if warm:
        reap(spawn(["--headless", "--screenshot", shot, "--after", "0"], profile=profile))
    for _ in range(RUNS):
        start = time.monotonic()
        p = spawn(["--headless", "--screenshot", shot, "--after", "0"], profile=profile)
        peaks.append(reap(p))
        times.append((time.monotonic() - start) * 1e3)
    return statistics.median(times), max(peaks)


class Driver:
    """The game in a window, driven through its script interface."""

    def __init__(self, args, env, profile=None):
        self.start = time.monotonic()
        self.p = spawn(["--script", "-"] + args, env=env, stdin=subprocess.PIPE, profile=profile)

    def ask(self, command):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        return self.p.stdout.readline()

    def quit(self):
        self.ask("quit")
        self.p.stdin.close()
        return reap(self.p)


def window_launch(env, warm=False):
    """Start to the answer of the first frame, which has been drawn and shown by then. Warm:
    as for headless_launch."""
    times, peaks = [], []
    profile = tempfile.mkdtemp(prefix="quirnel-bench-") if warm else None
    if warm:
        d = Driver(["--window", SMALL], env, profile)
        d.ask("wait 1")
        d.quit()
    for _ in range(RUNS):
        d = Driver(["--window", SMALL], env, profile)
        d.ask("frames 1")
        times.append((time.monotonic() - d.start) * 1e3)
        d.ask("wait 1")
        peaks.append(d.quit())
    return statistics.median(times), max(peaks)


class Usage:
    """A process's CPU and context switches (every thread's) at one moment. The CPU between two
    moments is each thread's time on a core to the nanosecond (schedstat) where the same
    threads ran throughout: the clock ticks of /proc/PID/stat come 10 ms apart, as coarse as a
    still window's whole use over the seconds measured. Where a thread came or went between
    them (the kernel keeps no schedstat of an ended one), the ticks count."""

    def __init__(self, pid):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        self.ticked = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        self.switches, self.timed, self.tasks = 0, 0, set()
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/status") as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            self.switches += int(line.split()[1])
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    self.timed += int(f.read().split()[0]) / 1e9
                self.tasks.add(task)
            except FileNotFoundError:
                self.tasks.add(None)  # a thread that ended meanwhile, or no schedstat

    def seconds_since(self, earlier):
        same = self.tasks == earlier.tasks and None not in self.tasks
        return self.timed - earlier.timed if same else self.ticked - earlier.ticked


def idle_window(args, env):
    """Share of one core a still window uses after it has settled, and how often it wakes."""
    p = spawn(args + ["--window", SMALL], env=env)
    time.sleep(2)
    before = Usage(p.pid)
    time.sleep(IDLE_SECONDS)
    after = Usage(p.pid)
    p.terminate()
    reap(p)
    return 100.0 * after.seconds_since(before) / IDLE_SECONDS, (after.switches - before.switches) / IDLE_SECONDS


def _pieces(d):
    return json.loads(d.ask("find type=GorvanTileSeq")).get("nodes", [])


def _held(d):
    """The piece lifted out of its slot (drawn above the others), or None."""
    lifted = [n for n in _pieces(d) if n.get("z", 0) > 20]
    return lifted[0] if lifted else None


def _presented(d):
    return json.loads(d.ask("presented"))["presented"]


def held_drag(env, window, renderer, frames):
    """A Blocks piece really held under the finger and moved every frame: frames shown a
    second (counted presents over wall time) and CPU milliseconds a shown frame. None when the
    run did not measure its case (nothing held, or frames not shown)."""
    d = Driver(["--mode", "o1", "--seed", "5", "--window", window, "--renderer", renderer], env)
    d.ask("wait 1.5")
    slots = sorted((n for n in _pieces(d) if n.get("z") == 20), key=lambda n: n["x"])
    if not slots:
        d.quit()
        return None
    x, y = slots[0]["x"], slots[0]["y"]
    d.ask(f"down {x} {y}")
    d.ask("frames 30")
    if not _held(d):
        d.quit()
        return None
    # Back and forth over the board, a new place every frame.
    path = []
    for i in range(frames):
        t = (i % 120) / 60.0
        t = t if t <= 1 else 2 - t
        path.append((200 + 560 * t, 500 + 500 * t + 3 * (i % 2)))
    presented0 = _presented(d)
    before = Usage(d.p.pid)
    start = time.monotonic()
    d.p.stdin.write("".join(f"move {px:.1f} {py:.1f}\nframes 1\n" for px, py in path))
    d.p.stdin.flush()
    for _ in range(2 * frames):
        d.p.stdout.readline()
    elapsed = time.monotonic() - start
    cpu = Usage(d.p.pid).seconds_since(before)
    shown = _presented(d) - presented0
    piece = _held(d)
    still_held = piece is not None and abs(piece["x"] - path[-1][0]) < 60
    d.quit()
    if not still_held or shown < frames * 0.9:
        return None
    return shown / elapsed, 1000.0 * cpu / shown


def _hand_place(d):
    """Where the tutorial hand is (pressing or not), or None."""
    for frame in ("tHand.png", "tHand2.png"):
        nodes = [n for n in json.loads(d.ask(f"find frame={frame}")).get("nodes", []) if n.get("visible")]
        if nodes:
            return nodes[0]["x"], nodes[0]["y"]
    return None


def _hand_moving(d):
    """The hand is shown and in a new place a moment later (it rests only while pressing)."""
    places = []
    for _ in range(4):
        places.append(_hand_place(d))
        d.ask("wait 0.25")
    return None not in places and len(set(places)) > 1


def tutorial_hand(env):
    """A first Make 10 screen, the tutorial hand moving over a still board: share of a core,
    and frames shown a second (the hand must be seen moving and frames shown for the figure
    to mean anything)."""
    d = Driver(["--mode", "m10", "--window", SMALL], env)
    d.ask("wait 1.5")
    moving = _hand_moving(d)
    presented0 = _presented(d)
    before = Usage(d.p.pid)
    start = time.monotonic()
    d.ask(f"wait {IDLE_SECONDS}")
    elapsed = time.monotonic() - start
    cpu = Usage(d.p.pid).seconds_since(before)
    shown = _presented(d) - presented0
    moving = moving and _hand_moving(d)
    d.quit()
    if shown < 10 or not moving:
        return None
    return 100.0 * cpu / elapsed, shown / elapsed


def start_xvfb():
    if os.environ.get("DISPLAY"):
        return None, os.environ["DISPLAY"]
    read, write = os.pipe()
    try:
        # A desktop's X server never resets between two launches (its window manager stays
        # connected); a bare Xvfb resets when its last client leaves, and the next launch
        # would wait for that.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "2160x2160x24", "-nolisten", "tcp",
                                 "-noreset"],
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
        ("Place + find lines, every line completes, or dense random (o / h / t)", kinds("BM_PlaceAndFindLinesWorst"),
         "5 µs"),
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
    touch = results.get("BM_TouchDown")
    rows.append(("Touch-down and lift, Blocks game",
                 f"{micro(touch):.1f} µs, {touch['allocations']:.0f} allocations" if touch else "n/a", "-"))
    frame = results.get("BM_FrameWith1000AnimatedNodes")
    rows.append(("Headless frame, 1,000 animated nodes", cell(micro(frame), "µs", 0) if frame else "n/a", "-"))

    launch_ms, peak_mb = headless_launch()
    rows.append(("Launch to saved first-frame screenshot, headless", cell(launch_ms, "ms", 0), "150 ms"))
    rows.append(("Peak memory, headless, with screenshot", cell(peak_mb, "MB"), "48 MB"))
    warm_ms, _ = headless_launch(warm=True)
    rows.append(("Second launch to saved screenshot, headless", cell(warm_ms, "ms", 0), "60 ms"))

    xvfb, display = start_xvfb()
    if display:
        env = dict(os.environ, DISPLAY=display)
        launch_ms, peak_mb = window_launch(env)
        warm_ms, _ = window_launch(env, warm=True)
        idle_cpu, idle_wakes = idle_window([], env)
        game_cpu, _ = idle_window(["--mode", "o1"], env)
        rows += [
            ("Launch to first frame, 540 × 960 window", cell(launch_ms, "ms", 0), "150 ms"),
            ("Second launch to first frame, 540 × 960 window", cell(warm_ms, "ms", 0), "80 ms"),
            ("Peak memory, 540 × 960 window", cell(peak_mb, "MB"), "70 MB"),
            ("Idle window CPU, title", cell(idle_cpu, "% of a core", 2), "0.05 %"),
            ("Idle window wake-ups, title", cell(idle_wakes, "a second"), "5 a second"),
            ("Idle window CPU, Blocks game", cell(game_cpu, "% of a core", 2), "5 %"),
        ]
        hand = tutorial_hand(env)
        rows.append(("Tutorial hand moving, Make 10, 540 × 960",
                     f"{hand[0]:.1f} % of a core at {hand[1]:.0f} fps" if hand else "n/a: no moving hand shown", "5 %"))
        for renderer, window, label, target in (("software", SMALL, "software, 540 × 960", "60 fps, 5 ms"),
                                                ("software", LARGE, "software, 1080 × 1920", "60 fps, 12 ms"),
                                                ("gl", LARGE, "OpenGL, 1080 × 1920", "60 fps")):
            drag = held_drag(env, window, renderer, 180)
            figure = f"{drag[0]:.1f} fps, {drag[1]:.1f} ms CPU a frame" if drag else "n/a: no piece held"
            rows.append((f"Held drag, {label}", figure, target))
        pacing = held_drag(env, SMALL, "software", 300)
        rows.append(("Frame pacing, held drag, 300 frames", cell(pacing[0] if pacing else None, "fps", 2), "60.00 fps"))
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
