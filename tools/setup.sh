#!/bin/sh
# Installs the Debian packages that are missing: those the program's build needs; with
# --release also those that make the packages of both platforms; with --tests also those of
# every test (llvm for the sanitizers' symbolizer, without which their reports print warnings
# and no stacks), Wine to run the Windows build and Orca, the screen reader; with --bench those
# of the tests and the benchmark's own; with --debian-systems those that make the fresh Debian
# systems the tests run in (tools/debian-system.sh). Every name is one that Debian 12 and
# Debian 13 both have.
set -eu

packages="cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev qt6-wayland
    nlohmann-json3-dev doctest-dev libicu-dev
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core"
debian_systems="mmdebstrap debian-archive-keyring"
release="g++-mingw-w64-x86-64-posix nsis dpkg-dev file git"
tests="$debian_systems $release
    xvfb xauth openbox xdotool wmctrl x11-utils imagemagick dbus dbus-x11 at-spi2-core
    python3-pyatspi qt6ct clang libclang-rt-dev llvm weston valgrind
    desktop-file-utils appstream icoutils xclip lintian wine wine64 fonts-wine python3-pefile
    ibus ibus-libpinyin locales python3-xlib unicode-data orca"
bench="gnuplot-nox"
case "${1:-}" in
--release) packages="$packages $release" ;;
--tests) packages="$packages $tests" ;;
--bench) packages="$packages $tests $bench" ;;
--debian-systems) packages=$debian_systems ;;
esac

missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing:$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
