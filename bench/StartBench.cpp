// The start to the main menu with an empty player folder, as a player's
// first start goes: the player folder made and its files written, the
// content read and checked, the menu entered and its first frame drawn with
// the first lesson placed over it. On the recording device, so that the
// figure is the game's own work, not the driver's shader compiles; its
// stable figure is the instruction count under callgrind
// (bench/start_cost.sh), of the process's first start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProcStatus.h"
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_TutorialWindow.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "platform/IWindow.h"

void ShutDownBenchGame();

namespace {

// The kernel's high-water mark of resident memory starts again from what is
// resident now, so that the next peak read is this start's own.
void RestartPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A screen the size of a common laptop's; a first start fills it.
constexpr int kDesktopWidth = 1280, kDesktopHeight = 800;

// Kept out of line, so that a profiler counts the start alone
// (valgrind --toggle-collect='*::StartToMenu(*'; the pattern '*StartToMenu*'
// matches BM_StartToMenu as well and counts all but the start).
[[gnu::noinline]] bool StartToMenu(const std::string& userFolder)
{
    GameStartOptions options;
    options.userDir = userFolder;
    options.headless = true;
    options.desktopWidth = kDesktopWidth;
    options.desktopHeight = kDesktopHeight;
    options.seed = 17;
    Game& game = Game::GetInstance();
    if (!game.Init(options))
        return false;
    if (IWindow* window = game.GetWindow())
        window->PumpEvents();
    game.Frame();
    benchmark::ClobberMemory();
    return true;
}

void BM_StartToMenu(benchmark::State& state)
{
    // The battle benchmarks' game, if one is up, goes first: a start is
    // measured from nothing.
    ShutDownBenchGame();
    Game::GetInstance().ResetForTests();
    std::error_code ec;
    std::filesystem::current_path(QLM_GAME_DIR, ec);
    for (auto _ : state) {
        state.PauseTiming();
        std::string user = (std::filesystem::temp_directory_path(ec) / "qlm_start.XXXXXX").string();
        if (!mkdtemp(user.data())) {
            state.SkipWithError("no temporary folder");
            break;
        }
        RestartPeak();
        state.ResumeTiming();
        const bool started = StartToMenu(user);
        state.PauseTiming();
        state.counters["peak_MB"] = ProcStatusMegabytes("VmHWM: %lf kB");
        state.counters["menu_MB"] = ProcStatusMegabytes("VmRSS: %lf kB");
        state.counters["lessons"] = static_cast<double>(GUI_TutorialWindow::GetOpenWindows().size());
        if (auto* device = dynamic_cast<HeadlessGraphicsDevice*>(D3DEngine::GetInstance().GetDevice()))
            device->ClearDraws();
        Game::GetInstance().Shutdown();
        Game::GetInstance().ResetForTests();
        std::filesystem::remove_all(user, ec);
        if (!started) {
            state.SkipWithError("the game did not start");
            break;
        }
        state.ResumeTiming();
    }
}

} // namespace

// One start a run: only a process's first start reads every picture and
// font afresh, as a player's does.
BENCHMARK(BM_StartToMenu)->Iterations(1)->Unit(benchmark::kMillisecond);
