/*
 * Tests the button family: the click, sound and callback rules, callbacks deferred through the
 * fader, hover and cursor, tooltips, check boxes, toggles, hold buttons and how each kind draws.
 * The tests share singletons (engine, input, fader, window manager, cursor). So SetUp unblocks
 * input, releases the left button, resets the fader onto the fixture's manual clock and clears any
 * mouse-over window. TearDown detaches that clock before the fixture destroys it. Drawing goes to
 * a headless device, and tests read its recorded draws for counts, vertex positions, colours and
 * texture coordinates.
 */
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonTab.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_CheckButton.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Fader.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_IconHoldButton.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_SubtleTextButton.h"
#include "gui/GUI_ToggleButton.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "platform/IClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Holds the arguments passed to Record, in order; SetUp clears it before each test.
std::vector<std::intptr_t> g_calls;
void Record(std::intptr_t argument)
{
    g_calls.push_back(argument);
}

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto device = std::make_unique<HeadlessGraphicsDevice>(1024, 768);
        // The raw pointer is kept before ownership moves into the engine, so tests can still read
        // and clear the recorded draws.
        m_device = device.get();
        D3DEngine::GetInstance().Init(std::move(device));
        CInput::GetInstance().Init();
        // The deferred click blocks input and the hold test presses the left button. These two
        // lines undo both, so no test starts in another's state.
        CInput::GetInstance().SetInputBlocked(false);
        CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
        GUI_Fader::GetInstance().Reset();
        // The fader times itself against m_clock, so tests move time forward with Advance instead
        // of waiting.
        GUI_Fader::GetInstance().SetClock(&m_clock);
        GUI_WindowManager::GetInstance().ClearMouseOver();
        g_calls.clear();
    }
    void TearDown() override
    {
        GUI_Fader::GetInstance().Reset();
        // The fader is a singleton and m_clock dies with the fixture, so the pointer is dropped
        // here.
        GUI_Fader::GetInstance().SetClock(nullptr);
    }
    static void MoveMouse(float x, float y)
    {
        CInput::GetInstance().SetCursorPosition(x, y);
        CInput::GetInstance().Poll();
    }
    // Counts the draw calls recorded since the last ClearDraws.
    size_t CountDraws() const { return m_device->GetDraws().size(); }

    HeadlessGraphicsDevice* m_device = nullptr;
    ManualClock m_clock;
};

TEST_F(ButtonsTest, DisabledButtonSwallowsTheClickSilently)
{
    GUI_ButtonBase button(Record, 5);
    button.SetRect(10, 10, 60, 40);
    button.enabled = false;
    const int sounds = GUI_ButtonBase::GetClickSoundCount();
    // A disabled button still claims a click inside its rectangle and returns true, but runs no
    // callback and plays no sound. Outside the rectangle it returns false.
    EXPECT_TRUE(button.OnLeftClick(20, 20));
    EXPECT_FALSE(button.OnLeftClick(70, 20));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(sounds, GUI_ButtonBase::GetClickSoundCount());

    button.enabled = true;
    EXPECT_TRUE(button.OnLeftClick(20, 20));
    EXPECT_EQ((std::vector<std::intptr_t>{5}), g_calls);
    // Once enabled, a click runs the callback with its argument 5 and adds exactly one to the
    // click sound count.
    EXPECT_EQ(sounds + 1, GUI_ButtonBase::GetClickSoundCount());
}

TEST_F(ButtonsTest, ButtonWithoutCallbackMakesNoSound)
{
    // With a null callback the click is still claimed, but the sound count does not change.
    GUI_ButtonBase button(nullptr, 0);
    button.SetRect(0, 0, 10, 10);
    const int sounds = GUI_ButtonBase::GetClickSoundCount();
    EXPECT_TRUE(button.OnLeftClick(5, 5));
    EXPECT_EQ(sounds, GUI_ButtonBase::GetClickSoundCount());
}

TEST_F(ButtonsTest, SilentDeferredButtonRunsItsCallbackOnlyAfterTheFade)
{
    GUI_ButtonBase button(Record, 9);
    button.SetRect(0, 0, 10, 10);
    button.silent = true;
    button.deferred = true;
    const int sounds = GUI_ButtonBase::GetClickSoundCount();
    // Silent means no sound. Deferred means the click starts a fade and blocks input instead of
    // calling at once.
    EXPECT_TRUE(button.OnLeftClick(5, 5));
    EXPECT_EQ(sounds, GUI_ButtonBase::GetClickSoundCount());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(GUI_Fader::GetInstance().IsFading());
    EXPECT_TRUE(CInput::GetInstance().IsInputBlocked());

    // Advancing the clock and drawing the fader does not run the callback. Only RunPendingCallback
    // does, and it returns true when it ran one.
    m_clock.Advance(150.0);
    GUI_Fader::GetInstance().Draw();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(GUI_Fader::GetInstance().RunPendingCallback());
    EXPECT_EQ((std::vector<std::intptr_t>{9}), g_calls);
}

TEST_F(ButtonsTest, HoverFollowsTheMouseAndSetsTheHandCursor)
{
    GUI_ButtonBase button(Record, 0);
    button.SetRect(100, 100, 200, 150);
    GUI_Cursor::GetInstance().SetArrow();
    // 150,120 lies inside 100..200 by 100..150, so Update sets hover to 1 and the cursor to the
    // hand.
    MoveMouse(150, 120);
    button.Update();
    EXPECT_EQ(1, button.hover);
    EXPECT_EQ(GUI_Cursor::kHand, GUI_Cursor::GetInstance().kind);

    MoveMouse(10, 10);
    button.Update();
    EXPECT_EQ(0, button.hover);

    // Disabled under the mouse, it goes dark: its click would do nothing.
    MoveMouse(150, 120);
    button.Update();
    button.enabled = false;
    // The arrow is set again first, so a hand after this Update could only come from this button.
    GUI_Cursor::GetInstance().SetArrow();
    button.Update();
    EXPECT_EQ(0, button.hover);
    EXPECT_NE(GUI_Cursor::kHand, GUI_Cursor::GetInstance().kind);

    // A window above that claimed the mouse takes the hover away.
    button.enabled = true;
    GUI_WindowBase above;
    GUI_WindowManager::GetInstance().SetMouseOverWindow(&above);
    button.Update();
    EXPECT_EQ(0, button.hover);
    // Cleared so that the window, which lives only in this scope, is not left as the mouse-over
    // window.
    GUI_WindowManager::GetInstance().ClearMouseOver();
}

TEST_F(ButtonsTest, TooltipShowsAfterSixtyOneRestFramesAndResetsOnAMove)
{
    GUI_ButtonBase button(Record, 0);
    button.SetRect(100, 100, 200, 150);
    button.SetTooltipString("Fire at will", GUI_ButtonBase::kTooltipDelay);
    GUI_Tooltip* tooltip = button.GetTooltip();
    ASSERT_NE(nullptr, tooltip);
    // It speaks of the whole button.
    EXPECT_EQ(tooltip->GetOwnerRect().left, 100);
    EXPECT_EQ(tooltip->GetOwnerRect().bottom, 150);

    MoveMouse(150, 120);
    // Each poll at the same spot raises the stationary count. At 60 frames the tooltip's
    // visibility is still 0, and the 61st frame shows it.
    while (CInput::GetInstance().GetStationaryCount() < 60)
        MoveMouse(150, 120);
    button.Update();
    EXPECT_FLOAT_EQ(0.0f, tooltip->visibility);
    MoveMouse(150, 120);
    ASSERT_EQ(61, CInput::GetInstance().GetStationaryCount());
    button.Update();
    EXPECT_FLOAT_EQ(1.0f, tooltip->visibility);

    // Draw only queues the tooltip. DrawQueued draws and empties the queue, and here each showing
    // halves visibility, from 1 to 0.5.
    button.Draw();
    EXPECT_EQ(1u, GUI_Tooltip::GetQueuedCount());
    GUI_Tooltip::DrawQueued();
    EXPECT_EQ(0u, GUI_Tooltip::GetQueuedCount());
    EXPECT_FLOAT_EQ(0.5f, tooltip->visibility);

    // A 12-pixel move resets the stationary count, which still reads 0 after a second poll at the
    // new spot.
    MoveMouse(162, 120);
    MoveMouse(162, 120);
    EXPECT_EQ(0, CInput::GetInstance().GetStationaryCount());
}

TEST_F(ButtonsTest, DestroyedButtonLeavesTheTooltipQueue)
{
    auto* button = new GUI_ButtonBase(Record, 0);
    button->SetTooltip("tip");
    button->Draw();
    EXPECT_EQ(1u, GUI_Tooltip::GetQueuedCount());
    // Deleting the button takes its tooltip out of the queue, so the DrawQueued that follows finds
    // nothing of the freed button.
    delete button;
    EXPECT_EQ(0u, GUI_Tooltip::GetQueuedCount());
    GUI_Tooltip::DrawQueued();
}

TEST_F(ButtonsTest, CheckBoxTakesClicksOnItsBoxOnly)
{
    GUI_CheckButton check("OPTION_FULLSCREEN", Record, 3);
    check.SetRect(100, 100, 400, 142);
    // With the button at 100,100..400,142, the box spans x 120..153 and y 104..137. 300,120 is on
    // the label, so the click is refused and nothing ticks.
    EXPECT_FALSE(check.OnLeftClick(300, 120)); // on the label
    EXPECT_FALSE(check.ticked);
    EXPECT_TRUE(check.OnLeftClick(137, 121)); // box centre
    EXPECT_TRUE(check.ticked);
    EXPECT_EQ((std::vector<std::intptr_t>{3}), g_calls);
    // 121,105 is also inside the box, so this second click unticks it and calls again, making two
    // calls.
    EXPECT_TRUE(check.OnLeftClick(121, 105));
    EXPECT_FALSE(check.ticked);

    check.enabled = false;
    // While disabled, a click on the box is claimed but neither ticks it nor calls.
    EXPECT_TRUE(check.OnLeftClick(137, 121));
    EXPECT_FALSE(check.ticked);
    EXPECT_EQ(2u, g_calls.size());

    m_device->ClearDraws();
    check.Draw();
    // The label rectangle after Draw is left 100 + 64 = 164, top 105, right 400 - 10 = 390, bottom
    // 137.
    EXPECT_EQ(164, check.GetLabelRect().left);
    EXPECT_EQ(105, check.GetLabelRect().top);
    EXPECT_EQ(390, check.GetLabelRect().right);
    EXPECT_EQ(137, check.GetLabelRect().bottom);

    // The label's frame is the highlight texture's four corners and four
    // edges at alpha 0.2 (0x33), 8 pixels a corner, round that rectangle.
    std::vector<const HeadlessGraphicsDevice::DrawRecord*> frame;
    for (const auto& draw : m_device->GetDraws())
        if (!draw.vertices.empty() && draw.vertices[0].colour == 0x33FFFFFFu)
            frame.push_back(&draw);
    ASSERT_EQ(frame.size(), 8u);
    const TextureHandle highlight =
        GUI_PreloadedTextures::GetInstance().Get(GUI_PreloadedTextures::kHighlight)->GetHandle();
    // These are the bounds over every frame vertex, started from values any real vertex will beat.
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (const auto* draw : frame) {
        EXPECT_EQ(draw->texture, highlight);
        EXPECT_EQ(draw->vertexCount, 4u);
        for (const ScreenVertex& v : draw->vertices) {
            l = std::min(l, v.x), t = std::min(t, v.y), r = std::max(r, v.x), b = std::max(b, v.y);
        }
    }
    EXPECT_FLOAT_EQ(l, 164.0f);
    EXPECT_FLOAT_EQ(t, 105.0f);
    EXPECT_FLOAT_EQ(r, 390.0f);
    EXPECT_FLOAT_EQ(b, 137.0f);
    float cornerRight = -1e9f;
    // The first frame draw is the 8-pixel corner at the label's left, so its right edge is 164 + 8
    // = 172 and its u starts at 0.
    for (const ScreenVertex& v : frame[0]->vertices)
        cornerRight = std::max(cornerRight, v.x);
    EXPECT_FLOAT_EQ(cornerRight, 172.0f);
    EXPECT_FLOAT_EQ(frame[0]->vertices[0].u, 0.0f);
}

// The light and the hand stand exactly where a click acts, for every kind:
// a check box's box (its label takes no click), an enabled button, a tab not
// shown already. The pointer slides from where a click acts to where none
// does, as a player's hand moves, and the light goes with it.
TEST_F(ButtonsTest, EveryKindIsLitExactlyWhereItsClickActs)
{
    GUI_Cursor& cursor = GUI_Cursor::GetInstance();
    // Sets the arrow before Update so a hand can only come from this button. It then checks that
    // the cursor, hover and IsLit all agree, and returns whether the hand showed.
    const auto litAt = [&](GUI_ButtonBase& b, float x, float y) {
        MoveMouse(x, y);
        cursor.SetArrow();
        b.Update();
        const bool hand = cursor.kind == GUI_Cursor::kHand;
        EXPECT_EQ(hand, b.hover == 1) << "the hand and the light part at " << x << "," << y;
        EXPECT_EQ(hand, b.IsLit()) << "what the pictures are drawn by and the hover part at " << x << "," << y;
        return hand;
    };

    // The box is 34 square round (left + 37, top + 21): 20..53 across and
    // 4..37 down from the corner; the label starts 64 in.
    GUI_CheckButton check("OPTION_FULLSCREEN", Record, 3);
    check.SetRect(100, 100, 400, 142);
    EXPECT_TRUE(litAt(check, 137, 121));
    EXPECT_TRUE(litAt(check, 153, 121)) << "the box's last column";
    // The box's first pixel is 120,104 and its last column is 153, so 154 is already outside. 137
    // is the last row, and 138 is inside the button but outside the box.
    EXPECT_FALSE(litAt(check, 154, 121)) << "one right of the box";
    EXPECT_FALSE(litAt(check, 300, 121)) << "on the label";
    EXPECT_TRUE(litAt(check, 120, 104)) << "the box's first pixel";
    EXPECT_FALSE(litAt(check, 119, 104));
    EXPECT_FALSE(litAt(check, 120, 103));
    EXPECT_TRUE(litAt(check, 137, 137));
    EXPECT_FALSE(litAt(check, 137, 138)) << "below the box, still inside the button";
    // Where it lights is where a click ticks it, and nowhere else.
    for (const auto& [x, y] : {std::pair{153.0f, 121.0f}, {154.0f, 121.0f}, {300.0f, 121.0f}, {137.0f, 138.0f}}) {
        // ticked is read before the click so that its change is compared, not its value. The tick
        // state carries over from one point to the next.
        const bool lit = litAt(check, x, y);
        const bool before = check.ticked;
        EXPECT_EQ(lit, check.OnLeftClick(x, y)) << x << "," << y;
        EXPECT_EQ(lit, check.ticked != before) << x << "," << y;
    }
    // Slid from the box onto its label, it goes dark at once, and its
    // picture is the unlit one.
    EXPECT_TRUE(litAt(check, 137, 121));
    m_device->ClearDraws();
    check.Draw();
    // The draw count with the box lit, to compare with the unlit draw after sliding to 200,121 on
    // the label.
    const size_t litDraws = CountDraws();
    EXPECT_FALSE(litAt(check, 200, 121));
    m_device->ClearDraws();
    check.Draw();
    EXPECT_LT(CountDraws(), litDraws) << "the box's light is drawn only over the box";
    check.enabled = false;
    EXPECT_FALSE(litAt(check, 137, 121)) << "a disabled box takes no click";

    // A text button lights over its whole rectangle, while enabled.
    GUI_ButtonText text("OK", Record, 0);
    text.SetRect(500, 100, 600, 130);
    // A text button lights over x 500..599 and y 100..129; x 600 is its excluded right edge.
    EXPECT_TRUE(litAt(text, 500, 100));
    EXPECT_TRUE(litAt(text, 599, 129));
    EXPECT_FALSE(litAt(text, 600, 129));
    text.enabled = false;
    EXPECT_FALSE(litAt(text, 550, 115));

    // A tab already shown has nothing more to show.
    GUI_ButtonTab tab("TAB", Record, 0);
    tab.SetRect(500, 200, 600, 230);
    EXPECT_TRUE(litAt(tab, 550, 215));
    // Selecting the tab turns its light off even though the mouse is still over it.
    tab.selected = true;
    EXPECT_FALSE(litAt(tab, 550, 215));

    // Icon buttons and toggles draw their lit picture by the same test.
    GUI_IconButton icon(Record, 0, "button_close.dds", "button_close_h.dds");
    icon.SetRect(700, 100, 728, 128);
    EXPECT_TRUE(litAt(icon, 710, 110));
    icon.enabled = false;
    EXPECT_FALSE(litAt(icon, 710, 110));
    // The toggle handler is static and shared by every toggle, so it is set here and cleared at
    // the end.
    GUI_ToggleButton::SetToggleHandler(Record);
    GUI_ToggleButton toggle(1);
    toggle.SetRect(700, 200, 740, 240);
    EXPECT_TRUE(litAt(toggle, 720, 220));
    toggle.enabled = false;
    EXPECT_FALSE(litAt(toggle, 720, 220));
    GUI_ToggleButton::SetToggleHandler(nullptr);
}

TEST_F(ButtonsTest, CheckBoxLabelIsCutAtSixtyThreeCharacters)
{
    const std::string longKey(100, 'K');
    GUI_CheckButton check(longKey.c_str(), Record, 0);
    // A 100-character key gives a label of 63 characters.
    EXPECT_EQ(63u, check.GetLabel().size());
}

TEST_F(ButtonsTest, ToggleFlipsOnEveryPressAndCallsTheRegisteredHandler)
{
    GUI_ToggleButton::SetToggleHandler(Record);
    GUI_ToggleButton toggle(4);
    toggle.SetRect(0, 0, 32, 32);
    // Each press flips state and calls the handler with the toggle's own argument, 4.
    EXPECT_TRUE(toggle.OnLeftClick(5, 5));
    EXPECT_TRUE(toggle.state);
    EXPECT_TRUE(toggle.OnLeftClick(5, 5));
    EXPECT_FALSE(toggle.state);
    EXPECT_EQ((std::vector<std::intptr_t>{4, 4}), g_calls);
    toggle.enabled = false;
    // While disabled, the click is claimed but state stays false and no third call is made.
    EXPECT_TRUE(toggle.OnLeftClick(5, 5));
    EXPECT_FALSE(toggle.state);
    EXPECT_EQ(2u, g_calls.size());
    GUI_ToggleButton::SetToggleHandler(nullptr);
}

TEST_F(ButtonsTest, HoldButtonRepeatsEveryFrameWhileHeldOverIt)
{
    GUI_IconHoldButton hold(Record, 1, "gui_scrollup.dds", "gui_scrollup_h.dds");
    hold.SetRect(10, 10, 40, 40);
    MoveMouse(20, 20);
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftDown);
    // Clicking with the button down over it calls once and starts the hold. Each of the two Draws
    // that follow, while held and over it, calls again, making three.
    EXPECT_TRUE(hold.OnLeftClick(20, 20));
    EXPECT_TRUE(hold.IsHeld());
    hold.Draw();
    hold.Draw();
    EXPECT_EQ(3u, g_calls.size());

    // Moving off and drawing ends the hold without a call.
    MoveMouse(100, 100);
    hold.Draw();
    EXPECT_FALSE(hold.IsHeld());
    EXPECT_EQ(3u, g_calls.size());

    MoveMouse(20, 20);
    EXPECT_TRUE(hold.OnLeftClick(20, 20));
    // The click calls once more, making four. Releasing the button ends the hold at the next Draw
    // with no further call.
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
    hold.Draw();
    EXPECT_FALSE(hold.IsHeld());
    EXPECT_EQ(4u, g_calls.size());
}

TEST_F(ButtonsTest, TextButtonSixtyFourWideDrawsOnlyItsCaps)
{
    GUI_ButtonText narrow("OK", Record, 0);
    narrow.SetRect(0, 0, 64, 34);
    m_device->ClearDraws();
    narrow.Draw();
    // At 64 wide only the two caps are drawn, so there are two draw calls.
    EXPECT_EQ(2u, CountDraws());

    GUI_ButtonText wide("OK", Record, 0);
    wide.SetRect(100, 0, 300, 34);
    m_device->ClearDraws();
    wide.Draw();
    ASSERT_EQ(3u, CountDraws());
    // The middle spans from the left cap to the right cap.
    const auto& middle = m_device->GetDraws()[1].vertices;
    ASSERT_EQ(4u, middle.size());
    // At 200 wide the caps are 32 pixels each, so the middle runs from 100 + 32 = 132 to 300 - 32
    // = 268 and samples u from 0.5 to 0.75.
    EXPECT_FLOAT_EQ(132.0f, middle[0].x);
    EXPECT_FLOAT_EQ(268.0f, middle[1].x);
    EXPECT_FLOAT_EQ(0.5f, middle[0].u);
    EXPECT_FLOAT_EQ(0.75f, middle[1].u);
}

TEST_F(ButtonsTest, DisabledSkinsAreGreyAndTabsUseTheirSelectedSkin)
{
    GUI_ButtonTab tab("TAB", Record, 0);
    tab.SetRect(0, 0, 128, 34);
    tab.enabled = false;
    m_device->ClearDraws();
    tab.Draw();
    ASSERT_FALSE(m_device->GetDraws().empty());
    // The disabled tab's first draw is grey, 0xFF808080. Enabled and selected, it is white again.
    EXPECT_EQ(0xFF808080u, m_device->GetDraws()[0].vertices[0].colour);

    tab.enabled = true;
    tab.selected = true;
    m_device->ClearDraws();
    tab.Draw();
    ASSERT_FALSE(m_device->GetDraws().empty());
    EXPECT_EQ(0xFFFFFFFFu, m_device->GetDraws()[0].vertices[0].colour);
}

TEST_F(ButtonsTest, IconButtonFadesWhenDisabled)
{
    GUI_IconButton icon(Record, 0, "button_close.dds", "button_close_h.dds");
    icon.SetRect(0, 0, 28, 28);
    icon.enabled = false;
    m_device->ClearDraws();
    icon.Draw();
    ASSERT_EQ(1u, CountDraws());
    // The disabled icon is one draw whose alpha, the top 8 bits of the colour, is 32, and which
    // spans x 0 to 28.
    EXPECT_EQ(32u, m_device->GetDraws()[0].vertices[0].colour >> 24);
    EXPECT_FLOAT_EQ(0.0f, m_device->GetDraws()[0].vertices[0].x);
    EXPECT_FLOAT_EQ(28.0f, m_device->GetDraws()[0].vertices[3].x);
}

TEST_F(ButtonsTest, SubtleButtonBrightensWhileHovered)
{
    GUI_SubtleTextButton subtle("MORE", Record, 0);
    subtle.SetRect(0, 0, 100, 30);
    m_device->ClearDraws();
    subtle.Draw();
    ASSERT_FALSE(m_device->GetDraws().empty());
    // The draw is at alpha 0x20 when idle and 0x40 with hover set to 1. No Update runs, so hover
    // is taken as set.
    EXPECT_EQ(0x20FFFFFFu, m_device->GetDraws()[0].vertices[0].colour);
    subtle.hover = 1;
    m_device->ClearDraws();
    subtle.Draw();
    ASSERT_FALSE(m_device->GetDraws().empty());
    EXPECT_EQ(0x40FFFFFFu, m_device->GetDraws()[0].vertices[0].colour);
}

} // namespace
