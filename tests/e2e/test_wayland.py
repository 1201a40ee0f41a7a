"""The program on Wayland: under a headless weston it shows its window natively and exits 0 when
the window is closed."""

import os
import subprocess
import tempfile
import unittest

import pyatspi

from atspi_reader import Program
from user import WINDOW_TITLE, wait_for


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.runtime = tempfile.TemporaryDirectory()
        os.chmod(self.runtime.name, 0o700)
        self.environment = {**os.environ, "XDG_RUNTIME_DIR": self.runtime.name,
                            "WAYLAND_DISPLAY": "wayland-test", "QT_QPA_PLATFORM": "wayland"}
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-test",
             "--idle-time=0"], env=self.environment, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(os.path.join(self.runtime.name, "wayland-test")), 20,
                 "weston's socket")

    def tearDown(self):
        self.weston.terminate()
        self.weston.wait(10)
        self.runtime.cleanup()

    def test_shows_its_window_and_exits_0_when_closed(self):
        environment = {k: v for k, v in self.environment.items() if k != "DISPLAY"}
        with Program(env=environment) as program:
            frame = program.control(pyatspi.ROLE_FRAME)
            self.assertEqual(frame.name, WINDOW_TITLE)
            wait_for(lambda: program.control(pyatspi.ROLE_FRAME).getState().contains(
                pyatspi.STATE_SHOWING), 10, "the window shown")
            program.signal(15)  # closes the window as its close button does
            exit_code = program.exit_code()
            stderr = program.process.stderr.read()
            self.assertEqual(exit_code, 0, stderr)
            self.assertEqual(stderr, "")


if __name__ == "__main__":
    unittest.main()
