# SPDX-License-Identifier: GPL-3.0-or-later
# The rates over time: opened from the popup (its fourth item, before
# Help), resizable, on the whole history imported by the command line;
# closing it keeps its size and pair.

test_rates_over_time_opens_from_the_popup_and_keeps_its_size() {
    rm -f "$registry"
    "$binary" update --history "$here/../data/eurofxref-hist.zip" >/dev/null ||
        { fail "the history did not import"; return; }
    start_solvano
    local top window
    top=$(menu_height)
    choose_popup_item 90 $((top + 34)) 4
    window=$(wait_for_other_window)
    [ -n "$window" ] || { fail "no window of the rates over time"; return; }
    # The program starts in Italian (LANG), with the lira and the euro.
    expect_soon title "Tassi nel tempo - Solvano" xdotool getwindowname "$window"
    expect_soon "client size" "600x500" client_size "$window"
    xdotool windowsize "$window" 700 640
    expect_soon "client size after resizing" "700x640" client_size "$window"
    # Closed as its frame's close box does, through the window manager.
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool key alt+F4
    expect_soon "saved size" "700x640" registry_value OverTime.Size
    expect_soon "saved pair" "ITL" registry_value OverTime.From
}
