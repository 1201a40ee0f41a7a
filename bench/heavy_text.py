#!/usr/bin/python3
"""The edit box under heavy text, for unicode-examples and the plain-Qt program alike, on an X
display without a window manager:

- idle: CPU of the process over a stretch of seconds with the edit box focused and untouched,
  holding each text in turn (pasted through the clipboard, as a user would);
- typing: a key pressed at the end of each 80,000-character text and of each long cluster, from
  the key to the edit box's repaint (X DAMAGE), repeated;
- paste: each text pasted over the edit box's own, from Ctrl+V to the repaint.

Each text is measured in a fresh process: one kept busy by a text would skew the next.

With --instructions the programs run under callgrind, and typing and paste are counted in
instructions (all threads, from the key to the repaint) instead of timed, idle in instructions
a second: the counts do not move with other work on the machine. A program busy at every caret
blink runs idle as fast as callgrind lets it, so its figure there is callgrind's pace (its CPU
without callgrind tells that it is busy).

Usage: bench/heavy_text.py BUILD_DIR [--idle-seconds S] [--keys N] [--texts NAME...]
                           [--instructions]
"""

import argparse
import os
import re
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "common"))
from user import LONG_CLUSTERS, LONG_MIXED_TEXT, PLANET_ROW, clipboard_holding  # noqa: E402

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
# The longest clusters that once hung or ended the program: one cluster each.
CLUSTER_TEXTS = [(name, LONG_CLUSTERS[case]) for name, case in (
    ("a + 100,000 x U+0301", "a letter with 100,000 acute accents"),
    ("450 jamo, one syllable", "a Hangul syllable of 450 jamo"),
    ("woman + 300 x (ZWJ, woman)", "a woman joined to 300 more by ZWJ"))]
TEXTS = [("PlanetRow", PLANET_ROW), ("10,000 x U+1F680", "\U0001F680" * 10000),
         ("10,000 x z", "z" * 10000), ("80,000 mixed", LONG_MIXED_TEXT),
         ("80,000 x z", "z" * 80000), ("80,000 Arabic", LONG_ARABIC_TEXT),
         ("80,000 emoji sequences", LONG_EMOJI_TEXT)] + CLUSTER_TEXTS
TYPED_TEXTS = ("80,000 x z", "80,000 mixed", "80,000 Arabic", "80,000 emoji sequences",
               *(name for name, _ in CLUSTER_TEXTS))
PASTED_TEXTS = ("10,000 x U+1F680", "80,000 mixed", "80,000 Arabic", "80,000 emoji sequences",
                *(name for name, _ in CLUSTER_TEXTS))
EDIT_CENTRE = (120 + 200, 96 + 20)  # a point inside the edit box, in client coordinates


class Session:
    """One program on the display, driven through XTEST and watched through DAMAGE."""

    def __init__(self, executable, counting=False):
        self.counting = counting
        self.slowness = 50 if counting else 1  # callgrind's, for the bounds of every wait
        self.connection = xdisplay.Display()
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.damage_query_version()
        self.connection.set_error_handler(lambda *error: None)
        callgrind = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
        self.process = subprocess.Popen([*(callgrind if counting else []), executable],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self._wait_for_map()
        self.connection.sync()
        self._settle(1.5)  # first paint and the focus
        self.window.damage_create(damage.DamageReportRawRectangles)
        position = self.window.translate_coords(self.root, 0, 0)
        self.origin = (-position.x, -position.y)

    def _wait_for_map(self):
        deadline = time.monotonic() + 30 * self.slowness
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
        deadline = time.monotonic() + 60 * self.slowness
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

    def _cost(self, action, wider_than=0):
        """Seconds from action to the edit box's repaint; when counting, instructions."""
        if not self.counting:
            return self._seconds_to_edit_repaint(action, wider_than)
        before = self._instructions()
        self._seconds_to_edit_repaint(action, wider_than)
        return self._instructions() - before

    def _instructions(self):
        """The instructions all the process's threads have run so far."""
        report = subprocess.run(["callgrind_control", "-e", str(self.process.pid)],
                                capture_output=True, text=True, check=True).stdout
        counts = re.findall(r"^\s+Th\s*\d+\s+([\d,]+)", report, re.MULTILINE)
        if not counts:
            raise RuntimeError(f"no count from callgrind_control: {report}")
        return sum(int(count.replace(",", "")) for count in counts)

    def _settle(self, seconds):
        """Waits for what an action set going to end: some seconds, or under callgrind until
        a second passes with under 5 M instructions (a caret blink's or a tick's)."""
        if not self.counting:
            time.sleep(seconds)
            return
        deadline = time.monotonic() + seconds * self.slowness
        count = self._instructions()
        while time.monotonic() < deadline:
            time.sleep(1)
            count, before = self._instructions(), count
            if count - before < 5_000_000:
                return

    def focus_edit(self):
        x, y = self.origin[0] + EDIT_CENTRE[0], self.origin[1] + EDIT_CENTRE[1]
        xtest.fake_input(self.connection, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.flush()
        self._settle(0.5)

    def paste(self, text):
        """Ctrl+V to the repaint (seconds or instructions), the edit box's text replaced by
        text."""
        with clipboard_holding(text):
            # Both repaint the whole edit box; the clipboard's transfer lets caret blinks through.
            self._seconds_to_edit_repaint(lambda: self._key("a", "Control_L"), wider_than=50)
            cost = self._cost(lambda: self._key("v", "Control_L"), wider_than=50)
        self._key("End")
        self._settle(0.5)
        return cost

    def type_at_end(self, keys):
        # A key repaints the whole edit box, a caret blink a narrow strip (which may come first
        # where a program takes long to get to the key, as under callgrind).
        return [self._cost(lambda: self._key("z"), wider_than=50) for _ in range(keys)]

    def idle(self, seconds):
        """Per cent of a core, or when counting instructions a second, over some seconds."""
        if self.counting:
            before = self._instructions()
            time.sleep(seconds)
            return (self._instructions() - before) / seconds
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


def measure(executable, texts, idle_seconds, keys, counting):
    """Idle for each text, typing at the end of the long texts and the clusters, and their
    pastes, each text in a process of its own: a busy process would skew the next
    measurement."""
    idle, typing, pastes = {}, {}, {}
    for name, text in texts:
        session = Session(executable, counting)
        try:
            session.focus_edit()
            if text != PLANET_ROW:  # the edit box's own text from the start
                pastes[name] = session.paste(text)
            idle[name] = session.idle(idle_seconds)
            if name in TYPED_TEXTS:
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
    parser.add_argument("--texts", nargs="+", choices=[name for name, _ in TEXTS],
                        metavar="NAME", help="these texts alone (default: all): "
                        + "; ".join(repr(name) for name, _ in TEXTS))
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions under callgrind instead of timing")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {"unicode-examples": f"{build}/app/unicode-examples",
                "plain": f"{build}/bench/bench-plain"}
    texts = [(name, text) for name, text in TEXTS if not args.texts or name in args.texts]
    names = [name for name, _ in texts]
    results = {name: measure(path, texts, args.idle_seconds, args.keys, args.instructions)
               for name, path in programs.items()}

    if args.instructions:
        print(f"| callgrind, all threads: idle over {args.idle_seconds:g} s, key and paste to the "
              "repaint | " + " | ".join(programs) + " |")
        idle_unit = lambda count: f"{count / 1e6:.1f} M/s"
        unit = lambda count: f"{count / 1e6:.1f} M"
    else:
        print(f"| idle, edit box focused, CPU over {args.idle_seconds:g} s | "
              + " | ".join(programs) + " |")
        idle_unit = lambda percent: f"{percent:.2f} %"
        unit = lambda seconds: f"{seconds * 1000:.0f} ms"
    print("|---|" + "---|" * len(programs))
    for name in names:
        print(f"| {name} | " + " | ".join(idle_unit(results[p][0][name]) for p in programs) + " |")
    for name in (name for name in TYPED_TEXTS if name in names):
        print(f"| key at the end of {name}: median / p95 | " + " | ".join(
            f"{unit(statistics.median(results[p][1][name]))} / "
            f"{unit(percentile(results[p][1][name], 0.95))}" for p in programs) + " |")
    for name in (name for name in PASTED_TEXTS if name in names):
        print(f"| paste of {name} | " + " | ".join(unit(results[p][2][name]) for p in programs)
              + " |")
    # Under callgrind a busy program's idle is callgrind's pace: no ratio to judge by.
    ratio_texts = {"10,000 x U+1F680", "10,000 x z", "80,000 mixed", "80,000 x z"}
    if args.instructions or not ratio_texts <= set(names):
        return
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
