#!/bin/sh
# Installs what the benchmark needs, builds, and runs it, printing the tables that
# bench/README.md keeps: start-up, idle, ticks and instructions (run.py) and the edit box under
# heavy text (heavy_text.py) on an Xvfb display of their own without a window manager, with a
# session bus as on a desktop, then what a screen reader gets (screen_reader.py) in an X
# session with the accessibility bus (tools/x-session.sh).
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --bench
sh tools/build.sh
# -noreset: heavy_text.py closes its connection between programs; a server that resets when its
# last client leaves refuses the next one while it does.
display="-screen 0 1280x1024x24 -nolisten tcp -noreset"
xvfb-run -a -s "$display" dbus-run-session -- /usr/bin/python3 bench/run.py build "$@"
xvfb-run -a -s "$display" dbus-run-session -- /usr/bin/python3 bench/heavy_text.py build
exec sh tools/x-session.sh /usr/bin/python3 bench/screen_reader.py build
