#!/usr/bin/env python3
"""Soak: the bot plays every mode in turn, game after game, in long-running processes.

    tools/soak.py QUIRNEL [--games N] [--lanes L] [--seed S] [--assets DIR] [--window N]

Meant for the ASan + UBSan build (make soak builds it); any build works. The games are shared
out over up to L processes (lanes) that run side by side, each playing its own seeds in one
process with one profile: game i of the whole soak is seeded S + i - 1 whichever lane plays it. Prints
the figures (games, moves, lines and rows, virtual and wall time, each lane's resident memory
over its first and last games) and fails on a bot fault, a sanitizer report, a leak, or a
lane whose resident memory grew by more than GROWTH_LIMIT between its first and last WINDOW
games. Lanes too short to hold two separate windows print their memory but give no verdict.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

GROWTH_LIMIT = 0.05
MODES = 14  # --mode all plays them in turn
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")
# The sanitizer holds freed blocks back (its quarantine) to catch use after free. The game's
# live heap is about 2 MB, so a quarantine of many megabytes spreads over the allocator's size
# classes and keeps growing the resident set for hundreds of games while the game holds no
# more (16 MB gave +13 % over 420 games with a flat live heap; 1 MB with the default 1 MB
# per-thread cache still +5 % over 2,500, all of it in the first two hundred games). One
# megabyte with a small per-thread cache still catches a use of any of the thousands of
# blocks freed last and leaves the resident set to the game; free pages go back to the
# system so that the allocator's idle pages do not count either.
SANITIZER_OPTIONS = ("halt_on_error=1:detect_leaks=1:quarantine_size_mb=1:thread_local_quarantine_size_kb=64:"
                     "allocator_release_to_os_interval_ms=500:")


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class Lane:
    """One process of the soak: its games, the resident memory after each, its log."""

    def __init__(self, number, first_seed, games):
        self.number, self.first_seed, self.games_asked = number, first_seed, games
        self.games, self.memory, self.code, self.stderr = [], [], None, ""

    def run(self, args, work, env):
        profile = os.path.join(work, "profile-%d" % self.number)
        command = [args.quirnel, "--headless", "--profile", profile, "--autoplay", str(self.games_asked),
                   "--mode", "all", "--seed", str(self.first_seed)]
        if args.assets:
            command += ["--assets", args.assets]
        log_path = os.path.join(work, "stderr-%d" % self.number)
        with open(log_path, "w") as log:
            proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True, env=env)
            for line in proc.stdout:
                try:
                    self.games.append(json.loads(line))
                except ValueError:
                    print("soak: lane %d: not a game's line on standard output: %r" % (self.number, line[:200]))
                    proc.kill()
                    break
                self.memory.append(rss_kb(proc.pid))
                if len(self.games) % 500 == 0:
                    print("soak: lane %d: %d games, %s kB resident" % (self.number, len(self.games), self.memory[-1]),
                          flush=True)
            self.code = proc.wait()
        with open(log_path) as log:
            self.stderr = log.read()
        return self

    def faults(self, window):
        found = []
        if self.code != 0:
            found.append("quirnel exited with %d" % self.code)
        found += [l for l in self.stderr.splitlines() if l.startswith("quirnel: autoplay stopped")]
        if len(self.games) != self.games_asked:
            found.append("%d of %d games played" % (len(self.games), self.games_asked))
        growth = self.growth(window)
        if growth is not None and growth[2] >= window and growth[3] > GROWTH_LIMIT:
            found.append("resident memory grew by %.1f%%" % (100 * growth[3]))
        return ["lane %d: %s" % (self.number, f) for f in found]

    def growth(self, window):
        """(first kB, last kB, games in each window, growth) or None with too few games."""
        known = [m for m in self.memory if m]
        window = min(window, len(known) // 2)
        if window < 1:
            return None
        first = sum(known[:window]) / window
        last = sum(known[-window:]) / window
        return first, last, window, (last - first) / first

    def reports(self):
        return [l for l in self.stderr.splitlines() if any(r in l for r in REPORTS)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quirnel")
    parser.add_argument("--games", type=int, default=10000)
    parser.add_argument("--lanes", type=int, default=1, help="processes playing side by side")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--assets")
    parser.add_argument("--window", type=int, default=100, help="games at each end of a lane compared for memory")
    args = parser.parse_args()
    if args.games < 1 or args.lanes < 1:
        parser.error("--games and --lanes must be at least 1")
    # Every lane but the last plays whole rounds of the fourteen modes, so that game i of the
    # soak is the same mode and seed as in a single process.
    per_lane = -(-args.games // args.lanes)
    per_lane = -(-per_lane // MODES) * MODES
    lanes_count = -(-args.games // per_lane)

    work = tempfile.mkdtemp(prefix="quirnel-soak-")
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = SANITIZER_OPTIONS + env.get("ASAN_OPTIONS", "")
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:" + env.get("UBSAN_OPTIONS", "")
    lanes, seed = [], args.seed
    for number in range(lanes_count):
        games = min(per_lane, args.games - (seed - args.seed))
        lanes.append(Lane(number + 1, seed, games))
        seed += games
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=lanes_count) as pool:
        lanes = list(pool.map(lambda lane: lane.run(args, work, env), lanes))
    wall = time.monotonic() - started
    shutil.rmtree(work, ignore_errors=True)

    games = [g for lane in lanes for g in lane.games]
    modes = sorted({g["mode"] for g in games})
    moves = sum(g["moves"] for g in games)
    clears = sum(g.get("lines", 0) + g.get("rows", 0) for g in games)
    virtual = sum(g["seconds"] for g in games)
    reports = [l for lane in lanes for l in lane.reports()]
    faults = [f for lane in lanes for f in lane.faults(args.window)]
    print("soak: %d games of %d modes in %d lane%s, %d moves, %d lines and rows cleared"
          % (len(games), len(modes), lanes_count, "" if lanes_count == 1 else "s", moves, clears))
    print("soak: %.1f virtual hours in %.0f s of wall time" % (virtual / 3600, wall))
    print("soak: %d sanitizer reports" % len(reports))
    for line in reports[:10]:
        print("  " + line)
    for lane in lanes:
        growth = lane.growth(args.window)
        if growth:
            print("soak: lane %d (seeds %d-%d): resident memory %.0f kB over its first %d games, %.0f kB over its last %d (%+.1f%%)"
                  % (lane.number, lane.first_seed, lane.first_seed + lane.games_asked - 1,
                     growth[0], growth[2], growth[1], growth[2], 100 * growth[3]))
    for fault in faults:
        print("soak: FAULT: " + fault)
    if faults or reports:
        for lane in lanes:
            if lane.faults(args.window) or lane.reports():
                # The host's own lines (ads, services) say nothing about a fault.
                tail = [l for l in lane.stderr.splitlines() if not l.startswith("host:")][-20:]
                print("soak: lane %d, the end of its log:" % lane.number)
                print("\n".join("  | " + l for l in tail))
        sys.exit(1)
    print("soak: no fault")


if __name__ == "__main__":
    main()
