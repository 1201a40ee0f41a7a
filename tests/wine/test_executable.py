"""The Windows executable read back from its PE file: what it imports, how it is hardened, and
its resources."""

import os
import subprocess
import unittest

import pefile

PROGRAM = os.environ["UNICODE_EXAMPLES"]
VERSION = os.environ["VERSION"]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ICON_SIZES = [256, 48, 32, 24, 16]
ENGLISH_US = 0x0409


class ExecutableTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(PROGRAM)

    def resource(self, kind, name):
        """(data, language) of the one resource of that type and name."""
        [entry] = [e for e in self.pe.DIRECTORY_ENTRY_RESOURCE.entries if e.id == kind]
        [named] = [e for e in entry.directory.entries
                   if (str(e.name) if e.name is not None else e.id) == name]
        [language] = named.directory.entries
        data = self.pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
        return data, language.id

    def test_imports_windows_system_dlls_only(self):
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        # No C++ runtime, libgcc or winpthread DLL: those are linked in.
        self.assertLessEqual(imported, {"kernel32.dll", "advapi32.dll", "user32.dll", "gdi32.dll",
                                        "comctl32.dll", "msvcrt.dll"})
        self.assertTrue({"user32.dll", "gdi32.dll", "comctl32.dll"} <= imported)
        functions = {f.name for e in self.pe.DIRECTORY_ENTRY_IMPORT for f in e.imports}
        self.assertIn(b"SetDefaultDllDirectories", functions)

    def test_gui_subsystem_and_hardening(self):
        header = self.pe.OPTIONAL_HEADER
        self.assertEqual(header.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
        flags = pefile.DLL_CHARACTERISTICS
        for flag in ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE",
                     "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA",
                     "IMAGE_DLLCHARACTERISTICS_NX_COMPAT"):
            with self.subTest(flag):
                self.assertTrue(header.DllCharacteristics & flags[flag])
        relocations = header.DATA_DIRECTORY[
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
        self.assertGreater(relocations.Size, 0)  # kept, so that ASLR can move the image
        symbols = subprocess.run(["x86_64-w64-mingw32-nm", PROGRAM], capture_output=True,
                                 text=True, check=True).stdout
        self.assertIn("__stack_chk_fail", symbols)

    def test_main_icon_has_every_size_at_32_bits(self):
        group, language = self.resource(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], "MAINICON")
        self.assertEqual(language, ENGLISH_US)
        count = int.from_bytes(group[4:6], "little")
        sizes = [(group[6 + 14 * i] or 256, int.from_bytes(group[12 + 14 * i:14 + 14 * i], "little"))
                 for i in range(count)]
        self.assertEqual(sizes, [(size, 32) for size in ICON_SIZES])

    def test_version_resource(self):
        _, language = self.resource(pefile.RESOURCE_TYPE["RT_VERSION"], 1)
        self.assertEqual(language, ENGLISH_US)
        [fixed] = self.pe.VS_FIXEDFILEINFO
        as_text = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
        self.assertEqual(as_text(fixed.FileVersionMS, fixed.FileVersionLS), VERSION)
        self.assertEqual(as_text(fixed.ProductVersionMS, fixed.ProductVersionLS), VERSION)
        strings = {table.LangID: table.entries for info in self.pe.FileInfo[0]
                   if info.Key == b"StringFileInfo" for table in info.StringTable}
        self.assertEqual(list(strings), [b"040904E4"])
        self.assertEqual(strings[b"040904E4"][b"FileVersion"], VERSION.encode())
        self.assertEqual(strings[b"040904E4"][b"ProductVersion"], VERSION.encode())
        [translation] = [var.entry for info in self.pe.FileInfo[0] if info.Key == b"VarFileInfo"
                         for var in info.Var]
        self.assertEqual(translation, {b"Translation": "0x0409 0x04e4"})

    def test_stored_form_definition(self):
        data, _ = self.resource(pefile.RESOURCE_TYPE["RT_RCDATA"], "TFORM1")
        with open(os.path.join(SOURCE, "mainwindow", "Unit1.form.json"), "rb") as stored:
            self.assertEqual(data, stored.read())

    def test_manifest(self):
        manifest, _ = self.resource(pefile.RESOURCE_TYPE["RT_MANIFEST"], 1)
        for needed in (b'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                       b">PerMonitorV2<", b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):
            with self.subTest(needed):
                self.assertIn(needed, b" ".join(manifest.split()))


if __name__ == "__main__":
    unittest.main()
