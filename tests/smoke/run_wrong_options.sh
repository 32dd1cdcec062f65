#!/usr/bin/env bash
# Every option the game's usage lists with a value, walked through the real
# program: left out or given empty, it is named with what it needs, the game
# exits with the usage status (2) and writes nothing, not even its player
# folder.
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fail() { echo "$*"; exit 1; }

usage=$("$game" --help) || fail "--help exited with $?"
options=$(grep -oE '\[-{1,2}[a-z-]+ [A-Z]' <<<"$usage" | sed -E 's/^\[//; s/ [A-Z]$//')
count=$(wc -w <<<"$options")
[ "$count" -ge 10 ] || fail "the usage lists only $count options with a value: $usage"
try() { # expected line start, then the arguments
    local want="$1"
    shift
    "$game" "$@" >"$work/out" 2>"$work/err"
    local code=$?
    [ $code -eq 2 ] || fail "$* exited with $code, not 2"
    head -n 1 "$work/err" | grep -qF -- "$want" || fail "$*: said \"$(head -n 1 "$work/err")\", not \"$want...\""
    grep -q "^Usage: quillomar" "$work/err" || fail "$*: no usage after the line"
}
for option in $options; do
    try "$option has no value: it needs" "$option"
    try "$option is given an empty value: it needs" "$option" ""
done
try "Unknown option: --nope" --nope
try "--fleet needs --battle" --fleet mine.txt
# Nothing was made: no player folder, no install record, no log.
made=$(find "$work/home" -mindepth 1 -not -type d | head -5)
[ -z "$made" ] || fail "a wrong option left files: $made"
[ ! -e "$XDG_DATA_HOME/Quillomar" ] || fail "a wrong option made the player folder"
echo "wrong options run passed ($count options with a value)"
