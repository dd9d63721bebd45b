#!/usr/bin/env bash
# Instructions per operation of the measured calls (see bench/model/Measured.h), with callgrind:
#   bench/model/callgrind.sh [build-dir] [benchmark-filter]
# Each benchmark runs briefly under callgrind collecting only inside orbit_measure_* calls;
# the Ir total of each such function divided by its call count is the cost of one operation.
set -euo pipefail
build=${1:-build}
filter=${2:-.}
bench="$build/bench/orbit-bench"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for name in $("$bench" --benchmark_list_tests --benchmark_filter="$filter" | grep -E 'Naive|Mesh|PreBlob|Fill|BoardManager'); do
    ORBIT_BENCH_ITERATIONS=${ORBIT_BENCH_ITERATIONS:-2000} ORBIT_BENCH_CALLS=1 valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
        --toggle-collect='orbit_measure_*' "$bench" --benchmark_filter="^${name}(/iterations:[0-9]+)?\$" \
        --benchmark_min_time=0.1 >/dev/null 2>"$out/err"
    while read -r _ function calls; do
        ir=$(callgrind_annotate --inclusive=yes "$out/cg" 2>/dev/null |
            grep -E "[:]${function} " | head -1 | awk '{gsub(",", "", $1); print $1}')
        [ -n "$ir" ] && printf '%-36s %-34s %10d Ir/op  (%d calls)\n' "$name" "$function" \
            $((ir / calls)) "$calls"
    done < <(grep '^calls ' "$out/err")
done
