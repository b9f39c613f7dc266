#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up: process start to the main window's first paint, and peak resident
# memory, for solvano (with every window built and a saved configuration) and
# for a bare Qt window with one label, side by side on one Xvfb, their runs
# taking turns. Median of RUNS runs (10 unless set).
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${RUNS:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/xvfb-session"
xvfb_start

config=$(mktemp -d)
trap 'rm -rf "$config"; xvfb_stop' EXIT
mkdir -p "$config/solvano"
cat > "$config/solvano/registry.reg" <<'REG'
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
"site"="http://127.0.0.1:9/quotes.txt"
"Date"="05.01.1999"
REG

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

one_run() { # times-array peaks-array command...: one timed start, appended
    local -n run_times=$1 run_peaks=$2
    shift 2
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
# the runs too, so that other work on the machine weighs on both alike.
"$build/bench/bare_window" --quit-when-shown >/dev/null
"$build/solvano" --quit-when-shown >/dev/null
bare_times=() bare_peaks=() solvano_times=() solvano_peaks=()
for _ in $(seq 1 "$runs"); do
    one_run bare_times bare_peaks "$build/bench/bare_window"
    one_run solvano_times solvano_peaks "$build/solvano"
done
report bare-window bare_times bare_peaks
report solvano solvano_times solvano_peaks
printf 'ratio %.2f (target <= 1.20), memory +%.1f MB (target <= 10)\n' \
    "$(echo "$solvano_us / $bare_window_us" | bc -l)" \
    "$(echo "($solvano_kb - $bare_window_kb) / 1024" | bc -l)"
