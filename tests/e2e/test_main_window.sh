# SPDX-License-Identifier: GPL-3.0-or-later
# The main window: title, client size, live conversion, settings kept.

test_first_run_converts_and_records_only_the_language() {
    rm -f "$registry"
    start_solvano
    expect_eq title "$(xdotool getwindowname "$main_window")" "Solvano  (International Edition)"
    expect_eq "client width" "$(win_info "$main_window" Width)" 271
    # Motif hints: no maximise function (0x10) and no maximise button (0x40).
    local hints functions decorations
    hints=$(xprop -id "$main_window" _MOTIF_WM_HINTS | sed 's/.*= //' | tr -d ' ')
    IFS=, read -r _ functions decorations _ <<<"$hints"
    [ $((functions & 0x10)) = 0 ] && [ $((decorations & 0x40)) = 0 ] || fail "maximise allowed: $hints"
    local top
    top=$(menu_height)
    [ "$top" -gt 10 ] && [ "$top" -lt 40 ] || fail "menu bar height $top"
    type_into "$main_window" 150 $((top + 18)) 1000000
    expect_eq result "$(read_field "$main_window" 150 $((top + 50)))" "516,46"
    expect_soon Locale 410 registry_value Locale
    expect_eq Valuta1 "$(registry_value Valuta1)" ""
}

test_configuration_is_saved_and_restored_after_a_restart() {
    rm -f "$registry"
    start_solvano
    local top config
    top=$(menu_height)
    xdotool windowactivate --sync "$main_window" 2>/dev/null
    xdotool key alt+c
    config=$(wait_for_other_window)
    [ -n "$config" ] || { fail "configuration window did not open"; return; }
    local main_outer
    main_outer=$(outer_size "$main_window")
    expect_soon "configuration below the main window" "64,$((93 + ${main_outer#*x}))" \
        frame_position "$config"
    type_into "$config" 190 90 "German Marks"
    type_into "$config" 190 122 "Euro"
    click_at "$config" 228 188
    expect_soon Valuta1 "German Marks" registry_value Valuta1
    expect_soon Valuta2 "Euro" registry_value Valuta2
    expect_soon Fattore "1,955830" registry_value Fattore
    expect_soon format "comma" registry_value format
    expect_soon Locale "410" registry_value Locale

    start_solvano
    type_into "$main_window" 150 $((top + 18)) "1955,83"
    expect_eq "result after restart" "$(read_field "$main_window" 150 $((top + 50)))" "1000,00"
}
