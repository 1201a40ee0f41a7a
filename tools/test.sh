#!/bin/sh
# Installs what is missing, builds, and runs every test, each suite at once in an X session of
# its own: the release build, the sanitizer build, the Windows build under Wine, and the
# headless build.
# Then builds the release twice and compares (tools/reproducible.sh), and runs every test again
# in a fresh system of each other supported Debian release (tools/debian-system.sh), so that
# one run proves Debian 12 and 13.
#   --here            the tests on this system only
#   --debian N        in a fresh Debian N only (12 or 13)
#   --debian testing  in a fresh Debian testing, the next release: not part of the whole run
#                     (some 16 minutes on two cores, which would take CI past its hour); where
#                     testing has no Wine, the Windows build's suite is left to Debian 12 and 13
set -eu
cd "$(dirname "$0")/.."
supported="12 13"
case "${1:-}" in
--here) ;;
--debian)
    exec sh tools/debian-system.sh "${2:?which release: 12, 13 or testing}" sh tools/test.sh --here
    ;;
"")
    this=$(. /etc/os-release && [ "$ID" = debian ] && echo "${VERSION_ID:-}" || true)
    sh tools/test.sh --here
    sh tools/reproducible.sh
    for release in $supported; do
        [ "$release" = "$this" ] || sh tools/test.sh --debian "$release"
    done
    exit 0
    ;;
*) echo "usage: test.sh [--here | --debian 12|13|testing]" >&2 && exit 2 ;;
esac

sh tools/setup.sh --tests
for build in --release --sanitize --windows --headless; do
    sh tools/build.sh "$build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
done

# The suites run at once, each in an X session of its own (Xvfb, openbox, D-Bus): their tests
# mostly wait on the programs they start. Sharing the machine, a program answers later than
# it would alone, so the tests wait three times as long before they call something missing.
# Each suite's output follows once it has ended.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
ctest="ctest --output-on-failure --timeout 600 --test-dir"
suites="build build-sanitize build-windows build-headless"
not_run=""
if ! command -v wine >/dev/null; then
    suites="build build-sanitize build-headless"
    not_run="test.sh: no Wine on this system (setup.sh said why): the Windows build was built, its
    suite not run; it runs on Debian 12 and 13 (tools/test.sh --here there)"
fi
for suite in $suites; do
    case "$suite" in
    build-windows) command="sh tools/x-session.sh sh tools/wine-session.sh $ctest $suite" ;;
    build-headless) command="$ctest $suite" ;;
    *) command="sh tools/x-session.sh $ctest $suite" ;;
    esac
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY TEST_PATIENCE=3 $command >"$logs/$suite" 2>&1 &
    echo $! >"$logs/$suite.pid"
done
failed=""
for suite in $suites; do
    wait "$(cat "$logs/$suite.pid")" || failed="$failed $suite"
    echo "==== $suite"
    cat "$logs/$suite"
done
[ -z "$not_run" ] || echo "$not_run" >&2
[ -z "$failed" ] || { echo "test.sh: failed:$failed" >&2; exit 1; }
