#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get; otherwise it prints the
# exact command to run and fails, so nothing half-configured is left behind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/Deps.txt"
[ "${1:-}" = "--fuzz" ] && list="$list $here/DepsFuzz.txt"
[ "${1:-}" = "--ci" ] && list="$list $here/DepsCi.txt"
missing=()
for pkg in $(cat $list); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
