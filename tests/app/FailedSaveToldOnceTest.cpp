// A failed save is told in one place, the safe writer, in one line with the
// file and the reason: no saver adds a line of its own that says nothing
// new, and a save retried against the same fault (a refresh every minute on
// a full disk) is not told again until the file has been saved.
#include "engine/APP_UserFolders.h"
#include "engine/GSafeFile.h"
#include "online/OnlineCalendar.h"
#include "online/SIM_ChallengeDatabase.h"
#include "sim/SIM_DefaultOrders.h"
#include "sim/SIM_DeploymentFile.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_ShipOrders.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

TEST(FailedSaves, EachSaverTellsAFailedSaveOnceInTheWritersLineUntilItIsSaved)
{
    TempDir dir;
    GSafeFile::ForgetRefusedFiles();
    // Read (and seeded) before the disk fills.
    SIM_HighScores scores(dir.Path());
    SIM_ChallengeDatabase challenges;
    challenges.SetFolder(dir.File("web/challenges"));
    SIM_Options options(dir.File("config.txt"));
    ASSERT_TRUE(APP_UserFolders::GetInstance().Create(dir.File("user")));
    const std::string orders = SIM_DefaultOrders::FilePathFor(SIM_DefaultOrders::GetFolder(), "mine");
    const SIM_ShipOrders noOrders;
    // Each with the words the saver leads the writer's line with, if any.
    const struct {
        std::string file;
        std::function<bool()> save;
        std::string words;
    } savers[] = {
        {dir.File("sc.dat"), [&] { return scores.SaveHighScores(); }, "Failed to save high scores ("},
        {dir.File("unl.dat"), [&] { return scores.SaveUnlocks(); }, "Failed to save unlocks ("},
        {dir.File("web/challenges/challengelist.txt"), [&] { return challenges.Save(); }, ""},
        {dir.File("config.txt"), [&] { return options.Save(); }, "Failed to save variables ("},
        {orders, [&] { return SIM_DefaultOrders::SetFromShipOrders("mine", &noOrders); },
         "Failed to open " + orders + " ("},
        {dir.File("web/up"), [&] { return OnlineCalendar::WriteDate(dir.File("web/up"), "up", {1, 2, 2026}); }, ""},
        {dir.File("deployments/scenario1/mine.txt"),
         [&] { return WriteDeploymentFile(dir.File("deployments/scenario1/mine.txt"), "", {}); },
         "Failed attempting to write file: [" + dir.File("deployments/scenario1/mine.txt") + "] ("},
    };
    const std::string full = std::string(": ") + strerror(ENOSPC);

    ScopedErrorLog log;
    GSafeFile::InjectFailure(ENOSPC);
    for (int retry = 0; retry < 3; ++retry)
        for (const auto& s : savers)
            EXPECT_FALSE(s.save()) << s.file;
    GSafeFile::InjectFailure(0);
    for (const auto& s : savers) {
        EXPECT_EQ(log.Count("Cannot save " + s.file + full), 1) << s.file << "\n" << log.Text();
        if (!s.words.empty()) {
            EXPECT_EQ(log.Count(s.words + "Cannot save " + s.file + full + ")"), 1) << s.file << "\n" << log.Text();
        }
    }
    EXPECT_EQ(log.Lines(), static_cast<int>(std::size(savers))) << "no saver's own line beside it:\n" << log.Text();

    // Another fault is news; so is the same fault after the file was saved.
    GSafeFile::InjectFailure(EACCES);
    for (const auto& s : savers)
        EXPECT_FALSE(s.save()) << s.file;
    GSafeFile::InjectFailure(0);
    for (const auto& s : savers) {
        EXPECT_EQ(log.Count("Cannot save " + s.file + ": " + strerror(EACCES)), 1) << s.file;
        EXPECT_TRUE(s.save()) << s.file;
    }
    GSafeFile::InjectFailure(ENOSPC);
    for (const auto& s : savers)
        EXPECT_FALSE(s.save()) << s.file;
    GSafeFile::InjectFailure(0);
    for (const auto& s : savers)
        EXPECT_EQ(log.Count("Cannot save " + s.file + full), 2) << s.file;
    EXPECT_EQ(log.Lines(), 3 * static_cast<int>(std::size(savers))) << log.Text();
    GSafeFile::ForgetRefusedFiles();
    SIM_DefaultOrders::FreeAll();
}
