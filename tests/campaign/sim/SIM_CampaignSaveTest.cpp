// The campaign on disk: the progress and fleet files as written, loading them
// back, a save that is whole or not at all, ship logs, statistics, and a few
// scripted turns with the save checked after each.
#include <gtest/gtest.h>

#include "CampaignTestWorld.h"
#include "SaveFolderTools.h"

#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignDebugLog.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignFleetMerger.h"
#include "campaign/sim/SIM_CampaignSaveWriter.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "campaign/sim/SIM_CampaignStats.h"
#include "engine/GFileHelpers.h"
#include "engine/GFileList.h"
#include "engine/GHashTable.h"
#include "engine/GRandom.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ShipDesign.h"
#include "support/ErrorLog.h"

#include <filesystem>
#include <map>
#include <optional>

namespace {

// Tests for the campaign save, all run on the SIM_CampaignProgress singleton. Before each test the
// CampaignSave fixture builds a CampaignTestWorld and creates and loads a campaign named "first",
// so a later Load("first") rereads that folder. MakeFleet adds a one-escort fleet to the progress
// at a given planet. FolderContents takes a snapshot of a save folder so that two saves can be
// compared byte for byte. Tests that point the campaign data folder at a temporary copy set it
// back once their checks are done.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> out;
    // The three masks cover the folder itself and its fleets and logs subfolders. The std::map
    // orders entries by name, so comparing two snapshots ignores listing order but catches any
    // file that is added, dropped or changed.
    for (const char* mask : {"/*", "/fleets/*", "/logs/*"}) {
        GFileList files;
        files.FindFiles(folder + mask);
        for (const std::string& f : files.names) {
            std::string text;
            // The result of ReadWholeFile is not checked, so a file that cannot be read is
            // recorded with empty text.
            ReadWholeFile(f, text);
            out[f] = text;
        }
    }
    return out;
}

class CampaignSave : public ::testing::Test {
protected:
    CampaignTestWorld world;
    // This is a reference to a process-wide instance, so its state lasts across tests. SetUp
    // starts each test from a fresh campaign because of that.
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();

    void SetUp() override
    {
        // CreateNew only makes the save. Load is what makes "first" the current campaign, whose
        // folder GetSaveFolder then returns.
        ASSERT_TRUE(progress.CreateNew("first", "federation"));
        ASSERT_TRUE(progress.Load("first"));
    }

    // A fleet of one escort with two modules, one carrying two damage records.
    SIM_CampaignFleet* MakeFleet(SIM_CampaignEncounter* at, const std::string& name)
    {
        auto* ship = new SIM_CampaignShip();
        ship->SetDesign(SIM_ShipDesign::Find("fed_ai_escort"));
        ship->name = "Resolute";
        ship->id = SIM_CampaignShip::GetNextFreeID();
        for (const char* type : {"frigate_engine", "frigate_armour"}) {
            auto m = std::make_unique<SIM_CampaignModuleState>();
            m->moduleTypeName = type;
            // The slot is three times the module's index: 0 for the engine and 3 for the armour.
            // These show up in the fleet file as "0 = 0,frigate_engine" and "1 =
            // 3,frigate_armour".
            m->slot = static_cast<int>(ship->modules.size()) * 3;
            m->ship = ship;
            ship->modules.push_back(std::move(m));
        }
        // Each damage record holds a name, an amount and a third number. The fleet file writes
        // them as name@amount@number@, with a trailing @ after each record.
        ship->modules[0]->damage = {{"Scorched nozzle", 10.0f, 120}, {"Cracked mount", 15.0f, 80}};
        ship->modules[1]->damage = {{"Dented plate", 55.0f, 300}};
        // This must run after the damage is set, so that integrity and armourIntegrity reflect it.
        // The file test checks the weighted result.
        ship->RecalculateIntegrity();
        auto* fleet = new SIM_CampaignFleet();
        fleet->AddShip(ship);
        // In the tests that follow, fleets made here get ids 1 and 2 in the order MakeFleet is
        // called, which gives the files fleet1.txt and fleet2.txt.
        progress.AddFleet(fleet);
        fleet->guiName = name;
        fleet->SetLocation(at);
        return fleet;
    }
};

TEST_F(CampaignSave, NewCampaignStartsFromTheOptions)
{
    EXPECT_EQ(progress.turn, 0);
    // The starting cash and crew are read from campaign_opt.ini through CampaignOptionInt, so this
    // test follows whatever the shipped options say.
    EXPECT_EQ(progress.cash, CampaignOptionInt("newgame_credits"));
    EXPECT_EQ(progress.crew, CampaignOptionInt("newgame_crew"));
    EXPECT_GT(progress.cash, 0);
    EXPECT_EQ(progress.race, "federation");
    EXPECT_TRUE(progress.GetFleets().empty());
    EXPECT_FLOAT_EQ(progress.GetConquestRatio(), 1.0f / 24.0f);
}

// A damaged campaign_opt.ini is told as its own, once, with the count: each
// value is held to what it means before anything uses it, so that a new
// campaign writes a save its load takes without a word.
TEST_F(CampaignSave, DamagedCampaignOptionsAreHeldAndToldAsTheirFile)
{
    TempDir data;
    // The shipped data is copied recursively into a temporary folder, so the edits below never
    // touch the shipped file.
    std::filesystem::copy(GetCampaignDataFolder(), data.Path(), std::filesystem::copy_options::recursive);
    std::string options;
    ASSERT_TRUE(ReadWholeFile(data.File("campaign_opt.ini"), options));
    const auto set = [&options](const std::string& key, const std::string& value) {
        // The search includes the newline before the key, so the key must start a line and cannot
        // match the tail of a longer key. A key on the very first line is not found.
        const size_t at = options.find("\n" + key + " = ");
        ASSERT_NE(at, std::string::npos) << key;
        // This replaces the whole line after the newline, up to but not including the next
        // newline. If the key is on the last line with no newline after it, find returns npos and
        // the replacement runs to the end of the text.
        options.replace(at + 1, options.find('\n', at + 1) - at - 1, key + " = " + value);
    };
    set("newgame_credits", "-1");
    set("newgame_crew", "1e30");
    set("random_attack_chance", "1.5");
    set("no_attack_window", "nan");
    set("ai_armsrace_fear_degrade", "-0.0001");
    // At their bounds: kept as they stand.
    set("ai_repair_high_rate", "1");
    set("loyalty_fall_per_turn", "0");
    set("diff_game_length", "999999");
    // The unknown key is appended after the final newline. It is what produces the "1 keys the
    // game does not know" line.
    data.Write("campaign_opt.ini", options + "no_such_option = 3\n");
    const std::string shipped = GetCampaignDataFolder();
    SetCampaignDataFolder(data.Path());
    ScopedErrorLog log;
    ASSERT_TRUE(progress.CreateNew("damaged", "federation"));
    ASSERT_TRUE(progress.Load("damaged"));
    // Worked results: credits -1 reads as 0, crew 1e30 is held to 100000000, a chance of 1.5
    // becomes 1, nan becomes 0, and -0.0001 becomes 0. Those are the five held values the log line
    // counts. The three values at their bounds are not counted.
    EXPECT_EQ(progress.cash, 0);
    EXPECT_EQ(progress.crew, 100000000);
    EXPECT_FLOAT_EQ(CampaignOption("random_attack_chance"), 1.0f);
    // The text reading returns the held value as well, so callers that read the option as a string
    // and as a number agree.
    EXPECT_STREQ(GetCampaignOptions().GetString("random_attack_chance"), "1") << "read as text too";
    EXPECT_FLOAT_EQ(CampaignOption("no_attack_window"), 0.0f);
    EXPECT_FLOAT_EQ(CampaignOption("ai_armsrace_fear_degrade"), 0.0f);
    EXPECT_FLOAT_EQ(CampaignOption("ai_repair_high_rate"), 1.0f);
    EXPECT_FLOAT_EQ(CampaignOption("diff_game_length"), 999999.0f);
    const std::string file = data.File("campaign_opt.ini");
    EXPECT_EQ(log.Count(file + " [config]: 5 values not plain numbers or outside what they mean, held to it (the "
                               "first: newgame_credits = -1, read as 0)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count(file + " [config]: 1 keys the game does not know"), 1) << log.Text();
    // No complaint about progress.txt means the save written from the held options loads without a
    // word. The total of two lines rules out repeats from CreateNew and Load.
    EXPECT_EQ(log.Count("progress.txt"), 0) << log.Text();
    EXPECT_EQ(log.Lines(), 2) << log.Text();
    SetCampaignDataFolder(shipped);
}

// A damaged campaign_opt.ini (empty, cut, random bytes, NUL bytes, UTF-16,
// gone) would start a campaign on zeros: each is told once as the file's,
// with what is wrong and how many of the options the campaign reads are
// missing. The shipped file, whole, says nothing.
TEST_F(CampaignSave, ADamagedOptionsFileIsToldOnceWithTheCountOfOptionsItLacks)
{
    const std::string shipped = GetCampaignDataFolder();
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(shipped + "/campaign_opt.ini", whole));
    // The options after a point of the shipped file, which has all 30.
    const auto keysFrom = [&whole](size_t at) {
        // This counts each " = " from the offset to the end, taking one option per line. Over the
        // whole shipped file it gives the 30 asserted below.
        size_t n = 0;
        for (size_t p = whole.find(" = ", at); p != std::string::npos; p = whole.find(" = ", p + 1))
            ++n;
        return n;
    };
    ASSERT_EQ(keysFrom(0), 30u);
    const size_t chance = whole.find("random_attack_chance = ");
    ASSERT_NE(chance, std::string::npos);
    const size_t chanceEnd = whole.find('\n', chance);
    std::string nul = whole;
    // Only the random_attack_chance line is replaced, and with the same number of NUL bytes,
    // leaving its newline. The file keeps its length and line count and loses just that one
    // option, hence "1 of the 30".
    nul.replace(chance, chanceEnd - chance, chanceEnd - chance, '\0');
    std::string utf16 = "\xFF\xFE";
    // The FF FE mark is followed by every byte with a zero byte after it. That is little-endian
    // UTF-16 for this ASCII text: every other byte is NUL, so "[config]" no longer matches byte
    // for byte.
    for (char c : whole)
        utf16 += std::string{c, '\0'};
    // The fixed seed 7 gives the same noise on each run. Every byte is in 0x80 to 0xFF, so no
    // ASCII text and no [config] header can appear in it.
    GRandom random(7);
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>(0x80 + random.NextU32() % 0x80);

    struct Case {
        const char* what;
        std::optional<std::string> text; // none: no file
        std::string told;                // after the file's name
        const char* zero;                // an option that now reads 0
    };
    const std::string all = "30 of the 30 options the campaign reads are missing, read as 0 (the first: "
                            "newgame_credits)";
    // Both cut cases keep the file through the random_attack_chance line, so the missing count is
    // just the options after that line's end. The first one missing is the option on the next
    // line.
    const std::string afterChance = StrFormat("%zu of the 30 options the campaign reads are missing, read as 0 (the "
                                              "first: ai_armsrace_fear_degrade)",
                                              keysFrom(chanceEnd));
    // "random_attack_chance = " is 23 characters, so chance + 24 keeps the key and only the first
    // character of its value. chanceEnd + 1 keeps the whole line and its newline, which is why
    // only the first cut is called damaged.
    const Case cases[] = {
        {"empty", std::string(), ": empty (damaged), " + all, "newgame_credits"},
        {"cut inside a line", whole.substr(0, chance + 24),
         ": is cut off inside its last line (damaged), " + afterChance, "ai_repair_low_rate"},
        {"cut at a line end", whole.substr(0, chanceEnd + 1), " [config]: " + afterChance, "ai_repair_low_rate"},
        {"random bytes", noise, ": has no [config] section (damaged), " + all, "newgame_crew"},
        {"a line of NUL bytes", nul,
         ": holds NUL bytes (damaged), 1 of the 30 options the campaign reads are missing, read as 0 (the first: "
         "random_attack_chance)",
         "random_attack_chance"},
        {"UTF-16", utf16, ": holds NUL bytes and has no [config] section (damaged), " + all, "diff_game_length"},
        {"gone", std::nullopt, ": not found, " + all, "newgame_credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own fresh copy of the shipped data. An empty string writes an empty
        // file, while nullopt removes the file.
        TempDir data;
        std::filesystem::copy(shipped, data.Path(), std::filesystem::copy_options::recursive);
        const std::string file = data.File("campaign_opt.ini");
        if (c.text)
            ASSERT_TRUE(WriteFileAtomically(file, *c.text));
        else
            std::filesystem::remove(file);
        SetCampaignDataFolder(data.Path());
        ScopedErrorLog log;
        ASSERT_TRUE(progress.CreateNew("damaged", "federation"));
        ASSERT_TRUE(progress.Load("damaged"));
        EXPECT_FLOAT_EQ(CampaignOption(c.zero), 0.0f);
        // The exact message must appear once and be the only line, even though CreateNew and Load
        // both run on the damaged options.
        EXPECT_EQ(log.Count(file + c.told), 1) << log.Text();
        EXPECT_EQ(log.Lines(), 1) << "told once: " << log.Text();
        SetCampaignDataFolder(shipped);
    }
    // The shipped file: every option, no line.
    ScopedErrorLog log;
    // The data folder was set back in the loop. Reloading reads the shipped file again, and it
    // must give its own value and log nothing.
    ReloadCampaignOptions();
    EXPECT_FLOAT_EQ(CampaignOption("random_attack_chance"), 0.05f);
    EXPECT_EQ(log.Lines(), 0) << log.Text();
}

TEST_F(CampaignSave, SaveNamesStayInsideTheCampaignFolder)
{
    // The root ends in a slash. Each hostile name must map to a folder directly inside it: it
    // starts with the root and has no further slash and no ".." after it.
    const std::string root = APP_UserFolders::GetInstance().Get(APP_UserFolders::CAMPAIGN_PROGRESS) + "/";
    for (const char* name : {"../escape", "a/b", "/abs", ".."}) {
        ASSERT_TRUE(progress.CreateNew(name, "federation")) << name;
        ASSERT_TRUE(progress.Load(name)) << name;
        const std::string folder = progress.GetSaveFolder();
        EXPECT_EQ(folder.compare(0, root.size(), root), 0) << folder;
        EXPECT_EQ(folder.find('/', root.size()), std::string::npos) << folder;
        EXPECT_EQ(folder.find("..", root.size()), std::string::npos) << folder;
    }
}

TEST_F(CampaignSave, FilesAreWrittenAsExpectedAndReadBackIdentically)
{
    SIM_CampaignFleet* fleet = MakeFleet(world.Planet("Aldra"), "Iron Vigil");
    SIM_CampaignShip* ship = fleet->GetShips()[0];
    // The expectation weighs the modules 50 and 220: 50 at 0.5 plus 220 at 0.75, over 270, gives
    // 190/270 ≈ 0.704. The fleet file writes this as "integrity = 0.70".
    EXPECT_NEAR(ship->integrity, (50 * 0.5f + 220 * 0.75f) / 270.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ship->armourIntegrity, 0.75f);
    ship->log->AddConstructionEntry(world.Planet("Aldra"));
    progress.GetStats().AddToStat("ships_built", 3);
    // Counts add up: 3 + 2 gives "ships_built,5,-1.00". The float statistic is written as
    // "x,-1,2.75", and -1 fills whichever field a statistic does not use.
    progress.GetStats().AddToStat("ships_built", 2);
    progress.GetStats().AddToFloatStat("x", 2.75f);
    world.Planet("Beskar")->territory = SIM_CampaignEncounter::ENEMY;
    // This freeze shows up under Beskar's section (encounterid 2) as "freeze = 3.00", next to
    // "territory = ENEMY".
    world.Planet("Beskar")->ai->freezeTurns = 3;
    ASSERT_TRUE(progress.Save());

    const std::string folder = progress.GetSaveFolder();
    std::string fleetText;
    ASSERT_TRUE(ReadWholeFile(folder + "/fleets/fleet1.txt", fleetText));
    EXPECT_EQ(fleetText, "[config]\nfleetid = 1\nguiname = \"Iron Vigil\"\n\n"
                         "\n[ship0]\ndesign = fed_ai_escort\nhull = fed_frigate\nname = \"Resolute\"\nquantity = 1\n"
                         "num_mods = 2\n"
                         "integrity = 0.70\nid = 1\nmoved = 0\n"
                         "0 = 0,frigate_engine\n0_damage = Scorched nozzle@10.00@120@Cracked mount@15.00@80@\n"
                         "1 = 3,frigate_armour\n1_damage = Dented plate@55.00@300@\n"
                         "\n[uploadflags]\nONEHUNDRED = 0\nSEVENTYFIVE = 0\nFIFTY = 0\nTWENTYFIVE = 0\n");
    std::string progressText;
    ASSERT_TRUE(ReadWholeFile(folder + "/progress.txt", progressText));
    // Only the part before the first encounter section is compared. In "0 = 1,1" the first field
    // is the fleet id and the second is the location's encounterid; the load test's "5,2" puts
    // fleet 5 on Beskar, whose id is 2.
    EXPECT_EQ(progressText.substr(0, progressText.find("\n[encounter_0]")),
              "[config]\nsaveformat = 2\nrace = federation\nturn = 0\ncash = 6000\ncrew = 900\n\n[fleets]\n"
              "0 = 1,1\n\n");
    // The last line tells a whole progress from one cut short.
    EXPECT_EQ(progressText.substr(progressText.size() - 7), "\n[end]\n");
    EXPECT_NE(progressText.find("\n[encounter_1]\nencounterid = 2\nterritory = ENEMY\nthreat = 0.00\n"
                                "loyalty = 0.00\ncurrentfleet = 980.00\nfleetboost = 0.00\nfreeze = 3.00\n"),
              std::string::npos);
    EXPECT_NE(progressText.find("[stats]\n0 = ships_built,5,-1.00\n1 = x,-1,2.75\n"), std::string::npos);
    std::string logText;
    ASSERT_TRUE(ReadWholeFile(folder + "/logs/1_log.ini", logText));
    // The expected line is kind, then the quoted text, then the turn. The text is the localized
    // CAMPAIGN_LOG_CONSTRUCTION string with its 19-character "<CONSTRUCTIONWORLD>" replaced by the
    // planet name.
    EXPECT_EQ(logText, "LOG_CONSTRUCTION,\"" + std::string(GetString("CAMPAIGN_LOG_CONSTRUCTION")).replace(
                           std::string(GetString("CAMPAIGN_LOG_CONSTRUCTION")).find("<CONSTRUCTIONWORLD>"), 19,
                           "Aldra") + "\",0\n");

    // Save again: byte for byte the same. Load and save: the same again.
    const auto first = FolderContents(folder);
    ASSERT_TRUE(progress.Save());
    EXPECT_EQ(FolderContents(folder), first);
    // The territory is changed in memory only, so the ENEMY seen after the load must come from the
    // file.
    world.Planet("Beskar")->territory = SIM_CampaignEncounter::UNKNOWN;
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(world.Planet("Beskar")->territory, SIM_CampaignEncounter::ENEMY);
    EXPECT_EQ(world.Planet("Beskar")->ai->freezeTurns, 3);
    ASSERT_EQ(progress.GetFleets().size(), 1u);
    SIM_CampaignShip* back = progress.GetFleets()[0]->GetShips()[0];
    EXPECT_FLOAT_EQ(back->modules[0]->integrity, 0.5f);
    // The loaded module keeps its damage records, so its integrity and repair cost are derived
    // again just as before the save.
    EXPECT_EQ(back->GetModuleRepairCost(*back->modules[0]), 200);
    ASSERT_EQ(back->log->GetEntries().size(), 1u);
    EXPECT_EQ(back->log->GetEntries()[0].turnText, "0");
    // The float statistic comes back cut to its whole part.
    EXPECT_FLOAT_EQ(progress.GetStats().Find("x")->value, 2.0f);
    EXPECT_EQ(progress.GetStats().Find("ships_built")->count, 5);
    // Statistic lookup is case-sensitive: a name that differs only in case finds nothing.
    EXPECT_EQ(progress.GetStats().Find("Ships_built"), nullptr);
    // 2.0 + 0.75 gives back the saved 2.75, so the third save must match the first snapshot
    // exactly.
    progress.GetStats().AddToFloatStat("x", 0.75f); // as it was saved
    ASSERT_TRUE(progress.Save());
    EXPECT_EQ(FolderContents(folder), first);
}

// A save failed or stopped at any of its steps: SaveStepsTest.
TEST_F(CampaignSave, AGoneFleetLeavesNoFileAndStagedFilesWithoutTheirRecordAreDropped)
{
    SIM_CampaignFleet* first = MakeFleet(world.Planet("Aldra"), "Iron Vigil");
    SIM_CampaignFleet* second = MakeFleet(world.Planet("Aldra"), "Silent Tide");
    first->GetShips()[0]->log->AddConstructionEntry(world.Planet("Aldra"));
    // A cash value set before the save lets the staged-file check below tell the committed
    // progress from the staged one.
    progress.cash = 1;
    ASSERT_TRUE(progress.Save());
    const std::string folder = progress.GetSaveFolder();
    ASSERT_TRUE(FileExists(folder + "/fleets/fleet2.txt"));

    // A fleet that is gone takes its file with it at the next save.
    for (SIM_CampaignShip* s : std::vector<SIM_CampaignShip*>(second->GetShips())) {
        second->RemoveShip(s);
        delete s;
    }
    // DeleteIfEmpty returns true here because every ship was removed above.
    EXPECT_TRUE(second->DeleteIfEmpty());
    ASSERT_TRUE(progress.Save());
    EXPECT_FALSE(FileExists(folder + "/fleets/fleet2.txt"));
    EXPECT_TRUE(FileExists(folder + "/fleets/fleet1.txt"));

    // Staged files without their record never were a save: dropped on load.
    ASSERT_TRUE(WriteFileAtomically(folder + "/progress.txt.new", "[config]\ncash = 7\n"));
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.cash, 1);
    EXPECT_EQ(progress.GetFleets().size(), 1u);
    EXPECT_FALSE(FileExists(folder + "/progress.txt.new"));
}

TEST_F(CampaignSave, LoadSkipsShortEntriesDropsEmptyFleetsAndReadsOwners)
{
    const std::string folder = progress.GetSaveFolder();
    // The ship section is named [ship1] with no [ship0] before it, and it still loads as the
    // fleet's one ship with id 10.
    ASSERT_TRUE(WriteFileAtomically(folder + "/fleets/fleet5.txt",
                                    WholeFleetFile("[config]\nfleetid = 5\nguiname = Kept\n"
                                                   "\n[ship1]\ndesign = fed_ai_escort\nid = 10\n")));
    // A yard's fleet saved before it got a ship shows no icon after a load.
    ASSERT_TRUE(WriteFileAtomically(folder + "/fleets/fleet6.txt",
                                    WholeFleetFile("[config]\nfleetid = 6\nguiname = Empty\n")));
    // This file has no crew key (so crew reads 0), no saveformat key and no [end] line. It also
    // has the short entries "0 = 4," and "0 = a,", an empty fleet 6, the mixed-case territory
    // "Player", and encounterid 999, which no planet of the world has.
    ASSERT_TRUE(WriteFileAtomically(folder + "/progress.txt",
                                    "[config]\nrace = korrath\nturn = 4\ncash = 12\n\n[fleets]\n0 = 4,\n1 = 5,2\n2 = 6,2\n"
                                    "\n[encounter_0]\nencounterid = 3\nterritory = PLAYER\nfreeze = 2.00\n"
                                    "\n[encounter_1]\nencounterid = 4\nterritory = Player\n"
                                    "\n[encounter_2]\nencounterid = 999\nterritory = ENEMY\n"
                                    "\n[stats]\n0 = a,\n1 = ships_built,3,-1.00\n"));
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.race, "korrath");
    EXPECT_EQ(progress.turn, 4);
    EXPECT_EQ(progress.crew, 0);
    // "4," is too short to name a place (and names no fleet of the save);
    // fleet 6 has no ship and is dropped from its planet.
    ASSERT_EQ(progress.GetFleets().size(), 1u);
    EXPECT_EQ(progress.GetFleets()[0]->id, 5);
    ASSERT_EQ(progress.GetFleets()[0]->GetShips().size(), 1u);
    EXPECT_EQ(progress.GetFleets()[0]->GetShips()[0]->id, 10);
    EXPECT_EQ(progress.GetFleets()[0]->location, world.Planet("Beskar"));
    EXPECT_EQ(world.Planet("Beskar")->fleets.size(), 1u);
    EXPECT_EQ(world.campaign->FindEncounter(3)->territory, SIM_CampaignEncounter::PLAYER);
    EXPECT_EQ(world.campaign->FindEncounter(3)->ai->freezeTurns, 2);
    // Territory names are matched by case, so "Player" is not taken as PLAYER and the planet reads
    // UNKNOWN.
    EXPECT_EQ(world.campaign->FindEncounter(4)->territory, SIM_CampaignEncounter::UNKNOWN);
    // The short "a," statistic is skipped and only ships_built is kept.
    EXPECT_EQ(progress.GetStats().GetEntries().size(), 1u);
}

TEST_F(CampaignSave, LoyaltyThreatAndIncomeComeBackExactlyAfterAReload)
{
    // Values a few turns of changes leave, which two decimals cannot hold.
    const float loyalties[] = {0.797f, 0.0049f, 1.0f / 3.0f, 0.5f};
    std::vector<SIM_CampaignEncounter*> planets;
    int n = 0;
    for (SIM_CampaignEncounter* e : world.campaign->GetEncounters()) {
        e->territory = SIM_CampaignEncounter::PLAYER;
        e->loyalty.value = loyalties[n % 4];
        e->ai->threat.value = 0.123456f;
        e->ai->currentFleet = 980.125f + static_cast<float>(n);
        e->ai->fleetboost = 1.0f / 7.0f;
        planets.push_back(e);
        ++n;
    }
    auto income = [&] {
        int total = 0;
        for (SIM_CampaignEncounter* e : planets)
            for (const auto& f : e->facilities) {
                f->UpdateCurrentCash();
                // Each facility's cash is cut to an int before summing, so a tiny loyalty change
                // can shift the total by a credit.
                total += static_cast<int>(f->GetCurrentCash());
            }
        return total;
    };
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    ASSERT_TRUE(aldra->HasFacilityOfType("factory"));
    aldra->loyalty.value = 0.797f; // its factory yields 400: 318 credits, and 320 at 0.80
    const int before = income();
    ASSERT_TRUE(progress.Save());
    std::string text;
    ASSERT_TRUE(ReadWholeFile(progress.GetSaveFolder() + "/progress.txt", text));
    // Two decimals where they are enough, as saves always had.
    EXPECT_NE(text.find("loyalty = 0.797\n"), std::string::npos);
    EXPECT_NE(text.find("loyalty = 0.50\n"), std::string::npos);
    // Everything is zeroed in memory so that the values checked after Load can only come from the
    // file.
    for (SIM_CampaignEncounter* e : planets) {
        e->loyalty.value = 0.0f;
        e->ai->threat.value = 0.0f;
        e->ai->currentFleet = 0.0f;
        e->ai->fleetboost = 0.0f;
    }
    ASSERT_TRUE(progress.Load("first"));
    n = 0;
    for (SIM_CampaignEncounter* e : planets) {
        // Aldra's loyalty was set to 0.797 after the loop, so its expected value differs from the
        // one its index in the loop gives.
        const float loyalty = e == aldra ? 0.797f : loyalties[n % 4];
        // EXPECT_EQ rather than EXPECT_FLOAT_EQ: the saved text must give back the very same
        // float, not just one that is close.
        EXPECT_EQ(e->loyalty.value, loyalty) << e->planetName;
        EXPECT_EQ(e->ai->threat.value, 0.123456f) << e->planetName;
        EXPECT_EQ(e->ai->currentFleet, 980.125f + static_cast<float>(n)) << e->planetName;
        EXPECT_EQ(e->ai->fleetboost, 1.0f / 7.0f) << e->planetName;
        ++n;
    }
    EXPECT_EQ(income(), before);

    // A save written with two decimals still loads as it always did.
    const size_t at = text.find("loyalty = ", text.find(StrFormat("encounterid = %d\n", aldra->encounterId)));
    ASSERT_EQ(text.compare(at, 16, "loyalty = 0.797\n"), 0);
    text.replace(at, 16, "loyalty = 0.80\n");
    ASSERT_TRUE(WriteFileAtomically(progress.GetSaveFolder() + "/progress.txt", text));
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(aldra->loyalty.value, 0.80f);
}

TEST_F(CampaignSave, ShipLogsKeepCommasQuotesAndSkipBlankLines)
{
    SIM_CampaignShip ship;
    ship.id = 77;
    // The turn set here is stamped on the entry and comes back as turnText "12".
    progress.turn = 12;
    // 12345.9 must show as "12,345" and never "12,346": the amount is cut to a whole number, not
    // rounded, and then grouped with a comma. 0.8 shows as 80%.
    ship.log->AddRepairEntry(12345.9f, 0.8f);
    const std::string repair = ship.log->GetEntries()[0].text;
    EXPECT_NE(repair.find("12,345"), std::string::npos) << repair;
    EXPECT_NE(repair.find("80%"), std::string::npos) << repair;
    EXPECT_EQ(repair.find("12,346"), std::string::npos) << repair;
    SIM_CampaignEncounter* odd = world.Planet("Lumen");
    // A name with a comma and double quotes tests the quoted field. After the round trip the comma
    // stays, and the double quotes come back as single quotes.
    odd->planetName = "Lumen, \"the bright\"";
    ship.log->AddWarpEntry(world.Planet("Aldra"), odd);
    const std::string saved = ship.log->SaveText();
    SIM_CampaignShipsLog back(&ship);
    // The blank lines, the malformed "x" line and the line with an unknown kind are all dropped,
    // leaving just the two saved entries.
    back.LoadFromText("\n\nx\n" + saved + "NOT_A_KIND,text,3\n");
    ASSERT_EQ(back.GetEntries().size(), 2u);
    EXPECT_EQ(back.GetEntries()[0].kind, SIM_CampaignShipsLog::REPAIR);
    EXPECT_EQ(back.GetEntries()[0].turnText, "12");
    EXPECT_EQ(back.GetEntries()[1].kind, SIM_CampaignShipsLog::HYPERSPACEJUMP);
    EXPECT_NE(back.GetEntries()[1].text.find("Lumen, 'the bright'"), std::string::npos) << back.GetEntries()[1].text;
    odd->planetName = "Lumen";
}

// A ship whose log file is gone starts without history; the debug log says
// which file was missing (the campaign's own log is for its decisions).
TEST_F(CampaignSave, AShipWhoseLogFileIsGoneStartsWithoutHistoryAndTheDebugLogSaysSo)
{
    SIM_CampaignShip ship;
    ship.id = 78;
    // The entry is added in memory only. The assert proves there is no file, so Load must clear
    // this entry rather than keep it.
    ship.log->AddRepairEntry(100.0f, 0.5f);
    ASSERT_FALSE(FileExists(ship.log->GetPath()));
    TempDir logs;
    // The debug log is opened in a temporary folder so its debug/debug.txt can be read back. It is
    // read only after Close.
    GDebugLog::GetInstance().Open(logs.Path());
    ship.log->Load();
    GDebugLog::GetInstance().Close();
    EXPECT_TRUE(ship.log->GetEntries().empty());
    const std::string line = "Missing Log File: " + ship.log->GetPath();
    EXPECT_NE(logs.Read("debug/debug.txt").find(line), std::string::npos) << logs.Read("debug/debug.txt");
    std::string campaignLog;
    // The campaign's own log must not get the missing-file line.
    ReadWholeFile(SIM_CampaignDebugLog::GetInstance().GetPath(), campaignLog);
    EXPECT_EQ(campaignLog.find("Missing Log File"), std::string::npos);
}

TEST_F(CampaignSave, FleetNamesFleetTotalsAndSplittingImmobileShips)
{
    SIM_CampaignFleet* fleet = MakeFleet(world.Planet("Aldra"), "Iron Vigil");
    SIM_CampaignShip* escort = fleet->GetShips()[0];
    auto* base = new SIM_CampaignShip();
    base->SetDesign(SIM_ShipDesign::Find("fed_ai_escort"));
    fleet->AddShip(base);
    // The two ships share a design, so the total cost is twice that design's cost.
    EXPECT_FLOAT_EQ(fleet->totalCost, 2.0f * escort->design->GetCost());
    base->integrity = 0.0f;
    // Integrity was set by hand, so RecalculateTotals is needed before survivingCost drops the
    // destroyed ship's cost.
    fleet->RecalculateTotals();
    EXPECT_FLOAT_EQ(fleet->survivingCost, escort->design->GetCost());
    EXPECT_TRUE(fleet->NeedsRepair());
    EXPECT_EQ(fleet->GetMostExpensiveDesign(), escort->design);
    EXPECT_FALSE(fleet->IsImmobile());
    EXPECT_FALSE(fleet->SplitOffImmobileShips()); // both have engines

    // Names come from the pool, never one a fleet already carries.
    SIM_CampaignFleetNames::GetInstance().Clear();
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(SIM_CampaignFleetNames::GetInstance().DrawName(), "Iron Vigil");
    // No names at all: a numbered fleet.
    SetCampaignDataFolder(world.User().Path());
    SIM_CampaignFleetNames::GetInstance().Clear();
    SIM_CampaignFleet unnamed;
    unnamed.id = 7;
    unnamed.ChooseRandomName();
    EXPECT_EQ(unnamed.GetName(), "Fleet 7");
    SetCampaignDataFolder("campaign/data");
    SIM_CampaignFleetNames::GetInstance().Clear();

    // A fleet whose designs all cost nothing still names one.
    const float cost = escort->design->GetCost();
    // The design object comes from SIM_ShipDesign::Find and is shared, so its cost is restored
    // afterwards.
    escort->design->SetCost(0.0f);
    EXPECT_EQ(fleet->GetMostExpensiveDesign(), escort->design);
    escort->design->SetCost(cost);
}

TEST_F(CampaignSave, MergedFleetsBecomeOneAndDetachedShipsTheirOwn)
{
    SIM_CampaignFleet* a = MakeFleet(world.Planet("Aldra"), "Iron Vigil");
    SIM_CampaignFleet* b = MakeFleet(world.Planet("Aldra"), "Silent Tide");
    SIM_CampaignShip* moved = b->GetShips()[0];
    // A merge with no target fails. After the b-to-a merge succeeds, the pair is cleared, so a
    // second ExecuteMerge fails too.
    SIM_CampaignFleetMerger::SetMergePair(b, nullptr);
    EXPECT_FALSE(SIM_CampaignFleetMerger::ExecuteMerge());
    SIM_CampaignFleetMerger::SetMergePair(b, a);
    ASSERT_TRUE(SIM_CampaignFleetMerger::ExecuteMerge());
    EXPECT_FALSE(SIM_CampaignFleetMerger::ExecuteMerge()); // the pair is used up
    ASSERT_EQ(progress.GetFleets().size(), 1u);
    ASSERT_EQ(a->GetShips().size(), 2u);
    // The moved ship is appended after a's own ship, and its fleet pointer now names a. Fleet b is
    // gone from both the progress and the planet.
    EXPECT_EQ(a->GetShips()[1], moved);
    EXPECT_EQ(moved->fleet, a);
    EXPECT_EQ(world.Planet("Aldra")->fleets.size(), 1u);
    EXPECT_FALSE(FileExists(progress.GetSaveFolder() + "/fleets/fleet2.txt"));

    // The detached ship gets a new fleet at the same planet with a name of its own, and leaves a
    // with one ship.
    SIM_CampaignFleet* alone = moved->DetachToNewFleet();
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->location, world.Planet("Aldra"));
    EXPECT_EQ(alone->GetShips().size(), 1u);
    EXPECT_EQ(a->GetShips().size(), 1u);
    EXPECT_FALSE(alone->GetName().empty());
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.GetFleets().size(), 2u);
}

TEST_F(CampaignSave, ScriptedTurnsPayIncomeRaiseAttacksAndSaveEachTurn)
{
    // The low windows let attacks start from turn 1. The loyalty boost of 0.1 takes Beskar from
    // 0.5 to 0.6, 0.7 and 0.8 over the three turns.
    CampaignTestWorld::SetOptions("newgame_credits = 6000\nloyalty_boost_per_turn = 0.1\n"
                                  "enemy_attack_chance_multiplier = 10\nthreat_rise_per_turn = 0.5\n"
                                  "no_attack_window = 1\nno_attack_fadein = 1\nno_attack_homeworld = 1000\n"
                                  "no_random_attack_window = 1000\nfutile_attacks_threshold = 0\n");
    // Beskar is ours, small and surrounded.
    SIM_CampaignEncounter* beskar = world.Planet("Beskar");
    beskar->territory = SIM_CampaignEncounter::PLAYER;
    beskar->loyalty.value = 0.5f;
    SIM_CampaignFleet* fleet = MakeFleet(beskar, "Iron Vigil");
    const int cash0 = progress.cash;
    const int crew0 = progress.crew;
    // The fleet is marked as moved before the first turn. Each NextTurn must clear that mark.
    fleet->MarkMoved();
    SIM_CampaignBattleManager& bm = SIM_CampaignBattleManager::GetInstance();
    int attacked = -1;
    for (int t = 1; t <= 3; ++t) {
        progress.NextTurn();
        EXPECT_EQ(progress.turn, t);
        EXPECT_FALSE(fleet->HasMovedShip());
        GIniFile saved;
        // progress.txt is reread after each turn, so these checks show that NextTurn saves the new
        // turn and cash each time.
        saved.Load("config", (progress.GetSaveFolder() + "/progress.txt").c_str());
        EXPECT_EQ(saved.GetInt("turn"), t);
        EXPECT_EQ(saved.GetInt("cash"), progress.cash);
        // This records the first turn at which the battle manager holds a pending attack.
        if (attacked < 0 && !bm.GetPending().empty())
            attacked = t;
    }
    // Aldra (factory 400, academy 60, loyal) pays every turn; Beskar's factory
    // pays 400 x 0.6, 0.7, 0.8.
    EXPECT_EQ(progress.cash, cash0 + 3 * 400 + 240 + 280 + 320);
    // Worked total: Aldra pays 1200 over three turns, and Beskar pays 240 + 280 + 320 = 840. Crew
    // grows by 60 per turn, 180 in all.
    EXPECT_EQ(progress.crew, crew0 + 3 * 60);
    // Threat climbs from turn 1; the attack window opens on turn 1.
    ASSERT_GE(attacked, 1);
    ASSERT_FALSE(bm.GetPending().empty());
    EXPECT_EQ(bm.GetPending()[0]->encounter, beskar);
    EXPECT_EQ(bm.GetPending()[0]->fleets.size(), 1u);
    // The battle manager is a process-wide instance, so its pending battles are cleared before the
    // next test.
    bm.Clear();
}

} // namespace
