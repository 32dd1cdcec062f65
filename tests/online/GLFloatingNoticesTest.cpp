// What floats over a screen, part of no screen's layout (every window that
// says so, GUI_WindowBase::FloatsOverScreen, found in the window manager's
// lists, not named here), covers no control of the screen beneath nor of a
// window over it, and shows: in the real window at the smallest screen the
// game picks (where the main menu lays its buttons in two rows), a wide low
// one and a tall one, the main menu with three messages waiting shows the
// new-messages envelope risen, for a settled player and for a new one whose
// first lesson is up; a third of each notice's pixels at least change for
// it, and not one inside any button. A click on Options, at the point of it
// nearest the envelope, opens Options.
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GFileHelpers.h"
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "frontend/GUI_MainMenu.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Transition.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialHighlighter.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"
#include "online/GUI_OnlineMessagePopup.h"
#include "online/OnlineJob.h"
#include "online/OnlineMessageCheck.h"
#include "online/SIM_OnlineMessageManager.h"
#include "platform/IClock.h"
#include "support/LocalChallengeServer.h"
#include "support/WindowInput.h"
#include "support/WindowedGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Size {
    int width;
    int height;
};

struct Case {
    Size size;
    bool lessons; // a new player's: the main menu's first lesson is up
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.size.width << "x" << c.size.height << (c.lessons ? " with lessons" : "");
}

class GLFloatingNotices : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Size size = GetParam().size;
        m_game = std::make_unique<WindowedGame>(WindowedGameSetup{.seed = 3,
                                                                  .windowWidth = size.width,
                                                                  .windowHeight = size.height,
                                                                  .desktopWidth = size.width,
                                                                  .desktopHeight = size.height,
                                                                  .noLessons = !GetParam().lessons});
        ASSERT_TRUE(m_game->Started());
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenWidth(), size.width);
        ASSERT_EQ(D3DEngine::GetInstance().GetScreenHeight(), size.height);
        ASSERT_TRUE(m_server.Start());
        GetInternet().SetServerUrl(m_server.Url());
        // The messages of this player folder, not of an earlier game's.
        SIM_OnlineMessageManager::GetInstance().ResetForTests(m_game->UserDir() + "/web/oldmessages.txt");
    }
    void TearDown() override
    {
        GUI_TutorialHighlighter::GetInstance().SetClock(nullptr);
        OnlineJob::JoinAll();
        GetInternet().SetServerUrl("");
        m_game.reset();
    }

    // Three messages for Ann.
    void ThreeMessagesWaiting()
    {
        std::string text;
        for (int id = 1; id <= 3; ++id)
            text += "##," + std::to_string(id) + ",2026-12-07,Ann,Bob,\"note " + std::to_string(id) + "\"\n";
        ASSERT_TRUE(WriteFileAtomically(m_server.DataFile("messages.txt"), text));
        ASSERT_TRUE(WriteFileAtomically(m_game->UserDir() + "/web/qlmcdu", "Ann"));
    }

    static std::vector<GUI_WindowBase*> FloatingNotices()
    {
        std::vector<GUI_WindowBase*> notices;
        for (GUI_WindowBase* w : GUI_WindowManager::GetInstance().GetTopLevelWindows())
            if (w && w->visible && w->FloatsOverScreen())
                notices.push_back(w);
        return notices;
    }

    // What answers clicks beneath the notices: the screen's buttons and
    // those of every other window (a lesson's among them).
    static std::vector<const GUI_ButtonBase*> Controls()
    {
        std::vector<const GUI_ButtonBase*> controls;
        auto add = [&](const GUIButtonList& list) {
            for (const GUI_ButtonBase* b : list.GetButtons())
                if (b && b->visible)
                    controls.push_back(b);
        };
        add(GUI_MainMenu::GetInstance());
        std::vector<const GUI_WindowBase*> windows;
        for (const auto* list : {&GUI_WindowManager::GetInstance().GetTopLevelWindows(),
                                 &GUI_WindowManager::GetInstance().GetModalWindows()})
            for (const GUI_WindowBase* w : *list)
                if (w && w->visible && !w->FloatsOverScreen())
                    windows.push_back(w);
        for (size_t i = 0; i < windows.size(); ++i) {
            add(*windows[i]);
            for (const GUI_WindowBase* child : windows[i]->GetChildren())
                if (child && child->visible)
                    windows.push_back(child);
        }
        return controls;
    }

    TextureData Shot() { return Screenshot(m_game->UserDir()); }

    std::unique_ptr<WindowedGame> m_game;
    LocalChallengeServer m_server;
};

int ChangedIn(const TextureData& a, const TextureData& b, int left, int top, int right, int bottom)
{
    int changed = 0;
    for (int y = std::max(0, top); y < std::min(bottom, a.height); ++y)
        for (int x = std::max(0, left); x < std::min(right, a.width); ++x) {
            int r1, g1, b1, r2, g2, b2;
            PixelAt(a, x, y, r1, g1, b1);
            PixelAt(b, x, y, r2, g2, b2);
            changed += r1 != r2 || g1 != g2 || b1 != b2;
        }
    return changed;
}

} // namespace

TEST_P(GLFloatingNotices, NothingFloatingOverTheMainMenuCoversItsButtons)
{
    const Size size = GetParam().size;
    Game& game = Game::GetInstance();
    ASSERT_EQ(game.GetModeId(), 15);
    // A lesson's frames pulse with its clock: held still, two pictures differ
    // only by what they show.
    ManualClock still(1000.0);
    GUI_TutorialHighlighter::GetInstance().SetClock(&still);
    if (GetParam().lessons) {
        RunGameFrames(1);
        ASSERT_NE(GUI_TutorialWindow::GetFirst(), nullptr) << "the main menu's first lesson is up";
    }
    ThreeMessagesWaiting();
    CheckForNewOnlineMessages();
    // The answer, then the frame that takes it in and raises the envelope.
    OnlineJob::JoinAll();
    RunGameFrames(2);
    GUI_OnlineMessagePopup* popup = GUI_OnlineMessagePopup::GetOpen();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCountText(), "3");
    // Risen: the envelope's own clock says so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!popup->IsResting() && std::chrono::steady_clock::now() < deadline) {
        SDL_Delay(5);
        RunGameFrames(1);
    }
    ASSERT_TRUE(popup->IsResting());
    MoveMouse(size.width / 2, size.height / 3); // over nothing that lights
    RunGameFrames(2);

    const std::vector<GUI_WindowBase*> notices = FloatingNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(std::find(notices.begin(), notices.end(), popup), notices.end());
    const TextureData shown = Shot();
    for (GUI_WindowBase* w : notices)
        w->visible = false;
    const TextureData hidden = Shot();
    for (GUI_WindowBase* w : notices)
        w->visible = true;
    ASSERT_EQ(shown.width, size.width);
    ASSERT_EQ(hidden.height, size.height);
    // Each notice is seen, and nothing of them falls on a button as it is
    // drawn (a text button's skin reaches past the part that takes clicks)
    // nor in the two pixels round it.
    for (const GUI_WindowBase* w : notices)
        EXPECT_GT(ChangedIn(shown, hidden, w->left, w->top, w->right, w->bottom), w->width * w->height / 3)
            << "[" << w->left << "," << w->top << " - " << w->right << "," << w->bottom << "] hidden";
    const std::vector<const GUI_ButtonBase*> controls = Controls();
    ASSERT_FALSE(controls.empty());
    for (const GUI_ButtonBase* b : controls) {
        const GRect drawn = b->GetSkinBox();
        EXPECT_EQ(ChangedIn(shown, hidden, drawn.left - 2, drawn.top - 2, drawn.right + 2, drawn.bottom + 2), 0)
            << b->GetName() << " [" << drawn.left << "," << drawn.top << " - " << drawn.right << "," << drawn.bottom
            << "] under the notices at " << size.width << "x" << size.height;
    }

    // Options opens Options, clicked where it comes nearest the envelope.
    const GUI_ButtonText* options = GUI_MainMenu::GetInstance().GetOptionsButton();
    const int px = (popup->left + popup->right) / 2, py = (popup->top + popup->bottom) / 2;
    const int cx = std::clamp(px, options->left + 1, options->right - 2);
    const int cy = std::clamp(py, options->top + 1, options->bottom - 2);
    ClickAt(cx, cy);
    const auto wiped = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (GUI_Transition::GetInstance().IsActive() && std::chrono::steady_clock::now() < wiped)
        RunGameFrames(1);
    RunGameFrames(1);
    EXPECT_EQ(game.GetModeId(), 7) << "clicked at " << cx << "," << cy;
}

INSTANTIATE_TEST_SUITE_P(Screens, GLFloatingNotices,
                         ::testing::Values(Case{{1024, 768}, false}, Case{{1280, 800}, false},
                                           Case{{1280, 1024}, false}, Case{{1024, 768}, true},
                                           Case{{1280, 800}, true}, Case{{1280, 1024}, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::to_string(info.param.size.width) + "x" +
                                    std::to_string(info.param.size.height) +
                                    (info.param.lessons ? "_FirstLesson" : "");
                         });
