// Every save that spans files or steps, failed or stopped at each of its
// steps after a load that was whole and after one that was damaged: the next
// start finds the old save or the new one whole, every paid win counted
// once, and nothing set aside that was read whole.
#include <gtest/gtest.h>

#include "CampaignTestWorld.h"
#include "SaveFolderTools.h"

#include "campaign/sim/SIM_CampaignFleet.h"
#include "campaign/sim/SIM_CampaignSaveWriter.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "campaign/sim/SIM_CampaignShipsLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"
#include "sim/SIM_DeploymentFile.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_ShipDesign.h"
#include "support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

namespace {
namespace fs = std::filesystem;

// Empties the folder for the next row.
void Clear(const TempDir& dir)
{
    for (const auto& e : fs::directory_iterator(dir.Path()))
        fs::remove_all(e.path());
}

// The files set aside below folder, by path.
std::vector<std::string> SetAside(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().string().find(GSafeFile::kSetAsideSuffix) != std::string::npos)
            out.push_back(e.path().string());
    return out;
}

struct Kind {
    const char* name;
    // Lays the old save down, whole or damaged, and loads it as the game does.
    std::function<void(bool damaged)> load;
    std::function<void()> save;
    // After a start: what it found, checked whole; true when it is the new save.
    std::function<bool()> check;
    // The file a damaged load sets aside once the new save is in.
    std::string damagedFile;
    // A failed step is written again by a later step of the same save (the
    // second win's unl.dat holds the first's): failed, the save is still new.
    bool failureRetried = false;
};

// Each kind, each load, each step, failed and stopped, until a save goes
// through with no step left to stop.
void AtEveryStep(const Kind& kind)
{
    for (const bool damaged : {false, true})
        for (const int error : {ENOSPC, 0})
            for (int step = 0;; ++step) {
                SCOPED_TRACE(std::string(kind.name) + (damaged ? ", damaged" : ", whole") +
                             (error ? ", failed at " : ", stopped at ") + std::to_string(step));
                GSafeFile::ForgetRefusedFiles();
                kind.load(damaged);
                GSafeFile::StopAfterRenamesForTest(step, error);
                kind.save();
                const bool reached = GSafeFile::StopAfterRenamesForTest(-1);
                // The next start.
                GSafeFile::ForgetRefusedFiles();
                const bool isNew = kind.check();
                // A failed save keeps the old one whole, as the player is told.
                if (error && reached) {
                    EXPECT_EQ(isNew, kind.failureRetried);
                }
                // Set aside only what was read damaged, once, and only once
                // its replacement is in.
                const std::vector<std::string> aside = SetAside(fs::path(kind.damagedFile).parent_path());
                const std::vector<std::string> once{kind.damagedFile + GSafeFile::kSetAsideSuffix};
                if (!damaged || !isNew) {
                    EXPECT_TRUE(aside.empty() || (damaged && aside == once)) << aside[0];
                } else {
                    EXPECT_EQ(aside, once);
                }
                if (!reached || ::testing::Test::HasFailure())
                    break;
            }
}
} // namespace

TEST(SaveSteps, EverySaveIsTheOldOrTheNewWholeAtEveryStepAndEveryPaidWinCountsOnce)
{
    CampaignTestWorld world;
    SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    ASSERT_TRUE(progress.CreateNew("first", "federation"));
    ASSERT_TRUE(progress.Load("first"));
    const std::string folder = progress.GetSaveFolder();
    {
        auto* ship = new SIM_CampaignShip();
        ship->SetDesign(SIM_ShipDesign::Find("fed_ai_escort"));
        ship->id = SIM_CampaignShip::GetNextFreeID();
        ship->log->AddConstructionEntry(world.Planet("Aldra"));
        auto* fleet = new SIM_CampaignFleet();
        fleet->AddShip(ship);
        progress.AddFleet(fleet);
        fleet->guiName = "Old";
        fleet->SetLocation(world.Planet("Aldra"));
        progress.cash = 100;
        ASSERT_TRUE(progress.Save());
    }
    const auto campaign = Snapshot(folder);
    const Kind campaignSave{
        "campaign",
        [&](bool damaged) {
            fs::remove_all(folder);
            for (const auto& [path, text] : campaign)
                text == "folder" ? (void)fs::create_directories(path) : (void)WriteFileAtomically(path, text);
            // One [config] key the game does not read: told, and set aside at the save.
            if (damaged)
                WriteFileAtomically(folder + "/progress.txt", "[config]\nmine = 1\n" +
                                                                  campaign.at(folder + "/progress.txt").substr(9));
            ASSERT_TRUE(progress.Load("first"));
            progress.cash = 200;
            progress.GetFleets()[0]->guiName = "New";
        },
        [&] { progress.Save(); },
        [&] {
            EXPECT_TRUE(progress.Load("first"));
            EXPECT_EQ(progress.GetFleets().size(), 1u);
            const bool isNew = progress.cash == 200;
            EXPECT_EQ(progress.GetFleets()[0]->guiName, isNew ? "New" : "Old");
            EXPECT_EQ(progress.cash, isNew ? 200 : 100);
            return isNew;
        },
        folder + "/progress.txt"};

    // Two wins on one scenario, sc.dat with unl.dat for each.
    TempDir scores;
    std::optional<SIM_HighScores> held;
    const Kind wins{
        "scores",
        [&](bool damaged) {
            Clear(scores);
            scores.Write("sc.dat", "\n[scenario1]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\n"
                                   "beaten_hard = 0\nhighest_honor_easy = 100\nhighest_honor_medium = 0\n"
                                   "highest_honor_hard = 0\n");
            scores.Write("unl.dat", std::string("[unlocks]\n[points]\npoints = 50\n") + (damaged ? "[mine]\nnote\n" : ""));
            held.emplace(scores.Path());
        },
        [&] {
            EXPECT_EQ(held->RecordWin("scenario1", 0, true, 3022), 2922);
            EXPECT_EQ(held->RecordWin("scenario1", 1, true, 2922), 2922);
            held.reset();
        },
        [&] {
            // Each win is kept with its points or neither, at this start and the next.
            bool isNew = false;
            for (int start = 0; start < 2; ++start) {
                SIM_HighScores after(scores.Path());
                const SIM_ScenarioScore* r = after.GetScenarioRecord("scenario1");
                EXPECT_EQ(after.GetPoints(), 50 + r->highestHonour[0] - 100 + r->highestHonour[1]);
                EXPECT_NE(scores.Read("sc.dat").find("highest_honor_medium = " + std::to_string(r->highestHonour[1])),
                          std::string::npos);
                isNew = r->highestHonour[0] == 3022 && r->highestHonour[1] == 2922;
            }
            return isNew;
        },
        scores.File("unl.dat"), true};

    TempDir single;
    const std::string deployment = single.File("deployments/scenario1/mine.txt");
    const Kind deploymentSave{
        "deployment",
        [&](bool damaged) {
            Clear(single);
            single.Write("deployments/scenario1/mine.txt", "[config]\nname = Old\n");
            // As its reader notes a file it read in part.
            if (damaged)
                LOG_DAMAGED(deployment, deployment + ": damaged");
        },
        [&] { WriteDeploymentFile(deployment, "New", {}); },
        [&] {
            const std::string text = single.Read("deployments/scenario1/mine.txt");
            EXPECT_TRUE(text.find("Old") != std::string::npos || text.find("New") != std::string::npos) << text;
            return text.find("New") != std::string::npos;
        },
        deployment};

    SIM_Options& options = SIM_Options::GetInstance();
    const Kind optionsSave{
        "options",
        [&](bool damaged) {
            Clear(single);
            fs::create_directories(single.File("options"));
            options.Reload(single.File("options/config.txt"));
            options.SetDifficulty(0);
            if (damaged)
                LOG_DAMAGED(single.File("options/config.txt"), "config.txt: damaged");
        },
        [&] { options.SetDifficulty(2); },
        [&] {
            options.Reload(single.File("options/config.txt"));
            return options.GetDifficulty() == 2;
        },
        single.File("options/config.txt")};

    for (const Kind* kind : {&campaignSave, &wins, &deploymentSave, &optionsSave})
        AtEveryStep(*kind);
}
