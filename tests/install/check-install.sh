#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a temporary DESTDIR under /usr and checks that
# the files are where desktops look for them and that the desktop entry and
# the AppStream metadata pass their validators.
# Usage: check-install.sh BUILD_DIR APP_ID
set -uo pipefail

build=${1:?build directory}
app_id=${2:?application id}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
check() { # description, command...
    local description=$1
    shift
    if "$@" >"$root/output" 2>&1; then
        pass
    else
        fail "$description"
        sed 's/^/    /' "$root/output"
    fi
}

# Width and height from a PNG's header, as "WxH".
png_size() {
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1")) || return 1
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

if ! DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    echo "install: 0 passed, 1 failed"
    exit 1
fi
usr=$root/dest/usr
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml

check "bin/solvano is an executable" test -x "$usr/bin/solvano"
check "the desktop entry is installed" test -f "$desktop"
check "desktop-file-validate accepts the entry" desktop-file-validate "$desktop"
for line in "Type=Application" "Name=Solvano" "GenericName=Currency converter" \
    "Exec=solvano" "Icon=solvano" "Terminal=false" "Categories=Utility;Calculator;Finance;"; do
    check "the entry has $line" grep -qxF "$line" "$desktop"
done
check "the entry has an English Comment" grep -qE '^Comment=.+' "$desktop"
for language in it fr es; do
    check "the entry has Comment[$language]" grep -qE "^Comment\\[$language\\]=.+" "$desktop"
done

check "the scalable icon is installed" test -f "$usr/share/icons/hicolor/scalable/apps/solvano.svg"
for size in 16 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/solvano.png
    check "the ${size}px icon is a ${size}x${size} PNG" test "$(png_size "$png" 2>/dev/null)" = "${size}x${size}"
done

check "the AppStream metadata is installed" test -f "$metainfo"
check "the metadata launches the desktop entry" \
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "appstreamcli validate accepts the metadata" appstreamcli validate --no-net "$metainfo"
check "appstreamcli finds the entry and the icon the metadata names" \
    appstreamcli validate-tree --no-net "$root/dest"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
