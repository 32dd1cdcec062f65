// Where a lesson stands: its row's place while that leaves every control
// free, else the nearest free place, else the place that covers the least.
#include "gui/GUI_LessonPlacement.h"

#include <gtest/gtest.h>

namespace {

constexpr int kW = 1024, kH = 768, kLessonW = 400, kLessonH = 177;

GRect At(int x, int y)
{
    return GRect{x, y, x + kLessonW, y + kLessonH};
}

void ExpectAt(const GRect& r, int x, int y)
{
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    EXPECT_EQ(r.right, x + kLessonW);
    EXPECT_EQ(r.bottom, y + kLessonH);
}

} // namespace

TEST(LessonPlacement, StaysAtItsRowWhileFreeAndMovesTheLeastWhenNot)
{
    // Nothing on screen: the row's place, kept on the screen.
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {}, {}, kW, kH), 100, 50);
    ExpectAt(GUI_LessonPlacement::Place(5000, 5000, kLessonW, kLessonH, {}, {}, kW, kH), kW - kLessonW, kH - kLessonH);
    ExpectAt(GUI_LessonPlacement::Place(-7, -3, kLessonW, kLessonH, {}, {}, kW, kH), 0, 0);

    // A button just right of the lesson touches it and is free of it.
    const GRect touching{500, 100, 560, 120};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {touching}, {}, kW, kH), 100, 50);
    // One pixel further in, the lesson steps one pixel aside.
    const GRect into{499, 100, 560, 120};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {into}, {}, kW, kH), 99, 50);
    // Under it, the lesson stands just above or below it, whichever is nearer.
    const GRect below{300, 200, 340, 220};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {below}, {}, kW, kH), 100, 23);
    // With the top taken as well, beside it.
    const GRect strip{0, 0, kW, 24};
    const GRect r = GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {below, strip}, {}, kW, kH);
    EXPECT_FALSE(GUI_LessonPlacement::Overlap(r, below));
    EXPECT_FALSE(GUI_LessonPlacement::Overlap(r, strip));
    ExpectAt(r, 100, 220);

    // A frame counts as a control does.
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {}, {into}, kW, kH), 99, 50);

    // No place free of the controls: the row's place, its author's choice
    // on a crowded screen, while it leaves the frames free.
    const GRect wallLeft{0, 0, 600, kH};
    const GRect wallRight{800, 0, kW, kH};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {wallLeft, wallRight}, {}, kW, kH), 100, 50);
    // Over a frame there, the place free of the frames that covers the
    // least: between walls 200 apart it covers 200 columns of them wherever
    // it stands from 400 to 600, and 400 is nearest.
    const GRect frame{100, 50, 300, 100};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {wallLeft, wallRight}, {frame}, kW, kH), 400, 50);
    // The walls framed themselves: the same least covered place.
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {}, {wallLeft, wallRight}, kW, kH), 400, 50);
    // Covered whole wherever it stands: it stays at its row's place.
    const GRect all{0, 0, kW, kH};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, {}, {all}, kW, kH), 100, 50);
}

TEST(LessonPlacement, AWindowSpanningMoreThanHalfTheScreenEachWayIsNoControl)
{
    EXPECT_TRUE(GUI_LessonPlacement::IsBackdrop(GRect{0, 0, kW / 2 + 1, kH / 2 + 1}, kW, kH));
    EXPECT_FALSE(GUI_LessonPlacement::IsBackdrop(GRect{0, 0, kW / 2, kH}, kW, kH));
    EXPECT_FALSE(GUI_LessonPlacement::IsBackdrop(GRect{0, 0, kW, kH / 2}, kW, kH));
    EXPECT_FALSE(GUI_LessonPlacement::Overlap(At(0, 0), At(kLessonW, 0)));
    EXPECT_TRUE(GUI_LessonPlacement::Overlap(At(0, 0), At(kLessonW - 1, 0)));
}
