"""The button's caption as Orca speaks it: Orca runs in this X session as a blind user runs it,
with settings of its own, and what it says is read from its debug output, which logs each
utterance ("SPEECH OUTPUT: '…'") whether or not a speech server takes it."""

import contextlib
import os
import random
import re
import subprocess
import tempfile
import threading
import time
import tty
import unittest

import pyatspi

from atspi_reader import Program, close_through_window_manager
from user import COFFEE, GREETING, PATIENCE, wait_for


# A line of Orca's debug output that logs an utterance: the text, then the voice (a dict, or
# None, after a space in Orca 48).
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?(?:\{.*\}|None)?$")


# What Orca prints when it refuses to start.
ANOTHER_ORCA = "Another screen reader process is already running"


class Orca:
    """One run of Orca. Its debug output goes to a terminal, which Python writes line by line
    (a file it writes in blocks, so what Orca has said would show only later)."""

    def __init__(self, directory):
        self.lines = []
        self.lock = threading.Lock()
        terminal, self.terminal = os.openpty()
        tty.setraw(self.terminal)
        # In English, whatever the machine's language. No speech server: one spawned for Orca
        # would outlive the test, and it says nothing on a machine without sound anyway.
        environment = {**os.environ, "LC_ALL": "C.UTF-8", "SPEECHD_CMD": "/bin/false"}
        self.process = subprocess.Popen(
            ["orca", "--user-prefs", directory, "--debug-file", os.ttyname(self.terminal)],
            env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.reader = threading.Thread(target=self._read, args=(terminal,), daemon=True)
        self.reader.start()

    def _read(self, terminal):
        pending = b""
        while True:
            try:
                chunk = os.read(terminal, 65536)
            except OSError:  # the terminal's other end closed
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                self.lines += [line.decode(errors="replace").rstrip("\r") for line in complete]
        os.close(terminal)

    def utterances(self):
        """What Orca has said so far, one text an utterance."""
        with self.lock:
            return [m.group(1) for m in map(UTTERANCE.search, self.lines) if m]

    def _first(self, starts, after):
        return next((index for index, text in enumerate(self.utterances()[after:], after)
                     if text.startswith(starts)), None)

    def wait_until_said(self, starts, after=0, timeout=20):
        """The index of the first utterance from `after` on that starts with `starts`."""
        def said():
            if self.process.poll() is not None:
                raise AssertionError(f"Orca ended: {self.process.stdout.read()}")
            return self._first(starts, after) is not None
        wait_for(said, timeout, f"Orca to say {starts!r}",
                 seen=lambda: self.utterances()[after:])
        return self._first(starts, after)

    def on(self):
        """Whether Orca has started (and said so), or else refused to."""
        wait_for(lambda: self.process.poll() is not None or self._first("Screen reader on.", 0)
                 is not None, 20, "Orca to start or to end")
        return self.process.poll() is None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()  # Orca says goodbye and puts the keyboard map back
        try:
            self.process.communicate(timeout=10 * PATIENCE)
        except subprocess.TimeoutExpired:  # stuck, say, asking a program that was killed
            self.process.kill()
            self.process.communicate()
        os.close(self.terminal)
        self.reader.join()


@contextlib.contextmanager
def orca_started(directory):
    """Orca, once it is on. It refuses to start while another Orca of this user runs anywhere on
    the machine (a process named orca: that of a suite running at once, or of a fresh Debian
    system's suite), so it is started again until that one has gone."""
    deadline = time.monotonic() + 120 * PATIENCE
    while True:
        with Orca(directory) as orca:
            if orca.on():
                yield orca
                return
            output = orca.process.stdout.read()
            if ANOTHER_ORCA not in output or time.monotonic() > deadline:
                raise AssertionError(f"Orca did not start: {output}")
        time.sleep(random.uniform(0.5, 2))  # apart from another suite's tries


class OrcaTest(unittest.TestCase):
    def test_orca_says_each_new_caption_of_the_focused_button_once(self):
        with tempfile.TemporaryDirectory() as settings, orca_started(settings) as orca:
            with Program() as program:
                window = program.window()
                wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
                focus = orca.wait_until_said(GREETING)  # the focused button: caption and role
                # The second tick writes the coffee line, the third the greeting again.
                coffee = orca.wait_until_said(COFFEE, after=focus + 1)
                orca.wait_until_said(GREETING, after=coffee + 1, timeout=10)
                close_through_window_manager(window)
                self.assertEqual(program.exit_code(), 0)
        said = orca.utterances()[focus:]
        print("Orca said, from the focus on:", *said, sep="\n  ")
        captions = [COFFEE if text.startswith(COFFEE) else GREETING for text in said[1:]
                    if text.startswith((COFFEE, GREETING))]
        self.assertEqual(captions, [COFFEE, GREETING], "each new caption once")


if __name__ == "__main__":
    unittest.main()
