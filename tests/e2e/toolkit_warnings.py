"""What Qt itself writes to standard error while the program runs, with nothing the program did
wrong: each warning with the Qt version from which it is written, so that a check of the
program's own output leaves out these lines, and only on those versions."""

import os
import re

QT_VERSION = tuple(int(part) for part in os.environ["QT_VERSION"].split(".")[:2])

# (the line, the first Qt version that writes it)
KNOWN_WARNINGS = [
    # Qt's AT-SPI bridge answers no GetApplicationBusAddress, which libatspi asks of every
    # application as a reader (the tests', a screen reader) first meets it; Qt 6.8 logs the
    # unanswered call as debug output, 6.11 as a warning. No upstream report; 6.11.2 has it.
    (re.compile(r'qt\.accessibility\.atspi: AtSpiAdaptor::applicationInterface does not '
                r'implement "GetApplicationBusAddress" "/org/a11y/atspi/accessible/root"'),
     (6, 11)),
]


def programs_own(stderr, qt_version=QT_VERSION):
    """Standard error without the lines that this Qt writes of its own."""
    return "".join(line for line in stderr.splitlines(keepends=True)
                   if not any(qt_version >= since and warning.fullmatch(line.rstrip("\n"))
                              for warning, since in KNOWN_WARNINGS))
