#!/bin/sh
# Configures and builds: the release build into build/, or with --sanitize the AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer build (clang, with the fuzzer) into build-sanitize/.
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" = --sanitize ]; then
    CC=clang CXX=clang++ cmake -S . -B build-sanitize -DSANITIZE=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-sanitize --parallel "$(nproc)"
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --parallel "$(nproc)"
fi
