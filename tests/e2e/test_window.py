"""The real window as a user meets it: the shared scenarios read over AT-SPI, then what only X
shows: the frame, the icon the window manager gets, another window covering it."""

import time
import unittest

from atspi_reader import AtspiReader, Program, screenshot, window_geometry
from scenarios import BUTTON, EDIT, KeyboardScenarios, WindowScenarios
from user import run, wait_for


class WindowTest(WindowScenarios, unittest.TestCase):
    def start(self):
        return AtspiReader.started()

    def test_screenshot_with_the_window_managers_frame(self):
        path = screenshot(self.window.window, "linux-main-window.png", frame=True)
        print("screenshot:", path)
        frame = window_geometry(self.window.window, frame=True)
        self.assertEqual(run("identify", "-format", "%wx%h", path), f"{frame[2]}x{frame[3]}")

    def test_window_manager_gets_the_icon_at_every_size(self):
        def icon_sizes():
            output = run("xprop", "-id", str(self.window.window), "-len", "1000000", "-notype",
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

    def test_uncovering_gives_the_button_the_focus(self):
        self.window.click(EDIT)
        self.wait_for_focus(self.window, EDIT)
        x, y, width, height = window_geometry(self.window.window)
        with Program("-title", "cover", "-geometry",
                     f"{width + 40}x{height + 40}+{x - 20}+{y - 20}", "covering",
                     executable="xmessage"):
            wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^cover$"),
                     10, "the cover")
            time.sleep(0.5)
        self.wait_for_focus(self.window, BUTTON)


class KeyboardTest(KeyboardScenarios, unittest.TestCase):
    def start(self):
        return AtspiReader.started()


if __name__ == "__main__":
    unittest.main()
