"""The main window of the Windows build under Wine, as a user meets it."""

import os
import subprocess
import time
import unittest

from user import (ARROW_ROW, CIRCLED_DIGIT_ROW, COFFEE, GREETING, LONG_MIXED_TEXT, PLANET_ROW,
                  WINDOW_TITLE, clipboard_holding, run, wait_for)
from wine import Desktop, Program, screenshot, utf16_length

PROGRAM = os.environ["UNICODE_EXAMPLES"]
MAKE_PREFIX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-prefix.sh")

# Places at 96 dpi: (left, top, width); heights follow the fonts.
BUTTON_PLACE = [24, 32, 529, 41]
EDIT_PLACE = [120, 96, 353]
LABEL_PLACE = [72, 144]


def button_focused(program):
    return program.focused_class() == "Button"


class MainWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(PROGRAM)
        # The window as first shown, before any test acts on it.
        wait_for(lambda: button_focused(cls.program), 30, "the button's focus")
        cls.first_shown = cls.program.form()
        cls.x_window = cls.program.x_window()
        screenshot(cls.x_window, "windows-main-window.png")

    @classmethod
    def tearDownClass(cls):
        cls.program.__exit__(None, None, None)

    def setUp(self):
        run("xdotool", "windowactivate", "--sync", self.x_window)

    def test_window_as_first_shown(self):
        form = self.first_shown
        self.assertEqual(form["text"], WINDOW_TITLE)
        self.assertEqual(form["client"][2:], [579, 221])
        self.assertFalse(form["iconic"])
        button, edit, label = ([c for c in form["children"] if c["class"] == name][0]
                               for name in ("Button", "Edit", "Static"))
        self.assertEqual(form["focus"], button["handle"])  # although the edit box comes first
        self.assertEqual(button["text"], GREETING)
        self.assertEqual(button["rect"], BUTTON_PLACE)
        self.assertEqual(edit["text"], PLANET_ROW)
        self.assertEqual(edit["rect"][:3], EDIT_PLACE)
        self.assertEqual(edit["rect"][3], 41)  # Tahoma's line at 27 pixels, with the edges
        self.assertEqual(label["text"], CIRCLED_DIGIT_ROW)
        self.assertEqual(label["rect"][:2], LABEL_PLACE)
        self.assertGreater(label["rect"][2], 13)  # sized to its caption
        self.assertEqual([c["tabstop"] for c in (edit, button, label)], [True, True, False])

    def test_tab_moves_between_edit_and_button(self):
        self.program.click("Button")
        wait_for(lambda: button_focused(self.program), 10, "the button's focus")
        run("xdotool", "key", "Tab")
        wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit box's focus")
        run("xdotool", "key", "Tab")
        wait_for(lambda: button_focused(self.program), 5, "the button's focus")

    def test_click_and_space_write_the_arrows_and_leave_the_caption(self):
        for press in ("mouse", "Space"):
            with self.subTest(press):
                for attempt in range(2):  # again if a tick changed the caption meanwhile
                    self.program.click("Edit")
                    wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit's focus")
                    run("xdotool", "key", "ctrl+a", "type", "typed")  # replaced by the click
                    caption = self.program.control("Button")["text"]
                    if press == "mouse":
                        self.program.click("Button")
                    else:
                        run("xdotool", "key", "Tab")
                        wait_for(lambda: button_focused(self.program), 5, "the button's focus")
                        run("xdotool", "key", "space")
                    wait_for(lambda: self.program.control("Edit")["text"] == ARROW_ROW, 5,
                             "the arrows")
                    if self.program.control("Button")["text"] == caption:
                        break
                else:
                    self.fail("the click changed the caption")

    def test_typing_keeps_the_focus_through_a_tick(self):
        self.program.click("Edit")
        wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit box's focus")
        run("xdotool", "key", "End", "type", "typed")
        time.sleep(6)
        self.assertEqual(self.program.focused_class(), "Edit")
        self.assertTrue(self.program.control("Edit")["text"].endswith("typed"))

    def test_resizing_and_restoring_give_the_button_the_focus(self):
        places = [self.program.control(c)["rect"] for c in ("Button", "Edit", "Static")]
        actions = {
            "resize": lambda: run("xdotool", "windowsize", "--sync", self.x_window, "700", "320"),
            "minimise and restore": lambda: (
                run("xdotool", "windowminimize", "--sync", self.x_window),
                wait_for(lambda: self.program.form()["iconic"], 5, "the window minimised"),
                run("xdotool", "windowactivate", "--sync", self.x_window)),
        }
        for name, action in actions.items():
            with self.subTest(name):
                self.program.click("Edit")
                wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit's focus")
                action()
                wait_for(lambda: button_focused(self.program), 10, "the button's focus")
                self.assertEqual([self.program.control(c)["rect"]
                                  for c in ("Button", "Edit", "Static")], places)

    def test_a_long_paste_stays_whole(self):
        with clipboard_holding(LONG_MIXED_TEXT):
            self.program.click("Edit")
            run("xdotool", "key", "ctrl+a", "ctrl+v")
            def pasted():
                edit = self.program.control("Edit")
                return edit if utf16_length(edit["text"]) == 90_000 else None
            edit = wait_for(pasted, 20, "the pasted text")
        self.assertEqual(edit["text"], LONG_MIXED_TEXT)


class TimerTest(unittest.TestCase):
    def test_caption_alternates_from_the_second_tick(self):
        with Program(PROGRAM) as program:
            program.form()
            shown = time.monotonic()
            captions = []
            for at in (2.5, 7.5, 12.5, 17.5):
                time.sleep(max(0, shown + at - time.monotonic()))
                captions.append(program.control("Button")["text"])
            self.assertEqual(captions, [GREETING, GREETING, COFFEE, GREETING])


class CommandLineTest(unittest.TestCase):
    def test_arguments_change_nothing_and_closing_exits_0(self):
        with Program(PROGRAM, "/s", "--help", "-geometry", "100x100", "x.txt") as program:
            wait_for(lambda: button_focused(program), 30, "the button's focus")
            form = program.form()
            self.assertEqual((form["text"], form["client"][2:]), (WINDOW_TITLE, [579, 221]))
            self.assertEqual(program.control("Edit")["text"], PLANET_ROW)
            program.close()
            self.assertEqual(program.exit_code(), 0)


class ShowStateTest(unittest.TestCase):
    def test_started_minimised_opens_minimised(self):
        # Wine's start passes the show command on, as a shortcut set to "Minimised" does.
        subprocess.run(["wine", "start", "/min", "/unix", PROGRAM], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = Desktop()
        try:
            form = program.form()
            self.assertTrue(form["iconic"])
            run("xdotool", "windowactivate", "--sync", program.x_window())
            wait_for(lambda: button_focused(program), 10, "the button's focus")
        finally:
            program.close()
            wait_for(lambda: not program.windows("TForm"), 10, "the window closed")


class DensityTest(unittest.TestCase):
    def test_layout_doubles_at_192_dpi(self):
        prefix = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"wine-192dpi-{os.getpid()}")
        subprocess.run(["sh", MAKE_PREFIX, prefix, "192"], check=True)
        try:
            with Program(PROGRAM, prefix=prefix) as program:
                wait_for(lambda: button_focused(program), 30, "the button's focus")
                self.assertEqual(program.form()["client"][2:], [1158, 442])
                self.assertEqual(program.control("Button")["rect"], [2 * n for n in BUTTON_PLACE])
                self.assertEqual(program.control("Edit")["rect"][:3], [2 * n for n in EDIT_PLACE])
                self.assertEqual(program.control("Static")["rect"][:2],
                                 [2 * n for n in LABEL_PLACE])
                screenshot(program.x_window(), "windows-main-window@192dpi.png")
                program.close()
                self.assertEqual(program.exit_code(), 0)
        finally:
            subprocess.run(["wineserver", "--kill"], env=dict(os.environ, WINEPREFIX=prefix),
                           check=False)
            subprocess.run(["rm", "-rf", prefix], check=False)


if __name__ == "__main__":
    unittest.main()
