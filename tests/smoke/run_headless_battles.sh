#!/usr/bin/env bash
# Battles of the real program started headless from the command line, as a
# script starts them: no lesson may hold one (survival1's first lesson once
# paused its battle for good at 0.00 s), so each ends by itself with the
# runner's summary, and a run cut by --frames says how far it came.
set -u
game="$1"
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$work"
fail() { echo "FAILED: $1"; exit 1; }

# Runs a headless battle in a fresh player folder; its summary in $work/$1.txt.
battle() { # name, arguments...
    local name="$1"
    shift
    "$game" --headless --user-dir "$work/$name" --frame-ms 36 --seed 5 "$@" >"$work/$name.txt" 2>"$work/$name.err"
    local code=$?
    [ $code -eq 0 ] || { tail -20 "$work/$name.err"; fail "$name exited with $code"; }
}
# The battle time the summary gives, in seconds.
battle_time() { sed -n 's/^battle time: \([0-9.]*\) s$/\1/p' "$work/$1.txt"; }

# Cut after 400 frames of 36 ms: the battle ran all of them (0.4 of each
# frame is battle time at speed 1, so 5.76 s).
battle cut --battle survival1 --frames 400
grep -q '^outcome: ' "$work/cut.txt" || { cat "$work/cut.txt"; fail "no summary after 400 frames"; }
awk -v t="$(battle_time cut)" 'BEGIN { exit !(t > 5.0) }' ||
    fail "survival1 stood at $(battle_time cut) s after 400 frames: a lesson holds it"

# To its end: the survival fleet falls at last, and the game quits by itself.
battle whole --battle survival1 --fleet "$(dirname "$game")/data/sample deployment/survival1.txt" --frames 200000
grep -q '^outcome: lost$' "$work/whole.txt" || { cat "$work/whole.txt"; fail "survival1 did not end"; }
grep -q '^survival: score [1-9][0-9]*, waves arrived [1-9]' "$work/whole.txt" ||
    fail "the survival summary has no score or wave: $(grep '^survival' "$work/whole.txt")"
echo "headless battles passed: survival1 cut at $(battle_time cut) s, whole at $(battle_time whole) s"
