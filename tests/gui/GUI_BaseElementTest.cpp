/*
 * Tests the GUI element base class: setting, sizing and moving rectangles, centring on the screen,
 * hit testing, children following their parent, the global name registry, and routing clicks
 * through a button list and the tutorial singleton. Before each test the fixture starts the engine
 * on a 1024 by 768 headless device and starts input. MoveMouse sets the cursor and then polls,
 * standing in for one input frame. Presses are seen through RecordPress, which appends each
 * button's argument to the global g_pressed, so any test that reads it clears it first.
 */
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "gui/GUIButtonList.h"
#include "gui/GUI_BaseElement.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_Tutorial.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "support/ExpectedAssertions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class BaseElementTest : public ::testing::Test {
protected:
    // Runs before every test; the numbers Centre is expected to give come from the 1024 by 768
    // screen size set here.
    void SetUp() override
    {
        D3DEngine::GetInstance().Init(std::make_unique<HeadlessGraphicsDevice>(1024, 768));
        CInput::GetInstance().Init();
    }
    // Sets the cursor and polls, so that a later ClickButtons or ClickAllowedElements reads the
    // new position.
    static void MoveMouse(float x, float y)
    {
        CInput::GetInstance().SetCursorPosition(x, y);
        CInput::GetInstance().Poll();
    }
};

// Entries are in the order the presses happened. This is global state shared by tests, so each
// test that reads it clears it first.
std::vector<int> g_pressed;
void RecordPress(std::intptr_t argument)
{
    g_pressed.push_back(static_cast<int>(argument));
}

TEST_F(BaseElementTest, SetRectTruncatesCornersAndTakesSizesFromFloatDifferences)
{
    GUI_BaseElement element;
    // Corners truncate, so 10.9 becomes 10. Width and height are cut from the float differences,
    // 110.2 - 10.9 = 99.3 and 70.7 - 20.9 = 49.8. The truncated corners would have given 100 and
    // 50.
    element.SetRect(10.9f, 20.9f, 110.2f, 70.7f);
    EXPECT_EQ(10, element.left);
    EXPECT_EQ(20, element.top);
    EXPECT_EQ(110, element.right);
    EXPECT_EQ(70, element.bottom);
    EXPECT_EQ(99, element.width);
    EXPECT_EQ(49, element.height);
}

TEST_F(BaseElementTest, SetSizeThenMoveToUsesTheStoredSize)
{
    GUI_BaseElement element;
    element.SetRect(50, 50, 60, 60);
    element.SetSize(200, 100);
    EXPECT_EQ(60, element.right); // untouched until the next move
    // The stored size applies at this move, so right is 0 + 200 and bottom is 0 + 100.
    element.MoveTo(0, 0);
    EXPECT_EQ(0, element.left);
    EXPECT_EQ(0, element.top);
    EXPECT_EQ(200, element.right);
    EXPECT_EQ(100, element.bottom);
}

TEST_F(BaseElementTest, CentreHalvesWithIntegerDivisionAndLeavesChildrenAlone)
{
    GUI_BaseElement element;
    GUI_BaseElement child;
    element.SetRect(0, 0, 301, 201);
    child.SetRect(5, 5, 15, 15);
    element.AddChildElement(&child);
    // Each half is truncated on its own: 1024/2 - 301/2 = 512 - 150 = 362, and 768/2 - 201/2 = 384
    // - 100 = 284. Halving the difference, 723/2, would give 361. The child stays at 5, so Centre
    // does not carry children the way MoveTo does.
    element.Centre();
    EXPECT_EQ(362, element.left);
    EXPECT_EQ(284, element.top);
    EXPECT_EQ(663, element.right);
    EXPECT_EQ(485, element.bottom);
    EXPECT_EQ(5, child.left);
}

TEST_F(BaseElementTest, ContainsIncludesTopLeftAndExcludesRightBottom)
{
    GUI_BaseElement element;
    element.SetRect(10, 20, 30, 40);
    // Left and top edges are inside and right and bottom edges are outside. This 20 by 20
    // rectangle covers x 10..29 and y 20..39.
    EXPECT_TRUE(element.Contains(10, 20));
    EXPECT_TRUE(element.Contains(29.9f, 39.9f));
    EXPECT_FALSE(element.Contains(30, 25));
    EXPECT_FALSE(element.Contains(15, 40));
    EXPECT_FALSE(element.Contains(9.5f, 25)); // truncates toward zero: 9
}

TEST_F(BaseElementTest, ChildrenKeepTheirOffsetDownTheWholeTree)
{
    GUI_BaseElement parent;
    GUI_BaseElement child;
    GUI_BaseElement grandChild;
    parent.SetRect(100, 100, 300, 300);
    child.SetRect(120, 130, 170, 160);
    grandChild.SetRect(125, 135, 135, 145);
    child.AddChildElement(&grandChild);
    parent.AddChildElement(&child);

    // Offsets come from the rectangles as they stand at the move. The child is 20,30 from the
    // parent and the grandchild 25,35 from it, so the move reaches two levels down.
    parent.MoveTo(0, 0);
    EXPECT_EQ(20, child.left);
    EXPECT_EQ(30, child.top);
    EXPECT_EQ(50, child.width);
    EXPECT_EQ(70, child.right);
    EXPECT_EQ(25, grandChild.left);
    EXPECT_EQ(35, grandChild.top);

    // SetRect carries children too. The parent goes from 0 to 10, so the child goes from 20 to 30
    // and the grandchild from 25 to 35.
    parent.SetRect(10, 10, 50, 50);
    EXPECT_EQ(30, child.left);
    EXPECT_EQ(35, grandChild.left);

    parent.RemoveChildElement(&child);
    parent.RemoveChildElement(&child); // nothing left: harmless
    // Once removed, the child stays put when the parent moves.
    parent.MoveTo(500, 500);
    EXPECT_EQ(30, child.left);
}

TEST_F(BaseElementTest, FindByNameFollowsTheOrderOfLatestNaming)
{
    GUI_BaseElement first;
    GUI_BaseElement second;
    // Two elements may hold the same name. Lookup needs an exact, case-sensitive match and returns
    // the earliest element in registry order.
    first.SetName("FIGHT_BUTTON");
    second.SetName("FIGHT_BUTTON");
    EXPECT_EQ(&first, GUI_BaseElement::FindByName("FIGHT_BUTTON"));
    EXPECT_EQ(nullptr, GUI_BaseElement::FindByName("fight_button"));
    EXPECT_EQ(nullptr, GUI_BaseElement::FindByName("FIGHT_BUTTO"));

    // Renaming takes first out of the registry. Naming it back appends it after second, so second
    // keeps winning the lookup.
    first.SetName("OTHER");
    EXPECT_EQ(&second, GUI_BaseElement::FindByName("FIGHT_BUTTON"));
    first.SetName("FIGHT_BUTTON");
    EXPECT_EQ(&second, GUI_BaseElement::FindByName("FIGHT_BUTTON"));
    const auto& named = GUI_BaseElement::GetNamedElements();
    ASSERT_EQ(2u, named.size());
    EXPECT_EQ(&second, named[0]);
    EXPECT_EQ(&first, named[1]);
}

TEST_F(BaseElementTest, DestroyedElementsLeaveTheRegistryAndTheTutorialList)
{
    {
        // The test expects destruction alone to clear both the registry entry and the tutorial's
        // allowed list, even though AllowButton was called twice.
        auto element = std::make_unique<GUI_BaseElement>();
        element->SetName("TEMP");
        GUI_Tutorial::GetInstance().AllowButton(element.get());
        GUI_Tutorial::GetInstance().AllowButton(element.get());
        EXPECT_EQ(element.get(), GUI_BaseElement::FindByName("TEMP"));
    }
    EXPECT_EQ(nullptr, GUI_BaseElement::FindByName("TEMP"));
    EXPECT_TRUE(GUI_BaseElement::GetNamedElements().empty());
    EXPECT_TRUE(GUI_Tutorial::GetInstance().GetAllowedElements().empty());
}

TEST_F(BaseElementTest, ClickButtonsGivesOverlappingClicksToTheFirstAddedVisibleButton)
{
    g_pressed.clear();
    GUIButtonList list;
    // The buttons are created with new and handed to the list. This test never deletes them itself
    // and ends with DeleteButtons.
    auto* first = new GUI_ButtonBase(RecordPress, 1);
    auto* second = new GUI_ButtonBase(RecordPress, 2);
    auto* hidden = new GUI_ButtonBase(RecordPress, 3);
    first->SetRect(0, 0, 100, 100);
    second->SetRect(50, 50, 150, 150);
    hidden->SetRect(200, 200, 300, 300);
    hidden->visible = false;
    list.AddButton(first);
    list.AddButton(second);
    list.AddButton(hidden);
    {
        // ExpectedAssertions counts the assertion reports made while it lives. The null button is
        // reported once and the list stays at three.
        ExpectedAssertions reported;
        list.AddButton(nullptr); // reported, not added
        EXPECT_EQ(reported.Count(), 1);
    }
    EXPECT_EQ(3u, list.GetButtons().size());

    // 75,75 lies in both first and second, and first, added earlier, takes the click. 120,120 lies
    // only in second. 250,250 lies only in the hidden button, so no click is taken.
    MoveMouse(75, 75);
    EXPECT_TRUE(list.ClickButtons());
    MoveMouse(120, 120);
    EXPECT_TRUE(list.ClickButtons());
    MoveMouse(250, 250);
    EXPECT_FALSE(list.ClickButtons());
    EXPECT_EQ((std::vector<int>{1, 2}), g_pressed);

    list.DeleteButtons();
    EXPECT_TRUE(list.GetButtons().empty());
}

TEST_F(BaseElementTest, TutorialOffersClicksOnlyToAllowedElements)
{
    g_pressed.clear();
    GUIButtonList list;
    auto* allowed = new GUI_ButtonBase(RecordPress, 7);
    auto* blocked = new GUI_ButtonBase(RecordPress, 8);
    allowed->SetRect(0, 0, 50, 50);
    blocked->SetRect(60, 0, 110, 50);
    list.AddButton(allowed);
    list.AddButton(blocked);
    GUI_Tutorial& tutorial = GUI_Tutorial::GetInstance();
    // The tutorial is a singleton, so this state outlives the test unless it is reset at the end.
    tutorial.blockButtons = true;
    tutorial.AllowButton(allowed);
    // 80,10 lies only on blocked, which is not allowed, so no click is taken. 10,10 lies on
    // allowed.
    MoveMouse(80, 10);
    EXPECT_FALSE(tutorial.ClickAllowedElements());
    MoveMouse(10, 10);
    EXPECT_TRUE(tutorial.ClickAllowedElements());
    EXPECT_EQ((std::vector<int>{7}), g_pressed);
    EXPECT_FALSE(tutorial.LaunchTutorial("SHIPDESIGN"));

    // Deleting the button through the list also drops it from the tutorial's allowed list.
    list.DeleteButton(allowed);
    EXPECT_FALSE(tutorial.IsAllowed(allowed));
    tutorial.SetWaitFor("CLOSEORDERDETAILS");
    // Resets both blockButtons and the wait-for string set just above.
    ResetTutorialRestrictions(tutorial);
    EXPECT_FALSE(tutorial.blockButtons);
    EXPECT_TRUE(tutorial.GetWaitFor().empty());
}

} // namespace
