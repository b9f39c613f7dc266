# SPDX-License-Identifier: GPL-3.0-or-later
# The rates over time: opened from the popup (its fourth item, before
# Help) beside the main window, resizable, on the whole history imported by
# the command line; closing it keeps its size and pair.

test_rates_over_time_opens_from_the_popup_and_keeps_its_size() {
    rm -f "$registry"
    "$binary" update --history "$here/../data/eurofxref-hist.zip" >/dev/null ||
        { fail "the history did not import"; return; }
    start_solvano
    local top window
    top=$(menu_height)
    # The popup closes as the window opens, so the number of windows need
    # not drop in between: wait for the window by its title instead.
    local before
    before=$(window_count)
    xdotool mousemove --window "$main_window" 90 $((top + 34)) click --repeat 2 --delay 80 1
    wait_until window_count_is_at_least $((before + 1)) || { fail "the popup menu did not open"; return; }
    xdotool key Down Down Down Down Return
    # The program starts in Italian (LANG), with the lira and the euro.
    window_of_rates_over_time() {
        # --all: the program's window of that name, not any of the program's.
        xdotool search --all --onlyvisible --pid "$app_pid" --name '^Tassi nel tempo - Solvano$' |
            head -n 1
    }
    has_window_of_rates_over_time() { [ -n "$(window_of_rates_over_time)" ]; }
    wait_until has_window_of_rates_over_time || { fail "no window of the rates over time"; return; }
    window=$(window_of_rates_over_time)
    # Beside the main window, which stays on top, clear of it and on the
    # 800 x 600 screen.
    clear_of_main_window() {
        local mx my mw mh x y w h
        IFS=, read -r mx my <<<"$(frame_position "$main_window")"
        IFS=x read -r mw mh <<<"$(outer_size "$main_window")"
        IFS=, read -r x y <<<"$(frame_position "$window")"
        IFS=x read -r w h <<<"$(outer_size "$window")"
        [ "$x" -ge $((mx + mw)) ] && [ $((x + w)) -le 800 ] && [ "$y" -ge 0 ] && [ $((y + h)) -le 600 ]
    }
    wait_until clear_of_main_window ||
        fail "the rates over time at $(frame_position "$window") $(outer_size "$window"), the main window at $(frame_position "$main_window") $(outer_size "$main_window")"
    xdotool windowsize "$window" 700 640
    expect_soon "client size after resizing" "700x640" client_size "$window"
    # Closed as its frame's close box does, through the window manager.
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool key alt+F4
    expect_soon "saved size" "700x640" registry_value OverTime.Size
    expect_soon "saved pair" "ITL" registry_value OverTime.From
}
