#!/bin/bash
# Instructions of the start to the main menu with an empty player folder,
# under callgrind: BM_StartToMenu's one start and nothing around it, that
# is StartToMenu (StartBench.cpp): Game::Init from the install folder, the
# window's events pumped and the menu's first frame, on the recording
# device. The main thread's: the only other thread that runs then is
# OpenAL's mixer on its null driver, whose count follows the clock. The
# folder made before the start and the shutdown after it are not counted.
# Counted RUNS times (default 2) to show that the figure holds still.
#   bench/start_cost.sh [OUT_FOLDER]
# Run it from a Release build folder (the benchmark finds its data there).
# QLM_BENCH_BINARY runs another tree's benchmark binary instead (it reads
# the data its own build recorded). The raw outputs stay in OUT_FOLDER
# (default a new temporary one).
set -u
OUT=${1:-$(mktemp -d)}
RUNS=${RUNS:-2}
mkdir -p "$OUT"
# The start's own function only: a pattern that also matched the benchmark
# around it (BM_StartToMenu) would switch the count on there and off again
# as the start begins, and count everything but the start.
START='*::StartToMenu(*'
for run in $(seq 1 "$RUNS"); do
    ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$OUT/start$run.cg" \
        --collect-atstart=no --toggle-collect="$START" \
        ${QLM_BENCH_BINARY:-./bench/qlm_bench} --benchmark_filter='BM_StartToMenu' >"$OUT/run$run.log" 2>&1
    if [ ! -s "$OUT/start$run.cg" ]; then
        echo "run $run: no profile (see $OUT/run$run.log)" >&2
        exit 1
    fi
    # The count is the start's when the start's own function holds all of
    # it and Game::Init and the first frame are inside.
    callgrind_annotate --inclusive=yes "$OUT/start$run.cg" 2>/dev/null | awk -v run="$run" '
        function num(s) { gsub(/,/, "", s); return s + 0 }
        /PROGRAM TOTALS/ && !t { t = num($1) }
        /::StartToMenu\(/ && !s { s = num($1) }
        /Game::Init\(/ && !i { i = num($1) }
        /Game::Frame\(\)/ && !f { f = num($1) }
        END {
            if (!s || !i || !f || s < 0.99 * t) {
                printf "run %s: the count is not the start alone (total %.2f M, StartToMenu %.2f M, Game::Init %.2f M, the first frame %.2f M)\n",
                       run, t / 1e6, s / 1e6, i / 1e6, f / 1e6 > "/dev/stderr"
                exit 1
            }
            printf "run %s: %.2f M instructions to the menu (Game::Init %.2f M, the first frame %.2f M)\n",
                   run, t / 1e6, i / 1e6, f / 1e6
        }' || exit 1
done | tee "$OUT/figures.txt"
exit "${PIPESTATUS[0]}"
