/*
 * Tests a comms manager that reads message lines for each event kind from an ini file, queues
 * messages from senders by priority and hands them out as text. Each test builds the manager from
 * a file written by the fixture. Frame time, battle time and the comms switch live on the GUI
 * singleton, so the fixture resets it around every test and fixes the random seed so line picks
 * repeat from run to run. The tests cover the pools, which messages the priority threshold admits,
 * expiry and pruning, filtering to an inspected ship, and the single log line told for an empty,
 * cut, damaged or oversized file.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "battle/GUI_BattleGUI.h"
#include "engine/GRandom.h"
#include "sim/SIM_CommsManager.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {
// Comms only compare sender pointers; these never get dereferenced.
SIM_Ship* FakeShip(int n)
{
    // Each n from 0 to 7 gives a distinct address inside this one array, so n must stay below 8;
    // the tests use 0, 1 and 2.
    static char storage[8];
    return reinterpret_cast<SIM_Ship*>(&storage[n]);
}

// Each test gets its own temp folder and comms file, so nothing read by one test can leak into
// another.
class CommsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed fixes which line of a pool each message draws, so the text tests give the same
        // result on every run.
        QlmSrand(7);
        // Starts from the GUI's battle-start state, since the manager's timing and switch are read
        // from this shared singleton; TearDown resets it again so later tests see none of these
        // settings.
        GUI_BattleGUI::GetInstance().ResetForBattle();
        // AddMessage queues nothing while this is 0 (see NothingQueuedWhileCommsAreOff), so every
        // other test needs it on.
        GUI_BattleGUI::GetInstance().commsOn = 1;
        // Two known events with 3 and 1 lines, plus a section that names no event, whose line must
        // end up in no pool.
        file = dir.Write("comms.ini",
                         "[COM_TARGETDESTROYED]\n1 = Got it\n2 = Down it goes\n3 = Splash\n"
                         "[COM_SHIELDSDOWN]\na = <CREWNAME>: shields gone\n"
                         "[NOT_A_MESSAGE]\nx = ignored\n");
    }
    void TearDown() override { GUI_BattleGUI::GetInstance().ResetForBattle(); }

    // Frame time drives the manager: the expiry test shows four 250 ms frames counting as 1000 ms
    // of battle time, and Update prunes only once its display timer passes 200.
    void Frame(float ms)
    {
        GUI_BattleGUI::GetInstance().SetFrameTime(ms);
    }

    TempDir dir;
    std::string file;
};
} // namespace

TEST_F(CommsTest, PoolsComeFromMatchingSectionsOnly)
{
    SIM_CommsManager comms(file);
    EXPECT_EQ(comms.GetPool(SIM_CommsManager::COM_TARGETDESTROYED).size(), 3u);
    EXPECT_EQ(comms.GetPool(SIM_CommsManager::COM_SHIELDSDOWN).size(), 1u);
    // Missing sections leave an empty pool.
    EXPECT_TRUE(comms.GetPool(SIM_CommsManager::COM_RETREATING).empty());
    // FindId maps a section name to its event id and gives -1 for any name that is not an event.
    EXPECT_EQ(SIM_CommsManager::FindId("COM_RETREATING"), SIM_CommsManager::COM_RETREATING);
    EXPECT_EQ(SIM_CommsManager::FindId("NOT_A_MESSAGE"), -1);
    // An id past the last kind gives an empty pool instead of indexing out of bounds.
    EXPECT_TRUE(comms.GetPool(99).empty());
}

TEST_F(CommsTest, MissingFileGivesEmptyPoolsWithoutCrashing)
{
    SIM_CommsManager comms(dir.File("nope.ini"));
    for (int i = 0; i < SIM_CommsManager::COM_COUNT; ++i)
        EXPECT_TRUE(comms.GetPool(i).empty());
    // The kind has no lines in any pool here, so the text comes from a line built into the code.
    comms.AddMessage(SIM_CommsManager::COM_RETREATING, 0.5f, FakeShip(0));
    // With no lines at all a kind speaks the built-in line, never its id.
    EXPECT_EQ(comms.PopMessageText(), ": Standing by.");
    // The one queued message was popped, so an empty queue pops as an empty string.
    EXPECT_EQ(comms.PopMessageText(), "");
}

TEST_F(CommsTest, AKindWithoutLinesSpeaksTheGenericOnes)
{
    // RETREATING has no section, so it must fall back to the COM_GENERIC pool.
    SIM_CommsManager comms(dir.Write("generic.ini", "[COM_TARGETDESTROYED]\n1 = Splash\n"
                                                     "[COM_GENERIC]\n1 = <CREWNAME>: Copy that.\n"));
    ASSERT_TRUE(comms.GetPool(SIM_CommsManager::COM_RETREATING).empty());
    EXPECT_EQ(comms.GetGenericPool(), std::vector<std::string>{"<CREWNAME>: Copy that."});
    comms.AddMessage(SIM_CommsManager::COM_RETREATING, 0.5f, FakeShip(0));
    // The crew tag is replaced even though the fake sender has no crew, leaving only the colon.
    EXPECT_EQ(comms.PopMessageText(), ": Copy that.");
    // A kind with lines of its own keeps them.
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    EXPECT_EQ(comms.PopMessageText(), "Splash");
}

// Shows the threshold rule: a message below the current threshold is dropped, an equal one is
// queued, and a higher one is queued and raises it.
TEST_F(CommsTest, LowerPriorityDroppedEqualQueued)
{
    SIM_CommsManager comms(file);
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    // 0.2 is below the 0.6 already queued, so it is dropped.
    comms.AddMessage(SIM_CommsManager::COM_SHOCKEDBYFORCE, 0.2f, FakeShip(1));
    EXPECT_EQ(comms.GetQueue().size(), 1u);
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(1));
    EXPECT_EQ(comms.GetQueue().size(), 2u);
    // 0.9 is above 0.6: it is queued and becomes the new threshold.
    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 0.9f, FakeShip(2));
    EXPECT_EQ(comms.GetQueue().size(), 3u);
    EXPECT_FLOAT_EQ(comms.GetThreshold(), 0.9f);
    // Out-of-range ids are ignored, not indexed.
    comms.AddMessage(-1, 1.0f, FakeShip(0));
    comms.AddMessage(SIM_CommsManager::COM_COUNT, 1.0f, FakeShip(0));
    EXPECT_EQ(comms.GetQueue().size(), 3u);
}

TEST_F(CommsTest, NothingQueuedWhileCommsAreOff)
{
    SIM_CommsManager comms(file);
    GUI_BattleGUI::GetInstance().commsOn = 0;
    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 0.9f, FakeShip(0));
    EXPECT_TRUE(comms.GetQueue().empty());
}

// Trace: four 250 ms frames make the message 1000 ms old, which is not older than a second, so it
// stays. A fifth frame makes it 1250 ms old, so it is dropped and the threshold falls back to 0
// with the queue empty.
TEST_F(CommsTest, MessagesExpireAfterASecondOfBattleTime)
{
    SIM_CommsManager comms(file);
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    for (int i = 0; i < 4; ++i)
        Frame(250.0f); // 1000 ms: not yet older than a second
    comms.Update();
    EXPECT_EQ(comms.GetQueue().size(), 1u);
    Frame(250.0f);
    comms.Update();
    EXPECT_TRUE(comms.GetQueue().empty());
    EXPECT_FLOAT_EQ(comms.GetThreshold(), 0.0f);
}

// Age alone does not prune: Update removes old messages only after its display timer has run past
// 200.
TEST_F(CommsTest, PruningWaitsForTheDisplayTimer)
{
    SIM_CommsManager comms(file);
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    Frame(1500.0f);
    comms.Update(); // timer passes 200: prune
    EXPECT_TRUE(comms.GetQueue().empty());

    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    Frame(100.0f);
    comms.Update();
    GUI_BattleGUI::GetInstance().battleTime += 5000.0f; // old, but the timer is only at 100
    comms.Update();
    EXPECT_EQ(comms.GetQueue().size(), 1u);
}

// Each pop empties the queue, so the threshold drops back to 0 every round; six pops from three
// lines must show all three, not one line repeated.
TEST_F(CommsTest, PopCyclesThePoolAndRefreshesThreshold)
{
    SIM_CommsManager comms(file);
    std::set<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
        seen.insert(comms.PopMessageText());
        EXPECT_FLOAT_EQ(comms.GetThreshold(), 0.0f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Got it", "Down it goes", "Splash"}));
}

TEST_F(CommsTest, CrewTagReplacedEvenWithoutARace)
{
    SIM_CommsManager comms(file);
    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 0.9f, FakeShip(0));
    const std::string text = comms.PopMessageText();
    EXPECT_EQ(text.find("<CREWNAME>"), std::string::npos);
    EXPECT_NE(text.find("shields gone"), std::string::npos);
}

// Setting an inspected ship drops queued lines from other senders and takes the threshold from
// what is left (0.9). After that, other senders are refused even at priority 1.0, until nullptr
// lifts the filter.
TEST_F(CommsTest, InspectedShipFiltersQueueAndNewMessages)
{
    SIM_CommsManager comms(file);
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 0.9f, FakeShip(1));
    comms.SetInspectedShip(FakeShip(1));
    ASSERT_EQ(comms.GetQueue().size(), 1u);
    EXPECT_EQ(comms.GetQueue().front().sender, FakeShip(1));
    EXPECT_FLOAT_EQ(comms.GetThreshold(), 0.9f);

    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 1.0f, FakeShip(0));
    EXPECT_EQ(comms.GetQueue().size(), 1u);

    comms.SetInspectedShip(nullptr);
    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 1.0f, FakeShip(0));
    EXPECT_EQ(comms.GetQueue().size(), 2u);
}

TEST_F(CommsTest, ResetAndForgetShipDropQueuedLines)
{
    SIM_CommsManager comms(file);
    comms.AddMessage(SIM_CommsManager::COM_TARGETDESTROYED, 0.6f, FakeShip(0));
    comms.AddMessage(SIM_CommsManager::COM_SHIELDSDOWN, 0.9f, FakeShip(1));
    // Removes only that sender's queued line and keeps the 0.9 from ship 1.
    comms.ForgetShip(FakeShip(0));
    ASSERT_EQ(comms.GetQueue().size(), 1u);
    // Reset clears the queue, the threshold and the inspected ship together.
    comms.Reset();
    EXPECT_TRUE(comms.GetQueue().empty());
    EXPECT_FLOAT_EQ(comms.GetThreshold(), 0.0f);
    EXPECT_EQ(comms.GetInspectedShip(), nullptr);
}

// Checks the shipped data file: every event kind and the generic pool have at least one line, so
// no kind falls back to the built-in line.
TEST(SIM_CommsManagerShipped, ShippedTextsCoverEveryKind)
{
    SIM_CommsManager comms(std::string(QLM_SOURCE_DIR) + "/data/comms.ini");
    for (int i = 0; i < SIM_CommsManager::COM_COUNT; ++i)
        EXPECT_FALSE(comms.GetPool(i).empty()) << SIM_CommsManager::GetIdName(i);
    EXPECT_FALSE(comms.GetGenericPool().empty());
}

// Each damaged file must produce its own complaint exactly once. A section name cut short is
// quoted to 12 characters, as "[COM_TARGETDE]" shows for the 13-character "COM_TARGETDES".
TEST_F(CommsTest, AnEmptyCutOrDamagedFileIsToldOnce)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ": no comms lines in it (empty, cut or damaged)"},
        {"\x7f" "ELF\x02\x01 garbage", ": no comms lines in it (empty, cut or damaged)"},
        {"[COM_TARGETDES", ": 1 sections name no comms event (first [COM_TARGETDE]), ignored"},
        {"[COM_TARGETDESTROYED]\n1 = Got it\n[COM_SHIELDSDO",
         ": 1 sections name no comms event (first [COM_SHIELDSD]), ignored"},
    };
    for (const auto& [text, told] : cases) {
        SCOPED_TRACE(text);
        const std::string path = dir.Write("damaged.ini", text);
        // A fresh log for each case, so the line counts cover only this file.
        ScopedErrorLog log;
        SIM_CommsManager comms(path);
        EXPECT_EQ(log.Count(path + told), 1) << log.Text();
        // A file cut to a bare header names no event and gives no lines: both told.
        EXPECT_EQ(log.Lines(), text.rfind("[COM_TARGETDES", 0) == 0 && text.size() < 20 ? 2 : 1) << log.Text();
    }
    // A sound file adds no log line. This log stays open for the cut file below, so the final
    // count of 1 means the whole file was silent.
    ScopedErrorLog log;
    SIM_CommsManager whole(dir.Write("whole.ini", "[COM_TARGETDESTROYED]\n1 = Got it\n"));
    EXPECT_EQ(log.Lines(), 0);
    // Cut inside a line: its start is spoken as the whole line, told once.
    const std::string cut = dir.Write("cut.ini", "[COM_TARGETDESTROYED]\n1 = Got it\n2 = Splash, one mo");
    SIM_CommsManager half(cut);
    // The cut line is kept as the second line, not dropped.
    EXPECT_EQ(half.GetPool(SIM_CommsManager::COM_TARGETDESTROYED).size(), 2u);
    EXPECT_EQ(log.Count(cut + ": cut off inside its last line, its last line read as it stands"), 1);
    EXPECT_EQ(log.Lines(), 1);
}

// A kind keeps as many lines as battles show: 200,000 are read to the cap
// and the rest told once; right at the cap nothing is said. A section given
// again adds its lines once, not its first block's lines twice.
TEST_F(CommsTest, AKindKeepsTheLinesABattleShowsAndTellsTheRestOnce)
{
    // 200,000 lines far exceed the cap. SHIELDSDOWN gets one line fewer than the cap in its first
    // block, then a second block adds one more, landing exactly on the cap, so it must not be
    // told. With a cap of 1000, 200000 − 1000 gives the 199000 in the log line.
    std::string text = "[COM_TARGETDESTROYED]\n";
    for (int i = 0; i < 200000; ++i)
        text += std::to_string(i) + " = Line " + std::to_string(i) + "\n";
    text += "[COM_SHIELDSDOWN]\n";
    for (size_t i = 0; i < SIM_CommsManager::kMaxLinesPerEvent - 1; ++i)
        text += "a = Shields " + std::to_string(i) + "\n";
    text += "[COM_RETREATING]\nr = Going\n[COM_SHIELDSDOWN]\nb = Shields again\n";
    const std::string path = dir.Write("long.ini", text);
    ScopedErrorLog log;
    SIM_CommsManager comms(path);
    EXPECT_EQ(comms.GetPool(SIM_CommsManager::COM_TARGETDESTROYED).size(), SIM_CommsManager::kMaxLinesPerEvent);
    // A repeated section adds its own line once; counting the first block twice would have run
    // past the cap and been told.
    EXPECT_EQ(comms.GetPool(SIM_CommsManager::COM_SHIELDSDOWN).size(), SIM_CommsManager::kMaxLinesPerEvent);
    EXPECT_EQ(comms.GetPool(SIM_CommsManager::COM_RETREATING).size(), 1u);
    EXPECT_EQ(log.Count(path + ": 199000 lines past the 1000 a comms event keeps, left out"), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}
