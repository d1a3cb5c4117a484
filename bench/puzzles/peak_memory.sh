#!/bin/sh
# Peak memory of quadrel-tool count on empty chains of 100, 1,000 and 10,000 9x9 boards
# (each sharing a box with the next), beside check on the same file, and the time count
# takes on one board without boxes whose regions are its 18 broken diagonals (it gives up
# at the time limit when it cannot finish). Then check and hint on 1,000 and 10,000 separate
# boards and on 10,000 boards stacked on one spot, and both programs opening the last two
# (each program runs for WINDOW seconds on the offscreen platform, long enough to open the
# file, and is then stopped).
# Usage: bench/puzzles/peak_memory.sh [BUILD] [SECONDS] [WINDOW]   (defaults: build, 60, 30;
# needs GNU time)
set -eu
build=${1:-build}
seconds=${2:-60}
window=${3:-30}
tool=$build/bin/quadrel-tool
layout=$build/bin/boards_layout
[ -x /usr/bin/time ] || { echo "GNU time is not installed (apt-get install time)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak() { # runs "$@" quietly, prints its peak resident memory in MB and its wall time
    /usr/bin/time -f '%M %e' -o "$work/time" "$@" > /dev/null 2>&1 || true
    awk 'END { printf "%7.1f MB %7.2f s", $1 / 1024, $2 }' "$work/time"
}

for n in 100 1000 10000; do
    "$layout" chain "$n" "$work/chain.qd2"
    printf 'chain of %5d boards: count %s   check %s\n' "$n" \
        "$(peak "$tool" count "$work/chain.qd2")" "$(peak "$tool" check "$work/chain.qd2")"
done
"$layout" diagonals "$work/diagonals.qd2"
printf 'broken diagonals: count --limit 1000000000 --time-limit %s: %s\n' "$seconds" \
    "$(peak "$tool" count "$work/diagonals.qd2" --limit 1000000000 --time-limit "$seconds")"

"$layout" 1000 "$work/separate-1000.qd2"
"$layout" 10000 "$work/separate-10000.qd2"
"$layout" stack 10000 "$work/stack-10000.qd2"
for f in separate-1000 separate-10000 stack-10000; do
    printf '%-15s check %s   hint %s\n' "$f" \
        "$(peak "$tool" check "$work/$f.qd2")" "$(peak "$tool" hint "$work/$f.qd2")"
done
for f in separate-10000 stack-10000; do
    printf '%-15s player %s   layout manager %s\n' "$f" \
        "$(QT_QPA_PLATFORM=offscreen peak timeout "$window" "$build/bin/quadrel" "$work/$f.qd2")" \
        "$(QT_QPA_PLATFORM=offscreen peak timeout "$window" "$build/bin/quadrel-layout-manager" "$work/$f.qd2")"
done
