#!/bin/sh
# Installs what the benchmark needs, builds, and runs it on an Xvfb display of its own (no window
# manager, no accessibility bus), printing the table that bench/README.md keeps.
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
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" /usr/bin/python3 bench/run.py build "$@"
