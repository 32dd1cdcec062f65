#!/usr/bin/env bash
# Three starts of the real game over the same damaged player folder: 12,000
# designs of hulls that do not exist (more error lines than one run may
# write) and a folder where um.ini goes, so that the save at quit fails
# after the run's cap was reached. errors.txt must stay under its bound
# (GDebugLog::kMaxErrorLogBytes) after each start, and hold the failed
# save's line of that start, since the closing line sends the player there.
set -u
game="$1"
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$user"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fail() { echo "$1"; tail -n 5 "$user/stderr.txt"; exit 1; }

# 1 MiB of earlier runs and its line, 1 MiB of a run and its cap's line,
# 256 KiB of failed saves.
bound=$(((1 << 20) + 256 + (1 << 20) + 512 + (256 << 10)))
mkdir -p "$user/ships" "$user/um.ini"
for i in $(seq 1 12000); do
    printf '[config]\nname = lost_%d\nguiname = Lost %d\nhull = no_such_hull_%d\n\n[modules]\n0 = cruiser_engine,\n' \
        "$i" "$i" "$i" >"$user/ships/lost_$i.txt"
done
for start in 1 2 3; do
    "$game" --user-dir "$user" --frames 5 >/dev/null 2>"$user/stderr.txt"
    code=$?
    [ $code -eq 3 ] || fail "start $start: the game exited with $code, not 3 (files could not be saved)"
    grep -qx "1 file(s) could not be saved this run; the lines saying why are in $user/debug/errors.txt" \
        "$user/stderr.txt" || fail "start $start: no closing line naming errors.txt"
    size=$(stat -c %s "$user/debug/errors.txt")
    echo "start $start: errors.txt holds $size bytes"
    [ "$size" -le "$bound" ] || fail "start $start: errors.txt holds $size bytes, more than $bound"
    [ "$size" -gt $((1 << 20)) ] || fail "start $start: errors.txt holds only $size bytes: the damage was not told"
    line=$(grep "Cannot save $user/um.ini: " "$user/stderr.txt")
    [ -n "$line" ] || fail "start $start: the failed save was not told"
    grep -qxF "$line" "$user/debug/errors.txt" || fail "start $start: the failed save's line is not in errors.txt"
    [ "$(tail -n 1 "$user/debug/errors.txt")" = "$line" ] || fail "start $start: the failed save's line is not the last"
done
echo "error log bounds passed"
