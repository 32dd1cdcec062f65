#!/usr/bin/env bash
# A relative QLM_USER_DIR names a folder seen from where the game was started,
# as a relative --user-dir does: the game moves to its install folder before
# it makes the player folder, and must not make it from there.
set -u
game="$1"
install=$(dirname "$game")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
name="player-$$"
mkdir -p "$work/start/sub"
(cd "$work/start/sub" && QLM_USER_DIR="../../$name" "$game" --frames 30)
code=$?
if [ $code -ne 0 ]; then echo "the game exited with $code"; exit 1; fi
[ -f "$work/$name/debug/debug.txt" ] || { echo "no player folder at $work/$name:"; ls -R "$work" | head -40; exit 1; }
[ -d "$work/$name/ships" ] || { echo "the player folder at $work/$name has no ships folder"; exit 1; }
# Read from the install folder, the same path would land in one of these.
for wrong in "$install/$name" "$install/../$name" "$install/../../$name"; do
    [ ! -e "$wrong" ] || { echo "the game made $wrong"; rm -rf "$wrong"; exit 1; }
done
echo "relative player folder run passed"
