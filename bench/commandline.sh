#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line as whole processes, with the ECB's whole history imported
# into a fresh store: the import's time and peak memory beside the process's
# size before it (solvano --version), the store's size on disk, one dated
# conversion beside --version, a batch of 100,000 lines spread over the
# whole history, and one conversion of 40,000 words as arguments and as a
# batch line. Median of RUNS runs (15 unless set).
set -euo pipefail
binary=$(realpath "${1:-build}/solvano")
runs=${RUNS:-15}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY

# The median wall time of RUNS runs of the command, in milliseconds, each
# timed from its start to its end by one Python process, so the timing
# itself adds no process start.
median_ms() { # command...
    python3 - "$runs" "$@" <<'PY'
import statistics, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
times = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    times.append((time.perf_counter() - start) * 1000)
print(f"{statistics.median(times):.1f}")
PY
}

peak_mb() { # command...
    /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1/1024}'
}

history="$here/tests/data/eurofxref-hist.zip"
echo "import of the whole history into an empty store: $(median_ms sh -c "rm -rf '$XDG_DATA_HOME'; '$binary' update --history '$history'") ms (median, process included)"
rm -rf "$XDG_DATA_HOME"
import_peak=$(peak_mb "$binary" update --history "$history")
version_peak=$(peak_mb "$binary" --version)
echo "peak memory: import $import_peak MB, --version $version_peak MB"
echo "store on disk: $(du -k "$XDG_DATA_HOME/solvano/rates.sqlite" | cut -f1) kB"

echo "solvano --version: $(median_ms "$binary" --version) ms"
echo "solvano convert --on 2013-03-21 100 USD EUR: $(median_ms "$binary" convert --on 2013-03-21 100 USD EUR) ms"
echo "solvano rates --on 2013-03-21: $(median_ms "$binary" rates --on 2013-03-21) ms"

python3 - "$work/batch" <<'PY'
import datetime, random, sys
random.seed(1999)
codes = ["USD", "JPY", "GBP", "CHF", "SEK", "DEM", "ITL", "EUR", "NOK", "DKK"]
start = datetime.date(1999, 1, 4)
span = (datetime.date(2026, 4, 13) - start).days
with open(sys.argv[1], "w") as out:
    for _ in range(100000):
        day = start + datetime.timedelta(days=random.randrange(span))
        out.write(f"{day} {random.randrange(1, 100000)}.{random.randrange(100):02d} "
                  f"{random.choice(codes)} {random.choice(codes)}\n")
PY
runs=5
echo "convert --batch, 100,000 lines over the whole history: $(median_ms sh -c "'$binary' convert --batch -q <'$work/batch' 2>/dev/null") ms"

# One conversion of 40,000 words (80 KB), as arguments and as one batch
# line: refused by its length at once, in time linear in its size.
python3 - "$work/words" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write(" ".join(["100"] + ["a"] * 39999) + "\n")
PY
# shellcheck disable=SC2046
echo "convert with 40,000 words as arguments: $(median_ms "$binary" convert $(cat "$work/words")) ms"
echo "convert --batch of one line of 40,000 words: $(median_ms sh -c "'$binary' convert --batch <'$work/words' 2>/dev/null") ms"
