// A player file that is there but cannot be read (too long, a read error, a
// folder in its place) is never written over: the game runs on its defaults,
// tells the player once which files it kept, and leaves every one of them as
// it was found through a start, a battle and the exit. A file that can be
// read but holds bad entries has each told once, with the file, and none
// written back doubled or changed without a word.
#include "app/APP_SaveNotice.h"
#include "app/APP_UsageMetrics.h"
#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "battle/BattleLauncher.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignOptions.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_HighScores.h"
#include "online/OnlineCalendar.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_OnlineMessageManager.h"
#include "online/SIM_Server.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"
#include "support/ErrorLog.h"
#include "support/NoLessons.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "app/GUI_Sounds.h"
#include "support/ErrorLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum Damage { OVERSIZED, UNREADABLE, FOLDER, DAMAGE_KINDS };

struct PlayerFile {
    const char* name;
    size_t cap; // what its reader takes at most
    const char* contents;
};

constexpr size_t kIniCap = 8u << 20; // settings read as sections

// Every file read on the way through a start, a battle and the exit.
const PlayerFile kFiles[] = {
    {"config.txt", kMaxSettingsFileBytes, "[config]\nCONTRAILS = 0.00\n\n[race]\nrace = korrath\n"},
    {"prefs.ini", kIniCap, "[prefs]\nwidth = 1024\nheight = 768\nwindowed = 1\nsound_channels = 64\n"},
    {"sc.dat", kMaxReadFileBytes, "\n[scenario1]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\n"},
    {"unl.dat", kMaxReadFileBytes, "[unlocks]\nkorrath\n[points]\npoints = 5000\n"},
    {"um.ini", kIniCap, "[d]\n0 = runtime,0,0,812.00\n"},
    {"met.ini", kIniCap, "[data]\nid = 1234567812\n"},
    {"tutorial_seen.ini", kIniCap, "[seen]\nMAINMENU\n"},
    {"web/qlmcdu", kMaxSettingsFileBytes, "pilot\n"},
};

// What a file is, down to its bytes: the kind, the inode (a rename over it
// gives a new one), the size and a hash of the contents.
std::string Fingerprint(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    std::string out = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size);
    if (S_ISDIR(st.st_mode)) {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            out += " " + entry.path().filename().string();
        return out;
    }
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out + " unopened";
    std::vector<char> chunk(1u << 20);
    size_t hash = 0;
    for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), f)) > 0;)
        hash = hash * 1000003u ^ std::hash<std::string_view>()(std::string_view(chunk.data(), n));
    fclose(f);
    return out + " " + std::to_string(hash);
}

void Damaged(const TempDir& user, const PlayerFile& file, Damage damage)
{
    const std::string path = user.File(file.name);
    if (damage == FOLDER) {
        std::filesystem::create_directories(path);
        user.Write(std::string(file.name) + "/inside.txt", file.contents);
        return;
    }
    user.Write(file.name, file.contents);
    if (damage == OVERSIZED)
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(file.cap + 1)), 0) << path;
    else
        GSafeFile::InjectReadFailure(path, EIO);
}

class KeptPlayerFiles : public ::testing::Test {
protected:
    void TearDown() override
    {
        GSafeFile::ForgetRefusedFiles();
        APP_SaveNotice::GetInstance().Reset();
    }

    // The whole game, headless, on the player's folder (from the game folder).
    static bool StartGame(const TempDir& user)
    {
        GameStartOptions options;
        options.userDir = user.Path();
        options.headless = true;
        options.desktopWidth = 1280;
        options.desktopHeight = 1024;
        options.seed = 7;
        if (!Game::GetInstance().Init(options))
            return false;
        DropAllLessons();
        return true;
    }

    // Back to the title with no window left, then the exit.
    static void QuitGame()
    {
        Game& game = Game::GetInstance();
        game.SetMode(15);
        GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
        while (windows.CloseTopModal()) {
        }
        windows.DeleteQueuedWindows();
        game.Shutdown();
        game.ResetForTests();
    }

    static void WinABattle(int difficulty)
    {
        BattleLaunchRequest request;
        request.scenario = "scenario1";
        request.seed = 5;
        request.difficulty = difficulty;
        ASSERT_TRUE(BattleLauncher::Launch(request, BattleLauncher::kDefaultFleet));
        for (int i = 0; i < 30; ++i)
            Game::GetInstance().Frame();
        SIM_Battle::GetInstance().Victory();
        for (int i = 0; i < 5; ++i)
            Game::GetInstance().Frame();
    }

    // A start, a won battle and the exit.
    static void PlayABattle(const TempDir& user, int difficulty)
    {
        ScopedChdir cwd(QLM_GAME_DIR);
        ASSERT_TRUE(StartGame(user));
        Game::GetInstance().Frame();
        if (GUI_Message* told = GUI_Message::GetOpen())
            GUI_WindowManager::GetInstance().CloseWindow(told);
        GUI_WindowManager::GetInstance().DeleteQueuedWindows();
        WinABattle(difficulty);
        QuitGame();
    }
};

} // namespace

TEST_F(KeptPlayerFiles, FilesThatCannotBeReadSurviveAStartABattleAndTheExitAndAreToldOnce)
{
    // Each file takes each kind of damage in one of the runs.
    for (int run = 0; run < DAMAGE_KINDS; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        APP_SaveNotice::GetInstance().Reset();
        TempDir user;
        std::vector<std::string> before;
        for (size_t i = 0; i < std::size(kFiles); ++i) {
            Damaged(user, kFiles[i], static_cast<Damage>((i + static_cast<size_t>(run)) % DAMAGE_KINDS));
            before.push_back(Fingerprint(user.File(kFiles[i].name)));
        }

        {
            ScopedChdir cwd(QLM_GAME_DIR);
            ASSERT_TRUE(StartGame(user));
            Game& game = Game::GetInstance();

            // The game goes on with its defaults.
            EXPECT_EQ(SIM_Options::GetInstance().GetValue("CONTRAILS"), 1.0f);
            EXPECT_EQ(SIM_HighScores::GetInstance().GetPoints(), 0);

            // One message at the first frame names every file with its reason.
            game.Frame();
            GUI_Message* told = GUI_Message::GetOpen();
            ASSERT_NE(told, nullptr);
            for (const PlayerFile& file : kFiles)
                EXPECT_NE(told->GetText().find("\n" + std::filesystem::path(file.name).filename().string() + " ("),
                          std::string::npos)
                    << file.name << " in: " << told->GetText();
            EXPECT_EQ(APP_SaveNotice::GetInstance().GetRefusedToldCount(), static_cast<int>(std::size(kFiles)));
            told->visible = false;
            GUI_WindowManager::GetInstance().CloseWindow(told);
            GUI_WindowManager::GetInstance().DeleteQueuedWindows();

            // A won battle saves scores, points and usage, none of them here.
            WinABattle(0);
            EXPECT_GT(SIM_HighScores::GetInstance().GetPoints(), 0) << "the points are kept in memory";
            EXPECT_EQ(GUI_Message::GetOpen(), nullptr) << "the kept files' saves are not told again";
            QuitGame();
        }
        // Every withheld save counts towards the exit status all the same.
        EXPECT_GT(APP_SaveNotice::GetInstance().GetFailureCount(), 0);
        for (size_t i = 0; i < std::size(kFiles); ++i)
            EXPECT_EQ(Fingerprint(user.File(kFiles[i].name)), before[i]) << kFiles[i].name;
        GSafeFile::ForgetRefusedFiles();
    }
}

TEST_F(KeptPlayerFiles, GarbageInPlayerFilesIsToldWithItsFileBeforeTheGameSavesOverIt)
{
    TempDir user;
    const std::string garbage("\x89PNG\r\n\x1a\n\x01\x02 not a game file", 27);
    for (const char* name : {"um.ini", "tutorial_seen.ini", "web/oldmessages.txt"})
        user.Write(name, garbage);
    // A control character ends the name: it would go to the server as it is.
    user.Write("web/qlmcdu", "pi\x01lot\n");
    {
        ScopedChdir cwd(QLM_GAME_DIR);
        ASSERT_TRUE(StartGame(user));
        Game::GetInstance().Frame();
        EXPECT_TRUE(SIM_Server::GetInstance().HasUserName());
        EXPECT_EQ(SIM_Server::GetInstance().GetUserName(), "pi");
        SIM_OnlineMessageManager messages(user.File("web/oldmessages.txt"));
        QuitGame();
        // The game's own error log, in the player's folder.
        const std::string log = user.Read("debug/errors.txt");
        for (const std::string& line : {user.File("um.ini") + ": no [d] section, the counts start from nothing",
                                        user.File("tutorial_seen.ini") + ": no [seen] section, every lesson shows again",
                                        user.File("web/oldmessages.txt") + ": no message line in it, the list starts empty",
                                        user.File("web/qlmcdu") + ": control character 1 after the name"})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

TEST_F(KeptPlayerFiles, EmptyOrCutPlayerFilesAreToldWithTheirFileThroughAStart)
{
    TempDir user;
    for (const char* name : {"config.txt", "tutorial_seen.ini", "um.ini", "sc.dat"})
        user.Write(name, "");
    user.Write("unl.dat", "[unlocks]\n[points]\npoints = 1e20\n");
    user.Write("prefs.ini", "[prefs]\nwidth = 1024\nheight = 768\nwindowed = 1\nsound_channels = -2147483648\n");
    user.Write("web/oldmessages.txt", "##,1,\"2026-12-01\",\"\",\"Ann\",\"Hello\"\n##,2,\"2026-12-02\",\"\",\"Bo");
    {
        ScopedChdir cwd(QLM_GAME_DIR);
        ASSERT_TRUE(StartGame(user));
        Game::GetInstance().Frame();
        SIM_OnlineMessageManager messages(user.File("web/oldmessages.txt"));
        QuitGame();
    }
    const std::string log = user.Read("debug/errors.txt");
    for (const std::string& line :
         {user.File("config.txt") + " is empty (damaged), defaults used",
          user.File("tutorial_seen.ini") + ": empty (damaged), every lesson shows again",
          user.File("um.ini") + ": empty (damaged), the counts start from nothing",
          user.File("sc.dat") + " is empty (damaged): the scenario list starts afresh",
          user.File("unl.dat") + " [points] points = 1e20: out of range 0..2147483647, 2147483647 used",
          user.File("web/oldmessages.txt") + ": 1 lines damaged or cut off, read as they stand"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // A start reads the score files once: each is told once.
    for (const std::string& file : {user.File("sc.dat") + " is empty", user.File("unl.dat") + " [points]"}) {
        size_t count = 0;
        for (size_t at = log.find(file); at != std::string::npos; at = log.find(file, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << file << "\n" << log;
    }
    // The sound system reads its channel count at the first start of a
    // process only, which in this program may have been another test's: its
    // reading of prefs.ini is asked for directly.
    ScopedErrorLog sound;
    EXPECT_EQ(GUI_Sounds::ReadChannelCount(user.File("prefs.ini")), 512);
    EXPECT_EQ(sound.Count(user.File("prefs.ini") + " [prefs] sound_channels = -2147483648: out of range 1..4095, 512 used"),
              1);
}

// Every hostile form of a player file a start reads is told once, with its
// file (and section where there is one): keys by the hundred thousand that
// the next write drops, a race that names a path, a list or design cut in
// half. Nothing the player made goes without a line.
TEST_F(KeptPlayerFiles, HostilePlayerFilesAreEachToldOnceWithTheirFileThroughAStart)
{
    TempDir user;
    constexpr int kKeys = 200000;
    auto unknownKeys = [](const char* prefix) {
        std::string text;
        for (int i = 0; i < kKeys; ++i)
            text += prefix + std::to_string(i) + " = 1\n";
        return text;
    };
    std::string design;
    ASSERT_TRUE(ReadWholeFile(std::string(QLM_GAME_DIR) + "/data/ships/fed_ai_battlecruiser.txt", design));
    auto renamed = [&](const std::string& name) {
        std::string text = design;
        text.replace(text.find("name = fed_ai_battlecruiser"), 27, "name = " + name);
        return text;
    };
    user.Write("prefs.ini",
               "[prefs]\nwidth = 1024\nheight = 768\nwindowed = 1\nsound_channels = 64\n" + unknownKeys("pref"));
    user.Write("met.ini", "[data]\nid = 1234567812\n" + unknownKeys("met"));
    user.Write("sc.dat", "[scenario1]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\n"
                         "beaten_hard = 0\nhighest_honor_easy = 10\nhighest_honor_medium = 0\n"
                         "highest_honor_hard = 0\nbest_survival_score = 0\n" +
                             unknownKeys("sc"));
    user.Write("config.txt", "[config]\nCONTRAILS = 0.00\n\n[race]\nrace = ../../etc/passwd\n");
    user.Write("tutorial_seen.ini", "[seen]\nWELCOME\nCHOOSEBATTLE\nSCENARIODET");
    const std::string mine = renamed("my_cruiser");
    const size_t modules = mine.find("[modules]");
    user.Write("ships/mine.txt", mine.substr(0, modules) + unknownKeys("cfg") + "\n" + mine.substr(modules));
    const std::string captured = renamed("captured_cruiser");
    const size_t half = captured.size() / 2;
    ASSERT_NE(captured[half - 1], '\n');
    user.Write("campaigncaptureddesigns/captured1.txt", captured.substr(0, half));
    {
        ScopedChdir cwd(QLM_GAME_DIR);
        ASSERT_TRUE(StartGame(user));
        Game::GetInstance().Frame();
        EXPECT_EQ(SIM_Options::GetInstance().GetRaceName(), "federation");
        QuitGame();
    }
    const std::string log = user.Read("debug/errors.txt");
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    const std::string many = ": 200000 keys the game does not know, left out (the first: ";
    const struct {
        std::string file;
        std::string line;
    } told[] = {
        {user.File("prefs.ini"), " [prefs]" + many + "\"pref0\")"},
        {user.File("met.ini"), " [data]" + many + "\"met0\")"},
        {user.File("sc.dat"), " [scenario1]" + many + "\"sc0\")"},
        {user.File("config.txt"), " [race] race = ../../etc/passwd: no such race, federation used"},
        {user.File("tutorial_seen.ini"), ": cut off inside its last line, the lessons past the cut show again"},
        {user.File("ships/mine.txt"), " [config]" + many + "\"cfg0\")"},
        {user.File("campaigncaptureddesigns/captured1.txt"),
         ": cut off inside its last line, the slots past the cut left empty"},
    };
    for (const auto& t : told) {
        EXPECT_EQ(count(t.file + t.line), 1u) << t.file << t.line << "\n" << log.substr(0, 4000);
        EXPECT_EQ(count(t.file), 1u) << t.file << "\n" << log.substr(0, 4000);
    }
    EXPECT_EQ(count("Failed to find race"), 0u) << log.substr(0, 4000);
}

namespace {
// How often text holds part.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each line once, and nothing more said of the file than these lines.
void ExpectToldOnce(const std::string& log, const std::string& file, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        EXPECT_EQ(CountOf(log, file + line), 1u) << file << line << "\n" << log.substr(0, 6000);
    EXPECT_EQ(CountOf(log, file + ":") + CountOf(log, file + " ["), lines.size()) << file << "\n"
                                                                                 << log.substr(0, 6000);
}
} // namespace

// Every reader of the game's text files meets the same bad entries the same
// way: a key, a record, a row or a list given again (a section or a whole
// file pasted twice), a NUL or a control byte inside a value, a list of
// hundreds of thousands of lines, a number with a decimal comma or too small
// for a float. Each is told once, with its file, and what the game writes
// back holds each key once and no byte it did not say it dropped. Player
// files go through a start, a battle from a damaged --fleet file and the
// exit; content and campaign files through their readers.
TEST_F(KeptPlayerFiles, EveryReaderTellsABadEntryOnceAndWritesNothingBackDoubledOrChangedUntold)
{
    TempDir user;
    const std::string options = "[config]\nOPTIONS_SFX = 0,40\nOPTIONS_MUSIC = 1e-40\nCONTRAILS = " +
                                std::string(1, '\0') + "0.00\n\n[race]\nrace = federation\n";
    user.Write("config.txt", options + options);
    const std::string counts = "[d]\n0 = squadsize,0,2,1.50\n1 = battlezoom,0,5,0.00\n";
    user.Write("um.ini", counts + counts);
    user.Write("sc.dat", "[scenario1]\ntutorial = 0\nsurvival = 0\nbeaten_easy = " + std::string(1, '\0') +
                             "1\nbeaten_medium = 0\nbeaten_hard = 0\nhighest_honor_easy = 10\n"
                             "highest_honor_medium = 0\nhighest_honor_hard = 0\nbest_survival_score = 0\n");
    std::string fleet;
    ASSERT_TRUE(ReadWholeFile(std::string(QLM_GAME_DIR) + "/" + BattleLauncher::kDefaultFleet, fleet));
    const size_t angle = fleet.find("angle = 90\n");
    ASSERT_NE(angle, std::string::npos);
    fleet.replace(angle, 11, "angle = 90" + std::string(1, '\0') + "junk\njunk = 1\n");
    const size_t second = fleet.find("[ship1]\n");
    ASSERT_NE(second, std::string::npos);
    fleet.insert(second + 8, "shipid = 7\n");
    user.Write("fleet.txt", fleet + "\n[ship0]\nshipid = 9\nname = Again\n");
    {
        ScopedChdir cwd(QLM_GAME_DIR);
        ASSERT_TRUE(StartGame(user));
        Game& game = Game::GetInstance();
        game.Frame();
        BattleLaunchRequest request;
        request.scenario = "scenario1";
        request.seed = 5;
        ASSERT_TRUE(BattleLauncher::Launch(request, user.File("fleet.txt")));
        for (int i = 0; i < 3; ++i)
            game.Frame();
        EXPECT_FLOAT_EQ(SIM_Options::GetInstance().GetValue("OPTIONS_SFX"), 0.4f);
        EXPECT_FLOAT_EQ(SIM_Options::GetInstance().GetValue("OPTIONS_MUSIC"), 0.0f);
        const APP_UsageEvent* squads = APP_UsageMetrics::GetInstance().FindEvent("squadsize");
        ASSERT_NE(squads, nullptr);
        EXPECT_EQ(squads->count, 2) << "counted once";
        SIM_HighScores::GetInstance().SaveHighScores();
        QuitGame();
    }
    const std::string log = user.Read("debug/errors.txt");
    const std::string again = " keys not read, left out: ";
    ExpectToldOnce(log, user.File("config.txt"),
                   {" [config]: 3" + again + "3 given again after their first, which alone is read (the first: "
                                             "\"OPTIONS_SFX\")",
                    " [race]: 1" + again + "1 given again after their first, which alone is read (the first: "
                                           "\"race\")",
                    " [config]: 2 lines hold a NUL byte, each read up to it (the first: \"CONTRAILS\")",
                    // The NUL is told once, as the line it cut: not again as the value it left.
                    " [config]: 2 values not written as plain numbers: OPTIONS_SFX = 0,40 (a decimal comma, read "
                    "as 0.4); OPTIONS_MUSIC = 1e-40 (too small for a float, read as 0)"});
    ExpectToldOnce(log, user.File("um.ini"),
                   {" [d]: 2" + again + "2 given again after their first, which alone is read (the first: \"0\")"});
    ExpectToldOnce(log, user.File("sc.dat"),
                   {" [scenario1]: 1 lines hold a NUL byte, each read up to it (the first: \"beaten_easy\")"});
    ExpectToldOnce(log, user.File("fleet.txt"),
                   {" [ship0]: 1 keys the game does not know, left out (the first: \"junk\")",
                    " [ship0]: 1 lines hold a NUL byte, each read up to it (the first: \"angle\")",
                    " [ship1]: 1" + again + "1 given again after their first, which alone is read (the first: "
                                            "\"shipid\")",
                    ": 1 sections not read, left out: 1 given again after their first, which alone is read (the "
                    "first: \"ship0\")"});

    // What was written back: each key once, as read and told.
    const std::string config = user.Read("config.txt");
    for (const char* key : {"OPTIONS_SFX = ", "OPTIONS_MUSIC = ", "CONTRAILS = ", "race = "})
        EXPECT_EQ(CountOf(config, std::string("\n") + key), 1u) << key << "\n" << config;
    for (const char* line : {"\nOPTIONS_SFX = 0.40\n", "\nOPTIONS_MUSIC = 0.00\n", "\nCONTRAILS = 1.00\n"})
        EXPECT_EQ(CountOf(config, line), 1u) << line << "\n" << config;
    const std::string usage = user.Read("um.ini");
    EXPECT_EQ(CountOf(usage, " = squadsize,0,2,1.50\n"), 1u) << usage;
    EXPECT_EQ(CountOf(usage, " = battlezoom,"), 1u) << usage;
    const std::string scores = user.Read("sc.dat");
    EXPECT_EQ(CountOf(scores, "\nbeaten_easy = 0\n"), 1u) << scores;
    EXPECT_EQ(scores.find('\0'), std::string::npos);

    // Content, campaign and online files, read by their readers from a
    // folder of their own (the game's one message manager may have read
    // another player's folder first).
    TempDir game;
    ScopedErrorLog told;
    game.Write("web/oldmessages.txt", "##,1,\"2026-12-01\",\"\",\"Ann\",\"Hel" + std::string(1, '\0') +
                                          "lo\"\n##,2,\"2026-12-02\",\"\",\"B\x1b]0;pwned\x07o\",\"Hi\"\n");
    {
        SIM_OnlineMessageManager messages(game.File("web/oldmessages.txt"));
        // A download that brought nothing: the seen file is written anew.
        messages.MergeDownload("");
    }
    const std::string seen = game.Read("web/oldmessages.txt");
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](char c) { return c != '\n' && IsControlCharacter(static_cast<unsigned char>(c)); }),
              0)
        << seen;
    EXPECT_NE(seen.find("\"Hello\""), std::string::npos) << seen;
    EXPECT_NE(seen.find("\"B]0;pwnedo\""), std::string::npos) << seen;
    constexpr int kMessages = 200000;
    std::string race = "[config]\nname = walkers\n[crew]\ncrew = Ann\n[victory_messages]\n";
    for (int i = 0; i < kMessages; ++i)
        race += "msg = Won " + std::to_string(i) + "\n";
    race += "[defeat_messages]\nmsg = Lost\n[victory_messages]\nmsg = Won again\n";
    game.Write("data/races/walkers.txt", race);
    std::string behaviours;
    ASSERT_TRUE(ReadWholeFile(std::string(QLM_GAME_DIR) + "/data/behaviors.csv", behaviours));
    const std::string rows = behaviours.substr(behaviours.find("\n#") + 1);
    const size_t shippedRows = CountOf(behaviours, "\n#");
    constexpr size_t kCopies = 2000;
    std::string pasted = behaviours;
    for (size_t i = 1; i < kCopies; ++i)
        pasted += rows;
    game.Write("data/behaviors.csv", pasted);
    std::string campaignOptions;
    ASSERT_TRUE(ReadWholeFile(std::string(QLM_SOURCE_DIR) + "/campaign/data/campaign_opt.ini", campaignOptions));
    const size_t chance = campaignOptions.find("\nrandom_attack_chance = ");
    ASSERT_NE(chance, std::string::npos);
    campaignOptions.replace(chance, campaignOptions.find('\n', chance + 1) - chance, "\nrandom_attack_chance = 0,25");
    game.Write("campaign/data/campaign_opt.ini", campaignOptions);
    const std::string fleetFile = game.File("fleet3.txt");
    {
        ScopedChdir cwd(game.Path());
        SIM_Race::FreeAll();
        SIM_Race::LoadAll();
        ASSERT_EQ(SIM_Race::GetList().size(), 1u);
        const SIM_Race* walkers = SIM_Race::GetList()[0];
        for (int i = 0; i < 20; ++i) {
            const std::string won = walkers->GetVictoryMessages();
            EXPECT_LT(std::stoi(won.substr(4)), static_cast<int>(SIM_Race::kMaxListLines)) << won;
        }
        SIM_Race::FreeAll();
        SIM_BehaviourType::LoadAll();
        EXPECT_EQ(SIM_BehaviourType::GetList().size(), shippedRows) << "one type a behaviour";
        SIM_BehaviourType::FreeAll();
        const std::string shipped = GetCampaignDataFolder();
        SetCampaignDataFolder(game.File("campaign/data"));
        EXPECT_FLOAT_EQ(CampaignOption("random_attack_chance"), 0.25f) << "read as config.txt reads it";
        SetCampaignDataFolder(shipped);
        SIM_CampaignFleet named;
        named.LoadFromText("[config]\nfleetid = 3\nguiname = \"Red\x1b[2JFleet\"\n\n[uploadflags]\nONEHUNDRED = 0\n"
                           "SEVENTYFIVE = 0\nFIFTY = 0\nTWENTYFIVE = 0\n",
                           fleetFile);
        EXPECT_EQ(named.GetName(), "Red2JFleet");
        EXPECT_NE(named.SaveText().find("guiname = \"Red2JFleet\"\n"), std::string::npos) << named.SaveText();
    }
    const std::string content = told.Text();
    ExpectToldOnce(content, "data/races/walkers.txt",
                   {StrFormat(": %d lines past the first %zu of a list (crew or messages) left out",
                              kMessages + 1 - static_cast<int>(SIM_Race::kMaxListLines), SIM_Race::kMaxListLines),
                    ": 1 lists given again after their first, their lines read with the first's (the first: "
                    "[victory_messages])"});
    ExpectToldOnce(content, "data/behaviors.csv",
                   {StrFormat(": %zu rows not read, left out: %zu given again after their first, which alone is "
                              "read (the first: \"ATTACK_FIGHTERS\")",
                              shippedRows * (kCopies - 1), shippedRows * (kCopies - 1))});
    ExpectToldOnce(content, game.File("campaign/data/campaign_opt.ini"),
                   {" [config]: 1 values not plain numbers or outside what they mean, held to it (the first: "
                    "random_attack_chance = 0,25, a decimal comma, read as 0.25)"});
    ExpectToldOnce(content, game.File("web/oldmessages.txt"),
                   {": 2 message lines hold control bytes (a NUL, an escape), read and kept without them"});
    ExpectToldOnce(content, fleetFile,
                   {": 1 fleet or ship names hold what a name cannot (control characters, '[' or '='), read and "
                    "saved without it (the first: \""});
}

// Every file a game of one battle rewrites (found, not listed by hand), damaged
// or a link, is set aside once, bytes and link intact, before its first rewrite.
TEST_F(KeptPlayerFiles, EveryRewrittenFileDamagedOrALinkIsSetAsideOnceBeforeItsFirstRewrite)
{
    const std::map<std::string, std::string> damage = {{"config.txt", "[mods]\nflavour = 1\n"},
                                                       {"sc.dat", "unknown_key = 1\n"},
                                                       {"unl.dat", "[extra]\nsomething\n"},
                                                       {"um.ini", "999 = not a usage record\n"}};
    TempDir seed, elsewhere;
    PlayABattle(seed, 0);
    const auto copyOfSeed = [&seed](const TempDir& into) {
        std::filesystem::copy(seed.Path(), into.Path(), std::filesystem::copy_options::recursive);
    };
    TempDir listed;
    copyOfSeed(listed);
    GSafeFile::ListReadThenReplacedForTest(true);
    PlayABattle(listed, 1);
    GSafeFile::ListReadThenReplacedForTest(false);
    std::vector<std::string> rewritten;
    for (const std::string& path : GSafeFile::ReadThenReplacedForTest())
        if (path.rfind(listed.Path() + "/", 0) == 0)
            rewritten.push_back(path.substr(listed.Path().size() + 1));
    ASSERT_GE(rewritten.size(), 4u);
    for (const std::string& name : rewritten)
        ASSERT_TRUE(damage.count(name)) << name << " is read and written again: give it its damage above";

    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "links" : "damaged");
        TempDir user;
        copyOfSeed(user);
        std::map<std::string, std::string> before;
        for (const std::string& name : rewritten) {
            before[name] = user.Read(name) + (link ? "" : damage.at(name));
            if (!link) {
                user.Write(name, before[name]);
                continue;
            }
            elsewhere.Write(name, before[name]);
            std::filesystem::remove(user.File(name));
            std::filesystem::create_symlink(elsewhere.File(name), user.File(name));
        }
        const size_t logBefore = user.Read("debug/errors.txt").size();
        PlayABattle(user, 1);
        const std::string log = user.Read("debug/errors.txt").substr(logBefore);
        for (const std::string& name : rewritten) {
            const std::string aside = user.File(name) + GSafeFile::kSetAsideSuffix;
            EXPECT_EQ(CountOf(log, " : " + user.File(name) + " is now " + aside), 1u) << name << "\n" << log;
            EXPECT_EQ(std::filesystem::is_symlink(aside), link) << name;
            EXPECT_EQ(ReadFileText(aside), before[name]) << name;
            EXPECT_FALSE(std::filesystem::is_symlink(user.File(name))) << name;
            if (link) {
                EXPECT_EQ(elsewhere.Read(name), before[name]) << name;
            }
        }
    }
}

// The challenge list, not rewritten by a battle: the same rule.
TEST_F(KeptPlayerFiles, AChallengeListDamagedIsSetAsideOnceBeforeItsFirstRewriteToo)
{
    TempDir user;
    const std::string path = user.Write("web/challenges/challengelist.txt", "not a challenge line\n");
    ScopedErrorLog log;
    for (int rewrite = 0; rewrite < 2; ++rewrite) {
        SIM_ChallengeDatabase list;
        list.SetFolder(user.File("web/challenges"));
        list.Load();
        list.Save();
    }
    EXPECT_EQ(user.Read("web/challenges/challengelist.txt.refused"), "not a challenge line\n");
    EXPECT_EQ(log.Count("Set aside"), 1) << log.Text();
    EXPECT_EQ(log.Count(" : " + path + " is now " + path + GSafeFile::kSetAsideSuffix), 1) << log.Text();
}

// Every reader meets each kind of damage the same way: told in exactly one
// line naming the file, and the file kept aside before its first rewrite
// when, and only when, something in it was not read. A last line cut short
// but read, and a blank file, have nothing to keep.
TEST_F(KeptPlayerFiles, EveryReaderTellsEachDamageOnceAndKeepsAsideExactlyWhatItDidNotRead)
{
    enum Kind { INCOMPLETE, UNREAD_LINE, NUL_BYTE, CUT_LAST_LINE, OTHER_PROGRAM, BLANK, KINDS };
    const char* const kKindNames[] = {"incomplete", "unread line", "NUL", "cut", "other program", "blank"};
    struct Reader {
        const char* file;
        std::string whole;
        std::string incomplete; // a record lacking a line the game writes, or holding one it does not read
        std::function<void(const TempDir&)> read;
        bool keepsUnknownKeys = false; // written back as they stand (a mod's options)
    };
    const auto scores = [](const TempDir& user) { SIM_HighScores(user.Path()).SaveHighScores(); };
    const auto unlocks = [](const TempDir& user) { SIM_HighScores(user.Path()).SaveUnlocks(); };
    const auto usage = [](const TempDir& user) { APP_UsageMetrics(user.Path(), nullptr, 7).Save(); };
    const Reader readers[] = {
        {"config.txt", "[config]\nCONTRAILS = 0.00\n\n[race]\nrace = federation\n",
         "[config]\nCONTRAILS = 0.00\na note\n\n[race]\nrace = federation\n",
         [](const TempDir& user) { SIM_Options options(user.File("config.txt")); }, true},
        {"sc.dat",
         "[scenario1]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = 0\n"
         "highest_honor_easy = 10\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n",
         "[scenario1]\ntutorial = 0\nbeaten_easy = 1\n; a note\n", scores},
        {"unl.dat", "[unlocks]\nkorrath\n[points]\npoints = 5\n", "[unlocks]\nkorrath\n[points]\nnote = 1\n", unlocks},
        {"um.ini", "[d]\n0 = runtime,0,0,812.00\n", "[d]\n0 = runtime,0,0\n", usage},
        {"met.ini", "[data]\nid = 1234567812\n", "[data]\nid = 12345\n", usage},
        {"prefs.ini", "[prefs]\nwidth = 1024\nheight = 768\nwindowed = 1\nsound_channels = 64\n",
         "[prefs]\nwidth = 1024\nheight = 768\nwindowed = 1\na note\n",
         [](const TempDir& user) {
             ScopedChdir cwd(QLM_GAME_DIR);
             ASSERT_TRUE(StartGame(user));
             QuitGame();
         }},
        {"tutorial_seen.ini", "[seen]\nCHOOSEBATTLE\n", "[seen]\nCHOOSEBATTLE\nNO_SUCH_LESSON\n",
         [](const TempDir& user) {
             ScopedChdir cwd(QLM_GAME_DIR);
             ASSERT_TRUE(StartGame(user));
             QuitGame();
         }},
        {"web/newsdate.txt", "[newsdate]\nday = 5\nmonth = 6\nyear = 2026\n", "[newsdate]\nday = 5\nmonth = 6\n",
         [](const TempDir& user) {
             OnlineCalendar::Date date;
             OnlineCalendar::ReadDate(user.File("web/newsdate.txt"), "newsdate", date);
         }},
    };
    for (const Reader& reader : readers)
        for (int kind = 0; kind < KINDS; ++kind) {
            SCOPED_TRACE(std::string(reader.file) + ", " + kKindNames[kind]);
            const size_t header = reader.whole.find('\n') + 1;
            std::string text = reader.whole;
            if (kind == INCOMPLETE)
                text = reader.incomplete;
            else if (kind == UNREAD_LINE)
                text.insert(header, "my_note = kept\n");
            else if (kind == NUL_BYTE)
                text.insert(text.find('\n', header), std::string(1, '\0') + "x");
            else if (kind == CUT_LAST_LINE)
                text.pop_back();
            else if (kind == OTHER_PROGRAM)
                text += "\n[mine]\nsomething else\n";
            else if (kind == BLANK)
                text = " \n\n";
            TempDir user;
            const std::string path = user.Write(reader.file, text);
            std::string log;
            {
                ScopedErrorLog errors;
                reader.read(user);
                log = errors.Text() + user.Read("debug/errors.txt");
            }
            // The first rewrite after the read: a file noted as damaged goes aside.
            ASSERT_TRUE(WriteFileAtomically(path, "rewritten\n"));
            size_t told = 0;
            for (size_t at = 0; at < log.size();) {
                const size_t end = std::min(log.find('\n', at), log.size());
                const std::string_view line(log.data() + at, end - at);
                told += line.find(path) != std::string_view::npos && line.find(" is now ") == std::string_view::npos;
                at = end + 1;
            }
            EXPECT_EQ(told, 1u) << log;
            const bool unread =
                kind != CUT_LAST_LINE && kind != BLANK && !(kind == UNREAD_LINE && reader.keepsUnknownKeys);
            const std::string aside = path + GSafeFile::kSetAsideSuffix;
            EXPECT_EQ(std::filesystem::exists(aside), unread) << log;
            if (unread) {
                EXPECT_EQ(ReadFileText(aside), text);
            }
            GSafeFile::ForgetRefusedFiles();
        }
}
