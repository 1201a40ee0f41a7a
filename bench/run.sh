#!/bin/sh
# Installs what the benchmark needs, builds, and runs it, printing the tables that
# bench/README.md keeps: start-up, idle, ticks and instructions (run.py) and the edit box under
# heavy text (heavy_text.py) on an Xvfb display of their own without a window manager, with a
# session bus as on a desktop, then what a screen reader gets (screen_reader.py) in a desktop
# session with the accessibility bus.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --tests
missing=""
for package in python3-xlib gnuplot-nox valgrind; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
sh tools/build.sh
display="-screen 0 1280x1024x24 -nolisten tcp"
xvfb-run -a -s "$display" dbus-run-session -- /usr/bin/python3 bench/run.py build "$@"
xvfb-run -a -s "$display" /usr/bin/python3 bench/heavy_text.py build
exec sh tools/desktop-session.sh /usr/bin/python3 bench/screen_reader.py build
