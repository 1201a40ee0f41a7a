#!/bin/sh
# Builds the release of the last commit twice, from two fresh clones in folders of different
# names and depths, one after the other, and compares every artifact byte for byte: the Linux
# executable, the .deb, the Windows executable, the ZIP and the installer
# (tools/compare-builds.py says where they differ).
set -eu
cd "$(dirname "$0")/.."
sh tools/setup.sh --release
work=$(mktemp -d /var/tmp/unicode-examples-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT

for clone in first/unicode-examples second/a/deeper/checkout; do
    git clone --quiet --no-hardlinks . "$work/$clone"
    sh "$work/$clone/tools/release.sh" "$work/$clone/release"
    artifacts="$work/artifacts/${clone%%/*}"
    mkdir -p "$artifacts"
    cp "$work/$clone"/release/*.deb "$work/$clone"/release/*.zip "$work/$clone"/release/*.exe \
        "$work/$clone/build-release/app/unicode-examples" \
        "$work/$clone/build-release-windows/app/unicode-examples.exe" "$artifacts/"
done
python3 tools/compare-builds.py "$work/artifacts/first" "$work/artifacts/second"
