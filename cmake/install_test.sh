#!/bin/sh
# Installs the build in BUILD_DIR under a private DESTDIR with prefix /opt/og and checks the
# layout a desktop expects, then runs the installed program from elsewhere.
set -eu
build=$1
root=$2
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /opt/og > /dev/null
prefix="$root/opt/og"
for file in bin/orbit-garden share/applications/orbit-garden.desktop \
    share/metainfo/orbit-garden.metainfo.xml share/icons/hicolor/16x16/apps/orbit-garden.png \
    share/icons/hicolor/48x48/apps/orbit-garden.png share/icons/hicolor/256x256/apps/orbit-garden.png \
    share/icons/hicolor/512x512/apps/orbit-garden.png; do
    [ -s "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
grep -q '^Exec=orbit-garden$' "$prefix/share/applications/orbit-garden.desktop"
grep -q '^Icon=orbit-garden$' "$prefix/share/applications/orbit-garden.desktop"
cd /
"$prefix/bin/orbit-garden" --version | grep -q '^orbit-garden '
"$prefix/bin/orbit-garden" --headless --frames 20 --data-dir "$root/data"
[ -f "$root/data/prefs.sqlite3" ] || { echo "the installed game saved nothing"; exit 1; }
rm -rf "$root"
echo "installed and ran"
