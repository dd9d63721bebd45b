#!/usr/bin/env bash
# Processor time of the game left alone in a real window (the offscreen video driver, not
# --headless): the share of one core it takes over a stretch of seconds once it has settled.
#   bench/engine/idle-cpu.sh [build-dir] [settle-seconds] [measure-seconds] [game options...]
# With no game options it measures the main menu; `--no-menu` measures a settled board.
set -euo pipefail
build=${1:-build}
settle=${2:-10}
measure=${3:-30}
shift $(($# < 3 ? $# : 3))
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
"$build/app/orbit-garden" --data-dir "$data" "$@" >/dev/null 2>&1 &
pid=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$settle"
before=$(cpu)
sleep "$measure"
after=$(cpu)
kill "$pid"
wait "$pid" 2>/dev/null || true
printf 'idle %s s after %s s (%s): %.2f %% of one core\n' "$measure" "$settle" "${*:-main menu}" \
    "$(echo "($after - $before) * 100 / $ticks / $measure" | bc -l)"
