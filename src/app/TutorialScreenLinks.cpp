/*
 * Connects the tutorial and its highlighter to the game. Each lambda answers a question about the
 * battle, the current screen or a deployment area by asking the game's singletons at the moment
 * the tutorial calls it, so nothing is captured or cached.
 */
#include "app/TutorialScreenLinks.h"

#include "app/Game.h"
#include "battle/BattleSpeed.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "prep/GUI_DeploymentGUI.h"
#include "prep/GUI_DeploymentMap.h"
#include "prep/GUI_DeploymentZone.h"

namespace {

// The mode id of the battle screen, the same mode 0 that BattleLauncher enters.
constexpr int kBattleMode = 0;

bool OnDeploymentScreen(const GRect& rect)
{
    // An area with no width or height is not drawn, so it is not highlighted either.
    return Game::GetInstance().GetModeId() == GUI_DeploymentGUI::kModeId && rect.Width() > 0 && rect.Height() > 0;
}

} // namespace

void InstallTutorialScreenLinks()
{
    GUI_Tutorial::BattleLink link;
    link.isRunning = [] { return Game::GetInstance().GetModeId() == kBattleMode && Game::GetInstance().GetMode(); };
    link.isPaused = [] { return GUI_BattleGUI::GetInstance().paused; };
    link.pauseAsKey = [] { TogglePause(); };
    link.togglePauseQuietly = [] { GUI_BattleGUI::GetInstance().TogglePauseState(); };
    link.centreCamera = [](float x, float y) { GUI_Map::GetInstance().SetCentre(x, y); };
    GUI_Tutorial::GetInstance().SetBattleLink(std::move(link));
    GUI_Tutorial::GetInstance().SetScreenTakesLessons([] {
        const GUI_GameModeBase* mode = Game::GetInstance().GetMode();
        // Before any mode is set, lessons are let through.
        return !mode || mode->TakesLessons();
    });

    GUI_TutorialHighlighter& highlighter = GUI_TutorialHighlighter::GetInstance();
    highlighter.SetArea("DEPLOYMENT_MAP", [](GRect& out) {
        out = GUI_DeploymentMap::GetInstance().GetRect();
        return OnDeploymentScreen(out);
    });
    highlighter.SetArea("DEPLOYMENT_ZONE", [](GRect& out) {
        out = GUI_DeploymentZone::GetInstance().GetScreenRect();
        return OnDeploymentScreen(out);
    });
}
