#!/bin/sh
# Installs what is missing, builds, and starts the program.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh
sh tools/build.sh --program
exec build/app/unicode-examples
