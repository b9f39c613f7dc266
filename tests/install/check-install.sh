#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a temporary DESTDIR under /usr, stripped as
# the package is, and checks that the files are where desktops and Debian
# look for them, that the desktop entry and the AppStream metadata pass
# their validators, and that the version, release date and contact address
# reach every file that names them.
# Usage: check-install.sh BUILD_DIR APP_ID VERSION RELEASE_DATE CONTACT
set -uo pipefail

build=${1:?build directory}
app_id=${2:?application id}
version=${3:?version}
release_date=${4:?release date}
contact=${5:?contact address}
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

# Debian's rule for compressed documentation: gzip -9n, so the header
# stores no file name and no time and marks the highest compression.
gzip_9n() {
    local header
    header=($(od -An -tu1 -N10 "$1")) || return 1
    [ "${header[0]}" -eq 31 ] && [ "${header[1]}" -eq 139 ] || return 1
    [ $((header[3] & 8)) -eq 0 ] || { echo "stores a file name"; return 1; }
    [ $((header[4] | header[5] | header[6] | header[7])) -eq 0 ] || { echo "stores a time"; return 1; }
    [ "${header[8]}" -eq 2 ] || { echo "not compressed with -9"; return 1; }
    gzip -t "$1"
}

# The ELF sections of a binary, one name a line.
sections() { LC_ALL=C readelf -SW "$1" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p'; }

if ! DESTDIR="$root/dest" cmake --install "$build" --prefix /usr --strip >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    echo "install: 0 passed, 1 failed"
    exit 1
fi
usr=$root/dest/usr
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml

check "bin/solvano is an executable" test -x "$usr/bin/solvano"
check "bin/solvano is stripped of its symbols" bash -c "! sections '$usr/bin/solvano' | grep -qx .symtab"
check "bin/solvano is stripped of the compiler's notes" \
    bash -c "! sections '$usr/bin/solvano' | grep -qxE '[.](comment|note)'"
window=$usr/libexec/solvano/solvano-window
check "the window program is installed in the package's program folder" test -x "$window"
check "the window program is stripped of its symbols" bash -c "! sections '$window' | grep -qx .symtab"
check "the help text names the contact address" grep -qaF "$contact" "$window"
command=$usr/libexec/solvano/solvano-command
check "the command line's program is installed beside it" test -x "$command"
check "the chart module is installed in a private library folder" \
    test -n "$(find "$usr/lib" -path '*/solvano/solvano-chart.so')"
# One core per process: the launcher maps no Qt, each program its own core.
check "bin/solvano links no Qt library" bash -c "! readelf -d '$usr/bin/solvano' | grep -q 'libQt6'"
check "the command line's program links no widget, bus, network, TLS or ZIP library" \
    bash -c "! readelf -d '$command' | grep -qE 'libQt6(Widgets|Gui|DBus|Network)|libzip|libssl|libcrypto'"
for program in update show; do
    check "solvano-$program is installed beside it" test -x "$usr/libexec/solvano/solvano-$program"
done
check "the installed binary opens its window from the window program" \
    env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$root/config" "$usr/bin/solvano" --quit-when-shown
check "the installed binary runs a command" \
    env XDG_CONFIG_HOME="$root/config" "$usr/bin/solvano" --version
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

check "the metadata names the licence" \
    grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$metainfo"
check "the metadata names release $version of $release_date" \
    grep -qF "<release version=\"$version\" date=\"$release_date\"/>" "$metainfo"

# The search provider: the program in libexec, D-Bus's service file naming
# it by its installed path, GNOME Shell's provider and KRunner's plugin
# naming the service, its object and the desktop entry.
provider=$usr/libexec/solvano/solvano-search-provider
service=$usr/share/dbus-1/services/$app_id.SearchProvider.service
gnome_ini=$usr/share/gnome-shell/search-providers/$app_id.search-provider.ini
krunner=$usr/share/krunner/dbusplugins/$app_id.desktop
object_path=/${app_id//./\/}/SearchProvider
check "the search provider is an executable" test -x "$provider"
check "the search provider is stripped of its symbols" bash -c "! sections '$provider' | grep -qx .symtab"
check "the search provider links no widget or display library" \
    bash -c "! LC_ALL=C readelf -d '$provider' | grep -qE 'Qt6(Widgets|Gui)'"
for line in "[D-BUS Service]" "Name=$app_id.SearchProvider" "Exec=/usr/libexec/solvano/solvano-search-provider"; do
    check "the D-Bus service file has $line" grep -qxF "$line" "$service"
done
for line in "DesktopId=$app_id.desktop" "BusName=$app_id.SearchProvider" \
    "ObjectPath=$object_path" "Version=2"; do
    check "GNOME Shell's search provider has $line" grep -qxF "$line" "$gnome_ini"
done
for line in "X-Plasma-API=DBus" "X-Plasma-DBusRunner-Service=$app_id.SearchProvider" \
    "X-Plasma-DBusRunner-Path=$object_path"; do
    check "KRunner's plugin has $line" grep -qxF "$line" "$krunner"
done

doc=$usr/share/doc/solvano
check "the copyright file is machine-readable" \
    grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright"
check "the copyright file points to the GPL-3 Debian ships" \
    grep -qF '"/usr/share/common-licenses/GPL-3"' "$doc/copyright"
check "the copyright file does not hold the licence text" \
    bash -c "! grep -qF 'TERMS AND CONDITIONS' '$doc/copyright'"
check "the copyright file names the contact address" grep -qF "<$contact>" "$doc/copyright"

man_page=$usr/share/man/man1/solvano.1.gz
for file in "$doc/changelog.gz" "$man_page"; do
    check "${file#"$usr"/} is compressed with gzip -9n" gzip_9n "$file"
done
check "the changelog's newest entry is version $version" \
    bash -c "zcat '$doc/changelog.gz' | head -n 1 | grep -qE '^solvano \\($version\\) '"
check "the changelog's newest entry is signed with the contact address" \
    bash -c "zcat '$doc/changelog.gz' | grep -m 1 '^ -- ' | grep -qF '<$contact>'"
check "man renders the manual page without a warning" \
    bash -c "[ -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 -Z '$man_page' 2>&1 >/dev/null)\" ]"
for text in "Solvano $version" "$release_date" "$contact" "--quit-when-shown" \
    "registry.reg" "XDG_CONFIG_HOME" "https_proxy"; do
    check "the manual page names $text" \
        bash -c "MANWIDTH=200 man -l '$man_page' 2>/dev/null | col -b | grep -qF -- '$text'"
done

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
