// What floats over a screen, part of no screen's layout (every window that
// says so, GUI_WindowBase::FloatsOverScreen, found in the window manager's
// lists, not named here), covers no control of the screen beneath: in the
// real window at the smallest screen the game picks (where the main menu
// lays its buttons in two rows), a wide low one and a tall one, the main
// menu with three messages waiting shows the new-messages envelope risen,
// and not one pixel inside any of the menu's buttons changes for it. A
// click on Options, at the point of it nearest the envelope, opens Options.
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GFileHelpers.h"
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "frontend/GUI_MainMenu.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Transition.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"
#include "online/GUI_OnlineMessagePopup.h"
#include "online/OnlineJob.h"
#include "online/OnlineMessageCheck.h"
#include "online/SIM_OnlineMessageManager.h"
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

void PrintTo(const Size& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class GLFloatingNotices : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        const Size size = GetParam();
        m_game = std::make_unique<WindowedGame>(WindowedGameSetup{.seed = 3,
                                                                  .windowWidth = size.width,
                                                                  .windowHeight = size.height,
                                                                  .desktopWidth = size.width,
                                                                  .desktopHeight = size.height,
                                                                  .noLessons = true});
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

    // What the screen beneath the windows answers clicks with: its buttons.
    static std::vector<const GUI_ButtonBase*> ScreenControls()
    {
        std::vector<const GUI_ButtonBase*> controls;
        for (const GUI_ButtonBase* b : GUI_MainMenu::GetInstance().GetButtons())
            if (b && b->visible)
                controls.push_back(b);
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
    const Size size = GetParam();
    Game& game = Game::GetInstance();
    ASSERT_EQ(game.GetModeId(), 15);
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
    // The notices are seen, and nothing of them falls inside a button.
    EXPECT_GT(ChangedIn(shown, hidden, 0, 0, size.width, size.height), 200);
    const std::vector<const GUI_ButtonBase*> controls = ScreenControls();
    ASSERT_FALSE(controls.empty());
    for (const GUI_ButtonBase* b : controls)
        EXPECT_EQ(ChangedIn(shown, hidden, b->left, b->top, b->right, b->bottom), 0)
            << b->GetName() << " [" << b->left << "," << b->top << " - " << b->right << "," << b->bottom
            << "] under the notices at " << size.width << "x" << size.height;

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
                         ::testing::Values(Size{1024, 768}, Size{1280, 800}, Size{1280, 1024}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
