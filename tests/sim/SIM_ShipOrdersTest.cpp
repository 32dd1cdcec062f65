/*
 * Tests for ship orders: a list of behaviours, each with two numbers, an optional target ship id
 * and a second integer. Every behaviour name is checked against the behaviour table read from
 * data/behaviors.csv. The fixture loads the shipped table before each test and frees it
 * afterwards, so AddOrder can find each type. The tests cover parsing table rows, movement orders
 * that replace one another, clamping and normalising the numbers, the text format used by save and
 * load, per-class attack defaults, independent copies and a change counter that a window can
 * watch.
 */
#include "sim/SIM_ShipOrders.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "sim/SIM_BehaviourType.h"
#include "engine/GSafeFile.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {
// The shipped behaviour table, read from the source tree.
class Orders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory change lasts only until the end of SetUp, which is long enough for LoadAll
        // to read the table through its relative path.
        ScopedChdir cd(QLM_SOURCE_DIR);
        SIM_BehaviourType::LoadAll();
    }
    void TearDown() override { SIM_BehaviourType::FreeAll(); }

    // Gives behaviour names in list order, so the comparisons check order as well as membership.
    static std::vector<std::string> Names(const SIM_ShipOrders& orders)
    {
        std::vector<std::string> names;
        for (const auto& o : orders.GetOrders())
            names.push_back(o->behaviour);
        return names;
    }
};
} // namespace

TEST_F(Orders, TableHoldsEveryBehaviourTheGameUses)
{
    const char* names[] = {"ATTACK_FIGHTERS", "ATTACK_FRIGATES", "ATTACK_CRUISERS", "KEEPMOVING", "VULTURE",
                           "STICKTOGETHER",   "FORMATION",       "ESCORT",          "CO_OPERATIVE", "RESCUER",
                           "RETALIATE",       "PROTECTIVE",      "CAUTIOUS"};
    // The thirteen names below are the whole table.
    EXPECT_EQ(SIM_BehaviourType::GetList().size(), 13u);
    for (const char* n : names) {
        SIM_BehaviourType* t = SIM_BehaviourType::Find(n);
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t->GetName(), n);
        EXPECT_FALSE(t->displayText.empty());
        for (const std::string& kind : {t->kind1, t->kind2})
            EXPECT_TRUE(kind == "PERCENTAGE" || kind == "FLOAT") << n;
        EXPECT_LE(t->min1, t->max1);
        EXPECT_LE(t->min2, t->max2);
    }
    EXPECT_TRUE(SIM_BehaviourType::Find("ESCORT")->shipLinked);
    EXPECT_TRUE(SIM_BehaviourType::Find("FORMATION")->shipLinked);
    EXPECT_TRUE(SIM_BehaviourType::Find("PROTECTIVE")->shipLinked);
    EXPECT_FALSE(SIM_BehaviourType::Find("CAUTIOUS")->shipLinked);
    // The lookup is case-sensitive: the lower-case name finds nothing.
    EXPECT_EQ(SIM_BehaviourType::Find("attack_fighters"), nullptr);
}

TEST_F(Orders, RowParsingToleratesQuotesAndShortRows)
{
    // The quoted text keeps its comma as one field. Across the 17 columns the order is marker,
    // name, text, description, the two float flags, the ship link, two parameter names, two kinds,
    // then min1, max1, min2, max2, default1 and default2. So max2 is 50 and default2 is 10.
    SIM_BehaviourType full("#,X,\"Text, with comma\",desc,1,0,1,p1,p2,PERCENTAGE,FLOAT,0.1,0.9,5,50,0.5,10\n");
    EXPECT_EQ(full.name, "X");
    EXPECT_EQ(full.displayText, "Text, with comma");
    EXPECT_TRUE(full.usesFloat1);
    EXPECT_FALSE(full.usesFloat2);
    EXPECT_TRUE(full.shipLinked);
    EXPECT_EQ(full.kind1, "PERCENTAGE");
    EXPECT_FLOAT_EQ(full.max2, 50.0f);
    EXPECT_FLOAT_EQ(full.default2, 10.0f);
    // A row of only marker and name still parses, and the columns it lacks stay false or zero.
    SIM_BehaviourType shortRow("#,Y\n");
    EXPECT_EQ(shortRow.name, "Y");
    EXPECT_FALSE(shortRow.usesFloat1);
    EXPECT_FLOAT_EQ(shortRow.max1, 0.0f);
}

TEST_F(Orders, MovementOrdersExcludeEachOther)
{
    SIM_ShipOrders orders;
    // FORMATION, KEEPMOVING and ESCORT each push out whichever of the others is present, and the
    // newcomer goes to the end. VULTURE is not affected.
    orders.AddOrder("FORMATION", 0, 0);
    orders.AddOrder("VULTURE", 0, 0);
    // FORMATION went when KEEPMOVING came
    orders.AddOrder("KEEPMOVING", 0, 0);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"VULTURE", "KEEPMOVING"}));
    orders.AddOrder("ESCORT", 0, 0);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"VULTURE", "ESCORT"}));
    orders.AddOrder("FORMATION", 0, 0);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"VULTURE", "FORMATION"}));
}

TEST_F(Orders, AddingAPresentBehaviourReturnsTheOrderInTheList)
{
    SIM_ShipOrders orders;
    SIM_ShipOrder* first = orders.AddOrder("CAUTIOUS", 0.3f, 0.0f);
    ASSERT_NE(first, nullptr);
    // Adding a behaviour that is already listed returns the existing order unchanged: float1 stays
    // 0.3, not 0.9, and the count stays one.
    SIM_ShipOrder* again = orders.AddOrder("CAUTIOUS", 0.9f, 0.0f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(orders.Count(), 1u);
    EXPECT_FLOAT_EQ(orders.GetOrder("CAUTIOUS")->float1, 0.3f);
    again->shipId = 4; // a caller setting the target changes the listed order
    EXPECT_TRUE(orders.HasOrder("CAUTIOUS"));
    EXPECT_EQ(orders.GetOrder("CAUTIOUS")->shipId, 4);
}

TEST_F(Orders, UnknownBehaviourIsReportedOnceAndNothingChanges)
{
    SIM_ShipOrders orders;
    orders.AddOrder("FORMATION", 0, 0);
    const int before = GDebugLog::GetInstance().GetErrorCount();
    // An unknown name returns null, logs one error and leaves the list as it was.
    EXPECT_EQ(orders.AddOrder("DANCE", 1, 1), nullptr);
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), before + 1);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"FORMATION"}));
}

TEST_F(Orders, ClampAndNormalise)
{
    SIM_ShipOrder* attack;
    SIM_ShipOrders orders;
    // 1.7 comes down to 1.0, and 20 is raised to 100, the lower limit of the second number.
    attack = orders.AddOrder("ATTACK_FRIGATES", 1.7f, 20.0f);
    attack->Clamp();
    EXPECT_FLOAT_EQ(attack->float1, 1.0f);
    EXPECT_FLOAT_EQ(attack->float2, 100.0f);
    EXPECT_FLOAT_EQ(attack->GetNormalisedFloat1(), 1.0f); // a percentage is its own slider value
    attack->float2 = 800.0f;
    // After the clamp showed a lower limit of 100, a FLOAT of 800 lands at half of its range.
    EXPECT_FLOAT_EQ(attack->GetNormalisedFloat2(), 0.5f);

    // A type whose limits are equal must not divide by zero.
    SIM_BehaviourType flat("#,FLAT,F,D,1,1,0,,,FLOAT,FLOAT,3,3,2,2,3,2\n");
    SIM_ShipOrder order("FLAT", &flat);
    order.float1 = 3.0f;
    order.float2 = 9.0f;
    EXPECT_FLOAT_EQ(order.GetNormalisedFloat1(), 0.0f);
    EXPECT_FLOAT_EQ(order.GetNormalisedFloat2(), 0.0f);
    order.Clamp();
    EXPECT_FLOAT_EQ(order.float2, 2.0f);
}

TEST_F(Orders, SaveDropsUntargetedShipOrders)
{
    SIM_ShipOrders orders;
    orders.AddOrder("ATTACK_FIGHTERS", 0.8f, 200.0f);
    orders.AddOrder("ESCORT", 0, 0);
    orders.AddOrder("PROTECTIVE", 0, 0)->shipId = 3;
    // Each line reads "behaviour_N = NAME,shipId,float1,float2" with two decimals. ESCORT has no
    // ship, so the save drops it, removes it from the list, and renumbers PROTECTIVE as
    // behaviour_1.
    EXPECT_EQ(orders.SaveToText(),
              "behaviour_0 = ATTACK_FIGHTERS,-1,0.80,200.00\nbehaviour_1 = PROTECTIVE,3,0.00,0.00\n");
    EXPECT_FALSE(orders.HasOrder("ESCORT"));
}

TEST_F(Orders, LoadKeepsFirstOfEachAndDropsBadLines)
{
    GIniFile ini;
    // Only behaviour_ keys are read. The second ATTACK_CRUISERS loses to the first, NONSENSE is
    // unknown, and ESCORT does not survive next to FORMATION. The "nobehave" key is ignored.
    ini.LoadFromText("ship0", "[ship0]\nname = x\n"
                              "behaviour_0 = ATTACK_CRUISERS,-1,0.50,9000\n"
                              "behaviour_1 = ESCORT,-1,0,0\n"
                              "behaviour_2 = ATTACK_CRUISERS,-1,0.10,300\n"
                              "behaviour_3 = NONSENSE,-1,0,0\n"
                              "behaviour_4 = FORMATION,7,-40,25\n"
                              "nobehave = CAUTIOUS,-1,0.5,0\n");
    SIM_ShipOrders orders;
    orders.AddOrder("VULTURE", 0, 0); // replaced by the load
    orders.Load(ini);
    EXPECT_EQ(Names(orders), (std::vector<std::string>{"ATTACK_CRUISERS", "FORMATION"}));
    EXPECT_FLOAT_EQ(orders.GetOrder("ATTACK_CRUISERS")->float1, 0.5f);
    // 9000 is over the upper limit and becomes 1500.
    EXPECT_FLOAT_EQ(orders.GetOrder("ATTACK_CRUISERS")->float2, 1500.0f); // clamped
    EXPECT_EQ(orders.GetOrder("FORMATION")->shipId, 7);
    EXPECT_FLOAT_EQ(orders.GetOrder("FORMATION")->float1, -40.0f); // offsets are not limited
}

TEST_F(Orders, AttackRangeAndPriorityDefaults)
{
    SIM_ShipOrders orders;
    orders.AddOrder("ATTACK_FRIGATES", 0.7f, 500.0f);
    // Class 1 follows ATTACK_FRIGATES. A class without an order, including an out-of-range one
    // like 7, gets range 300 and priority 0.
    EXPECT_FLOAT_EQ(orders.GetAttackRangeForClass(1), 500.0f);
    EXPECT_FLOAT_EQ(orders.GetAttackPriorityForClass(1), 0.7f);
    EXPECT_FLOAT_EQ(orders.GetAttackRangeForClass(0), 300.0f);
    EXPECT_FLOAT_EQ(orders.GetAttackPriorityForClass(0), 0.0f);
    EXPECT_FLOAT_EQ(orders.GetAttackRangeForClass(7), 300.0f);
    EXPECT_TRUE(orders.HasAttackOrderForClass(1));
    EXPECT_FALSE(orders.HasAttackOrderForClass(2));
}

TEST_F(Orders, CopiesAreIndependentAndTargetedRemovalWorks)
{
    SIM_ShipOrders a;
    a.AddOrder("ESCORT", 0, 0)->shipId = 5;
    a.AddOrder("CAUTIOUS", 0.5f, 0);
    a.GetOrder("CAUTIOUS")->secondInt = 9;
    // The copy owns its own orders, so emptying a afterwards leaves b with both.
    // RemoveOrdersTargeting(5) takes the escort aimed at ship 5.
    SIM_ShipOrders b(a);
    a.RemoveOrdersTargeting(5);
    a.RemoveOrder("CAUTIOUS");
    EXPECT_EQ(a.Count(), 0u);
    ASSERT_EQ(b.Count(), 2u);
    EXPECT_EQ(b.GetOrder("ESCORT")->shipId, 5);
    // Matches against the order's secondInt, which was set to 9.
    EXPECT_TRUE(b.HasOrderWithValue("CAUTIOUS", 9));
    EXPECT_FALSE(b.HasOrderWithValue("CAUTIOUS", 8));
    SIM_ShipOrders& alias = b;
    b = alias; // self-assignment keeps the orders
    EXPECT_EQ(b.Count(), 2u);
}

// The count a window showing the orders follows moves on at every change of
// the list or of a listed order's numbers or ship, by whatever route, and
// stands still for what changes nothing; a copy counts its own.
TEST_F(Orders, EveryChangeIsCountedAndNothingElse)
{
    SIM_ShipOrders orders;
    uint64_t seen = orders.GetChanges().Get();
    // Reports whether the counter moved since the last call, then resets its baseline, so each
    // check sees only the step just before it.
    const auto changed = [&] {
        const bool moved = orders.GetChanges().Get() != seen;
        seen = orders.GetChanges().Get();
        return moved;
    };
    orders.AddOrder("ATTACK_FIGHTERS", 0.8f, 200.0f);
    EXPECT_TRUE(changed()) << "added";
    orders.AddOrder("ATTACK_FIGHTERS", 0.1f, 100.0f);
    EXPECT_FALSE(changed()) << "a behaviour already there";
    orders.AddOrder("NONSENSE", 0, 0);
    EXPECT_FALSE(changed()) << "an unknown behaviour";
    SIM_ShipOrder* escort = orders.AddOrder("ESCORT", 100.0f, 0);
    ASSERT_NE(escort, nullptr);
    EXPECT_TRUE(changed());
    orders.SetTarget(*escort, -1);
    EXPECT_FALSE(changed()) << "aimed where it was";
    orders.SetTarget(*escort, 4);
    EXPECT_TRUE(changed()) << "aimed";
    EXPECT_EQ(escort->shipId, 4);
    orders.SetNumbers(*escort, 100.0f, 0);
    EXPECT_FALSE(changed()) << "the numbers it had";
    orders.SetNumbers(*escort, 150.0f, 0);
    EXPECT_TRUE(changed()) << "other numbers";
    EXPECT_FLOAT_EQ(escort->float1, 150.0f);
    orders.AddOrder("FORMATION", 0, 0);
    EXPECT_TRUE(changed()) << "the escort replaced";
    EXPECT_FALSE(orders.HasOrder("ESCORT"));

    // A save that drops an untargeted ship order changes the list, and so it counts.
    orders.SaveToText();
    EXPECT_TRUE(changed()) << "the formation without its ship left out by a save";
    EXPECT_FALSE(orders.HasOrder("FORMATION"));
    orders.SaveToText();
    EXPECT_FALSE(changed()) << "a save that leaves nothing out";
    orders.AddOrder("PROTECTIVE", 0, 0);
    changed();
    orders.SetTarget(*orders.GetOrder("PROTECTIVE"), 7);
    changed();
    orders.RemoveOrdersTargeting(8);
    EXPECT_FALSE(changed()) << "no order aimed at that ship";
    // The remaining ATTACK_FIGHTERS also has ship id -1, yet it survives. A removal for -1 leaves
    // untargeted orders alone, so the count stays two.
    orders.RemoveOrdersTargeting(-1);
    EXPECT_FALSE(changed()) << "a ship read with the id -1 took the orders aimed at no ship";
    EXPECT_EQ(orders.Count(), 2u);
    orders.RemoveOrdersTargeting(7);
    EXPECT_TRUE(changed()) << "the order aimed at the ship gone";
    orders.RemoveOrder("CAUTIOUS");
    EXPECT_FALSE(changed()) << "no such order";
    orders.RemoveOrder("ATTACK_FIGHTERS");
    EXPECT_TRUE(changed());
    orders.AddOrder("ESCORT", 0, 0);
    changed();
    orders.RemoveUntargetedShipOrders();
    EXPECT_TRUE(changed());

    GIniFile ini;
    ini.LoadFromText("ship0", "[ship0]\nbehaviour_0 = VULTURE,-1,0,0\n");
    orders.Load(ini);
    EXPECT_TRUE(changed()) << "loaded";
    // The copy keeps its own counter: clearing it moves that counter only.
    SIM_ShipOrders copy(orders);
    const uint64_t copySeen = copy.GetChanges().Get();
    copy.Clear();
    EXPECT_NE(copy.GetChanges().Get(), copySeen);
    EXPECT_FALSE(changed()) << "a copy's change is its own";
    orders = copy;
    EXPECT_TRUE(changed()) << "assigned";
    orders.Clear();
    // The assignment brought in an empty list, so there is nothing left to clear.
    EXPECT_FALSE(changed()) << "nothing to clear";
}

TEST(BehaviourTable, ARowCutShortIsToldWithItsName)
{
    std::string csv;
    // Copies the shipped table into a temporary directory so it can be loaded whole first and then
    // cut short.
    ASSERT_TRUE(ReadWholeFile(std::string(QLM_SOURCE_DIR) + "/data/behaviors.csv", csv));
    TempDir dir;
    ScopedChdir cd(dir.Path());
    {
        dir.Write("data/behaviors.csv", csv);
        ScopedErrorLog log;
        SIM_BehaviourType::LoadAll();
        EXPECT_EQ(log.Lines(), 0) << "the shipped table is whole";
    }
    // Cut inside the last row's values.
    const std::string cut = csv.substr(0, csv.find(",0.0,1.0", csv.rfind("\n#,")));
    dir.Write("data/behaviors.csv", cut);
    ScopedErrorLog log;
    SIM_BehaviourType::LoadAll();
    EXPECT_EQ(SIM_BehaviourType::GetList().size(), 13u);
    EXPECT_EQ(log.Count("data/behaviors.csv: the row of CAUTIOUS has 11 of its 17 columns (cut or damaged)"), 1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 1);
    SIM_BehaviourType::FreeAll();
}
