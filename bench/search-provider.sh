#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The search provider measured through the bus, as the shells call it, on a
# private session bus whose only service is the build's provider, with the
# settings and the store in a temporary folder.
# Usage: bench/search-provider.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/services"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export LC_ALL=C.UTF-8
cat >"$work/services/org.example.solvano.SearchProvider.service" <<SERVICE
[D-BUS Service]
Name=org.example.solvano.SearchProvider
Exec=$build/solvano-search-provider
SERVICE
cat >"$work/bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
dbus-run-session --config-file="$work/bus.conf" -- "$build/bench/search_bus" 2>&1 |
    grep -v '^dbus-daemon\['
