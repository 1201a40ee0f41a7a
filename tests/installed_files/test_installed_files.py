"""What the release build installs on a Linux system: files that validate (the .desktop entry
and the metainfo), the icon at every size, the .deb with its dependencies and a version of its
Debian release. (The Windows executable's resources are read back by the Windows build's own
tests.)"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

BUILD = os.environ["BUILD_DIR"]
SOURCE = os.environ["SOURCE_DIR"]
APPLICATION_ID = os.environ["APPLICATION_ID"]
VERSION = "1.0.0.0"
ICON_SIZES = [256, 48, 32, 24, 16]


DEBIAN_RELEASES = "/usr/share/distro-info/debian.csv"


def run(*command, cwd=None):
    return subprocess.run(command, capture_output=True, text=True, check=True, cwd=cwd).stdout


def deb_version(os_release, releases=DEBIAN_RELEASES):
    """The .deb's version and changelog distribution on a system of that os-release."""
    return tuple(run("cmake", f"-DOS_RELEASE={os_release}", f"-DRELEASES={releases}", "-P",
                     f"{SOURCE}/tests/installed_files/debian_version.cmake").split())


DEB_VERSION = deb_version("/etc/os-release")[0]


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp()
        run("cmake", "--install", BUILD, "--prefix", cls.prefix)

    def test_installed_files(self):
        installed = {os.path.relpath(os.path.join(root, name), self.prefix)
                     for root, _, names in os.walk(self.prefix) for name in names}
        expected = {"bin/unicode-examples",
                    "share/man/man1/unicode-examples.1.gz",
                    "share/doc/unicode-examples/changelog.gz",
                    "share/doc/unicode-examples/copyright",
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
    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp()
        run("cpack", "-G", "DEB", "-B", cls.directory, "--config", f"{BUILD}/CPackConfig.cmake")
        cls.deb = os.path.join(cls.directory, f"unicode-examples_{DEB_VERSION}_amd64.deb")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.directory)

    def test_deb_holds_the_files_and_depends_on_qt_and_recommends_the_fonts(self):
        info = run("dpkg-deb", "--info", self.deb)
        contents = run("dpkg-deb", "--contents", self.deb)
        fields = dict(re.findall(r"^ (\w+): (.*)$", info, re.M))
        # Debian 13 renamed the libraries whose ABI changed with 64-bit time_t: libqt6core6t64.
        depends = {re.sub(r"t64$", "", d.split(" ")[0]) for d in fields["Depends"].split(", ")}
        self.assertLessEqual({"libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-dejavu-core"},
                             depends)
        self.assertEqual(fields["Recommends"].split(", "),
                         ["fonts-noto-core", "fonts-noto-cjk", "fonts-noto-color-emoji",
                          "qt6-wayland"])
        self.assertEqual(fields["Version"], DEB_VERSION)
        for path in ("./usr/bin/unicode-examples",
                     "./usr/share/man/man1/unicode-examples.1.gz",
                     "./usr/share/doc/unicode-examples/copyright",
                     f"./usr/share/applications/{APPLICATION_ID}.desktop",
                     f"./usr/share/metainfo/{APPLICATION_ID}.metainfo.xml",
                     f"./usr/share/icons/hicolor/256x256/apps/{APPLICATION_ID}.png"):
            self.assertIn(path, contents)

    def test_lintian_finds_no_error_and_no_warning(self):
        lintian = subprocess.run(["lintian", "--fail-on", "error,warning", "--info", self.deb],
                                 capture_output=True, text=True, check=False)
        self.assertEqual(lintian.returncode, 0, lintian.stdout + lintian.stderr)


class DebianVersionTest(unittest.TestCase):
    RELEASES = "13,Trixie,trixie,2023-06-10,2025-08-09\n14,Forky,forky,2025-08-09\n" \
               ",Sid,sid,1993-08-16\n"
    # Each os-release as its system has it (ID, VERSION_ID, VERSION_CODENAME), the version and
    # distribution of the .deb built there; in the order the versions must sort.
    SYSTEMS = [
        ("Debian 12", 'ID=debian\nVERSION_ID="12"\nVERSION_CODENAME=bookworm\n',
         "1.0.0.0~deb12", "bookworm"),
        ("Debian 13", 'ID=debian\nVERSION_ID="13"\nVERSION_CODENAME=trixie\n',
         "1.0.0.0~deb13", "trixie"),
        ("Debian testing or unstable",
         'PRETTY_NAME="Debian GNU/Linux forky/sid"\nID=debian\nVERSION_CODENAME=forky\n',
         "1.0.0.0~deb14~forky", "forky"),
        ("Debian 14", 'ID=debian\nVERSION_ID="14"\nVERSION_CODENAME=forky\n',
         "1.0.0.0~deb14", "forky"),
    ]

    def setUp(self):
        self.directory = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.directory)
        self.releases = self.file("debian.csv", self.RELEASES)

    def file(self, name, text):
        path = os.path.join(self.directory, name)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        return path

    def test_each_release_its_version_sorting_after_the_one_before(self):
        versions = []
        for system, os_release, version, distribution in self.SYSTEMS:
            with self.subTest(system):
                self.assertEqual(deb_version(self.file("os-release", os_release), self.releases),
                                 (version, distribution))
            versions.append(version)
        for earlier, later in zip(versions, versions[1:]):
            run("dpkg", "--compare-versions", earlier, "lt", later)

    def test_no_debian_release_and_no_number_for_the_codename(self):
        ubuntu = self.file("os-release", 'ID=ubuntu\nVERSION_ID="24.04"\nVERSION_CODENAME=noble\n')
        self.assertEqual(deb_version(ubuntu, self.releases), (VERSION, "UNRELEASED"))
        unknown = self.file("os-release", "ID=debian\nVERSION_CODENAME=duke\n")
        with self.assertRaises(subprocess.CalledProcessError) as failure:
            deb_version(unknown, self.releases)
        self.assertIn("Debian duke has no number", failure.exception.stderr)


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
