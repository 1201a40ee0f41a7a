"""Popups over the window on a desktop without a compositor: typing Chinese through an input
method (IBus, its pinyin engine and its candidate window) and the edit box's context menu leave
the keyboard focus in the edit box. (An ordinary window uncovering the form: test_window.py.)"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import pyatspi

from atspi_reader import Program, close_through_window_manager, screenshot
from user import PLANET_ROW, clipboard_holding, run, wait_for

# Where the caret is, in the planet row: the keys that put it there, the text before and after it.
CARET_PLACES = {
    "an emptied box": (["ctrl+a", "BackSpace"], "", ""),
    "the middle of a text": (["Home", "Right", "Right", "Right"], PLANET_ROW[:3], PLANET_ROW[3:]),
}


def candidate_window():
    """(x, y, width, height) of the input method's candidate window on show, or None."""
    for line in run("xwininfo", "-root", "-children").splitlines():
        if '"ibus-ui-gtk3"' not in line:
            continue
        window = line.split()[0]
        info = run("xwininfo", "-id", window)
        if "IsViewable" not in info:
            continue
        fields = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info))
        geometry = tuple(int(fields[k]) for k in
                         ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        if geometry[2] > 20:  # the panel's own small windows are no candidate window
            return geometry
    return None


def settled(read, duration=0.5):
    """What read() gives once it has not changed for `duration` seconds."""
    value = read()
    since = time.monotonic()
    while time.monotonic() - since < duration:
        time.sleep(0.1)
        now = read()
        if now != value:
            value, since = now, time.monotonic()
    return value


class PopupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # IBus in this test's own home, with its candidate window panel.
        cls.home = tempfile.mkdtemp()
        cls.ibus_env = dict(os.environ, HOME=cls.home, GSETTINGS_BACKEND="memory")
        cls.daemon = subprocess.Popen(["ibus-daemon", "--replace", "--panel", "default"],
                                      env=cls.ibus_env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        cls.ibus_env["IBUS_ADDRESS"] = wait_for(
            lambda: subprocess.run(["ibus", "address"], env=cls.ibus_env, capture_output=True,
                                   text=True).stdout.strip().replace("(null)", ""),
            20, "the IBus daemon")

    @classmethod
    def tearDownClass(cls):
        cls.daemon.terminate()
        cls.daemon.wait()
        shutil.rmtree(cls.home, ignore_errors=True)

    def setUp(self):
        self.program = Program(env=dict(self.ibus_env, QT_IM_MODULE="ibus"))
        self.addCleanup(self.program.__exit__)
        self.window = self.program.window()
        wait_for(lambda: self.program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
        self.program.click(pyatspi.ROLE_TEXT)
        wait_for(lambda: self.program.focused(pyatspi.ROLE_TEXT), 5, "edit focus")

    def tearDown(self):
        close_through_window_manager(self.window)
        self.assertEqual(self.program.exit_code(), 0)

    def ibus(self, *args):
        return subprocess.run(["ibus", *args], env=self.ibus_env, capture_output=True,
                              text=True).stdout.strip()

    def seen(self):
        """The edit box's text and which control has the focus, for a failure's message."""
        return (self.program.edit_text(), self.program.focused(pyatspi.ROLE_TEXT),
                self.program.focused(pyatspi.ROLE_PUSH_BUTTON))

    def keeps_the_edit_focus(self):
        for _ in range(5):  # a paint of the form would give the button the focus at once
            self.assertTrue(self.program.focused(pyatspi.ROLE_TEXT))
            time.sleep(0.2)

    def test_composing_chinese_keeps_the_focus_and_the_caret(self):
        for number, (place, (keys, before, after)) in enumerate(CARET_PLACES.items()):
            with self.subTest(place), clipboard_holding(PLANET_ROW):
                self.ibus("engine", "xkb:us::eng")
                run("xdotool", "key", "ctrl+a", "ctrl+v", *keys)
                wait_for(lambda: self.program.edit_text() == before + after, 5, "the text",
                         self.seen)
                edit = self.program.control(pyatspi.ROLE_TEXT).queryText()
                caret = edit.caretOffset
                # The engine answers "cancelled" yet switches (IBus 1.5.27).
                self.ibus("engine", "libpinyin")
                wait_for(lambda: self.ibus("engine") == "libpinyin", 5, "the pinyin engine")

                char_before = (edit.getCharacterExtents(caret, pyatspi.DESKTOP_COORDS)
                               if after else None)
                shown = None
                for index, key in enumerate("nihao"):
                    run("xdotool", "key", key)
                    shown = wait_for(lambda: settled(candidate_window), 5,
                                     f"the candidate window after {key!r}")
                    self.assertTrue(self.program.focused(pyatspi.ROLE_TEXT), key)
                    if after:
                        # The character at the caret is itself, after the pre-edit text.
                        x, _, width, _ = edit.getCharacterExtents(caret, pyatspi.DESKTOP_COORDS)
                        self.assertEqual(width, char_before[2], key)
                        self.assertGreater(x, char_before[0], key)
                        print(f"{place}: {key!r} candidate x {shown[0]}, caret x {x}")
                    else:
                        print(f"{place}: {key!r} candidate x {shown[0]}")
                    if index == 1:
                        screenshot(self.window, f"composing-{number + 1}.png", frame=True)
                run("xdotool", "key", "space")
                wait_for(lambda: self.program.edit_text() == before + "\u4F60\u597D" + after, 5,
                         "the committed characters", self.seen)
                # IBus 1.5.27 (Debian 12) closes its window here; 1.5.32 (Debian 13) keeps a small
                # one at the caret, even after Escape: the focus must stay either way.
                run("xdotool", "key", "Escape")
                left = settled(candidate_window)
                print(f"{place}: after the commit, IBus's window {left or 'closed'}")
                self.assertEqual(self.program.edit_text(), before + "\u4F60\u597D" + after)
                self.keeps_the_edit_focus()

    def test_context_menu_keeps_the_focus(self):
        # Closed without a choice, and by its Paste.
        for close, expected in (("Escape", PLANET_ROW), ("p", PLANET_ROW + "pasted")):
            with self.subTest(close), clipboard_holding("pasted"):
                run("xdotool", "key", "End")
                before = set(run("xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.program.process.pid)).split())
                component = self.program.control(pyatspi.ROLE_TEXT).queryComponent()
                x, y = component.getPosition(pyatspi.DESKTOP_COORDS)
                run("xdotool", "mousemove", "--sync", str(x + 20), str(y + 10), "click", "3")

                def menus():
                    shown = set(run("xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.program.process.pid)).split())
                    return shown - before
                wait_for(menus, 5, "the context menu")
                run("xdotool", "key", close)
                wait_for(lambda: not menus(), 5, "the menu closed")
                wait_for(lambda: self.program.edit_text() == expected, 5, "the text")
                self.keeps_the_edit_focus()
                run("xdotool", "key", "ctrl+z")  # the paste undone for the next case


if __name__ == "__main__":
    unittest.main()
