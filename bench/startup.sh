#!/usr/bin/env bash
# Start-up: process start to the main window's first paint, and peak resident
# memory, for solvano (with every window built and a saved configuration) and
# for a bare Qt window with one label, side by side on one Xvfb. Median of
# RUNS runs (10 unless set).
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

run_many() { # label command...
    local label=$1 times=() peaks=() i t0 t1 peak
    shift
    for i in $(seq 1 "$runs"); do
        t0=$(date +%s%N)
        peak=$( { /usr/bin/time -f '%M' env XDG_CONFIG_HOME="$config" LANG=it_IT.UTF-8 \
            "$@" --quit-when-shown >/dev/null; } 2>&1 | tail -n 1)
        t1=$(date +%s%N)
        times+=($(( (t1 - t0) / 1000 )))
        peaks+=("$peak")
    done
    local median_us median_kb
    median_us=$(printf '%s\n' "${times[@]}" | median)
    median_kb=$(printf '%s\n' "${peaks[@]}" | median)
    printf '%-12s start-up %7.1f ms   peak RSS %7.1f MB\n' "$label" \
        "$(echo "$median_us / 1000" | bc -l)" "$(echo "$median_kb / 1024" | bc -l)"
    eval "${label//-/_}_us=$median_us ${label//-/_}_kb=$median_kb"
}

# Interleave warm-ups so neither side profits from a cold cache alone.
"$build/bench/bare_window" --quit-when-shown >/dev/null
"$build/solvano" --quit-when-shown >/dev/null
run_many bare-window "$build/bench/bare_window"
run_many solvano "$build/solvano"
printf 'ratio %.2f (target <= 1.20), memory +%.1f MB (target <= 10)\n' \
    "$(echo "$solvano_us / $bare_window_us" | bc -l)" \
    "$(echo "($solvano_kb - $bare_window_kb) / 1024" | bc -l)"
