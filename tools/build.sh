#!/bin/sh
# Usage: build.sh [--release | --program | --sanitize | --windows | --headless] [CMAKE_OPTION...]
# Configures and builds one of the builds that CMakePresets.json sets up: the release build into
# build/ (with --program the program alone, without the tests and the benchmark); with
# --sanitize the AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer build (clang,
# with the fuzzer) into build-sanitize/; with --windows the Windows build (MinGW-w64) into
# build-windows/. Further options go to CMake. It builds with CMAKE_BUILD_PARALLEL_LEVEL jobs
# at once (CMake's own variable), or as many as there are processors where it is not set.
set -eu
cd "$(dirname "$0")/.."
mode=${1:---release}
[ $# -eq 0 ] || shift
target=""
case "$mode" in
--release) preset=release ;;
--program) preset=release target="--target unicode-examples" ;;
--sanitize) preset=sanitize ;;
--windows) preset=windows ;;
--headless) preset=headless ;;
*) echo "usage: build.sh [--release | --program | --sanitize | --windows | --headless] [CMAKE_OPTION...]" >&2 && exit 2 ;;
esac
cmake --preset "$preset" "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build --preset "$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" $target
