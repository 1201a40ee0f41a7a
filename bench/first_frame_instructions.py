#!/usr/bin/python3
"""Counts the instructions from exec to the first frame (callgrind), and for unicode-examples
where they go, phase by phase. Unlike wall time, the count does not move when other work shares
the machine, so every change to start-up can be judged by it.

The program runs under callgrind with exit-at-first-image.so preloaded, which ends it as soon as
its first image has gone to one of its windows: everything before counts, nothing after. A
phase is the instructions spent inside its functions (callgrind --toggle-collect). Where one
phase runs inside another (fontconfig initialises itself at its first use, wherever that is; the
icon decodes its own PNGs), the inner part is counted once, in the inner phase: a run that
toggles both sets of functions counts the outer phase without the inner one, plus the inner one
outside it, which gives the share inside.

Usage: bench/first_frame_instructions.py BUILD_DIR (on an X display, ideally with a session bus)
"""

import glob
import os
import subprocess
import sys
import tempfile

# The phases of unicode-examples' start-up, each by the functions that do its work.
FONTCONFIG_INIT = ["FcInitLoadConfigAndFonts"]
FONT_DATABASE = ["QFontconfigDatabase::populateFontDatabase*"]
FONT_LOOKUPS = ["QFontconfigDatabase::fontEngine*", "QFontconfigDatabase::resolveFontFamilyAlias*"]
FALLBACK_LIST = ["QFontconfigDatabase::fallbacksForFamily*"]
PNG_DECODES = ["png_read_info", "png_read_image", "png_read_end"]  # none calls another
ICON = ["QIcon::addFile*", "QXcbWindow::setWindowIcon*"]


def count(executable, shim, environment, toggles=(), per_thread=False):
    """Instructions from exec to the first image: all threads', or {thread: count}."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
        if per_thread:
            command.append("--separate-threads=yes")
        if toggles:
            command.append("--collect-atstart=no")
            command += [f"--toggle-collect={function}" for function in toggles]
        subprocess.run(command + [executable], env=dict(environment, LD_PRELOAD=shim),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=300)
        totals = {}
        for path in glob.glob(out + "*"):
            thread = 1
            with open(path) as profile:
                for line in profile:
                    if line.startswith("thread:"):
                        thread = int(line.split()[1])
                    elif line.startswith("totals:"):
                        totals[thread] = totals.get(thread, 0) + int(line.split()[1])
        return totals if per_thread else sum(totals.values())


def phases(executable, shim, environment):
    """(phase, instructions on all threads, on the main thread) of unicode-examples, the rest
    last."""
    def run(*toggles):
        threads = count(executable, shim, environment, [f for group in toggles for f in group],
                        per_thread=True)
        return sum(threads.values()), threads.get(1, 0)

    minus = lambda a, b: [x - y for x, y in zip(a, b)]

    def without(outer, inner, inner_counts):
        # Toggling both counts the outer phase without the inner one, plus the inner one outside
        # it: the share inside is (outer - both + inner) / 2.
        outer_counts, both = run(outer), run(outer, inner)
        inside = [(o - b + i) // 2 for o, b, i in zip(outer_counts, both, inner_counts)]
        return minus(outer_counts, inside)

    total = run()
    init = run(FONTCONFIG_INIT)
    pngs = run(PNG_DECODES)
    icon = run(ICON)
    rows = [
        ("fontconfig initialisation", init),
        ("Qt's font database", without(FONT_DATABASE, FONTCONFIG_INIT, init)),
        ("font look-ups (fontconfig matching, family aliases)",
         without(FONT_LOOKUPS, FONTCONFIG_INIT, init)),
        ("system fallback list", without(FALLBACK_LIST, FONTCONFIG_INIT, init)),
        # the decodes less the icon's share of them
        ("PNG decodes of colour pictographs",
         minus(pngs, minus(icon, without(ICON, PNG_DECODES, pngs)))),
        ("the window icon (its PNGs included)", icon),
    ]
    rest = total
    for _, counts in rows:
        rest = minus(rest, counts)
    rows.append(("the rest: libraries, Qt, X, shaping, glyphs, widgets, painting", rest))
    rows.append(("total", total))
    return rows


def executables(build):
    """The measured program and the reference programs, by name, in a build directory."""
    return {"unicode-examples": f"{build}/app/unicode-examples",
            "plain": f"{build}/bench/bench-plain", "texts": f"{build}/bench/bench-texts",
            "empty": f"{build}/bench/bench-empty"}


def report(build, environment):
    build = os.path.abspath(build)
    shim = f"{build}/bench/exit-at-first-image.so"
    if not os.path.exists(shim):
        sys.exit(f"{shim} is missing: build the target exit-at-first-image")
    programs = executables(build)
    # One run of each outside callgrind first: a fresh system's first program writes fontconfig's
    # caches, which a desktop has long had.
    for executable in programs.values():
        subprocess.run([executable], env=dict(environment, LD_PRELOAD=shim),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
    print("| program | M instructions to the first frame, all threads | of them, main thread |")
    print("|---|---|---|")
    for name, executable in programs.items():
        threads = count(executable, shim, environment, per_thread=True)
        print(f"| {name} | {sum(threads.values()) / 1e6:.1f} | {threads.get(1, 0) / 1e6:.1f} |")
    print("| unicode-examples, phase | M instructions, all threads | of them, main thread |")
    print("|---|---|---|")
    for phase, (everywhere, main_thread) in phases(programs["unicode-examples"], shim, environment):
        print(f"| {phase} | {everywhere / 1e6:.1f} | {main_thread / 1e6:.1f} |")


if __name__ == "__main__":
    sys.exit(report(sys.argv[1] if len(sys.argv) > 1 else "build", os.environ))
