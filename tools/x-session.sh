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

# Waits until the command answers, for 30 s at most: fails at once, with the service's log, if
# the service has ended.
await_service() {
    service=$1 log=$2
    shift 2
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "$service" 2>/dev/null; then
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
}
window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

export XDG_RUNTIME_DIR="$session"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

if [ -z "${DISPLAY:-}" ]; then
    # Xvfb tells its display once it takes clients. -noreset: by default it resets whenever its
    # last client leaves, and a client connecting meanwhile is refused; under load, the window
    # manager, connecting right after the check below had left, failed so one start in twenty.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display" \
        2>"$session/xvfb.log" &
    pids="$pids $!"
    await_service $! "$session/xvfb.log" test -s "$session/display"
    export DISPLAY=":$(cat "$session/display")"
fi

if ! window_manager_running; then
    openbox --sm-disable >"$session/openbox.log" 2>&1 &
    pids="$pids $!"
    await_service $! "$session/openbox.log" window_manager_running
fi

dbus-run-session -- "$@"
