#!/usr/bin/env bash
# Writes the game makes itself may meet a file-size limit (SIGXFSZ) or a
# pipe nobody reads any more (SIGPIPE). Neither ends the game: the write
# fails, the failure is told as a failed save is (a line, and the exit
# status), the quit's saves run, and nothing of the player's is lost.
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/own_home.sh"
own_home "$work"
unset DISPLAY
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
fail() { echo "FAILED: $1"; exit 1; }

# Standard output on fd 4: a pipe whose reading end is already closed.
closed_pipe() {
    rm -f "$work/fifo"
    mkfifo "$work/fifo"
    exec 3<>"$work/fifo" 4>"$work/fifo"
    exec 3<&-
    rm -f "$work/fifo"
}

# Under a limit of one block (1024 bytes): options the player wrote that
# take more than that to write back. Standard error goes through a pipe to
# a reader outside the limit, which keeps every line.
user="$work/limited"
mkdir -p "$user"
{
    printf '[config]\nOPTIONS_MUSIC = 0.30\n'
    for i in $(seq 1 60); do printf 'MOD_OPTION_%d = 0.50\n' "$i"; done
    printf '\n[race]\nrace = korrath\n'
} >"$user/config.txt"
cp "$user/config.txt" "$work/config.before"
(
    ulimit -f 1
    exec "$game" --user-dir "$user" --frames 5
) 2>&1 >/dev/null | cat >"$work/limited.err"
code=${PIPESTATUS[0]}
[ "$code" -ne $((128 + 25)) ] || fail "the file-size limit ended the game (SIGXFSZ)"
[ "$code" -eq 3 ] || { tail -5 "$work/limited.err"; fail "under a file-size limit the game exited with $code, not 3"; }
cmp -s "$user/config.txt" "$work/config.before" || fail "config.txt changed though it could not be written whole"
grep -q "Cannot save $user/config.txt: File too large" "$work/limited.err" || fail "the failed save of config.txt was not told"
grep -q "The debug log $user/debug/debug.txt cannot be written (File too large)" "$work/limited.err" ||
    fail "the debug log's lost lines were not told"
grep -q "file(s) could not be saved this run" "$work/limited.err" || fail "no closing line for the failed saves"

# A headless battle whose summary goes to a closed pipe: the summary is
# told as a failed save, and the quit runs.
closed_pipe
"$game" --headless --user-dir "$work/summary" --battle scenario1:easy --frame-ms 36 --frames 30 >&4 2>"$work/summary.err"
code=$?
exec 4>&-
[ "$code" -ne $((128 + 13)) ] || fail "a closed standard output ended the headless battle (SIGPIPE)"
[ "$code" -eq 3 ] || { tail -5 "$work/summary.err"; fail "the headless battle exited with $code, not 3"; }
grep -q "Cannot save the battle's summary on standard output: Broken pipe" "$work/summary/debug/errors.txt" ||
    fail "the summary that could not be written was not told"
[ "$(tail -n 1 "$work/summary/debug/debug.txt")" = "END DEBUG---" ] || fail "the headless battle did not quit in order"

# A window run whose ready lines go to a closed pipe: told once, and the
# game plays on to its quit and its saves.
closed_pipe
"$game" --user-dir "$work/ready" --ready-signal --frames 60 >&4 2>"$work/ready.err"
code=$?
exec 4>&-
[ "$code" -ne $((128 + 13)) ] || fail "a closed standard output ended the window run (SIGPIPE)"
[ "$code" -eq 0 ] || { tail -5 "$work/ready.err"; fail "the window run exited with $code, not 0"; }
[ "$(grep -c "Ready lines cannot be written any more (Broken pipe)" "$work/ready/debug/errors.txt")" -eq 1 ] ||
    fail "the ready lines that could not be written were not told once"
[ "$(tail -n 1 "$work/ready/debug/debug.txt")" = "END DEBUG---" ] || fail "the window run did not quit in order"
echo "provoked signals passed"
