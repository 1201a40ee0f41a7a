"""The real window as a user meets it: texts, focus, clicks, typing, covering, the timer."""

import time
import unittest

import pyatspi

from atspi_reader import Program, close_through_window_manager, screenshot, window_geometry
from user import (ARROW_ROW, CIRCLED_DIGIT_ROW, COFFEE, GREETING, PLANET_ROW, WINDOW_TITLE, run,
                  wait_for)


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.launched = time.monotonic()
        self.program = Program()
        self.addCleanup(self.program.__exit__)
        self.window = self.program.window()
        wait_for(lambda: self.program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")

    def tearDown(self):
        close_through_window_manager(self.window)
        self.assertEqual(self.program.exit_code(), 0)

    def test_shows_its_texts_with_the_button_focused(self):
        frame = self.program.control(pyatspi.ROLE_FRAME)
        self.assertEqual(frame.name, WINDOW_TITLE)
        self.assertEqual(self.program.button_name(), GREETING)
        self.assertEqual(self.program.edit_text(), PLANET_ROW)
        self.assertEqual(self.program.control(pyatspi.ROLE_LABEL).name, CIRCLED_DIGIT_ROW)
        self.assertEqual(window_geometry(self.window)[2:], (579, 221))
        self.assertFalse(self.program.focused(pyatspi.ROLE_TEXT))
        print("screenshot:", screenshot(self.window, "linux-main-window.png", frame=True))

    def test_window_manager_gets_the_icon_at_every_size(self):
        def icon_sizes():
            output = run("xprop", "-id", str(self.window), "-len", "1000000", "-notype",
                         "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON")
            if "=" not in output:
                return []
            values = [int(value) for value in output.split("=", 1)[1].split(",")]
            sizes, at = [], 0
            while at + 2 <= len(values):  # width, height, then width × height pixels
                sizes.append((values[at], values[at + 1]))
                at += 2 + values[at] * values[at + 1]
            return sorted(sizes)

        expected = [(16, 16), (24, 24), (32, 32), (48, 48), (256, 256)]
        wait_for(lambda: icon_sizes() == expected, 5, "the icon at every size")

    def test_click_writes_arrows_and_typing_keeps_the_focus(self):
        self.program.click(pyatspi.ROLE_PUSH_BUTTON)
        wait_for(lambda: self.program.edit_text() == ARROW_ROW, 5, "the arrows")
        self.assertEqual(self.program.button_name(), GREETING)

        self.program.click(pyatspi.ROLE_TEXT)
        run("xdotool", "key", "End")
        run("xdotool", "type", "--delay", "50", "typed")
        wait_for(lambda: self.program.edit_text() == ARROW_ROW + "typed", 5, "the typing")
        for _ in range(12):  # six seconds of caret blinks and a timer tick
            self.assertTrue(self.program.focused(pyatspi.ROLE_TEXT))
            time.sleep(0.5)

    def test_uncovering_and_restoring_return_the_focus(self):
        def focus_edit_box():
            self.program.click(pyatspi.ROLE_TEXT)
            wait_for(lambda: self.program.focused(pyatspi.ROLE_TEXT), 5, "edit focus")

        x, y, width, height = window_geometry(self.window)
        with self.subTest("covered and uncovered"):
            focus_edit_box()
            with Program("-title", "cover", "-geometry",
                         f"{width + 40}x{height + 40}+{x - 20}+{y - 20}", "covering",
                         executable="xmessage"):
                wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^cover$"),
                         10, "the cover")
                time.sleep(0.5)
            wait_for(lambda: self.program.focused(pyatspi.ROLE_PUSH_BUTTON), 5, "button focus")
        with self.subTest("minimised and restored"):
            focus_edit_box()
            run("xdotool", "windowminimize", "--sync", str(self.window))
            run("xdotool", "windowactivate", "--sync", str(self.window))
            wait_for(lambda: self.program.focused(pyatspi.ROLE_PUSH_BUTTON), 5, "button focus")

    def test_timer_alternates_the_caption(self):
        # The timer starts with the window: the first tick (5 s) sets the greeting again, the
        # second (10 s) the coffee line, the third (15 s) the greeting.
        wait_for(lambda: self.program.button_name() == COFFEE, 14, "the coffee caption")
        self.assertGreater(time.monotonic() - self.launched, 9.5)
        coffee_seen = time.monotonic()
        wait_for(lambda: self.program.button_name() == GREETING, 7, "the greeting again")
        self.assertAlmostEqual(time.monotonic() - coffee_seen, 5, delta=1)


class KeyboardTest(unittest.TestCase):
    """Keys from the window as first shown, the button focused: the control that has the focus
    at the last key, and whether the arrows appear."""

    BUTTON, EDIT = pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT
    CASES = {
        "Enter": (["Return"], BUTTON, True),
        "keypad Enter": (["KP_Enter"], BUTTON, True),
        "Space": (["space"], BUTTON, True),
        "Tab, Enter": (["Tab", "Return"], EDIT, False),
        "Tab, Shift+Tab, Enter": (["Tab", "shift+Tab", "Return"], BUTTON, True),
        "Escape": (["Escape"], BUTTON, False),
    }

    def test_keys_on_the_focused_control(self):
        for case, (keys, focused, arrows) in self.CASES.items():
            with self.subTest(case), Program() as program:
                window = program.window()
                wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
                for key in keys[:-1]:
                    run("xdotool", "key", key)
                wait_for(lambda: program.focused(focused), 5, f"focus on {focused}")
                run("xdotool", "key", keys[-1])
                if arrows:
                    wait_for(lambda: program.edit_text() == ARROW_ROW, 5, "the arrows")
                else:
                    time.sleep(1)  # time for a click to show
                    self.assertEqual(program.edit_text(), PLANET_ROW)
                close_through_window_manager(window)
                self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
