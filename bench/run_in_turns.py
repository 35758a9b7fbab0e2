#!/usr/bin/env python3
"""Times wadroll against the calls and writes of its size in turns, warm cache: each round runs
the floor, bench_calls_floor of the plain-text size, wadroll plain text, bench_calls_floor of the
HTML size and wadroll HTML one after the other, so that a busy machine slows both sides of a
ratio alike. Prints the median wall times and the median over the rounds of each round's ratio.

Usage: bench/run_in_turns.py BUILD-DIR ROUNDS-20000 ROUNDS-200000 [OTHER-CALLS-FLOOR]
OTHER-CALLS-FLOOR: another build of bench_calls_floor, also timed (plain-text size) each round.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = {20000: int(sys.argv[2]), 200000: int(sys.argv[3])}
    other = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
    work = tempfile.mkdtemp(prefix="wadroll-turns-")
    try:
        subprocess.run([f"{build}/bench/bench_generate", work, "20000"], check=True,
                       stdout=subprocess.DEVNULL)
        os.chdir(work)
        for listed, entries in (("list.lst", 20000), ("list10.lst", 200000)):
            measure(build, other, listed, entries, rounds[entries])
    finally:
        shutil.rmtree(work)


def run(command):
    for output in ("out.txt", "out.htm"):
        if os.path.exists(output):
            os.remove(output)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def measure(build, other, listed, entries, rounds):
    run([f"{build}/wadroll", listed, "out.txt"])
    text = os.path.getsize("out.txt") // entries
    run([f"{build}/wadroll", listed, "out.htm"])
    html = os.path.getsize("out.htm") // entries
    programs = {
        "floor": [f"{build}/bench/bench_floor", listed],
        "calls, plain-text size": [f"{build}/bench/bench_calls_floor", listed, str(text), "out.txt"],
        "wadroll, plain text": [f"{build}/wadroll", listed, "out.txt"],
        "calls, HTML size": [f"{build}/bench/bench_calls_floor", listed, str(html), "out.htm"],
        "wadroll, HTML": [f"{build}/wadroll", listed, "out.htm"],
    }
    if other:
        programs["other calls, plain-text size"] = [other, listed, str(text), "out.txt"]
    times = {name: [] for name in programs}
    for _ in range(rounds):
        for name, command in programs.items():
            times[name].append(run(command))
    medians = {name: statistics.median(values) for name, values in times.items()}

    def per_round(a, b):
        return statistics.median(x / y for x, y in zip(times[a], times[b]))

    print(f"{entries} entries, {rounds} rounds, median wall times: " +
          ", ".join(f"{name} {value * 1000:.1f} ms" for name, value in medians.items()))
    print(f"  wadroll / calls and writes of its size, median of the rounds' ratios: "
          f"{per_round('wadroll, plain text', 'calls, plain-text size'):.3f} (plain text), "
          f"{per_round('wadroll, HTML', 'calls, HTML size'):.3f} (HTML)")
    line = (f"  calls and writes / floor: {per_round('calls, plain-text size', 'floor'):.3f} "
            f"(plain-text size), {per_round('calls, HTML size', 'floor'):.3f} (HTML size)")
    if other:
        line += f"; other calls / floor: {per_round('other calls, plain-text size', 'floor'):.3f}"
    print(line)


if __name__ == "__main__":
    main()
