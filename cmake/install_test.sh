#!/bin/sh
# Installs the build in BUILD_DIR under a private DESTDIR with prefix /opt/og and checks the
# layout a desktop expects (every file named by the game's id APP_ID, and valid where the
# validators are installed), then runs the installed program from elsewhere.
set -eu
build=$1
root=$2
id=$3
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /opt/og > /dev/null
prefix="$root/opt/og"
entry="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
for file in bin/orbit-garden share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/48x48/apps/$id.png \
    share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/512x512/apps/$id.png; do
    [ -s "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
stray=$(find "$prefix/share/icons" -type f ! -name "$id.png")
[ -z "$stray" ] || { echo "icons not named by the id: $stray"; exit 1; }
grep -q '^Exec=orbit-garden$' "$entry"
grep -q "^Icon=$id\$" "$entry"
grep -q "^StartupWMClass=$id\$" "$entry"
grep -q "<id>$id</id>" "$metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$entry"
else
    echo "desktop-file-validate not installed: the desktop entry is not validated"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$metainfo" > "$root/appstream.txt" ||
        { cat "$root/appstream.txt"; exit 1; }
else
    echo "appstreamcli not installed: the metadata is not validated"
fi
cd /
version=$("$prefix/bin/orbit-garden" --version)
case "$version" in
    "orbit-garden "*) ;;
    *) echo "unexpected version line: $version"; exit 1 ;;
esac
grep -q "<release version=\"${version#orbit-garden }\"" "$metainfo" ||
    { echo "the metadata lists no release ${version#orbit-garden }"; exit 1; }
"$prefix/bin/orbit-garden" --headless --frames 20 --data-dir "$root/data"
[ -f "$root/data/prefs.sqlite3" ] || { echo "the installed game saved nothing"; exit 1; }
rm -rf "$root"
echo "installed and ran"
