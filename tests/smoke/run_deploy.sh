#!/usr/bin/env bash
# Starts the real game on the deployment screen and checks it runs cleanly;
# then asks for a battle with a fleet over the scenario's limits and checks
# that it is refused with the reason instead of fought.
set -u
game="$1"
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$user"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$game" --user-dir "$user" --frames 60 --deploy scenario1
code=$?
if [ $code -ne 0 ]; then echo "the deployment run exited with $code"; exit 1; fi
if [ -s "$user/debug/errors.txt" ]; then echo "errors.txt is not empty:"; cat "$user/debug/errors.txt"; exit 1; fi

"$game" --user-dir "$user" --frames 5 --deploy nosuchscenario 2>/dev/null && { echo "an unknown scenario was accepted"; exit 1; }
# An unknown scenario is a wrong option (status 2) for --deploy and --battle
# alike, told once on the terminal and once in the log, shown as every
# refused value is: no control byte, a long name cut after 80 characters.
long=$(printf 'x%.0s' $(seq 1 200))
# The terminal's own lines, not the error lines the log echoes there.
own_lines() { grep -v '\.cpp [0-9]*$'; }
shown="?]0;pwned?$(printf 'x%.0s' $(seq 1 70))..."
for option in --deploy --battle; do
    rm -f "$user/debug/errors.txt"
    err=$("$game" --user-dir "$user" --frames 5 "$option" "$(printf '\033]0;pwned\007')$long" 2>&1 >/dev/null)
    code=$?
    [ $code -eq 2 ] || { echo "$option: an unknown scenario exited with $code, not 2"; exit 1; }
    [ "$(printf '%s\n' "$err" | own_lines | grep -c "scenario")" -eq 1 ] || { echo "$option: told more than once: $err"; exit 1; }
    log=$(cat "$user/debug/errors.txt")
    [ "$(printf '%s\n' "$log" | grep -c .)" -eq 1 ] || { echo "$option: the log tells it more than once: $log"; exit 1; }
    printf '%s' "$log" | grep -qF -- "$shown ]" || { echo "$option: the log does not show the name safely: $log"; exit 1; }
    printf '%s' "$err" | grep -q "$(printf '\033')" && { echo "$option: the name reached the terminal with its escape"; exit 1; }
    printf '%s' "$err" | grep -qF -- "$shown" || { echo "$option: the name was not shown as refused values are: $err"; exit 1; }
    printf '%s' "$err" | grep -qF -- "$shown"x && { echo "$option: the name was not cut after 80 characters: $err"; exit 1; }
done
"$game" --user-dir "$user" --frames 5 --edit-ai-fleet scenario1 2>/dev/null && { echo "AI fleets were edited without -editor"; exit 1; }
"$game" --user-dir "$user" --frames 30 -editor --edit-ai-fleet scenario1 || { echo "the AI-fleet editor did not run"; exit 1; }

fleet="$user/big.txt"
for i in $(seq 0 24); do
    printf '[ship%d]\nshipid = %d\nname = S%d\ndesign = fed_sample_cruiser\npos = 300,%d\nquantity = 1\nangle = 90\n\n' \
        "$i" "$((i + 1))" "$i" "$((300 + i * 40))" >> "$fleet"
done
# A fleet file that gives no fleet is told once in the log and once on the
# terminal, each with the reason; the log never sends the player to itself.
printf '\211PNG\r\n\032\n\001\002 no fleet' > "$user/noise.txt"
for case in "noise.txt:not a deployment (damaged)" "gone.txt:no such file"; do
    file="$user/${case%%:*}" reason="${case#*:}"
    rm -f "$user/debug/errors.txt"
    err=$("$game" --user-dir "$user" --frames 5 --battle scenario1 --fleet "$file" 2>&1 >/dev/null) &&
        { echo "$file: a battle started without a fleet"; exit 1; }
    [ "$(printf '%s\n' "$err" | own_lines | grep -c "fleet")" -eq 1 ] || { echo "$file: told more than once: $err"; exit 1; }
    printf '%s' "$err" | grep -qF "$reason" || { echo "$file: the terminal was not told why: $err"; exit 1; }
    log=$(cat "$user/debug/errors.txt")
    [ "$(printf '%s\n' "$log" | grep -c .)" -eq 1 ] || { echo "$file: the log tells it more than once: $log"; exit 1; }
    printf '%s' "$log" | grep -qF "$reason" || { echo "$file: the log does not say why: $log"; exit 1; }
done
out=$("$game" --user-dir "$user" --frames 5 --battle scenario1 --fleet "$fleet" 2>&1)
code=$?
if [ $code -eq 0 ]; then echo "a fleet over the limits was fought"; exit 1; fi
echo "$out" | grep -q "over the limit" || { echo "no reason given: $out"; exit 1; }
# Relative paths name places seen from where the game was started, not from
# the install folder it moves to.
# The folder's name is this run's own, so that no earlier run's leftovers count.
start="$user/start"
mine="myfiles.$$"
mkdir -p "$start"
cp "$fleet" "$start/mine.txt"
out=$(cd "$start" && "$game" --user-dir "$mine" --frames 5 --battle scenario1 --fleet mine.txt 2>&1)
echo "$out" | grep -q "over the limit" || { echo "a relative --fleet was not read from the start folder: $out"; exit 1; }
[ -d "$start/$mine/debug" ] || { echo "a relative --user-dir was not made in the start folder"; ls "$start"; exit 1; }
if [ -e "$(dirname "$game")/$mine" ]; then
    rm -rf "${game%/*}/$mine"
    echo "a relative --user-dir was made in the install folder"
    exit 1
fi
echo "deployment smoke run passed"
