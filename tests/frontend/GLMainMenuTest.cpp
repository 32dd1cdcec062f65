// The main menu through the real window (OpenGL, offscreen): the mouse rests
// on a button for the tooltip delay and the tooltip's text appears beside it.
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "frontend/GUI_ChooseScenario.h"
#include "frontend/GUI_MainMenu.h"
#include "gui/GUI_Transition.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_TooltipPlacement.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/TutorialDefinition.h"
#include "platform/DdsImage.h"
#include "support/WindowInput.h"
#include "support/WindowedGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class GLMainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window at the size the game picks for itself.
        m_game = std::make_unique<WindowedGame>(WindowedGameSetup{.seed = 3, .smallWindow = false, .noLessons = true});
        ASSERT_TRUE(m_game->Started());
    }
    void TearDown() override { m_game.reset(); }

    static void MoveMouse(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        Game::GetInstance().GetWindow()->PumpEvents();
    }

    // The next frame as the player sees it (through the screenshot the
    // present writes), as BGRA.
    TextureData Shot()
    {
        Game& game = Game::GetInstance();
        const std::string file = game.SaveScreenshot();
        game.Frame();
        TextureData picture;
        std::string error;
        EXPECT_TRUE(ReadImageFile(file, picture, &error)) << error;
        std::remove(file.c_str());
        return picture;
    }

    std::unique_ptr<WindowedGame> m_game;
};

} // namespace

TEST_F(GLMainMenu, RestingOnAButtonShowsItsTooltipText)
{
    Game& game = Game::GetInstance();
    MoveMouse(2, 2); // off every button, wherever an earlier test left it
    game.Frame();    // lays the menu out
    GUI_ButtonBase* play = GUI_MainMenu::GetInstance().GetBattleButton();
    const int mx = (play->left + play->right) / 2, my = (play->top + play->bottom) / 2;
    MoveMouse(mx, my);
    const TextureData before = Shot();

    GUI_Tooltip* tooltip = play->GetTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_STREQ(tooltip->GetLines()[0].c_str(), GetString("TOOLTIP_MAINMENU_BATTLE"));
    // The mouse rests: the input sees it still one frame late, then the frames
    // of the delay pass; the tooltip shows in the frame after, not before.
    for (int frame = 0; frame < tooltip->GetDelay(); ++frame)
        game.Frame();
    const TextureData early = Shot();
    const TextureData after = Shot();
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    EXPECT_TRUE(early.levels == before.levels) << "the tooltip showed a frame early";

    // Inside the tooltip: changed pixels and white text; well outside it: nothing changed.
    const int w = after.width;
    int changedInside = 0, whiteInside = 0, inside = 0, changedOutside = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + x) * 4;
            const uint8_t* a = &before.levels[0][i];
            const uint8_t* b = &after.levels[0][i];
            const bool changed = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
            if (x >= tooltip->left && x < tooltip->right && y >= tooltip->top && y < tooltip->bottom) {
                ++inside;
                changedInside += changed;
                whiteInside += b[0] > 200 && b[1] > 200 && b[2] > 200;
            } else if (x < tooltip->left - 16 || x >= tooltip->right + 16 || y < tooltip->top - 16 ||
                       y >= tooltip->bottom + 16) {
                changedOutside += changed;
            }
        }
    }
    ASSERT_GT(inside, 0);
    EXPECT_GT(changedInside, inside / 3);
    EXPECT_GT(whiteInside, 20);
    EXPECT_EQ(changedOutside, 0);
    // It stands beside the button, its frame clear of the button and of the
    // buttons around it, on the screen.
    const int f = GUI_TooltipPlacement::kFrame;
    const int frameL = tooltip->left - f, frameT = tooltip->top - f;
    const int frameR = tooltip->right + f, frameB = tooltip->bottom + f;
    EXPECT_GE(frameL, 0);
    EXPECT_GE(frameT, 0);
    EXPECT_LE(frameR, after.width);
    EXPECT_LE(frameB, after.height);
    for (const GUI_ButtonBase* b : GUI_MainMenu::GetInstance().GetButtons()) {
        if (b->visible) {
            EXPECT_FALSE(frameL < b->right && b->left < frameR && frameT < b->bottom && b->top < frameB)
                << "its tooltip stands over a button at " << b->left << "," << b->top;
        }
    }
    const int apart = std::max({play->top - frameB, frameT - play->bottom, play->left - frameR, frameL - play->right});
    EXPECT_GE(apart, 4);
    EXPECT_LE(apart, 48) << "beside the button";
}

// A lesson whose OK stands right above a menu button, where that button's
// tooltip would go: the tooltip keeps off the OK the player must press to
// go on, and off the button, standing over a neighbour rather; the OK's
// pixels stay as they were.
TEST_F(GLMainMenu, ATooltipKeepsOffALessonsOk)
{
    Game& game = Game::GetInstance();
    MoveMouse(2, 2);
    game.Frame();
    GUI_ButtonBase* play = GUI_MainMenu::GetInstance().GetBattleButton();
    static TutorialDefinition definition{"TOOLTIP_LESSON", "A lesson", -1.0f, -1.0f, true, false, "", "",
                                         "A lesson the player has not put away yet.", false};
    GUI_TutorialWindow* lesson = GUI_TutorialWindow::Open(&definition);
    ASSERT_NE(lesson, nullptr);
    game.Frame();
    const GUI_ButtonBase* ok = lesson->GetOkButton();
    ASSERT_NE(ok, nullptr);
    const GRect skin = play->GetSkinBox();
    // The OK's skin ends 10 pixels above the button's, centred over it.
    const GRect okSkin = ok->GetSkinBox();
    lesson->MoveTo(static_cast<float>(lesson->left + (skin.left + skin.right) / 2 - (okSkin.left + okSkin.right) / 2),
                   static_cast<float>(lesson->top + skin.top - 10 - okSkin.bottom));
    game.Frame();
    const GRect okNow = ok->GetSkinBox();
    ASSERT_EQ(okNow.bottom, skin.top - 10);

    const int mx = (play->left + play->right) / 2, my = (play->top + play->bottom) / 2;
    MoveMouse(mx, my);
    const TextureData before = Shot();
    for (int frame = 0; frame <= GUI_ButtonBase::kTooltipDelay; ++frame)
        game.Frame();
    const TextureData after = Shot();
    const GUI_Tooltip* tooltip = play->GetTooltip();
    ASSERT_NE(tooltip, nullptr);
    ASSERT_EQ(GUI_Tooltip::GetLastShown(), tooltip);
    const GRect okAfter = ok->GetSkinBox();
    ASSERT_TRUE(okAfter.left == okNow.left && okAfter.top == okNow.top)
        << "the lesson moved from " << okNow.left << "," << okNow.top << " to " << okAfter.left << "," << okAfter.top;
    constexpr int kFrame = GUI_TooltipPlacement::kFrame;
    const GRect frame{tooltip->left - kFrame, tooltip->top - kFrame, tooltip->right + kFrame, tooltip->bottom + kFrame};
    auto overlaps = [&frame](const GRect& r) {
        return frame.left < r.right && r.left < frame.right && frame.top < r.bottom && r.top < frame.bottom;
    };
    EXPECT_FALSE(overlaps(okNow)) << "the tooltip stands over the lesson's OK";
    EXPECT_FALSE(overlaps(skin)) << "the tooltip stands over its button";
    int changed = 0;
    for (int y = std::max(0, okNow.top); y < std::min(after.height, okNow.bottom); ++y)
        for (int x = std::max(0, okNow.left); x < std::min(after.width, okNow.right); ++x) {
            const size_t i = (size_t(y) * after.width + x) * 4;
            const uint8_t* a = &before.levels[0][i];
            const uint8_t* b = &after.levels[0][i];
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
        }
    EXPECT_LT(changed, 4) << "the lesson's OK changed as the tooltip came up";
    GUI_TutorialWindow::CloseAll();
}

// A button as narrow as its label allows: between the end caps' marks and
// the label's ink stands a clear margin on both sides, in the pixels shown
// ("Standard emitter" and "To deployment" read as touching their caps).
TEST_F(GLMainMenu, AButtonLabelKeepsClearOfItsEndCaps)
{
    Game& game = Game::GetInstance();
    MoveMouse(2, 2);
    auto* window = new GUI_WindowBase();
    window->SetRect(300.0f, 300.0f, 700.0f, 360.0f);
    auto* button = new GUI_ButtonText("MAINMENU_SCENARIO_EDITOR", nullptr, 0);
    const int w = button->GetLabelWidth() + 2 * GUI_ButtonText::kLabelPad;
    button->SetRect(320.0f, 320.0f, static_cast<float>(320 + w), 340.0f);
    window->AddButton(button);
    GUI_WindowManager::GetInstance().AddWindow(window);
    game.Frame();
    const TextureData shot = Shot();
    const int cy = (button->top + button->bottom) / 2;
    // Marks: the caps' upright bluish strokes; ink: the label's white.
    int leftMark = -1, rightMark = -1, firstInk = -1, lastInk = -1;
    for (int x = button->left; x < button->right; ++x) {
        bool mark = false, ink = false;
        for (int y = cy - 5; y <= cy + 4; ++y) {
            const uint8_t* p = &shot.levels[0][(size_t(y) * shot.width + x) * 4];
            const int b = p[0], g = p[1], r = p[2];
            ink = ink || (r > 200 && g > 200 && b > 200);
            mark = mark || (b > 110 && b > r + 50 && g > r + 30 && !(r > 200));
        }
        if (mark && x < (button->left + button->right) / 2)
            leftMark = x;
        if (mark && x >= (button->left + button->right) / 2 && rightMark < 0)
            rightMark = x;
        if (ink) {
            if (firstInk < 0)
                firstInk = x;
            lastInk = x;
        }
    }
    GUI_WindowManager::GetInstance().CloseWindow(window);
    game.Frame();
    ASSERT_GE(leftMark, 0);
    ASSERT_GE(rightMark, 0);
    ASSERT_GE(firstInk, 0);
    EXPECT_GE(firstInk - leftMark - 1, 8) << "the label's first ink at " << firstInk << ", the left mark at " << leftMark;
    EXPECT_GE(rightMark - lastInk - 1, 8) << "the label's last ink at " << lastInk << ", the right mark at " << rightMark;
}

namespace {

// A screen 720 high, shorter than the layouts' usual 768 (as on a 1280 x 720
// desktop; the offscreen driver's desktop is 1024 wide, and these layouts
// follow the height).
class GLShortScreen : public GLMainMenu {
protected:
    void SetUp() override
    {
        m_game = std::make_unique<WindowedGame>(
            WindowedGameSetup{.seed = 3, .windowWidth = 1024, .windowHeight = 720, .noLessons = true});
        ASSERT_TRUE(m_game->Started());
    }
};

} // namespace

TEST_F(GLShortScreen, TheRaceStripOfTheScenarioChoiceStaysOnScreen)
{
    Game& game = Game::GetInstance();
    ASSERT_EQ(D3DEngine::GetInstance().GetScreenHeight(), 720);
    game.SetMode(3);
    for (int i = 0; i < 2000 && GUI_Transition::GetInstance().IsActive(); ++i)
        game.Frame();
    game.Frame();
    GUI_ChooseScenario& screen = GUI_ChooseScenario::GetInstance();
    const GRect strip = screen.GetRaceStrip();
    EXPECT_EQ(strip.top, GUI_ChooseScenario::kRaceStripMinTop);
    EXPECT_EQ(strip.Height(), 54);
    const GUI_ButtonText* change = screen.GetChangeRaceButton();
    EXPECT_GE(change->top, strip.top);
    EXPECT_LE(change->bottom, strip.bottom);

    // The race's name is drawn whole inside the strip, nothing of it above.
    const TextureData shot = Shot();
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(CountLit(shot, strip.left + 20, strip.top, strip.left + 400, strip.bottom, 200), 60);
    EXPECT_GT(CountLit(shot, change->left, change->top, change->right, change->bottom, 200), 30);

    // And the button works where the player sees it.
    MoveMouse((change->left + change->right) / 2, (change->top + change->bottom) / 2);
    game.Frame();
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = (change->left + change->right) / 2;
        e.button.y = (change->top + change->bottom) / 2;
        SDL_PushEvent(&e);
    }
    game.GetWindow()->PumpEvents();
    game.Frame();
    EXPECT_EQ(game.GetModeId(), 11);
}
