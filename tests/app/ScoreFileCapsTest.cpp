// Every file of the player's scores holds no more than its reader keeps:
// filled to that, each takes a win or an event past it twice, written and
// read back each time, and keeps the newest win, the points and the newest
// event without a line calling the game's own file damaged.
#include "app/APP_UsageMetrics.h"
#include "platform/IClock.h"
#include "sim/SIM_HighScores.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

enum File { SCORES, UNLOCKS, METRICS, FILES };

// The file at exactly what its reader keeps.
void Fill(const TempDir& dir, File file)
{
    std::string text;
    switch (file) {
    case SCORES:
        for (size_t i = 0; i < SIM_HighScores::kMaxScenarioRecords; ++i)
            text += "\n[s" + std::to_string(i) +
                    "]\ntutorial = 0\nsurvival = 0\nbeaten_easy = 1\nbeaten_medium = 0\nbeaten_hard = 0\n"
                    "highest_honor_easy = 10\nhighest_honor_medium = 0\nhighest_honor_hard = 0\n";
        dir.Write("sc.dat", text);
        dir.Write("unl.dat", "[unlocks]\n[points]\npoints = 5000\n");
        break;
    case UNLOCKS:
        // The points after the longest list the file keeps.
        text = "[unlocks]\n";
        for (size_t i = 0; i < SIM_HighScores::kMaxUnlockedItems; ++i)
            text += "item" + std::to_string(i) + "\n";
        dir.Write("unl.dat", text + "[points]\npoints = 5000\n");
        break;
    case METRICS:
        text = "[d]\n";
        for (size_t i = 0; i < APP_UsageMetrics::kMaxEvents; ++i)
            text += std::to_string(i) + " = e" + std::to_string(i) + ",0,1,0.00\n";
        dir.Write("um.ini", text);
        break;
    default:
        break;
    }
}

bool HasWin(const SIM_HighScores& scores, const std::string& name)
{
    for (const auto& r : scores.GetRecords())
        if (r->scenarioName == name)
            return r->beaten[0] && r->highestHonour[0] == 100;
    return false;
}

} // namespace

TEST(ScoreFileCaps, EachFileAtItsCapKeepsTheNewestWinPointsAndEventThroughTwoRewrites)
{
    ManualClock clock{1000.0};
    for (int f = 0; f < FILES; ++f) {
        const File file = static_cast<File>(f);
        SCOPED_TRACE(f);
        TempDir dir;
        Fill(dir, file);
        ScopedErrorLog log;
        std::unique_ptr<SIM_HighScores> scores;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const std::string newest = "newest" + std::to_string(round);
            if (file == METRICS) {
                APP_UsageMetrics metrics(dir.Path(), &clock, 1);
                ASSERT_EQ(metrics.GetEvents().size(), APP_UsageMetrics::kMaxEvents);
                metrics.AddEventCount(newest, 1);
                ASSERT_TRUE(metrics.Save());
                APP_UsageMetrics back(dir.Path(), &clock, 1);
                EXPECT_EQ(back.GetEvents().size(), APP_UsageMetrics::kMaxEvents);
                for (int r = 0; r <= round; ++r)
                    EXPECT_EQ(back.GetEventCount("newest" + std::to_string(r)), 1) << r;
            } else {
                // The start that read the last round back takes the next win.
                if (!scores) {
                    scores = std::make_unique<SIM_HighScores>(dir.Path());
                    EXPECT_EQ(scores->GetPoints(), 5000);
                }
                EXPECT_EQ(scores->RecordWin(newest, 0, true, 100), 100);
                scores = std::make_unique<SIM_HighScores>(dir.Path());
                const SIM_HighScores& back = *scores;
                EXPECT_EQ(back.GetPoints(), 5000 + 100 * (round + 1));
                for (int r = 0; r <= round; ++r)
                    EXPECT_TRUE(HasWin(back, "newest" + std::to_string(r))) << r;
                if (file == SCORES) {
                    EXPECT_EQ(back.GetRecords().size(), SIM_HighScores::kMaxScenarioRecords);
                } else {
                    EXPECT_EQ(back.GetUnlockedItems().size(), SIM_HighScores::kMaxUnlockedItems);
                }
            }
            // What went past the cap is told once a run; nothing read back is
            // called damaged or cut off.
            EXPECT_EQ(log.Count("left out"), file == UNLOCKS ? 0 : round + 1) << log.Text();
            EXPECT_EQ(log.Count("damaged"), 0) << log.Text();
            EXPECT_EQ(log.Lines(), log.Count("left out")) << log.Text();
        }
    }
}
