#!/usr/bin/python3
"""Counts the instructions from exec to the first frame (callgrind), and for unicode-examples
where they go, phase by phase. Unlike wall time, the count does not move when other work shares
the machine, so every change to start-up can be judged by it.

The program runs under callgrind with exit-at-first-image.so preloaded, which ends it as soon as
its first image has gone to the X server: everything before counts, nothing after. A phase is
the instructions spent inside its functions (callgrind --toggle-collect). Where one phase runs
inside another (fontconfig initialises itself at its first use, wherever that is; the icon
decodes its own PNGs), the inner part is counted once, in the inner phase: a run that toggles
both sets of functions counts the outer phase without the inner one, plus the inner one outside
it, which gives the share inside.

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
    """(phase, instructions) of one run of unicode-examples, the rest last."""
    run = lambda *toggles: count(executable, shim, environment,
                                  [f for group in toggles for f in group])

    def inside(outer, inner, inner_total):
        # toggling both counts the outer phase without the inner one, plus the inner one outside
        outer_total = run(outer)
        both = run(outer, inner)
        return outer_total, (outer_total - both + inner_total) // 2

    total = count(executable, shim, environment)
    init = run(FONTCONFIG_INIT)
    database, init_in_database = inside(FONT_DATABASE, FONTCONFIG_INIT, init)
    lookups, init_in_lookups = inside(FONT_LOOKUPS, FONTCONFIG_INIT, init)
    fallbacks, init_in_fallbacks = inside(FALLBACK_LIST, FONTCONFIG_INIT, init)
    pngs = run(PNG_DECODES)
    icon, pngs_in_icon = inside(ICON, PNG_DECODES, pngs)
    rows = [
        ("fontconfig initialisation", init),
        ("Qt's font database", database - init_in_database),
        ("font look-ups (fontconfig matching, family aliases)", lookups - init_in_lookups),
        ("system fallback list", fallbacks - init_in_fallbacks),
        ("PNG decodes of colour pictographs", pngs - pngs_in_icon),
        ("the window icon (its PNGs included)", icon),
    ]
    rows.append(("the rest: libraries, Qt, X, shaping, glyphs, widgets, painting",
                 total - sum(value for _, value in rows)))
    return rows, total


def report(build, environment):
    build = os.path.abspath(build)
    shim = f"{build}/bench/exit-at-first-image.so"
    if not os.path.exists(shim):
        sys.exit(f"{shim} is missing: build the target exit-at-first-image")
    programs = {"unicode-examples": f"{build}/app/unicode-examples",
                "plain": f"{build}/bench/bench-plain", "empty": f"{build}/bench/bench-empty"}
    print("| program | M instructions to the first frame, all threads | of them, main thread |")
    print("|---|---|---|")
    for name, executable in programs.items():
        threads = count(executable, shim, environment, per_thread=True)
        print(f"| {name} | {sum(threads.values()) / 1e6:.1f} | {threads.get(1, 0) / 1e6:.1f} |")
    rows, total = phases(programs["unicode-examples"], shim, environment)
    print("| unicode-examples, phase | M instructions |")
    print("|---|---|")
    for phase, value in rows:
        print(f"| {phase} | {value / 1e6:.1f} |")
    print(f"| total | {total / 1e6:.1f} |")


if __name__ == "__main__":
    sys.exit(report(sys.argv[1] if len(sys.argv) > 1 else "build", os.environ))
