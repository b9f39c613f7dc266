# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end tests: start and stop the program, find its
# windows, type, read fields through the clipboard, read geometry. Nothing
# sleeps a fixed time: each step waits, up to a deadline, for what it needs.

passed=0
failed=0
current_failed=0
app_pid=

fail() {
    echo "    FAIL: $*"
    current_failed=1
}

expect_eq() { # what actual expected
    [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

# How long a wait for the program may take before the test fails.
deadline_seconds=10

# Runs the command until it succeeds, at most deadline_seconds (or the
# given number of seconds); fails when it never did.
wait_until() { # [-t seconds] command...
    local seconds=$deadline_seconds
    if [ "$1" = -t ]; then
        seconds=$2
        shift 2
    fi
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

# Prints the command's output once it is `expected`, or its last output when
# the deadline passes first.
output_once() { # expected command...
    local expected=$1 output deadline=$((SECONDS + deadline_seconds))
    shift
    while :; do
        output=$("$@")
        if [ "$output" = "$expected" ] || [ $SECONDS -ge $deadline ]; then
            break
        fi
        sleep 0.05
    done
    echo "$output"
}

output_is() { # expected command...
    local expected=$1
    shift
    [ "$("$@")" = "$expected" ]
}

# expect_eq on the command's output, once the program has had until the
# deadline to get there.
expect_soon() { # what expected command...
    local what=$1 expected=$2
    shift 2
    expect_eq "$what" "$(output_once "$expected" "$@")" "$expected"
}

# A first run: no saved settings but the ECB's address, which leads to a port
# on 127.0.0.1 where nothing listens, so the automatic refresh of a new
# user's rates fails at once and no test sends traffic beyond this machine.
# start_solvano writes it wherever a test removed the file.
fresh_registry() {
    mkdir -p "$(dirname "$registry")"
    cat >"$registry" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\Marbelin\Solvano\Sources]
"ECB"="http://127.0.0.1:9/stats/eurofxref/eurofxref-daily.xml"
"ECB90"="http://127.0.0.1:9/stats/eurofxref/eurofxref-hist-90d.xml"
"ECBHistory"="http://127.0.0.1:9/stats/eurofxref/eurofxref-hist.zip"
REG
}

run_test() {
    current_failed=0
    echo "[ RUN  ] $1"
    "$1"
    if [ $current_failed = 0 ]; then
        passed=$((passed + 1))
        echo "[  OK  ] $1"
    else
        failed=$((failed + 1))
        echo "[ FAIL ] $1"
    fi
}

summary() {
    echo "e2e: $passed passed, $failed failed"
    [ $failed = 0 ]
}

start_solvano() {
    stop_solvano
    [ -e "$registry" ] || fresh_registry
    env LANG=it_IT.UTF-8 LC_ALL= LC_NUMERIC= LC_MESSAGES= "$binary" >/dev/null 2>&1 &
    app_pid=$!
    main_window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'Solvano' | head -n 1)
    [ -n "$main_window" ] || { fail "the main window did not appear"; return; }
    wait_until is_framed "$main_window" || fail "the window manager did not frame the main window"
}

# The window manager has taken the window in: it says how wide its frame is.
is_framed() { # window
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

# A window manager runs and announces itself on the root window.
window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

stop_solvano() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=
    fi
}

# Visible windows of the program other than the main window, newest last.
other_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name 'Solvano'); do
        [ "$id" != "$main_window" ] && echo "$id"
    done | tail -n 1
}

has_other_window() { [ -n "$(other_window)" ]; }

# Prints the window once one opens, nothing when none does in time.
wait_for_other_window() {
    wait_until has_other_window && other_window
}

# Visible windows of the program: the windows and any open menu.
window_count() { xdotool search --onlyvisible --pid "$app_pid" --name '' 2>/dev/null | wc -l; }

window_count_is_at_least() { [ "$(window_count)" -ge "$1" ]; }
window_count_is_at_most() { [ "$(window_count)" -le "$1" ]; }

# xwininfo field of a window, e.g. Width, Height, "Absolute upper-left X".
win_info() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

client_size() { echo "$(win_info "$1" Width)x$(win_info "$1" Height)"; } # window

# The frame's top-left corner: the client's absolute position less its offset
# inside the frame.
frame_position() {
    local ax ay rx ry
    ax=$(win_info "$1" 'Absolute upper-left X')
    ay=$(win_info "$1" 'Absolute upper-left Y')
    rx=$(win_info "$1" 'Relative upper-left X')
    ry=$(win_info "$1" 'Relative upper-left Y')
    echo "$((ax - rx)),$((ay - ry))"
}

# The main window's menu bar: everything above the 90-pixel client area.
menu_height() { echo $(($(win_info "$main_window" Height) - 90)); }

# The program takes X's input events in the order they were sent, so what
# follows a click or typing reaches it afterwards without waiting.
click_at() { # window x y (client coordinates)
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Replaces the text of the field under (x, y) by typing it.
type_into() { # window x y text
    click_at "$1" "$2" "$3"
    xdotool key ctrl+a
    xdotool type --delay 20 "$4"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is_not() { [ "$(clipboard)" != "$1" ]; }

# Copies the field's text and waits for it on the clipboard, which holds a
# marker until the program has put the text there.
read_field() { # window x y
    local marker="e2e: nothing copied yet ($$ $RANDOM)"
    for _ in 1 2 3; do
        printf '%s' "$marker" | xclip -i -selection clipboard >/dev/null 2>&1
        wait_until -t 3 output_is "$marker" clipboard || continue
        click_at "$1" "$2" "$3"
        xdotool key ctrl+a ctrl+c
        if wait_until -t 3 clipboard_is_not "$marker"; then
            clipboard
            return
        fi
    done
}

registry_value() { # name
    sed -n "s/^\"$1\"=\"\(.*\)\"\r\?$/\1/p" "$registry" 2>/dev/null | head -n 1
}

# Outer size: the client plus the frame the window manager puts around it.
outer_size() {
    local extents l r t b
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$(($(win_info "$1" Width) + l + r))x$(($(win_info "$1" Height) + t + b))"
}

# Opens the main window's popup menu by a double click on an empty spot of
# the client area and chooses its n-th item once the menu is open; returns
# when the menu has closed.
choose_popup_item() { # x y n
    local before
    before=$(window_count)
    xdotool mousemove --window "$main_window" "$1" "$2" click --repeat 2 --delay 80 1
    wait_until window_count_is_at_least $((before + 1)) || { fail "the popup menu did not open"; return; }
    local i
    for i in $(seq 1 "$3"); do xdotool key Down; done
    xdotool key Return
    wait_until window_count_is_at_most "$before" || fail "the popup menu did not close"
}
