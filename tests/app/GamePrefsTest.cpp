// A prefs.ini with sizes the window cannot take: the start-up must still give
// a usable window within the desktop.
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"
#include "platform/HeadlessWindow.h"
#include "platform/IWindow.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {
// A start and shut-down of the game on a 1600 x 900 desktop with this
// prefs.ini, with a look at its window; what it wrote to the error log.
std::string StartWithPrefs(const TempDir& user, const std::string& prefs,
                           const std::function<void(IWindow&)>& whileOpen = {})
{
    user.Write("prefs.ini", prefs);
    ScopedChdir cd(QLM_GAME_DIR);
    GameStartOptions options;
    options.userDir = user.Path();
    options.headless = true;
    options.desktopWidth = 1600;
    options.desktopHeight = 900;
    Game& game = Game::GetInstance();
    EXPECT_TRUE(game.Init(options));
    EXPECT_GE(game.GetWindow()->GetClientWidth(), 640);
    if (whileOpen)
        whileOpen(*game.GetWindow());
    game.Shutdown();
    game.ResetForTests();
    return user.Read("debug/errors.txt");
}
} // namespace

TEST(GamePrefs, UnusableSizesAreClampedIntoTheDesktop)
{
    TempDir user;
    StartWithPrefs(user, "[prefs]\nwidth = 0\nheight = garbage\nwindowed = 1\nsound_channels = 64\n",
                   [](IWindow& window) {
                       EXPECT_LE(window.GetClientWidth(), 1600);
                       EXPECT_GE(window.GetClientHeight(), 480);
                       EXPECT_LE(window.GetClientHeight(), 900);
                       EXPECT_FALSE(window.IsFullScreen());
                   });
}

// A start removes what the game's own writers left, nothing of the player's
// that looks like it (the player folder may be a home folder).
TEST(GamePrefs, StartUpRemovesOnlyWhatTheGamesOwnWritersLeftAndTellsPrefsItCannotSave)
{
    TempDir user, config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path());
    // No process has the number the system's limit names.
    std::string pidMax;
    ASSERT_TRUE(ReadWholeFile("/proc/sys/kernel/pid_max", pidMax));
    const std::string gone = std::to_string(std::stoi(pidMax)), running = std::to_string(getpid());
    for (const char* name : {"report", "photo.jpg", "video.mp4", "notes/draft.txt", "web/news.txt",
                             "screenshot_holiday.bmp", "screenshot_01-02-2024_10-11-12.bmp"})
        user.Write(name, "whole");
    user.Write("prefs.ini", "\x01\x02 not a prefs file\n");
    user.Write("config.txt", "[config]\n\n[race]\nrace = federation\n");
    // The downloads' leftovers hold no lock: only one clearly old is a kill's.
    constexpr long kOld = GSafeFile::kClearlyOldSeconds + 60;
    const struct {
        std::string name; // in the player folder, or after "config:" the install record's
        bool removed;
        long age = 0;
    } files[] = {
        {"prefs.ini.tmpAb12Cd", true}, {"ships/Hammer.txt.qlmtmp-9x9x9x", true}, {"web/news.txt.part0A1b2C", true},
        {"web/challenges/ab12.qlm.download", true, kOld}, {"web/challenges/challengelist.txt.server", true, kOld},
        {"web/tmp" + gone + "_3.html", true, kOld}, {"config:Quillomar/install.ini.qlmtmp-Qx81Zw", true},
        {"custom_deployments/mine/deployed.txt.qlmtmp-Ab12Cd", true},
        {"screenshot_01-02-2024_10-11-12.bmp.tmp9f8e7d", true},
        // Another copy's download, being checked.
        {"web/challenges/cd34.qlm.download", false},
        // The player's.
        {"report.tmp2024ab", false}, {"photo.jpg.tmp123456", false}, {"video.mp4.partABCDEF", false},
        {"config.txt.part123456", false}, {"notes/draft.txt.tmp00aa11", false},
        {"web/tmp" + running + "_3.html", false, kOld}, {"web/challenges/a b.qlm.download", false, kOld},
        {"screenshot_1.bmp", false}, {"screenshot_holiday.bmp.tmp9f8e7d", false}, {"config:Quillomar/notes.txt", false},
    };
    auto place = [&](const std::string& name) {
        return name.rfind("config:", 0) == 0 ? config.File(name.substr(7)) : user.File(name);
    };
    for (const auto& f : files) {
        std::filesystem::create_directories(std::filesystem::path(place(f.name)).parent_path());
        ASSERT_TRUE(WriteFileAtomically(place(f.name), "half")) << f.name;
        SetFileAge(place(f.name), f.age);
    }
    ScopedChdir cd(QLM_GAME_DIR);
    GameStartOptions options;
    options.userDir = user.Path();
    options.headless = true;
    Game& game = Game::GetInstance();
    ASSERT_TRUE(game.Init(options));
    for (const auto& f : files)
        EXPECT_EQ(FileExists(place(f.name)), !f.removed) << f.name;

    GSafeFile::InjectFailure(EACCES);
    EXPECT_FALSE(game.SavePrefs(800, 600, true));
    GSafeFile::InjectFailure(0);
    game.Shutdown();
    game.ResetForTests();
    const std::string errors = user.Read("debug/errors.txt");
    EXPECT_NE(errors.find(user.File("prefs.ini") + " holds no [prefs] settings (damaged), defaults used"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Cannot save " + user.File("prefs.ini") + ": " + strerror(EACCES)), std::string::npos);
    for (const auto& f : files)
        EXPECT_EQ(errors.find("stopped: " + place(f.name) + ":") != std::string::npos, f.removed) << f.name;
}

TEST(GamePrefs, DamagedSizesAndKeysAreToldWithFileAndKey)
{
    struct Case {
        const char* prefs;
        const char* told; // after the file's path
    };
    const Case cases[] = {
        {"[prefs]\nwidth = -2147483648\nheight = 768\nwindowed = 1\nsound_channels = 64\n",
         " [prefs] width = -2147483648, height = 768: unusable"},
        {"[prefs]\nwidth = 1e20\nheight = 768\nwindowed = 1\nsound_channels = 64\n",
         " [prefs] width = 1e20: out of range -2147483648..2147483647, 2147483647 used"},
        {"[prefs]\nwidth = 16385\nheight = 768\nwindowed = 1\nsound_channels = 64\n",
         " [prefs] width = 16385, height = 768: unusable"},
        // Cut inside the height: "768" lost its "68".
        // Cut inside the height, or the next key: one line with what is lacking.
        {"[prefs]\nwidth = 1024\nheight = 7",
         " is cut off inside its last line (no windowed, sound_channels), defaults used for what is missing"},
        {"[prefs]\nwidth = 1024\nheight = 768\nwin",
         " is cut off inside its last line (no windowed, sound_channels), defaults used for what is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        TempDir user;
        const std::string errors = StartWithPrefs(user, c.prefs);
        EXPECT_NE(errors.find(user.File("prefs.ini") + c.told), std::string::npos) << errors;
        // The player's file is kept as it was found.
        EXPECT_EQ(user.Read("prefs.ini"), c.prefs);
    }
    // Keys missing from a whole file (an earlier version's, one written by
    // hand, the benchmark's) take their defaults without a line.
    for (const char* prefs : {"[prefs]\nwidth = 1024\nheight = 768\nwindowed = 1\n", "[prefs]\nwindowed = 1\n",
                              "[prefs]\nwidth = 1024\nheight = 768\n"}) {
        SCOPED_TRACE(prefs);
        TempDir user;
        const std::string errors = StartWithPrefs(user, prefs);
        EXPECT_EQ(errors.find("prefs.ini"), std::string::npos) << errors;
        EXPECT_EQ(user.Read("prefs.ini"), prefs) << "kept as found";
    }
    // A desktop smaller than the size the game saved is no damage.
    TempDir user;
    EXPECT_EQ(StartWithPrefs(user, "[prefs]\nwidth = 2560\nheight = 1440\nwindowed = 1\nsound_channels = 64\n")
                  .find("prefs.ini"),
              std::string::npos);
}

TEST(GamePrefs, FullScreenIsDrawnAtTheSizeTheDisplayGaveAndAShortfallIsToldOnce)
{
    using Answer = HeadlessWindow::FullScreenAnswer;
    struct Case {
        Answer answer;
        int width, height; // what the window shows
        bool fullScreen;
        const char* told;  // empty: nothing
    };
    // Full screen 1024 x 768 asked on a 1280 x 1024 desktop.
    const Case cases[] = {
        {Answer::KeepSize, 1024, 768, true, ""},
        {Answer::DesktopSize, 1280, 1024, true, "Full screen 1024 x 768 could not be set, the display gave 1280 x 1024"},
        {Answer::Refuse, 1024, 768, false, "Full screen 1024 x 768 could not be set, playing in a window of 1024 x 768"},
    };
    const std::string prefs = "[prefs]\nwidth = 1024\nheight = 768\nwindowed = 0\nsound_channels = 64\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        TempDir user;
        user.Write("prefs.ini", prefs);
        ScopedChdir cd(QLM_GAME_DIR);
        auto window = std::make_unique<HeadlessWindow>(800, 600);
        window->SetDesktop(1280, 1024, {{1280, 1024, 60}, {1024, 768, 60}});
        window->SetFullScreenAnswer(c.answer);
        HeadlessWindow& shown = *window;
        Game& game = Game::GetInstance();
        game.SetWindowForTests(std::move(window));
        GameStartOptions options;
        options.userDir = user.Path();
        options.headless = true;
        ASSERT_TRUE(game.Init(options));
        EXPECT_EQ(shown.IsFullScreen(), c.fullScreen);
        EXPECT_EQ(shown.GetClientWidth(), c.width);
        EXPECT_EQ(shown.GetClientHeight(), c.height);
        // The screens lay out and draw for the window as it is.
        const D3DEngine& engine = D3DEngine::GetInstance();
        EXPECT_EQ(engine.GetScreenWidth(), c.width);
        EXPECT_EQ(engine.GetScreenHeight(), c.height);
        for (int i = 0; i < 3; ++i)
            game.Frame();
        game.Shutdown();
        game.ResetForTests();
        const std::string errors = user.Read("debug/errors.txt");
        const std::string told = c.told;
        if (told.empty()) {
            EXPECT_EQ(errors.find("could not be set"), std::string::npos) << errors;
        } else {
            const size_t at = errors.find(told);
            EXPECT_NE(at, std::string::npos) << errors;
            EXPECT_EQ(errors.find("could not be set", at + told.size()), std::string::npos) << "told once: " << errors;
        }
        // The player's choice stays what prefs.ini says.
        EXPECT_EQ(user.Read("prefs.ini"), prefs);
    }
}
