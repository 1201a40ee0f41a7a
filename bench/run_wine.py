#!/usr/bin/python3
"""First frame of the Windows program under Wine against a plain Win32 window with the same
controls, texts, fonts and places (bench/win32/plain.cpp), measured as run.py measures the Linux
programs: from the start of `wine PROGRAM` to the first paint of the window (X DAMAGE, no window
manager), runs alternating after a warm-up round, the ratio taken within each round.

Usage, with a Wine prefix and a Wine server of its own kept up for the whole run:
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \\
      sh tools/wine-session.sh /usr/bin/python3 bench/run_wine.py build-windows [--rounds N]
"""

import argparse
import os
import statistics
import sys

from Xlib import display as xdisplay

from run import first_frame


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {"unicode-examples.exe": ["wine", f"{build}/app/unicode-examples.exe"],
                "plain Win32": ["wine", f"{build}/bench/win32/bench-plain-win32.exe"]}
    environment = dict(os.environ)
    keeper = xdisplay.Display()  # the X server resets whenever its last client leaves
    for command in programs.values():
        first_frame(command, environment)
    rows = [{name: first_frame(command, environment) for name, command in programs.items()}
            for _ in range(args.rounds)]
    keeper.close()
    print(f"{args.rounds} rounds under Wine")
    print("| program | first frame (ms) | CPU (ms) |")
    print("|---|---|---|")
    for name in programs:
        frame = statistics.median(row[name][0] for row in rows) * 1000
        cpu = statistics.median(row[name][2] for row in rows) * 1000
        print(f"| {name} | {frame:.1f} | {cpu:.0f} |")
    ratio = statistics.median(row["unicode-examples.exe"][0] / row["plain Win32"][0]
                              for row in rows)
    print(f"unicode-examples.exe / plain Win32 (median of per-round ratios): first frame "
          f"{ratio:.2f}")


if __name__ == "__main__":
    sys.exit(main())
