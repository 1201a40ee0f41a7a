#!/bin/sh
# Usage: release.sh [FOLDER]
# Makes a release into FOLDER (default: release/): the .deb for this Debian release, the Windows
# ZIP and installer, and SHA256SUMS for them. Builds the program alone, without the tests, in
# build-release/ and build-release-windows/. The same commit gives the same bytes
# (tools/reproducible.sh checks). Jobs at once: CMAKE_BUILD_PARALLEL_LEVEL, as in build.sh.
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --release
out=$(realpath -m "${1:-release}")
packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT

for platform in linux windows; do
    build=build-release
    [ "$platform" = linux ] || build=build-release-windows
    cmake --preset "package-$platform" >/dev/null
    cmake --build --preset "package-$platform" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
        --target unicode-examples
    generators=DEB
    [ "$platform" = linux ] || generators="ZIP;NSIS"
    cpack -G "$generators" --config "$build/CPackConfig.cmake" -B "$packages/$platform" >/dev/null
done

rm -rf "$out"
mkdir -p "$out"
cp "$packages"/linux/*.deb "$packages"/windows/*.zip "$packages"/windows/*.exe "$out/"
(cd "$out" && sha256sum -- * >SHA256SUMS)
cat "$out/SHA256SUMS"
