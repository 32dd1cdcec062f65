/*
 * Tests for the shared ship-name generator. It loads every list file under data/shipnames from the
 * working directory, names each list after its file, and hands out names that leave the list once
 * picked. When a list runs dry it makes up "ship_" names, and each list is capped at kMaxNames
 * entries. The generator is one process-wide instance, so the fixture seeds the random source
 * before each test and clears the lists after it. Each test writes its files into a temporary
 * directory and changes into it before LoadAll.
 */
#include "sim/SIM_ShipNameGenerator.h"

#include "engine/GRandom.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {
class ShipNames : public ::testing::Test {
protected:
    // A fixed seed makes the random picks repeat from run to run.
    void SetUp() override { QlmSrand(42); }
    // Without this, lists loaded by one test would still be there in the next, since the instance
    // outlives each test.
    void TearDown() override { Gen().Clear(); }
    static SIM_ShipNameGenerator& Gen() { return SIM_ShipNameGenerator::GetInstance(); }
    // Gives each test its own directory, so LoadAll sees only the files that test wrote under the
    // relative data/shipnames path.
    TempDir m_dir;
};
} // namespace

TEST_F(ShipNames, ListNameIsTheStemBeforeTheFirstDot)
{
    // Everything from the first dot on is dropped, so "abc.def.txt" gives "abc" and not "abc.def".
    EXPECT_EQ(SIM_ShipNameGenerator::ListNameFromFile("data/shipnames/abc.def.txt"), "abc");
    // Backslash separators are stripped as well as forward slashes.
    EXPECT_EQ(SIM_ShipNameGenerator::ListNameFromFile("mods\\x\\fed.txt"), "fed");
    EXPECT_EQ(SIM_ShipNameGenerator::ListNameFromFile("plain"), "plain");
}

TEST_F(ShipNames, LoadsEveryListAndSkipsComments)
{
    // Only the [names] section counts. The "//" line is skipped, spaces around "One" are trimmed,
    // "Two = ignored" keeps only the text before '=', and "Three" under [other] is never read.
    m_dir.Write("data/shipnames/abc.def.txt", "[names]\n// comment\n  One  \nTwo = ignored\n[other]\nThree\n");
    m_dir.Write("data/shipnames/zed.txt", "[names]\nZ\n");
    ScopedChdir cd(m_dir.Path());
    Gen().LoadAll();
    ASSERT_EQ(Gen().GetLists().size(), 2u);
    const auto* abc = Gen().FindList("abc");
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc->names, (std::vector<std::string>{"One", "Two"}));
    // Reading again starts over rather than adding.
    Gen().LoadAll();
    EXPECT_EQ(Gen().GetLists().size(), 2u);
}

TEST_F(ShipNames, PickedNamesLeaveAndDuplicatesGoTogether)
{
    // "A" appears twice, so two picks emptying the list shows that picking "A" took both copies at
    // once.
    m_dir.Write("data/shipnames/fed.txt", "[names]\nA\nB\nA\n");
    ScopedChdir cd(m_dir.Path());
    Gen().LoadAll();
    std::vector<std::string> picked;
    for (int i = 0; i < 2; ++i)
        picked.push_back(Gen().PickName("fed"));
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Gen().FindList("fed")->names.empty());

    // Lists run dry into generated names below nine thousand.
    for (int i = 0; i < 20; ++i) {
        std::string name = Gen().PickName("fed");
        ASSERT_EQ(name.rfind("ship_", 0), 0u) << name;
        // The number starts after the five characters of "ship_".
        int n = std::atoi(name.c_str() + 5);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 9000);
    }
}

TEST_F(ShipNames, UnknownListGivesEmptyNameAndRemovalReachesEveryList)
{
    m_dir.Write("data/shipnames/a.txt", "[names]\nShared\nOnlyA\n");
    m_dir.Write("data/shipnames/b.txt", "[names]\nShared\n");
    ScopedChdir cd(m_dir.Path());
    Gen().LoadAll();
    // An unknown list gives an empty name, not a made-up "ship_" name.
    EXPECT_EQ(Gen().PickName("nobody"), "");
    Gen().RemoveNameFromAll("Shared");
    EXPECT_EQ(Gen().FindList("a")->names, (std::vector<std::string>{"OnlyA"}));
    EXPECT_TRUE(Gen().FindList("b")->names.empty());
    // Without removal the list keeps the name.
    auto* a = Gen().FindList("a");
    // With false the picked name stays in the list, so the size is still one.
    EXPECT_EQ(Gen().PickRandom(*a, false), "OnlyA");
    EXPECT_EQ(a->names.size(), 1u);
}

TEST(SIM_ShipNameContent, ShippedListsHaveEnoughUniqueNames)
{
    // Runs against the shipped data in the source tree. This test has no fixture, so it clears the
    // generator itself at its end.
    ScopedChdir cd(QLM_SOURCE_DIR);
    auto& gen = SIM_ShipNameGenerator::GetInstance();
    gen.LoadAll();
    for (const char* list : {"federation", "korrath"}) {
        const auto* names = gen.FindList(list);
        ASSERT_NE(names, nullptr) << list;
        EXPECT_GE(names->names.size(), 15u) << list;
    }
    gen.Clear();
}

// A list keeps the names a fleet can take, however long its file: 200,000
// lines are read to the cap, and what is left out is told once, not again
// at each of the reads every fleet makes. Right at the cap nothing is said.
TEST_F(ShipNames, AListKeepsAsManyNamesAsAFleetTakesAndTellsTheRestOnce)
{
    std::string many = "[names]\n";
    for (int i = 0; i < 200000; ++i)
        many += "Name" + std::to_string(i) + "\n";
    std::string exact = "[names]\n";
    for (size_t i = 0; i < SIM_ShipNameGenerator::kMaxNames; ++i)
        exact += "Exact" + std::to_string(i) + "\n";
    m_dir.Write("data/shipnames/many.txt", many);
    m_dir.Write("data/shipnames/exact.txt", exact);
    ScopedChdir cd(m_dir.Path());
    ScopedErrorLog log;
    // Loading twice shows the overflow is reported once, not at every load.
    Gen().LoadAll();
    Gen().LoadAll();
    ASSERT_NE(Gen().FindList("many"), nullptr);
    EXPECT_EQ(Gen().FindList("many")->names.size(), SIM_ShipNameGenerator::kMaxNames);
    // The cap keeps the first lines of the file, so the list still starts with "Name0".
    EXPECT_EQ(Gen().FindList("many")->names.front(), "Name0");
    EXPECT_EQ(Gen().FindList("exact")->names.size(), SIM_ShipNameGenerator::kMaxNames);
    // 200,000 lines less the 1000 kept leaves 199,000 left out. A file of exactly kMaxNames lines
    // adds nothing to the log, so this is the only line.
    EXPECT_EQ(log.Count("data/shipnames/many.txt [names]: 199000 names past the 1000 a list keeps, left out"), 1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}
