"""The program on Wayland: under a headless weston it shows its window natively and exits 0 when
the window is closed."""

import os
import socket
import subprocess
import tempfile
import unittest

import pyatspi

from atspi_reader import Program
from toolkit_warnings import programs_own
from user import WINDOW_TITLE, wait_for

# The sanitizer build's library that makes Mesa's driver leak as on hosts that report their L3
# caches (tests/sanitizers/MesaCpuTopologyLeak.cpp); unset in other builds.
MESA_LEAK = os.environ.get("MESA_CPU_TOPOLOGY_LEAK")


def accepts_connections(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
        try:
            client.connect(path)
        except OSError:
            return False
        return True


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.runtime = tempfile.TemporaryDirectory()
        os.chmod(self.runtime.name, 0o700)
        self.environment = {**os.environ, "XDG_RUNTIME_DIR": self.runtime.name,
                            "WAYLAND_DISPLAY": "wayland-test", "QT_QPA_PLATFORM": "wayland"}
        self.environment.pop("DISPLAY", None)
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=wayland-test",
             "--idle-time=0"], env=self.environment, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        socket_path = os.path.join(self.runtime.name, "wayland-test")
        wait_for(lambda: accepts_connections(socket_path), 20, "weston")

    def tearDown(self):
        self.weston.terminate()
        self.weston.wait(10)
        self.runtime.cleanup()

    def show_and_close(self, environment):
        """Runs the program until its window shows, closes it; its exit code and what it wrote
        to standard error of its own."""
        with Program(env=environment) as program:
            frame = program.control(pyatspi.ROLE_FRAME)
            self.assertEqual(frame.name, WINDOW_TITLE)
            wait_for(lambda: program.control(pyatspi.ROLE_FRAME).getState().contains(
                pyatspi.STATE_SHOWING), 10, "the window shown")
            program.signal(15)  # closes the window as its close button does
            return program.exit_code(), programs_own(program.process.stderr.read())

    def test_shows_its_window_and_exits_0_when_closed(self):
        exit_code, stderr = self.show_and_close(self.environment)
        self.assertEqual(exit_code, 0, stderr)
        self.assertEqual(stderr, "")

    @unittest.skipUnless(MESA_LEAK, "the sanitizer build's leak check")
    def test_leak_of_mesas_driver_is_suppressed_on_every_host(self):
        # The driver is unloaded before the leak check: only an unwinding that reaches
        # libEGL_mesa's frames lets a suppression match, which unwinding by frame pointers,
        # stopping in the driver, does not.
        for unwinding, reported in (("", False), (":fast_unwind_on_malloc=1", True)):
            with self.subTest(unwinding or "as set for the tests"):
                log = os.path.join(self.runtime.name, "driver-leak")
                exit_code, stderr = self.show_and_close(
                    {**self.environment, "LD_PRELOAD": MESA_LEAK, "DRIVER_LEAK_LOG": log,
                     "LSAN_OPTIONS": os.environ["LSAN_OPTIONS"] + unwinding})
                if not os.path.exists(log):
                    # Qt 6.8 (Debian 13) sets up no EGL for a window of widgets: no driver loads.
                    self.skipTest("no Mesa driver pinned a thread as the window showed")
                with open(log, encoding="utf-8") as caller:
                    self.assertRegex(caller.read(), "dri|gallium")  # made inside the driver
                os.remove(log)
                if reported:
                    self.assertNotEqual(exit_code, 0)
                    self.assertIn("Direct leak of 128 byte(s)", stderr)
                else:
                    self.assertEqual(exit_code, 0, stderr)
                    self.assertEqual(stderr, "")


if __name__ == "__main__":
    unittest.main()
