#!/usr/bin/env bash
# Levels per second of the headless auto-player at --speed 0, for one or two builds side by side:
#   bench/game/autoplay-throughput.sh [build-dir] [other-build-dir] [levels] [runs]
# The runs alternate between the builds so that both meet the same machine load; the best run of
# each counts. Every run prints its state hash: two builds of the same rules must agree.
set -euo pipefail
builds=("${1:-build}")
if [ -n "${2:-}" ]; then
    builds+=("$2")
fi
levels=${3:-100}
runs=${4:-3}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
declare -A best
for ((run = 1; run <= runs; run++)); do
    for build in "${builds[@]}"; do
        start=$(date +%s.%N)
        hash=$("$build/app/orbit-garden" --headless --autoplay "$levels" --policy greedy --speed 0 \
            --log /dev/null --record "$out/record" 2>/dev/null | sed -n 's/^state-hash: //p')
        seconds=$(echo "$(date +%s.%N) - $start" | bc -l)
        printf '%-40s run %d: %6.2f s  %6.1f levels/s  state-hash %s\n' "$build" "$run" \
            "$seconds" "$(echo "$levels / $seconds" | bc -l)" "$hash"
        if [ -z "${best[$build]:-}" ] || (($(echo "$seconds < ${best[$build]}" | bc -l))); then
            best[$build]=$seconds
        fi
    done
done
for build in "${builds[@]}"; do
    printf '%-40s best: %6.1f levels/s\n' "$build" "$(echo "$levels / ${best[$build]}" | bc -l)"
done
if [ ${#builds[@]} -eq 2 ]; then
    printf 'ratio %s / %s: %.2fx\n' "${builds[1]}" "${builds[0]}" \
        "$(echo "${best[${builds[0]}]} / ${best[${builds[1]}]}" | bc -l)"
fi
