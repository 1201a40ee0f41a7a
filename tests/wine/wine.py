"""Runs the Windows executables under Wine on the X display: a helper program of the tests reads
their windows from outside (window texts, places, focus), xdotool and wmctrl act as the user on
Wine's X windows."""

import contextlib
import json
import os
import subprocess
import sys
import tempfile

from scenarios import BUTTON, EDIT
from user import WINDOW_TITLE, XdotoolHands, run, wait_for

INSPECT = os.environ["INSPECT"]
SCREENSHOT_DIR = os.environ["SCREENSHOT_DIR"]

FORM_CLASS = "TForm"
MESSAGE_BOX_CLASS = "#32770"
READ_ATTEMPTS = 3


def windows(prefix=None, accessible=False):
    """Every visible top-level window on Wine's desktop, as the helper reads it; with
    accessible, each with its client area as screen readers get it through MSAA."""
    # Wine's own errors on, so that a failed start of the helper says why.
    env = dict(os.environ, WINEDEBUG="fixme-all")
    if prefix:
        env["WINEPREFIX"] = prefix
    for attempt in range(1, READ_ATTEMPTS + 1):
        # Files, not pipes: Wine's desktop process, started by the first program of a session,
        # keeps the descriptors it inherited open, and a pipe would never end.
        with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
            command = ["wine", INSPECT] + (["--msaa"] if accessible else [])
            status = subprocess.run(command, stdout=output, stderr=errors,
                                    env=env).returncode
            output.seek(0)
            if status == 0:
                return json.loads(output.read().decode("utf-8"))
            errors.seek(0)
            # The helper returns 0; any other status is Wine failing to start or run it, seen
            # once in CI among some thousands of starts (about 150 a run of the window tests).
            # Read again, and say so in the test's output.
            print(f"the window reader ended with {status}"
                  f" (attempt {attempt} of {READ_ATTEMPTS}):\n"
                  + errors.read().decode("utf-8", "replace")[-2000:], file=sys.stderr)
    raise RuntimeError(f"the window reader failed {READ_ATTEMPTS} times")


class WineWindows:
    """The program's windows on Wine's desktop, read afresh at every call, and the user's hands
    on them."""

    def __init__(self, prefix=None):
        self.prefix = prefix

    def windows(self, window_class, accessible=False):
        return [w for w in windows(self.prefix, accessible) if w["class"] == window_class]

    def form(self, timeout=30, accessible=False):
        """The main window, read afresh; with accessible, as MSAA gives it too."""
        return wait_for(lambda: next(iter(self.windows(FORM_CLASS, accessible)), None), timeout,
                        "the main window")

    def control(self, window_class):
        [control] = [c for c in self.form()["children"] if c["class"] == window_class]
        return control

    def focused_class(self):
        form = self.form()
        return next((c["class"] for c in form["children"] if c["handle"] == form["focus"]), None)

    def x_window(self, title=WINDOW_TITLE):
        """The X window Wine made for the top-level window of that title."""
        found = wait_for(lambda: run("xdotool", "search", "--name", f"^{title}$").split(), 30,
                         f"the X window {title!r}")
        return found[0]

    def click(self, window_class):
        form = self.form()
        control = self.control(window_class)
        x = form["client"][0] + control["rect"][0] + control["rect"][2] // 2
        y = form["client"][1] + control["rect"][1] + control["rect"][3] // 2
        run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def close(self):
        run("wmctrl", "-c", WINDOW_TITLE)


class Program(WineWindows):
    """One run of a Windows executable under Wine; killed if a test leaves it running."""

    def __init__(self, executable, *args, prefix=None):
        super().__init__(prefix)
        env = dict(os.environ, WINEPREFIX=prefix) if prefix else None
        self.process = subprocess.Popen(["wine", executable, *args], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.title = os.path.splitext(os.path.basename(executable))[0]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.close()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def exit_code(self, timeout=20):
        return self.process.wait(timeout)


class InspectReader(XdotoolHands):
    """The program's window for the shared scenarios: read by the helper, acted on through
    Wine's X window."""

    CLASSES = {BUTTON: "Button", EDIT: "Edit"}

    def __init__(self, program):
        self.program = program
        self.x_window = program.x_window()

    @classmethod
    @contextlib.contextmanager
    def started(cls, executable):
        with Program(executable) as program:
            program.form()
            reader = cls(program)
            run("xdotool", "windowactivate", "--sync", reader.x_window)
            yield reader

    def title(self):
        return self.program.form()["text"]

    def client_size(self):
        return tuple(self.program.form()["client"][2:])

    def button_text(self):
        return self.program.control("Button")["text"]

    def edit_text(self):
        return self.program.control("Edit")["text"]

    def label_text(self):
        return self.program.control("Static")["text"]

    def focused(self):
        return {"Button": BUTTON, "Edit": EDIT}.get(self.program.focused_class())

    def layout(self):
        return [self.program.control(c)["rect"] for c in ("Button", "Edit", "Static")]

    def click(self, control):
        self.program.click(self.CLASSES[control])

    def resize(self, width, height):
        run("xdotool", "windowsize", "--sync", self.x_window, str(width), str(height))

    def minimise_and_restore(self):
        run("xdotool", "windowminimize", "--sync", self.x_window)
        wait_for(lambda: self.program.form()["iconic"], 5, "the window minimised")
        run("xdotool", "windowactivate", "--sync", self.x_window)

    def close(self):
        self.program.close()

    def exit_code(self):
        return self.program.exit_code()


def screenshot(x_window, name):
    """The window with the window manager's frame, as a PNG in the screenshot folder."""
    os.makedirs(SCREENSHOT_DIR, exist_ok=True)
    path = os.path.join(SCREENSHOT_DIR, name)
    subprocess.run(["import", "-frame", "-window", x_window, path], check=True)
    return path
