#!/bin/sh
# Installs what is missing, builds, and runs every test, in a desktop session of its own where
# there is no display: first on the release build, then on the sanitizer build.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --tests
sh tools/build.sh
sh tools/build.sh --sanitize
exec sh tools/desktop-session.sh sh -c '
    ctest --test-dir build --output-on-failure --timeout 600 &&
    ctest --test-dir build-sanitize --output-on-failure --timeout 600'
