#!/bin/sh
# Installs the Debian packages that are missing: those the program's build needs; with
# --release also those that make the packages of both platforms; with --tests also those of
# every test (llvm for the sanitizers' symbolizer, without which their reports print warnings
# and no stacks), Wine to run the Windows build and Orca, the screen reader; with --bench those
# of the tests and the benchmark's own; with --debian-systems those that make the fresh Debian
# systems the tests run in (tools/debian-system.sh). Every name is one that Debian 12, 13 and
# testing have, but Wine's, which testing may lack: where it has no installation candidate it is
# left out, and says so (tools/test.sh then runs no Windows suite).
set -eu

packages="cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev qt6-wayland
    nlohmann-json3-dev doctest-dev libicu-dev distro-info-data
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core"
debian_systems="mmdebstrap debian-archive-keyring"
release="g++-mingw-w64-x86-64-posix nsis dpkg-dev file git"
tests="$debian_systems $release
    xvfb xauth openbox xdotool wmctrl x11-utils imagemagick dbus dbus-x11 at-spi2-core
    python3-pyatspi qt6ct clang libclang-rt-dev llvm weston valgrind
    desktop-file-utils appstream icoutils xclip lintian python3-pefile
    ibus ibus-libpinyin locales python3-xlib unicode-data orca"
bench="gnuplot-nox"
wine=""
case "${1:-}" in
--release) packages="$packages $release" ;;
--tests) packages="$packages $tests" wine="wine wine64 fonts-wine" ;;
--bench) packages="$packages $tests $bench" wine="wine wine64 fonts-wine" ;;
--debian-systems) packages=$debian_systems ;;
esac

not_installed() {
    for package; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            echo "$package"
    done
}
# shellcheck disable=SC2086
missing=$(not_installed $packages)
# shellcheck disable=SC2086
wine_missing=$(not_installed $wine)
[ -z "$missing$wine_missing" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
if [ -n "$wine_missing" ]; then
    if apt-cache policy wine | grep -q "Candidate: [^(]"; then
        missing="$missing $wine_missing"
    else
        echo "setup.sh: this Debian has no Wine to install:" \
            "the Windows build's tests cannot run here" >&2
    fi
fi
[ -n "$missing" ] || exit 0
# shellcheck disable=SC2086
echo "Installing:" $missing
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
