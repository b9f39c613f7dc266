# SPDX-License-Identifier: GPL-3.0-or-later
# The popup's items from the keyboard: the Menu key and Shift+F10 in the
# main window's fields open the field's menu, whose last items are the
# popup's.

# Focuses the field under (x, y), presses the keys and waits for a menu.
open_field_menu() { # x y keys...
    local x=$1 y=$2 before
    shift 2
    click_at "$main_window" "$x" "$y"
    before=$(window_count)
    xdotool key "$@"
    wait_until window_count_is_at_least $((before + 1)) || fail "no menu after $*"
}

test_menu_key_in_the_amount_field_reaches_quit() {
    rm -f "$registry"
    start_solvano
    local top
    top=$(menu_height)
    open_field_menu 150 $((top + 18)) Menu
    # Up from the top wraps to the last item, the popup's Quit.
    xdotool key Up Return
    if wait_until program_ended; then
        wait "$app_pid" 2>/dev/null
        app_pid=
    else
        fail "Quit from the amount field's menu did not end the program"
    fi
}

test_shift_f10_in_the_result_field_reaches_help() {
    rm -f "$registry"
    start_solvano
    local top help
    top=$(menu_height)
    open_field_menu 150 $((top + 50)) shift+F10
    # Above Quit and the separator: the popup's Help.
    xdotool key Up Up Return
    help=$(wait_for_other_window)
    [ -n "$help" ] || { fail "Help from the result field's menu opened no window"; return; }
    expect_soon "help window size" "347x255" client_size "$help"
}
