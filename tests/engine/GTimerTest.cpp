#include "engine/GTimer.h"
#include "platform/IClock.h"

#include <gtest/gtest.h>

TEST(GTimer, UpdateMeasuresScaledTime)
{
    ManualClock clock(500.0);
    GTimer t(&clock);
    t.Start();
    t.SetSpeedFactor(2.0f);
    clock.Advance(24.0);
    t.Update();
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 48.0);
    EXPECT_FLOAT_EQ(t.GetFrameStep(), 4.0f);
    EXPECT_FLOAT_EQ(t.GetLastElapsedMs(), 24.0f);
    t.SetSpeedFactor(0.5f);
    clock.Advance(12.0);
    t.Update();
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 54.0);
    EXPECT_FLOAT_EQ(t.GetFrameStep(), 0.5f);
}

TEST(GTimer, LongFrameIsCappedOnlyInTheStoredElapsed)
{
    ManualClock clock;
    GTimer t(&clock);
    t.Start();
    t.SetSpeedFactor(1.5f);
    clock.Advance(100.0);
    t.Update();
    EXPECT_FLOAT_EQ(t.GetLastElapsedMs(), 36.0f);
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 150.0);
    EXPECT_FLOAT_EQ(t.GetFrameStep(), 100.0f / 12.0f * 1.5f);
}

TEST(GTimer, PausedTimeIsNotCounted)
{
    ManualClock clock;
    GTimer t(&clock);
    t.Start();
    clock.Advance(10.0);
    t.Pause(); // brings the total up to date first
    EXPECT_TRUE(t.IsPaused());
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 10.0);
    EXPECT_FLOAT_EQ(t.GetLastElapsedMs(), 0.0f);
    EXPECT_FLOAT_EQ(t.GetFrameStep(), 0.0f);
    clock.Advance(5000.0);
    t.Update();
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 10.0);
    t.Resume();
    clock.Advance(20.0);
    t.Update();
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 30.0);
}

TEST(GTimer, StartResetsEverything)
{
    ManualClock clock;
    GTimer t(&clock);
    t.Start();
    clock.Advance(30.0);
    t.Update();
    t.Pause();
    t.Start();
    EXPECT_FALSE(t.IsPaused());
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 0.0);
    clock.Advance(12.0);
    t.Update();
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 12.0);
    EXPECT_FLOAT_EQ(t.GetFrameStep(), 1.0f);
}

TEST(GTimer, ClockGoingBackDoesNotRunTimeBackwards)
{
    ManualClock clock(1000.0);
    GTimer t(&clock);
    t.Start();
    clock.Set(900.0);
    t.Update();
    EXPECT_DOUBLE_EQ(t.GetTotalMs(), 0.0);
}

// A timer made without a clock reads the default one, and the one put in its
// place from its next reading on, starting afresh there (the two clocks'
// readings do not compare); a timer with its own clock keeps it.
TEST(GTimer, TimersWithoutAClockFollowTheDefaultClockPutInPlace)
{
    ManualClock own(100.0);
    GTimer mine(&own);
    GTimer made; // on the system's clock
    made.Start();

    // Far ahead of the system's clock: read against its reference, a jump.
    ManualClock frames(1.0e12);
    GTimer::SetDefaultClock(&frames);
    made.Update();
    EXPECT_LT(made.GetTotalMs(), 1.0e6) << "the clocks' readings compared";
    const double before = made.GetTotalMs();
    frames.Advance(250.0);
    own.Advance(10.0);
    made.Update();
    mine.Update();
    EXPECT_DOUBLE_EQ(made.GetTotalMs() - before, 250.0);
    EXPECT_DOUBLE_EQ(mine.GetTotalMs(), 10.0);
    GTimer later;
    frames.Advance(40.0);
    later.Update();
    EXPECT_DOUBLE_EQ(later.GetTotalMs(), 40.0);

    // Far behind the system's clock when it comes back: again no jump.
    frames.Set(0.0);
    made.Update();
    const double back = made.GetTotalMs();
    GTimer::SetDefaultClock(nullptr);
    made.Update();
    EXPECT_LT(made.GetTotalMs() - back, 1.0e3) << "back on the system's clock, the clocks' readings compared";
}
