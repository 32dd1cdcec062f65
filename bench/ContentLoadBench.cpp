// Content loaded at start and freed at exit, at sizes a long-lived or hostile
// player folder reaches: 20,000 and 100,000 ship designs in the player's
// ships folder, and a behaviors.csv of 72,000 and 360,000 rows (12 and 60 MB).
// Each must go in linear time: the larger size at most six times the smaller.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/APP_UserFolders.h"
#include "engine/GFileList.h"
#include "engine/GSafeFile.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

void ShutDownBenchGame();

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Test data, not a player's file: written plainly, without a sync per file.
bool WritePlain(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && written;
}

// The game's own designs under new names, as the player's: every hull and
// module kind the content has, each design valid. Read from the game's folder.
std::string MakePlayerFolder(int designs)
{
    namespace fs = std::filesystem;
    const std::string folder = (fs::temp_directory_path() / ("qlm_bench_designs_" + std::to_string(designs))).string();
    GFileList shipped;
    shipped.FindFiles("data/ships/*.txt");
    // Each shipped design's hull line and [modules] section.
    std::vector<std::string> bodies;
    for (const std::string& file : shipped.names) {
        std::string text;
        const size_t hull = ReadWholeFile(file, text) ? text.find("hull =") : std::string::npos;
        const size_t modules = text.find("[modules]");
        if (hull != std::string::npos && modules != std::string::npos)
            bodies.push_back(text.substr(hull, text.find('\n', hull) - hull) + "\n\n" + text.substr(modules));
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder + "/ships", ec);
    if (bodies.empty() || ec)
        return std::string();
    for (int i = 0; i < designs; ++i) {
        const std::string text = "[config]\nname = bench design " + std::to_string(i) + " \nguiname = Bench " +
                                 std::to_string(i) + " \n" + bodies[static_cast<size_t>(i) % bodies.size()];
        if (!WritePlain(folder + "/ships/" + std::to_string(i) + ".txt", text))
            return std::string();
    }
    return folder;
}

// Rounds of a kind's LoadAll as the start runs it and FreeAll as the exit
// does, timed apart (`load_ms`, `free_ms`); what the last load held.
template <class Kind>
size_t LoadAndFreeRounds(benchmark::State& state)
{
    Kind::FreeAll();
    double loadMs = 0.0, freeMs = 0.0;
    size_t loaded = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Kind::LoadAll();
        loadMs += MsSince(start);
        loaded = Kind::GetList().size();
        start = Clock::now();
        Kind::FreeAll();
        freeMs += MsSince(start);
    }
    state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
    state.counters["free_ms"] = benchmark::Counter(freeMs, benchmark::Counter::kAvgIterations);
    return loaded;
}

// The start's designs read from a player folder of N, and freed as the game
// exits.
void BM_LoadDesigns(benchmark::State& state)
{
    // Content is freed here under no running game.
    ShutDownBenchGame();
    const int designs = static_cast<int>(state.range(0));
    std::error_code ec;
    std::filesystem::current_path(QLM_GAME_DIR, ec);
    const std::string folder = MakePlayerFolder(designs);
    // The player folder first: the hulls and modules ask it what is unlocked.
    if (folder.empty() || !APP_UserFolders::GetInstance().Create(folder)) {
        state.SkipWithError("cannot write the player folder");
        return;
    }
    SIM_ShipModuleType::LoadAll();
    SIM_ShipHull::LoadAll();
    const size_t loaded = LoadAndFreeRounds<SIM_ShipDesign>(state);
    if (loaded < static_cast<size_t>(designs))
        state.SkipWithError("fewer designs loaded than written");
    state.counters["designs"] = static_cast<double>(loaded);
    state.SetComplexityN(designs);
    SIM_ShipHull::FreeAll();
    SIM_ShipModuleType::FreeAll();
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LoadDesigns)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The behaviour table of N rows read at start and freed at exit.
void BM_BehaviourTable(benchmark::State& state)
{
    ShutDownBenchGame();
    namespace fs = std::filesystem;
    const int rows = static_cast<int>(state.range(0));
    const std::string folder = (fs::temp_directory_path() / ("qlm_bench_behaviours_" + std::to_string(rows))).string();
    std::error_code ec;
    fs::create_directories(folder + "/data", ec);
    std::string text = "Standing orders, made up for the benchmark.\n";
    for (int i = 0; i < rows; ++i)
        text += "#,BENCH_ORDER_" + std::to_string(i) +
                ",BEHAVIOUR_ATTACK_FIGHTERS,BEHAVIOUR_ATTACK_FIGHTERS_DESC,1,1,0,BEHAVIOUR_PRIORITY,"
                "BEHAVIOUR_RANGE,PERCENTAGE,FLOAT,0.0,1.0,100.0,1500.0,0.5,500.0\n";
    if (!WritePlain(folder + "/" + SIM_BehaviourType::kFileName, text)) {
        state.SkipWithError("cannot write the table");
        return;
    }
    const fs::path before = fs::current_path(ec);
    fs::current_path(folder, ec);
    const size_t loaded = LoadAndFreeRounds<SIM_BehaviourType>(state);
    fs::current_path(before, ec);
    fs::remove_all(folder, ec);
    if (loaded != static_cast<size_t>(rows))
        state.SkipWithError("not every row was read");
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.SetComplexityN(rows);
}
BENCHMARK(BM_BehaviourTable)->Arg(72000)->Arg(360000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
