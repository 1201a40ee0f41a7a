"""What a Linux desktop gets: installed files that validate, the icon at every size, the .deb
with its dependencies. (The Windows executable's resources are read back by the Windows
build's own tests.)"""

import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

BUILD = os.environ["BUILD_DIR"]
SOURCE = os.environ["SOURCE_DIR"]
APPLICATION_ID = os.environ["APPLICATION_ID"]
VERSION = "1.0.0.0"
ICON_SIZES = [256, 48, 32, 24, 16]


def debian_release():
    with open("/etc/os-release", encoding="utf-8") as release:
        return re.search(r'^VERSION_ID="?(\d+)', release.read(), re.M).group(1)


DEB_VERSION = f"{VERSION}~deb{debian_release()}"


def run(*command, cwd=None):
    return subprocess.run(command, capture_output=True, text=True, check=True, cwd=cwd).stdout


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp()
        run("cmake", "--install", BUILD, "--prefix", cls.prefix)

    def test_installed_files(self):
        installed = {os.path.relpath(os.path.join(root, name), self.prefix)
                     for root, _, names in os.walk(self.prefix) for name in names}
        expected = {"bin/unicode-examples",
                    f"share/applications/{APPLICATION_ID}.desktop",
                    f"share/metainfo/{APPLICATION_ID}.metainfo.xml",
                    *(f"share/icons/hicolor/{s}x{s}/apps/{APPLICATION_ID}.png" for s in ICON_SIZES)}
        self.assertEqual(installed, expected)
        for size in ICON_SIZES:
            icon = f"{self.prefix}/share/icons/hicolor/{size}x{size}/apps/{APPLICATION_ID}.png"
            self.assertEqual(run("identify", "-format", "%wx%h", icon), f"{size}x{size}")

    def test_desktop_entry_validates_and_names_the_program(self):
        entry = f"{self.prefix}/share/applications/{APPLICATION_ID}.desktop"
        run("desktop-file-validate", entry)
        fields = dict(re.findall(r"^(\w+)=(.*)$", open(entry, encoding="utf-8").read(), re.M))
        self.assertEqual(fields["Name"], "Some Unicode Examples")
        self.assertEqual(fields["Exec"], "unicode-examples")
        self.assertEqual(fields["Icon"], APPLICATION_ID)

    def test_metainfo_validates_with_the_release(self):
        metainfo = f"{self.prefix}/share/metainfo/{APPLICATION_ID}.metainfo.xml"
        run("appstreamcli", "validate", "--no-net", metainfo)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APPLICATION_ID)
        self.assertEqual(component.find("releases/release").get("version"), VERSION)
        self.assertEqual(component.findtext("launchable"), f"{APPLICATION_ID}.desktop")


class PackageTest(unittest.TestCase):
    def test_deb_holds_the_files_and_depends_on_qt_and_the_fonts(self):
        with tempfile.TemporaryDirectory() as directory:
            run("cpack", "-G", "DEB", "-B", directory, "--config", f"{BUILD}/CPackConfig.cmake")
            deb = os.path.join(directory, f"unicode-examples_{DEB_VERSION}_amd64.deb")
            info = run("dpkg-deb", "--info", deb)
            contents = run("dpkg-deb", "--contents", deb)
        depends = re.search(r"^ Depends: (.*)$", info, re.M).group(1).split(", ")
        # Debian 13 renamed the libraries whose ABI changed with 64-bit time_t: libqt6core6t64.
        names = {re.sub(r"t64$", "", d.split(" ")[0]) for d in depends}
        for package in ("libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-noto-core",
                        "fonts-noto-cjk", "fonts-noto-color-emoji", "fonts-dejavu-core"):
            self.assertIn(package, names)
        self.assertIn(f" Version: {DEB_VERSION}\n", info)
        for path in ("./usr/bin/unicode-examples",
                     f"./usr/share/applications/{APPLICATION_ID}.desktop",
                     f"./usr/share/metainfo/{APPLICATION_ID}.metainfo.xml",
                     f"./usr/share/icons/hicolor/256x256/apps/{APPLICATION_ID}.png"):
            self.assertIn(path, contents)


class IconTest(unittest.TestCase):
    def test_ico_and_pngs_agree(self):
        listing = run("icotool", "-l", f"{SOURCE}/resources/icon/unicode-examples.ico")
        self.assertEqual(re.findall(r"--width=(\d+) --height=\1 --bit-depth=32", listing),
                         [str(size) for size in ICON_SIZES])
        for size in ICON_SIZES:
            png = f"{SOURCE}/resources/icon/unicode-examples-{size}.png"
            # ImageMagick 7 follows the channels with their count: "srgba 4.0".
            geometry, channels = run("identify", "-format", "%wx%h %[channels]", png).split()[:2]
            self.assertEqual((geometry, channels), (f"{size}x{size}", "srgba"))


if __name__ == "__main__":
    unittest.main()
