#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GChangeCount.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessGraphicsDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;
int g_liveWindows = 0;

class TestWindow : public GUI_WindowBase {
public:
    TestWindow(std::string name, int l, int t, int r, int b, bool modal = false) : m_name(std::move(name)), m_modal(modal)
    {
        ++g_liveWindows;
        // As dialogs and menus: Escape closes them.
        closesOnEscape = modal;
        SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    }
    ~TestWindow() override
    {
        --g_liveWindows;
        g_events.push_back("deleted " + m_name);
    }
    void Draw() override
    {
        g_events.push_back("draw " + m_name);
        GUI_WindowBase::Draw();
    }
    bool IsModal() const override { return m_modal; }
    void OnSubjectGone() override { g_events.push_back("gone " + m_name); }
    void OnSubjectChanged() override
    {
        g_events.push_back("changed " + m_name);
        if (onChanged)
            onChanged();
    }
    std::function<void()> onChanged;
    void OnWheelUp() override { g_events.push_back("wheel " + m_name); }
    void OnDragEnd() override { g_events.push_back("dragend " + m_name); }

    // Registers as a dialog does: top of the z-order and, when modal, in the
    // list of windows that hold the input.
    TestWindow* Register()
    {
        GUI_WindowManager::GetInstance().AddWindow(this);
        if (m_modal)
            GUI_WindowManager::GetInstance().AddModal(this);
        return this;
    }

private:
    std::string m_name;
    bool m_modal;
};

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D3DEngine::GetInstance().Init(std::make_unique<HeadlessGraphicsDevice>(1024, 768));
        CInput::GetInstance().Init();
        CInput::GetInstance().SetInputBlocked(false);
        CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
        g_events.clear();
        g_liveWindows = 0;
    }
    void TearDown() override
    {
        GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
        EXPECT_TRUE(manager.GetTopLevelWindows().empty());
        EXPECT_TRUE(manager.GetModalWindows().empty());
        EXPECT_EQ(0u, manager.GetQueuedCount());
        EXPECT_EQ(nullptr, GUI_Cursor::GetInstance().GetDraggedWindow());
        EXPECT_EQ(0, g_liveWindows);
    }
    static void MoveMouse(float x, float y)
    {
        CInput::GetInstance().SetCursorPosition(x, y);
        CInput::GetInstance().Poll();
    }
    static void Click(float x, float y, bool expected = true)
    {
        MoveMouse(x, y);
        EXPECT_EQ(expected, GUI_WindowManager::GetInstance().DispatchClick());
    }
};

TEST_F(WindowManagerTest, ModalWindowSwallowsEveryClickOnTheScreen)
{
    TestWindow plain("plain", 500, 500, 700, 700);
    plain.Register();
    int clicks = 0;
    auto* button = new GUI_ButtonBase([](std::intptr_t arg) { ++*reinterpret_cast<int*>(arg); },
                                      reinterpret_cast<std::intptr_t>(&clicks));
    button->SetRect(550, 550, 600, 600);
    plain.AddButton(button);
    EXPECT_EQ(&plain, button->GetOwner());

    TestWindow dialog("dialog", 100, 100, 300, 300, true);
    dialog.Register();
    Click(560, 560);
    Click(5, 5);
    EXPECT_EQ(0, clicks);

    dialog.visible = false; // hidden modal still holds the input
    Click(560, 560);
    EXPECT_EQ(0, clicks);
}

TEST_F(WindowManagerTest, PlainWindowTakesClickInsideAndRisesToTheTop)
{
    TestWindow lower("lower", 0, 0, 200, 200);
    TestWindow upper("upper", 300, 300, 400, 400);
    lower.Register();
    upper.Register();
    Click(50, 50);
    EXPECT_EQ(&lower, GUI_WindowManager::GetInstance().GetTopLevelWindows().back());
    Click(250, 250, false);

    lower.swallowsClicks = false;
    lower.raisesOnClick = false;
    Click(50, 50, false);
}

// Windows that belong to another (the order column to the dialog it stands
// in, the ship box to the column) stay in front of it whatever raises it: a
// click on the owner anywhere brings them up with it, each in its order, and
// a plain companion of a dialog is drawn with the dialogs. The tie goes with
// either window, and never makes a ring.
TEST_F(WindowManagerTest, AWindowRaisedBringsTheWindowsThatBelongToItUpInFrontOfIt)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    TestWindow owner("owner", 0, 0, 400, 400);
    auto* column = new TestWindow("column", 20, 20, 120, 300);
    TestWindow box("box", 30, 200, 110, 290);
    TestWindow other("other", 300, 300, 500, 500);
    owner.Register();
    column->Register();
    box.Register();
    manager.KeepInFront(column, &owner);
    manager.KeepInFront(&box, column);
    other.Register();
    using Order = std::vector<GUI_WindowBase*>;
    // A click on an empty part of the owner, in front of nothing but it.
    Click(200, 100);
    EXPECT_EQ((Order{&other, &owner, column, &box}), manager.GetFrontOrder());
    // Raised by the screen, the column brings only its own box.
    manager.BringToFront(&other);
    manager.BringToFront(column);
    EXPECT_EQ((Order{&owner, &other, column, &box}), manager.GetFrontOrder());
    // Added again (a dialog moved to the top as it opens): the same.
    manager.RemoveWindow(&owner);
    manager.AddWindow(&owner);
    EXPECT_EQ((Order{&other, &owner, column, &box}), manager.GetFrontOrder());
    // Tied while below its owner, it comes up at once.
    manager.KeepInFront(&other, &box);
    EXPECT_EQ((Order{&owner, column, &box, &other}), manager.GetFrontOrder());
    manager.KeepInFront(&other, nullptr);
    // No ring: the owner cannot belong to what belongs to it.
    manager.KeepInFront(&owner, &box);
    EXPECT_EQ(manager.GetOwnerOf(&owner), nullptr);
    Click(200, 100);
    EXPECT_EQ((Order{&other, &owner, column, &box}), manager.GetFrontOrder());

    // A plain companion of a dialog is drawn in front of it, above plain windows.
    TestWindow dialog("dialog", 0, 0, 100, 100, true);
    manager.AddWindow(&dialog);
    manager.KeepInFront(&other, &dialog);
    g_events.clear();
    manager.DrawWindows();
    EXPECT_EQ((std::vector<std::string>{"draw owner", "draw column", "draw box", "draw dialog", "draw other"}),
              g_events);

    // The tie goes with the window.
    delete column;
    EXPECT_EQ(manager.GetOwnerOf(&box), nullptr);
    Click(200, 100);
    EXPECT_EQ((Order{&box, &owner, &dialog, &other}), manager.GetFrontOrder());
}

TEST_F(WindowManagerTest, HiddenWindowRefusesClicksInside)
{
    TestWindow window("w", 0, 0, 200, 200);
    window.visible = false;
    EXPECT_FALSE(window.OnLeftClick(10, 10));
    EXPECT_FALSE(window.OnRightClick(10, 10));
}

TEST_F(WindowManagerTest, UpperOverlappingWindowTakesClickAndHover)
{
    TestWindow lower("lower", 0, 0, 200, 200);
    TestWindow upper("upper", 100, 100, 300, 300);
    lower.Register();
    upper.Register();
    auto* lowerButton = new GUI_ButtonBase(nullptr, 0);
    auto* upperButton = new GUI_ButtonBase(nullptr, 0);
    lowerButton->SetRect(120, 120, 180, 180);
    upperButton->SetRect(120, 120, 180, 180);
    lower.AddButton(lowerButton);
    upper.AddButton(upperButton);

    MoveMouse(150, 150);
    GUI_WindowManager::GetInstance().UpdateWindows();
    EXPECT_EQ(1, upperButton->hover);
    EXPECT_EQ(0, lowerButton->hover);
    EXPECT_EQ(&upper, GUI_WindowManager::GetInstance().GetWindowUnderMouse());

    Click(150, 150);
    EXPECT_EQ(&upper, GUI_WindowManager::GetInstance().GetTopLevelWindows().back());

    MoveMouse(50, 50);
    GUI_WindowManager::GetInstance().UpdateWindows();
    EXPECT_EQ(0, upperButton->hover);
    EXPECT_EQ(&lower, GUI_WindowManager::GetInstance().GetWindowUnderMouse());
}

TEST_F(WindowManagerTest, ButtonsLoseTheirHoverWhenCoveredOrWhenAModalOpens)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    TestWindow panel("panel", 0, 0, 200, 200);
    panel.Register();
    auto* button = new GUI_ButtonBase(nullptr, 0);
    button->SetRect(20, 20, 80, 80);
    panel.AddButton(button);
    MoveMouse(50, 50);
    manager.UpdateWindows();
    ASSERT_EQ(1, button->hover);

    {
        // A plain window opened over the button takes the mouse.
        TestWindow cover("cover", 0, 0, 100, 100);
        cover.Register();
        manager.UpdateWindows();
        EXPECT_EQ(0, button->hover);
        manager.RemoveWindow(&cover);
    }
    manager.UpdateWindows();
    ASSERT_EQ(1, button->hover);

    // A question away from the mouse holds the input: the panel waits unlit.
    TestWindow question("question", 500, 500, 700, 600, true);
    question.Register();
    manager.UpdateWindows();
    EXPECT_EQ(0, button->hover);
    manager.RemoveModal(&question);
    manager.RemoveWindow(&question);
    manager.RemoveWindow(&panel);
}

// A row of a list: lights, asks for the hand and plays its hover sound
// only when the window manager lets its window answer the pointer.
class TestRow : public GUI_WindowBase {
public:
    TestRow(int l, int t, int r, int b)
    {
        SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    }
    void Update() override
    {
        GUI_WindowBase::Update();
        lit = HasPointer();
        if (lit)
            GUI_Cursor::GetInstance().SetHand();
        if (lit && !m_wasLit)
            ++sounds;
        m_wasLit = lit;
    }
    void ClearHover() override
    {
        GUI_WindowBase::ClearHover();
        lit = m_wasLit = false;
    }
    bool lit = false;
    int sounds = 0;

private:
    bool m_wasLit = false;
};

TEST_F(WindowManagerTest, ACoveredWindowTakesNoHoverHandOrSoundWhatTheWindowInFrontHasIsItsOwn)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    GUI_Cursor& cursor = GUI_Cursor::GetInstance();
    TestWindow list("list", 0, 0, 400, 400);
    list.Register();
    auto* row = new TestRow(10, 10, 390, 40);
    list.AddChild(row);
    auto frame = [&] {
        cursor.SetArrow();
        manager.UpdateWindows();
    };
    MoveMouse(200, 25);
    frame();
    ASSERT_TRUE(row->lit);
    ASSERT_EQ(GUI_Cursor::kHand, cursor.GetKind());
    ASSERT_EQ(1, row->sounds);

    // A plain window over the row's right end: the row under it is inert,
    // the rest of the row still answers.
    TestWindow cover("cover", 300, 0, 500, 100);
    cover.Register();
    auto* coverRow = new TestRow(300, 10, 500, 40);
    cover.AddChild(coverRow);
    MoveMouse(250, 25);
    frame();
    EXPECT_TRUE(row->lit);
    MoveMouse(310, 25);
    frame();
    EXPECT_FALSE(row->lit);
    EXPECT_TRUE(coverRow->lit) << "the window in front keeps what is its own";
    EXPECT_EQ(1, row->sounds);
    MoveMouse(301, 99);
    frame();
    EXPECT_FALSE(row->lit);
    EXPECT_FALSE(manager.MayHover(row));
    EXPECT_FALSE(manager.MayHover(nullptr)) << "what lies in no window is beneath every window";
    EXPECT_EQ(GUI_Cursor::kArrow, cursor.GetKind());
    // One pixel past the cover's edge the row answers again.
    MoveMouse(299, 25);
    frame();
    EXPECT_TRUE(row->lit);
    EXPECT_EQ(2, row->sounds);
    EXPECT_EQ(GUI_Cursor::kHand, cursor.GetKind());
    manager.RemoveWindow(&cover);

    // A question far from the pointer holds the input: nothing else
    // answers, whatever lies under the pointer; its own rows do.
    TestWindow question("question", 600, 500, 800, 600, true);
    question.Register();
    auto* answer = new TestRow(610, 510, 790, 540);
    question.AddChild(answer);
    MoveMouse(200, 25);
    frame();
    EXPECT_FALSE(row->lit);
    EXPECT_EQ(GUI_Cursor::kArrow, cursor.GetKind());
    EXPECT_EQ(2, row->sounds);
    EXPECT_TRUE(manager.MayHover(answer));
    EXPECT_FALSE(manager.MayHover(row));
    EXPECT_FALSE(manager.MayHover(nullptr));
    MoveMouse(700, 525);
    frame();
    EXPECT_TRUE(answer->lit);
    EXPECT_EQ(GUI_Cursor::kHand, cursor.GetKind());
    manager.RemoveModal(&question);
    manager.RemoveWindow(&question);
    MoveMouse(200, 25);
    frame();
    EXPECT_TRUE(row->lit);
    manager.RemoveWindow(&list);
}

TEST_F(WindowManagerTest, AButtonUnderAWindowInFrontShowsNoHandNorTooltip)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    GUI_Cursor& cursor = GUI_Cursor::GetInstance();
    TestWindow panel("panel", 0, 0, 200, 200);
    panel.Register();
    auto* button = new GUI_ButtonBase(nullptr, 0);
    button->SetRect(20, 20, 180, 180);
    button->SetTooltipString("tip", 0);
    panel.AddButton(button);
    TestWindow cover("cover", 100, 0, 300, 200);
    cover.Register();
    MoveMouse(150, 100);
    cursor.SetArrow();
    manager.UpdateWindows();
    EXPECT_EQ(0, button->hover);
    EXPECT_EQ(GUI_Cursor::kArrow, cursor.GetKind());
    EXPECT_EQ(0.0f, button->GetTooltip()->visibility);
    MoveMouse(99, 100);
    cursor.SetArrow();
    manager.UpdateWindows();
    EXPECT_EQ(1, button->hover);
    EXPECT_EQ(GUI_Cursor::kHand, cursor.GetKind());
    manager.RemoveWindow(&cover);
    manager.RemoveWindow(&panel);
}

// The battle's speed buttons belong to the strip beside the mini-map but sit
// on the mini-map's top edge, outside the strip: the mini-map behind claims
// the pointer there, and the button in front still lights, shows the hand
// and may be drawn lit; a window in front of the strip covers it again.
TEST_F(WindowManagerTest, AControlBeyondItsWindowsEdgeAnswersOverAWindowBehindButNotUnderOneInFront)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    GUI_Cursor& cursor = GUI_Cursor::GetInstance();
    TestWindow map("map", 0, 600, 170, 768);
    map.Register();
    TestWindow strip("strip", 170, 633, 197, 768);
    strip.Register();
    auto* faster = new GUI_ButtonBase(nullptr, 0);
    faster->SetRect(145, 603, 165, 623);
    strip.AddButton(faster);
    auto frame = [&] {
        cursor.SetArrow();
        manager.UpdateWindows();
    };
    MoveMouse(155, 610);
    frame();
    EXPECT_EQ(&map, manager.GetWindowUnderMouse());
    EXPECT_EQ(1, faster->hover);
    EXPECT_EQ(GUI_Cursor::kHand, cursor.GetKind());
    EXPECT_TRUE(faster->HasPointer()) << "drawn lit after the map behind has claimed the pointer";
    EXPECT_FALSE(manager.IsCovered(&strip));
    EXPECT_TRUE(manager.IsCovered(nullptr)) << "a screen's own button lies beneath the map";

    // The map raised in front of the strip covers the button.
    manager.BringToFront(&map);
    frame();
    EXPECT_EQ(0, faster->hover);
    EXPECT_FALSE(faster->HasPointer());
    EXPECT_EQ(GUI_Cursor::kArrow, cursor.GetKind());
    manager.BringToFront(&strip);
    frame();
    ASSERT_EQ(1, faster->hover);

    // A window in front of the strip over the button covers it.
    {
        TestWindow inspector("inspector", 100, 590, 300, 700);
        inspector.Register();
        frame();
        EXPECT_EQ(&inspector, manager.GetWindowUnderMouse());
        EXPECT_EQ(0, faster->hover);
        EXPECT_FALSE(faster->HasPointer());
        EXPECT_EQ(GUI_Cursor::kArrow, cursor.GetKind());
        manager.RemoveWindow(&inspector);
    }
    frame();
    EXPECT_EQ(1, faster->hover);

    // Within one window the panes keep the old rule: a claim by another
    // pane covers a pane, the window a pane sits in does not.
    auto* left = new TestWindow("left", 0, 650, 80, 768);
    auto* right = new TestWindow("right", 80, 650, 170, 768);
    map.AddChild(left);
    map.AddChild(right);
    MoveMouse(40, 700);
    frame();
    EXPECT_EQ(&map, manager.GetWindowUnderMouse());
    manager.ClearMouseOver();
    manager.SetMouseOverWindow(left);
    EXPECT_FALSE(manager.IsCovered(left));
    EXPECT_TRUE(manager.IsCovered(right));
    EXPECT_TRUE(manager.IsCovered(&map));
    EXPECT_FALSE(manager.IsCovered(&strip));
    // A claim from behind does not take the pointer from the window in front.
    manager.SetMouseOverWindow(&strip);
    manager.SetMouseOverWindow(left);
    EXPECT_EQ(&strip, manager.GetWindowUnderMouse());
    manager.RemoveWindow(&strip);
    manager.RemoveWindow(&map);
}

// A dialog is drawn in front of a plain window raised after it; where they
// overlap, the hover and the click are the dialog's.
TEST_F(WindowManagerTest, TheWindowDrawnInFrontTakesTheHoverAndTheClick)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    // A dialog that does not hold the input, and a plain window over it in
    // the z-order.
    TestWindow front("front", 100, 100, 300, 300, true);
    TestWindow plain("plain", 150, 150, 400, 400);
    manager.AddWindow(&front);
    plain.Register();
    auto pressed = [](std::intptr_t name) { g_events.push_back(std::string("pressed ") + reinterpret_cast<const char*>(name)); };
    auto* frontButton = new GUI_ButtonBase(pressed, reinterpret_cast<std::intptr_t>("front"));
    auto* plainButton = new GUI_ButtonBase(pressed, reinterpret_cast<std::intptr_t>("plain"));
    frontButton->SetRect(160, 160, 200, 200);
    plainButton->SetRect(160, 160, 200, 200);
    front.AddButton(frontButton);
    plain.AddButton(plainButton);
    MoveMouse(170, 170);
    manager.UpdateWindows();
    EXPECT_EQ(&front, manager.GetWindowUnderMouse());
    EXPECT_EQ(1, frontButton->hover);
    EXPECT_EQ(0, plainButton->hover);
    EXPECT_GT(manager.FrontRank(&front), manager.FrontRank(&plain));
    EXPECT_EQ((std::vector<GUI_WindowBase*>{&plain, &front}), manager.GetFrontOrder());
    // Past the dialog's edge the plain window has it.
    MoveMouse(300, 170);
    manager.UpdateWindows();
    EXPECT_EQ(&plain, manager.GetWindowUnderMouse());
    MoveMouse(299, 170);
    manager.UpdateWindows();
    EXPECT_EQ(&front, manager.GetWindowUnderMouse());

    g_events.clear();
    Click(170, 170);
    EXPECT_EQ((std::vector<std::string>{"pressed front"}), g_events);
    EXPECT_EQ(&front, manager.GetTopLevelWindows().back());
    manager.RemoveWindow(&plain);
    manager.RemoveWindow(&front);
    EXPECT_EQ(-1, manager.FrontRank(&front));
    EXPECT_EQ(-2, manager.FrontRank(nullptr));
}

// A planet's panel (a dialog) and then its shipyard (a plain window that
// Escape closes) side by side: the shipyard, opened last, closes first.
// Where a window that Escape closes is drawn over part of another, the one
// in front goes first, however the two were opened; a window holding the
// input goes before any other.
TEST_F(WindowManagerTest, EscapeClosesTheWindowOpenedLastUnlessAnotherIsDrawnOverIt)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    auto* panel = new TestWindow("panel", 674, 200, 1024, 500, true);
    manager.AddWindow(panel);
    auto* yard = new TestWindow("yard", 0, 75, 440, 692);
    yard->closesOnEscape = true;
    yard->Register();
    EXPECT_EQ(yard, manager.GetTopClosable());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted yard"}), g_events);
    EXPECT_EQ(panel, manager.GetTopClosable());

    // Edge to edge they do not overlap; one pixel more and the panel, drawn
    // in front, hides part of the yard and goes first.
    yard = new TestWindow("yard2", 234, 75, 674, 692);
    yard->closesOnEscape = true;
    yard->Register();
    EXPECT_EQ(yard, manager.GetTopClosable());
    yard->SetRect(235, 75, 675, 692);
    EXPECT_EQ(panel, manager.GetTopClosable());
    // Raised, the panel is both opened last and in front.
    manager.BringToFront(panel);
    EXPECT_EQ(panel, manager.GetTopClosable());

    // A question holding the input goes first, whatever is above it.
    auto* question = (new TestWindow("question", 400, 300, 600, 400, true))->Register();
    manager.BringToFront(yard);
    EXPECT_EQ(question, manager.GetTopClosable());
    g_events.clear();
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted question", "deleted panel", "deleted yard2"}), g_events);
    EXPECT_FALSE(manager.CloseTopModal());
}

TEST_F(WindowManagerTest, EscapeClosesTheTopmostWindowThatEscapeClosesAndNothingBehindIt)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    // A list kept beside the map: not modal, but Escape puts it away.
    auto* list = new TestWindow("list", 0, 0, 100, 100);
    list->closesOnEscape = true;
    list->Register();
    // A panel of the screen: Escape is the screen's.
    auto* panel = new TestWindow("panel", 0, 0, 100, 100, true);
    panel->closesOnEscape = false;
    panel->Register();
    auto* plain = (new TestWindow("plain", 0, 0, 100, 100))->Register();
    EXPECT_EQ(list, manager.GetTopClosable());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted list"}), g_events);
    EXPECT_EQ(nullptr, manager.GetTopClosable());
    EXPECT_FALSE(manager.CloseTopModal()) << "the panel and the plain window stay: the key is the screen's";

    // A dialog opened under a raised plain list is still drawn over it, so
    // it is the one the first Escape closes.
    list = new TestWindow("list2", 0, 0, 100, 100);
    list->closesOnEscape = true;
    auto* dialog = (new TestWindow("dialog", 0, 0, 100, 100, true))->Register();
    list->Register();
    EXPECT_EQ(dialog, manager.GetTopClosable());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ("deleted dialog", g_events.back());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ("deleted list2", g_events.back());
    // A hidden window is not the one the player sees on top.
    list = new TestWindow("hidden", 0, 0, 100, 100);
    list->closesOnEscape = true;
    list->visible = false;
    list->Register();
    EXPECT_FALSE(manager.CloseTopModal());
    delete list;
    delete plain;
    delete panel;
}

TEST_F(WindowManagerTest, DialogsAreDrawnAbovePlainWindowsWhateverTheZOrder)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    TestWindow dialog("dialog", 0, 0, 100, 100, true);
    TestWindow plain("plain", 0, 0, 100, 100);
    TestWindow hidden("hidden", 0, 0, 100, 100);
    manager.AddWindow(&dialog);
    plain.Register();
    hidden.Register();
    hidden.visible = false;
    manager.DrawWindows();
    EXPECT_EQ((std::vector<std::string>{"draw plain", "draw dialog"}), g_events);

    // A window holding the input stays drawn over a dialog raised after it,
    // where it takes the clicks: the draw follows the clicks' order.
    TestWindow held("held", 0, 0, 100, 100, true);
    held.Register();
    manager.BringToFront(&dialog);
    manager.BringToFront(&plain);
    g_events.clear();
    manager.DrawWindows();
    EXPECT_EQ((std::vector<std::string>{"draw plain", "draw dialog", "draw held"}), g_events);
    EXPECT_EQ((std::vector<GUI_WindowBase*>{&hidden, &plain, &dialog, &held}), manager.GetFrontOrder());
}

TEST_F(WindowManagerTest, EscapeClosesTheTopmostModalFirst)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    EXPECT_FALSE(manager.CloseTopModal());
    (new TestWindow("older", 0, 0, 100, 100, true))->Register();
    (new TestWindow("newer", 50, 50, 150, 150, true))->Register();
    EXPECT_TRUE(manager.IsModalOpen());
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted newer"}), g_events);
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted newer", "deleted older"}), g_events);
    EXPECT_FALSE(manager.IsModalOpen());
    EXPECT_FALSE(manager.CloseTopModal());
}

TEST_F(WindowManagerTest, EscapeFollowsTheZOrderWhenAnOlderDialogWasRaised)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    auto* older = (new TestWindow("older", 0, 0, 100, 100, true))->Register();
    (new TestWindow("newer", 200, 200, 300, 300, true))->Register();
    manager.BringToFront(older);
    EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted older"}), g_events);
    EXPECT_TRUE(manager.CloseTopModal());
}

TEST_F(WindowManagerTest, WheelPrefersADialogUnderTheMouseOverAHigherPlainWindow)
{
    TestWindow dialog("dialog", 0, 0, 200, 200, true);
    TestWindow plain("plain", 0, 0, 200, 200);
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    manager.AddWindow(&dialog);
    plain.Register();
    MoveMouse(100, 100);
    manager.DispatchWheelUp();
    MoveMouse(500, 500);
    manager.DispatchWheelUp();
    EXPECT_EQ((std::vector<std::string>{"wheel dialog"}), g_events);

    dialog.visible = false;
    MoveMouse(100, 100);
    manager.DispatchWheelUp();
    EXPECT_EQ((std::vector<std::string>{"wheel dialog", "wheel plain"}), g_events);
}

TEST_F(WindowManagerTest, WheelGoesToTheWindowHoldingTheInputWhereverTheMouseIs)
{
    TestWindow first("first", 0, 0, 100, 100, true);
    TestWindow second("second", 0, 0, 100, 100, true);
    first.Register();
    second.Register();
    MoveMouse(900, 700);
    GUI_WindowManager::GetInstance().DispatchWheelUp();
    EXPECT_EQ((std::vector<std::string>{"wheel second"}), g_events);
}

TEST_F(WindowManagerTest, DraggingMovesTheWindowAndItsChildElements)
{
    TestWindow window("drag", 100, 100, 300, 250);
    window.draggable = true;
    window.Register();
    GUI_BaseElement label;
    label.SetRect(110, 120, 160, 140);
    window.AddChildElement(&label);

    MoveMouse(150, 110);
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftDown);
    GUI_WindowManager::GetInstance().UpdateWindows();
    EXPECT_TRUE(window.IsDragging());
    EXPECT_EQ(&window, GUI_Cursor::GetInstance().GetDraggedWindow());

    MoveMouse(180, 110);
    GUI_WindowManager::GetInstance().UpdateWindows();
    EXPECT_EQ(130, window.left);
    EXPECT_EQ(100, window.top);
    EXPECT_EQ(200, window.width);
    EXPECT_EQ(150, window.height);
    EXPECT_EQ(330, window.right);
    EXPECT_EQ(140, label.left);
    EXPECT_EQ(50, label.width);

    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
    GUI_WindowManager::GetInstance().UpdateWindows();
    EXPECT_FALSE(window.IsDragging());
    EXPECT_EQ(nullptr, GUI_Cursor::GetInstance().GetDraggedWindow());
    EXPECT_EQ((std::vector<std::string>{"dragend drag"}), g_events);
    window.RemoveChildElement(&label);
}

// What the pointer carries goes with it whatever window it passes over: a
// bar of its own window (a pane that claims the pointer), a plain window in
// front, a dialog opened meanwhile; let go over any of them, the carried
// window hears of it once.
TEST_F(WindowManagerTest, ACarriedWindowFollowsThePointerOverEveryWindowInItsWay)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    TestWindow map("map", 0, 0, 1024, 768);
    map.swallowsClicks = false;
    map.Register();
    auto* bar = new TestWindow("bar", 100, 0, 900, 45);
    map.AddChild(bar);
    auto* icon = new TestWindow("icon", 500, 400, 540, 440);
    icon->draggable = true;
    map.AddChild(icon);
    TestWindow side("side", 0, 200, 200, 500);
    side.Register();

    MoveMouse(510, 410);
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftDown);
    manager.UpdateWindows();
    ASSERT_TRUE(icon->IsDragging());
    ASSERT_EQ(icon, GUI_Cursor::GetInstance().GetDraggedWindow());

    const auto carriedTo = [&](float x, float y) {
        MoveMouse(x, y);
        manager.UpdateWindows();
        EXPECT_EQ(static_cast<int>(x) - 10, icon->left) << "at (" << x << "," << y << ")";
        EXPECT_EQ(static_cast<int>(y) - 10, icon->top) << "at (" << x << "," << y << ")";
    };
    carriedTo(520, 2);
    carriedTo(2, 300);
    EXPECT_EQ(&side, manager.GetWindowUnderMouse()) << "the window in front has the pointer";
    {
        TestWindow dialog("dialog", 300, 300, 700, 600, true);
        dialog.Register();
        carriedTo(400, 350);
        manager.RemoveModal(&dialog);
        manager.RemoveWindow(&dialog);
    }
    carriedTo(1022, 766);

    // Let go over the bar: the drag ends there, told once.
    carriedTo(520, 2);
    g_events.clear();
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
    manager.UpdateWindows();
    manager.UpdateWindows();
    EXPECT_FALSE(icon->IsDragging());
    EXPECT_EQ(nullptr, GUI_Cursor::GetInstance().GetDraggedWindow());
    EXPECT_EQ((std::vector<std::string>{"dragend icon"}), g_events);
    EXPECT_EQ(510, icon->left) << "left where it was let go";
    manager.RemoveWindow(&side);
    manager.RemoveWindow(&map);
}

TEST_F(WindowManagerTest, DestroyedDraggedWindowIsForgottenByTheCursor)
{
    auto* window = new TestWindow("drag", 0, 0, 100, 100);
    MoveMouse(10, 10);
    window->StartDrag();
    EXPECT_EQ(window, GUI_Cursor::GetInstance().GetDraggedWindow());
    delete window;
    EXPECT_EQ(nullptr, GUI_Cursor::GetInstance().GetDraggedWindow());
}

TEST_F(WindowManagerTest, CloseButtonFreesItsDialogOnlyAfterTheClickDispatch)
{
    auto* dialog = (new TestWindow("dialog", 100, 100, 400, 300, true))->Register();
    auto* close = new GUI_CloseButton();
    close->SetRect(364, 108, 392, 136);
    dialog->AddButton(close);
    auto* child = new TestWindow("child", 120, 150, 200, 200);
    dialog->AddChild(child);
    GUI_Tutorial::GetInstance().AllowButton(close);
    GUI_Tutorial::GetInstance().AllowButton(dialog);

    Click(370, 120);
    EXPECT_EQ(0, g_liveWindows);
    EXPECT_EQ((std::vector<std::string>{"deleted dialog", "deleted child"}), g_events);
    EXPECT_TRUE(GUI_Tutorial::GetInstance().GetAllowedElements().empty());
}

struct CloseRequest {
    GUI_WindowBase* self = nullptr;
    GUI_WindowBase* other = nullptr;
    bool selfAliveDuringCallback = false;
};

TEST_F(WindowManagerTest, AnswerThatClosesItselfAndAnotherWindowIsSafeDuringDispatch)
{
    CloseRequest request;
    auto* other = (new TestWindow("other", 0, 0, 500, 500, true))->Register();
    auto* dialog = (new TestWindow("question", 100, 100, 300, 300, true))->Register();
    request.self = dialog;
    request.other = other;
    auto* yes = new GUI_ButtonBase(
        [](std::intptr_t arg) {
            auto* req = reinterpret_cast<CloseRequest*>(arg);
            GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
            manager.CloseWindow(req->self);
            manager.CloseWindow(req->self); // twice: still one deletion
            manager.CloseWindow(req->other);
            req->selfAliveDuringCallback = g_liveWindows == 2;
        },
        reinterpret_cast<std::intptr_t>(&request));
    yes->SetRect(150, 250, 250, 280);
    dialog->AddButton(yes);

    Click(200, 260);
    EXPECT_TRUE(request.selfAliveDuringCallback);
    EXPECT_EQ(0, g_liveWindows);
}

TEST_F(WindowManagerTest, ChildButtonClosingItsParentDuringTheWalkIsSafe)
{
    auto* panel = (new TestWindow("panel", 0, 0, 400, 400))->Register();
    auto* child = new TestWindow("child", 10, 10, 200, 200);
    panel->AddChild(child);
    auto* button = new GUI_ButtonBase(
        [](std::intptr_t arg) {
            GUI_WindowManager::GetInstance().CloseWindow(reinterpret_cast<GUI_WindowBase*>(arg));
        },
        reinterpret_cast<std::intptr_t>(panel));
    button->SetRect(20, 20, 60, 60);
    child->AddButton(button);
    Click(30, 30);
    EXPECT_EQ(0, g_liveWindows);
}

TEST_F(WindowManagerTest, EscapeTwiceInsideOneDispatchClosesTwoDifferentDialogs)
{
    (new TestWindow("older", 0, 0, 100, 100, true))->Register();
    auto* newer = (new TestWindow("newer", 200, 200, 400, 400, true))->Register();
    auto* button = new GUI_ButtonBase(
        [](std::intptr_t) {
            GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
            EXPECT_TRUE(manager.CloseTopModal());
            EXPECT_TRUE(manager.CloseTopModal());
            EXPECT_FALSE(manager.CloseTopModal());
            EXPECT_EQ(2, g_liveWindows); // both wait for the end of the click
        },
        0);
    button->SetRect(250, 250, 300, 300);
    newer->AddButton(button);
    Click(260, 260);
    EXPECT_EQ(0, g_liveWindows);
    EXPECT_EQ((std::vector<std::string>{"deleted newer", "deleted older"}), g_events);
}

TEST_F(WindowManagerTest, QueuedWindowDeletedByItsOwnerIsForgottenByTheQueue)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    auto* window = (new TestWindow("w", 0, 0, 10, 10))->Register();
    manager.QueueDelete(window);
    manager.QueueDelete(window);
    EXPECT_EQ(1u, manager.GetQueuedCount());
    delete window;
    EXPECT_EQ(0u, manager.GetQueuedCount());
    manager.UpdateWindows();
    EXPECT_EQ(0, g_liveWindows);

    auto* parent = (new TestWindow("parent", 0, 0, 10, 10))->Register();
    auto* child = new TestWindow("child", 0, 0, 5, 5);
    parent->AddChild(child);
    manager.QueueDelete(parent);
    manager.QueueDelete(child); // goes with its parent first
    manager.UpdateWindows();
    EXPECT_EQ(0, g_liveWindows);
}

TEST_F(WindowManagerTest, ClicksDuringTheScreenFadeReachNoWindow)
{
    TestWindow window("w", 0, 0, 200, 200);
    window.Register();
    CInput::GetInstance().SetInputBlocked(true);
    Click(500, 500, true);
    CInput::GetInstance().SetInputBlocked(false);
    Click(500, 500, false);
}

TEST_F(WindowManagerTest, RightClicksGoToChildWindowsOnly)
{
    struct RightWindow : TestWindow {
        using TestWindow::TestWindow;
        bool OnRightClick(float x, float y) override { return Contains(x, y); }
    };
    TestWindow parent("parent", 0, 0, 300, 300);
    parent.Register();
    auto* child = new RightWindow("child", 10, 10, 50, 50);
    parent.AddChild(child);
    MoveMouse(20, 20);
    EXPECT_TRUE(GUI_WindowManager::GetInstance().DispatchRightClick());
    MoveMouse(200, 200);
    EXPECT_FALSE(GUI_WindowManager::GetInstance().DispatchRightClick());
    parent.DeleteChildren();
    EXPECT_TRUE(parent.GetChildren().empty());
}

} // namespace

namespace {
struct Subject {
    GLifetime lifetime;
};
} // namespace

// A window that follows a thing is hidden, told and deleted by the first
// walk after the thing goes, before any draw, click or wheel reaches it; a
// pane's subject closes the window it sits in; windows following nothing, or
// something else, stay.
TEST_F(WindowManagerTest, AWindowClosesBeforeItActsAgainOnceWhatItFollowsIsGone)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    auto fleet = std::make_unique<Subject>();
    auto ship = std::make_unique<Subject>();
    auto* details = (new TestWindow("details", 0, 0, 200, 200))->Register();
    details->Follow(GWatch<Subject>(fleet.get()));
    auto* log = (new TestWindow("log", 300, 0, 500, 200, true))->Register();
    auto* pane = new TestWindow("pane", 310, 10, 400, 100);
    log->AddChild(pane);
    pane->Follow(ship->lifetime);
    TestWindow other("other", 600, 0, 700, 200);
    other.Register();
    other.Follow(GWatch<Subject>(ship.get()));
    other.StopFollowing();
    EXPECT_FALSE(details->HasLostSubject());
    EXPECT_FALSE(log->HasLostSubject());

    fleet.reset();
    EXPECT_TRUE(details->HasLostSubject());
    g_events.clear();
    manager.DrawWindows();
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone details", "deleted details", "draw other", "draw log"}));

    // Freed through its pane, the log never sees the click or the wheel meant for it.
    ship.reset();
    g_events.clear();
    Click(350, 50, false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone log", "deleted log", "deleted pane"}));
    g_events.clear();
    manager.DispatchWheelUp();
    manager.UpdateWindows();
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(manager.GetTopLevelWindows(), std::vector<GUI_WindowBase*>{&other});
    EXPECT_EQ(1, g_liveWindows);

    // Inside a walk the window is hidden and told at once, and goes when the walk ends.
    auto planet = std::make_unique<Subject>();
    auto* yard = (new TestWindow("yard", 0, 0, 100, 100))->Register();
    yard->Follow(planet->lifetime);
    planet->lifetime.End();
    g_events.clear();
    {
        GUI_WindowManager::BusyScope walk(manager);
        EXPECT_FALSE(manager.CloseTopModal()) << "Escape finds no dialog once the yard has gone";
        EXPECT_FALSE(yard->visible);
        EXPECT_TRUE(manager.IsQueuedForDelete(yard));
        manager.CloseWindowsWithoutSubject();
        EXPECT_EQ(g_events, std::vector<std::string>{"gone yard"}) << "told once";
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone yard", "deleted yard"}));
}

// A window that follows a count of changes is told once of whatever changed
// since it was last told, before the next update, draw, click or wheel step
// reaches it; not while nothing changed; a window that follows nothing hears
// nothing. A refresh that itself changes the count is told again at the next
// walk, not over and over in this one. A gone window is closed, not told.
TEST_F(WindowManagerTest, AWindowIsToldOnceOfTheChangesBeforeItActsAgain)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    GChangeCount campaign;
    auto* rows = (new TestWindow("rows", 0, 0, 100, 100))->Register();
    rows->FollowChanges(campaign);
    auto* other = (new TestWindow("other", 200, 0, 300, 100))->Register();
    g_events.clear();
    manager.DrawWindows();
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw rows", "draw other"}));

    campaign.Note();
    campaign.Note();
    EXPECT_TRUE(rows->HasChangedSubject());
    EXPECT_FALSE(other->HasChangedSubject());
    g_events.clear();
    manager.DrawWindows();
    EXPECT_EQ(g_events, (std::vector<std::string>{"changed rows", "draw rows", "draw other"})) << "two changes, told once";
    g_events.clear();
    manager.UpdateWindows();
    manager.DrawWindows();
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw rows", "draw other"}));

    campaign.Note();
    g_events.clear();
    Click(50, 50);
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "changed rows") << "before the click reaches it";
    campaign.Note();
    g_events.clear();
    manager.DispatchWheelUp();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "changed rows");

    // Its refresh changes what it follows: once this walk, again the next.
    rows->onChanged = [&] { campaign.Note(); };
    campaign.Note();
    g_events.clear();
    manager.UpdateWindows();
    EXPECT_EQ(g_events, std::vector<std::string>{"changed rows"});
    g_events.clear();
    manager.UpdateWindows();
    EXPECT_EQ(g_events, std::vector<std::string>{"changed rows"});
    rows->onChanged = nullptr;

    // The count gone with its owner: nothing more to hear.
    auto owned = std::make_unique<GChangeCount>();
    other->FollowChanges(*owned);
    owned->Note();
    EXPECT_TRUE(other->HasChangedSubject());
    owned.reset();
    EXPECT_FALSE(other->HasChangedSubject());

    // A window whose subject went is closed and not told of a change.
    auto fleet = std::make_unique<Subject>();
    rows->Follow(fleet->lifetime);
    fleet.reset();
    campaign.Note();
    g_events.clear();
    manager.DrawWindows();
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone rows", "deleted rows", "draw other"}));
    manager.CloseWindow(other);
}

// Every listed window lies on the screen, whatever put it past an edge: it
// is moved back the least distance, its panes with it; one larger than the
// screen keeps its top-left corner (title, close button) on it.
TEST_F(WindowManagerTest, EveryListedWindowIsKeptOnTheScreen)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    struct Case {
        const char* what;
        GRect at;
        int left, top;
    } cases[] = {
        {"inside", {100, 100, 300, 250}, 100, 100},
        {"edge to edge", {824, 618, 1024, 768}, 824, 618},
        {"one past the right", {825, 100, 1025, 250}, 824, 100},
        {"past the bottom left", {-50, 700, 150, 850}, 0, 618},
        {"taller than the screen", {100, -30, 400, 870}, 100, 0},
        {"wider and above", {-10, -10, 1100, 100}, 0, 0},
    };
    for (const Case& c : cases) {
        TestWindow window(c.what, c.at.left, c.at.top, c.at.right, c.at.bottom);
        window.Register();
        GUI_BaseElement pane;
        pane.SetRect(static_cast<float>(c.at.left + 10), static_cast<float>(c.at.top + 20),
                     static_cast<float>(c.at.left + 60), static_cast<float>(c.at.top + 40));
        window.AddChildElement(&pane);
        manager.UpdateWindows();
        EXPECT_EQ(window.left, c.left) << c.what;
        EXPECT_EQ(window.top, c.top) << c.what;
        EXPECT_EQ(window.width, c.at.right - c.at.left) << c.what;
        EXPECT_EQ(window.height, c.at.bottom - c.at.top) << c.what;
        EXPECT_EQ(pane.left, c.left + 10) << c.what;
        EXPECT_EQ(pane.top, c.top + 20) << c.what;
        window.RemoveChildElement(&pane);
        manager.RemoveWindow(&window);
    }

    // Dragged past the edge, it is drawn at the edge.
    TestWindow dragged("dragged", 100, 100, 300, 250);
    dragged.draggable = true;
    dragged.Register();
    MoveMouse(150, 110);
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftDown);
    manager.UpdateWindows();
    MoveMouse(1010, 110);
    manager.UpdateWindows();
    manager.DrawWindows();
    EXPECT_EQ(dragged.right, 1024);
    CInput::GetInstance().HandleMouseMessage(MouseMessage::LeftUp);
    manager.UpdateWindows();
    EXPECT_EQ(dragged.right, 1024);
    manager.RemoveWindow(&dragged);
}

// A window opening as of a moment (a planet's as a zoom ends) stands where it
// would have then: behind what was placed since and the open dialogs.
TEST_F(WindowManagerTest, AWindowOpeningAsOfAMomentStandsWhereItWouldHaveStoodThen)
{
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    TestWindow map("map", 0, 0, 1024, 768);
    map.Register();
    TestWindow list("list", 0, 500, 200, 700);
    list.closesOnEscape = true;
    list.Register();
    const uint64_t asked = manager.GetMoment();
    auto* yard = new TestWindow("yard", 420, 320, 670, 700);
    yard->closesOnEscape = true;
    yard->Register();
    auto* fleet = (new TestWindow("fleet", 100, 100, 400, 300, true))->Register();
    manager.RemoveModal(fleet);
    auto* planet = new TestWindow("planet", 674, 200, 1024, 500);
    planet->closesOnEscape = true;
    planet->opensAsOf = asked;
    planet->Register();
    EXPECT_EQ((std::vector<GUI_WindowBase*>{&map, &list, planet, yard, fleet}), manager.GetTopLevelWindows());
    g_events.clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(manager.CloseTopModal());
    EXPECT_EQ((std::vector<std::string>{"deleted fleet", "deleted yard", "deleted planet"}), g_events);
    EXPECT_EQ(&list, manager.GetTopClosable());

    // Nothing placed since: behind the dialog open before, in front of the list.
    fleet = (new TestWindow("fleet", 100, 100, 400, 300, true))->Register();
    manager.RemoveModal(fleet);
    planet = new TestWindow("planet", 674, 200, 1024, 500);
    planet->closesOnEscape = true;
    planet->opensAsOf = manager.GetMoment();
    planet->Register();
    EXPECT_EQ((std::vector<GUI_WindowBase*>{&map, &list, planet, fleet}), manager.GetTopLevelWindows());
    EXPECT_EQ(fleet, manager.GetTopClosable());
    EXPECT_TRUE(manager.CloseTopModal());
    // With no dialog open, it opens in front as any window.
    manager.RemoveWindow(planet);
    planet->Register();
    EXPECT_EQ(planet, manager.GetTopLevelWindows().back());
    EXPECT_TRUE(manager.CloseTopModal());
    manager.RemoveWindow(&list);
    manager.RemoveWindow(&map);
}
