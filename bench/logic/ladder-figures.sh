#!/bin/sh
# How far the ladder gets on a list of 9x9 puzzles, one a line (81 characters, '.' or '0'
# for open cells): how many finish without "Trial", and each technique's share of the steps.
#   bench/logic/ladder-figures.sh                 the 200 qqwing expert puzzles kept beside it
#   bench/logic/ladder-figures.sh puzzles.txt
#   qqwing --generate 200 --difficulty expert --one-line | bench/logic/ladder-figures.sh -
# Every puzzle is taken to have exactly one solution (qqwing's have), so the uniqueness
# techniques may be used. LADDER_SHARES names the program when the build is not in ./build.
set -eu
shares=${LADDER_SHARES:-build/bin/ladder_shares}
if [ ! -x "$shares" ]; then
    echo "Build the ladder_shares target first (cmake --build build --target ladder_shares)," \
        "or name the program in LADDER_SHARES." >&2
    exit 1
fi
input=${1:-$(dirname "$0")/qqwing-expert-200.txt}
if [ "$input" = - ]; then
    exec "$shares" --unique
fi
exec "$shares" --unique < "$input"
