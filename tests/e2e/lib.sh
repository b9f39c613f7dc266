# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end tests: start and stop the program, find its
# windows, type, read fields through the clipboard, read geometry.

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
    sleep 1
}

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

wait_for_other_window() {
    local i id
    for i in $(seq 1 40); do
        id=$(other_window)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}

# xwininfo field of a window, e.g. Width, Height, "Absolute upper-left X".
win_info() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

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

click_at() { # window x y (client coordinates)
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.2
}

# Replaces the text of the field under (x, y) by typing it.
type_into() { # window x y text
    click_at "$1" "$2" "$3"
    xdotool key ctrl+a
    xdotool type --delay 20 "$4"
    sleep 0.3
}

read_field() { # window x y
    local attempt text
    for attempt in 1 2 3; do
        click_at "$1" "$2" "$3"
        xdotool key ctrl+a ctrl+c
        sleep 0.3
        text=$(xclip -o -selection clipboard 2>/dev/null)
        [ -n "$text" ] && break
    done
    echo "$text"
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
# the client area and chooses its n-th item.
choose_popup_item() { # x y n
    xdotool mousemove --window "$main_window" "$1" "$2" click --repeat 2 --delay 80 1
    sleep 0.4
    local i
    for i in $(seq 1 "$3"); do xdotool key Down; done
    xdotool key Return
    sleep 0.6
}
