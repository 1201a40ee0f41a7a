#!/bin/sh
# Installs what is missing, builds, and runs every test, in a desktop session of its own where
# there is no display: the release build, the sanitizer build, and the Windows build under Wine.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --tests
sh tools/build.sh
sh tools/build.sh --sanitize
sh tools/build.sh --windows
exec sh tools/desktop-session.sh sh -c '
    ctest --test-dir build --output-on-failure --timeout 600 &&
    ctest --test-dir build-sanitize --output-on-failure --timeout 600 &&
    sh tools/wine-session.sh ctest --test-dir build-windows --output-on-failure --timeout 600'
