"""The real window as a user meets it: the shared scenarios read over AT-SPI, then what only X
shows: the frame, the icon the window manager gets, another window covering it."""

import contextlib
import time
import unittest

import Xlib.X
import Xlib.display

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
        # What covers the window, and what has the focus once it has gone: an ordinary window
        # uncovers the form, a popup does not.
        covers = {"a window framed by openbox": (managed_cover, BUTTON),
                  "a window in an override-redirect frame": (frame_cover, BUTTON),
                  "a popup": (popup_cover, EDIT)}
        for name, (cover, focused) in covers.items():
            with self.subTest(name):
                self.window.click(EDIT)
                self.wait_for_focus(self.window, EDIT)
                x, y, width, height = window_geometry(self.window.window)
                with cover(x - 20, y - 20, width + 40, height + 40) as hide:
                    hide()
                    if focused == BUTTON:
                        self.wait_for_focus(self.window, BUTTON)
                    else:
                        for _ in range(10):
                            self.assertEqual(self.window.focused(), EDIT)
                            time.sleep(0.1)


# Each cover is shown over an area as the block begins and yields the function that hides it.

@contextlib.contextmanager
def managed_cover(x, y, width, height):
    """An ordinary window, which the window manager frames."""
    with Program("-title", "cover", "-geometry", f"{width}x{height}+{x}+{y}", "covering",
                 executable="xmessage") as cover:
        wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^cover$"),
                 10, "the cover")
        time.sleep(0.5)
        yield cover.process.kill


@contextlib.contextmanager
def override_redirect_cover(x, y, width, height, holds_a_managed_window):
    """An override-redirect window, which no window manager manages: a popup (a menu, an input
    method's window), or, holding a window that carries WM_STATE, the frame of a window manager
    that makes its frames so (as some do). Both windows last until the block ends."""
    connection = Xlib.display.Display()
    try:
        screen = connection.screen()
        cover = screen.root.create_window(x, y, width, height, 0, screen.root_depth,
                                          background_pixel=screen.white_pixel,
                                          override_redirect=True)
        if holds_a_managed_window:
            client = cover.create_window(0, 0, width, height, 0, screen.root_depth,
                                         background_pixel=screen.black_pixel)
            wm_state = connection.intern_atom("WM_STATE")
            client.change_property(wm_state, wm_state, 32, [1, 0])  # NormalState, no icon
            client.map()
        cover.map()
        connection.sync()
        wait_for(lambda: cover.get_attributes().map_state == Xlib.X.IsViewable, 10, "the cover")

        def hide():
            cover.unmap()
            connection.sync()
        yield hide
    finally:
        connection.close()


def frame_cover(*area):
    return override_redirect_cover(*area, holds_a_managed_window=True)


def popup_cover(*area):
    return override_redirect_cover(*area, holds_a_managed_window=False)


class KeyboardTest(KeyboardScenarios, unittest.TestCase):
    def start(self):
        return AtspiReader.started()


if __name__ == "__main__":
    unittest.main()
