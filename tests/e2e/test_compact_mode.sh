# SPDX-License-Identifier: GPL-3.0-or-later
# Speedy access on an 800 x 600 screen: parked at (555, 480) above the other
# windows, and back.

test_compact_mode_parks_stays_on_top_and_restores() {
    rm -f "$registry"
    start_solvano
    local top
    top=$(menu_height)
    choose_popup_item 90 $((top + 34)) 2
    expect_soon title "Solvano" xdotool getwindowname "$main_window"
    expect_soon position "555,480" frame_position "$main_window"
    expect_soon "client size" "240x45" client_size "$main_window"

    # Another window placed over it and activated stays below.
    xmessage -geometry 300x150+500+430 "covering" &
    local cover=$!
    local cover_window
    cover_window=$(timeout 10 xdotool search --sync --onlyvisible --classname xmessage | head -n 1)
    # Activated, it is restacked before it is announced as the active window.
    xdotool windowactivate --sync "$cover_window" 2>/dev/null
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{for (i = 5; i <= NF; i++) print $i}')
    local ours theirs i=0
    for id in $stacking; do
        i=$((i + 1))
        [ $((id)) = $((main_window)) ] && ours=$i
        [ $((id)) = $((cover_window)) ] && theirs=$i
    done
    [ -n "${ours:-}" ] && [ -n "${theirs:-}" ] && [ "$ours" -gt "$theirs" ] ||
        fail "stacking: ours ${ours:-?}, covering ${theirs:-?}"
    kill $cover 2>/dev/null

    # The popup menu still works in compact mode: leave it.
    choose_popup_item 90 34 2
    expect_soon title "Solvano (International Edition)" xdotool getwindowname "$main_window"
    expect_soon position "62,91" frame_position "$main_window"
    expect_soon "outer size" "274x137" outer_size "$main_window"
}
