#!/bin/sh
# Peak memory of the player and the layout manager opening 1,000 and 10,000 separate 9x9
# boards and 10,000 boards stacked on one spot (each linked to the next), on the offscreen
# platform. Each program opens the file, paints what its window shows once and quits
# (QUADREL_QUIT_AFTER_PAINT), so the figure is the cost of opening and showing, nothing
# more. Prints the peak resident memory, the CPU time (user + system) and the wall time.
# Usage: bench/player/window_memory.sh [BUILD]   (default: build; needs GNU time)
set -eu
build=${1:-build}
layout=$build/bin/boards_layout
[ -x /usr/bin/time ] || { echo "GNU time is not installed (apt-get install time)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak() { # runs "$@" quietly; its peak resident memory, CPU and wall time
    QT_QPA_PLATFORM=offscreen QUADREL_QUIT_AFTER_PAINT=1 XDG_CONFIG_HOME="$work/config" \
        /usr/bin/time -f '%M %U %S %e %x' -o "$work/time" "$@" > /dev/null 2>&1 || true
    awk 'END { printf "%7.1f MB %6.2f s CPU %6.2f s wall%s", $1 / 1024, $2 + $3, $4,
               ($5 == 0 ? "" : " (exit " $5 ")") }' "$work/time"
}

"$layout" 1000 "$work/separate-1000.qd2"
"$layout" 10000 "$work/separate-10000.qd2"
"$layout" stack 10000 "$work/stack-10000.qd2"
for f in separate-1000 separate-10000 stack-10000; do
    printf '%-15s player %s\n' "$f" "$(peak "$build/bin/quadrel" "$work/$f.qd2")"
    printf '%-15s layout manager %s\n' "" "$(peak "$build/bin/quadrel-layout-manager" "$work/$f.qd2")"
done
