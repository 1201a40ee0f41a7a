"""The program's own standard error, without Qt's known warnings: each left out only on the Qt
versions that write it, and only as the whole line Qt writes."""

import unittest

from toolkit_warnings import programs_own

ATSPI = ('qt.accessibility.atspi: AtSpiAdaptor::applicationInterface does not implement '
         '"GetApplicationBusAddress" "/org/a11y/atspi/accessible/root"\n')
OWN = "unicode-examples: the window's definition is missing\n"


class ToolkitWarningsTest(unittest.TestCase):
    def test_known_warnings_left_out_where_qt_writes_them(self):
        for qt_version, stderr, own in [
            ((6, 11), ATSPI, ""),
            ((6, 12), OWN + ATSPI + OWN, OWN + OWN),
            ((6, 8), ATSPI, ATSPI),  # not Qt's there: 6.8 writes no such line
            ((6, 11), ATSPI.replace("\n", " and more\n"), ATSPI.replace("\n", " and more\n")),
            ((6, 11), OWN.rstrip("\n"), OWN.rstrip("\n")),
        ]:
            with self.subTest(qt_version=qt_version, stderr=stderr):
                self.assertEqual(programs_own(stderr, qt_version), own)


if __name__ == "__main__":
    unittest.main()
