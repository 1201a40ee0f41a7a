"""Start-up and shutdown of the real executable: failures, command line, display, signals."""

import os
import time
import unittest

import pyatspi

from atspi_reader import (TERMINATION_SIGNALS, Program, differing_pixels, screenshot,
                          visible_windows, window_name)
from user import STARTUP_FAILURES, WINDOW_TITLE, run, wait_for


class StartupTest(unittest.TestCase):
    def test_construction_failure_shows_one_error_box_and_exits_0(self):
        for case, (executable, message) in STARTUP_FAILURES.items():
            with self.subTest(case), Program(executable=executable) as program:
                box = program.window(title=program.name)
                time.sleep(1)  # time for any other window to show up
                self.assertEqual(visible_windows(program.process.pid), [box])
                alert = program.control(pyatspi.ROLE_ALERT)
                labels = pyatspi.findAllDescendants(alert, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
                self.assertIn(message, [label.name for label in labels])
                run("xdotool", "windowactivate", "--sync", str(box), "key", "Return")
                self.assertEqual(program.exit_code(), 0)
                self.assertNotIn(WINDOW_TITLE, [window_name(w) for w in visible_windows(program.process.pid)])

    def test_qt_switches_on_the_command_line_change_nothing(self):
        images = []
        for args in ([], ["-reverse", "-style", "fusion", "-geometry", "100x100+0+0",
                          "-platform", "offscreen"]):
            with Program(*args) as program:
                window = program.window()
                wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
                images.append(screenshot(window, f"command-line-{len(images)}.png"))
        self.assertEqual(run("identify", "-format", "%wx%h", images[1]), "579x221")
        self.assertEqual(differing_pixels(*images), 0)

    def test_without_a_display_it_says_so_and_exits_0(self):
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        cases = {"DISPLAY not set": ({}, "DISPLAY is not set"),
                 "nothing at DISPLAY": ({"DISPLAY": ":987"}, 'Cannot connect to the X display ":987"')}
        for case, (extra, message) in cases.items():
            with self.subTest(case), Program(env={**environment, **extra}) as program:
                self.assertEqual(program.exit_code(), 0)
                stderr = program.process.stderr.read()
                self.assertEqual(stderr.count("\n"), 1, stderr)
                self.assertIn(message, stderr)
                self.assertTrue(stderr.startswith("unicode-examples: "), stderr)

    def test_termination_signals_close_the_window(self):
        for name, number in TERMINATION_SIGNALS.items():
            with self.subTest(name), Program() as program:
                program.window()
                program.signal(number)
                self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
