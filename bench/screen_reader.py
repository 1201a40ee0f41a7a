#!/usr/bin/python3
"""How fast a screen reader gets the edit box's text over AT-SPI once it holds 80,000 characters
(50,000 x U+263F, 10,000 x U+1F680, 20,000 x "z"), for unicode-examples and the plain-Qt
program. Runs in an X session with the accessibility bus (tools/x-session.sh).

Usage: bench/screen_reader.py BUILD_DIR [--repeats N]
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "e2e"), os.path.join(HERE, "..", "tests", "common")]
os.environ.setdefault("SCREENSHOT_DIR", tempfile.gettempdir())
os.environ.setdefault("UNICODE_EXAMPLES", "")

import pyatspi  # noqa: E402
from atspi_reader import Program  # noqa: E402
from user import LONG_MIXED_TEXT as TEXT, clipboard_holding, run, wait_for  # noqa: E402

UTF16_LENGTH = len(TEXT.encode("utf-16-le")) // 2


def milliseconds(call, repeats):
    """Median and worst time of the answers, or None when one never came: libatspi gives up
    after its reply timeout, as a screen reader would."""
    times = []
    for _ in range(repeats):
        started = time.perf_counter()
        try:
            call()
        except Exception:  # noqa: BLE001 - GLib.GError, for a timeout
            return None
        times.append((time.perf_counter() - started) * 1000)
    return statistics.median(times), max(times)


def shown(result):
    return "no reply" if result is None else f"{result[0]:.0f} / {result[1]:.0f} ms"


def pasted(text):
    """The edit box's character count once it holds TEXT; a busy program may not answer."""
    try:
        count = text.characterCount
    except Exception:  # noqa: BLE001 - AT-SPI's timeouts come as several kinds
        return None
    return count if count in (len(TEXT), UTF16_LENGTH) else None


def measure(executable, repeats):
    with Program(executable=executable) as program:
        program.window()
        text = program.control(pyatspi.ROLE_TEXT).queryText()
        program.click(pyatspi.ROLE_TEXT)
        with clipboard_holding(TEXT):
            run("xdotool", "key", "ctrl+a", "ctrl+v", "End")
            count = wait_for(lambda: pasted(text), 120, "the pasted text")
        return {"CharacterCount": milliseconds(lambda: text.characterCount, repeats),
                "GetText, whole": milliseconds(lambda: text.getText(0, -1), repeats),
                "GetTextAtOffset, last character": milliseconds(
                    lambda: text.getTextAtOffset(count - 1, pyatspi.TEXT_BOUNDARY_CHAR),
                    repeats),
                "characters counted": count}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--repeats", type=int, default=5)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {"unicode-examples": f"{build}/app/unicode-examples",
                "plain": f"{build}/bench/bench-plain"}
    results = {name: measure(path, args.repeats) for name, path in programs.items()}
    print("| AT-SPI, 80,000 characters: median / worst | " + " | ".join(programs) + " |")
    print("|---|" + "---|" * len(programs))
    for question in ("CharacterCount", "GetText, whole", "GetTextAtOffset, last character"):
        print(f"| {question} | " + " | ".join(shown(results[p][question]) for p in programs)
              + " |")
    print("| characters counted | " + " | ".join(
        f"{results[p]['characters counted']:,}" for p in programs) + " |")


if __name__ == "__main__":
    sys.exit(main())
