#!/bin/sh
# quadrel-tool beside qqwing on the same machine, in one run:
#   counting the solutions of 1,000 classic puzzles (ours: in one layout of 1,000 boards),
#   generating 1,000 puzzles (ours: for a layout of 1,000 empty separate boards).
# Usage: bench/puzzles/compare_qqwing.sh [BUILD]   (BUILD defaults to build; needs qqwing)
set -eu
build=${1:-build}
tool=$build/bin/quadrel-tool
layout=$build/bin/boards_layout
command -v qqwing >/dev/null || { echo "qqwing is not installed (apt-get install qqwing)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # runs "$@", prints the wall time in seconds
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

qqwing --generate 1000 --one-line > "$work/puzzles.txt"
"$layout" - "$work/puzzles.qd2" < "$work/puzzles.txt"
"$layout" 1000 "$work/empty.qd2"

qq_count=$(seconds sh -c "qqwing --solve --count-solutions --one-line < '$work/puzzles.txt' > /dev/null")
our_count=$(seconds sh -c "'$tool' count '$work/puzzles.qd2' > /dev/null")
qq_generate=$(seconds sh -c "qqwing --generate 1000 --one-line > /dev/null")
our_generate=$(seconds sh -c "'$tool' generate '$work/empty.qd2' '$work/out.qd2' --seed 1 > /dev/null")

printf 'count 1,000 puzzles:    qqwing %6.3f s   quadrel-tool %6.3f s\n' "$qq_count" "$our_count"
printf 'generate 1,000 puzzles: qqwing %6.3f s   quadrel-tool %6.3f s\n' "$qq_generate" "$our_generate"
