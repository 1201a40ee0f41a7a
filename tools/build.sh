#!/bin/sh
# Usage: build.sh [--release | --program | --sanitize | --windows] [CMAKE_OPTION...]
# Configures and builds: the release build into build/ (with --program the program alone,
# without the tests and the benchmark); with --sanitize the AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer build (clang, with the fuzzer) into build-sanitize/; with --windows
# the Windows build (MinGW-w64) into build-windows/. Further options go to CMake.
set -eu
cd "$(dirname "$0")/.."
mode=${1:---release}
[ $# -eq 0 ] || shift
target=""
case "$mode" in
--release) build=build ;;
--program) build=build target="--target unicode-examples" ;;
--sanitize)
    build=build-sanitize
    export CC=clang CXX=clang++
    set -- -DSANITIZE=ON "$@"
    ;;
--windows)
    build=build-windows
    set -- -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake "$@"
    ;;
*) echo "usage: build.sh [--release | --program | --sanitize | --windows] [CMAKE_OPTION...]" >&2 && exit 2 ;;
esac
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --parallel "$(nproc)" $target
