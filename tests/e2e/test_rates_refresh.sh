# SPDX-License-Identifier: GPL-3.0-or-later
# The automatic refresh against the ECB's daily document served on
# 127.0.0.1: the factor in use always matches the rates it was computed from.

# Serves tests/data on a free port of 127.0.0.1; rates_server is its address.
start_rates_server() {
    local log
    log=$(mktemp)
    python3 -u -m http.server --bind 127.0.0.1 --directory "$here/../data" 0 >"$log" 2>&1 &
    rates_server_pid=$!
    wait_until grep -q 'port [0-9]' "$log" || fail "the rates server did not start"
    rates_server="http://127.0.0.1:$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$log" | head -n 1)"
    rates_server_log=$log
}

stop_rates_server() {
    kill "$rates_server_pid" 2>/dev/null
    wait "$rates_server_pid" 2>/dev/null
    rm -f "$rates_server_log"
}

rates_requests() { grep -c 'GET /eurofxref-daily.xml' "$rates_server_log"; }

# A user converting dollars to euro at a factor of their own, with an empty
# peso rate and the rates of 1999, all from the ECB's address.
dollar_user_registry() {
    local ecb="$rates_server/eurofxref-daily.xml"
    mkdir -p "$(dirname "$registry")"
    cat >"$registry" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]
"Valuta1"="USA Dollars"
"Valuta2"="Euro"
"Fattore"="1,100000"
"format"="comma"
"Locale"="1"
"USD"="1,1"
"BTP"="0,70"
"YEN"="132"
"PCO"=""
"FSV"="1,60"
"CNO"="8,87"
"site"="$ecb"
"Date"="05.01.1999"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Sources]
"ECB"="$ecb"
"ECB90"="http://127.0.0.1:9/eurofxref-hist-90d.xml"
"ECBHistory"="http://127.0.0.1:9/eurofxref-hist.zip"
REG
}

converts_100_to() { # expected
    local top
    top=$(menu_height)
    type_into "$main_window" 150 $((top + 18)) 100
    expect_eq "100 dollars" "$(read_field "$main_window" 150 $((top + 50)))" "$1"
}

# The empty peso does not stop a dollar pair: the day's rates and their
# factor are saved together, and after a restart 100 dollars are the day's
# 85,22 euro.
test_the_refresh_saves_its_factor_with_its_rates() {
    start_rates_server
    dollar_user_registry
    start_solvano
    expect_soon Date "15.12.2026" registry_value Date
    expect_eq USD "$(registry_value USD)" "1,1734"
    expect_eq Fattore "$(registry_value Fattore)" "1,173400"
    expect_eq PCO "$(registry_value PCO)" ""
    # The ECB's other currencies come with their day; the lev, which the
    # sample still lists, keeps its fixed rate.
    expect_eq ECB.SEK "$(registry_value ECB.SEK)" "10.9455 2026-12-15"
    expect_eq ECB.BGN "$(registry_value ECB.BGN)" ""
    start_solvano
    converts_100_to "85,22"
    stop_solvano
    stop_rates_server
    rm -f "$registry"
}

# A save that fails (the settings file read-only) changes nothing: not the
# file, not the factor in use; the next start tries again.
test_a_refresh_that_cannot_save_changes_nothing() {
    start_rates_server
    dollar_user_registry
    chmod 0444 "$registry"
    local before
    before=$(cat "$registry")
    start_solvano
    expect_soon "requests" 1 rates_requests
    converts_100_to "90,91"
    expect_eq "settings file" "$(cat "$registry")" "$before"
    start_solvano
    expect_soon "requests after a restart" 2 rates_requests
    converts_100_to "90,91"
    stop_solvano
    stop_rates_server
    chmod 0644 "$registry"
    rm -f "$registry"
}
