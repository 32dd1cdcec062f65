// Every number of every content kind past both ends of what it means, in a
// copy of the game's data folder: each value moved is told in a line naming
// its file and key, and a battle fought with it on the battle screen (the
// recording device, no window) ends no game and keeps its memory sane.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BattleScreenTest.h"
#include "app/GUI_Sounds.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_ExplosionConfig.h"
#include "battle/GUI_Map.h"
#include "battle/GUI_ParticleConfig.h"
#include "battle/GUI_ShipDrawLists.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_WindowManager.h"
#include "platform/HeadlessGraphicsDevice.h"
#include "platform/NullSoundSystem.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BattleClock.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_HeadlessBattle.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Past every bound a content number has, below and above.
const char* const kBelow = "-2147483648";
const char* const kAbove = "2147483648";

// What a battle may hold of this process's memory, on top of what it held
// before the content was read.
constexpr size_t kMemoryLimit = size_t{1} << 30;

size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A file kind with a table: where its files are and what its [config] keys mean.
struct Kind {
    const char* folder; // below data/; hull files lie one folder deeper
    ContentTable table;
};

std::vector<Kind> Kinds()
{
    return {{"modules", SIM_ShipModuleType::Keys()},        {"hulls", SIM_ShipHull::Keys()},
            {"races", SIM_Race::Keys()},                    {"scenarios", SIM_Scenario::Keys()},
            {"explosions", GUI_ExplosionConfig::Keys()},    {"particleconfigs", GUI_ParticleConfig::Keys()}};
}

std::vector<std::string> FilesOf(const Kind& kind)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(std::string("data/") + kind.folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path().generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The [config] section's key lines replaced by `values` (key and value),
// the rest of the file as it stands.
void RewriteConfig(const std::string& file, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::istringstream in(ReadFileText(file));
    std::string out, line;
    bool config = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            config = line.rfind("[config]", 0) == 0;
            out += line + "\n";
            if (config)
                for (const auto& [key, value] : values)
                    out += key + " = " + value + "\n";
            continue;
        }
        const size_t eq = line.find('=');
        if (config && eq != std::string::npos) {
            std::string key = line.substr(0, eq);
            key.erase(key.find_last_not_of(" \t") + 1);
            if (std::any_of(values.begin(), values.end(), [&key](const auto& v) { return v.first == key; }))
                continue;
        }
        out += line + "\n";
    }
    WriteFileText(file, out);
}

// Each line of `section` given to `change`; lines it returns are added after.
void RewriteSection(const std::string& file, const std::string& section,
                    const std::function<std::string(const std::string&)>& change, const std::string& added = {})
{
    std::istringstream in(ReadFileText(file));
    std::string out, line;
    bool inside = false;
    auto close = [&] {
        if (inside)
            out += added;
        inside = false;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            close();
            inside = line == "[" + section + "]";
            out += line + "\n";
            continue;
        }
        out += inside && line.find('=') != std::string::npos ? change(line) : line;
        out += "\n";
    }
    close();
    WriteFileText(file, out);
}

// The error log's lines that begin with `start` (after the time stamp).
std::vector<std::string> LinesStarting(const std::string& log, const std::string& start)
{
    std::vector<std::string> lines;
    for (size_t p = log.find(start); p != std::string::npos; p = log.find(start, p + 1))
        if (p == 0 || log[p - 1] == '\n' || (p >= 3 && log.compare(p - 3, 3, " - ") == 0))
            lines.push_back(log.substr(p, log.find('\n', p) - p));
    return lines;
}

std::string LineStarting(const std::string& log, const std::string& start)
{
    const std::vector<std::string> lines = LinesStarting(log, start);
    return lines.empty() ? std::string() : lines.front();
}

bool AnyHolds(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

class ContentBoundsWalk : public ::testing::Test {
protected:
    // Which end of its meaning each number of a file kind is put past.
    enum Pass { BELOW, ABOVE, UNPLAYABLE };

    void SetUp() override
    {
        D3DEngine::GetInstance().Init(std::make_unique<HeadlessGraphicsDevice>(1024, 768));
        D3DEngine& engine = D3DEngine::GetInstance();
        engine.LoadTextureFolder(std::string(QLM_GAME_DIR) + "/data/bitmaps");
        // The targets the game makes at its start, which the ships draw into.
        engine.CreateRenderTarget(512, 512, "rt_ship");
        engine.CreateRenderTarget(1024, 1024, "rt_cloak");
        engine.CreateRenderTarget(1024 + 32, 768 + 32, "rt_offscreen1");
        engine.CreateRenderTarget(1024 + 32, 768 + 32, "rt_offscreen2");
        GUI_Map::GetInstance().SetScreenSize(1024, 768);
        m_sounds = std::make_unique<GUI_Sounds>(std::make_unique<NullSoundSystem>(64),
                                                [](const std::string&) { return 1.0f; });
        gui().SetSounds(m_sounds.get());
        gui().SetInjectedFrameTime(16.666666f);
        SIM_Options::GetInstance().Reload(m_scores.File("config.txt"));
    }
    void TearDown() override
    {
        ReleaseBattleScreen();
        ClearExplosionConfigs();
        ClearParticleConfigs();
        LibText::GetInstance().Shutdown();
        m_chdir.reset();
    }
    static GUI_BattleGUI& gui() { return GUI_BattleGUI::GetInstance(); }

    // The value a number key gets in a pass: past its low end, or past its
    // high end. A battle needs designs it can build (crew and power within
    // what they have) and a map: those keys are put past their other end,
    // and past this one in the pass where nothing can be fought.
    static std::string ValueFor(const std::string& key, const ContentKey& meaning, Pass pass)
    {
        const bool keepsBattle = key == "crew_required" || key == "powerconsumed" || key == "mapsizex" ||
                                 key == "mapsizey";
        bool above = pass == ABOVE;
        if (keepsBattle)
            above = (key[0] == 'm') ? pass != UNPLAYABLE : pass == UNPLAYABLE;
        const char* value = above ? kAbove : kBelow;
        if (meaning.kind == ContentKey::NUMBERS)
            return std::string(value) + "," + value + "," + value + "," + value;
        return value;
    }

    // Every number key of every file of every kind set past one end, every
    // list line of a hull given a line of such numbers and more lines than
    // a hull holds; what each file and key is expected to tell.
    struct Poisoned {
        std::string file;
        std::string key;
        std::string value;
    };
    std::vector<Poisoned> Poison(Pass pass)
    {
        std::vector<Poisoned> told;
        for (const Kind& kind : Kinds())
            for (const std::string& file : FilesOf(kind)) {
                std::vector<std::pair<std::string, std::string>> values;
                for (const ContentKey& key : kind.table) {
                    if (key.kind == ContentKey::TEXT)
                        continue;
                    values.emplace_back(key.name, ValueFor(key.name, key, pass));
                    // A list of numbers is told field by field.
                    if (key.kind == ContentKey::NUMBERS)
                        told.push_back({file, std::string(key.name) + " (field 1)",
                                        values.back().second.substr(0, values.back().second.find(','))});
                    else
                        told.push_back({file, key.name, values.back().second});
                }
                RewriteConfig(file, values);
            }
        const std::string n = pass == ABOVE ? kAbove : kBelow;
        const std::string point = pass == ABOVE ? std::string(kAbove) + "-" + kAbove : "0-0";
        const std::pair<const char*, std::string> lines[] = {
            {"engineglows", n + "," + n + "," + n + "," + n + ",engine_glow_blue.dds,engine_trail_blue," + n + "," + n},
            {"pulseglows", n + "," + n + "," + n + "," + n + ",power_glow_blue.dds"},
            {"contrails", n + "," + n + "," + n + "," + n + "," + n + "," + n},
            {"runninglights", n + "," + n + "," + n + "," + n + "," + n},
            {"tractorbeams", n + "," + n + "," + n + "," + n + "," + n + "," + n},
            {"explosions", n + "," + n + "," + n + ",EXP_SMALL"},
            {"hulks", n + "," + n + "," + n + "," + n + ",(emit-" + (pass == ABOVE ? kAbove : "0") + "-" +
                          (pass == ABOVE ? kAbove : "0") + "-hulk_smoke),"},
            {"slots", n + "," + n + ",TURRET," + point},
            {"targets", n + "," + n + ",1,1," + n + "," + n + "," + n + "," + n + ",SHIP_EMMITER_SMALL," + point},
        };
        for (const std::string& file : FilesOf(Kinds()[1]))
            for (const auto& [section, line] : lines) {
                std::string added;
                for (size_t i = 0; i <= SIM_ShipHull::kMaxHullLines; ++i)
                    added += "hostile" + std::to_string(i) + " = " + line + "\n";
                RewriteSection(file, section, [](const std::string& l) { return l; }, added);
            }
        // The turrets of every race: a frame past the sheet's either end.
        for (const std::string& file : FilesOf(Kinds()[2]))
            RewriteSection(file, "turrets", [&n](const std::string& l) { return l.substr(0, l.rfind(',') + 1) + n; });
        return told;
    }

    // The game folder, fresh, with the numbers of one pass.
    std::vector<Poisoned> MakeGame(Pass pass, bool poison = true)
    {
        m_game = std::make_unique<TempDir>();
        fs::copy(std::string(QLM_SOURCE_DIR) + "/data", m_game->File("data"), fs::copy_options::recursive);
        // The fonts and sounds the build makes, as the game has them.
        for (const char* drawn : {"fonts", "sounds", "shaders"})
            if (!fs::exists(m_game->File(std::string("data/") + drawn)))
                fs::create_directory_symlink(std::string(QLM_GAME_DIR) + "/data/" + drawn,
                                             m_game->File(std::string("data/") + drawn));
        m_chdir.reset();
        m_chdir = std::make_unique<ScopedChdir>(m_game->Path());
        // The ships' name labels measure their texts.
        LibText::GetInstance().Init();
        LibText::GetInstance().CreateGameFonts();
        return poison ? Poison(pass) : std::vector<Poisoned>();
    }

    // Content read and a battle fought: each poisoned key told once in its
    // file's line, no more memory than the limit.
    void Walk(Pass pass, bool playable)
    {
        const std::vector<Poisoned> told = MakeGame(pass);
        ScopedErrorLog log;
        const size_t before = ResidentBytes();
        SIM_HeadlessBattle headless(m_scores.Path());
        LoadExplosionConfigs();
        LoadParticleConfigs();
        const std::string text = log.Text();
        for (const Poisoned& p : told) {
            const std::string line = LineStarting(text, p.file + " [config]: ");
            EXPECT_NE(line.find(" " + p.key + " = " + p.value + " ("), std::string::npos)
                << p.file << " " << p.key << " = " << p.value << " not told:\n" << line;
        }
        // Each list of a hull: more lines than it holds, and numbers past what they mean.
        const std::string held = "the first " + std::to_string(SIM_ShipHull::kMaxHullLines) + " read";
        for (const std::string& file : FilesOf(Kinds()[1]))
            for (const char* section : {"engineglows", "pulseglows", "contrails", "runninglights", "tractorbeams",
                                        "explosions", "hulks", "slots", "targets"}) {
                const std::vector<std::string> lines = LinesStarting(text, file + " [" + section + "]: ");
                EXPECT_TRUE(AnyHolds(lines, held)) << file << " [" << section << "] too many lines, not told";
                EXPECT_TRUE(AnyHolds(lines, "values outside what they mean"))
                    << file << " [" << section << "] numbers past their meaning, not told";
            }
        for (const std::string& file : FilesOf(Kinds()[2]))
            EXPECT_NE(LineStarting(text, file + " [turrets]: ").find(" frame = "), std::string::npos) << file;

        // One ship of every design the content could build, a fleet of big
        // ships: what each one's size costs shows many times over.
        std::string fleet;
        int id = 0;
        for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList()) {
            fleet += "[ship" + std::to_string(id) + "]\nshipid = " + std::to_string(id + 1) + "\nname = " +
                     design->GetName() + "\ndesign = " + design->GetName() + "\npos = " +
                     std::to_string(200 + 60 * (id % 5)) + "," + std::to_string(200 + 60 * (id / 5)) +
                     "\nquantity = 1\nangle = 90\n\n";
            ++id;
        }
        WriteFileText("data/walk fleet.txt", fleet);
        SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
        const bool started =
            scenario && StartBattleFromDeploymentFile(scenario, "data/walk fleet.txt", SIM_Scenario::EASY);
        EXPECT_EQ(started, playable) << log.Text().substr(0, 4000);
        size_t most = ResidentBytes();
        if (started) {
            gui().Enter();
            for (int frame = 0; frame < 240; ++frame) {
                gui().Render();
                most = std::max(most, ResidentBytes());
            }
        }
        EXPECT_LT(most - std::min(most, before), kMemoryLimit) << "resident memory grew by " << (most - before);
        SIM_Battle::GetInstance().Clear();
        GUI_ShipDrawLists::GetInstance().Clear();
        EXPECT_EQ(log.Count("Assertion failure"), 0) << log.Text().substr(0, 4000);
        // Every key a module class read is one its table knows.
        EXPECT_EQ(log.Count("not in the module key table"), 0) << log.Text().substr(0, 4000);
    }

    TempDir m_scores;
    std::unique_ptr<TempDir> m_game;
    std::unique_ptr<ScopedChdir> m_chdir;
    std::unique_ptr<GUI_Sounds> m_sounds;
};
} // namespace

TEST_F(ContentBoundsWalk, EveryNumberBelowWhatItMeansIsToldAndFought)
{
    Walk(BELOW, true);
}

TEST_F(ContentBoundsWalk, EveryNumberAboveWhatItMeansIsToldAndFought)
{
    Walk(ABOVE, true);
}

// Designs whose crew and power no module can meet, and maps of no size:
// told, and the battle refused rather than fought against nothing.
TEST_F(ContentBoundsWalk, NumbersThatLeaveNothingToFightAreToldAndRefused)
{
    Walk(UNPLAYABLE, false);
}

// The game's own content holds every number within what it means and only
// keys its tables know: a battle of every design tells nothing of it.
TEST_F(ContentBoundsWalk, TheShippedContentIsToldNothing)
{
    MakeGame(ABOVE, false);
    ScopedErrorLog log;
    {
        SIM_HeadlessBattle headless(m_scores.Path());
        LoadExplosionConfigs();
        LoadParticleConfigs();
        GetStringTable().LoadSection("data/strings.ini", false);
        GetStringTable().LoadSection(std::string(QLM_SOURCE_DIR) + "/campaign/data/campaign_strings.txt", true);
        SIM_CommsManager::GetInstance().Load("data/comms.ini");
        SIM_Scenario* scenario = SIM_Scenario::FindByName("scenario1");
        ASSERT_NE(scenario, nullptr);
        ASSERT_TRUE(StartBattleFromDeploymentFile(scenario, "data/sample deployment/deployed.txt", SIM_Scenario::EASY));
        gui().Enter();
        for (int frame = 0; frame < 120; ++frame)
            gui().Render();
        SIM_Battle::GetInstance().Clear();
        GUI_ShipDrawLists::GetInstance().Clear();
        GetStringTable().Reset();
    }
    for (const char* told : {"values outside what they mean", "keys not read", "not in the module key table",
                             "lines, the first", "lines not read, left out", "lines outside [names]", "Unrecognised data type",
                             "Unknown ship slot type", "no explosion read from it", "Failed to find exp"})
        EXPECT_EQ(log.Count(told), 0) << told << "\n" << log.Text().substr(0, 4000);
}
