#!/bin/sh
# Configures and builds: the release build into build/; with --sanitize the AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer build (clang, with the fuzzer) into
# build-sanitize/; with --windows the Windows build (MinGW-w64) into build-windows/.
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
--sanitize)
    CC=clang CXX=clang++ cmake -S . -B build-sanitize -DSANITIZE=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-sanitize --parallel "$(nproc)"
    ;;
--windows)
    cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-windows --parallel "$(nproc)"
    ;;
*)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --parallel "$(nproc)"
    ;;
esac
