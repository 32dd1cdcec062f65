/*
 * Tests default orders for ship designs. SetFromShipOrders writes a design's orders into a text
 * file in the user orders folder and leaves out orders tied to a particular ship. FindForDesign
 * and SIM_ShipOrders::SetDefaults read that file back, and Read parses any such file, holding or
 * dropping what it cannot use and telling all of a file's damage in one log line. ContentAWorld
 * provides designs with their own class defaults, and the fixture points the user folders into it.
 */
#include "sim/SIM_DefaultOrders.h"

#include "ContentAWorld.h"
#include "engine/APP_UserFolders.h"
#include "engine/GSafeFile.h"
#include "sim/SIM_ShipOrders.h"
#include "support/ErrorLog.h"

#include <gtest/gtest.h>

namespace {
class DefaultOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user folders live inside the test's world, so saved orders files stay in its temp
        // tree.
        ASSERT_TRUE(APP_UserFolders::GetInstance().Create(m_world.Path("user")));
        // Clears cached defaults, so each test reads the orders files afresh.
        SIM_DefaultOrders::FreeAll();
    }
    // The path that a save for this design writes to, which lets a test read the file's exact
    // text.
    std::string OrdersFile(const std::string& design) const
    {
        return SIM_DefaultOrders::FilePathFor(SIM_DefaultOrders::GetFolder(), design);
    }
    ContentAWorld m_world;
};
} // namespace

// The ESCORT order names ship 2, so it is not saved. The two remaining orders are numbered order0
// and order1 with no gap, and each number is written with two decimals (0.25 stays, 650 becomes
// 650.00).
TEST_F(DefaultOrders, SavedOrdersRoundTripAndSkipShipLinkedOnes)
{
    SIM_ShipOrders orders;
    orders.AddOrder("ATTACK_CRUISERS", 0.25f, 650.0f);
    orders.AddOrder("ESCORT", 0, 0)->shipId = 2;
    orders.AddOrder("CAUTIOUS", 0.5f, 0.0f);
    ASSERT_TRUE(SIM_DefaultOrders::SetFromShipOrders("fedcruiser", &orders));

    std::string text;
    ASSERT_TRUE(ReadWholeFile(OrdersFile("fedcruiser"), text));
    EXPECT_EQ(text, "[config]\ndesignname = fedcruiser\n\n"
                    "[order0]\nname = \"ATTACK_CRUISERS\"\nfloat1 = 0.25\nfloat2 = 650.00\n\n"
                    "[order1]\nname = \"CAUTIOUS\"\nfloat1 = 0.50\nfloat2 = 0.00\n\n");

    // Read back from disk as a fresh start would.
    SIM_DefaultOrders::FreeAll();
    SIM_DefaultOrders* d = SIM_DefaultOrders::FindForDesign("fedcruiser");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetEntries().size(), 2u);
    EXPECT_EQ(d->GetEntries()[0].behaviour, "ATTACK_CRUISERS");
    EXPECT_FLOAT_EQ(d->GetEntries()[0].float2, 650.0f);

    SIM_ShipOrders fresh;
    // The saved file takes the place of the class defaults: 2 orders instead of fedcruiser's 4.
    fresh.SetDefaults(SIM_ShipDesign::Find("fedcruiser"));
    ASSERT_EQ(fresh.Count(), 2u);
    EXPECT_EQ(fresh.GetOrders()[1]->behaviour, "CAUTIOUS");
}

// A file that reads without error but holds no orders gives 0 orders, not korfighter's 3 class
// defaults. A file that fails to read keeps the class defaults (see the damaged-folder test).
TEST_F(DefaultOrders, OnlyShipLinkedOrdersMeanNoOrdersAtAll)
{
    SIM_ShipOrders orders;
    orders.AddOrder("FORMATION", 0, 0)->shipId = 1;
    ASSERT_TRUE(SIM_DefaultOrders::SetFromShipOrders("korfighter", &orders));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(OrdersFile("korfighter"), text));
    EXPECT_EQ(text, "[config]\ndesignname = korfighter\n\n");
    SIM_ShipOrders fresh;
    fresh.SetDefaults(SIM_ShipDesign::Find("korfighter"));
    EXPECT_EQ(fresh.Count(), 0u);
}

// The second save holds both orders; it replaces the first file's one order instead of adding to
// it, so the result is 2 and not 3.
TEST_F(DefaultOrders, SavingTwiceReplaces)
{
    SIM_ShipOrders orders;
    orders.AddOrder("VULTURE", 0, 0);
    ASSERT_TRUE(SIM_DefaultOrders::SetFromShipOrders("fedcruiser", &orders));
    orders.AddOrder("RESCUER", 0, 0);
    ASSERT_TRUE(SIM_DefaultOrders::SetFromShipOrders("fedcruiser", &orders));
    EXPECT_EQ(SIM_DefaultOrders::FindForDesign("fedcruiser")->GetEntries().size(), 2u);
}

TEST_F(DefaultOrders, SectionNamesDoNotMatter)
{
    // Any section names are read as orders in file order, and a behaviour name is taken with or
    // without quotes.
    std::string path = m_world.Dir().Write("odd.txt", "[config]\ndesignname = x\n[first]\nname = \"VULTURE\"\n"
                                                      "float1 = 0.1\nfloat2 = 0\n[zzz]\nname = RESCUER\n"
                                                      "float1 = 0\nfloat2 = 0\n");
    ScopedErrorLog log;
    SIM_DefaultOrders d;
    EXPECT_TRUE(d.Read(path));
    EXPECT_EQ(d.GetDesignName(), "x");
    ASSERT_EQ(d.GetEntries().size(), 2u);
    EXPECT_EQ(d.GetEntries()[0].behaviour, "VULTURE");
    EXPECT_FLOAT_EQ(d.GetEntries()[0].float1, 0.1f);
    EXPECT_EQ(d.GetEntries()[1].behaviour, "RESCUER");
    EXPECT_EQ(log.Lines(), 0) << log.Text();
}

// Whatever a file holds, it is read in one pass and told in one line naming
// it with the count of each kind of damage; what no order can mean is left
// out, and a number is held to what its order takes (a behaviour's range
// when it uses its numbers, else any number a content file may hold).
TEST_F(DefaultOrders, EveryDamagedFileIsToldInOneLineWithItsCounts)
{
    // Read is the expected return of Read: false where no default orders come from the file at
    // all.
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> told; // in the one line, after the file's path
        std::vector<SIM_DefaultOrders::Entry> kept;
        bool read = true;
    };
    const std::string config = "[config]\ndesignname = d\n\n";
    std::string manyKeys = config + "[order0]\nname = \"VULTURE\"\n";
    // One order section with 200,000 extra keys, far more lines than an orders file may hold.
    for (int i = 0; i < 200000; ++i)
        manyKeys += "k" + std::to_string(i) + " = 1\n";
    std::string manyOrders = config;
    // 300 orders of one behaviour: only the first is kept, and the rest are repeats or lie past
    // the line cap (255 and 176 in the log line).
    for (int i = 0; i < 300; ++i)
        manyOrders += "[order" + std::to_string(i) + "]\nname = \"VULTURE\"\nfloat1 = 0\nfloat2 = 0\n";
    std::string random;
    // 4096 bytes in the range 0..250, including zero and control bytes, with no usable [config]
    // designname.
    for (int i = 0; i < 4096; ++i)
        random += static_cast<char>((i * 7919 + 13) % 251);
    const std::vector<Case> cases = {
        {"whole", config + "[order0]\nname = \"ATTACK_FIGHTERS\"\nfloat1 = 1.00\nfloat2 = 100.00\n\n", {},
         {{"ATTACK_FIGHTERS", 1.0f, 100.0f}}},
        {"empty", "", {": empty (damaged), no default orders read from it"}, {}, false},
        {"blank", "  \n\n", {": empty (damaged), no default orders read from it"}, {}, false},
        {"random", random, {": no [config] designname (damaged or cut), no default orders read from it"}, {}, false},
        {"cut", config + "[order0]\nname = \"ATTACK_CRUISERS\"\nfloat1 = 0.2",
         {": damaged (cut off inside its last line, 1 missing numbers read as 0, 1 numbers outside what their order "
          "takes held to it)"},
         {{"ATTACK_CRUISERS", 0.2f, 100.0f}}},
        {"cut in its name", "[config]\ndesignn",
         {": no [config] designname (damaged or cut), no default orders read from it (cut off inside its last "
          "line)"},
         {}, false},
        {"numbers",
         config + "[a]\nname = \"ATTACK_FIGHTERS\"\nfloat1 = -1\nfloat2 = -2147483648\n"
                  "[b]\nname = \"ATTACK_FRIGATES\"\nfloat1 = 1e30\nfloat2 = 1e30\n"
                  "[c]\nname = \"VULTURE\"\nfloat1 = 1e30\nfloat2 = 1000000\n"
                  "[d]\nname = \"RESCUER\"\nfloat1 = 1000001\nfloat2 = -1000000\n"
                  "[e]\nname = \"ATTACK_CRUISERS\"\nfloat1 = 0\nfloat2 = 1500\n"
                  "[f]\nname = \"CAUTIOUS\"\nfloat1 = half\nfloat2 = 1e99\n",
         {": damaged (8 numbers outside what their order takes held to it)"},
         {{"ATTACK_FIGHTERS", 0.0f, 100.0f},
          {"ATTACK_FRIGATES", 1.0f, 1500.0f},
          {"VULTURE", 0.0f, 1000000.0f},
          {"RESCUER", 0.0f, -1000000.0f},
          {"ATTACK_CRUISERS", 0.0f, 1500.0f},
          {"CAUTIOUS", 0.0f, 0.0f}}},
        {"zero bytes", config + "[order0]\nname = \"VULTURE\"\nfloat1 = 0" + std::string(1, '\0') + "\x01\nfloat2 = 0\n",
         {": damaged (1 zero bytes)"}, {{"VULTURE", 0.0f, 0.0f}}},
        {"behaviours",
         config + "[a]\nname = \"NO_SUCH\"\n[b]\nname = \"ESCORT\"\nfloat1 = 0\nfloat2 = 0\n"
                  "[c]\nname = \"VULTURE\"\nfloat1 = 0\nfloat2 = 0\n[d]\nname = \"VULTURE\"\nfloat1 = 0\n"
                  "float2 = 0\n[e]\nfloat1 = 0\n",
         {": damaged (1 order sections without a behaviour's name left out, 1 orders of behaviours the game does not "
          "have left out, 1 orders that need a target ship (never a design's default) left out, 1 repeated orders "
          "of one behaviour left out)"},
         {{"VULTURE", 0.0f, 0.0f}}},
        {"200,000 keys", manyKeys,
         {": damaged (197948 lines past what an orders file holds left out, 2052 keys the game does not know left "
          "out, 2 missing numbers read as 0)"},
         {{"VULTURE", 0.0f, 0.0f}}},
        {"300 orders", manyOrders,
         {": damaged (176 lines past what an orders file holds left out, 255 repeated orders of one behaviour left "
          "out)"},
         {{"VULTURE", 0.0f, 0.0f}}},
        {"a path", "[config]\ndesignname = ../../evil/x\n\n[order0]\nname = \"VULTURE\"\n",
         {": designname \"../../evil/x\" is a path or holds control characters, no design's name: no default "
          "orders read from it"},
         {}, false},
        {"escape bytes", "[config]\ndesignname = \x1b[31mred\n\n",
         {": designname \"<control character 27>[31mred\" is a path or holds control characters, no design's "
          "name: no default orders read from it"},
         {}, false},
    };
    // Each case goes to its own file and gets a fresh log, so a damaged file must yield exactly
    // one line and a whole file none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's index comes from its place in the cases vector, giving each case a different
        // name.
        const std::string path = m_world.Dir().Write("orders-" + std::to_string(&c - cases.data()) + ".txt", c.text);
        ScopedErrorLog log;
        SIM_DefaultOrders d;
        EXPECT_EQ(d.Read(path), c.read);
        EXPECT_EQ(log.Lines(), c.told.empty() ? 0 : 1) << log.Text();
        for (const std::string& told : c.told)
            EXPECT_EQ(log.Count(path + told), 1) << log.Text();
        ASSERT_EQ(d.GetEntries().size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(d.GetEntries()[i].behaviour, c.kept[i].behaviour) << i;
            EXPECT_FLOAT_EQ(d.GetEntries()[i].float1, c.kept[i].float1) << i;
            EXPECT_FLOAT_EQ(d.GetEntries()[i].float2, c.kept[i].float2) << i;
        }
    }
}

// The orders folder read when a ship is placed: a damaged file is told once
// for the run, and one that gives no defaults leaves the class defaults.
TEST_F(DefaultOrders, ADamagedFileInTheOrdersFolderIsToldOnceAndLeavesTheClassDefaults)
{
    // The DEL byte makes the design name unusable, so the file gives no defaults and the cruiser
    // keeps its 4 class orders.
    m_world.Dir().Write("user/orders/fedcruiser.txt", "[config]\ndesignname = fedcruiser\x7f\n");
    m_world.Dir().Write("user/orders/korfighter.txt",
                        "[config]\ndesignname = korfighter\n[order0]\nname = \"VULTURE\"\nfloat1 = 1e30\n"
                        "float2 = 0\n");
    ScopedErrorLog log;
    // Three placements read both files three times, yet each file's damage is told only once in
    // the run, giving 2 lines in all.
    for (int placed = 0; placed < 3; ++placed) {
        SIM_ShipOrders cruiser;
        cruiser.SetDefaults(SIM_ShipDesign::Find("fedcruiser"));
        EXPECT_EQ(cruiser.Count(), 4u) << "the class defaults";
        SIM_ShipOrders fighter;
        fighter.SetDefaults(SIM_ShipDesign::Find("korfighter"));
        ASSERT_EQ(fighter.Count(), 1u);
        // The 1e30 float1 is held to 0, so the order stays but with its number in range.
        EXPECT_FLOAT_EQ(fighter.GetOrders()[0]->float1, 0.0f);
    }
    EXPECT_EQ(log.Count("orders/fedcruiser.txt: designname"), 1) << log.Text();
    EXPECT_EQ(log.Count("orders/korfighter.txt: damaged (1 numbers outside"), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 2) << log.Text();
}

// The "../" parts and the newline must neither move the file out of the orders folder nor split
// the designname line: the path has no "..", the newline is written as a space, and nothing
// appears at the world's top level.
TEST_F(DefaultOrders, DesignNamesCannotEscapeTheOrdersFolder)
{
    SIM_ShipOrders orders;
    orders.AddOrder("VULTURE", 0, 0);
    ASSERT_TRUE(SIM_DefaultOrders::SetFromShipOrders("../../escape\nline", &orders));
    std::string path = OrdersFile("../../escape\nline");
    EXPECT_EQ(path.rfind(SIM_DefaultOrders::GetFolder() + "/", 0), 0u);
    EXPECT_EQ(path.find(".."), std::string::npos);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_EQ(text.rfind("[config]\ndesignname = ../../escape line\n\n", 0), 0u);
    EXPECT_FALSE(FileExists(m_world.Path("escape.txt")));
}

// With no saved file, each design gets its class defaults: 4 for fedcruiser, 3 for the norepair
// variant, 3 for korfighter, and none for a null design.
TEST_F(DefaultOrders, ClassDefaultsWithoutAFile)
{
    SIM_ShipOrders cruiser;
    cruiser.SetDefaults(SIM_ShipDesign::Find("fedcruiser"));
    ASSERT_EQ(cruiser.Count(), 4u);
    EXPECT_EQ(cruiser.GetOrders()[0]->behaviour, "ATTACK_FIGHTERS");
    EXPECT_FLOAT_EQ(cruiser.GetOrders()[0]->float1, 0.1f);
    EXPECT_FLOAT_EQ(cruiser.GetOrders()[2]->float2, 800.0f);
    EXPECT_EQ(cruiser.GetOrders()[3]->behaviour, "CAUTIOUS");

    SIM_ShipOrders plain;
    plain.SetDefaults(SIM_ShipDesign::Find("fedcruiser_norepair"));
    EXPECT_EQ(plain.Count(), 3u);

    SIM_ShipOrders fighter;
    fighter.SetDefaults(SIM_ShipDesign::Find("korfighter"));
    ASSERT_EQ(fighter.Count(), 3u);
    EXPECT_FLOAT_EQ(fighter.GetAttackPriorityForClass(2), 0.8f);
    EXPECT_FLOAT_EQ(fighter.GetAttackRangeForClass(0), 200.0f);

    SIM_ShipOrders none;
    none.SetDefaults(nullptr);
    EXPECT_EQ(none.Count(), 0u);
}
