"""The main window of the Windows build under Wine, as a user meets it."""

import contextlib
import os
import shutil
import subprocess
import unittest

from scenarios import BUTTON, EDIT, KeyboardScenarios, WindowScenarios
from user import CIRCLED_DIGIT_ROW, GREETING, PLANET_ROW, WINDOW_TITLE, run, wait_for
from wine import InspectReader, Program, WineWindows, screenshot

PROGRAM = os.environ["UNICODE_EXAMPLES"]

# Places at 96 dpi: (left, top, width); heights follow the fonts.
BUTTON_PLACE = [24, 32, 529, 41]
EDIT_PLACE = [120, 96, 353]
LABEL_PLACE = [72, 144]


# The button's frame and focus rectangle, inside each of its sides, in pixels.
BUTTON_FRAME = 4


def button_focused(program):
    return program.focused_class() == "Button"


def caption_margins(program):
    """The blank columns between the button's frame and focus rectangle and its caption's ink,
    on the left and on the right, as the screen shows them."""
    form = program.form()
    left, top, width, height = program.control("Button")["rect"]
    crop = f"{width}x{height}+{form['client'][0] + left}+{form['client'][1] + top}"
    gray = subprocess.run(["import", "-window", "root", "-crop", crop, "-colorspace", "gray",
                           "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
    rows = [gray[row * width:(row + 1) * width] for row in range(height // 4, 3 * height // 4)]
    inked = [column for column in range(BUTTON_FRAME, width - BUTTON_FRAME)
             if any(row[column] < 128 for row in rows)]
    return inked[0] - BUTTON_FRAME, width - BUTTON_FRAME - 1 - inked[-1]


class WindowTest(WindowScenarios, unittest.TestCase):
    def start(self):
        return InspectReader.started(PROGRAM)

    def test_places_and_tab_stops_as_first_shown(self):
        form = self.window.program.form()
        self.assertFalse(form["iconic"])
        button, edit, label = ([c for c in form["children"] if c["class"] == name][0]
                               for name in ("Button", "Edit", "Static"))
        self.assertEqual(form["focus"], button["handle"])
        self.assertEqual(button["rect"], BUTTON_PLACE)
        self.assertEqual(edit["rect"][:3], EDIT_PLACE)
        self.assertEqual(edit["rect"][3], 41)  # Tahoma's line at 27 pixels, with the edges
        self.assertEqual(label["rect"][:2], LABEL_PLACE)
        self.assertGreater(label["rect"][2], 13)  # sized to its caption
        self.assertEqual([c["tabstop"] for c in (edit, button, label)], [True, True, False])
        screenshot(self.window.x_window, "windows-main-window.png")

    def test_screen_readers_read_each_control_by_its_own_name(self):
        for focused in (EDIT, BUTTON):
            with self.subTest(focused=focused):
                self.window.click(EDIT)
                if focused == BUTTON:
                    # The focus as a paint gives it: through SetFocus, not the dialog manager.
                    self.window.resize(640, 300)
                self.wait_for_focus(self.window, focused, 10)
                form = self.window.program.form(accessible=True)
                texts = {c["class"]: c["text"] for c in form["children"]}
                client = form["accessible"]
                self.assertEqual((client["name"], client["role"]), (WINDOW_TITLE, "client"))
                # As Wine 8 reads a plain BUTTON, EDIT and STATIC: an edit box has no name but
                # the static text just before it; a button's role is its client area's.
                self.assertEqual(client["children"], [
                    {"class": "Edit", "name": None, "role": "text", "value": texts["Edit"]},
                    {"class": "Button", "name": texts["Button"], "role": "client",
                     "value": None},
                    {"class": "Static", "name": CIRCLED_DIGIT_ROW, "role": "client",
                     "value": None}])
                self.assertEqual(client["focus"]["class"], InspectReader.CLASSES[focused])


class KeyboardTest(KeyboardScenarios, unittest.TestCase):
    def start(self):
        return InspectReader.started(PROGRAM)


class CommandLineTest(unittest.TestCase):
    def test_arguments_change_nothing_and_closing_exits_0(self):
        with Program(PROGRAM, "/s", "--help", "-geometry", "100x100", "x.txt") as program:
            wait_for(lambda: button_focused(program), 30, "the button's focus")
            form = program.form()
            self.assertEqual((form["text"], form["client"][2:]), (WINDOW_TITLE, [579, 221]))
            self.assertEqual(program.control("Edit")["text"], PLANET_ROW)
            program.close()
            self.assertEqual(program.exit_code(), 0)


class ShowStateTest(unittest.TestCase):
    def test_started_minimised_opens_minimised(self):
        # Wine's start passes the show command on, as a shortcut set to "Minimised" does.
        subprocess.run(["wine", "start", "/min", "/unix", PROGRAM], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = WineWindows()
        try:
            form = program.form()
            self.assertTrue(form["iconic"])
            run("xdotool", "windowactivate", "--sync", program.x_window())
            wait_for(lambda: button_focused(program), 10, "the button's focus")
        finally:
            program.close()
            wait_for(lambda: not program.windows("TForm"), 10, "the window closed")


def copy_at(prefix, dpi):
    """A copy of the Wine prefix the tests run in, its screen at that density."""
    shutil.copytree(os.environ["WINEPREFIX"], prefix, symlinks=True)
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    # The keys the prefix was made with, which Wine reads at start-up.
    for key in (r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts"):
        subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "--wait"], env=env, check=True)


@contextlib.contextmanager
def program_at(dpi):
    """The program in a Wine prefix of its own whose screen has that density, its button
    focused."""
    prefix = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"wine-{dpi}dpi-{os.getpid()}")
    try:
        copy_at(prefix, dpi)
        with Program(PROGRAM, prefix=prefix) as program:
            wait_for(lambda: button_focused(program), 30, "the button's focus")
            yield program
            program.close()
            assert program.exit_code() == 0
    finally:
        subprocess.run(["wineserver", "--kill"], env=dict(os.environ, WINEPREFIX=prefix),
                       check=False)
        subprocess.run(["rm", "-rf", prefix], check=False)


class DensityTest(unittest.TestCase):
    def assert_caption_fits(self, program):
        def greeting_margins():  # the greeting's, read again if a tick changed the caption
            if program.control("Button")["text"] != GREETING:
                return None
            margins = caption_margins(program)
            return margins if program.control("Button")["text"] == GREETING else None
        self.assertGreaterEqual(min(wait_for(greeting_margins, 15, "the greeting's margins")), 4)

    def test_layout_doubles_at_192_dpi(self):
        with program_at(192) as program:
            self.assertEqual(program.form()["client"][2:], [1158, 442])
            self.assertEqual(program.control("Button")["rect"], [2 * n for n in BUTTON_PLACE])
            self.assertEqual(program.control("Edit")["rect"][:3], [2 * n for n in EDIT_PLACE])
            self.assertEqual(program.control("Static")["rect"][:2], [2 * n for n in LABEL_PLACE])
            self.assert_caption_fits(program)
            screenshot(program.x_window(), "windows-main-window@192dpi.png")

    def test_caption_fits_the_button_at_120_and_144_dpi(self):
        # Places round to the nearest pixel; MulDiv's halves round away from zero.
        for dpi, button_place in ((120, [30, 40, 661, 51]), (144, [36, 48, 794, 62])):
            with self.subTest(dpi=dpi), program_at(dpi) as program:
                self.assertEqual(program.control("Button")["rect"], button_place)
                self.assert_caption_fits(program)
                screenshot(program.x_window(), f"windows-main-window@{dpi}dpi.png")


if __name__ == "__main__":
    unittest.main()
