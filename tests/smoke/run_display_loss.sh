#!/usr/bin/env bash
# The game's window when its X display goes away under it, and TERM and HUP.
# Each start has an X server of its own (as own_display.sh makes one), so
# that a case can stop it; the game waits on its main menu.
#  1. The X server stopped: the game ends by itself, with its own status 4
#     (not by a signal, not by Xlib's exit, not spinning on the dead
#     connection), within the deadline; the line saying why is in
#     errors.txt, debug.txt was closed, um.ini holds the run's time and no
#     temporary is left.
#  2. The game's connection cut from outside (xdotool windowkill, as xkill
#     does it): the same. Then its window destroyed from outside (xdotool
#     windowclose; no window manager's close): the X error that follows ends
#     it the same way, with the error named, not through Xlib's exit.
#  3. HUP, then TERM on another start: each quits as a close does (status
#     0), with the same files written.
set -u
game="$1"
. "$(dirname "$0")/game_window.sh"

xpid=""
xstarts=0
end_run() {
    [ -n "$gpid" ] && kill -9 "$gpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    [ -n "${QLM_KEEP_WORK:-}" ] || rm -rf "$work"
}
# After the check of the games' logs (own_home.sh).
qlm_cleanup=end_run

start_x() {
    local fifo number=""
    xstarts=$((xstarts + 1))
    fifo="$work/display-$xstarts"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>"$work/xvfb-$xstarts.log" &
    xpid=$!
    read -r -t "$QLM_READY_DEADLINE" number <"$fifo"
    [ -n "$number" ] || fail "Xvfb did not report its display within $QLM_READY_DEADLINE s"
    export DISPLAY=":$number"
    unset XAUTHORITY
}
stop_x() {
    kill "$xpid"
    wait "$xpid" 2>/dev/null
    xpid=""
}

# The game ends by itself with that status, within the one deadline.
wait_end() { # status
    local start code
    start=$(now)
    while running "$gpid"; do
        past_deadline "$start" && fail "waited $QLM_READY_DEADLINE s for the game to end by itself"
        sleep 0.1
    done
    wait "$gpid"
    code=$?
    gpid=""
    [ "$code" -eq "$1" ] || fail "the game ended with status $code, not $1"
    if grep -q "ERROR: \(Address\|Leak\)Sanitizer" "$log"; then fail "a sanitizer report at exit"; fi
}

# What a quit writes, whole: the run's counts, the closed debug log; prefs.ini
# as the start wrote it; no temporary of a write cut short.
files_whole() {
    fresh "$user/um.ini" || fail "um.ini was not written at the end"
    grep -q '^\[d\]$' "$user/um.ini" || fail "um.ini has no [d] section"
    grep -q '^[0-9]* = runtime,' "$user/um.ini" || fail "um.ini does not hold the run's time"
    [ -z "$(tail -c 1 "$user/um.ini")" ] || fail "um.ini does not end with a whole line"
    [ "$(tail -n 1 "$user/debug/debug.txt")" = "END DEBUG---" ] || fail "debug.txt was not closed"
    grep -q '^windowed = 1$' "$user/prefs.ini" || fail "prefs.ini is not whole"
    local temporaries
    temporaries=$(find "$user" -name '*.qlmtmp-??????')
    [ -z "$temporaries" ] || fail "temporaries were left: $temporaries"
}

lost_line="The display was lost (its X server stopped or the connection to it broke): the game saved what a quit saves and ended"

step "1. the X server stopped under the game"
start_x
window_prefs "$work/one" 1024 768
launch_game "$work/one" "main menu"
stop_x
wait_end 4
files_whole
grep -qF "$lost_line" "$user/debug/errors.txt" || fail "errors.txt does not say the display was lost"

step "2. the game's connection cut from outside"
start_x
window_prefs "$work/two" 1024 768
launch_game "$work/two" "main menu"
xdotool windowkill "$wid"
wait_end 4
files_whole
grep -qF "$lost_line" "$user/debug/errors.txt" || fail "errors.txt does not say the display was lost"
stop_x

step "2. the game's window destroyed from outside"
start_x
window_prefs "$work/three" 1024 768
launch_game "$work/three" "main menu"
xdotool windowclose "$wid"
wait_end 4
files_whole
grep -q "The display was lost (X error .* on resource .*): the game saved what a quit saves and ended" \
    "$user/debug/errors.txt" || fail "errors.txt does not name the X error that ended the game"
stop_x

for signal in HUP TERM; do
    step "3. $signal"
    window_prefs "$work/$signal" 1024 768
    start_x
    launch_game "$work/$signal" "main menu"
    kill -"$signal" "$gpid"
    wait_end 0
    files_whole
    stop_x
done
echo "display loss run passed"
