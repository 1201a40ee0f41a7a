"""Grapheme clusters far longer than any script writes, pasted into the real edit box as a user
pastes them: each is held whole, takes a key typed after it, and the program still ends on
SIGTERM with 0.

Each case runs in a program of its own: a cluster that hangs the program or ends it would
otherwise leave every later case to a dead or deaf window, and each starts from the edit box's
own text with nothing of an earlier paste in its undo history."""

import signal
import sys
import unittest

import pyatspi
from gi.repository import GLib

from atspi_reader import Program
from user import LONG_CLUSTERS, clipboard_holding, run, wait_for


class LongClusterTest(unittest.TestCase):
    def test_a_pasted_long_cluster_is_held_and_takes_a_key(self):
        for case, cluster in LONG_CLUSTERS.items():
            with self.subTest(case), Program() as program:
                edit = focused_edit_box(program)
                with clipboard_holding(cluster):
                    run("xdotool", "key", "ctrl+a", "ctrl+v")
                    wait_for_text(program, edit, cluster, "the pasted text")
                run("xdotool", "key", "z")
                wait_for_text(program, edit, cluster + "z", "the key after the text")
                program.signal(signal.SIGTERM)
                wait_for(lambda: program.process.poll() is not None, 10, "the exit on SIGTERM")
                self.assertEqual(program.process.returncode, 0)


def focused_edit_box(program):
    """The edit box's text, over AT-SPI, once the edit box has the focus."""
    program.window()
    wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "the button's focus")
    # By key: a click's `mousemove --sync` waits 15 s where the pointer already rests, as it
    # does over every program's edit box after the first.
    run("xdotool", "key", "Tab")
    wait_for(lambda: program.focused(pyatspi.ROLE_TEXT), 5, "the edit box's focus")
    return program.control(pyatspi.ROLE_TEXT).queryText()


def wait_for_text(program, edit, expected, what):
    """Waits for the edit box to hold the expected text; fails at once if the program ends,
    its error output printed."""
    def read():
        status = program.process.poll()
        if status is not None:
            sys.stderr.write(program.process.stderr.read())
            raise AssertionError(f"the program ended ({ending(status)}) waiting for {what}")
        try:
            return edit.getText(0, -1)
        except GLib.Error:  # no reply in time: the program does not answer
            return None

    def seen():
        text = read()
        return "no answer over AT-SPI" if text is None else departure(text, expected)
    wait_for(lambda: read() == expected, 20, what, seen)


def ending(status):
    return signal.Signals(-status).name if status < 0 else f"exit code {status}"


def departure(text, expected):
    """Where text departs from the expected text, in characters."""
    at = next((i for i, (a, b) in enumerate(zip(text, expected)) if a != b),
              min(len(text), len(expected)))
    return (f"{len(text)} characters of {len(expected)}; from {at}: "
            f"{text[at:at + 4]!r} for {expected[at:at + 4]!r}")


if __name__ == "__main__":
    unittest.main()
