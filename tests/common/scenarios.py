"""The window as a user meets it, written once for every platform: a test case mixes these in
and says how the platform starts the program and reads its window.

The platform's `start()` returns a context manager that starts the program, yields a reader of
its window once the window shows, and kills the program if a test leaves it running. A reader
reads afresh at every call and acts as the user's hands:
  title(), client_size() -> (width, height)
  button_text(), edit_text(), label_text()
  focused()            BUTTON, EDIT, or None when neither control alone has the focus
  layout()             the controls' places in the window, as a value that compares
  click(control)       BUTTON or EDIT, in its middle
  key(name), type(text)
  resize(width, height), minimise_and_restore()
  close(), exit_code()
"""

import contextlib
import time

from user import (ARROW_ROW, CIRCLED_DIGIT_ROW, COFFEE, GREETING, LONG_MIXED_TEXT, PLANET_ROW,
                  WINDOW_TITLE, clipboard_holding, wait_for)

BUTTON, EDIT = "button", "edit"


class ProgramScenarios:
    """A run of the program from its first paint to its close."""

    @contextlib.contextmanager
    def window_as_first_shown(self):
        """The program started, its window shown with the button focused by the first paint;
        closed at the end, where it must exit with 0. Yields the reader, the time the program
        was started and the time its window was found."""
        launched = time.monotonic()
        with self.start() as window:
            shown = time.monotonic()
            wait_for(lambda: window.focused() == BUTTON, 10, "the button's focus")
            yield window, launched, shown
            window.close()
            self.assertEqual(window.exit_code(), 0)

    def wait_for_focus(self, window, control, timeout=5):
        wait_for(lambda: window.focused() == control, timeout, f"the {control}'s focus")

    def focus_the_edit_box_holding(self, window, text):
        window.click(EDIT)
        self.wait_for_focus(window, EDIT)
        window.key("ctrl+a")
        window.type(text)
        wait_for(lambda: window.edit_text() == text, 5, f"{text!r} in the edit box")


class WindowScenarios(ProgramScenarios):
    """One run of the program for each scenario."""

    def setUp(self):
        self.window, self.launched, self.shown = self.enterContext(self.window_as_first_shown())

    def test_window_as_first_shown(self):
        self.assertEqual(self.window.title(), WINDOW_TITLE)
        self.assertEqual(self.window.client_size(), (579, 221))
        self.assertEqual(self.window.button_text(), GREETING)
        self.assertEqual(self.window.edit_text(), PLANET_ROW)
        self.assertEqual(self.window.label_text(), CIRCLED_DIGIT_ROW)
        self.assertEqual(self.window.focused(), BUTTON)  # although the edit box comes first

    def test_click_writes_the_arrows_and_leaves_the_caption(self):
        for press in ("mouse", "Space"):
            with self.subTest(press):
                self.focus_the_edit_box_holding(self.window, "typed")  # replaced by the click
                if press == "Space":
                    self.window.key("Tab")
                    self.wait_for_focus(self.window, BUTTON)
                caption = self.right_after_a_tick()
                if press == "mouse":
                    self.window.click(BUTTON)
                else:
                    self.window.key("space")
                wait_for(lambda: self.window.edit_text() == ARROW_ROW, 5, "the arrows")
                self.assertEqual(self.window.button_text(), caption)

    def test_typing_keeps_the_focus_through_a_tick(self):
        self.window.click(BUTTON)
        wait_for(lambda: self.window.edit_text() == ARROW_ROW, 5, "the arrows")
        self.window.click(EDIT)
        self.wait_for_focus(self.window, EDIT)
        self.window.key("End")
        self.window.type("typed")
        wait_for(lambda: self.window.edit_text() == ARROW_ROW + "typed", 5, "the typing")
        for _ in range(12):  # six seconds or more of caret blinks, and a tick
            self.assertEqual(self.window.focused(), EDIT)
            time.sleep(0.5)
        self.assertEqual(self.window.edit_text(), ARROW_ROW + "typed")

    def test_tab_and_shift_tab_move_between_edit_box_and_button(self):
        self.window.click(BUTTON)
        self.wait_for_focus(self.window, BUTTON)
        # The label takes no focus: from either control both keys go to the other.
        for key, control in (("Tab", EDIT), ("Tab", BUTTON), ("shift+Tab", EDIT),
                             ("shift+Tab", BUTTON)):
            self.window.key(key)
            self.wait_for_focus(self.window, control)

    def test_resizing_and_restoring_give_the_button_the_focus(self):
        layout = self.window.layout()
        actions = {"resize": lambda: self.window.resize(700, 320),
                   "minimise and restore": self.window.minimise_and_restore}
        for name, action in actions.items():
            with self.subTest(name):
                self.window.click(EDIT)
                self.wait_for_focus(self.window, EDIT)
                action()
                self.wait_for_focus(self.window, BUTTON)
                self.assertEqual(self.window.layout(), layout)

    def right_after_a_tick(self):
        """Waits for the timer to change the button's caption (every 5 s, from 10 s after the
        start) and returns the new one: what a test does at once has the time until the next."""
        before = self.window.button_text()

        def changed():
            now = self.window.button_text()
            return now if now != before else None
        return wait_for(changed, 12, "a tick of the timer")

    def caption_turns(self, caption, before, deadline):
        """The time the button's caption turns to caption, having read before until then."""
        while True:
            read = self.window.button_text()
            now = time.monotonic()
            if read == caption:
                return now
            self.assertEqual(read, before)
            if now > deadline:
                self.fail(f"no {caption!r} {deadline - self.shown:.1f} s after the window showed")
            time.sleep(0.1)

    def test_timer_alternates_the_caption(self):
        # The timer starts with the window: the first tick (5 s) sets the greeting again, the
        # second (10 s) the coffee line, the third (15 s) the greeting. The window shows after
        # it was made, so a coffee line at the first tick would come at most 5 s after that;
        # each time is read up to a read's length late (an inspect.exe's start under Wine).
        coffee = self.caption_turns(COFFEE, GREETING, self.shown + 12.5)
        self.assertGreater(coffee - self.launched, 9.5)
        self.assertGreater(coffee - self.shown, 5.5)
        greeting = self.caption_turns(GREETING, COFFEE, self.shown + 17.5)
        self.assertAlmostEqual(greeting - coffee, 5, delta=1.5)

    def test_a_long_paste_stays_whole(self):
        with clipboard_holding(LONG_MIXED_TEXT):
            self.window.click(EDIT)
            self.wait_for_focus(self.window, EDIT)
            self.window.key("ctrl+a")
            self.window.key("ctrl+v")
            wait_for(lambda: len(self.window.edit_text()) == len(LONG_MIXED_TEXT), 20,
                     "the pasted text")
        self.assertEqual(self.window.edit_text(), LONG_MIXED_TEXT)


class KeyboardScenarios(ProgramScenarios):
    """Keys on the focused button, in a run of the program for each case: the control that has
    the focus at the last key, and whether the arrows appear (a click) or the edit box keeps its
    text. Each case is pressed on the button focused by the first paint, then by a later one
    (a resize) after the edit box had the focus and the text "typed"."""

    CASES = {
        "Enter": (["Return"], BUTTON, True),
        "keypad Enter": (["KP_Enter"], BUTTON, True),
        "Space": (["space"], BUTTON, True),
        "Tab, Enter": (["Tab", "Return"], EDIT, False),  # Enter in the edit box does nothing
        "Tab, Shift+Tab, Enter": (["Tab", "shift+Tab", "Return"], BUTTON, True),
        "Escape": (["Escape"], BUTTON, False),  # there is no cancel button
    }

    def press(self, window, keys, focused, clicks, text):
        for key in keys[:-1]:
            window.key(key)
        self.wait_for_focus(window, focused)
        window.key(keys[-1])
        if clicks:
            wait_for(lambda: window.edit_text() == ARROW_ROW, 5, "the arrows")
        else:
            time.sleep(1)  # time for a click to show
            self.assertEqual(window.edit_text(), text)

    def test_keys_on_the_button_focused_by_a_paint(self):
        for case, (keys, focused, clicks) in self.CASES.items():
            with self.subTest(case), self.window_as_first_shown() as (window, _, _):
                self.press(window, keys, focused, clicks, PLANET_ROW)
                self.focus_the_edit_box_holding(window, "typed")
                window.resize(640, 300)
                self.wait_for_focus(window, BUTTON)
                self.press(window, keys, focused, clicks, "typed")
