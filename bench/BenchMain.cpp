#include "platform/GameVariables.h"
#include "platform/HeapTrim.h"
#include "platform/LargePages.h"

#include <benchmark/benchmark.h>

#include <signal.h>

void ShutDownBenchGame();
void CatchStopSignals();
int StopSignal();

int main(int argc, char** argv)
{
    // Measured as the game runs.
    LargePages::RestartWithLargePages(argv);
    HeapTrim::HoldThresholds();
    // Measured as a player's game runs, whatever the shell sets for the game
    // (a server, a player folder): only the bench's own switches and the
    // huge-page opt-out count.
    GameVariables::UnsetAllBut({"QLM_BENCH_", "QLM_TRACE_ALLOCS", "QLM_LARGE_PAGES"});
    // Caught before the game starts, so that the window's library does not
    // take TERM for a quit the measuring loops never read.
    CatchStopSignals();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The game goes down while the singletons it uses still stand; left to
    // the exit handlers, it would run after some of them are gone.
    ShutDownBenchGame();
    benchmark::Shutdown();
    // Stopped by a signal: ended, after the game went down, as that signal ends a process.
    if (const int stop = StopSignal()) {
        signal(stop, SIG_DFL);
        raise(stop);
    }
    return 0;
}
