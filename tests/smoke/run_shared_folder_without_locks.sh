#!/usr/bin/env bash
# Thirty copies of the game, ten at a time, on one player folder and one
# install record's folder where no lock can be taken (every flock fails with
# ENOLCK, as on a network folder without a lock service): a start
# must not take another copy's temporary for a killed save's, so every copy
# exits 0, and each says once, in one line, that the folder keeps no locks.
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$work"
export QLM_TEST_LOCK_ERROR=ENOLCK
for batch in 0 1 2; do
    pids=()
    for i in $(seq 0 9); do
        n=$((batch * 10 + i))
        "$game" --headless --frames 5 --user-dir "$work/user" >/dev/null 2>"$work/err$n.txt" &
        pids+=($!)
    done
    for i in $(seq 0 9); do
        n=$((batch * 10 + i))
        wait "${pids[$i]}" || { echo "copy $n exited $?:"; cat "$work/err$n.txt"; exit 1; }
        told=$(grep -c " - Files cannot be locked in .* (No locks available): " "$work/err$n.txt")
        [ "$told" -eq 1 ] || { echo "copy $n told the missing locks $told times:"; cat "$work/err$n.txt"; exit 1; }
    done
done
