#pragma once
#include "app/APP_ReadySignal.h"
#include "engine/CInput.h"
#include "engine/FramePacer.h"
#include "platform/IWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GUI_Sounds;
class GUI_GameModeBase;
class IClock;

// How the program was started (command line and tests).
struct GameStartOptions {
    std::string userDir;      // empty: the default user folder
    bool headless = false;    // no window, the recording device (tests, tools)
    int desktopWidth = 0;     // headless desktop size; 0 keeps the default
    int desktopHeight = 0;
    // A real window's desktop taken as this size instead of the display's
    // (tests of screen sizes the offscreen display does not offer); 0 keeps it.
    int windowDesktopWidth = 0;
    int windowDesktopHeight = 0;
    bool editor = false;      // "-editor": the hull editor entry in the main menu
    uint64_t seed = 0;        // 0: seeded from the clock
};

// The application object: start-up, the frame, the key handler, the game
// modes and shutdown. The window delivers its events here; the input manager
// hands keys and clicks here, and they go on to the current mode.
class Game : public CInputListener, public IWindowListener {
public:
    static constexpr const char* kVersionText = "Demo 1.45";
    static constexpr int kVersionNumber = 145;
    static constexpr int kMinDesktopHeight = 768;
    // A window side beyond any screen: a prefs.ini size past it is damage.
    static constexpr int kMaxWindowSide = 16384;

    enum UserPath { USER = 0, SHIPS, DEPLOYMENTS, ORDERS, CAMPAIGN_PROGRESS, CAPTURED_DESIGNS, CHALLENGE_DATA };

    static Game& GetInstance();

    bool Init(const GameStartOptions& options);
    // Runs frames until the player quits (or maxFrames frames, when positive);
    // returns the exit code.
    int Run(int maxFrames = 0);
    void Frame();
    void Shutdown();
    // The display went away under the game (its X server stopped, the
    // session ended; why says how): runs the saves a quit makes, none of
    // which touches the window or GL, says why the game ends and closes the
    // logs. The caller (DisplayLoss's handler) then leaves at once.
    void SaveWithoutDisplay(const char* why);

    // Leaves the current screen for another; the old one is wiped away
    // unless wipe is false.
    void SetMode(int id, bool wipe = true);
    GUI_GameModeBase* GetMode() const { return m_mode; }
    int GetModeId() const { return m_modeId; }
    static GUI_GameModeBase* ModeForId(int id);
    // The front end's full-screen pictures, which no battle draws: let go
    // when a battle is entered (12.6 MB of the driver's memory at 1280 x 720,
    // all resident at the battle's peak); the menus' sprites load them again
    // when they are next drawn.
    static std::vector<std::string> FrontEndPictures();

    std::string GetUserPath(int index) const;
    std::string GetVersionText() const { return kVersionText; }
    int GetFrameDelay() const { return m_frameDelay; }
    int GetRenderTargetWidth() const { return m_rtWidth; }
    int GetRenderTargetHeight() const { return m_rtHeight; }
    bool IsRunning() const { return m_running; }
    bool HasFocus() const { return m_focused; }
    bool IsQuitting() const { return m_quit; }
    // Shutdown has begun: a screen left now leads to no other.
    bool IsShuttingDown() const { return m_shutDown; }
    bool IsGraphicsReady() const { return m_graphicsReady; }
    // The program's sound manager once started with the graphics up, else
    // null: asked for by every ship in view each frame, so one load.
    static GUI_Sounds* GetReadySounds() { return s_readySounds; }
    bool IsEditorEnabled() const { return m_editor; }
    IWindow* GetWindow() const { return m_window.get(); }

    // Start-up steps (public so tests can run them alone).
    bool CreateUserFolders(const std::string& userDir);
    bool SavePrefs(int width, int height, bool windowed);
    bool InitGraphics(int width, int height, bool windowed);
    void CreateRenderTargets();
    void LoadFonts();
    void DrawSplash();
    void CopyTutorialDeployments();
    // The power of two at or above a screen side: the world's targets had
    // that side when the motion blur's step was set, and the blur keeps that
    // step's length in texels (GUI_PostProcessor).
    static int RenderTargetSide(int screenSide);
    // Pixels past the screen, right and below, on the world's targets: the
    // end passes read up to 32 past it (GUI_PostProcessor).
    static constexpr int kWorldTargetMargin = 32;
    // The screen size a start uses: the size asked for, cut to the desktop
    // where the desktop is smaller, so that the whole game stays visible.
    static void FitToDesktop(int& width, int& height, int desktopWidth, int desktopHeight);

    // Releases everything the graphics device holds and builds it again, as
    // after a lost device.
    bool RestoreDevice();

    // Arms a screenshot for the next present; returns its file name.
    std::string SaveScreenshot();

    // Keys from the input manager.
    void OnKeyPress(int code) override;
    void OnTypedChar(char c) override;
    void OnLeftClick() override;
    void OnLeftLetGo() override;
    void OnRightClick() override;
    void OnWheelUp() override;
    void OnWheelDown() override;

    // Window events.
    void OnQuit() override;
    // Saves what a quit saves first: a desktop's logout sends KILL soon after,
    // while the screen's question may still wait for an answer.
    void OnQuitSignal() override;
    void OnFocusChanged(bool focused) override;
    void OnKey(const WindowKeyEvent& event) override;
    void OnTextInput(const std::string& text) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseButton(const WindowMouseButtonEvent& event) override;
    void OnMouseWheel(int delta) override;

    // Tests drive time and hand in their own window.
    void SetClock(const IClock* clock);
    void SetWindowForTests(std::unique_ptr<IWindow> window);
    // Back to the state before Init (tests).
    void ResetForTests();

    int GetFrameCount() const { return m_frameCount; }
    // Every screen's frame is held here, at the end of Game::Frame.
    FramePacer& GetFramePacer() { return m_pacer; }
    // Runs before every frame with the frame's number (automated runs).
    void SetFrameHook(std::function<void(int)> hook) { m_frameHook = std::move(hook); }
    // No screen transition or fade runs and input is taken: a click lands
    // on the screen as drawn.
    bool IsSettled() const;
    // Tells an outside driver when a screen has settled (--ready-signal).
    APP_ReadySignal& GetReadySignal() { return m_ready; }

private:
    Game() = default;
    bool OpenWindow(const GameStartOptions& options);
    // After the window took its size and mode: width and height become the
    // size it really shows, a difference told once in the error log.
    void TakeShownSize(int& width, int& height, bool windowed, bool granted);
    void ReadDesktopSize(int& width, int& height);
    void LoadContent();
    void FreeContent();
    void StartModeTransition(GUI_GameModeBase* leaving);
    void ReleaseScreenResources();
    void ReloadScreenResources();
    void OnSoundStartup();
    void OnSoundUpdate();
    void OnSoundPause(bool paused);
    static void OnCloseConfirmed(std::intptr_t);

    std::unique_ptr<IWindow> m_window;
    GUI_GameModeBase* m_mode = nullptr;
    int m_modeId = 0;
    int m_frameDelay = 1;
    int m_rtWidth = 0;
    int m_rtHeight = 0;
    bool m_running = false;
    bool m_focused = false;
    bool m_loopStarted = false;
    static inline GUI_Sounds* s_readySounds = nullptr;
    void SetGraphicsReady(bool ready);
    bool m_quit = false;
    bool m_shutDown = false;
    // The quit's saves ran (the run's counts, volumes being dragged).
    bool m_quitSaved = false;
    void SaveAtQuit();
    bool m_graphicsReady = false;
    bool m_editor = false;
    bool m_headless = false;
    int m_givenDesktopWidth = 0;
    int m_givenDesktopHeight = 0;
    int m_frameCount = 0;
    int m_soundChannels = 0; // 0 until the sound system has started
    const IClock* m_clock = nullptr;
    FramePacer m_pacer;
    std::function<void(int)> m_frameHook;
    APP_ReadySignal m_ready;
};
