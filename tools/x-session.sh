#!/bin/sh
# Runs a command in an X session: an X server (Xvfb, started here when DISPLAY is not set),
# a window manager (openbox, where none runs) and a D-Bus session bus carrying the
# accessibility bus. Everything started here is stopped when the command ends.
set -eu

session=$(mktemp -d)
chmod 700 "$session"
pids=""
stop() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$session"
}
trap stop EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR="$session"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display" 2>"$session/xvfb.log" &
    pids="$pids $!"
    tries=0
    until [ -s "$session/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || { cat "$session/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    export DISPLAY=":$(cat "$session/display")"
fi

if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    openbox --sm-disable >"$session/openbox.log" 2>&1 &
    pids="$pids $!"
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || { cat "$session/openbox.log" >&2; exit 1; }
        sleep 0.1
    done
fi

dbus-run-session -- "$@"
