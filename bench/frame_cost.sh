#!/bin/bash
# Instructions per battle frame under callgrind: the 60 measured frames of
# BM_BattleFrame60/N/1 for each of its three seeds, each seed's figure and
# the median, with the interface ((PROGRAM TOTALS - GUI_Sounds::Update) / 60)
# and the battle's own ((GUI_BattleGUI::Render - DrawInterfaceTail) / 60).
#   bench/frame_cost.sh [SHIPS_PER_SIDE] [OUT_FOLDER]
# Run it from a Release build folder (the benchmark finds its data there).
# The seeds run side by side (JOBS, default 3); callgrind counts the same
# either way. The raw outputs stay in OUT_FOLDER (default a new temporary one).
# QLM_BENCH_BINARY runs another tree's benchmark binary instead (it reads
# the data its own build recorded).
set -u
N=${1:-500}
OUT=${2:-$(mktemp -d)}
JOBS=${JOBS:-3}
SEEDS="17 23 31"
mkdir -p "$OUT"
run() {
    ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$OUT/frame$1.cg" \
        --instr-atstart=no --collect-atstart=no --toggle-collect='*MeasuredFrame*' \
        ${QLM_BENCH_BINARY:-./bench/qlm_bench} --benchmark_filter="BM_BattleFrame60/$N/1/$1/" >"$OUT/run$1.log" 2>&1
}
running=0
for seed in $SEEDS; do
    run "$seed" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
for seed in $SEEDS; do
    if [ ! -s "$OUT/frame$seed.cg" ]; then
        echo "seed $seed: no profile (see $OUT/run$seed.log)" >&2
        exit 1
    fi
    # The first line of each name is its inclusive total.
    callgrind_annotate --inclusive=yes "$OUT/frame$seed.cg" 2>/dev/null | awk -v seed="$seed" '
        function num(s) { gsub(/,/, "", s); return s + 0 }
        /PROGRAM TOTALS/ && !t { t = num($1) }
        /GUI_Sounds::Update\(\)/ && !u { u = num($1) }
        /GUI_BattleGUI::Render\(\)/ && !r { r = num($1) }
        /DrawInterfaceTail/ && !d { d = num($1) }
        END { printf "seed %s: %.3f M with the interface, %.3f M the battle'"'"'s own (%.2f M over the 60 frames)\n",
                     seed, (t - u) / 60e6, (r - d) / 60e6, (t - u) / 1e6 }'
done | tee "$OUT/figures.txt"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median of the seeds: $(awk '{ print $3 }' "$OUT/figures.txt" | median) M with the interface," \
    "$(awk '{ print $8 }' "$OUT/figures.txt" | median) M the battle's own"
