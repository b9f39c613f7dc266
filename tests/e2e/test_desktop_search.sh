# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's search opens the rates over time: GNOME Shell's
# LaunchSearch through the search provider, activated on a private session
# bus, starts Solvano with that pair, amount and day; a second search is
# shown by the same Solvano, which owns its name on the bus.

# A session bus of its own whose one service is the build's provider; its
# address in DBUS_SESSION_BUS_ADDRESS, its process in search_bus_pid.
start_search_bus() {
    local folder=$1
    mkdir -p "$folder/services"
    cat >"$folder/services/org.example.solvano.SearchProvider.service" <<SERVICE
[D-BUS Service]
Name=org.example.solvano.SearchProvider
Exec=$(dirname "$binary")/solvano-search-provider
SERVICE
    cat >"$folder/bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$folder</listen>
  <servicedir>$folder/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
    local started
    started=$(env LANG=it_IT.UTF-8 LC_ALL= LC_NUMERIC= LC_MESSAGES= \
        dbus-daemon --config-file="$folder/bus.conf" --fork --print-address=1 --print-pid=1 \
        2>/dev/null)
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$started")
    search_bus_pid=$(sed -n 2p <<<"$started")
}

# The processes that own a visible window on this display.
program_count() {
    xdotool search --onlyvisible --name '' 2>/dev/null |
        while read -r window; do xdotool getwindowpid "$window" 2>/dev/null; done | sort -u | wc -l
}

launch_search() { # terms...
    local terms
    terms=$(printf "'%s'," "$@")
    gdbus call --session -d org.example.solvano.SearchProvider \
        -o /org/example/solvano/SearchProvider \
        -m org.gnome.Shell.SearchProvider2.LaunchSearch "[${terms%,}]" 0 >/dev/null
}

test_a_search_opens_the_rates_over_time_in_one_solvano() {
    stop_solvano
    rm -f "$registry"
    fresh_registry
    "$binary" update --history "$here/../data/eurofxref-hist.zip" >/dev/null ||
        { fail "the history did not import"; return; }
    local bus_folder
    bus_folder=$(mktemp -d)
    start_search_bus "$bus_folder"
    [ -n "$search_bus_pid" ] || { fail "no session bus"; return; }

    launch_search 100 usd in eur on 2013-03-22 || fail "LaunchSearch failed"
    window_of_search() {
        xdotool search --onlyvisible --name '^Tassi nel tempo - Solvano$' | head -n 1
    }
    has_window_of_search() { [ -n "$(window_of_search)" ]; }
    if wait_until -t 20 has_window_of_search; then
        local window
        window=$(window_of_search)
        app_pid=$(xdotool getwindowpid "$window")
        wait_until is_framed "$window"
        # It opens beside the main window, clear of it: its fields are read
        # where they begin.
        [ -n "${SOLVANO_E2E_SHOTS:-}" ] && sleep 1 &&
            import -window root "$SOLVANO_E2E_SHOTS/search-launch.png"
        expect_soon "the amount" "100" read_field "$window" 150 74
        expect_soon "the day" "22.03.2013" read_field "$window" 350 74
        expect_soon "the result" "77,23" read_field "$window" 150 104

        # A second search: the same Solvano shows it, no other starts.
        launch_search 2,5 swedish crowns to usd || fail "the second LaunchSearch failed"
        expect_soon "the second amount" "2,5" read_field "$window" 150 74
        expect_eq "programs with windows on the display" "$(program_count)" 1
        xdotool windowactivate --sync "$window" 2>/dev/null
        xdotool key alt+F4
        expect_soon "the second pair, kept by the window" "SEK USD" \
            bash -c "echo \$(sed -n 's/^\"OverTime.\\(From\\|To\\)\"=\"\\(.*\\)\"\r\\?$/\\2/p' '$registry')"
    else
        fail "no window of the rates over time"
    fi
    stop_solvano
    kill "$search_bus_pid" 2>/dev/null
    unset DBUS_SESSION_BUS_ADDRESS
    rm -rf "$bus_folder"
}
