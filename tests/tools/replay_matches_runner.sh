#!/usr/bin/env bash
# The game's headless battle and qlm_battlerun fight the same battle from the
# same seed and frame time: for each scenario named, over three difficulties
# with a seed of its own for each, the two print the same outcome, battle
# time and totals, line for line; with scenario2, also one battle at a 16 ms
# frame, on a seed where the two once fought apart. Each game starts in a
# home of its own, a fresh process, so nothing an earlier battle made can
# hide a difference. Neither may set off an assertion.
#   replay_matches_runner.sh GAME RUNNER SCENARIO...
# (CTest runs one scenario an entry, so that each stays short on a busy
# machine; the seeds stay the scenario's whichever are run together.)
set -u
game="$1"
runner="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
gamedir="$(dirname "$game")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$here/../smoke/own_home.sh"
# The games' player folders lie below: their logs are read for assertions at the end.
own_home "$out"
pair() { # scenario difficulty seed [frame-ms]
    local ms="${4:-36}"
    local name="$1-$2-$3-$ms" home="$out/$1-$2-$3-$ms"
    # A fresh player folder: no lesson may hold the battle (the hard fleets'
    # ECM shock has one).
    mkdir -p "$home/user"
    "$runner" --data "$gamedir/data" --scenario "$1" --difficulty "$2" --seed "$3" --frame-ms "$ms" \
        --fleet "$gamedir/data/sample deployment/deployed.txt" --max-seconds 600 \
        >"$out/$name.runner" 2>"$out/$name.runner.err"
    (own_home "$home"
     ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$game" --headless --user-dir "$home/user" \
         --battle "$1:$2" --seed "$3" --frame-ms "$ms" --frames 60000 \
         --fleet "$gamedir/data/sample deployment/deployed.txt" \
         >"$out/$name.game.all" 2>"$out/$name.game.err")
    sed -n '/^outcome:/,$p' "$out/$name.game.all" >"$out/$name.game"
    if grep -q "Assertion failure:filename:" "$out/$name.runner.err"; then
        echo "$name: the runner set off an assertion:"; grep "Assertion failure:filename:" "$out/$name.runner.err"
        return 1
    fi
    if ! grep -q '^outcome: \(won\|lost\|retreated\)' "$out/$name.runner"; then
        echo "$name: the runner's battle did not end"; cat "$out/$name.runner"; tail -20 "$out/$name.runner.err"
        return 1
    fi
    if ! diff "$out/$name.runner" "$out/$name.game" >"$out/$name.diff"; then
        echo "$name: the game fought another battle than the runner (< runner, > game):"
        cat "$out/$name.diff"; tail -20 "$out/$name.game.err"
        return 1
    fi
    echo "$name: $(head -1 "$out/$name.game") in both"
}
[ $# -gt 0 ] || { echo "usage: $0 GAME RUNNER SCENARIO..."; exit 2; }
battles=()
for scenario in "$@"; do
    case "$scenario" in
    scenario1) seed=201 ;;
    scenario2) seed=204 ;;
    nebula1) seed=207 ;;
    supply1) seed=210 ;;
    *) echo "no seeds for $scenario"; exit 2 ;;
    esac
    for difficulty in easy medium hard; do
        battles+=("$scenario $difficulty $seed")
        seed=$((seed + 1))
    done
    [ "$scenario" = scenario2 ] && battles+=("scenario2 medium 201 16")
done
# Two battles at a time: each game is a whole process under the sanitizers.
n=0
for battle in "${battles[@]}"; do
    # shellcheck disable=SC2086 # the battle's words are its arguments
    pair $battle >"$out/$n.txt" 2>&1 &
    n=$((n + 1))
    [ $((n % 2)) -eq 0 ] && wait
done
wait
status=0
for i in $(seq 0 $((n - 1))); do
    cat "$out/$i.txt"
    grep -q "in both$" "$out/$i.txt" || status=1
done
exit $status
