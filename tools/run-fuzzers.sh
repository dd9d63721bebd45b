#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its seed corpus for a while (seconds per target).
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$build"/fuzz/fuzz-*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz-}"
    work=$(mktemp -d)
    echo "== $name ($seconds s)"
    "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" "$corpus" || status=1
    rm -rf "$work"
done
exit $status
