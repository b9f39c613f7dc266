#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up: process start to the main window's first paint, and peak resident
# memory, for solvano (with every window built and a saved configuration) and
# for a bare Qt window with one label, side by side on one Xvfb, their runs
# taking turns. Median of RUNS runs (10 unless set).
#
# Solvano starts twice per turn with the same saved configuration: once with
# the ECB's address and rates of 1999, so the automatic refresh starts right
# after the first paint (its address is a port on 127.0.0.1 that accepts the
# connection and never answers), and once with another address, which turns
# the refresh off. The first paint must not wait for the network.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${RUNS:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/xvfb-session"
xvfb_start

# Accepts every connection and keeps it open without a word.
silent_server=$(mktemp)
python3 -u -c '
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(128)
print(server.getsockname()[1])
held = []
while True:
    held.append(server.accept()[0])
' >"$silent_server" &
silent_pid=$!
for _ in $(seq 1 100); do
    [ -s "$silent_server" ] && break
    sleep 0.05
done
ecb="http://127.0.0.1:$(cat "$silent_server")/stats/eurofxref/eurofxref-daily.xml"

config_on=$(mktemp -d)
config_off=$(mktemp -d)
trap 'kill "$silent_pid" 2>/dev/null; rm -rf "$config_on" "$config_off" "$silent_server"; xvfb_stop' EXIT

write_config() { # folder address
    mkdir -p "$1/solvano"
    cat >"$1/solvano/registry.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\Marbelin\Solvano\Setup]
"Locale"="1"
"Valuta1"="German Marks"
"Valuta2"="Euro"
"Fattore"="1,955830"
"format"="comma"
"USD"="1,171"
"BTP"="0,70"
"YEN"="132"
"PCO"="2000"
"FSV"="1,60"
"CNO"="8,87140"
"site"="$2"
"Date"="05.01.1999"

[HKEY_LOCAL_MACHINE\SOFTWARE\Marbelin\Solvano\Sources]
"ECB"="$ecb"
REG
}
write_config "$config_on" "$ecb"
write_config "$config_off" "http://127.0.0.1:9/quotes.txt"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

one_run() { # times-array peaks-array config command...: one timed start, appended
    local -n run_times=$1 run_peaks=$2
    local config=$3
    shift 3
    local t0 t1 peak
    t0=$(date +%s%N)
    peak=$( { /usr/bin/time -f '%M' env XDG_CONFIG_HOME="$config" LANG=it_IT.UTF-8 \
        "$@" --quit-when-shown >/dev/null; } 2>&1 | tail -n 1)
    t1=$(date +%s%N)
    run_times+=($(( (t1 - t0) / 1000 )))
    run_peaks+=("$peak")
}

report() { # label times-array peaks-array
    local label=$1 median_us median_kb
    local -n report_times=$2 report_peaks=$3
    median_us=$(printf '%s\n' "${report_times[@]}" | median)
    median_kb=$(printf '%s\n' "${report_peaks[@]}" | median)
    printf '%-12s start-up %7.1f ms   peak RSS %7.1f MB\n' "$label" \
        "$(echo "$median_us / 1000" | bc -l)" "$(echo "$median_kb / 1024" | bc -l)"
    eval "${label//-/_}_us=$median_us ${label//-/_}_kb=$median_kb"
}

# Interleave warm-ups so neither side profits from a cold cache alone, and
# the runs too, so that other work on the machine weighs on all alike.
"$build/bench/bare_window" --quit-when-shown >/dev/null
XDG_CONFIG_HOME="$config_on" "$build/solvano" --quit-when-shown >/dev/null
XDG_CONFIG_HOME="$config_off" "$build/solvano" --quit-when-shown >/dev/null
bare_times=() bare_peaks=() on_times=() on_peaks=() off_times=() off_peaks=()
for _ in $(seq 1 "$runs"); do
    one_run bare_times bare_peaks "$config_off" "$build/bench/bare_window"
    one_run on_times on_peaks "$config_on" "$build/solvano"
    one_run off_times off_peaks "$config_off" "$build/solvano"
done
report bare-window bare_times bare_peaks
report refreshing on_times on_peaks
report refresh-off off_times off_peaks
on_ratio=$(echo "$refreshing_us / $bare_window_us" | bc -l)
off_ratio=$(echo "$refresh_off_us / $bare_window_us" | bc -l)
printf 'ratio %.2f refreshing, %.2f with refreshing off (target <= 1.20, within 0.02 of each other)\n' \
    "$on_ratio" "$off_ratio"
printf 'memory +%.1f MB refreshing, +%.1f MB off (target <= 10)\n' \
    "$(echo "($refreshing_kb - $bare_window_kb) / 1024" | bc -l)" \
    "$(echo "($refresh_off_kb - $bare_window_kb) / 1024" | bc -l)"
