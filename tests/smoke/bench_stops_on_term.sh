#!/usr/bin/env bash
# The long battle benchmark, asked for two hours of battle, is sent TERM once
# it says it has begun: it must stop at its next frame, report the minutes it
# measured, take the game down in order and end as TERM ends a process.
#   bench_stops_on_term.sh QLM_BENCH_BINARY
set -u
bench=$1
here=$(dirname "$0")
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$here/own_home.sh"
. "$here/deadline.sh"
own_home "$work"
QLM_BENCH_MINUTES=120 "$bench" --benchmark_filter='BM_BattleLong/10/' >"$work/out" 2>"$work/err" &
pid=$!
for ((waited = 0; waited < QLM_READY_DEADLINE * 10; ++waited)); do
    grep -q '^long run:' "$work/err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q '^long run:' "$work/err"; then
    echo "the long run never said it had begun"; cat "$work/err"; exit 1
fi
kill -TERM "$pid"
for ((waited = 0; waited < QLM_READY_DEADLINE * 10; ++waited)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running after TERM"; exit 1
fi
wait "$pid"
status=$?
pid=
cat "$work/out" "$work/err"
# 128 + 15: ended by TERM, after its own shutdown.
[ "$status" = 143 ] || { echo "exit status $status, not TERM's"; exit 1; }
grep -q 'BM_BattleLong/10/.*minutes=' "$work/out" || { echo "no report of the minutes measured"; exit 1; }
if grep -q 'Assertion failure' "$work/err"; then
    echo "an assertion failed"; exit 1
fi
echo "stopped on TERM"
