"""The release executable carries Debian's hardening: PIE, full RELRO, BIND_NOW, a stack
protector and fortified libc calls, read from its ELF headers."""

import os
import re
import subprocess
import unittest

EXECUTABLE = os.environ["UNICODE_EXAMPLES"]


def readelf(*options):
    return subprocess.run(["readelf", "-W", *options, EXECUTABLE], capture_output=True,
                          text=True, check=True).stdout


class HardeningTest(unittest.TestCase):
    def test_executable_is_hardened(self):
        dynamic_symbols = readelf("--dyn-syms")
        checks = {
            "PIE": ("DYN (Position-Independent Executable file)" in readelf("-h")
                    and re.search(r"FLAGS_1\)\s+Flags:.*\bPIE\b", readelf("-d"))),
            "full RELRO": "GNU_RELRO" in readelf("-l"),
            "BIND_NOW": re.search(r"\(FLAGS\)\s+BIND_NOW", readelf("-d")),
            "stack protector": "__stack_chk_fail" in dynamic_symbols,
            "_FORTIFY_SOURCE": re.search(r"__\w+_chk\b", dynamic_symbols.replace(
                "__stack_chk_fail", "")),
        }
        for name, present in checks.items():
            with self.subTest(name):
                self.assertTrue(present, f"{name} missing from {EXECUTABLE}")


if __name__ == "__main__":
    unittest.main()
