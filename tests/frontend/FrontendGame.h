#pragma once
// The whole game started once per test program, headless or in a real
// (offscreen) window, with helpers that act as the player does: move the
// mouse, click, press keys, run frames.
#include "app/Game.h"
#include "frontend/GUI_ChooseScenario.h"
#include "frontend/GUI_Scenario.h"
#include "engine/CInput.h"
#include "engine/GSafeFile.h"
#include "gui/GUI_BaseElement.h"
#include "gui/GUI_Transition.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessWindow.h"
#include "platform/KeyCodes.h"
#include "platform/SdlWindow.h"
#include "support/NoLessons.h"
#include "support/SuiteGame.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class FrontendGame : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    // The real window's size, whatever the desktop: the smallest the game
    // picks, so that it fits every display the tests run on.
    static constexpr int kWindowWidth = 1024;
    static constexpr int kWindowHeight = 768;

    static std::string WindowPrefs(int width = kWindowWidth, int height = kWindowHeight)
    {
        return "[prefs]\nwidth = " + std::to_string(width) + "\nheight = " + std::to_string(height) +
               "\nwindowed = 1\n";
    }
    static void WriteWindowPrefs(const std::string& userDir, int width = kWindowWidth, int height = kWindowHeight)
    {
        WriteFileAtomically(userDir + "/prefs.ini", WindowPrefs(width, height));
    }

    // Headless: the recording device and an injected desktop of the size
    // given. Windowed: the real window and OpenGL, sized by prefs.ini
    // written beforehand. Started for a suite, each of its tests after the
    // first meets the game started again the same way (SuiteGame).
    static void StartGame(bool headless, const std::string& userDir, int width = kWidth, int height = kHeight,
                          bool editor = false)
    {
        if (!s_cwd)
            s_cwd = new ScopedChdir(QLM_GAME_DIR);
        GameStartOptions options;
        options.userDir = userDir;
        options.headless = headless;
        options.desktopWidth = width;
        options.desktopHeight = height;
        options.seed = 11;
        options.editor = editor;
        s_headless = headless;
        s_started = SuiteGame::Start(options, headless ? "" : WindowPrefs(), true);
    }

    // The real window at a size of its own, as on a desktop of that size
    // (the offscreen display offers none bigger than the smallest).
    static void StartWindowedGame(const std::string& userDir, int width, int height)
    {
        if (!s_cwd)
            s_cwd = new ScopedChdir(QLM_GAME_DIR);
        GameStartOptions options;
        options.userDir = userDir;
        options.windowDesktopWidth = width;
        options.windowDesktopHeight = height;
        options.seed = 11;
        s_headless = false;
        s_started = SuiteGame::Start(options, WindowPrefs(width, height), true);
    }

    static void StopGame()
    {
        SuiteGame::Stop();
        s_started = false;
    }

    static void SetUpTestSuite()
    {
        s_user = new TempDir;
        StartGame(true, s_user->Path());
    }

    static void TearDownTestSuite()
    {
        StopGame();
        delete s_cwd;
        s_cwd = nullptr;
        delete s_user;
        s_user = nullptr;
    }

    // Every test starts on a game of its own, settled on the main menu with
    // nothing open.
    void SetUp() override
    {
        s_started = SuiteGame::Afresh();
        ASSERT_TRUE(s_started);
        GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
        while (windows.CloseTopModal()) {
        }
        Game::GetInstance().SetMode(15);
        Frames(1);
    }

    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Game::GetInstance().GetWindow()->PumpEvents();
            Game::GetInstance().Frame();
        }
    }

    // Frames until the screen wipe has finished (a few seconds at most).
    static void SettleTransition()
    {
        for (int i = 0; i < 2000 && GUI_Transition::GetInstance().IsActive(); ++i) {
            Frames(1);
            SDL_Delay(1);
        }
    }

    // Until every scenario row has swept open (about a second).
    static void SettleRows()
    {
        for (int i = 0; i < 400; ++i) {
            bool shown = true;
            for (const GUI_Scenario* row : GUI_ChooseScenario::GetInstance().GetRows())
                shown = shown && row->GetState() == GUI_Scenario::SHOWN;
            if (shown)
                return;
            Frames(1);
            SDL_Delay(5);
        }
        ADD_FAILURE() << "the scenario rows never finished appearing";
    }

    static void MoveMouse(int x, int y)
    {
        PushMouseMove(x, y);
        Frames(1);
    }
    // The pointer's move to (x, y), read in the next frame.
    static void PushMouseMove(int x, int y)
    {
        if (auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow())) {
            headless->InjectMouseMove(x, y);
        } else {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SdlWindowId();
            e.motion.x = x;
            e.motion.y = y;
            SDL_PushEvent(&e);
        }
    }

    static void ClickAt(int x, int y) { ClickButtonAt(x, y, MouseButton::Left); }
    static void RightClickAt(int x, int y) { ClickButtonAt(x, y, MouseButton::Right); }

    // A press and release of one button where the mouse is moved to.
    static void ClickButtonAt(int x, int y, MouseButton button)
    {
        MoveMouse(x, y);
        if (auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow())) {
            headless->InjectMouseButton(button, true);
            headless->InjectMouseButton(button, false);
        } else {
            for (bool down : {true, false}) {
                SDL_Event e{};
                e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.windowID = SdlWindowId();
                e.button.button = button == MouseButton::Right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
                e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = x;
                e.button.y = y;
                SDL_PushEvent(&e);
            }
        }
        Frames(1);
    }

    // The left button held down or let go where the mouse is.
    static void PressLeft(bool down)
    {
        PushLeft(down, static_cast<int>(CInput::GetInstance().GetMouseX()),
                 static_cast<int>(CInput::GetInstance().GetMouseY()));
        Frames(1);
    }
    // The left button's press or release at (x, y), read in the next frame.
    static void PushLeft(bool down, int x, int y)
    {
        if (auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow())) {
            headless->InjectMouseButton(MouseButton::Left, down);
        } else {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SdlWindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }

    static void Click(const GUI_BaseElement& element)
    {
        ClickAt((element.left + element.right) / 2, (element.top + element.bottom) / 2);
    }

    static void PressKey(SDL_Scancode key)
    {
        if (auto* headless = dynamic_cast<HeadlessWindow*>(Game::GetInstance().GetWindow())) {
            headless->InjectKey(key, true);
            headless->InjectKey(key, false);
        } else {
            for (bool down : {true, false}) {
                SDL_Event e{};
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.windowID = SdlWindowId();
                e.key.keysym.scancode = key;
                e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                SDL_PushEvent(&e);
            }
        }
        Frames(1);
    }

    static uint32_t SdlWindowId()
    {
        auto* window = dynamic_cast<SdlWindow*>(Game::GetInstance().GetWindow());
        return window ? SDL_GetWindowID(window->GetSdlWindow()) : 0;
    }

    static std::string UserFile(const std::string& name)
    {
        std::string text;
        ReadWholeFile(Game::GetInstance().GetUserPath(Game::USER) + "/" + name, text);
        return text;
    }

    static inline TempDir* s_user = nullptr;
    static inline ScopedChdir* s_cwd = nullptr;
    static inline bool s_started = false;
    static inline bool s_headless = true;
};

// The same game in a real (offscreen) window, for the tests that read pixels.
class WindowedFrontendGame : public FrontendGame {
protected:
    static void SetUpTestSuite()
    {
        s_user = new TempDir;
        StartGame(false, s_user->Path());
    }
};
