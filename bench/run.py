#!/usr/bin/python3
"""Measures unicode-examples against three reference programs under Xvfb (no window manager), with
a D-Bus session bus and the accessibility bus running, as on a desktop (run.sh starts them):

- first frame: wall time from exec to the first paint of the window, seen from outside through
  the X DAMAGE extension, the same way for all three; then the window is closed as a window
  manager would (WM_DELETE_WINDOW) and the exit awaited;
- peak RSS and CPU time of each run, from wait4;
- idle: context switches of all threads over 60 s of an untouched window, against its 12 ticks
  (and the reference programs' for comparison);
- one timer tick: the region repainted and the instructions spent (callgrind);
- the instructions from exec to the first frame, and unicode-examples' phase by phase
  (first_frame_instructions.py).

With --without-bus the programs get no session bus: libdbus then starts dbus-launch for Qt's
accessibility bridge at the first show of every program, as happens nowhere but here.

Usage: bench/run.py BUILD_DIR [--rounds N] [--idle-seconds S] [--without-bus]
"""

import argparse
import os
import platform
import select
import statistics
import subprocess
import sys
import time

import first_frame_instructions
from Xlib import X, display as xdisplay
from Xlib.ext import damage
from Xlib.protocol import event as xevent

PROGRAMS = ["unicode-examples", "plain", "texts", "empty"]


def next_event(connection, deadline):
    while not connection.pending_events():
        remaining = deadline - time.perf_counter()
        if remaining <= 0:
            raise TimeoutError("no window appeared")
        select.select([connection], [], [], remaining)
    return connection.next_event()


def program_environment(with_bus):
    if with_bus:
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            sys.exit("no session bus: run inside dbus-run-session (as run.sh does), "
                     "or give --without-bus")
        # A desktop session starts the accessibility bus at login; here its D-Bus activation.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                       stdout=subprocess.DEVNULL, check=True)
        return dict(os.environ)
    return {key: value for key, value in os.environ.items() if key != "DBUS_SESSION_BUS_ADDRESS"}


def first_frame(command, environment):
    """(seconds to the first paint, peak RSS in KiB, CPU seconds) of one run of the command."""
    connection = xdisplay.Display()
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.damage_query_version()  # before any other DAMAGE request
    # Windows that cannot be watched (input-only ones) refuse a damage object: not ours to mind.
    connection.set_error_handler(lambda *error: None)
    connection.sync()
    damage_event = connection.extension_event.DamageNotify
    start = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = start + 30
    painted = mapped = None
    while painted is None:
        event = next_event(connection, deadline)
        if event.type == X.CreateNotify:  # watch every new top-level before it can be drawn
            event.window.damage_create(damage.DamageReportNonEmpty)
        elif event.type == X.MapNotify:
            mapped = event.window
        elif event.type == damage_event and mapped is not None and event.drawable == mapped:
            painted = time.perf_counter() - start
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    mapped.send_event(xevent.ClientMessage(window=mapped, client_type=protocols,
                                           data=(32, [delete, X.CurrentTime, 0, 0, 0])))
    connection.flush()
    _, status, usage = os.wait4(process.pid, 0)
    connection.close()
    if status != 0:
        raise RuntimeError(f"{command} exited with status {status}")
    return painted, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def context_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def idle_wakeups(executable, seconds, environment):
    process = subprocess.Popen([executable], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    time.sleep(5)  # shown and settled
    before = context_switches(process.pid)
    time.sleep(seconds)
    after = context_switches(process.pid)
    threads = len(os.listdir(f"/proc/{process.pid}/task"))
    process.terminate()
    process.wait()
    return after - before, threads


def tick_cost(build, ticks=200):
    probe = f"{build}/bench/bench-tick-cost"
    output = subprocess.run([probe, str(ticks)], capture_output=True, text=True, check=True).stdout
    out_file = f"/tmp/callgrind.tick.{os.getpid()}"
    subprocess.run(["valgrind", "--tool=callgrind", "--instr-atstart=no",
                    f"--callgrind-out-file={out_file}", probe, str(ticks)],
                   capture_output=True, check=True)
    with open(out_file) as profile:
        totals = next(line for line in profile if line.startswith("totals:"))
    os.remove(out_file)
    return output, int(totals.split()[1]) / ticks


def chart(rows, path):
    data = path + ".dat"
    with open(data, "w") as out:
        for round_number, row in enumerate(rows, 1):
            out.write(f"{round_number} " + " ".join(f"{row[p][0] * 1000:.2f}" for p in PROGRAMS) + "\n")
    script = (f"set terminal png size 800,450; set output '{path}';"
              "set title 'First frame per round'; set xlabel 'round'; set ylabel 'ms';"
              "set yrange [0:*]; set key bottom right;"
              + "plot " + ", ".join(f"'{data}' using 1:{i + 2} with linespoints title '{p}'"
                                    for i, p in enumerate(PROGRAMS)))
    subprocess.run(["gnuplot", "-e", script], check=True)
    os.remove(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--idle-seconds", type=int, default=60)
    parser.add_argument("--without-bus", action="store_true")
    args = parser.parse_args()
    programs = first_frame_instructions.executables(os.path.abspath(args.build))
    environment = program_environment(not args.without_bus)
    # Held open for the whole run: an X server resets itself whenever its last client leaves,
    # which no desktop's does. (Without a bus, dbus-launch's process happened to hold one.)
    keeper = xdisplay.Display()

    for name in PROGRAMS:  # warm-up: caches, fontconfig, the X server
        first_frame([programs[name]], environment)
    rows = [{name: first_frame([programs[name]], environment) for name in PROGRAMS}
            for _ in range(args.rounds)]

    median = lambda values: statistics.median(values)
    print(f"machine: {platform.machine()}, {os.cpu_count()} cores, {platform.release()}, "
          f"{args.rounds} rounds, " + ("without a session bus" if args.without_bus else
                                       "session bus and accessibility bus running"))
    print("| program | first frame (ms) | peak RSS (MiB) | CPU (ms) |")
    print("|---|---|---|---|")
    for name in PROGRAMS:
        frame = median([r[name][0] for r in rows]) * 1000
        rss = median([r[name][1] for r in rows]) / 1024
        cpu = median([r[name][2] for r in rows]) * 1000
        print(f"| {name} | {frame:.1f} | {rss:.1f} | {cpu:.0f} |")
    for program, other in (("unicode-examples", "plain"), ("unicode-examples", "texts"),
                           ("unicode-examples", "empty"), ("texts", "empty")):
        ratios = [[r[program][i] / r[other][i] for r in rows] for i in range(3)]
        print(f"{program} / {other} (median of per-round ratios): first frame "
              f"{median(ratios[0]):.2f}, peak RSS {median(ratios[1]):.2f}, "
              f"CPU {median(ratios[2]):.2f}")
    chart_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "first-frame.png")
    chart(rows, chart_path)
    print(f"chart: {chart_path}")

    for name in ("unicode-examples", "plain", "empty"):
        wakeups, threads = idle_wakeups(programs[name], args.idle_seconds, environment)
        ticks = args.idle_seconds // 5 if name != "empty" else 0
        print(f"idle {args.idle_seconds} s, {name}: {wakeups} context switches over {threads} "
              f"threads, against {ticks} timer ticks")

    paints, instructions = tick_cost(os.path.abspath(args.build))
    print("one tick:", " ".join(paints.split("\n")))
    print(f"one tick: {instructions:,.0f} instructions (callgrind, mean)")

    first_frame_instructions.report(args.build, environment)
    keeper.close()


if __name__ == "__main__":
    sys.exit(main())
