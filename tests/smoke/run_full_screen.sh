#!/usr/bin/env bash
# Starts the real game full screen at 1024x768 (prefs.ini) on an X display of
# 1280x1024 with no window manager, which has no mode of the size asked: the
# window must cover the display, the game must draw for the size the window
# has, and the main menu must reach the window's far corners.
set -u
if [ -z "${QLM_IN_OWN_DISPLAY:-}" ]; then
    QLM_IN_OWN_DISPLAY=1 exec "$(dirname "$0")/own_display.sh" 1280x1024 "$0" "$@"
fi
game="$1"
. "$(dirname "$0")/game_window.sh"
step "the main menu full screen on a larger display"
mkdir -p "$work/user"
prefs=$'[prefs]\nwidth = 1024\nheight = 768\nwindowed = 0\nsound_channels = 64\n'
printf '%s' "$prefs" >"$work/user/prefs.ini"
launch_game "$work/user" "main menu"
read_geometry
[ "$x" -eq 0 ] && [ "$y" -eq 0 ] && [ "$w" -eq 1280 ] && [ "$h" -eq 1024 ] ||
    fail "the full-screen window does not cover the 1280x1024 display"
drawn=$(grep -o 'Create 3D Device with width: [0-9]* and height : [0-9]*' "$work/user/debug/debug.txt" |
    tail -1 | awk '{ print $6, $10 }')
echo "the game draws for: $drawn"
[ "$drawn" = "$w $h" ] || fail "the game draws for $drawn in a window of $w x $h"
grep -q 'Full screen 1024 x 768 could not be set, the display gave 1280 x 1024' "$work/user/debug/errors.txt" ||
    fail "the size the display gave instead of 1024 x 768 is not told in errors.txt"
[ "$(grep -c 'could not be set' "$work/user/debug/errors.txt")" = 1 ] || fail "the size the display gave is told more than once"
step "the main menu reaches the window's corners"
# The version at the top right and the buttons along the bottom right lie
# outside a 1024x768 picture, centred or not.
wait_lit menu 140x30+1140+0 0.02 "the version at the window's top right"
wait_lit menu 320x40+960+984 0.02 "the menu's buttons at the window's bottom right"
stop_game
[ "$(cat "$work/user/prefs.ini")" = "${prefs%$'\n'}" ] || fail "prefs.ini no longer holds the player's 1024x768"
echo "full screen smoke run passed"
