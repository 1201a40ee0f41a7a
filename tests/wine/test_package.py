"""The Windows packages: the ZIP archive, and the installer run silently under Wine: what it
installs and registers, its program started from where it was installed, an install over it
that replaces it, and its uninstaller, which leaves nothing behind."""

import glob
import os
import re
import subprocess
import tempfile
import unittest
import zipfile

import pefile

from user import wait_for
from wine import Program

BUILD = os.environ["BUILD_DIR"]
VERSION = os.environ["VERSION"]
PACKAGE = f"unicode-examples-{VERSION}-win64"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCT = "Some Unicode Examples"


def registry(key):
    """{subkey: {value name: data}} of the key and the keys below it, as reg.exe reads them."""
    query = subprocess.run(["wine", "reg", "query", key, "/s"], capture_output=True, text=True,
                           check=False).stdout
    keys, current = {}, None
    for line in query.splitlines():
        if line.startswith("HKEY_"):
            current = keys.setdefault(line.strip(), {})
        elif current is not None and (value := re.match(r"\s+(\S+)\s+REG_\w+\s*(.*)$", line)):
            current[value.group(1)] = value.group(2)
    return keys


def installed_entries():
    return [values for values in registry(UNINSTALL_KEY).values()
            if values.get("DisplayName") == PRODUCT]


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
            for text in ("LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
                lines = archive.read(f"{PACKAGE}/{text}").split(b"\n")
                self.assertEqual([line for line in lines[:-1] if not line.endswith(b"\r")], [],
                                 f"{text} has Windows' line ends")

    def test_installer_names_itself_and_is_dpi_aware(self):
        installer = pefile.PE(os.path.join(self.directory.name, f"{PACKAGE}.exe"))
        [fixed] = installer.VS_FIXEDFILEINFO
        as_text = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
        self.assertEqual(as_text(fixed.ProductVersionMS, fixed.ProductVersionLS), VERSION)
        strings = {key: value for info in installer.FileInfo[0] if info.Key == b"StringFileInfo"
                   for table in info.StringTable for key, value in table.entries.items()}
        self.assertEqual(strings[b"ProductName"], PRODUCT.encode())
        self.assertEqual(strings[b"ProductVersion"], VERSION.encode())
        manifests = [installer.get_data(language.data.struct.OffsetToData,
                                        language.data.struct.Size)
                     for kind in installer.DIRECTORY_ENTRY_RESOURCE.entries
                     if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]
                     for name in kind.directory.entries for language in name.directory.entries]
        self.assertEqual(len(manifests), 1)
        self.assertRegex(manifests[0], rb"<dpiAware[^>]*>\s*true\s*</dpiAware>")

    def test_installer_installs_replaces_and_uninstalls(self):
        drive = os.path.join(os.environ["WINEPREFIX"], "drive_c")
        installer = os.path.join(self.directory.name, f"{PACKAGE}.exe")
        folder = os.path.join(drive, "Program Files", "unicode-examples")
        program = os.path.join(folder, "bin", "unicode-examples.exe")

        def shortcuts():
            return [os.path.basename(link) for link in
                    glob.glob(f"{drive}/**/Start Menu/Programs/**/*.lnk", recursive=True)
                    if PRODUCT in link or "Uninstall" in link]

        def install():
            subprocess.run(["wine", installer, "/S"], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            return wait_for(lambda: installed_entries(), 30, "the Apps & features entry")

        def files():
            return sorted(os.path.relpath(os.path.join(root, name), folder)
                          for root, _, names in os.walk(folder) for name in names)

        [entry] = install()
        self.assertEqual(files(), ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "Uninstall.exe",
                                   os.path.join("bin", "unicode-examples.exe")])
        self.assertEqual(shortcuts(), [f"{PRODUCT}.lnk"])
        location = "C:\\Program Files\\unicode-examples"
        self.assertEqual({name: entry.get(name) for name in (
            "DisplayVersion", "Publisher", "DisplayIcon", "InstallLocation", "UninstallString",
            "QuietUninstallString", "NoModify", "NoRepair")}, {
            "DisplayVersion": VERSION, "Publisher": PRODUCT,
            "DisplayIcon": f"{location}\\bin\\unicode-examples.exe",
            "InstallLocation": location,
            "UninstallString": f'"{location}\\Uninstall.exe"',
            "QuietUninstallString": f'"{location}\\Uninstall.exe" /S',
            "NoModify": "0x1", "NoRepair": "0x1"})
        size = os.path.getsize(program) // 1024
        self.assertLessEqual(size, int(entry["EstimatedSize"], 16))

        with Program(program) as installed:
            self.assertEqual(installed.control("Button")["rect"], [24, 32, 529, 41])
            installed.close()
            self.assertEqual(installed.exit_code(), 0)

        first = files()
        self.assertEqual(len(install()), 1)
        self.assertEqual(files(), first)
        self.assertEqual(shortcuts(), [f"{PRODUCT}.lnk"])

        uninstaller, arguments = re.fullmatch(r'"([^"]+)" (.*)', entry["QuietUninstallString"]).groups()
        subprocess.run(["wine", uninstaller, *arguments.split()], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: not os.path.exists(folder), 30, "the program's folder gone")
        self.assertEqual(installed_entries(), [])
        self.assertEqual(shortcuts(), [])


if __name__ == "__main__":
    unittest.main()
