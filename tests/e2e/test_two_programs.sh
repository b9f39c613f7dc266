# SPDX-License-Identifier: GPL-3.0-or-later
# Two programs on one settings file: whatever each writes, the file's factor
# belongs to the file's pair, and each shows what the file holds after its
# refresh.

# Serves tests/data on a free port of 127.0.0.1, each answer held back a
# few seconds, so that both programs' refreshes are downloading at once;
# slow_server is its address.
start_slow_server() {
    local log
    log=$(mktemp)
    python3 -u - "$here/../data" >"$log" 2>&1 <<'PY' &
import http.server, os, sys, time
folder = sys.argv[1]
class Slow(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        print("begun " + self.path, flush=True)
        time.sleep(4)
        with open(os.path.join(folder, os.path.basename(self.path)), "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        print("answered " + self.path, flush=True)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Slow)
print("port %d" % server.server_address[1], flush=True)
server.serve_forever()
PY
    slow_server_pid=$!
    slow_server_log=$log
    wait_until grep -q '^port [0-9]' "$log" || fail "the slow server did not start"
    slow_server="http://127.0.0.1:$(sed -n 's/^port \([0-9]*\)$/\1/p' "$log" | head -n 1)"
}

stop_slow_server() {
    kill "$slow_server_pid" 2>/dev/null
    wait "$slow_server_pid" 2>/dev/null
    rm -f "$slow_server_log"
}

slow_requests() { grep -c '^begun ' "$slow_server_log"; }
slow_answers() { grep -c '^answered ' "$slow_server_log"; }

# A user converting yen to euro at the rates of 1999, from the ECB's address.
yen_user_registry() {
    local ecb="$slow_server/eurofxref-daily.xml"
    mkdir -p "$(dirname "$registry")"
    cat >"$registry" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbelin\\Solvano\\Setup]
"Valuta1"="Japanese YEN"
"Valuta2"="Euro"
"Fattore"="132,000000"
"format"="comma"
"Locale"="1"
"USD"="1,1"
"BTP"="0,70"
"YEN"="132"
"PCO"="2000"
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

visible_windows() { xdotool search --onlyvisible --name 'Solvano' 2>/dev/null | sort; }

# Prints a visible window that is not among the given ones, once one is.
new_window() { # known windows...
    local id
    for id in $(visible_windows); do
        case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    return 1
}

# Two programs on one display: their windows are told apart by when they
# appeared, since both carry the same names. The second program starts
# first; start_first_beside_second then runs the one the helpers of lib.sh
# drive (app_pid, main_window).
start_second_solvano() {
    env LANG=it_IT.UTF-8 LC_ALL= LC_NUMERIC= LC_MESSAGES= "$binary" >/dev/null 2>&1 &
    second_pid=$!
    local before
    before=$(visible_windows)
    wait_until -t 20 new_window $before >/dev/null || fail "the second program's main window did not appear"
    second_window=$(new_window $before)
    wait_until is_framed "$second_window" || fail "the window manager did not frame the second window"
}

start_first_beside_second() {
    local before
    before=$(visible_windows)
    env LANG=it_IT.UTF-8 LC_ALL= LC_NUMERIC= LC_MESSAGES= "$binary" >/dev/null 2>&1 &
    app_pid=$!
    wait_until -t 20 new_window $before >/dev/null || fail "the first program's main window did not appear"
    main_window=$(new_window $before)
    wait_until is_framed "$main_window" || fail "the window manager did not frame the main window"
}

stop_second_solvano() {
    kill "$second_pid" 2>/dev/null
    wait "$second_pid" 2>/dev/null
}

converted_by() { # window amount
    local top
    top=$(menu_height)
    type_into "$1" 150 $((top + 18)) "$2"
    read_field "$1" 150 $((top + 50))
}

# One program switches the pair from yen to dollar with Next while both
# programs' refreshes are downloading. When they land, the file holds the
# dollar's factor beside the dollar, the other program shows the dollar
# pair too, and after a restart 100 dollars are the day's 85,22 euro.
test_two_programs_keep_the_factor_with_its_pair() {
    start_slow_server
    yen_user_registry
    start_second_solvano
    start_first_beside_second
    wait_until output_is 2 slow_requests || fail "the two refreshes did not both begin"
    local before config
    before=$(visible_windows)
    xdotool windowactivate --sync "$main_window" 2>/dev/null
    xdotool key alt+c
    wait_until new_window $before >/dev/null && config=$(new_window $before)
    [ -n "$config" ] || { fail "configuration window did not open"; stop_second_solvano; stop_solvano; stop_slow_server; return; }
    type_into "$config" 190 90 "USA Dollars"
    type_into "$config" 190 122 "Euro"
    click_at "$config" 228 188
    expect_soon Valuta1 "USA Dollars" registry_value Valuta1
    [ "$(slow_answers)" = 0 ] || fail "a refresh landed before Next: the race was not run"
    wait_until output_is 2 slow_answers || fail "the two refreshes did not both land"
    expect_soon Date "15.12.2026" registry_value Date
    expect_soon Fattore "1,173400" registry_value Fattore
    expect_eq Valuta1 "$(registry_value Valuta1)" "USA Dollars"
    expect_soon "100 dollars in the second program" "85,22" converted_by "$second_window" 100
    expect_soon "100 dollars in the first program" "85,22" converted_by "$main_window" 100
    stop_second_solvano
    stop_solvano
    expect_eq "Fattore at the end" "$(registry_value Fattore)" "1,173400"
    expect_eq "Valuta1 at the end" "$(registry_value Valuta1)" "USA Dollars"
    start_solvano
    expect_eq "100 dollars after a restart" "$(converted_by "$main_window" 100)" "85,22"
    stop_solvano
    stop_slow_server
    rm -f "$registry"
}
