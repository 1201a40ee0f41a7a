"""Start-up failures and handler errors of the Windows build under Wine: one error box each, read
from outside, dismissed as a user would."""

import os
import time
import unittest

from user import COFFEE, STARTUP_FAILURES, run, wait_for
from wine import FORM_CLASS, MESSAGE_BOX_CLASS, Program


def message_box(program):
    """The one error box on the desktop: its title and the texts of its labels."""
    boxes = wait_for(lambda: program.windows(MESSAGE_BOX_CLASS), 30, "an error box")
    time.sleep(1)  # time for any other box to show up
    boxes = program.windows(MESSAGE_BOX_CLASS)
    if len(boxes) != 1:
        raise AssertionError(f"{len(boxes)} error boxes")
    [box] = boxes
    return box["text"], [c["text"] for c in box["children"] if c["class"] == "Static"]


def dismiss(program):
    box = program.x_window(program.title)
    run("xdotool", "windowactivate", "--sync", box, "key", "Return")


class StartupTest(unittest.TestCase):
    def test_construction_failure_shows_one_error_box_and_exits_0(self):
        for case, (executable, message) in STARTUP_FAILURES.items():
            with self.subTest(case), Program(executable) as program:
                title, labels = message_box(program)
                self.assertEqual(title, program.title)
                self.assertIn(message, labels)
                self.assertEqual([text for text in labels if text], [message] if message else [])
                self.assertEqual(program.windows(FORM_CLASS), [])
                dismiss(program)
                self.assertEqual(program.exit_code(), 0)

    def test_an_error_in_a_handler_is_reported_and_the_loop_goes_on(self):
        executable = os.environ["UNICODE_EXAMPLES_FAILING_TICK"]
        with Program(executable) as program:
            program.form()
            # The first tick's handler fails building the greeting, before it counts the tick.
            title, labels = message_box(program)
            self.assertEqual((title, sorted(labels)), (program.title, ["", "The greeting is gone"]))
            dismiss(program)
            wait_for(lambda: not program.windows(MESSAGE_BOX_CLASS), 5, "the box dismissed")
            # The next ticks go through: the greeting, then the coffee line.
            wait_for(lambda: program.control("Button")["text"] == COFFEE, 15, "the coffee line")
            program.close()
            self.assertEqual(program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
