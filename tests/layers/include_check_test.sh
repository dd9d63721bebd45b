#!/usr/bin/env bash
# The include check on a small tree: includes down and within a layer pass, one include up
# fails and is named with its file and line, and a folder missing from the order fails.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/src/engine" "$tree/src/board" "$tree/src/matching" "$tree/content"
printf '#pragma once\n' >"$tree/src/engine/Log.h"
printf '#include "engine/Log.h"\n#include "matching/Mesh.h"\n#include <vector>\n' \
    >"$tree/src/board/Board.cpp"
printf '#include "board/Board.h"\n' >"$tree/src/matching/Mesh.cpp"
printf '#include "board/Board.h"\n#include "Local.h"\n' >"$tree/content/Scene.cpp"

fail() { echo "FAIL: $*"; exit 1; }

out=$("$check" "$tree") || fail "a tree that layers was refused: $out"

printf '#include <string>\n  #  include "content/Scene.h"\n' >"$tree/src/engine/Log.cpp"
if out=$("$check" "$tree"); then fail "an engine file including content/ passed"; fi
grep -qx 'src/engine/Log.cpp:2: engine includes content/Scene.h, which is above it' <<<"$out" ||
    fail "the include up is not named: $out"
[ "$(grep -c 'which is above it' <<<"$out")" = 1 ] || fail "includes that layer were named: $out"
rm "$tree/src/engine/Log.cpp"

mkdir "$tree/src/gadgets"
if out=$("$check" "$tree"); then fail "a folder outside the order passed"; fi
grep -q 'src/gadgets not in the layer order' <<<"$out" || fail "the new folder is not named: $out"
echo "include check: fixture passed"
