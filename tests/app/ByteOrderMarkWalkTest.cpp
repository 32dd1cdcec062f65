// Editors on other systems start a text file with a UTF-8 byte-order mark. In
// a copy of the game's content where every text file starts with one, and a
// player's options and deployment likewise, the game reads what it reads
// without them: the same content, the same battle from the same seed, and
// not one more line in the error log. Every text file of the content is
// walked, whatever its kind, so a kind added later is walked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "battle/GUI_ExplosionConfig.h"
#include "battle/GUI_ParticleConfig.h"
#include "engine/GHashTable.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_CommsManager.h"
#include "sim/SIM_DeployedFleet.h"
#include "sim/SIM_HeadlessBattle.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_ShipNameGenerator.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

const char* const kMark = "\xEF\xBB\xBF";

// What one reading of everything came to.
struct Reading {
    std::string battle;
    std::string content;
    std::vector<std::string> errorLines;
    size_t marked = 0;
};

// The error log's lines without their dates, the game's folder named alike.
std::vector<std::string> LinesOf(const std::string& log, const std::string& folder)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t dated = line.find(" - ", line.find(" - ") + 3);
        if (dated != std::string::npos)
            line.erase(0, dated + 3);
        for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder, at))
            line.replace(at, folder.size(), "<game>");
        lines.push_back(line);
    }
    return lines;
}

// Every file read as text gets the mark first: all the content's files are
// text (pictures and sounds are drawn at build time, elsewhere).
size_t MarkEveryTextFile(const std::string& folder)
{
    size_t marked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string text = ReadFileText(entry.path().string());
        if (text.find('\0') != std::string::npos)
            continue;
        WriteFileText(entry.path().string(), kMark + text);
        ++marked;
    }
    return marked;
}

// What each content list holds, as far as a reader could lose it.
std::string ContentOf(const std::string& folder)
{
    std::string out;
    for (const SIM_BehaviourType* t : SIM_BehaviourType::GetList())
        out += StrFormat("behaviour %s %g %g %g %g\n", t->name.c_str(), static_cast<double>(t->min1),
                         static_cast<double>(t->max1), static_cast<double>(t->min2), static_cast<double>(t->max2));
    for (const SIM_Race* r : SIM_Race::GetList())
        out += StrFormat("race %s %d crew %zu turrets %zu victory [%s]\n", r->GetName().c_str(), r->GetGuiId(),
                         r->GetCrew().size(), r->GetTurrets().size(), r->GetVictoryMessages().empty() ? "" : "said");
    for (const SIM_ShipModuleType* t : SIM_ShipModuleType::GetList())
        out += StrFormat("module %s %s %g\n", t->GetName().c_str(), t->GetClassName().c_str(),
                         static_cast<double>(t->GetCost()));
    for (const SIM_ShipHull* h : SIM_ShipHull::GetList())
        out += StrFormat("hull %s %g x %g slots %d\n", h->GetName().c_str(), static_cast<double>(h->GetWidth()),
                         static_cast<double>(h->GetHeight()), h->GetSlotCount());
    for (const SIM_ShipDesign* d : SIM_ShipDesign::GetList())
        out += StrFormat("design %s modules %zu\n", d->GetName().c_str(), d->GetModules().size());
    for (const SIM_Scenario* s : SIM_Scenario::GetList())
        out += StrFormat("scenario %s cost %d\n", s->GetName().c_str(), s->GetFleetCostLimit());
    for (const SIM_ShipNameGenerator::NameList& list : SIM_ShipNameGenerator::GetInstance().GetLists())
        out += StrFormat("names %s %zu\n", list.name.c_str(), list.names.size());
    SIM_CommsManager comms("data/comms.ini");
    for (int id = 0; id < SIM_CommsManager::COM_COUNT; ++id)
        out += StrFormat("comms %d %zu\n", id, comms.GetPool(id).size());
    GetStringTable().LoadSection("data/strings.ini", false);
    out += StrFormat("strings %zu\n", GetStringTable().GetRecordCount());
    GetStringTable().Reset();
    LoadParticleConfigs();
    for (const GUI_ParticleConfig* c : GUI_ParticleConfig::GetList())
        out += "particles " + c->Name + "\n";
    LoadExplosionConfigs();
    for (const GUI_ExplosionConfig* c : GUI_ExplosionConfig::GetList())
        out += StrFormat("explosion %s emitters %zu\n", c->ConfigName.c_str(), c->emitterNames.size());
    ClearExplosionConfigs();
    ClearParticleConfigs();
    SIM_Options options(folder + "/player/config.txt");
    for (const SIM_Options::Record& r : options.GetRecords())
        out += StrFormat("option %s %g\n", r.name.c_str(), static_cast<double>(r.value));
    out += "race " + options.GetRaceName() + "\n";
    SIM_DeployedFleet fleet;
    fleet.Load(folder + "/player/fleet.txt", SIM_Scenario::FindByName("scenario1"), false);
    for (const auto& ship : fleet.GetShips())
        out += StrFormat("ship %s orders %zu\n", ship->name.c_str(), ship->orders.Count());
    return out;
}

Reading ReadEverything(bool marked)
{
    TempDir game;
    fs::copy(std::string(QLM_SOURCE_DIR) + "/data", game.File("data"), fs::copy_options::recursive);
    // The player's own files: options, and the fleet a battle starts from.
    game.Write("player/config.txt", "[config]\nOPTIONS_MUSIC = 0.25\nOPTIONS_MOUSESPEED = 0.75\nCOMMS = 0.00\n"
                                    "\n[race]\nrace = korrath\n");
    game.Write("player/fleet.txt", ReadFileText(game.File("data/sample deployment/deployed.txt")));
    Reading reading;
    if (marked)
        reading.marked = MarkEveryTextFile(game.Path());
    ScopedChdir cd(game.Path());
    ScopedErrorLog log;
    {
        SIM_HeadlessBattle battle(game.File("scores"));
        if (battle.Start("scenario1", "player/fleet.txt", 1, 77)) {
            battle.Run(16.0f, 10000.0f);
            reading.battle = SIM_HeadlessBattle::Summary();
        }
        reading.content = ContentOf(game.Path());
    }
    SIM_ShipNameGenerator::GetInstance().Clear();
    reading.errorLines = LinesOf(log.Text(), game.Path());
    return reading;
}
} // namespace

TEST(ByteOrderMarks, EveryTextFileReadsTheSameWithAMarkBeforeIt)
{
    const Reading plain = ReadEverything(false);
    const Reading marked = ReadEverything(true);
    // Every file of the content and the player's two were walked.
    EXPECT_GT(marked.marked, 200u);
    ASSERT_FALSE(plain.battle.empty());
    EXPECT_EQ(marked.battle, plain.battle);
    EXPECT_EQ(marked.content, plain.content);
    EXPECT_EQ(marked.errorLines, plain.errorLines);
    // The plain reading holds what the marked one would lose.
    EXPECT_NE(plain.content.find("ship "), std::string::npos);
    EXPECT_NE(plain.content.find("option OPTIONS_MUSIC 0.25"), std::string::npos);
    EXPECT_NE(plain.content.find("race korrath"), std::string::npos);
}
