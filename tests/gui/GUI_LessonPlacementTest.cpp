// Where a lesson stands: its row's place while that leaves the screen free,
// else the nearest free place (in another shape where its own finds none),
// the controls before the panels holding them, the bare part of a named
// window before a dialog's, never over a control, a text or a figure while
// any place is free of them all, else the place that covers the least; a
// lesson that frames something beside it, nearer before barer. And
// what a frame's drawing tells it: the texts and figures a player reads, not
// the ground they stand on.
#include "gui/GUI_LessonPlacement.h"

#include "engine/GRandom.h"
#include "gui/GUI_TutorialWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kW = 1024, kH = 768, kLessonW = 400, kLessonH = 177;

GRect At(int x, int y)
{
    return GRect{x, y, x + kLessonW, y + kLessonH};
}

GRect Place(int x, int y, std::vector<GRect> controls, std::vector<GRect> panels = {}, std::vector<GRect> framed = {},
            std::vector<GRect> spoken = {})
{
    GUI_LessonPlacement::Screen screen;
    screen.controls = std::move(controls);
    screen.spoken = std::move(spoken);
    screen.panels = std::move(panels);
    screen.framed = std::move(framed);
    return GUI_LessonPlacement::Place(x, y, kLessonW, kLessonH, screen, kW, kH);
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
    ExpectAt(Place(100, 50, {}), 100, 50);
    ExpectAt(Place(5000, 5000, {}), kW - kLessonW, kH - kLessonH);
    ExpectAt(Place(-7, -3, {}), 0, 0);

    // A button just right of the lesson touches it and is free of it.
    const GRect touching{500, 100, 560, 120};
    ExpectAt(Place(100, 50, {touching}), 100, 50);
    // One pixel further in, the lesson steps one pixel aside.
    const GRect into{499, 100, 560, 120};
    ExpectAt(Place(100, 50, {into}), 99, 50);
    // A panel and a frame count as a button does while there is room.
    ExpectAt(Place(100, 50, {}, {into}), 99, 50);
    ExpectAt(Place(100, 50, {}, {}, {into}), 99, 50);
    // Under it, the lesson stands just above or below it, whichever is nearer.
    const GRect below{300, 200, 340, 220};
    ExpectAt(Place(100, 50, {below}), 100, 23);
    // With the top taken as well, below it.
    const GRect strip{0, 0, kW, 24};
    ExpectAt(Place(100, 50, {below, strip}), 100, 220);
}

TEST(LessonPlacement, ALessonThatFramesSomethingStandsBesideIt)
{
    // Its row's place is free, the frame far from it: it stands touching
    // the frame, at the touching place nearest its row's.
    const GRect frame{900, 600, 1000, 640};
    ExpectAt(Place(100, 50, {}, {}, {frame}), 500, 423);
    // The same box as a mere control leaves it at its row.
    ExpectAt(Place(100, 50, {frame}), 100, 50);
    // Touching beats nearer to the row: with a control left of a frame,
    // the lesson leaves its free row for the place just above the frame.
    const GRect middle{600, 300, 700, 340};
    ExpectAt(Place(100, 50, {}, {}, {middle}), 200, 123);
    const GRect leftOf{0, 250, 599, 768};
    ExpectAt(Place(100, 50, {leftOf}, {}, {middle}), 599, 123);
    ExpectAt(Place(100, 50, {GRect{0, 250, 600, 768}}, {}, {middle}), 600, 123);
    // Of two frames, beside the one it can touch nearest its row.
    const GRect near{100, 260, 140, 280};
    ExpectAt(Place(100, 50, {}, {}, {near, frame}), 100, 83);

    // Nearness comes before a panel's bare part: with panels all round the
    // frame and controls below it down to 560, beside the frame over a
    // panel rather than 220 pixels off, clear of it.
    const GRect belowTaken{0, 340, kW, 560};
    const GRect panelAbove{0, 0, kW, 340};
    ExpectAt(Place(100, 50, {belowTaken}, {panelAbove}, {middle}), 200, 123);
    // Without the panel, the same place.
    ExpectAt(Place(100, 50, {belowTaken}, {}, {middle}), 200, 123);
    // As near either way, the place clear of the panel wins over the one
    // nearer its row: the panel left of the frame, the lesson just above
    // the frame to its right.
    const GRect panelLeft{0, 0, 600, 340};
    ExpectAt(Place(100, 50, {belowTaken}, {panelLeft}, {middle}), 600, 123);
    // A named window's bare part counts worse than a panel's, a dialog's
    // worse still: between a named window left and a dialog right, it
    // stands over the named window.
    GUI_LessonPlacement::Screen both;
    both.controls = {belowTaken};
    both.framed = {middle};
    both.spokenAreas = {panelLeft};
    both.dialogAreas = {GRect{600, 0, kW, 340}};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, both, kW, kH), 200, 123);
    std::swap(both.spokenAreas, both.dialogAreas);
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, both, kW, kH), 600, 123);
}

TEST(LessonPlacement, OnACrowdedScreenTheControlsComeBeforeThePanelsAndTheFrames)
{
    // Panels everywhere and a button at the row's place: the nearest place
    // clear of the button, over a panel.
    const GRect panelLeft{0, 0, 600, kH};
    const GRect panelRight{600, 0, kW, kH};
    const GRect button{300, 100, 340, 120};
    ExpectAt(Place(100, 50, {button}, {panelLeft, panelRight}), 100, 120);

    // No place free of the controls (a dialog fills the screen): the place
    // over the fewest, here off the two tabs the row's place covers.
    const GRect dialog{0, 0, kW, kH};
    const GRect tab1{150, 60, 190, 80};
    const GRect tab2{200, 60, 240, 80};
    ExpectAt(Place(100, 50, {dialog, tab1, tab2}), 100, 80);
    // As many either way: the one covering the least of them. Between
    // walls 200 apart it covers one wall only from 0 to 200 (400 columns of
    // it), at 400 (200 columns) and from 624 on (224 columns).
    const GRect wallLeft{0, 0, 600, kH};
    const GRect wallRight{800, 0, kW, kH};
    ExpectAt(Place(100, 50, {wallLeft, wallRight}), 400, 50);
    // A frame is kept free first: here the tabs are framed.
    ExpectAt(Place(100, 50, {dialog}, {}, {tab1, tab2}), 100, 80);
    // What a lesson may speak of (a named element, a modal dialog) is kept
    // as free as the row's place keeps it: off the tabs, but onto no part of
    // it that the row's place leaves free (sliding right at 50 would).
    const GRect picker{0, 200, kW, kH};
    ExpectAt(Place(100, 0, {dialog, tab1, tab2}, {}, {}, {picker}), 240, 0);
    ExpectAt(Place(100, 50, {dialog, tab1, tab2}, {}, {}, {picker}), 240, 23);
    const GRect named{0, 150, 140, 200};
    ExpectAt(Place(100, 50, {dialog, tab1, tab2}, {}, {}, {picker, named}), 240, 23);
    // Of one the row's place covers already, it may keep to the part it
    // covers (sliding right over this one's top keeps within it).
    const GRect under{0, 180, 300, 240};
    ExpectAt(Place(100, 50, {dialog, tab1, tab2}, {}, {}, {under}), 240, 50);
    // Covered whole wherever it stands: it stays at its row's place.
    ExpectAt(Place(100, 50, {}, {}, {dialog}), 100, 50);
}

TEST(LessonPlacement, AWindowSpanningThreeQuartersOfTheScreenEachWayIsNoControl)
{
    EXPECT_TRUE(GUI_LessonPlacement::IsBackdrop(GRect{0, 0, kW * 3 / 4 + 1, kH * 3 / 4 + 1}, kW, kH));
    EXPECT_FALSE(GUI_LessonPlacement::IsBackdrop(GRect{0, 0, kW * 3 / 4, kH}, kW, kH));
    EXPECT_FALSE(GUI_LessonPlacement::IsBackdrop(GRect{0, 0, kW, kH * 3 / 4}, kW, kH));
    EXPECT_FALSE(GUI_LessonPlacement::Overlap(At(0, 0), At(kLessonW, 0)));
    EXPECT_TRUE(GUI_LessonPlacement::Overlap(At(0, 0), At(kLessonW - 1, 0)));
}

TEST(LessonPlacement, ALessonTakesAnotherShapeOnlyWhereItsOwnFindsNoRoom)
{
    using Shape = GUI_LessonPlacement::Shape;
    const Shape own{kLessonW, kLessonH}, wide{800, 110}, narrow{280, 300};
    auto place = [&](int x, int y, std::vector<GRect> controls, std::vector<Shape> shapes) {
        GUI_LessonPlacement::Screen screen;
        screen.controls = std::move(controls);
        return GUI_LessonPlacement::Place(x, y, shapes, screen, kW, kH);
    };
    // Its own shape fits only at the bottom, the wide one just under the
    // row's place: its own is taken.
    const GRect own_ = place(100, 0, {GRect{0, 120, kW, 591}}, {own, wide});
    EXPECT_EQ(own_.left, 100);
    EXPECT_EQ(own_.top, 591);
    EXPECT_EQ(own_.right - own_.left, kLessonW);
    // One row higher the band below is a pixel short of it: the wide shape
    // in the band at the top, as near the own shape's centre (300, 88) as
    // the screen and the control let it.
    const GRect wideAtTop = place(100, 0, {GRect{0, 120, kW, 592}}, {own, wide});
    EXPECT_EQ(wideAtTop.left, 0);
    EXPECT_EQ(wideAtTop.top, 10);
    EXPECT_EQ(wideAtTop.right, 800);
    EXPECT_EQ(wideAtTop.bottom, 120);
    // A band too low for the wide one: none fits, and of the two others
    // the nearer free place is taken, whichever comes first in the list.
    const GRect inColumn = place(0, 0, {GRect{0, 0, kW, 109}, GRect{280, 109, kW, kH}}, {own, wide, narrow});
    EXPECT_EQ(inColumn.left, 0);
    EXPECT_EQ(inColumn.top, 109);
    EXPECT_EQ(inColumn.right - inColumn.left, 280);
    EXPECT_EQ(inColumn.bottom - inColumn.top, 300);
}

TEST(LessonPlacement, CrowdedItStandsOverANamedWindowThenADialogButNeverOverWhatShowsBeneathIt)
{
    auto place = [](int x, int y, GUI_LessonPlacement::Screen screen) {
        return GUI_LessonPlacement::Place(x, y, kLessonW, kLessonH, screen, kW, kH);
    };
    // A named window on the left, a modal dialog on the right, both full
    // height: the bare part of the named window, as near as may be.
    GUI_LessonPlacement::Screen windows;
    windows.spokenAreas = {GRect{0, 0, 512, kH}};
    windows.dialogAreas = {GRect{512, 0, kW, kH}};
    ExpectAt(place(600, 50, windows), 112, 50);
    // A button of the named window is still kept free.
    windows.controls = {GRect{100, 40, 140, 60}};
    ExpectAt(place(600, 50, windows), 112, 60);

    // A dialog over the top, the screen's buttons beneath it along the
    // bottom, 150 pixels between them: the buttons show, so the lesson stands
    // over the dialog's bare part rather than over them.
    GUI_LessonPlacement::Screen beneath;
    beneath.dialogAreas = {GRect{0, 0, kW, 550}};
    beneath.beneath = {GRect{0, 700, kW, 740}};
    ExpectAt(place(100, 300, beneath), 100, 300);
    ExpectAt(place(100, 600, beneath), 100, 523);
    // With 177 between them, over neither; with 176, over the dialog.
    beneath.beneath = {GRect{0, 727, kW, 740}};
    ExpectAt(place(100, 300, beneath), 100, 550);
    beneath.dialogAreas = {GRect{0, 0, kW, 551}};
    ExpectAt(place(100, 300, beneath), 100, 300);
    // A control of the dialog itself is never covered while a place over
    // the dialog's bare part is free of it.
    beneath.controls = {GRect{0, 500, kW, 700}};
    beneath.beneath = {GRect{0, 720, kW, 740}};
    const GRect overDialog = place(100, 300, beneath);
    EXPECT_LE(overDialog.bottom, 500);
}

TEST(LessonPlacement, ATextOrAFigureTheFrameDrewIsKeptFreeAsAControlIs)
{
    // A line of text across the wanted place: the lesson steps below it,
    // though a panel (that it may stand on) would leave a place nearer.
    GUI_LessonPlacement::Screen screen;
    screen.drawn = {GRect{0, 100, kW, 116}};
    ExpectAt(GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, screen, kW, kH), 100, 116);
    // On a screen with no free place, the one over the fewest of them.
    screen.drawn.clear();
    for (int y = 0; y < kH; y += 150)
        screen.drawn.push_back(GRect{0, y, kW, y + 10});
    const GRect crowded = GUI_LessonPlacement::Place(100, 50, kLessonW, kLessonH, screen, kW, kH);
    const auto over = std::count_if(screen.drawn.begin(), screen.drawn.end(), [&](const GRect& r) {
        return GUI_LessonPlacement::Overlap(r, crowded);
    });
    EXPECT_EQ(over, 1);
}

TEST(LessonPlacement, AmongManyTextsItTakesTheNearestPlaceFreeOfThemAll)
{
    // Screens of small texts, some reaching past the screen's edges or
    // empty, some touching: the place taken is free of every one (touching
    // is free) and no place a lesson may stand at is free and nearer, as a
    // text-by-text check of each place finds.
    GRandom random(20261213);
    auto below = [&random](int n) { return static_cast<int>(random.NextU32() % static_cast<uint32_t>(n)); };
    int withRoom = 0;
    for (int round = 0; round < 24; ++round) {
        GUI_LessonPlacement::Screen screen;
        for (int i = 0; i < 60; ++i) {
            const int x = below(kW + 200) - 100, y = below(kH + 100) - 50;
            screen.drawn.push_back(GRect{x, y, x + below(120), y + 4 + below(20)});
        }
        // One flush against the next, and one from the screen's corner.
        screen.drawn.push_back(GRect{300, 400, 340, 420});
        screen.drawn.push_back(GRect{340, 400, 380, 420});
        screen.drawn.push_back(GRect{-50, -50, 20, 20});
        const int wantX = below(kW), wantY = below(kH);
        const GRect placed = GUI_LessonPlacement::Place(wantX, wantY, kLessonW, kLessonH, screen, kW, kH);

        // Where a side may stand: the wanted place, either edge, flush
        // against either side of each text.
        auto stops = [&screen](int wanted, int size, int side, bool across) {
            const int last = side - size;
            std::vector<int> at{std::clamp(wanted, 0, last), 0, last};
            for (const GRect& r : screen.drawn) {
                at.push_back(std::clamp(across ? r.right : r.bottom, 0, last));
                at.push_back(std::clamp((across ? r.left : r.top) - size, 0, last));
            }
            return at;
        };
        const int sx = std::clamp(wantX, 0, kW - kLessonW), sy = std::clamp(wantY, 0, kH - kLessonH);
        auto distance = [&](const GRect& r) {
            const int64_t dx = 2 * (r.left - sx), dy = 2 * (r.top - sy);
            return dx * dx + dy * dy;
        };
        auto free = [&screen](const GRect& r) {
            return std::none_of(screen.drawn.begin(), screen.drawn.end(),
                                [&r](const GRect& d) { return GUI_LessonPlacement::Overlap(r, d); });
        };
        std::vector<GRect> places;
        for (int x : stops(wantX, kLessonW, kW, true))
            for (int y : stops(wantY, kLessonH, kH, false))
                places.push_back(At(x, y));
        std::sort(places.begin(), places.end(),
                  [&](const GRect& a, const GRect& b) { return distance(a) < distance(b); });
        const auto nearest = std::find_if(places.begin(), places.end(), free);
        if (nearest == places.end())
            continue;
        ++withRoom;
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(free(placed));
        EXPECT_EQ(placed.right - placed.left, kLessonW);
        EXPECT_EQ(placed.bottom - placed.top, kLessonH);
        EXPECT_EQ(distance(placed), distance(*nearest));
    }
    // Most screens leave room: the check above ran.
    EXPECT_GE(withRoom, 12);
}

namespace {

// What a frame of drawing, told to the recorder, leaves for the lesson.
class HeardFrame : public ::testing::Test {
protected:
    void SetUp() override { heard.Listen(kW, kH, kLessonW, kLessonH); }
    void TearDown() override { heard.Stop(); }

    void Box(int l, int t, int r, int b, const std::type_info& kind = typeid(GUI_LessonPlacement), bool top = true)
    {
        TextLayoutRecorder::Box box;
        box.kind = &kind;
        box.left = l;
        box.top = t;
        box.right = r;
        box.bottom = b;
        box.topLevel = top;
        heard.OnEnterBox(box);
    }
    void Text(float l, float t, float r, float b, uint32_t colour = 0xFFFFFFFFu)
    {
        const std::string words = "words";
        TextLayoutRecorder::Text text;
        text.text = &words;
        text.colour = colour;
        TextLayoutRecorder::Line line;
        line.left = l;
        line.top = t;
        line.right = r;
        line.bottom = b;
        text.lines.push_back(line);
        heard.OnText(text);
    }
    bool Shows(const GRect& r) const
    {
        const std::vector<GRect> shown = heard.Shown();
        return std::any_of(shown.begin(), shown.end(), [&](const GRect& s) {
            return s.left == r.left && s.top == r.top && s.right == r.right && s.bottom == r.bottom;
        });
    }

    GUI_LessonPlacement::Drawn heard;
};

} // namespace

TEST_F(HeardFrame, TextsAndSmallPicturesShowTheGroundAndBackdropsDoNot)
{
    Text(10.2f, 20.0f, 90.6f, 36.0f);
    EXPECT_TRUE(Shows(GRect{10, 20, 91, 36})) << "a line of text, to whole pixels round it";
    Text(10.0f, 40.0f, 90.0f, 56.0f, 0x00FFFFFFu);
    EXPECT_FALSE(Shows(GRect{10, 40, 90, 56})) << "a text faded out";
    heard.OnPicture(100, 100, 140, 140, false);
    EXPECT_TRUE(Shows(GRect{100, 100, 140, 140})) << "an icon";
    {
        const TextLayoutRecorder::Ground ground;
        heard.OnPicture(200, 100, 240, 140, false);
        Text(200, 150, 260, 166);
    }
    EXPECT_FALSE(Shows(GRect{200, 100, 240, 140})) << "drawn as ground";
    EXPECT_FALSE(Shows(GRect{200, 150, 260, 166})) << "a text of the ground (a ship's name on the field)";
    // Three quarters of the screen across is the screen's ground (a bar
    // along it); a pixel less is a figure.
    heard.OnPicture(0, 300, 768, 320, false);
    EXPECT_FALSE(Shows(GRect{0, 300, 768, 320}));
    heard.OnPicture(0, 330, 767, 350, false);
    EXPECT_TRUE(Shows(GRect{0, 330, 767, 350}));
    // A line is a figure however far it runs (a graph's), a pixel either side.
    heard.OnPicture(0, 400, 1000, 400, true);
    EXPECT_TRUE(Shows(GRect{0, 399, 1001, 401}));
    EXPECT_EQ(heard.Shown().size(), 4u);
    // A figure told as one (a title painted into its backdrop) is one
    // however wide, in the ground too.
    {
        const TextLayoutRecorder::Ground ground;
        heard.OnFigure(0, 500, 1024, 700);
    }
    EXPECT_TRUE(Shows(GRect{0, 500, 1024, 700}));
}

TEST_F(HeardFrame, AWindowsPanelIsGroundOnlyInAWindowLargerThanALesson)
{
    // A panel larger than a lesson: what spans three quarters of it across
    // or down is its ground (its rows' bands, its frame), not a figure.
    Box(100, 100, 600, 400);
    heard.OnPicture(110, 120, 485, 130, false); // 375 of 500 across
    heard.OnPicture(110, 140, 484, 150, false); // 374
    heard.OnPicture(120, 110, 130, 335, false); // 225 of 300 down
    heard.OnLeaveBox();
    EXPECT_FALSE(Shows(GRect{110, 120, 485, 130}));
    EXPECT_TRUE(Shows(GRect{110, 140, 484, 150}));
    EXPECT_FALSE(Shows(GRect{120, 110, 130, 335}));
    // A window no larger than a lesson shows all it draws (a bar, a button).
    Box(700, 100, 1100, 277);
    heard.OnPicture(700, 100, 1100, 277, false);
    heard.OnLeaveBox();
    EXPECT_TRUE(Shows(GRect{700, 100, 1024, 277}));
    // A frame round more than a lesson covers is a panel's border; round
    // less, the box it frames is a figure (a bar).
    heard.OnFrame(0, 450, 401, 628);
    EXPECT_FALSE(Shows(GRect{0, 450, 401, 628}));
    heard.OnFrame(0, 650, 400, 827);
    EXPECT_TRUE(Shows(GRect{0, 650, 400, 768}));
    // Reaching past a lesson one way is larger too, however narrow: a tall
    // list's frame, and what spans three quarters of that list.
    heard.OnFrame(450, 0, 540, 178);
    EXPECT_FALSE(Shows(GRect{450, 0, 540, 178}));
    heard.OnFrame(560, 0, 650, 177);
    EXPECT_TRUE(Shows(GRect{560, 0, 650, 177}));
    Box(900, 0, 990, 600);
    heard.OnPicture(905, 10, 975, 20, false); // 70 of 90 across
    heard.OnLeaveBox();
    EXPECT_FALSE(Shows(GRect{905, 10, 975, 20}));
    EXPECT_TRUE(GUI_LessonPlacement::LargerThanLesson(kLessonW + 1, 1, kLessonW, kLessonH));
    EXPECT_TRUE(GUI_LessonPlacement::LargerThanLesson(1, kLessonH + 1, kLessonW, kLessonH));
    EXPECT_FALSE(GUI_LessonPlacement::LargerThanLesson(kLessonW, kLessonH, kLessonW, kLessonH));
}

TEST_F(HeardFrame, WhatALaterWindowsPanelCoversIsHiddenAndTheLessonsOwnIsNotBeneathIt)
{
    Text(120, 120, 200, 136);  // under the dialog below
    Text(120, 290, 200, 306);  // half out of it
    Box(100, 100, 500, 300);
    // Its panel: nine tenths of it each way.
    heard.OnPicture(100, 100, 460, 280, false);
    Text(300, 120, 380, 136);  // its own
    heard.OnLeaveBox();
    EXPECT_FALSE(Shows(GRect{120, 120, 200, 136}));
    EXPECT_TRUE(Shows(GRect{120, 290, 200, 306}));
    EXPECT_TRUE(Shows(GRect{300, 120, 380, 136}));
    // A panel short of nine tenths hides nothing.
    Text(620, 120, 700, 136);
    Box(600, 100, 1000, 300);
    heard.OnPicture(600, 100, 959, 300, false);
    heard.OnLeaveBox();
    EXPECT_TRUE(Shows(GRect{620, 120, 700, 136}));
    // From the first lesson drawn on, nothing is beneath it.
    Box(0, 500, 400, 677, typeid(GUI_TutorialWindow));
    Text(10, 520, 100, 536);
    heard.OnLeaveBox();
    Text(10, 700, 100, 716);
    EXPECT_FALSE(Shows(GRect{10, 520, 100, 536}));
    EXPECT_FALSE(Shows(GRect{10, 700, 100, 716}));
}
