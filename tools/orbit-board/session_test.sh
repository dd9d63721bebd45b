#!/bin/sh
# Pipes session.txt through orbit-board and checks the answers: one line per script line, each
# carrying its line number and the text session.expect gives for it ("N|text").
set -eu
bin=$1
dir=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" <"$dir/session.txt" >"$out"
lines=$(wc -l <"$dir/session.txt")
answers=$(wc -l <"$out")
if [ "$lines" -ne "$answers" ]; then
    echo "$answers answers for $lines lines:"
    cat "$out"
    exit 1
fi
while IFS= read -r check; do
    n=${check%%|*}
    want=${check#*|}
    answer=$(sed -n "${n}p" "$out")
    case "$answer" in
    *"\"line\":$n"*) ;;
    *) echo "answer $n does not carry its line number: $answer"; exit 1 ;;
    esac
    case "$answer" in
    *"$want"*) ;;
    *) echo "answer $n lacks $want: $answer"; exit 1 ;;
    esac
done <"$dir/session.expect"
echo "$answers answers checked"
