"""The Windows packages: the ZIP archive, and the installer run silently under Wine, whose
program starts from where it was installed and whose uninstaller removes it again."""

import glob
import os
import subprocess
import tempfile
import unittest
import zipfile

from user import wait_for
from wine import Program

BUILD = os.environ["BUILD_DIR"]
VERSION = os.environ["VERSION"]
PACKAGE = f"unicode-examples-{VERSION}-win64"


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        subprocess.run(["cpack", "--config", f"{BUILD}/CPackConfig.cmake", "-B",
                        cls.directory.name], check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def test_zip_holds_the_program_and_its_licence(self):
        with zipfile.ZipFile(os.path.join(self.directory.name, f"{PACKAGE}.zip")) as archive:
            self.assertEqual(sorted(archive.namelist()),
                             [f"{PACKAGE}/LICENSE.txt", f"{PACKAGE}/THIRD-PARTY-NOTICES.txt",
                              f"{PACKAGE}/bin/", f"{PACKAGE}/bin/unicode-examples.exe"])
            notices = archive.read(f"{PACKAGE}/THIRD-PARTY-NOTICES.txt").decode()
            self.assertIn("winpthreads", notices)
            self.assertIn("GCC RUNTIME LIBRARY EXCEPTION", notices.upper())

    def test_installer_installs_a_start_menu_entry_and_a_program_that_runs(self):
        drive = os.path.join(os.environ["WINEPREFIX"], "drive_c")
        installer = os.path.join(self.directory.name, f"{PACKAGE}.exe")
        subprocess.run(["wine", installer, "/S"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        folder = os.path.join(drive, "Program Files", "unicode-examples")
        program = os.path.join(folder, "bin", "unicode-examples.exe")
        wait_for(lambda: os.path.exists(program), 30, "the installed program")
        self.assertTrue(os.path.exists(os.path.join(folder, "LICENSE.txt")))
        shortcuts = glob.glob(f"{drive}/**/Start Menu/Programs/**/Some Unicode Examples.lnk",
                              recursive=True)
        self.assertEqual(len(shortcuts), 1, shortcuts)

        with Program(program) as installed:
            self.assertEqual(installed.control("Button")["rect"], [24, 32, 529, 41])
            installed.close()
            self.assertEqual(installed.exit_code(), 0)

        subprocess.run(["wine", os.path.join(folder, "Uninstall.exe"), "/S"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: not os.path.exists(program), 30, "the program uninstalled")


if __name__ == "__main__":
    unittest.main()
