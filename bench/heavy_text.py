#!/usr/bin/python3
"""The edit box under heavy text, for unicode-examples and the plain-Qt program alike, on an X
display without a window manager:

- idle: CPU of the process over a stretch of seconds with the edit box focused and untouched,
  holding each text in turn (pasted through the clipboard, as a user would);
- typing: a key pressed at the end of each 80,000-character text, from the key to the edit
  box's repaint (X DAMAGE), repeated;
- paste: each text pasted over the edit box's own, from Ctrl+V to the repaint.

Each text is measured in a fresh process: one kept busy by a text would skew the next.

Usage: bench/heavy_text.py BUILD_DIR [--idle-seconds S] [--keys N]
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "common"))
from user import LONG_MIXED_TEXT, PLANET_ROW, clipboard_holding  # noqa: E402

# Right to left: Arabic words (joined letters, spaces) with a Latin word and digits now and then.
ARABIC_WORDS = "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 Hello 2024 "
LONG_ARABIC_TEXT = (ARABIC_WORDS * (80_000 // len(ARABIC_WORDS) + 1))[:80_000]
# Emoji sequences of each kind (ZWJ, skin tones, keycaps, flags, VS16, tags) among letters.
EMOJI_SEQUENCES = ("\U0001F469\U0001F3FD\u200D\U0001F4BB \u2764\uFE0F 1\uFE0F\u20E3 "
                   "\U0001F44D\U0001F3FF \U0001F3F3\uFE0F\u200D\U0001F308 \U0001F1F0\U0001F1F7 abc "
                   "\U0001F600 \u263A\uFE0F \U0001F3C3\u200D\u2640\uFE0F "
                   "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F ")
LONG_EMOJI_TEXT = EMOJI_SEQUENCES * (80_000 // len(EMOJI_SEQUENCES))
LONG_EMOJI_TEXT += "z" * (80_000 - len(LONG_EMOJI_TEXT))
TEXTS = [("PlanetRow", PLANET_ROW), ("10,000 x U+1F680", "\U0001F680" * 10000),
         ("10,000 x z", "z" * 10000), ("80,000 mixed", LONG_MIXED_TEXT),
         ("80,000 x z", "z" * 80000), ("80,000 Arabic", LONG_ARABIC_TEXT),
         ("80,000 emoji sequences", LONG_EMOJI_TEXT)]
LONG_TEXTS = ("80,000 x z", "80,000 mixed", "80,000 Arabic", "80,000 emoji sequences")
EDIT_CENTRE = (120 + 200, 96 + 20)  # a point inside the edit box, in client coordinates


class Session:
    """One program on the display, driven through XTEST and watched through DAMAGE."""

    def __init__(self, executable):
        self.connection = xdisplay.Display()
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.damage_query_version()
        self.connection.set_error_handler(lambda *error: None)
        self.process = subprocess.Popen([executable], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = self._wait_for_map()
        self.connection.sync()
        time.sleep(1.5)  # first paint and the focus settled
        self.window.damage_create(damage.DamageReportRawRectangles)
        position = self.window.translate_coords(self.root, 0, 0)
        self.origin = (-position.x, -position.y)

    def _wait_for_map(self):
        deadline = time.monotonic() + 30
        while True:
            event = self._next_event(deadline)
            if event.type == X.MapNotify:
                return event.window

    def _next_event(self, deadline):
        while not self.connection.pending_events():
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimeoutError("nothing happened on the display")
            select.select([self.connection], [], [], remaining)
        return self.connection.next_event()

    def _key(self, name, modifier=None):
        code = self.connection.keysym_to_keycode(XK.string_to_keysym(name))
        if modifier:
            modifier_code = self.connection.keysym_to_keycode(XK.string_to_keysym(modifier))
            xtest.fake_input(self.connection, X.KeyPress, modifier_code)
        xtest.fake_input(self.connection, X.KeyPress, code)
        xtest.fake_input(self.connection, X.KeyRelease, code)
        if modifier:
            xtest.fake_input(self.connection, X.KeyRelease, modifier_code)
        self.connection.flush()

    def _drain(self):
        self.connection.sync()
        while self.connection.pending_events():
            self.connection.next_event()

    def _seconds_to_edit_repaint(self, action, wider_than=0):
        """Runs action and waits for the edit box to be drawn again, in a strip wider than
        wider_than pixels (a caret blink draws a narrow one)."""
        self._drain()
        start = time.perf_counter()
        action()
        deadline = time.monotonic() + 60
        edit_left, edit_top, edit_right, edit_bottom = 120, 96, 120 + 353, 96 + 41
        while True:
            event = self._next_event(deadline)
            if event.type != self.connection.extension_event.DamageNotify:
                continue
            area = event.area
            if (area.x < edit_right and area.x + area.width > edit_left
                    and area.y < edit_bottom and area.y + area.height > edit_top
                    and area.width > wider_than):
                return time.perf_counter() - start

    def focus_edit(self):
        x, y = self.origin[0] + EDIT_CENTRE[0], self.origin[1] + EDIT_CENTRE[1]
        xtest.fake_input(self.connection, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.flush()
        time.sleep(0.5)

    def paste(self, text):
        """Seconds from Ctrl+V to the repaint, the edit box's text replaced by text."""
        with clipboard_holding(text):
            # Both repaint the whole edit box; the clipboard's transfer lets caret blinks through.
            self._seconds_to_edit_repaint(lambda: self._key("a", "Control_L"), wider_than=50)
            seconds = self._seconds_to_edit_repaint(lambda: self._key("v", "Control_L"),
                                                    wider_than=50)
        self._key("End")
        time.sleep(0.5)
        return seconds

    def type_at_end(self, keys):
        # The key restarts the caret's blink: the first repaint after it is the key's.
        return [self._seconds_to_edit_repaint(lambda: self._key("z")) for _ in range(keys)]

    def cpu_percent(self, seconds):
        before = self._cpu_nanoseconds()
        time.sleep(seconds)
        return 100 * (self._cpu_nanoseconds() - before) / 1e9 / seconds

    def _cpu_nanoseconds(self):
        """The time all the process's threads have run, from the scheduler's statistics
        (clock ticks are too coarse for an idle process)."""
        total = 0
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            with open(f"/proc/{self.process.pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        return total

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.connection.close()


def measure(executable, idle_seconds, keys):
    """Idle CPU for each text, typing at the end of the two long texts and their pastes, each
    text in a process of its own: a busy process would skew the next measurement."""
    idle, typing, pastes = {}, {}, {}
    for name, text in TEXTS:
        session = Session(executable)
        try:
            session.focus_edit()
            if text != PLANET_ROW:  # the edit box's own text from the start
                pastes[name] = session.paste(text)
            idle[name] = session.cpu_percent(idle_seconds)
            if name in LONG_TEXTS:
                typing[name] = session.type_at_end(keys)
        finally:
            session.close()
    return idle, typing, pastes


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--keys", type=int, default=20)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {"unicode-examples": f"{build}/app/unicode-examples",
                "plain": f"{build}/bench/bench-plain"}
    results = {name: measure(path, args.idle_seconds, args.keys)
               for name, path in programs.items()}

    print(f"| idle, edit box focused, CPU over {args.idle_seconds:g} s | "
          + " | ".join(programs) + " |")
    print("|---|" + "---|" * len(programs))
    for name, _ in TEXTS:
        print(f"| {name} | " + " | ".join(f"{results[p][0][name]:.2f} %" for p in programs) + " |")
    for name in LONG_TEXTS:
        print(f"| key at the end of {name}: median / p95 | " + " | ".join(
            f"{statistics.median(results[p][1][name]) * 1000:.0f} / "
            f"{percentile(results[p][1][name], 0.95) * 1000:.0f} ms" for p in programs) + " |")
    for name in ("10,000 x U+1F680", "80,000 mixed", "80,000 Arabic", "80,000 emoji sequences"):
        print(f"| paste of {name} | " + " | ".join(
            f"{results[p][2][name] * 1000:.0f} ms" for p in programs) + " |")
    for program in programs:
        idle = results[program][0]
        print(f"{program}: pictographs / letters, 10,000: "
              f"{idle['10,000 x U+1F680'] / idle['10,000 x z']:.2f}; "
              f"80,000: {idle['80,000 mixed'] / idle['80,000 x z']:.2f}")
    plain = results["plain"][0]
    if max(plain["10,000 x U+1F680"] / plain["10,000 x z"],
           plain["80,000 mixed"] / plain["80,000 x z"]) <= 1.2:
        print("plain QLineEdit idles under pictographs within 1.2 x letters: "
              "the workaround can go: vcl/qt/lineedit/LineEdit (see its header)")


if __name__ == "__main__":
    sys.exit(main())
