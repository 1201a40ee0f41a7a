"""The main window of the Windows build under Wine, as a user meets it."""

import contextlib
import os
import shutil
import subprocess
import time
import unittest

from user import (ARROW_ROW, CIRCLED_DIGIT_ROW, COFFEE, GREETING, LONG_MIXED_TEXT, PLANET_ROW,
                  WINDOW_TITLE, clipboard_holding, run, wait_for)
from wine import Program, WineWindows, screenshot, utf16_length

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


class MainWindowTest(unittest.TestCase):
    paints = 0

    @classmethod
    def setUpClass(cls):
        cls.program = Program(PROGRAM)
        # The window as first shown, before any test acts on it.
        wait_for(lambda: button_focused(cls.program), 30, "the button's focus")
        cls.first_shown = cls.program.form()
        cls.x_window = cls.program.x_window()
        screenshot(cls.x_window, "windows-main-window.png")

    @classmethod
    def tearDownClass(cls):
        cls.program.__exit__(None, None, None)

    def setUp(self):
        run("xdotool", "windowactivate", "--sync", self.x_window)

    def test_window_as_first_shown(self):
        form = self.first_shown
        self.assertEqual(form["text"], WINDOW_TITLE)
        self.assertEqual(form["client"][2:], [579, 221])
        self.assertFalse(form["iconic"])
        button, edit, label = ([c for c in form["children"] if c["class"] == name][0]
                               for name in ("Button", "Edit", "Static"))
        self.assertEqual(form["focus"], button["handle"])  # although the edit box comes first
        self.assertEqual(button["text"], GREETING)
        self.assertEqual(button["rect"], BUTTON_PLACE)
        self.assertEqual(edit["text"], PLANET_ROW)
        self.assertEqual(edit["rect"][:3], EDIT_PLACE)
        self.assertEqual(edit["rect"][3], 41)  # Tahoma's line at 27 pixels, with the edges
        self.assertEqual(label["text"], CIRCLED_DIGIT_ROW)
        self.assertEqual(label["rect"][:2], LABEL_PLACE)
        self.assertGreater(label["rect"][2], 13)  # sized to its caption
        self.assertEqual([c["tabstop"] for c in (edit, button, label)], [True, True, False])

    def give_the_button_the_focus_by_a_paint(self):
        """Resizes the window, to a size it does not have, as the program's focus after a paint
        comes: through SetFocus, not the dialog manager."""
        MainWindowTest.paints += 1
        run("xdotool", "windowsize", "--sync", self.x_window, str(640 + MainWindowTest.paints % 2),
            "300")
        wait_for(lambda: button_focused(self.program), 10, "the button's focus")

    def test_keys_on_the_button_focused_by_a_paint(self):
        # Keys pressed in turn, and whether they write the arrows: Enter and Space click the
        # focused button, Enter does nothing in the edit box, Escape nothing (no cancel button).
        cases = [(["Return"], True), (["space"], True), (["Tab", "Return"], False),
                 (["Tab", "shift+Tab", "Return"], True), (["Escape"], False)]
        for keys, writes in cases:
            with self.subTest(keys=keys):
                self.program.click("Edit")
                wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit's focus")
                run("xdotool", "key", "ctrl+a", "type", "typed")
                self.give_the_button_the_focus_by_a_paint()
                run("xdotool", "key", *keys)
                if writes:
                    wait_for(lambda: self.program.control("Edit")["text"] == ARROW_ROW, 5,
                             "the arrows")
                else:
                    time.sleep(1)
                    self.assertEqual(self.program.control("Edit")["text"], "typed")

    def test_screen_readers_read_each_control_by_its_own_name(self):
        for focused in ("Edit", "Button"):
            with self.subTest(focused=focused):
                self.program.click("Edit")
                if focused == "Button":
                    self.give_the_button_the_focus_by_a_paint()
                wait_for(lambda: self.program.focused_class() == focused, 5, "the focus")
                form = self.program.form(accessible=True)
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
                self.assertEqual(client["focus"]["class"], focused)

    def test_tab_moves_between_edit_and_button(self):
        self.program.click("Button")
        wait_for(lambda: button_focused(self.program), 10, "the button's focus")
        run("xdotool", "key", "Tab")
        wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit box's focus")
        run("xdotool", "key", "Tab")
        wait_for(lambda: button_focused(self.program), 5, "the button's focus")

    def test_click_and_space_write_the_arrows_and_leave_the_caption(self):
        for press in ("mouse", "Space"):
            with self.subTest(press):
                for attempt in range(2):  # again if a tick changed the caption meanwhile
                    self.program.click("Edit")
                    wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit's focus")
                    run("xdotool", "key", "ctrl+a", "type", "typed")  # replaced by the click
                    caption = self.program.control("Button")["text"]
                    if press == "mouse":
                        self.program.click("Button")
                    else:
                        run("xdotool", "key", "Tab")
                        wait_for(lambda: button_focused(self.program), 5, "the button's focus")
                        run("xdotool", "key", "space")
                    wait_for(lambda: self.program.control("Edit")["text"] == ARROW_ROW, 5,
                             "the arrows")
                    if self.program.control("Button")["text"] == caption:
                        break
                else:
                    self.fail("the click changed the caption")

    def test_typing_keeps_the_focus_through_a_tick(self):
        self.program.click("Edit")
        wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit box's focus")
        run("xdotool", "key", "End", "type", "typed")
        time.sleep(6)
        self.assertEqual(self.program.focused_class(), "Edit")
        self.assertTrue(self.program.control("Edit")["text"].endswith("typed"))

    def test_resizing_and_restoring_give_the_button_the_focus(self):
        places = [self.program.control(c)["rect"] for c in ("Button", "Edit", "Static")]
        actions = {
            "resize": lambda: run("xdotool", "windowsize", "--sync", self.x_window, "700", "320"),
            "minimise and restore": lambda: (
                run("xdotool", "windowminimize", "--sync", self.x_window),
                wait_for(lambda: self.program.form()["iconic"], 5, "the window minimised"),
                run("xdotool", "windowactivate", "--sync", self.x_window)),
        }
        for name, action in actions.items():
            with self.subTest(name):
                self.program.click("Edit")
                wait_for(lambda: self.program.focused_class() == "Edit", 5, "the edit's focus")
                action()
                wait_for(lambda: button_focused(self.program), 10, "the button's focus")
                self.assertEqual([self.program.control(c)["rect"]
                                  for c in ("Button", "Edit", "Static")], places)

    def test_a_long_paste_stays_whole(self):
        with clipboard_holding(LONG_MIXED_TEXT):
            self.program.click("Edit")
            run("xdotool", "key", "ctrl+a", "ctrl+v")
            def pasted():
                edit = self.program.control("Edit")
                return edit if utf16_length(edit["text"]) == 90_000 else None
            edit = wait_for(pasted, 20, "the pasted text")
        self.assertEqual(edit["text"], LONG_MIXED_TEXT)


class TimerTest(unittest.TestCase):
    def test_caption_alternates_from_the_second_tick(self):
        with Program(PROGRAM) as program:
            program.form()
            shown = time.monotonic()
            captions = []
            for at in (2.5, 7.5, 12.5, 17.5):
                time.sleep(max(0, shown + at - time.monotonic()))
                captions.append(program.control("Button")["text"])
            self.assertEqual(captions, [GREETING, GREETING, COFFEE, GREETING])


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
