#!/usr/bin/env bash
# Where the main thread's time goes in the frames of BM_GameFrameEveryPieceMoving (a cascade in a
# real window), as shares of SdlRenderer::EndFrame: the driver's work on the main thread, which
# the bare quad pass does too. On a machine whose speed wanders, two runs' microseconds can differ
# by half; these ratios move far less, but still some: compare two builds with their runs taken in
# turn.
#
#   bench/engine/frame-share.sh [build-dir] [seconds]
#
# Needs perf (linux-perf) and python3. Samples only the main thread, with call graphs, from
# 8 s after the start (the game is set up by then) for `seconds` (default 8, at most about 60).
set -euo pipefail
build=${1:-build}
seconds=${2:-8}
bench="$build/bench/orbit-bench"
command -v perf >/dev/null || { echo "frame-share: needs perf (apt-get install linux-perf)" >&2; exit 1; }
[ -x "$bench" ] || { echo "frame-share: no $bench" >&2; exit 1; }

work=$(mktemp -d)
# SDL turns SIGTERM into a quit event that the benchmark never reads.
trap 'kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$bench" --benchmark_filter='^BM_GameFrameEveryPieceMoving/' \
    --benchmark_repetitions=5 >"$work/run.txt" 2>&1 &
pid=$!
sleep 8
kill -0 "$pid" 2>/dev/null || { echo "frame-share: the benchmark ended early:" >&2; cat "$work/run.txt" >&2; exit 1; }
perf record -q -t "$pid" --call-graph dwarf,8192 -F 4000 -o "$work/perf.data" -- sleep "$seconds" \
    >/dev/null 2>&1
perf script -i "$work/perf.data" -F ip,sym 2>/dev/null | python3 -c '
import re, sys
parts = [
    ("frame (Engine::RunFrame)", r"engine::Engine::RunFrame$"),
    ("driver (SdlRenderer::EndFrame)", r"engine::SdlRenderer::EndFrame$"),
    ("draw list (SceneDrawer::Draw)", r"engine::SceneDrawer::Draw$"),
    ("batch merge (DrawList::MergeBatches)", r"engine::DrawList::MergeBatches$"),
    ("submit (SdlRenderer::Draw)", r"engine::SdlRenderer::Draw$"),
    ("update passes (Scene::RunPass)", r"engine::Scene::RunPass$"),
    ("tweens (TweenManager::Update)", r"engine::TweenManager::Update$"),
    ("routines (RoutineRunner::ResumePhase)", r"engine::RoutineRunner::ResumePhase$"),
]
counts = [0] * len(parts)
samples = 0
stack = set()
def close():
    global samples
    if stack:
        samples += 1
        for i, (_, pattern) in enumerate(parts):
            if any(re.search(pattern, s) for s in stack):
                counts[i] += 1
    stack.clear()
for line in sys.stdin:
    if not line.strip() or line[0] not in " \t":
        close()
        continue
    fields = line.split(None, 1)
    if len(fields) == 2:
        stack.add(re.sub(r"\s*\(.*$", "", re.sub(r"\+0x[0-9a-f]+", "", fields[1].strip())))
close()
driver = counts[1]
if driver == 0:
    sys.exit("frame-share: no samples in EndFrame")
print(f"{samples} main-thread samples")
for (name, _), n in zip(parts, counts):
    print(f"  {name:40s} {n / driver:6.3f}")
rest = "frame minus driver"
print(f"  {rest:40s} {(counts[0] - driver) / driver:6.3f}")
'
