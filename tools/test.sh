#!/bin/sh
# Installs what is missing, builds, and runs every test in a desktop session of its own where
# there is no display.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --tests
sh tools/build.sh
exec sh tools/desktop-session.sh ctest --test-dir build --output-on-failure --timeout 300
