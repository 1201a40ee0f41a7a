"""The .deb as a user meets it: `apt install ./unicode-examples_….deb` on a fresh base system
of the Debian release it was built on pulls in everything the program needs; the installed
program shows its window on this display, with the recommended fonts and without them;
`apt purge --autoremove` takes everything away again, but what a package of the base system
suggests.

The fresh system is Debian's base as the installer makes it: the required and important
packages with what they recommend. apt never removes those, nor anything that one of them
recommends, so on a smaller system what the package pulls in for them (D-Bus, for systemd)
would stay. It is made with mmdebstrap, so this needs root. The installed program runs in it
with this system's /tmp, which holds the X server's, the session bus's and the accessibility
bus's sockets."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pyatspi

from atspi_reader import Program, close_through_window_manager, screenshot
from user import CIRCLED_DIGIT_ROW, GREETING, PLANET_ROW, WINDOW_TITLE, wait_for

BUILD = os.environ["BUILD_DIR"]
PROGRAM = "/usr/bin/unicode-examples"

# Runs a command inside a Debian system, in a mount namespace of its own.
ENTER_SYSTEM = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "enter-system.sh")


def os_release():
    with open("/etc/os-release", encoding="utf-8") as release:
        return dict(re.findall(r'^(\w+)="?([^"\n]*)"?$', release.read(), re.M))


def valid_until_as_here():
    """This system's apt setting for Release files past their Valid-Until, for the fresh system
    to reach the same mirror as this one does: Debian testing's may be (tools/debian-system.sh)."""
    setting = subprocess.run(["apt-config", "dump", "Acquire::Check-Valid-Until"],
                             capture_output=True, text=True, check=True).stdout.strip()
    return [f"--aptopt={setting}"] if setting else []


@unittest.skipUnless(os.geteuid() == 0, "making a fresh Debian system needs root")
class InstalledPackageTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(dir="/var/tmp")
        self.addCleanup(shutil.rmtree, self.work)
        self.root = os.path.join(self.work, "root")
        subprocess.run(["mmdebstrap", "--quiet", "--variant=important", "--mode=root",
                        '--aptopt=APT::Install-Recommends "true"', *valid_until_as_here(),
                        os_release()["VERSION_CODENAME"], self.root], check=True)
        subprocess.run(["cpack", "-G", "DEB", "-B", os.path.join(self.root, "root"),
                        "--config", f"{BUILD}/CPackConfig.cmake"], check=True,
                       capture_output=True)
        self.deb = os.path.basename(glob.glob(os.path.join(self.root, "root", "*.deb"))[0])

    def command(self, *command):
        """A command line that runs in the fresh system, in the same process."""
        return ["unshare", "--mount", "sh", ENTER_SYSTEM, self.root, "/var/cache/apt/archives",
                "--with-tmp", *command]

    def in_system(self, *command):
        return subprocess.run(self.command(*command), capture_output=True, text=True,
                              check=True, env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
                                               "LANG": "C.UTF-8",
                                               "DEBIAN_FRONTEND": "noninteractive"}).stdout

    def installed_packages(self):
        return set(self.in_system("dpkg-query", "-W", "-f", "${Package}\n").split())

    def shows_its_window(self, screenshot_name):
        unshare, *arguments = self.command(PROGRAM)
        with Program(*arguments, executable=unshare) as program:
            window = program.window()
            wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
            self.assertEqual(program.control(pyatspi.ROLE_FRAME).name, WINDOW_TITLE)
            self.assertEqual(program.button_name(), GREETING)
            self.assertEqual(program.edit_text(), PLANET_ROW)
            self.assertEqual(program.control(pyatspi.ROLE_LABEL).name, CIRCLED_DIGIT_ROW)
            print("screenshot:", screenshot(window, screenshot_name, frame=True))
            close_through_window_manager(window)
            self.assertEqual(program.exit_code(), 0)

    def test_installs_runs_and_goes_away(self):
        before = self.installed_packages()
        self.in_system("apt-get", "update", "-qq")
        self.in_system("apt-get", "install", "-y", "-qq", f"/root/{self.deb}")
        files = [path for path in self.in_system("dpkg", "-L", "unicode-examples").split("\n")
                 if path and os.path.isfile(self.root + path)]
        self.assertIn(PROGRAM, files)
        self.assertNotIn("not found", self.in_system("ldd", PROGRAM))
        self.shows_its_window("installed-window.png")

        # Without the recommended fonts: what DejaVu Sans lacks shows as boxes, nothing fails.
        recommended_fonts = [package for package in self.in_system(
            "dpkg-query", "-W", "-f", "${Recommends}", "unicode-examples").split(", ")
            if package.startswith("fonts-")]
        self.assertTrue(recommended_fonts)
        self.in_system("apt-get", "purge", "-y", "-qq", *recommended_fonts)
        self.shows_its_window("installed-window-without-recommended-fonts.png")

        self.in_system("apt-get", "purge", "-y", "-qq", "--autoremove", "unicode-examples")
        # apt also keeps what an installed package suggests: on Debian testing python3, which
        # iproute2 suggests and the desktop schemas pull in (python3-gi). What stays only so goes
        # once those suggestions are left aside; a package installed by hand would not.
        self.in_system("apt-get", "autoremove", "--purge", "-y", "-qq",
                       "-o", "APT::AutoRemove::SuggestsImportant=false")
        self.assertEqual(self.installed_packages(), before)
        self.assertEqual([path for path in files if os.path.lexists(self.root + path)], [])
