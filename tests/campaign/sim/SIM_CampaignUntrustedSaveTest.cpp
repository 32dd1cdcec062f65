// A campaign save folder from another player (shared, downloaded) is input
// that cannot be trusted: its commit record never reaches outside the save,
// a damaged save is refused untouched, and its numbers stay within what a
// campaign can hold.
#include <gtest/gtest.h>

#include "CampaignTestWorld.h"
#include "SaveFolderTools.h"

#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignEnemiesDB.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignOpponentLog.h"
#include "campaign/sim/SIM_CampaignSaveWriter.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "campaign/sim/SIM_CampaignStats.h"
#include "engine/GFileHelpers.h"
#include "engine/GFileList.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_ShipDesign.h"
#include "support/ErrorLog.h"
#include "support/HostileLogPlace.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Fixture for every test below: it makes and loads a campaign named "first" for the federation,
// gives it one fleet "Iron Vigil" holding one escort "Resolute" at Aldra, and saves it, so each
// test starts from a save the game itself wrote. The progress object is the shared singleton, so
// each Load or CreateNew in a test replaces the state the fixture built.
class UntrustedSave : public ::testing::Test {
protected:
    // Owns the planets and the user folder the campaign reads from; world.Planet and world.User
    // are the handles the tests use to place fleets and to write files beside the saves.
    CampaignTestWorld world;
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    // Absolute path of the loaded save, read back from the progress after Load so tests build
    // every file path from the folder the game actually uses.
    std::string folder;
    // Path of the commit record inside the save; tests write lines such as "R name" or "D name"
    // here to imitate a save that was cut off before it finished.
    std::string record;

    void SetUp() override
    {
        // CreateNew alone does not make the campaign current; the Load that follows does, and
        // GetSaveFolder is only read after it.
        ASSERT_TRUE(progress.CreateNew("first", "federation"));
        ASSERT_TRUE(progress.Load("first"));
        folder = progress.GetSaveFolder();
        record = folder + "/" + SIM_CampaignSaveWriter::kRecordName;
        auto* ship = new SIM_CampaignShip();
        ship->SetDesign(SIM_ShipDesign::Find("fed_ai_escort"));
        ship->name = "Resolute";
        // Takes the next free ship id so the ship log and fleet file it produces match what a real
        // save would name.
        ship->id = SIM_CampaignShip::GetNextFreeID();
        // Built, as every ship the game makes has its history from its first day.
        ship->log->AddConstructionEntry(world.Planet("Aldra"));
        auto* fleet = new SIM_CampaignFleet();
        fleet->AddShip(ship);
        // The fleet is added to the progress before guiName is set; the name still reaches disk
        // because Save runs afterwards.
        progress.AddFleet(fleet);
        fleet->guiName = "Iron Vigil";
        fleet->SetLocation(world.Planet("Aldra"));
        // This Save writes progress.txt, fleets/fleet1.txt and the ship's log; later tests read
        // and damage these files.
        ASSERT_TRUE(progress.Save());
    }
};

// IsSaveSetName is the name filter for record lines: only a plain name in the save root or one
// level into fleets, logs or enemyfleets, in that folder's own pattern, passes. Each name is
// printed on failure so the rejected or accepted one is named.
TEST_F(UntrustedSave, TheRecordNamesOnlyFilesOfItsOwnSaveSet)
{
    using W = SIM_CampaignSaveWriter;
    for (const char* name : {"progress.txt", "opponents.ini", "fleets/fleet1.txt", "fleets/fleet-3.txt",
                             "logs/12_log.ini", "enemyfleets/7.ini"})
        EXPECT_TRUE(W::IsSaveSetName(name)) << name;
    // Absolute paths, "..", nested folders, empty or dotted base names, a wrong extension for the
    // folder, unknown folders, a space, a leading "./" and the record's own name are all refused.
    for (const char* name : {"", "/tmp/victim", "../victim", "fleets/../../victim", "fleets/a/b.txt", "fleets/.txt",
                             "fleets/.hidden.txt", "fleets/", "logs/1_log.txt", "camp_ui.txt", "deployments/1.txt",
                             "save.commit", "fleets/fleet 1.txt", "./progress.txt", "other/progress.txt"})
        EXPECT_FALSE(W::IsSaveSetName(name)) << name;
    // Worked bound: (kMaxFileName - 4) letters plus ".txt" is exactly kMaxFileName characters of
    // base name and passes; one letter more makes kMaxFileName + 1 and is refused.
    EXPECT_TRUE(W::IsSaveSetName("fleets/" + std::string(W::kMaxFileName - 4, 'a') + ".txt"));
    EXPECT_FALSE(W::IsSaveSetName("fleets/" + std::string(W::kMaxFileName - 3, 'a') + ".txt"));
}

// Each case writes one bad record and loads: the load still succeeds, the record is dropped with
// exactly one "Save record refused" line, and no file outside the save, in the second save or in
// this one changes.
TEST_F(UntrustedSave, ARecordReachingOutsideItsSaveIsRefusedAndDroppedWithOneLine)
{
    // A file beside the saves whose content must read "keep me" after every case.
    const std::string victim = world.User().Write("victim", "keep me");
    ASSERT_TRUE(progress.CreateNew("second", "korrath"));
    // A second save created next to "first", reached by "../second" from inside the first; its
    // progress text is captured so any change to it is caught.
    const std::string second = fs::path(folder).parent_path().string() + "/second";
    const std::string outside = world.User().Path() + "/outside";
    fs::create_directories(outside);
    // A file outside every save with a fleet file's name, so a record that escaped the folder
    // would have something to remove.
    WriteFileAtomically(outside + "/fleet1.txt", "theirs");
    const std::string fleetFile = folder + "/fleets/fleet1.txt";
    std::string secondProgress, text;
    ASSERT_TRUE(ReadWholeFile(second + "/progress.txt", secondProgress));

    // A record text plus an optional step that stages a file before the record is written.
    struct Case {
        std::string line;
        std::function<void()> prepare;
    };
    // The second-to-last and last cases show the record is judged as a whole: a single bad line
    // refuses every line, and removing progress.txt or opponents.ini is refused even beside a
    // valid rename.
    const std::vector<Case> cases = {
        {"D " + victim, nullptr},
        {"D ../../victim", nullptr},
        {"D fleets/../../../victim", nullptr},
        {"D ../second/progress.txt", nullptr},
        {"R ../second/progress.txt", [&] { WriteFileAtomically(second + "/progress.txt.new", "x"); }},
        {"D fleets/fleet1.txt\nD " + victim, nullptr}, // one bad line drops the whole record
        {"X fleets/fleet1.txt", nullptr},
        // A staged file that is a link would carry the outside file into the save.
        {"R logs/1_log.ini", [&] { fs::create_symlink(victim, folder + "/logs/1_log.ini.new"); }},
        // A save never removes its own progress or opponents: no record of it would.
        {"D progress.txt", nullptr},
        {"R fleets/fleet1.txt\nD opponents.ini", nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts with no enemyfleets folder, so a file left there by one case cannot
        // carry into the next.
        fs::remove_all(folder + "/enemyfleets");
        if (c.prepare)
            c.prepare();
        // The record ends with a newline as the game's own records do, so only its content, not a
        // cut last line, is on trial.
        ASSERT_TRUE(WriteFileAtomically(record, c.line + "\n"));
        ScopedErrorLog log;
        // The refusal is of the record, not of the save: the load must go on and return true, with
        // the fleet still counted as one.
        ASSERT_TRUE(progress.Load("first")) << c.line;
        EXPECT_EQ(log.Count("Save record refused"), 1) << c.line;
        EXPECT_FALSE(FileExists(record)) << c.line;
        // The staged link from the symlink case must be gone after the load, and the file it would
        // have renamed over must not be a link.
        EXPECT_FALSE(fs::is_symlink(folder + "/logs/1_log.ini.new")) << c.line;
        EXPECT_FALSE(fs::exists(folder + "/logs/1_log.ini") && fs::is_symlink(folder + "/logs/1_log.ini"));
        EXPECT_EQ(world.User().Read("victim"), "keep me") << c.line;
        EXPECT_TRUE(FileExists(second + "/progress.txt")) << c.line;
        // Compares the second save's progress with its text from before the loop; a failed read
        // compares as the empty string and so fails.
        EXPECT_EQ(ReadWholeFile(second + "/progress.txt", text) ? text : "", secondProgress) << c.line;
        EXPECT_TRUE(FileExists(outside + "/fleet1.txt")) << c.line;
        EXPECT_TRUE(FileExists(fleetFile)) << c.line;
        EXPECT_TRUE(FileExists(folder + "/progress.txt")) << c.line;
        EXPECT_EQ(progress.GetFleets().size(), 1u) << c.line;
    }

    // A record of this save in the form earlier builds wrote (whole paths into
    // the folder) is still finished.
    fs::remove_all(folder + "/enemyfleets");
    // The staged fleet is the saved one renamed: a fleet without ships is dropped at load.
    std::string staged;
    // Builds the staged copy from the saved fleet file instead of writing a new one, so the fleet
    // keeps its ship and survives the load.
    ASSERT_TRUE(ReadWholeFile(fleetFile, staged));
    const size_t name = staged.find("guiname");
    ASSERT_NE(name, std::string::npos);
    // Replaces from "guiname" up to the end of that line, e.g. "guiname = Iron Vigil" becomes
    // "guiname = Renamed".
    staged.replace(name, staged.find('\n', name) - name, "guiname = Renamed");
    ASSERT_TRUE(WriteFileAtomically(fleetFile + ".new", staged));
    // The record names the fleet by its absolute path inside this save, and the load must still
    // carry out the rename and clear the staged ".new" file.
    ASSERT_TRUE(WriteFileAtomically(record, "R " + fleetFile + "\n"));
    ASSERT_TRUE(progress.Load("first"));
    ASSERT_EQ(progress.GetFleets().size(), 1u);
    EXPECT_EQ(progress.GetFleets()[0]->guiName, "Renamed");
    EXPECT_FALSE(FileExists(fleetFile + ".new"));
}

// Each case damages the save in one way, then a load must return false, name the refused file
// through GetRefusedFile, write exactly one "Campaign save refused" line with the reason and path,
// and leave every file in the folder as it was. After each case the good progress is restored and
// must load.
TEST_F(UntrustedSave, ADamagedProgressIsRefusedNamedAndLeftAsItIs)
{
    const std::string progressPath = folder + "/progress.txt";
    const std::string fleetFile = folder + "/fleets/fleet1.txt";
    std::string good, fleetText;
    ASSERT_TRUE(ReadWholeFile(progressPath, good));
    ASSERT_TRUE(ReadWholeFile(fleetFile, fleetText));
    // Deterministic bytes, so every run feeds the same unreadable content; the same noise is also
    // used as a damaged staged progress.
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919 + 13) % 256);
    // Returns the good progress with the first occurrence of from replaced by to; if from is
    // absent it reports a failure and returns the text unchanged, so a changed save format shows
    // as a test failure rather than an undamaged case.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string unreadable = "it does not read as a campaign";
    const std::string notPlaced = "its progress does not place this fleet";

    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string why;
        std::string named;
    };
    // The reason and the named file differ by case: a progress that will not parse names
    // progress.txt, a fleet the progress does not place names that fleet file, and a staged file
    // named by the record is itself the one named.
    const std::vector<Case> cases = {
        {"random bytes", [&] { WriteFileAtomically(progressPath, noise); }, unreadable, progressPath},
        {"empty", [&] { WriteFileAtomically(progressPath, ""); }, unreadable, progressPath},
        {"no race", [&] { WriteFileAtomically(progressPath, "[config]\nrace =\nturn = 1\ncash = 5\n"); }, unreadable,
         progressPath},
        {"a folder", [&] { fs::remove(progressPath); fs::create_directory(progressPath); }, unreadable, progressPath},
        {"a fifo", [&] { fs::remove(progressPath); mkfifo(progressPath.c_str(), 0600); }, unreadable, progressPath},
        {"a link to a device", [&] { fs::remove(progressPath); fs::create_symlink("/dev/zero", progressPath); },
         unreadable, progressPath},
        {"missing", [&] { fs::remove(progressPath); }, unreadable, progressPath},
        {"a damaged staged progress with its record",
         [&] {
             // The staged progress is noise and the record renames it in, so the refusal must name
             // progress.txt.new, not the intact progress.txt.
             WriteFileAtomically(progressPath + ".new", noise);
             WriteFileAtomically(record, "R fleets/fleet1.txt\nR progress.txt\n");
         },
         unreadable, progressPath + ".new"},
        {"cut after its [config] lines",
         [&] { WriteFileAtomically(progressPath, good.substr(0, good.find("\n[fleets]") + 1)); }, "it was cut short",
         progressPath},
        {"its [fleets] section gone", [&] { WriteFileAtomically(progressPath, replaced("[fleets]", "[feets]")); },
         notPlaced, fleetFile},
        {"its fleet at no planet", [&] { WriteFileAtomically(progressPath, replaced("0 = 1,1\n", "0 = 1,999\n")); },
         notPlaced, fleetFile},
        {"its fleet not named", [&] { WriteFileAtomically(progressPath, replaced("0 = 1,1\n", "0 = 2,1\n")); },
         notPlaced, fleetFile},
        {"a second fleet file of the same fleet",
         [&] { WriteFileAtomically(folder + "/fleets/fleet2.txt", fleetText); }, notPlaced,
         folder + "/fleets/fleet2.txt"},
        {"a fleet file that cannot be read", [&] { mkfifo((folder + "/fleets/fleet3.txt").c_str(), 0600); },
         "a fleet file cannot be read", folder + "/fleets/fleet3.txt"},
        // The record of a save cut short is checked as if it were finished:
        // one that still puts a file in place and would then break the save
        // is refused with the save.
        {"a record renaming a fleet in and removing its placed fleet",
         [&] {
             // Makes a copy of the fleet file with id 2 staged under fleet2.txt.new; replace(id,
             // 12, ...) swaps the 12 characters of "fleetid = 1\n" for "fleetid = 2\n".
             std::string other = fleetText;
             const size_t id = other.find("fleetid = 1\n");
             ASSERT_NE(id, std::string::npos);
             WriteFileAtomically(folder + "/fleets/fleet2.txt.new", other.replace(id, 12, "fleetid = 2\n"));
             // Renaming in fleet 2 and removing fleet 1 would leave a fleet the progress does not
             // place, so the staged fleet2 file is the one named.
             WriteFileAtomically(record, "R fleets/fleet2.txt\nD fleets/fleet1.txt\n");
         },
         notPlaced, folder + "/fleets/fleet2.txt.new"},
    };
    for (const Case& c : cases) {
        c.damage();
        // The snapshot is taken after damage, so the check below asserts the refused load itself
        // wrote, renamed and removed nothing.
        const auto before = Snapshot(folder);
        ASSERT_EQ(before.count(fleetFile), 1u);
        ScopedErrorLog log;
        EXPECT_FALSE(progress.Load("first")) << c.what;
        EXPECT_EQ(progress.GetRefusedFile(), c.named) << c.what;
        EXPECT_EQ(log.Count("Campaign save refused, " + c.why + " : " + c.named), 1) << c.what;
        EXPECT_EQ(Snapshot(folder), before) << c.what;

        // remove_all, not remove, because one case turns progress.txt into a folder.
        fs::remove_all(progressPath);
        for (const char* extra :
             {"/progress.txt.new", "/fleets/fleet2.txt", "/fleets/fleet3.txt", "/fleets/fleet2.txt.new"})
            fs::remove(folder + extra);
        // The record is removed too, so the good progress is loaded with nothing left to finish.
        fs::remove(record);
        ASSERT_TRUE(WriteFileAtomically(progressPath, good));
        ASSERT_TRUE(progress.Load("first")) << c.what;
        EXPECT_EQ(progress.GetRefusedFile(), "");
        EXPECT_EQ(progress.GetFleets().size(), 1u) << c.what;
    }
}

// A record that only removes files, where the files as they lie make a whole
// save, is what is damaged: it is named, dropped, and the save loads from
// the files as they lie, nothing of them removed.
TEST_F(UntrustedSave, ARecordWhoseRemovalsBreakAWholeSaveIsNamedAndDropped)
{
    // A record that only removes files, where the files on disk form a whole save, is dropped with
    // two log lines and the save loads from its files; a record that also stages the progress no
    // longer placing the fleet is carried out.
    const std::string fleetFile = folder + "/fleets/fleet1.txt";
    ASSERT_EQ(progress.GetFleets().size(), 1u);
    const std::string shipLog = progress.GetFleets()[0]->GetShips()[0]->log->GetPath();
    // Strips the folder and its slash, giving the log's name relative to the save, as record lines
    // write it.
    const std::string logName = shipLog.substr(folder.size() + 1);
    ASSERT_TRUE(FileExists(shipLog));
    // Four records: removing the fleet, its ship log, both, and a rename with no staged file
    // beside a removal. In every case the fleet and its log must still be on disk and the fleet
    // still named "Iron Vigil".
    for (const std::string& line : {std::string("D fleets/fleet1.txt"), "D " + logName,
                                    "D fleets/fleet1.txt\nD " + logName,
                                    // A rename whose staged file is gone renames nothing.
                                    "R fleets/fleet1.txt\nD " + logName}) {
        ASSERT_TRUE(WriteFileAtomically(record, line + "\n"));
        ScopedErrorLog log;
        // The log text is printed on failure so the reason the load stopped can be seen.
        ASSERT_TRUE(progress.Load("first")) << line << "\n" << log.Text();
        EXPECT_EQ(progress.GetRefusedFile(), "") << line;
        // One line names the removals and a second part names the record and that the save is read
        // as its files lie; neither counts as a refusal of the save.
        EXPECT_EQ(log.Count("Save record refused, its removals would break the save ("), 1) << line;
        EXPECT_EQ(log.Count(" : " + record + " : the save is read as its files lie"), 1) << line;
        EXPECT_EQ(log.Count("Campaign save refused"), 0) << line;
        EXPECT_FALSE(FileExists(record)) << line;
        EXPECT_TRUE(FileExists(fleetFile)) << line;
        EXPECT_TRUE(FileExists(shipLog)) << line;
        ASSERT_EQ(progress.GetFleets().size(), 1u) << line;
        EXPECT_EQ(progress.GetFleets()[0]->guiName, "Iron Vigil") << line;
        // Settled in one load: the next one is quiet.
        ScopedErrorLog again;
        // A second load with a fresh log must stay quiet, proving the first load dropped the
        // record instead of keeping it for later.
        ASSERT_TRUE(progress.Load("first")) << line;
        EXPECT_EQ(again.Count("Save record refused"), 0) << line;
    }
    // The same removal in a record the game's own save writes (its progress
    // staged, no longer placing the fleet) still goes through.
    std::string text;
    ASSERT_TRUE(ReadWholeFile(folder + "/progress.txt", text));
    // Removes the entry "0 = 1,1\n" that places fleet 1 at planet 1; erase(at, 8) takes exactly
    // those 8 characters.
    const size_t at = text.find("0 = 1,1\n");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, 8);
    ASSERT_TRUE(WriteFileAtomically(folder + "/progress.txt.new", text));
    // The staged progress comes first in the record, so the removals agree with the progress that
    // will be in place, and both files go.
    ASSERT_TRUE(WriteFileAtomically(record, "R progress.txt\nD fleets/fleet1.txt\nD " + logName + "\n"));
    ScopedErrorLog log;
    ASSERT_TRUE(progress.Load("first")) << log.Text();
    EXPECT_EQ(log.Count("Save record refused"), 0);
    EXPECT_TRUE(progress.GetFleets().empty());
    EXPECT_FALSE(FileExists(fleetFile));
    EXPECT_FALSE(FileExists(shipLog));
}

// Writes every line-boundary prefix of a saved progress over progress.txt and loads it: a load
// either succeeds with all three fleets and can save again, or is refused with one line and no
// file changed. The current format must be refused at every prefix, while the format without the
// format and end lines must load at some prefix.
TEST_F(UntrustedSave, NoCutOfTheProgressLosesAFleet)
{
    UserFolderInMemory memory(world.User());
    // A fresh "first" campaign is made and loaded again here, so the folder is read back once more
    // before use.
    ASSERT_TRUE(progress.CreateNew("first", "federation"));
    ASSERT_TRUE(progress.Load("first"));
    folder = progress.GetSaveFolder();
    // Three fleets at three planets, statistics and a planet's state.
    for (const char* planet : {"Aldra", "Beskar", "Lumen"}) {
        auto* ship = new SIM_CampaignShip();
        ship->SetDesign(SIM_ShipDesign::Find("fed_ai_escort"));
        ship->id = SIM_CampaignShip::GetNextFreeID();
        auto* fleet = new SIM_CampaignFleet();
        fleet->AddShip(ship);
        progress.AddFleet(fleet);
        fleet->SetLocation(world.Planet(planet));
    }
    // Statistics and a player-held planet give the progress sections after [fleets], so cuts
    // inside them can be tried too.
    progress.GetStats().AddToStat("ships_built", 3);
    world.Planet("Beskar")->territory = SIM_CampaignEncounter::PLAYER;
    ASSERT_TRUE(progress.Save());
    const std::string progressPath = folder + "/progress.txt";
    std::string whole;
    ASSERT_TRUE(ReadWholeFile(progressPath, whole));
    // As this build writes it, and as earlier builds did (no format line, no end line).
    std::string earlier = whole;
    // Makes the older form: erase 15 removes exactly "saveformat = 2\n".
    earlier.erase(earlier.find("saveformat = 2\n"), 15);
    ASSERT_EQ(earlier.substr(earlier.size() - 7), "\n[end]\n");
    // The text ends in "\n[end]\n" (7 characters); resize by 6 drops "[end]\n" and keeps the
    // newline before it, so the older form still ends in a line end.
    earlier.resize(earlier.size() - 6);

    for (const std::string* cut : {&whole, &earlier}) {
        const std::string& text = *cut;
        // Pointer comparison tells which text this pass is cutting, without comparing their
        // contents.
        const bool ours = cut == &whole;
        int loaded = 0;
        size_t lines = 0;
        // end walks each newline; the loop stops before the last one, so every cut ends at a line
        // end and the whole text is never one of the cuts.
        for (size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
            ++lines;
            // A plain truncating stream write is enough here, since only the file's content after
            // the write matters to the load.
            std::ofstream(progressPath, std::ios::trunc) << text.substr(0, end + 1);
            const auto before = Snapshot(folder);
            ScopedErrorLog log;
            if (progress.Load("first")) {
                ++loaded;
                EXPECT_EQ(progress.GetFleets().size(), 3u) << lines;
                // Saving after an accepted cut must write all three fleet files, so a cut load
                // that dropped a fleet would fail on the missing file.
                ASSERT_TRUE(progress.Save());
                for (int id = 1; id <= 3; ++id)
                    EXPECT_TRUE(FileExists(folder + "/fleets/fleet" + std::to_string(id) + ".txt")) << lines;
            } else {
                EXPECT_EQ(Snapshot(folder), before) << lines;
                EXPECT_EQ(log.Count("Campaign save refused"), 1) << lines;
            }
            // The whole text is put back before the next cut, so the Save above cannot leave a
            // changed progress for the next prefix.
            std::ofstream(progressPath, std::ios::trunc) << text;
        }
        // More than 40 cuts, so the loop really covered the sections after [fleets].
        EXPECT_GT(lines, 40u);
        // Ours is refused at every cut; an earlier one loads once its
        // statistics have begun, never with a fleet less.
        if (ours)
            EXPECT_EQ(loaded, 0);
        else
            EXPECT_GT(loaded, 0);
    }
}

// Links a shared save could bring, each pointing at a folder beside the saves, make a load refuse
// the save, name the link, and leave both the save and the outside folder as they were. The test
// then checks saves while a link appears, Reset with a linked enemyfleets folder, and
// LiesInsideSave directly.
TEST_F(UntrustedSave, ALinkedFolderOrRecordIsRefusedAndNothingOutsideTheSaveChanges)
{
    // What a shared save's links could reach: files of every kind a save
    // writes or removes, beside the saves.
    const std::string outside = world.User().Path() + "/outside";
    fs::create_directories(outside);
    // One file of each kind a save writes or removes is put beside the saves, so any write or
    // removal through a link would change this snapshot.
    for (const char* name : {"fleet1.txt", "1_log.ini", "3.ini", "progress.txt.new", "1_log.ini.new", "prefs.ini"})
        ASSERT_TRUE(WriteFileAtomically(outside + "/" + name, std::string("theirs ") + name));
    // An outside record that would remove a fleet and rename progress, used as the target of the
    // linked-record case.
    ASSERT_TRUE(WriteFileAtomically(outside + "/record", "D fleets/fleet1.txt\nR progress.txt\n"));
    const auto outsideBefore = Snapshot(outside);
    const std::string parent = fs::path(folder).parent_path().string();

    // Each link as tar or zip would carry it, relative to its own place.
    struct Case {
        std::string path;
        std::string target;
    };
    // Relative targets as an archive stores them: from inside the save folder, "../../outside"
    // leaves the save and its parent.
    const std::vector<Case> cases = {
        {folder + "/fleets", "../../outside"},
        {folder + "/logs", "../../outside"},
        {folder + "/enemyfleets", "../../outside"},
        {folder + "/deployments", "../../outside"},
        {record, "../../outside/record"},
    };
    for (const Case& c : cases) {
        // A real folder is moved aside before the link takes its name, and moved back afterwards,
        // so each case starts from the fixture's save.
        const bool folderInPlace = fs::is_directory(c.path);
        if (folderInPlace)
            fs::rename(c.path, c.path + ".aside");
        fs::create_symlink(c.target, c.path);
        const auto before = Snapshot(folder);
        ScopedErrorLog log;
        EXPECT_FALSE(progress.Load("first")) << c.path;
        EXPECT_EQ(progress.GetRefusedFile(), c.path);
        // The refusal line names the link itself, not the folder it points to.
        EXPECT_EQ(log.Count("Campaign save refused, a symbolic link in it could lead out of the save : " + c.path), 1);
        EXPECT_EQ(Snapshot(folder), before) << c.path;
        EXPECT_EQ(Snapshot(outside), outsideBefore) << c.path;
        fs::remove(c.path);
        if (folderInPlace)
            fs::rename(c.path + ".aside", c.path);
    }
    // The save folder itself, a link to a save elsewhere.
    fs::rename(folder, parent + "/elsewhere");
    fs::create_symlink("elsewhere", folder);
    EXPECT_FALSE(progress.Load("first"));
    EXPECT_EQ(progress.GetRefusedFile(), folder);
    fs::remove(folder);
    fs::rename(parent + "/elsewhere", folder);

    // A link that turns up while the campaign is open: the save is refused
    // and says why, and nothing where the link leads is written or removed.
    ASSERT_TRUE(progress.Load("first"));
    for (const char* sub : {"/logs", "/fleets"}) {
        const std::string path = folder + sub;
        fs::rename(path, path + ".aside");
        fs::create_symlink("../../outside", path);
        ScopedErrorLog log;
        EXPECT_FALSE(progress.Save()) << sub;
        EXPECT_EQ(log.Count("Failed to save campaign progress : not a file inside the save : " + path), 1) << sub;
        SIM_CampaignSaveWriter::Recover(folder); // staged files are removed only inside the save
        EXPECT_EQ(Snapshot(outside), outsideBefore) << sub;
        fs::remove(path);
        fs::rename(path + ".aside", path);
    }
    // Ending a campaign clears its enemy fleets, and only its own.
    fs::remove_all(folder + "/enemyfleets");
    fs::create_symlink("../../outside", folder + "/enemyfleets");
    // Reset clears enemy fleets; with enemyfleets a link, the outside snapshot proves nothing
    // beyond the link was removed.
    progress.Reset("federation");
    EXPECT_EQ(Snapshot(outside), outsideBefore);
    fs::remove(folder + "/enemyfleets");

    // The gate itself: a file directly in the save or in one of its real
    // subfolders; nothing past a link, a "..", or another folder.
    using W = SIM_CampaignSaveWriter;
    // Accepted: a file in the save root, in a real subfolder, and the record's own name.
    EXPECT_TRUE(W::LiesInsideSave(folder, folder + "/progress.txt"));
    EXPECT_TRUE(W::LiesInsideSave(folder, folder + "/fleets/fleet9.txt"));
    EXPECT_TRUE(W::LiesInsideSave(folder, folder + "/" + W::kRecordName));
    // The link is made again so enemyfleets/3.ini exercises a path whose folder is a link.
    fs::create_symlink("../../outside", folder + "/enemyfleets");
    for (const std::string& path :
         {folder + "/enemyfleets/3.ini", folder + "/fleets/../progress.txt", folder + "/fleets/a/b.txt",
          folder + "/../progress.txt", folder + "/", folder + "/no_such_folder/x.txt", outside + "/fleet1.txt",
          folder + "x/progress.txt", folder + "//progress.txt"})
        EXPECT_FALSE(W::LiesInsideSave(folder, path)) << path;
    // With an empty save folder, even an absolute path is refused.
    EXPECT_FALSE(W::LiesInsideSave("", "/progress.txt"));
    fs::remove(folder + "/enemyfleets");
}

// A save with five more fleets than kMaxFleets loads only the first kMaxFleets in folder order,
// tells each excess once, and leaves the unread fleet files and logs byte for byte as found,
// across a save and a reload, until there is room for them.
TEST_F(UntrustedSave, BeyondTheFleetCapOneLineAndWhatLiesBeyondStaysOnDisk)
{
    UserFolderInMemory memory(world.User());
    ASSERT_TRUE(progress.CreateNew("first", "federation"));
    ASSERT_TRUE(progress.Load("first"));
    folder = progress.GetSaveFolder();
    // Log text below shows kMaxFleets is 1000, so count is 1005.
    const size_t count = SIM_CampaignProgress::kMaxFleets + 5;
    std::string text = "[config]\nrace = federation\nturn = 1\ncash = 10\n\n[fleets]\n";
    std::vector<std::string> names;
    for (size_t i = 1; i <= count; ++i) {
        const std::string name = "fleet" + std::to_string(i) + ".txt";
        names.push_back(name);
        // Written plainly: a thousand synced writes would only slow the test.
        std::ofstream(folder + "/fleets/" + name)
            << WholeFleetFile(StrFormat("[config]\nfleetid = %zu\nguiname = F\n\n[ship0]\n"
                                        "design = fed_ai_escort\nquantity = 1\nid = %zu\n",
                                        i, i));
        // Each fleet gets a ship log named after its id, so the unread fleets' logs can be checked
        // for changes too.
        std::ofstream(folder + StrFormat("/logs/%zu_log.ini", i)) << "LOG_REPAIR,\"Old\",1\n";
        // Entry i-1 places fleet i at planet 3, the encounter every fleet is later checked
        // against.
        text += StrFormat("%zu = %zu,3\n", i - 1, i);
    }
    // The file ends with an empty [stats] section and no end line.
    ASSERT_TRUE(WriteFileAtomically(folder + "/progress.txt", text + "\n[stats]\n"));
    // The files read are the first in folder order: the last five stay unread.
    SortFileNames(names);
    std::map<std::string, std::string> beyond;
    // Names from index kMaxFleets onward in sorted order are the five the load leaves unread.
    for (size_t i = SIM_CampaignProgress::kMaxFleets; i < count; ++i) {
        const std::string path = folder + "/fleets/" + names[i];
        ReadWholeFile(path, beyond[path]);
        // Takes the digits between "fleet" (5 characters) and ".txt" (4), e.g. "fleet1003.txt"
        // gives "1003", to name that fleet's log.
        const std::string log = folder + "/logs/" + names[i].substr(5, names[i].size() - 9) + "_log.ini";
        ReadWholeFile(log, beyond[log]);
    }
    // Ten files: five fleet files and their five logs.
    ASSERT_EQ(beyond.size(), 10u);

    ScopedErrorLog log;
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.GetFleets().size(), SIM_CampaignProgress::kMaxFleets);
    EXPECT_EQ(log.Count("1005 fleet files, only the first 1000 read, the rest left as they are"), 1);
    EXPECT_EQ(log.Count("[fleets]: 5 entries name fleets beyond the cap, kept as they are"), 1);
    EXPECT_EQ(log.Count("not found"), 0);
    // Exactly two lines: one for the fleet files past the cap and one for the [fleets] entries
    // naming them, and no "not found" line for those entries.
    EXPECT_EQ(log.Lines(), 2);
    // A new fleet or ship never takes the file of one beyond the cap.
    EXPECT_EQ(progress.GetNextFleetID(), static_cast<int>(count) + 1);
    EXPECT_EQ(SIM_CampaignShip::GetNextFreeID(), static_cast<int>(count) + 1);
    ASSERT_TRUE(progress.Save());
    for (const auto& [path, before] : beyond) {
        std::string now;
        EXPECT_TRUE(ReadWholeFile(path, now)) << path;
        EXPECT_EQ(now, before) << path;
    }
    // The next load reads the same fleets.
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.GetFleets().size(), SIM_CampaignProgress::kMaxFleets);
    // Five fleets lost in play: the next load reads every file left, those
    // once beyond the cap in their places, and the game's own save loads.
    for (int i = 0; i < 5; ++i) {
        SIM_CampaignFleet* lost = progress.GetFleets().front();
        lost->ClearShips();
        ASSERT_TRUE(lost->DeleteIfEmpty());
    }
    ASSERT_TRUE(progress.Save());
    ASSERT_TRUE(progress.Load("first")) << progress.GetRefusedFile();
    EXPECT_EQ(progress.GetFleets().size(), SIM_CampaignProgress::kMaxFleets);
    for (const auto& [path, before] : beyond)
        if (path.find("/fleets/") != std::string::npos) {
            // atoi reads the digits after the last "fleet" in the path and stops at ".txt", giving
            // that fleet's id.
            const int id = atoi(path.c_str() + path.rfind("fleet") + 5);
            const SIM_CampaignFleet* f = progress.FindFleet(id);
            ASSERT_NE(f, nullptr) << path;
            EXPECT_EQ(f->location, world.campaign->FindEncounter(3)) << path;
        }
}

// A progress and fleet file holding numbers outside what a campaign can hold load with each value
// clamped into its range and one line naming file, section, key and value; values at the edge of
// the range load silently. Later checks show cash, crew, counters and turns stop at their bounds
// during play.
TEST_F(UntrustedSave, NumbersBeyondWhatACampaignHoldsAreBoundedWithALineNamingTheKey)
{
    const std::string progressPath = folder + "/progress.txt";
    const int max = SIM_CampaignProgress::kMaxCash;
    // race is a path instead of a race name, turn and crew are negative, cash is beyond the bound,
    // and encounter_0 has every planet number out of range, while encounter_1 holds the bounds
    // exactly.
    ASSERT_TRUE(WriteFileAtomically(progressPath, "[config]\nrace = ../../../../etc/passwd\nturn = -4\n"
                                                  "cash = 99999999999\ncrew = -2147483648\n\n[fleets]\n0 = 1,3\n"
                                                  "\n[encounter_0]\nencounterid = 3\nfreeze = 1e38\n"
                                                  "loyalty = 1e30\nthreat = 5\ncurrentfleet = 1e20\nfleetboost = -1\n"
                                                  "\n[encounter_1]\nencounterid = 4\nfreeze = 999999\n"
                                                  "loyalty = 1\nthreat = 0\ncurrentfleet = 999999999\nfleetboost = 0\n"
                                                  "\n[stats]\n0 = won,2147483647,-1.00\n1 = won,5,-1.00\n"
                                                  "2 = f,-1,1e38\n"));
    // Ship 0 asks for two billion copies and carries a damage record with the lowest int as its
    // repair cost; ship 1 asks for a negative quantity; ship 2 is in range and must not be
    // mentioned.
    ASSERT_TRUE(WriteFileAtomically(folder + "/fleets/fleet1.txt",
                                    WholeFleetFile("[config]\nfleetid = 1\nguiname = Odd\n"
                                                   "\n[ship0]\ndesign = fed_ai_escort\nquantity = 2000000000\nid = 1\n"
                                                   "num_mods = 1\n0 = 0,frigate_engine\n"
                                                   "0_damage = Cut@1.00@-2147483648@\n"
                                                   "\n[ship1]\ndesign = fed_ai_escort\nquantity = -7\nid = 2\n"
                                                   "num_mods = 0\n"
                                                   "\n[ship2]\ndesign = fed_ai_escort\nquantity = 1\nid = 3\n"
                                                   "num_mods = 0\n")));
    ScopedErrorLog log;
    ASSERT_TRUE(progress.Load("first"));
    // An unknown race falls back to the race the options name.
    EXPECT_EQ(progress.race, SIM_Options::GetInstance().GetRaceName());
    EXPECT_EQ(log.Count(progressPath + " [config] race = ../../../../etc/passwd: no such race"), 1);
    EXPECT_EQ(progress.turn, 0);
    EXPECT_EQ(progress.cash, max);
    EXPECT_EQ(progress.crew, 0);
    // Worked example: 99999999999 lies above the bound 999999999, so 999999999 is used and said.
    EXPECT_EQ(log.Count(progressPath + " [config] cash = 99999999999: out of range 0..999999999, 999999999 used"), 1);
    EXPECT_EQ(log.Count(progressPath + " [config] crew = -2147483648: out of range"), 1);
    EXPECT_EQ(log.Count(progressPath + " [config] turn = -4: out of range"), 1);
    // Planet numbers: within their bounds, each one told with its file, section and key.
    const SIM_CampaignEncounter* odd = world.campaign->FindEncounter(3);
    EXPECT_EQ(odd->ai->freezeTurns, SIM_CampaignProgress::kMaxTurn);
    EXPECT_EQ(odd->loyalty.value, 1.0f);
    EXPECT_EQ(odd->ai->threat.value, 1.0f);
    // currentfleet is a float and its bound is the cash bound converted, printed in the log as
    // 1e+09.
    EXPECT_EQ(odd->ai->currentFleet, static_cast<float>(max));
    EXPECT_EQ(odd->ai->fleetboost, 0.0f);
    for (const char* line : {" [encounter_0] freeze = 1e38: out of range 0..999999, 999999 used",
                             " [encounter_0] loyalty = 1e30: out of range 0..1, 1 used",
                             " [encounter_0] threat = 5: out of range 0..1, 1 used",
                             " [encounter_0] currentfleet = 1e20: out of range 0..1e+09, 1e+09 used",
                             " [encounter_0] fleetboost = -1: out of range 0..1e+09, 0 used"})
        EXPECT_EQ(log.Count(progressPath + line), 1) << line;
    // The bounds themselves are kept without a word.
    const SIM_CampaignEncounter* edge = world.campaign->FindEncounter(4);
    EXPECT_EQ(edge->ai->freezeTurns, SIM_CampaignProgress::kMaxTurn);
    EXPECT_EQ(edge->loyalty.value, 1.0f);
    EXPECT_EQ(edge->ai->currentFleet, static_cast<float>(max));
    // No line mentions encounter_1, since every value there sits on a bound.
    EXPECT_EQ(log.Count("[encounter_1]"), 0);

    ASSERT_EQ(progress.GetFleets().size(), 1u);
    const auto& ships = progress.GetFleets()[0]->GetShips();
    ASSERT_EQ(ships.size(), 3u);
    EXPECT_EQ(ships[0]->quantity, 1); // an escort is no squadron
    EXPECT_EQ(ships[1]->quantity, 1);
    EXPECT_EQ(ships[2]->quantity, 1);
    // The quantity range for this design is 1..1, so both 2000000000 and -7 become 1.
    EXPECT_EQ(log.Count("fleet1.txt [ship0] quantity = 2000000000: out of range 1..1, 1 used"), 1);
    EXPECT_EQ(log.Count("fleet1.txt [ship1] quantity = -7: out of range"), 1);
    EXPECT_EQ(log.Count("[ship2] quantity"), 0);
    // The repair cost -2147483648 is read as 0, so repairing that damage cannot add cash past the
    // bound.
    EXPECT_EQ(ships[0]->modules[0]->damage[0].repairCost, 0);
    // A repair can no longer pay the player.
    EXPECT_TRUE(ships[0]->RepairDamageEntry(*ships[0]->modules[0], 0));
    EXPECT_EQ(progress.cash, max);

    // Counters saturate rather than wrap, and income stops at the bound.
    const SIM_CampaignStats::Entry* won = progress.GetStats().Find("won");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->count, INT_MAX);
    // Cash already at the bound stays there; from max - 1, adding INT_MAX stops at max, and adding
    // INT_MIN stops at 0 instead of wrapping below.
    progress.AddCash(1);
    EXPECT_EQ(progress.cash, max);
    progress.cash = max - 1;
    progress.AddCash(INT_MAX);
    EXPECT_EQ(progress.cash, max);
    progress.AddCash(INT_MIN);
    EXPECT_EQ(progress.cash, 0);
    progress.crew = max;
    progress.AddCrew(3);
    EXPECT_EQ(progress.crew, max);

    // A whole turn at the bound pays no income past it.
    progress.cash = max;
    world.Planet("Aldra")->territory = SIM_CampaignEncounter::PLAYER;
    // With the player holding Aldra, a turn's income would push cash past the bound, yet it must
    // stay at max.
    progress.NextTurn();
    EXPECT_EQ(progress.cash, max);
}

// A cash value that is not a whole number is read as its leading digits or 0, a value out of range
// is clamped, and each is named in one line with its file, section and key; turn, crew and a
// ship's integrity are damaged in the same load.
TEST_F(UntrustedSave, ANumberThatIsNotANumberIsNamedWithItsFileSectionAndKey)
{
    const std::string progressPath = folder + "/progress.txt";
    const std::string fleetPath = folder + "/fleets/fleet1.txt";
    std::string fleet;
    ASSERT_TRUE(ReadWholeFile(fleetPath, fleet));
    // Worked cases: "12abc" keeps 12 as not a whole number, "1e30" is clamped to 999999999, "-1"
    // is clamped to 0, and "nan", "inf", hex and empty all become 0.
    const struct {
        const char* cash;
        int read;
        const char* told;
    } cases[] = {{"nan", 0, "not a whole number, 0 used"},
                 {"1e30", SIM_CampaignProgress::kMaxCash, "out of range 0..999999999, 999999999 used"},
                 {"0x7fffffff", 0, "not a whole number, 0 used"},
                 {"inf", 0, "not a whole number, 0 used"},
                 {"12abc", 12, "not a whole number, 12 used"},
                 {"", 0, "not a whole number, 0 used"},
                 {"-1", 0, "out of range 0..999999999, 0 used"}};
    // Each pass rewrites both files, so every case is judged from the same damaged turn, crew and
    // integrity.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(progressPath, std::string("[config]\nrace = federation\nturn = nan\ncash = ") +
                                                          c.cash + "\ncrew = 1e30\n\n[fleets]\n0 = 1,3\n\n[stats]\n"));
        std::string damaged = fleet;
        // Replaces the 16 characters of "integrity = 1.00" with an out-of-range value in the
        // ship's section.
        damaged.replace(damaged.find("integrity = 1.00"), 16, "integrity = 1e30");
        ASSERT_TRUE(WriteFileAtomically(fleetPath, damaged));
        ScopedErrorLog log;
        ASSERT_TRUE(progress.Load("first")) << c.cash;
        EXPECT_EQ(progress.cash, c.read) << c.cash;
        EXPECT_EQ(log.Count(progressPath + " [config] cash = " + c.cash + ": " + c.told), 1) << c.cash;
        EXPECT_EQ(progress.turn, 0);
        EXPECT_EQ(log.Count(progressPath + " [config] turn = nan: not a whole number, 0 used"), 1);
        EXPECT_EQ(progress.crew, SIM_CampaignProgress::kMaxCash);
        EXPECT_EQ(log.Count(progressPath + " [config] crew = 1e30: out of range"), 1);
        ASSERT_EQ(progress.GetFleets().size(), 1u);
        EXPECT_EQ(progress.GetFleets()[0]->GetShips()[0]->integrity, 1.0f);
        EXPECT_EQ(log.Count(fleetPath + " [ship0] integrity = 1e30: out of range 0..1, 1 used"), 1);
        // Four lines in all: cash, turn, crew and integrity, one each.
        EXPECT_EQ(log.Lines(), 4) << c.cash;
    }

    // Turns stop at the bound a load holds them to: the game's own save
    // always loads again without a word.
    ASSERT_TRUE(WriteFileAtomically(progressPath, StrFormat("[config]\nrace = federation\nturn = %d\ncash = 5\n"
                                                            "\n[fleets]\n0 = 1,3\n\n[stats]\n",
                                                            SIM_CampaignProgress::kMaxTurn - 1)));
    ASSERT_TRUE(progress.Load("first"));
    progress.NextTurn();
    EXPECT_EQ(progress.turn, SIM_CampaignProgress::kMaxTurn);
    progress.NextTurn();
    EXPECT_EQ(progress.turn, SIM_CampaignProgress::kMaxTurn);
    ScopedErrorLog log;
    // The save writes the bound itself, which a load accepts without a line.
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.turn, SIM_CampaignProgress::kMaxTurn);
    EXPECT_EQ(log.Lines(), 0);
}

// A FIFO at opponents.ini and at the record, and a folder at a ship's log, are each renamed to
// ".refused" with one line; the saves that follow write fresh files and never fail. A second FIFO
// of the same name goes to ".refused2".
TEST_F(UntrustedSave, ASideFileThatCannotBeReadIsSetAsideOnceAndTheCampaignKeepsSaving)
{
    const std::string opponents = folder + "/opponents.ini";
    const std::string log = folder + "/logs/1_log.ini";
    ASSERT_TRUE(progress.Load("first"));
    // A FIFO where the opponents and the record go, a folder where a ship's log goes.
    fs::remove(opponents);
    ASSERT_EQ(mkfifo(opponents.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    fs::remove(log);
    fs::create_directories(log + "/inside");
    // Cleared before this load so the files set aside here are reported, as it is again before the
    // second FIFO.
    GSafeFile::ForgetRefusedFiles();
    ScopedErrorLog errors;
    ASSERT_TRUE(progress.Load("first"));
    // Three saves in a row: the renames happen once, so each path is still told only once.
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_TRUE(progress.Save()) << turn;
    // Each told once, kept under another name, the save's own files back.
    for (const std::string& path : {opponents, record, log})
        EXPECT_EQ(errors.Count("Set aside, it could not be read : " + path + " is now " + path + ".refused:"), 1)
            << path;
    EXPECT_EQ(errors.Count("Set aside"), 3);
    EXPECT_EQ(errors.Count("Failed to save"), 0);
    struct stat st;
    // lstat, not stat, so the FIFO moved aside is checked as itself and not opened.
    ASSERT_EQ(lstat((opponents + ".refused").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat((record + ".refused").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_directory(log + ".refused/inside"));
    EXPECT_TRUE(FileExists(opponents));
    EXPECT_TRUE(FileExists(log));
    // After the saves the record must be gone, while opponents and the log are back as files.
    EXPECT_FALSE(FileExists(record)) << "a save finished leaves no record";
    // A second FIFO of the same name goes beside the first.
    fs::remove(opponents);
    ASSERT_EQ(mkfifo(opponents.c_str(), 0600), 0);
    GSafeFile::ForgetRefusedFiles();
    ASSERT_TRUE(progress.Load("first"));
    ASSERT_TRUE(progress.Save());
    // ".refused" is already taken by the first FIFO, so the second one moved aside takes
    // ".refused2".
    EXPECT_EQ(lstat((opponents + ".refused2").c_str(), &st), 0);
    EXPECT_TRUE(FileExists(opponents));
    ASSERT_TRUE(progress.Load("first"));
    // Three set-aside lines from the first round plus one for the second FIFO.
    EXPECT_EQ(errors.Count("Set aside"), 4);
}

// A folder where a staged copy of the fleet or progress would be written is moved to ".refused"
// once, and the saves carry on and the save loads again with its fleet.
TEST_F(UntrustedSave, AFolderAtAStagedNameIsSetAsideOnceAndTheCampaignKeepsSaving)
{
    ASSERT_TRUE(progress.Load("first"));
    // The fleet file name is built from the loaded fleet's id, as the writer names it.
    const std::string fleet = folder + StrFormat("/fleets/fleet%d.txt", progress.GetFleets()[0]->id);
    // An empty folder where a staged copy goes: no rename could replace it.
    const std::string staged = fleet + SIM_CampaignSaveWriter::kStagedSuffix;
    const std::string stagedProgress = folder + "/progress.txt" + SIM_CampaignSaveWriter::kStagedSuffix;
    fs::create_directories(staged);
    // The staged progress name is a folder with content inside, so even a non-empty folder is
    // moved aside whole.
    fs::create_directories(stagedProgress + "/inside");
    ScopedErrorLog errors;
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_TRUE(progress.Save()) << turn;
    for (const std::string& path : {staged, stagedProgress})
        EXPECT_EQ(errors.Count("Set aside, it could not be read : " + path + " is now " + path + ".refused:"), 1)
            << path;
    EXPECT_EQ(errors.Count("Set aside"), 2);
    EXPECT_EQ(errors.Count("Failed to save"), 0);
    EXPECT_TRUE(fs::is_directory(staged + ".refused"));
    EXPECT_TRUE(fs::is_directory(stagedProgress + ".refused/inside"));
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_FALSE(fs::exists(stagedProgress));
    // Closed first so the reload reads from disk instead of kept state.
    progress.Close();
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.GetFleets().size(), 1u);
}

// A num_mods value that disagrees with the module records that follow is told once with its file,
// and every record is kept; after the next save the true count is written, so the second load is
// quiet.
TEST_F(UntrustedSave, AModuleCountThatDisagreesWithItsRecordsIsToldWithItsFileAndTheRecordsKept)
{
    ASSERT_TRUE(progress.Load("first"));
    SIM_CampaignShip* ship = progress.GetFleets()[0]->GetShips()[0];
    // The module states are filled in so the ship has records to save, and one damage record is
    // added to module 1 to check it survives.
    ship->InitModuleStates();
    const size_t modules = ship->modules.size();
    ASSERT_GT(modules, 1u);
    SIM_CampaignDamage hit;
    hit.description = "Hull breach";
    hit.damage = 0.5f;
    hit.repairCost = 40;
    ship->modules[1]->damage.push_back(hit);
    ASSERT_TRUE(progress.Save());
    const std::string path = folder + StrFormat("/fleets/fleet%d.txt", progress.GetFleets()[0]->id);
    progress.Close();
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    // The exact num_mods line the save wrote, to be swapped for each bad value.
    const std::string count = StrFormat("num_mods = %zu\n", modules);
    ASSERT_NE(text.find(count), std::string::npos);
    struct Case {
        std::string value;
        bool told;
    };
    for (const Case& c : {Case{"0", true}, Case{"-1", true}, Case{StrFormat("%zu", modules - 1), true},
                          Case{"2.5", true}, Case{"513", true}, Case{StrFormat("%zu", modules), false}}) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(WriteFileAtomically(path, std::string(text).replace(text.find(count), count.size(),
                                                                        "num_mods = " + c.value + "\n")));
        ScopedErrorLog log;
        // Two load and save rounds under one log: the first load tells, the save writes the true
        // count, and the second load must add nothing, giving a total of one line.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(progress.Load("first"));
            const SIM_CampaignShip* loaded = progress.GetFleets()[0]->GetShips()[0];
            ASSERT_EQ(loaded->modules.size(), modules) << round;
            ASSERT_EQ(loaded->modules[1]->damage.size(), 1u) << round;
            EXPECT_EQ(loaded->modules[1]->damage[0].description, "Hull breach");
            EXPECT_EQ(loaded->modules[1]->damage[0].repairCost, 40);
            // Saved with its true count: told at the first load only.
            ASSERT_TRUE(progress.Save());
            progress.Close();
        }
        EXPECT_EQ(log.Count(StrFormat("%s [ship0] num_mods = %s: %zu module records follow (at most 512 are read), "
                                      "all kept",
                                      path.c_str(), c.value.c_str(), modules)),
                  c.told ? 1 : 0);
        EXPECT_EQ(log.Lines(), c.told ? 1 : 0);
    }
}

// Unknown keys, CR LF line ends, a hull that differs from the design's, planet sections and stats
// that cannot be placed, and sections the game does not know each give exactly one line with their
// file, and only the listed file is noted as damaged. The last part checks that the turn stops at
// kMaxTurn with one line.
TEST_F(UntrustedSave, UnknownKeysLineEndsAnotherHullAndTheLastTurnAreToldOnceWithTheirFile)
{
    ASSERT_TRUE(progress.Load("first"));
    const std::string fleetPath = folder + StrFormat("/fleets/fleet%d.txt", progress.GetFleets()[0]->id);
    const std::string progressPath = folder + "/progress.txt";
    progress.Close();
    std::string fleet, saved;
    ASSERT_TRUE(ReadWholeFile(fleetPath, fleet));
    ASSERT_TRUE(ReadWholeFile(progressPath, saved));
    // The game's own files read without a word.
    {
        ScopedErrorLog log;
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(log.Lines(), 0);
        progress.Close();
    }
    std::string many;
    // 200000 unknown keys, so a line per key would swamp the log; the expected message counts them
    // instead.
    for (int i = 0; i < 200000; ++i)
        many += "k" + std::to_string(i) + " = 1\n";
    std::string crlf;
    for (char c : fleet)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string hull = "hull = fed_frigate\n";
    ASSERT_NE(fleet.find(hull), std::string::npos);
    struct Case {
        std::string fleet, progress, told;
        // Empty when the case damages nothing the game sets aside, such as CR LF ends or a changed
        // hull.
        std::string damaged = {}; // the file kept aside before the next save, when any
    };
    const std::string planet = "[encounter_0]\nencounterid = ";
    const Case cases[] = {
        {std::string(fleet).insert(fleet.find("[ship0]\n") + 8, many), saved,
         fleetPath + ": 200000 keys the game does not read, ignored", fleetPath},
        // A module record's key is a number, with or without "_damage".
        {std::string(fleet).insert(fleet.find("[ship0]\n") + 8, "0x = 1\n_damage = 2\n12_dmg = 3\n"), saved,
         fleetPath + ": 3 keys the game does not read, ignored", fleetPath},
        {crlf, saved, fleetPath + ": its lines end in CR LF (edited elsewhere), read as plain line ends"},
        {std::string(fleet).replace(fleet.find(hull), hull.size(), "hull = kor_cruiser\n"), saved,
         fleetPath + " [ship0] hull = kor_cruiser: its design fed_ai_escort is on hull fed_frigate now (changed "
                     "since), the ship takes it"},
        {fleet, std::string(saved).insert(saved.find("[config]\n") + 9, many),
         progressPath + " [config]: 200000 keys the game does not read, ignored", progressPath},
        // A planet's section keeps only what the planet reads.
        {fleet, std::string(saved).insert(saved.find("[encounter_0]\n") + 14, many),
         progressPath + " [encounter_0]: 200000 keys the game does not know, left out (the first: \"k0\")",
         progressPath},
        // A planet section naming no planet, and a line of the turn's report
        // that is none, are lost at the next save.
        {fleet, std::string(saved).replace(saved.find(planet), planet.size(), planet + "9999"),
         progressPath + ": no encounter for section encounter_0, left out", progressPath},
        {fleet,
         std::string(saved).insert(saved.find("[encounter_0]\n") + 14, "loyaltychanged = 1\nloyaltychange0 = x\n"),
         progressPath + " [encounter_0] loyaltychange0: not a change of the turn's report, passed over", progressPath},
        {fleet, std::string(saved).insert(saved.find("\n[stats]\n") + 1, "[notes]\n" + many + "\n[more]\nb = 2\n\n"),
         progressPath + ": 2 sections the game does not know, left out (the first: [notes])", progressPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        ASSERT_TRUE(WriteFileAtomically(fleetPath, c.fleet));
        ASSERT_TRUE(WriteFileAtomically(progressPath, c.progress));
        ScopedErrorLog log;
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(progress.GetFleets().size(), 1u);
        EXPECT_EQ(log.Count(c.told), 1) << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
        for (const std::string& path : {fleetPath, progressPath})
            EXPECT_EQ(GSafeFile::IsNotedDamaged(path), path == c.damaged) << path;
        // Cleared after each case so a file noted damaged here does not carry into the next.
        GSafeFile::ForgetRefusedFiles();
        progress.Close();
    }
    ASSERT_TRUE(WriteFileAtomically(fleetPath, fleet));
    ASSERT_TRUE(WriteFileAtomically(progressPath, saved));

    // The last turn a save holds: Next Turn keeps it there, and says so once.
    ASSERT_TRUE(progress.Load("first"));
    // One below the bound, so the first NextTurn reaches kMaxTurn without a line and only the
    // later ones tell.
    progress.turn = SIM_CampaignProgress::kMaxTurn - 1;
    ScopedErrorLog log;
    progress.NextTurn();
    EXPECT_EQ(progress.turn, SIM_CampaignProgress::kMaxTurn);
    EXPECT_EQ(log.Count("the last turn a save holds"), 0);
    progress.NextTurn();
    progress.NextTurn();
    EXPECT_EQ(progress.turn, SIM_CampaignProgress::kMaxTurn);
    // Two further NextTurn calls at the bound give one line, not two.
    EXPECT_EQ(log.Count(progressPath + " [config] turn = 999999: the last turn a save holds, the turn stays there"), 1);
}

// opponents.ini is read through its own Load: the game's own forms give no line, and each other
// form gives exactly one line naming the file and how it is read.
TEST_F(UntrustedSave, AnOpponentListThatIsNotTheGamesIsToldOnceBeforeItIsWrittenAnew)
{
    const std::string path = folder + "/opponents.ini";
    struct Case {
        std::string text, told;
    };
    const Case cases[] = {
        {"[opponents]\n", ""},
        {"[opponents]\n0 = \"c1\"\n1 = \"c2\"\n", ""},
        {"", ": no [opponents] section (empty or damaged), the list starts empty"},
        {"\x89PNG garbage\n", ": no [opponents] section (empty or damaged), the list starts empty"},
        {"[opponents]\n0 = \"c1\"\nx = \"c2\"\n-1 = \"c3\"\n",
         " [opponents]: 2 entries not numbered as the game numbers them, read as they stand"},
        {"[opponents]\n0 = \"c1\"\n1 = \"c", ": cut off inside its last line, read as it stands"},
        {"stray = 1\n[opponents]\n0 = \"c1\"\n[notes]\na = b\n",
         ": 3 lines outside its [opponents] section, not kept at the next save"},
        {"[opponents]\r\n0 = \"c1\"\r\n1 = \"c2\"\r\n",
         ": its lines end in CR LF (edited elsewhere), read as plain line ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteFileAtomically(path, c.text));
        ScopedErrorLog log;
        SIM_CampaignOpponentLog::GetInstance().Load(folder);
        EXPECT_EQ(log.Count(path + c.told), c.told.empty() ? 0 : 1) << log.Text();
        EXPECT_EQ(log.Lines(), c.told.empty() ? 0 : 1) << log.Text();
    }
}

// An enemy fleet file with no ship, and a second file for one planet, are told and left on disk by
// load and save; hundreds of shipless files make one summary line; a long refused record line is
// echoed only by its start.
TEST_F(UntrustedSave, ADamagedEnemyFleetIsToldAndLeftAsItIsAndARecordLineIsEchoedShort)
{
    const std::string enemy = folder + "/enemyfleets/3.ini";
    const std::string twin = folder + "/enemyfleets/4.ini";
    // A whole enemy fleet for the given planet, with one ship section.
    auto fleet = [](int planet) {
        return StrFormat("[config]\nqlmid = q1\nencounterid = %d\n\n[ship_4,]\nshipid = 4\nquantity = 1\n", planet);
    };
    // Only a [config] section, so this file has no enemy ship.
    ASSERT_TRUE(WriteFileAtomically(enemy, "[config]\nqlmid = q1\nencounterid = 3\n"));
    ASSERT_TRUE(WriteFileAtomically(twin, fleet(4)));
    {
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(errors.Count(enemy + ": no enemy ship in it, not read"), 1);
        ASSERT_TRUE(progress.Save());
        EXPECT_EQ(errors.Lines(), 1);
    }
    std::string text;
    EXPECT_TRUE(ReadWholeFile(enemy, text));
    // The save after the load must not rewrite the shipless file.
    EXPECT_EQ(text, "[config]\nqlmid = q1\nencounterid = 3\n");
    // Two files for one planet: the second is told and kept.
    ASSERT_TRUE(WriteFileAtomically(enemy, fleet(3)));
    ASSERT_TRUE(WriteFileAtomically(twin, fleet(3)));
    {
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(errors.Count(twin + ": a second fleet for its planet, not read"), 1);
        ASSERT_TRUE(progress.Save());
        EXPECT_TRUE(FileExists(twin));
    }
    // Hundreds without a ship: one line of them a load, not one each; every
    // one kept.
    constexpr size_t kShipless = SIM_CampaignEnemiesDB::kMaxFleets - 100;
    for (size_t i = 0; i < kShipless; ++i)
        std::ofstream(folder + StrFormat("/enemyfleets/%zu.ini", 100 + i)) << "[config]\nqlmid = q1\nencounterid = 3\n";
    {
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        // The line names one file and counts the other kShipless - 1.
        EXPECT_EQ(errors.Count(StrFormat(" and %zu more enemy fleet files: no enemy ship in it, not read", kShipless - 1)),
                  1);
        EXPECT_EQ(errors.Lines(), 2) << "the twin's line besides";
        ASSERT_TRUE(progress.Save());
        for (size_t i = 0; i < kShipless; ++i)
            ASSERT_TRUE(FileExists(folder + StrFormat("/enemyfleets/%zu.ini", 100 + i))) << i;
    }
    for (size_t i = 0; i < kShipless; ++i)
        fs::remove(folder + StrFormat("/enemyfleets/%zu.ini", 100 + i));

    // A refused record line of thousands of characters is told by its number and start.
    const std::string longLine = "D fleets/" + std::string(3000, 'x');
    ASSERT_TRUE(WriteFileAtomically(record, "R progress.txt\n" + longLine + "\n"));
    ScopedErrorLog errors;
    SIM_CampaignSaveWriter::Recover(folder);
    EXPECT_EQ(errors.Count("Save record refused, it names a file outside its save : " + record + " : line 2: " +
                           longLine.substr(0, 80) + "...:"),
              1)
        << errors.Text();
    // The whole log text stays under 400 characters even though the refused line is thousands
    // long.
    EXPECT_LT(errors.Text().size(), 400u);
}

// A progress with five more statistics than kMaxStats keeps the first kMaxStats and tells the rest
// with one line.
TEST_F(UntrustedSave, StatisticsAreBoundedToWhatACampaignCanHold)
{
    // (A fleet past its ship cap waits as it was found: SIM_CampaignWaitingFleetTest.)
    std::string stats = "[config]\nrace = federation\nturn = 1\ncash = 10\n\n[fleets]\n\n[stats]\n";
    for (size_t i = 0; i < SIM_CampaignProgress::kMaxStats + 5; ++i)
        stats += std::to_string(i) + " = s" + std::to_string(i) + ",1,-1.00\n";
    ASSERT_TRUE(WriteFileAtomically(folder + "/progress.txt", stats));
    // Its fleet gone, its ship's log would be told as no ship's.
    fs::remove(folder + "/fleets/fleet1.txt");
    fs::remove_all(folder + "/logs");
    ScopedErrorLog log;
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.GetStats().GetEntries().size(), SIM_CampaignProgress::kMaxStats);
    EXPECT_EQ(log.Count("[stats]: 1005 entries, only the first 1000 read"), 1);
    EXPECT_EQ(log.Lines(), 1);
}

} // namespace

namespace {

// A turn report written by the game comes back intact, except that the characters a save line
// cannot hold are dropped from a reason; a foreign report has bad lines passed over with one line
// each, long reasons cut to 200 characters, and changes of a value not marked changed ignored.
TEST_F(UntrustedSave, TheTurnsReportItKeepsIsReadWithinBoundsAndBadLinesAreTold)
{
    // As a save written while the turn's report waited keeps it, round trip.
    SIM_CampaignEncounter* aldra = world.Planet("Aldra");
    aldra->loyalty.value = 0.5f;
    aldra->ai->threat.value = 0.5f;
    // One loyalty change with its flag set and one threat change without it, each with a reason
    // holding characters a save line may not keep.
    AddReasonedChange(0.05f, "Held, and glad of it", true, aldra->loyalty);
    AddReasonedChange(-0.125f, "Raiders = near [again]", false, aldra->ai->threat);
    ASSERT_TRUE(progress.Save());
    ASSERT_TRUE(progress.Load("first"));
    aldra = world.Planet("Aldra");
    ASSERT_TRUE(aldra->loyalty.changed);
    ASSERT_EQ(aldra->loyalty.changes.size(), 1u);
    EXPECT_EQ(aldra->loyalty.changes[0].amount, 0.05f);
    EXPECT_TRUE(aldra->loyalty.changes[0].flag);
    EXPECT_EQ(aldra->loyalty.changes[0].reason, "Held, and glad of it");
    ASSERT_TRUE(aldra->ai->threat.changed);
    ASSERT_EQ(aldra->ai->threat.changes.size(), 1u);
    EXPECT_EQ(aldra->ai->threat.changes[0].amount, -0.125f);
    EXPECT_FALSE(aldra->ai->threat.changes[0].flag);
    // Worked example: "Raiders = near [again]" loses its "=" and "[", leaving two spaces after
    // Raiders and "again]".
    EXPECT_EQ(aldra->ai->threat.changes[0].reason, "Raiders  near again]") << "what a save line cannot hold goes";

    // A save from elsewhere: numbers out of bounds and unreadable lines are
    // told with file, section and key and passed over; a reason is cut to
    // 200 characters; lines of a value that did not change are not read.
    const std::string progressPath = folder + "/progress.txt";
    const std::string longReason(300, 'r');
    // loyaltychange1 is nan, loyaltychange2 is 100.5, and loyaltychange4 has no flag or reason;
    // -100 and a 300-character reason are read. threatchange0 has no threatchanged line and is not
    // read.
    ASSERT_TRUE(WriteFileAtomically(progressPath, "[config]\nrace = federation\nturn = 2\ncash = 10\ncrew = 5\n"
                                                  "\n[fleets]\n0 = 1,3\n"
                                                  "\n[encounter_0]\nencounterid = 3\nloyalty = 0.5\n"
                                                  "loyaltychanged = 1\nloyaltychange0 = 0.05,1,Fine\n"
                                                  "loyaltychange1 = nan,1,x\nloyaltychange2 = 100.5,0,y\n"
                                                  "loyaltychange3 = -100,0," + longReason + "\n"
                                                  "loyaltychange4 = 0.2\n"
                                                  "threatchange0 = 0.2,0,z\n"
                                                  "\n[stats]\n"));
    ScopedErrorLog log;
    ASSERT_TRUE(progress.Load("first"));
    const SIM_CampaignEncounter* odd = world.campaign->FindEncounter(3);
    ASSERT_TRUE(odd->loyalty.changed);
    ASSERT_EQ(odd->loyalty.changes.size(), 2u);
    EXPECT_EQ(odd->loyalty.changes[0].reason, "Fine");
    EXPECT_EQ(odd->loyalty.changes[1].amount, -100.0f);
    EXPECT_EQ(odd->loyalty.changes[1].reason, longReason.substr(0, 200));
    EXPECT_FALSE(odd->ai->threat.changed);
    EXPECT_TRUE(odd->ai->threat.changes.empty());
    for (int bad : {1, 2, 4})
        EXPECT_EQ(log.Count(StrFormat("%s [encounter_0] loyaltychange%d: not a change of the turn's report, passed over",
                                      progressPath.c_str(), bad)),
                  1)
            << bad;
    // Three lines, one for each bad loyalty change; the long reason and the threat change say
    // nothing.
    EXPECT_EQ(log.Lines(), 3);
}

} // namespace

// 100000 log lines of no known kind become one line naming the log and the first one, with control
// bytes written by name; the record and a value read from the progress show control bytes the same
// way.
TEST_F(UntrustedSave, AHundredThousandUnknownShipLogLinesAreOneLineNamingTheLogWithControlBytesByName)
{
    progress.turn = 2;
    ASSERT_TRUE(progress.Save());
    const SIM_CampaignShip* ship = progress.GetFleets()[0]->GetShips()[0];
    const std::string log = ship->log->GetPath();
    std::string text = "LOG_REPAIR,\"kept\",2\n";
    for (int i = 0; i < 100000; ++i)
        text += "LOG_\x1b]0;owned\x07,text,3\n";
    ASSERT_TRUE(WriteFileAtomically(log, text));
    {
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        const SIM_CampaignShip* back = progress.GetFleets()[0]->GetShips()[0];
        ASSERT_EQ(back->log->GetEntries().size(), 1u);
        EXPECT_EQ(back->log->GetEntries()[0].text, "kept");
        EXPECT_EQ(errors.Count(log + ": 100000 entries of no known kind left out (the first: "
                                     "LOG_<control character 27>]0;owned<control character 7>)"),
                  1)
            << errors.Text();
        EXPECT_EQ(errors.Lines(), 1) << errors.Text();
        // The raw escape byte must not appear anywhere in the log text.
        EXPECT_EQ(errors.Text().find('\x1b'), std::string::npos);
    }

    // A save record and a value read from the progress show their control bytes by name too.
    ASSERT_TRUE(WriteFileAtomically(record, "R progress.txt\nD fleets/\x1b[2J\n"));
    ScopedErrorLog errors;
    SIM_CampaignSaveWriter::Recover(folder);
    EXPECT_EQ(errors.Count(": line 2: D fleets/<control character 27>[2J"), 1) << errors.Text();
    GIniFile ini;
    // An INI read from text, then given the progress path so the line about the bad turn names
    // that file.
    ini.LoadFromText("config", "[config]\nturn = \x1b]2;x\x07\n");
    ini.SetFileName(folder + "/progress.txt");
    EXPECT_EQ(ini.GetInt("turn"), 0);
    EXPECT_EQ(errors.Count("<control character 27>]2;x<control character 7>"), 1) << errors.Text();
    EXPECT_EQ(errors.Text().find('\x1b'), std::string::npos);
    EXPECT_EQ(errors.Text().find('\x07'), std::string::npos);
}

// A ship log cut inside its last line or in CR LF reads as it stands and is
// told once with its file; so is an emptied one: every ship the game makes
// has its history from its first day.
TEST_F(UntrustedSave, AShipLogCutOrInCrLfIsToldOnceWithItsFile)
{
    // A ship log cut inside its last line, in CR LF, or emptied is read as it stands and told once
    // with its file; the game's own log says nothing.
    progress.turn = 3;
    ASSERT_TRUE(progress.Save());
    const std::string log = progress.GetFleets()[0]->GetShips()[0]->log->GetPath();
    const std::string whole = "LOG_REPAIR,\"kept, with a comma\",2\nLOG_BATTLE,\"second\",3\n";
    struct Case {
        std::string text;
        size_t entries;
        std::string told;
    };
    const Case cases[] = {
        {whole, 2, ""},
        {"", 0, ": empty (damaged), the ship's history is lost"},
        {"\n\n", 0, ": empty (damaged), the ship's history is lost"},
        {whole.substr(0, whole.size() - 1), 2, ": cut off inside its last line, its last entry read as it stands"},
        {whole.substr(0, whole.size() / 2), 1, ": cut off inside its last line, its last entry read as it stands"},
        {"LOG_REPAIR,\"kept, with a comma\",2\r\nLOG_BATTLE,\"second\",3\r\n", 2,
         ": its lines end in CR LF (edited elsewhere), read as plain line ends"},
        // Random bytes, cut and in CR LF as random bytes may be: no entry was
        // read, so neither its last one nor its line ends are told.
        {"Zq8#kd,\x01\x02 no kind\r\nwX", 0, ": 2 entries of no known kind left out (the first: Zq8#kd)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteFileAtomically(log, c.text));
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        const SIM_CampaignShip* back = progress.GetFleets()[0]->GetShips()[0];
        ASSERT_EQ(back->log->GetEntries().size(), c.entries);
        // The half cut inside the first entry: it reads as it stands.
        if (c.entries == 2) {
            EXPECT_EQ(back->log->GetEntries()[0].text, "kept, with a comma");
            EXPECT_EQ(back->log->GetEntries()[0].turnText, "2");
        }
        EXPECT_EQ(errors.Count(log + c.told), c.told.empty() ? 0 : 1) << errors.Text();
        EXPECT_EQ(errors.Lines(), c.told.empty() ? 0 : 1) << errors.Text();
        progress.Close();
    }
}

// A log whose every line was damaged is told once, and the game writes it
// back emptied with a line of its own: the loads after that are quiet, since
// that emptying is the game's, not new damage. A log emptied elsewhere still
// tells.
TEST_F(UntrustedSave, ALogTheGameEmptiedAfterItsDamageIsNoDamageAtLaterLoads)
{
    // A log whose every line is damaged is told once and written back as the emptied line; later
    // loads are quiet, and a log emptied by other means is told again.
    const std::string log = progress.GetFleets()[0]->GetShips()[0]->log->GetPath();
    ASSERT_TRUE(WriteFileAtomically(log, "LOG_GARBLED,\"x\",1\nnoise\n"));
    {
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_TRUE(progress.GetFleets()[0]->GetShips()[0]->log->GetEntries().empty());
        EXPECT_EQ(errors.Count(log + ": 2 entries of no known kind left out (the first: LOG_GARBLED)"), 1)
            << errors.Text();
        EXPECT_EQ(errors.Lines(), 1) << errors.Text();
        ASSERT_TRUE(progress.Save());
    }
    std::string written;
    ASSERT_TRUE(ReadWholeFile(log, written));
    // The game writes kEmptiedLine and a newline, which marks the empty log as its own.
    EXPECT_EQ(written, std::string(SIM_CampaignShipsLog::kEmptiedLine) + "\n");
    for (int load = 0; load < 2; ++load) {
        ScopedErrorLog errors;
        progress.Close();
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_TRUE(progress.GetFleets()[0]->GetShips()[0]->log->GetEntries().empty());
        EXPECT_EQ(errors.Lines(), 0) << load << ": " << errors.Text();
        ASSERT_TRUE(progress.Save());
    }
    // A truly empty file is not the game's emptied form, so the load tells it as damage.
    ASSERT_TRUE(WriteFileAtomically(log, ""));
    ScopedErrorLog errors;
    progress.Close();
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(errors.Count(log + ": empty (damaged), the ship's history is lost"), 1) << errors.Text();
}

// An entry happened on a turn of the campaign, 0 up to the turn now: any
// other turn is held to the nearest, told once for the log with the count,
// and written back as held, so the next load reads it without a line.
TEST_F(UntrustedSave, AShipLogTurnOutsideTheCampaignIsHeldToItAndToldOnce)
{
    // An entry's turn outside 0 up to the current turn 7 is held to the nearest end, told once
    // with the count, and saved as held so the next load is quiet.
    progress.turn = 7;
    ASSERT_TRUE(progress.Save());
    const std::string log = progress.GetFleets()[0]->GetShips()[0]->log->GetPath();
    // Turn as written, turn as read.
    const std::pair<const char*, const char*> turns[] = {
        {"0", "0"},          {"7", "7"},   {"-1", "0"},   {"8", "7"},   {"2147483648", "7"}, {"-2147483648", "0"},
        {"nan", "0"},        {"inf", "0"}, {"1e30", "7"}, {"3.5", "3"}, {"", "0"},          {"3", "3"},
    };
    std::string text;
    for (const auto& [written, read] : turns)
        text += std::string("LOG_REPAIR,\"at [") + written + "]\"," + written + "\n";
    ASSERT_TRUE(WriteFileAtomically(log, text));
    {
        ScopedErrorLog errors;
        ASSERT_TRUE(progress.Load("first"));
        const auto& entries = progress.GetFleets()[0]->GetShips()[0]->log->GetEntries();
        ASSERT_EQ(entries.size(), std::size(turns));
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].text, std::string("at [") + turns[i].first + "]") << "the history stays";
            EXPECT_EQ(entries[i].turnText, turns[i].second) << turns[i].first;
        }
        EXPECT_EQ(errors.Count(log + ": 9 entries' turns not whole numbers within 0..7 (the turn now), held to it "
                                     "(the first: -1, read as 0)"),
                  1)
            << errors.Text();
        EXPECT_EQ(errors.Lines(), 1) << errors.Text();
        ASSERT_TRUE(progress.Save());
    }
    ScopedErrorLog errors;
    ASSERT_TRUE(progress.Load("first"));
    EXPECT_EQ(progress.GetFleets()[0]->GetShips()[0]->log->GetEntries().size(), std::size(turns));
    EXPECT_EQ(errors.Lines(), 0) << "written back as held: " << errors.Text();
}

// The save ends with [end]: keys and sections after it were put there by
// hand or another program (written here as an editor would, not by the
// game), are not read, and are told once with their count.
TEST_F(UntrustedSave, LinesAfterTheEndOfAProgressAreNotReadAndToldOnce)
{
    // Anything after "[end]" in the progress is neither read nor kept and is told once with its
    // count; blank lines after it are not counted.
    const std::string progressPath = folder + "/progress.txt";
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(progressPath, saved));
    ASSERT_EQ(saved.substr(saved.size() - 7), "\n[end]\n");
    const int cash = progress.cash;
    {
        ScopedErrorLog errors;
        // Three lines follow [end]: the cash key, the [stats] header and its entry, so neither the
        // cash nor the statistic is read.
        WriteFileText(progressPath, saved + "cash = 99999\n\n[stats]\n0 = ships_built,5,0.00\n");
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(errors.Count(progressPath + ": 3 lines after [end], the save's last line, not read (the first: "
                                              "cash = 99999)"),
                  1)
            << errors.Text();
        EXPECT_EQ(errors.Lines(), 1) << errors.Text();
        EXPECT_EQ(progress.cash, cash);
        EXPECT_TRUE(progress.GetStats().GetEntries().empty()) << "a section after the end is not read";
        EXPECT_EQ(progress.GetFleets().size(), 1u);
    }
    // One key, and blank lines after the end: only the key counts.
    for (const std::string& after : {std::string("junk\n"), std::string("\n\n  \njunk = 1")}) {
        ScopedErrorLog errors;
        WriteFileText(progressPath, saved + after);
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(errors.Count(progressPath + ": 1 lines after [end]"), 1) << errors.Text();
        EXPECT_EQ(errors.Lines(), 1) << errors.Text();
    }
    // The save as the game writes it, and with blank lines after: no line.
    for (const std::string& after : {std::string(), std::string("\n\n")}) {
        ScopedErrorLog errors;
        WriteFileText(progressPath, saved + after);
        ASSERT_TRUE(progress.Load("first"));
        EXPECT_EQ(errors.Lines(), 0) << errors.Text();
    }
}

// A campaign log file or folder that is a link or a FIFO is refused with one line on the terminal,
// left untouched, and the campaign still saves; once the folder is real again, the log is written.
TEST_F(UntrustedSave, ACampaignLogThatIsALinkOrAFifoIsRefusedAndTheCampaignGoesOn)
{
    SIM_CampaignDebugLog& campaignLog = SIM_CampaignDebugLog::GetInstance();
    const std::string path = world.User().File("debug/campaign.txt");
    // Both the log file itself and its debug folder are tried in every hostile form.
    for (const char* place : {"debug/campaign.txt", "debug"})
        for (HostileLogPlace::Form form : HostileLogPlace::kForms) {
            SCOPED_TRACE(std::string(place) + " as " + HostileLogPlace::Name(form));
            HostileLogPlace hostile;
            hostile.Make(world.User().File(place), form);
            // The path is set again each round so the log tries the hostile place afresh.
            campaignLog.SetPathForTest(path);
            ScopedErrorLog errors;
            testing::internal::CaptureStderr();
            CampaignLog("a campaign line");
            CampaignLog("another campaign line");
            const std::string terminal = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(hostile.Untouched());
            // place[5] is '/' for "debug/campaign.txt" and the terminating zero for "debug", so it
            // picks the message for the file or for its folder.
            EXPECT_EQ(terminal, "Log refused, " +
                                    std::string(place[5] ? (form == HostileLogPlace::FIFO ? "not a regular file" : "a link")
                                                         : (form == HostileLogPlace::FIFO ? "its folder is not a folder"
                                                                                          : "its folder is a link")) +
                                    ": " + path + "; the game goes on without it\n");
            // The refusal goes to the terminal, not to the error log.
            EXPECT_EQ(errors.Lines(), 0) << errors.Text();
            ASSERT_TRUE(progress.Save());
            fs::remove_all(world.User().File(place));
        }
    // Its own file again: written.
    fs::create_directory(world.User().File("debug"));
    campaignLog.SetPathForTest(path);
    CampaignLog("a campaign line");
    // Closed before reading, so the one line written is on disk.
    campaignLog.Close();
    EXPECT_EQ(world.User().Read("debug/campaign.txt"), "a campaign line\n");
}
