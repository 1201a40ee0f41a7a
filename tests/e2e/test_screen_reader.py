"""What a screen reader gets over AT-SPI. The edit box: offsets, lengths and events count
characters (code points), as in GTK, so that a character above U+FFFF is one character and no
answer holds half of its surrogate pair. The button: each new caption is told with the caption,
the only value Orca takes in a name change."""

import os
import time
import unittest

import pyatspi
from gi.repository import Atspi, GLib

from atspi_reader import Program
from user import (ARROW_ROW, COFFEE, GREETING, LONG_MIXED_TEXT, PATIENCE, PLANET_ROW,
                  clipboard_holding, run, wait_for)

ROCKET = "\U0001F680"
BENCH_PLAIN = os.environ["BENCH_PLAIN"]
QT_VERSION = tuple(int(n) for n in os.environ["QT_VERSION"].split("."))
NAME_CHANGED = "object:property-change:accessible-name"


class Events:
    """The AT-SPI events of some kinds that one process sends (from its controls of one role,
    if given), as a screen reader gets them: a value that is no text is None."""

    def __init__(self, pid, *kinds, role=None):
        self.pid = pid
        self.role = role
        self.received = []
        self.kinds = kinds
        self.listener = Atspi.EventListener.new(self._receive)
        for kind in kinds:
            self.listener.register(kind)
        self.pump(1)  # the program learns that someone listens

    def _receive(self, event):
        if event.source.get_process_id() == self.pid and (
                self.role is None or event.source.get_role() == self.role):
            text = event.any_data if isinstance(event.any_data, str) else None
            self.received.append((event.type, event.detail1, text))

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.01)

    def wait_for(self, expected, timeout=5):
        """Waits until `expected` has arrived in order, other events between allowed."""
        deadline = time.monotonic() + timeout * PATIENCE
        while True:
            GLib.MainContext.default().iteration(False)
            remaining = iter(self.received)
            if all(any(got == want for got in remaining) for want in expected):
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"expected {expected}, got {self.received}")
            time.sleep(0.01)

    def wait_for_any(self, timeout):
        """Waits until something has arrived."""
        wait_for(lambda: self.pump(0.1) or self.received, timeout, f"an event of {self.kinds}")

    def close(self):
        for kind in self.kinds:
            self.listener.deregister(kind)


class ScreenReaderTest(unittest.TestCase):
    def setUp(self):
        self.program = Program()
        self.addCleanup(self.program.__exit__)
        self.program.window()

    def edit(self):
        return self.program.control(pyatspi.ROLE_TEXT).queryText()

    def focus_edit(self):
        self.program.click(pyatspi.ROLE_TEXT)
        wait_for(lambda: self.program.focused(pyatspi.ROLE_TEXT), 5, "edit focus")

    def test_reads_the_planet_row_character_by_character(self):
        text = self.edit()
        self.assertEqual(text.characterCount, len(PLANET_ROW))  # 27, not 29 code units
        self.assertEqual(text.getText(0, -1), PLANET_ROW)
        for start, end in ((0, 3), (2, 3), (3, 27), (26, 27)):
            with self.subTest(start=start, end=end):
                self.assertEqual(text.getText(start, end), PLANET_ROW[start:end])
        char, word = pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START
        for ask, expected in (
                (lambda: text.getTextAtOffset(2, char), (ROCKET, 2, 3)),
                (lambda: text.getTextBeforeOffset(3, char), (ROCKET, 2, 3)),
                (lambda: text.getTextAfterOffset(2, char), (" ", 3, 4)),
                (lambda: text.getTextAtOffset(26, char), ("\U0001F320", 26, 27)),
                (lambda: text.getTextAtOffset(2, word), (ROCKET, 2, 3)),
                (lambda: text.getTextAfterOffset(2, word), ("  ", 3, 5)),
                (lambda: text.getTextAtOffset(27, char), ("", 27, 27))):
            with self.subTest(expected=expected):
                self.assertEqual(tuple(ask()), expected)

        text.setCaretOffset(3)  # after the rocket
        wait_for(lambda: self.edit().caretOffset == 3, 5, "the caret after the rocket")
        text.setSelection(0, 1, 4)
        wait_for(lambda: tuple(self.edit().getSelection(0)) == (1, 4), 5, "the selection")
        self.assertEqual(self.edit().getNSelections(), 1)

        x, y, width, height = text.getCharacterExtents(2, pyatspi.DESKTOP_COORDS)
        self.assertGreater(width, 10)  # the whole pictograph, not a half
        self.assertEqual(text.getOffsetAtPoint(x + width // 2, y + height // 2,
                                               pyatspi.DESKTOP_COORDS), 2)

    def test_reads_the_arrows_after_a_click(self):
        self.program.click(pyatspi.ROLE_PUSH_BUTTON)
        wait_for(lambda: self.program.edit_text() == ARROW_ROW, 5, "the arrows")
        text = self.edit()
        self.assertEqual(text.characterCount, len(ARROW_ROW))
        self.assertEqual(tuple(text.getTextAtOffset(14, pyatspi.TEXT_BOUNDARY_WORD_START)),
                         ("\u26FE", 14, 15))

    def test_typing_and_deleting_are_told_in_characters(self):
        events = Events(self.program.process.pid, "object:text-changed",
                        "object:text-caret-moved")
        self.addCleanup(events.close)
        self.focus_edit()
        run("xdotool", "key", "Home", "Right", "Right", "Right")  # after the rocket
        events.wait_for([("object:text-caret-moved", 3, None)])
        run("xdotool", "type", "x")
        events.wait_for([("object:text-changed:insert", 3, "x"),
                         ("object:text-caret-moved", 4, None)])
        run("xdotool", "key", "BackSpace", "BackSpace")
        events.wait_for([("object:text-changed:delete", 3, "x"),
                         ("object:text-changed:delete", 2, ROCKET),  # the pair at once
                         ("object:text-caret-moved", 2, None)])
        self.assertEqual(self.program.edit_text(), PLANET_ROW[:2] + PLANET_ROW[3:])
        halves = [e for e in events.received if e[2] and "\ufffd" in e[2]]
        self.assertEqual(halves, [])

    def test_a_long_pasted_text_is_read_whole(self):
        self.focus_edit()
        with clipboard_holding(LONG_MIXED_TEXT):
            run("xdotool", "key", "ctrl+a", "ctrl+v", "End")
            wait_for(lambda: self.edit().characterCount == len(LONG_MIXED_TEXT), 10,
                     "the pasted text")

        text = self.edit()
        started = time.monotonic()
        whole = text.getText(0, -1)
        print(f"the whole text over AT-SPI: {(time.monotonic() - started) * 1000:.0f} ms")
        self.assertEqual(whole, LONG_MIXED_TEXT)
        wait_for(lambda: self.edit().caretOffset == len(LONG_MIXED_TEXT), 5,
                 "the caret at the end")
        self.assertEqual(text.getText(49999, 50001), "\u263F" + ROCKET)
        self.assertEqual(tuple(text.getTextAtOffset(59999, pyatspi.TEXT_BOUNDARY_CHAR)),
                         (ROCKET, 59999, 60000))


class CaptionChangeTest(unittest.TestCase):
    def test_each_new_caption_is_told_once_with_the_caption(self):
        with Program() as program:
            program.window()
            wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
            events = Events(program.process.pid, NAME_CHANGED, role=pyatspi.ROLE_PUSH_BUTTON)
            self.addCleanup(events.close)
            # The second tick writes the coffee line, the third the greeting (with pictographs
            # above U+FFFF) again; the first leaves the greeting as it was.
            coffee, greeting = (NAME_CHANGED, 0, COFFEE), (NAME_CHANGED, 0, GREETING)
            events.wait_for([coffee, greeting], timeout=20)
            told = events.received
            # From the coffee line on: a start slowed down past the second tick is no fault.
            self.assertEqual(told[told.index(coffee):], [coffee, greeting])


class PlainQtTest(unittest.TestCase):
    """Why the layer does it itself: plain Qt (bench-plain) counts UTF-16 units in the edit box, and
    before Qt 6.5 tells a new caption without the caption."""

    def test_plain_qt_counts_code_units(self):
        with Program(executable=BENCH_PLAIN) as plain:
            plain.window()
            count = plain.control(pyatspi.ROLE_TEXT).queryText().characterCount
        self.assertEqual(count, len(PLANET_ROW.encode("utf-16-le")) // 2,
                         "Qt now counts characters on AT-SPI: vcl/qt/lineedit/AccessibleLineEdit "
                         "can go (see its header)")

    def test_plain_qt_tells_the_new_caption_from_qt_6_5(self):
        with Program(executable=BENCH_PLAIN) as plain:
            plain.window()
            events = Events(plain.process.pid, NAME_CHANGED, role=pyatspi.ROLE_PUSH_BUTTON)
            self.addCleanup(events.close)
            events.wait_for_any(20)  # the coffee line, at the second tick
        if QT_VERSION >= (6, 5):
            self.assertEqual(events.received[0], (NAME_CHANGED, 0, COFFEE))
        else:
            self.assertEqual(events.received[0], (NAME_CHANGED, 0, None),
                             f"Qt {os.environ['QT_VERSION']} now tells a new caption: "
                             "vcl/qt/AtSpiNameChanges can go (see its header)")


if __name__ == "__main__":
    unittest.main()
