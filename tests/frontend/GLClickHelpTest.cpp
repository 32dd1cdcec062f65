// A click's help, through the real window at the smallest screen the game
// picks and a wide one: after a click only the grey control that was
// itself clicked shows its reason under the still pointer; every other
// help (a difficulty just chosen, a grey button the new screen puts under
// the pointer) waits until the pointer moves on, and after any screen
// change no help comes up before it does. Each check holds the pixels where
// the tooltip stands, as the pointer moved off and back shows it, against
// the same place under the still pointer.
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GRect.h"
#include "frontend/GUI_MainMenu.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_TooltipPlacement.h"
#include "online/SIM_Server.h"
#include "prep/GUI_DeploymentGUI.h"
#include "sim/SIM_Scenario.h"
#include "support/LessonPixels.h"
#include "support/WindowInput.h"
#include "support/WindowRoad.h"
#include "support/WindowSizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class GLClickHelp : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        m_play = std::make_unique<WindowedGame>(AtWindowSize(GetParam(), {.seed = 11, .noLessons = true}));
        ASSERT_TRUE(m_play->Started());
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), GetParam().width);
        // No online name: the main menu's Challenges is grey and says why.
        ASSERT_FALSE(SIM_Server::GetInstance().HasUserName());
    }
    void TearDown() override { m_play.reset(); }

    TextureData Shot() const { return Screenshot(m_play->UserDir()); }
    // The pointer stays where it is for longer than any tooltip waits.
    static void Rest() { RunGameFrames(GUI_ButtonBase::kTooltipDelay + 10); }

    // Under the still pointer on `button` (after a click or a screen
    // change): no tooltip shows, in the pixels too. The pointer moved off
    // and back and rested shows the button's own, where the still pointer
    // had none: so a tooltip there would have been seen.
    void ExpectNoHelpUntilThePointerMoves(const GUI_ButtonBase& button, const std::string& where)
    {
        const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
        Rest();
        EXPECT_EQ(GUI_Tooltip::GetLastShown(), nullptr) << where << ": help came up under the still pointer";
        const TextureData still = Shot();
        MoveMouse(x, y - 150);
        MoveMouse(x, y);
        Rest();
        const GUI_Tooltip* shown = GUI_Tooltip::GetLastShown();
        ASSERT_NE(shown, nullptr) << where << ": the moved pointer brings up no help";
        ASSERT_EQ(shown, button.GetTooltip()) << where;
        const TextureData moved = Shot();
        constexpr int f = GUI_TooltipPlacement::kFrame;
        const GRect frame{shown->left - f, shown->top - f, shown->right + f, shown->bottom + f};
        const int area = frame.Width() * frame.Height();
        ASSERT_GT(area, 0);
        // The box darkens what it stands over and writes on it; where the
        // still picture showed it too, next to nothing differs.
        EXPECT_GT(DifferingPixels(still, moved, frame, 30) * 10, area)
            << where << ": the still pointer's picture already showed the tooltip where it stands";
    }

    std::unique_ptr<WindowedGame> m_play;
};

} // namespace

// Medium and Hard, each clicked: the button stays lit as the choice made,
// and its help does not come up under the pointer that chose it.
TEST_P(GLClickHelp, AChosenDifficultysHelpWaitsForThePointerToMove)
{
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    GUI_DeploymentGUI::Open(scenario, false, 15);
    SettleScreens();
    GUI_DeploymentGUI& screen = GUI_DeploymentGUI::GetInstance();
    if (screen.GetDifficultyButton(0)->enabled)
        ClickCentre(screen.GetDifficultyButton(0));
    ASSERT_TRUE(screen.GetDifficultyButton(0)->chosen);
    for (int level : {1, 2}) {
        const GUI_ButtonText* button = screen.GetDifficultyButton(level);
        ClickCentre(button);
        ASSERT_TRUE(button->chosen);
        ASSERT_FALSE(button->IsGrey());
        ExpectNoHelpUntilThePointerMoves(*button, "difficulty " + std::to_string(level));
    }
}

// Back on the deployment screen opened from the title (as "--deploy" does)
// leaves the pointer on the title's grey Challenges where the narrow
// screen's two rows put it there; a screen changed by a key leaves it
// there on any screen. Neither brings up the reason: Challenges was not
// clicked. Clicked, it says why at once.
TEST_P(GLClickHelp, AScreenChangeBringsUpNoHelpUnderTheStillPointer)
{
    GUI_MainMenu& menu = GUI_MainMenu::GetInstance();
    const GUI_ButtonText* challenges = menu.GetChallengesButton();
    ASSERT_TRUE(challenges->IsGrey());
    SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
    ASSERT_NE(scenario, nullptr);
    GUI_DeploymentGUI::Open(scenario, false, 15);
    SettleScreens();
    const GUI_ButtonText* back = GUI_DeploymentGUI::GetInstance().GetGoBackButton();
    const GRect both{std::max(back->left, challenges->left), std::max(back->top, challenges->top),
                     std::min(back->right, challenges->right), std::min(back->bottom, challenges->bottom)};
    const bool underBack = both.Width() > 4 && both.Height() > 4;
    if (GetParam().width == 1024) {
        ASSERT_TRUE(underBack) << "the narrow screen's lower row no longer starts under Back";
    }
    if (underBack) {
        ClickAt((both.left + both.right) / 2, (both.top + both.bottom) / 2);
        SettleScreens();
        ASSERT_EQ(Game::GetInstance().GetModeId(), 15);
        ASSERT_TRUE(challenges->IsGrey());
        ExpectNoHelpUntilThePointerMoves(*challenges, "Back onto Challenges");
    } else {
        Game::GetInstance().SetMode(15);
        SettleScreens();
    }

    // The battle choice, the pointer brought to rest where Challenges will
    // be, and Escape back to the title.
    ClickCentre(menu.GetBattleButton());
    SettleScreens();
    ASSERT_EQ(Game::GetInstance().GetModeId(), 3);
    MoveMouse((challenges->left + challenges->right) / 2, (challenges->top + challenges->bottom) / 2);
    Rest();
    for (int i = 0; i < 3 && Game::GetInstance().GetModeId() != 15; ++i)
        PressKey(SDL_SCANCODE_ESCAPE);
    SettleScreens();
    ASSERT_EQ(Game::GetInstance().GetModeId(), 15);
    ExpectNoHelpUntilThePointerMoves(*challenges, "Escape onto Challenges");

    // Clicked, the grey button says why under the still pointer.
    ClickCentre(challenges);
    Rest();
    EXPECT_EQ(GUI_Tooltip::GetLastShown(), challenges->GetTooltip()) << "a click on a grey button asks why";
}

INSTANTIATE_TEST_SUITE_P(GLWindow, GLClickHelp, ::testing::Values(WindowSize{1024, 768}, WindowSize{1280, 800}),
                         WindowSizeName);
