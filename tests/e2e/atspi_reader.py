"""Drives the real program on the X display: xdotool and wmctrl act as the user, AT-SPI reads
what a screen reader gets."""

import contextlib
import os
import re
import signal
import subprocess

import pyatspi

from scenarios import BUTTON, EDIT
from user import WINDOW_TITLE, XdotoolHands, run, wait_for

PROGRAM = os.environ.get("UNICODE_EXAMPLES")
SCREENSHOT_DIR = os.environ["SCREENSHOT_DIR"]

def visible_windows(pid):
    """The ids of the process's visible top-level windows."""
    return [int(w) for w in run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]


def window_name(window):
    return run("xdotool", "getwindowname", str(window)).rstrip("\n")


def window_geometry(window, frame=False):
    """(x, y, width, height) of the window, or of its frame with the decorations."""
    info = run("xwininfo", "-id", str(window))
    fields = {k: int(v) for k, v in
              re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    x, y = fields["Absolute upper-left X"], fields["Absolute upper-left Y"]
    width, height = fields["Width"], fields["Height"]
    if frame:
        extents = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        left, right, top, bottom = (int(n) for n in re.findall(r"\d+", extents.split("=")[-1]))
        x, y, width, height = x - left, y - top, width + left + right, height + top + bottom
    return x, y, width, height


def screenshot(window, name, frame=False):
    x, y, width, height = window_geometry(window, frame)
    path = os.path.join(SCREENSHOT_DIR, name)
    os.makedirs(SCREENSHOT_DIR, exist_ok=True)
    subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", path],
                   check=True)
    return path


def differing_pixels(image, other):
    compare = subprocess.run(["compare", "-metric", "AE", image, other, "null:"],
                             capture_output=True, text=True, check=False)
    return int(compare.stderr.split()[0])


class Program:
    """One run of an executable; the process is killed if a test leaves it running."""

    def __init__(self, *args, executable=PROGRAM, env=None):
        self.process = subprocess.Popen([executable, *args], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.name = os.path.basename(executable)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()

    def window(self, title=WINDOW_TITLE, timeout=20):
        def find():
            for window in visible_windows(self.process.pid):
                if window_name(window) == title:
                    return window
            return None
        return wait_for(find, timeout, f"a window titled {title!r}")

    def exit_code(self, timeout=10):
        return self.process.wait(timeout)

    def signal(self, number):
        self.process.send_signal(number)

    # ---- AT-SPI ---------------------------------------------------------------------------

    def accessible(self, timeout=20):
        """The application's root on the accessibility bus."""
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                application = desktop.getChildAtIndex(index)
                if application is not None and application.get_process_id() == self.process.pid:
                    return application
            return None
        return wait_for(find, timeout, "the application on the accessibility bus")

    def control(self, role, timeout=20):
        """The first control of that role, read afresh."""
        def find():
            application = self.accessible()
            application.clearCache()
            return pyatspi.findDescendant(application, lambda a: a.getRole() == role)
        return wait_for(find, timeout, f"a control of role {role}")

    def button_name(self):
        return self.control(pyatspi.ROLE_PUSH_BUTTON).name

    def edit_text(self):
        text = self.control(pyatspi.ROLE_TEXT).queryText()
        return text.getText(0, text.characterCount)

    def focused(self, role):
        return self.control(role).getState().contains(pyatspi.STATE_FOCUSED)

    def click(self, role):
        component = self.control(role).queryComponent()
        x, y = component.getPosition(pyatspi.DESKTOP_COORDS)
        width, height = component.getSize()
        run("xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2),
            "click", "1")


def close_through_window_manager(window):
    run("wmctrl", "-i", "-c", hex(window))


TERMINATION_SIGNALS = {"SIGTERM": signal.SIGTERM, "SIGINT": signal.SIGINT}


class AtspiReader(XdotoolHands):
    """The program's window for the shared scenarios: read over AT-SPI, acted on through the X
    window."""

    ROLES = {BUTTON: pyatspi.ROLE_PUSH_BUTTON, EDIT: pyatspi.ROLE_TEXT}

    def __init__(self, program, window):
        self.program = program
        self.window = window

    @classmethod
    @contextlib.contextmanager
    def started(cls):
        with Program() as program:
            yield cls(program, program.window())

    def title(self):
        return self.program.control(pyatspi.ROLE_FRAME).name

    def client_size(self):
        return window_geometry(self.window)[2:]

    def button_text(self):
        return self.program.button_name()

    def edit_text(self):
        return self.program.edit_text()

    def label_text(self):
        return self.program.control(pyatspi.ROLE_LABEL).name

    def focused(self):
        focused = [name for name, role in self.ROLES.items() if self.program.focused(role)]
        return focused[0] if len(focused) == 1 else None

    def layout(self):
        return [tuple(self.program.control(role).queryComponent().getExtents(
                    pyatspi.WINDOW_COORDS))
                for role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL)]

    def click(self, control):
        self.program.click(self.ROLES[control])

    def resize(self, width, height):
        run("xdotool", "windowsize", "--sync", str(self.window), str(width), str(height))

    def minimise_and_restore(self):
        run("xdotool", "windowminimize", "--sync", str(self.window))
        run("xdotool", "windowactivate", "--sync", str(self.window))

    def close(self):
        close_through_window_manager(self.window)

    def exit_code(self):
        return self.program.exit_code()
