#!/bin/bash
# Instructions of the start to the main menu with an empty player folder,
# under callgrind: BM_StartToMenu's one start (StartToMenu: Game::Init from
# the install folder and the menu's first frame, on the recording device),
# counted RUNS times (default 2) to show that the figure holds still.
#   bench/start_cost.sh [OUT_FOLDER]
# Run it from a Release build folder (the benchmark finds its data there).
# QLM_BENCH_BINARY runs another tree's benchmark binary instead (it reads
# the data its own build recorded). The raw outputs stay in OUT_FOLDER
# (default a new temporary one).
set -u
OUT=${1:-$(mktemp -d)}
RUNS=${RUNS:-2}
mkdir -p "$OUT"
for run in $(seq 1 "$RUNS"); do
    ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$OUT/start$run.cg" \
        --collect-atstart=no --toggle-collect='*StartToMenu*' \
        ${QLM_BENCH_BINARY:-./bench/qlm_bench} --benchmark_filter='BM_StartToMenu' >"$OUT/run$run.log" 2>&1
    if [ ! -s "$OUT/start$run.cg" ]; then
        echo "run $run: no profile (see $OUT/run$run.log)" >&2
        exit 1
    fi
    callgrind_annotate --inclusive=yes "$OUT/start$run.cg" 2>/dev/null | awk -v run="$run" '
        function num(s) { gsub(/,/, "", s); return s + 0 }
        /PROGRAM TOTALS/ && !t { t = num($1) }
        /Game::Init\(/ && !i { i = num($1) }
        /Game::Frame\(\)/ && !f { f = num($1) }
        END { printf "run %s: %.2f M instructions to the menu (the start %.2f M, the first frame %.2f M)\n",
                     run, t / 1e6, i / 1e6, f / 1e6 }'
done | tee "$OUT/figures.txt"
