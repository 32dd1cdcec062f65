// TERM, HUP and INT reach the game as a quit at the window's next pump; a
// second signal before the first was taken ends the process at once. A lost
// X display runs the game's saves and leaves with its own status.
#include "platform/DisplayLoss.h"
#include "platform/HeadlessWindow.h"
#include "platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
struct QuitCounter : IWindowListener {
    int quits = 0;
    void OnQuit() override { ++quits; }
};
} // namespace

TEST(QuitSignals, EachSignalIsOneQuitAtTheNextPump)
{
    QuitSignals::Install();
    while (QuitSignals::Take()) {
    }
    HeadlessWindow window;
    QuitCounter listener;
    window.SetListener(&listener);
    EXPECT_EQ(window.PumpEvents(), 0);
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        const int before = listener.quits;
        ASSERT_EQ(std::raise(number), 0); // the process goes on
        EXPECT_EQ(QuitSignals::LastSignal(), number);
        EXPECT_EQ(listener.quits, before);
        EXPECT_EQ(window.PumpEvents(), 1);
        EXPECT_EQ(listener.quits, before + 1);
        // Taken: the next pump has nothing.
        EXPECT_EQ(window.PumpEvents(), 0);
        EXPECT_EQ(listener.quits, before + 1);
    }
    // The quit comes after the events already queued, once.
    window.InjectQuit();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    window.PumpEvents();
    EXPECT_EQ(listener.quits, 5);
}

// The game is not pumping (blocked, or on its way out): the second signal
// ends it with 128 + its number, as an exit rather than death by the signal.
TEST(QuitSignals, ASecondSignalBeforeTheFirstIsTakenEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            QuitSignals::Install();
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            std::exit(0);
        },
        testing::ExitedWithCode(128 + SIGHUP), "");
    EXPECT_EXIT(
        {
            QuitSignals::Install();
            std::raise(SIGHUP);
            QuitSignals::Take();
            std::raise(SIGTERM);
            // Taken, then one more: still the first of its own.
            std::exit(QuitSignals::Take() ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

namespace {
int g_saves = 0;
void CountingSave(const char* why)
{
    ++g_saves;
    fprintf(stderr, "saves %d: %s\n", g_saves, why);
    // Lost again while saving (the saves reached the display after all).
    DisplayLoss::Leave("again");
}
} // namespace

TEST(DisplayLoss, TheSavesRunOnceAndTheProcessLeavesWithItsOwnStatus)
{
    EXPECT_EXIT(
        {
            DisplayLoss::SetHandler(CountingSave);
            DisplayLoss::Leave("the server went");
        },
        testing::ExitedWithCode(DisplayLoss::kExitDisplayLost), "^saves 1: the server went\n$");
    EXPECT_EXIT(DisplayLoss::Leave("the server went"), testing::ExitedWithCode(DisplayLoss::kExitDisplayLost),
                "The display was lost \\(the server went\\)");
}
