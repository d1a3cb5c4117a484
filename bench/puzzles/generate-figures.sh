#!/bin/sh
# The generator's figures per level: the median time of one request (real and process CPU,
# --jobs 2) and the share of requests that reached the level asked for, on one board and on
# the Samurai. Each request has a seed of its own.
#   bench/puzzles/generate-figures.sh [REQUESTS_9X9 [REQUESTS_SAMURAI]]   (defaults 21 and 11)
# BENCH_PUZZLES names the program when the build is not in ./build. On a machine that other
# work keeps busy the real time grows; the CPU time halved is what two idle cores would take.
set -eu
bench=${BENCH_PUZZLES:-build/bin/bench_puzzles}
[ -x "$bench" ] || { echo "Build the bench_puzzles target first, or name the program in BENCH_PUZZLES." >&2; exit 1; }
one=${1:-21}
samurai=${2:-11}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%-8s %-8s %8s %12s %12s %8s\n' shape level requests "median s" "CPU s" reached
for layout in 0 1; do
    requests=$one
    [ "$layout" = 1 ] && requests=$samurai
    for difficulty in 1 2 3 4 5 0; do
        # A minimal time this short runs one request a repetition.
        "$bench" --benchmark_filter="^BM_Generate/layout:$layout/difficulty:$difficulty/" \
            --benchmark_repetitions="$requests" --benchmark_min_time=0.000001 \
            --benchmark_report_aggregates_only=true --benchmark_format=json >"$out" 2>/dev/null
        python3 - "$out" "$layout" "$difficulty" "$requests" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
by = {r["aggregate_name"]: r for r in runs if r.get("run_type") == "aggregate"}
shape = "9x9" if sys.argv[2] == "0" else "Samurai"
level = ["any", "easy", "medium", "hard", "expert", "extreme"][int(sys.argv[3])]
scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[by["median"]["time_unit"]]
print("%-8s %-8s %8s %12.3f %12.3f %7.0f%%" % (shape, level, sys.argv[4], by["median"]["real_time"] * scale,
      by["median"]["cpu_time"] * scale, 100 * by["mean"]["reached"]))
PY
    done
done
