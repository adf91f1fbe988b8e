#!/usr/bin/env python3
"""Durability: the bot plays while the process is killed at random disk syncs.

    tools/durability.py QUIRNEL [--kills N] [--seed S] [--lanes L] [--assets DIR]

The records' kill test kills one replayed game at each of its disk syncs in turn (strace's
fault injection sends SIGKILL at the chosen fsync or fdatasync); this run uses the same
means at random moments of autoplay in every mode. Each lane keeps one profile for all its
runs, as a player's phone would: a run plays two games of a random mode with a random seed
and is killed at a random sync. A run that ends before its sync counts as played through,
and that mode's later kill points are drawn from below it; runs go on until the kills are
all made. After every run the profile must open in place (nothing moved aside), every guarded pair must pass its
check, and no best score, level or statistic may be lower than after the run before.
Prints the kills, runs played through and faults; exits 1 on any fault.
"""
import argparse
import concurrent.futures
import glob
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

MODES = ["o0", "o1", "o2", "o3", "h0", "h1", "h2", "h3", "t0", "t1", "t2", "t3", "m10", "slide"]
GAMES_PER_RUN = 2
# Two games of Blocks make a few hundred syncs; Block Slide far fewer.
LATEST_SYNC = 700
EARLIEST_BOUND = 10
# Runs that play through as well as kills; a lane that plays through this often is stuck.
MAX_RUNS_PER_KILL = 20
# value key, check key, guard constant, default value (the store's guarded pairs)
GUARDS = [("c.qv.grvn.ex.q", "c.qv.grvn.ex.p", 104729113, 0),
          ("c.qv.grvn.pl.q", "c.qv.grvn.pl.p", 88172645, 0),
          ("c.qv.grvn.h.q", "c.qv.grvn.h.p", 61357219, 5)]
LEVEL = "c.qv.grvn.pl.q"
COUNTERS = ("c.qv.grvn.stats.pg", "c.qv.grvn.stats.tp", "c.qv.grvn.stats.pd", "c.qv.grvn.stats.pt",
            "c.qv.grvn.stats.cnr1", "c.qv.grvn.stats.cnr2", "c.qv.grvn.stats.cnr3", "c.qv.grvn.stats.cnr4",
            "c.qv.grvn.stats.cnr5")


# LeakSanitizer cannot work under ptrace; leaks are the soak's to find.
TRACED_ENV = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")


def read_profile(quirnel, assets, profile):
    """Opens the store the way the game does and lists it; None and why when it cannot."""
    command = [quirnel, "--headless", "--profile", profile, "--script", "-"] + (["--assets", assets] if assets else [])
    out = subprocess.run(command, input="settings\nquit\n", capture_output=True, text=True, timeout=120)
    moved = glob.glob(os.path.join(profile, "*.broken-*"))
    if moved:
        return None, "the store was moved aside: %s" % [os.path.basename(m) for m in moved]
    try:
        return json.loads(out.stdout.splitlines()[0])["settings"], None
    except (IndexError, ValueError, KeyError):
        return None, "the settings could not be read (exit %d): %s" % (out.returncode, out.stderr[-300:])


def problems_between(before, after):
    found = []
    for value_key, check_key, constant, default in GUARDS:
        value = after.get(value_key, default)
        check = after.get(check_key, constant - 2 * default)
        if value != int((constant - check) / 2):
            found.append("the pair %s / %s fails its check (%d, %d)" % (value_key, check_key, value, check))
    keys = [k for k in before if k.startswith("com.qv.grvn.hscore.")] + [LEVEL] + list(COUNTERS)
    for key in keys:
        if after.get(key, 0) < before.get(key, 0):
            found.append("%s went down from %d to %d" % (key, before[key], after.get(key, 0)))
    return found


def lane(quirnel, assets, work, number, wanted, seed):
    rng = random.Random(seed * 1000 + number)
    profile = os.path.join(work, "lane-%d" % number)
    before, problem = read_profile(quirnel, assets, profile)
    if problem:
        return 0, 0, ["lane %d, fresh profile: %s" % (number, problem)]
    bound = {mode: LATEST_SYNC for mode in MODES}
    kills, finished, faults, run = 0, 0, [], 0
    while kills < wanted and not faults:
        if run >= MAX_RUNS_PER_KILL * max(1, wanted):
            faults.append("lane %d: %d runs made only %d kills" % (number, run, kills))
            break
        mode = rng.choice(MODES)
        game_seed, sync = rng.randrange(1, 1 << 30), rng.randint(1, bound[mode])
        run += 1
        command = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync,fdatasync",
                   "-e", "inject=fsync,fdatasync:signal=SIGKILL:when=%d" % sync,
                   quirnel, "--headless", "--profile", profile, "--autoplay", str(GAMES_PER_RUN),
                   "--mode", mode, "--seed", str(game_seed)] + (["--assets", assets] if assets else [])
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=1800,
                                env=TRACED_ENV)
        where = "lane %d run %d (%s, seed %d, sync %d)" % (number, run, mode, game_seed, sync)
        if result.returncode in (-9, 137):
            kills += 1
        elif result.returncode == 0:
            finished += 1
            bound[mode] = max(EARLIEST_BOUND, sync - 1)
        else:
            faults.append("%s: exited with %d: %s" % (where, result.returncode, result.stderr[-300:]))
        after, problem = read_profile(quirnel, assets, profile)
        if problem:
            faults.append("%s: %s" % (where, problem))
            break
        faults += ["%s: %s" % (where, p) for p in problems_between(before, after)]
        before = after
    return kills, finished, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quirnel")
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--lanes", type=int, default=4)
    parser.add_argument("--assets")
    args = parser.parse_args()
    if not shutil.which("strace"):
        sys.exit("strace is missing (tools/install-deps.sh installs it)")

    work = tempfile.mkdtemp(prefix="quirnel-durability-")
    lanes = max(1, min(args.lanes, args.kills))
    shares = [args.kills // lanes + (1 if i < args.kills % lanes else 0) for i in range(lanes)]
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=lanes) as pool:
            results = list(pool.map(lambda i: lane(args.quirnel, args.assets, work, i, shares[i], args.seed), range(lanes)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    kills = sum(r[0] for r in results)
    finished = sum(r[1] for r in results)
    faults = [f for r in results for f in r[2]]
    print("durability (seed %d): %d kills at random disk syncs on %d profiles, %d more runs played through" %
          (args.seed, kills, lanes, finished))
    for fault in faults:
        print("durability: FAULT: " + fault)
    if faults:
        sys.exit(1)
    print("durability: every profile opened in place with its guarded values sound and nothing gone back")


if __name__ == "__main__":
    main()
