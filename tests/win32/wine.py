"""Runs the Windows executables under Wine on the X display: a helper program of the tests reads
their windows from outside (window texts, places, focus), xdotool and wmctrl act as the user on
Wine's X windows."""

import json
import os
import subprocess
import tempfile
import time

INSPECT = os.environ["INSPECT"]
SCREENSHOT_DIR = os.environ["SCREENSHOT_DIR"]

WINDOW_TITLE = "\u2764 Some Unicode Examples \u2764"
GREETING = ("\U0001F680 \u8282\u65E5\u5FEB\u4E50\uFF01  Happy holiday!  "
            "\u0425\u043E\u0440\u043E\u0448\u0435\u0433\u043E "
            "\u043F\u0440\u0430\u0437\u0434\u043D\u0438\u043A\u0430! \U0001F320")
PLANET_ROW = ("  \U0001F680  \u263F \u2640 \u2641 \u2642 \u2604 \u2643 \u2644 \u2645 "
              "\u2646 \u2647  \U0001F320")
ARROW_ROW = "        \u2B46 \u2B46 \u2B46 \u26FE \u2B45 \u2B45 \u2B45"
CIRCLED_DIGIT_ROW = "  " + " ".join(chr(c) for c in range(0x2776, 0x2780))
COFFEE = "Have a coffee!"

FORM_CLASS = "TForm"
MESSAGE_BOX_CLASS = "#32770"


def wait_for(condition, timeout, what):
    """Polls condition until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.2)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def windows(prefix=None):
    """Every visible top-level window on Wine's desktop, as the helper reads it."""
    env = dict(os.environ, WINEPREFIX=prefix) if prefix else None
    # A file, not a pipe: Wine's desktop process, started by the first program of a session,
    # keeps the descriptors it inherited open, and a pipe would never end.
    with tempfile.TemporaryFile() as output:
        subprocess.run(["wine", INSPECT], stdout=output, stderr=subprocess.DEVNULL, check=True,
                       env=env)
        output.seek(0)
        return json.loads(output.read().decode("utf-8"))


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


class Program:
    """One run of a Windows executable under Wine; killed if a test leaves it running."""

    def __init__(self, executable, *args, prefix=None):
        self.prefix = prefix
        env = dict(os.environ, WINEPREFIX=prefix) if prefix else None
        self.process = subprocess.Popen(["wine", executable, *args], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.title = os.path.splitext(os.path.basename(executable))[0]
        self.started = time.monotonic()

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

    def windows(self, window_class):
        return [w for w in windows(self.prefix) if w["class"] == window_class]

    def form(self, timeout=30):
        """The main window, read afresh."""
        return wait_for(lambda: next(iter(self.windows(FORM_CLASS)), None), timeout,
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

    def exit_code(self, timeout=20):
        return self.process.wait(timeout)


def screenshot(x_window, name):
    os.makedirs(SCREENSHOT_DIR, exist_ok=True)
    path = os.path.join(SCREENSHOT_DIR, name)
    subprocess.run(["import", "-window", x_window, path], check=True)
    return path
