"""The window under a user's colour scheme, set through the qt6ct platform theme as a user sets it,
against the same window written straight in Qt (bench-plain) under the same scheme."""

import os
import re
import subprocess
import tempfile
import unittest

import pyatspi

from atspi_reader import PROGRAM, Program, screenshot
from user import wait_for

BENCH_PLAIN = os.environ["BENCH_PLAIN"]

# qt6ct's colour scheme files list one colour per palette role, in QPalette::ColorRole's order.
# Some versions of qt6ct take a scheme only with exactly as many roles as their Qt has: Qt 6.6
# added Accent, written here in the Highlight colour, as later qt6ct fills it in.
ROLES = ("WindowText Button Light Midlight Dark Mid Text BrightText ButtonText Base Window Shadow "
         "Highlight HighlightedText Link LinkVisited AlternateBase NoRole ToolTipBase ToolTipText "
         "PlaceholderText").split()
if tuple(int(n) for n in os.environ["QT_VERSION"].split(".")[:2]) >= (6, 6):
    ROLES.append("Accent")

# Two schemes whose roles differ where Fusion's default palette has them alike.
SCHEMES = {
    "dark window, light field": {
        "WindowText": "#e6e6e6", "Button": "#4a4f55", "Light": "#6a7075", "Midlight": "#5a6065",
        "Dark": "#1e2124", "Mid": "#3a3e42", "Text": "#101010", "BrightText": "#ffffff",
        "ButtonText": "#b0e0ff", "Base": "#ffffff", "Window": "#2a2e32", "Shadow": "#000000",
        "Highlight": "#3daee9", "HighlightedText": "#ffffff", "Link": "#2980b9",
        "LinkVisited": "#7f8c8d", "AlternateBase": "#f0f0f0", "NoRole": "#000000",
        "ToolTipBase": "#31363b", "ToolTipText": "#eff0f1", "PlaceholderText": "#808080",
    },
    "high contrast": {
        "WindowText": "#ffffff", "Button": "#000000", "Light": "#ffffff", "Midlight": "#c0c0c0",
        "Dark": "#808080", "Mid": "#a0a0a0", "Text": "#ffffff", "BrightText": "#ffffff",
        "ButtonText": "#ffff00", "Base": "#000000", "Window": "#000000", "Shadow": "#000000",
        "Highlight": "#1aebff", "HighlightedText": "#000000", "Link": "#ffff00",
        "LinkVisited": "#ff00ff", "AlternateBase": "#202020", "NoRole": "#000000",
        "ToolTipBase": "#000000", "ToolTipText": "#ffffff", "PlaceholderText": "#c0c0c0",
    },
}

# Where each control draws what its role colours, in the window's client pixels (the stored
# layout): a point of the form's surface, and the inside of each text.
SURFACE = (8, 8)
TEXTS = {
    "caption": ("ButtonText", (30, 36, 517, 33)),
    "edit text": ("Text", (124, 100, 345, 33)),
    "label": ("WindowText", (72, 144, 400, 48)),
}


def user_configuration(directory, name, colours):
    """XDG_CONFIG_HOME as qt6ct leaves it when the user picks the scheme."""
    qt6ct = os.path.join(directory, "qt6ct")
    os.makedirs(os.path.join(qt6ct, "colors"))
    scheme = os.path.join(qt6ct, "colors", re.sub(r"\W+", "-", name) + ".conf")
    line = ", ".join("#ff" + colours.get(role, colours["Highlight"])[1:] for role in ROLES)
    with open(scheme, "w", encoding="utf-8") as file:
        file.write(f"[ColorScheme]\nactive_colors={line}\ninactive_colors={line}\n"
                   f"disabled_colors={line}\n")
    with open(os.path.join(qt6ct, "qt6ct.conf"), "w", encoding="utf-8") as file:
        file.write(f"[Appearance]\ncolor_scheme_path={scheme}\ncustom_palette=true\n"
                   "style=Fusion\n")


def colour_counts(image, region):
    """How many pixels of each colour (#rrggbb) the region holds."""
    x, y, width, height = region
    histogram = subprocess.run(
        ["convert", image, "+repage", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
         "-format", "%c", "histogram:info:-"], capture_output=True, text=True, check=True).stdout
    return {colour.lower(): int(count)
            for count, colour in re.findall(r"(\d+):\s+\([^)]*\)\s+(#[0-9A-Fa-f]{6})", histogram)}


def pixel(image, point):
    x, y = point
    return subprocess.run(["convert", image, "-format", f"#%[hex:p{{{x},{y}}}]", "info:-"],
                          capture_output=True, text=True, check=True).stdout.lower()[:7]


class ColourSchemeTest(unittest.TestCase):
    def window_under_scheme(self, executable, environment, name):
        with Program(executable=executable, env=environment) as program:
            window = program.window()
            wait_for(lambda: program.focused(pyatspi.ROLE_PUSH_BUTTON), 10, "button focus")
            return screenshot(window, name)

    def test_each_control_takes_its_role_as_plain_qt_does(self):
        for scheme, colours in SCHEMES.items():
            with self.subTest(scheme), tempfile.TemporaryDirectory() as configuration:
                user_configuration(configuration, scheme, colours)
                environment = {**os.environ, "XDG_CONFIG_HOME": configuration,
                               "QT_QPA_PLATFORMTHEME": "qt6ct"}
                file_name = re.sub(r"\W+", "-", scheme)
                ours = self.window_under_scheme(PROGRAM, environment, f"scheme-{file_name}.png")
                plain = self.window_under_scheme(BENCH_PLAIN, environment,
                                                 f"scheme-{file_name}-plain.png")
                print(f"{scheme}: surface {pixel(ours, SURFACE)} (plain {pixel(plain, SURFACE)})")
                self.assertEqual(pixel(ours, SURFACE), colours["Window"])
                self.assertEqual(pixel(plain, SURFACE), colours["Window"])
                # The same text in the same role colour; plain Qt's fallback face for one
                # character of the greeting differs, so pixels are counted, not compared.
                for text, (role, region) in TEXTS.items():
                    drawn = colour_counts(ours, region).get(colours[role], 0)
                    plain_drawn = colour_counts(plain, region).get(colours[role], 0)
                    print(f"  {text}: {role} {colours[role]}: {drawn} px (plain {plain_drawn} px)")
                    self.assertGreater(plain_drawn, 50, f"{text} in {role}")
                    self.assertAlmostEqual(drawn, plain_drawn, delta=plain_drawn / 100,
                                           msg=f"{text} in {role}")


if __name__ == "__main__":
    unittest.main()
