"""What every end-to-end test shares: the texts the window shows, the clipboard a user pastes
from, and the user's patience."""

import contextlib
import os
import subprocess
import time

WINDOW_TITLE = "\u2764 Some Unicode Examples \u2764"
GREETING = ("\U0001F680 \u8282\u65E5\u5FEB\u4E50\uFF01  Happy holiday!  "
            "\u0425\u043E\u0440\u043E\u0448\u0435\u0433\u043E "
            "\u043F\u0440\u0430\u0437\u0434\u043D\u0438\u043A\u0430! \U0001F320")
PLANET_ROW = ("  \U0001F680  \u263F \u2640 \u2641 \u2642 \u2604 \u2643 \u2644 \u2645 "
              "\u2646 \u2647  \U0001F320")
ARROW_ROW = "        \u2B46 \u2B46 \u2B46 \u26FE \u2B45 \u2B45 \u2B45"
CIRCLED_DIGIT_ROW = "  " + " ".join(chr(c) for c in range(0x2776, 0x2780))
COFFEE = "Have a coffee!"
# A long paste: 80,000 characters, 10,000 of them above U+FFFF (90,000 UTF-16 code units).
LONG_MIXED_TEXT = "\u263F" * 50_000 + "\U0001F680" * 10_000 + "z" * 20_000

# Grapheme clusters far longer than any script writes, each one cluster whole.
ACUTE = "\u0301"
# A subdivision flag's tags spell its region; 299 tag letters, then the cancel tag.
TAG_LETTERS = "".join(chr(0xE0061 + i % 26) for i in range(299))
LONG_CLUSTERS = {
    "a letter with 300 acute accents": "a" + ACUTE * 300,
    "a letter with 600 acute accents": "a" + ACUTE * 600,
    "a letter with 5,000 acute accents": "a" + ACUTE * 5_000,
    "a letter with 100,000 acute accents": "a" + ACUTE * 100_000,
    "x with 320 combining grapheme joiners": "x" + "\u034F" * 320,
    "300 Arabic number signs before a letter": "\u0600" * 300 + "a",
    "a Hangul syllable of 450 jamo": "\u1100" * 150 + "\u1161" * 150 + "\u11A8" * 150,
    "a woman joined to 300 more by ZWJ": "\U0001F469" + "\u200D\U0001F469" * 300,
    "a heart with 400 variation selectors 16": "\u2764" + "\uFE0F" * 400,
    "a flag with 300 tag characters": "\U0001F3F4" + TAG_LETTERS + "\U000E007F",
}

# The start-up failures the tests provoke: the executable, and the message of its error box.
STARTUP_FAILURES = {
    "Exception": (os.environ.get("UNICODE_EXAMPLES_WITHOUT_FORM"),
                  "Form definition TFORM1: is missing from the program's resources"),
    "anything else": (os.environ.get("UNICODE_EXAMPLES_THROWING"), ""),
}


# How much longer than on a quiet machine a test waits before it calls something missing: the
# timeouts are bounds on "it never came", and a sanitizer build sharing a busy machine with
# other suites answers several times slower (tools/test.sh sets it).
PATIENCE = float(os.environ.get("TEST_PATIENCE", "1"))


def wait_for(condition, timeout, what, seen=None):
    """Polls condition until it returns something true; fails after timeout seconds (times
    PATIENCE), telling what seen() returns then."""
    deadline = time.monotonic() + timeout * PATIENCE
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            message = f"timed out after {timeout * PATIENCE:g} s waiting for {what}"
            raise AssertionError(message + (f"; seen: {seen()!r}" if seen else ""))
        time.sleep(0.1)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


class XdotoolHands:
    """The keyboard on the X display, the program's window active."""

    def key(self, name):
        run("xdotool", "key", name)

    def type(self, text):
        run("xdotool", "type", "--delay", "50", text)


@contextlib.contextmanager
def clipboard_holding(text):
    """The X clipboard holds text for the block: xclip owns it, serving every request (Wine's
    clipboard included), until it is killed on the way out."""
    with open(os.devnull, "wb") as nowhere:
        clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"],
                                     stdin=subprocess.PIPE, stdout=nowhere, stderr=nowhere)
    try:
        clipboard.stdin.write(text.encode())
        clipboard.stdin.close()
        # xclip takes the selection once it has read everything.
        wait_for(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                        capture_output=True, check=False).stdout == text.encode(),
                 10, "the clipboard")
        yield
    finally:
        clipboard.kill()
        clipboard.wait()
