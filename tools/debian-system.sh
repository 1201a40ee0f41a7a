#!/bin/sh
# Usage: debian-system.sh RELEASE COMMAND...
# Runs COMMAND, as root, in a fresh minimal Debian system of that release (12, 13 or testing,
# the next release while it is made) made from
# Debian's packages with mmdebstrap, with a copy of this working tree at /src. Its own /proc,
# /dev and /sys live in a mount and PID namespace of the run, so nothing of it outlives the
# command; the system itself is deleted afterwards. The packages it downloads are kept in
# /var/cache/unicode-examples/debian-RELEASE (set DEBIAN_PACKAGE_CACHE to keep them elsewhere),
# so that a second run fetches only what has changed. The screenshots of its builds are copied
# to build-debian-RELEASE/. CI and CMAKE_BUILD_PARALLEL_LEVEL (tools/build.sh) are passed in.
set -eu
cd "$(dirname "$0")/.."
release=$1
shift
case "$release" in
12) suite=bookworm ;;
13) suite=trixie ;;
testing) suite=testing ;;
*) echo "debian-system.sh: no Debian $release; 12, 13 and testing are supported" >&2 && exit 2 ;;
esac

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=CI,DEBIAN_PACKAGE_CACHE,CMAKE_BUILD_PARALLEL_LEVEL \
        sh "$0" "$release" "$@"
fi
command -v mmdebstrap >/dev/null || sh tools/setup.sh --debian-systems

cache=${DEBIAN_PACKAGE_CACHE:-/var/cache/unicode-examples/debian-$release}
results="$PWD/build-debian-$release"
work=$(mktemp -d /var/tmp/unicode-examples-debian-XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
trap 'exit 130' INT TERM

root="$work/root"
# No mirror named: mmdebstrap takes Debian's, with the release's updates and security.
if [ "$suite" = testing ]; then
    # Testing's Release file on the mirror outlives its Valid-Until whenever the suite is not
    # published for a while (seen with forky): apt refuses it then. The setting stays in the
    # system, for every apt-get there and for the fresh systems its tests make in turn.
    mmdebstrap --quiet --variant=minbase --mode=root \
        --aptopt='Acquire::Check-Valid-Until "false"' testing "$root"
else
    mmdebstrap --quiet --variant=minbase --mode=root "$suite" "$root"
fi
mkdir -p "$root/src" "$cache" "$results"
git ls-files -z --cached --others --exclude-standard |
    tar --create --null --files-from=- --ignore-failed-read 2>/dev/null |
    tar --extract --directory="$root/src"

unshare --mount --pid --fork --kill-child sh tools/enter-system.sh "$root" "$cache" \
    /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI="${CI:-}" \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c 'cd /src && "$@"; status=$?; apt-get autoclean -qq; exit $status' sh "$@" &&
    status=0 || status=$?

for screenshots in "$root"/src/build*/screenshots; do
    [ -d "$screenshots" ] || continue
    build=$(basename "$(dirname "$screenshots")")
    rm -rf "${results:?}/$build"
    cp -r "$screenshots" "$results/$build"
done
exit "$status"
