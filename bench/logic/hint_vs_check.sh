#!/bin/sh
# The first hint against a check of the same file: CPU time (user + system, the median of
# RUNS alternating runs) and peak resident memory of quadrel-tool hint and check on 1,000 and
# 10,000 9x9 boards, separate and stacked on one spot (each linked to the next), each empty
# and filled as a puzzle (the first lines of PUZZLES, one 81-character puzzle a line; the
# stacked boards all hold the first of them).
# Usage: bench/logic/hint_vs_check.sh PUZZLES [BUILD] [RUNS]   (defaults: build, 3; needs GNU time)
set -eu
[ -x /usr/bin/time ] || { echo "GNU time is not installed (apt-get install time)"; exit 1; }
puzzles=$1 build=${2:-build} runs=${3:-3}
tool="$build/bin/quadrel-tool" layout="$build/bin/boards_layout" work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs "$@" quietly; appends "cpu-seconds peak-kilobytes" to the file named by $out.
measure() {
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" > /dev/null 2>&1 || true
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$work/time" >> "$out"
}
# The median of column $1 of file $2.
median() { cut -d' ' -f"$1" "$2" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

grep -v '^#' "$puzzles" | cut -c1-81 > "$work/lines"
for n in 1000 10000; do
    "$layout" "$n" "$work/separate-empty-$n.qd2"
    head -n "$n" "$work/lines" | "$layout" - "$work/separate-puzzle-$n.qd2"
    "$layout" stack "$n" "$work/stacked-empty-$n.qd2"
    head -n 1 "$work/lines" | awk -v n="$n" '{ for (i = 0; i < n; ++i) print }' > "$work/stack-lines"
    "$tool" import "$work/stacked-empty-$n.qd2" "$work/stack-lines" "$work/stacked-puzzle-$n.qd2"
done
printf '%-22s %9s %9s %7s %9s %9s\n' file 'check s' 'hint s' ratio 'check MB' 'hint MB'
for n in 1000 10000; do
    for f in separate-empty separate-puzzle stacked-empty stacked-puzzle; do
        file="$work/$f-$n.qd2"
        : > "$work/check"
        : > "$work/hint"
        i=0
        while [ "$i" -lt "$runs" ]; do
            out="$work/check" measure "$tool" check "$file"
            out="$work/hint" measure "$tool" hint "$file"
            i=$((i + 1))
        done
        c=$(median 1 "$work/check")
        h=$(median 1 "$work/hint")
        awk -v f="$f-$n" -v c="$c" -v h="$h" -v cm="$(median 2 "$work/check")" -v hm="$(median 2 "$work/hint")" \
            'BEGIN { printf "%-22s %9.3f %9.3f %7.2f %9.1f %9.1f\n", f, c, h, (c > 0 ? h / c : 0), cm / 1024, hm / 1024 }'
    done
done
