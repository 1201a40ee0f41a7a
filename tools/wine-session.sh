#!/bin/sh
# Runs a command with a fresh Wine prefix of its own (see make-wine-prefix.sh) and a
# Wine server that stays up for the whole command; both are gone afterwards.
set -eu
prefix=$(mktemp -d)
export WINEPREFIX="$prefix/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the Windows locale from the Unix one: English (United States), code page 1252.
export LC_ALL=C.UTF-8
stop() {
    wineserver --kill 2>/dev/null || true
    rm -rf "$prefix"
}
trap stop EXIT
trap 'exit 130' INT TERM
sh "$(dirname "$0")/make-wine-prefix.sh" "$WINEPREFIX"
wineserver --persistent </dev/null >/dev/null 2>&1
# The first program starts Wine's services and desktop, which stay up and keep the descriptors
# they inherit: give them none that a test's output goes through.
wine cmd /c exit </dev/null >/dev/null 2>&1
"$@"
