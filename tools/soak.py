#!/usr/bin/env python3
"""Soak: the bot plays every mode in turn, game after game, in one process.

    tools/soak.py QUIRNEL [--games N] [--seed S] [--assets DIR] [--window N]

Meant for the ASan + UBSan build (make soak builds it); any build works. Prints the figures
(games, moves, lines and rows, virtual and wall time, resident memory of the first and last
games) and fails on a bot fault, a sanitizer report, a leak, or resident memory that grew by
more than GROWTH_LIMIT between the first and the last WINDOW games. Runs too short to have
two separate windows of games print the memory but give no verdict on it.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import json
import shutil

GROWTH_LIMIT = 0.05
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quirnel")
    parser.add_argument("--games", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--assets")
    parser.add_argument("--window", type=int, default=100, help="games at each end compared for memory")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quirnel-soak-")
    env = dict(os.environ)
    # Halt at the first report; a small quarantine, so that freed memory held back for
    # use-after-free checks does not pass for growth.
    env["ASAN_OPTIONS"] = "halt_on_error=1:detect_leaks=1:quarantine_size_mb=16:" + env.get("ASAN_OPTIONS", "")
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:" + env.get("UBSAN_OPTIONS", "")
    command = [args.quirnel, "--headless", "--profile", os.path.join(work, "profile"),
               "--autoplay", str(args.games), "--mode", "all", "--seed", str(args.seed)]
    if args.assets:
        command += ["--assets", args.assets]
    log_path = os.path.join(work, "stderr")
    started = time.monotonic()
    games, memory = [], []
    with open(log_path, "w") as log:
        proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True, env=env)
        for line in proc.stdout:
            try:
                games.append(json.loads(line))
            except ValueError:
                print("soak: not a game's line on standard output: %r" % line[:200])
                proc.kill()
                break
            memory.append(rss_kb(proc.pid))
            if len(games) % 500 == 0:
                print("soak: %d games, %s kB resident" % (len(games), memory[-1]), flush=True)
        code = proc.wait()
    wall = time.monotonic() - started
    with open(log_path) as log:
        stderr = log.read()
    shutil.rmtree(work, ignore_errors=True)

    faults = []
    if code != 0:
        faults.append("quirnel exited with %d" % code)
    faults += [l for l in stderr.splitlines() if l.startswith("quirnel: autoplay stopped")]
    reports = [l for l in stderr.splitlines() if any(r in l for r in REPORTS)]
    if len(games) != args.games:
        faults.append("%d of %d games played" % (len(games), args.games))

    modes = sorted({g["mode"] for g in games})
    moves = sum(g["moves"] for g in games)
    clears = sum(g.get("lines", 0) + g.get("rows", 0) for g in games)
    virtual = sum(g["seconds"] for g in games)
    print("soak: %d games of %d modes, %d moves, %d lines and rows cleared" % (len(games), len(modes), moves, clears))
    print("soak: %.1f virtual hours in %.0f s of wall time" % (virtual / 3600, wall))
    print("soak: %d sanitizer reports" % len(reports))
    for line in reports[:10]:
        print("  " + line)

    known = [m for m in memory if m]
    window = min(args.window, len(known) // 2)
    if window >= 1:
        first = sum(known[:window]) / window
        last = sum(known[-window:]) / window
        growth = (last - first) / first
        print("soak: resident memory %.0f kB over the first %d games, %.0f kB over the last %d (%+.1f%%)"
              % (first, window, last, window, 100 * growth))
        if window >= args.window and growth > GROWTH_LIMIT:
            faults.append("resident memory grew by %.1f%%" % (100 * growth))
    for fault in faults:
        print("soak: FAULT: " + fault)
    if faults or reports:
        # The host's own lines (ads, services) say nothing about a fault.
        tail = [l for l in stderr.splitlines() if not l.startswith("host:")][-20:]
        print("\n".join("  | " + l for l in tail))
        sys.exit(1)
    print("soak: no fault")


if __name__ == "__main__":
    main()
