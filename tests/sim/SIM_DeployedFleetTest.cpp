/*
 * Exercises SIM_DeployedFleet's loading, totals, copying, editing and writing of deployment files
 * against a fresh ContentAWorld folder for each test. Each test writes fleet text to a file and
 * builds a SIM_Scenario from a variables block. It then calls Load or LoadForRace and checks the
 * ships, cost, ship and module totals, and the lines gathered by ScopedErrorLog. MakeScenario
 * replaces the fixture's previous scenario on every call, so each result is passed straight into
 * one call. Most later tests feed damaged, extreme or hostile input. They expect each value to be
 * held to its bounds or dropped, and told in a few log lines that name the file, section and key.
 */
#include "sim/SIM_DeployedFleet.h"

#include "ContentAWorld.h"
#include "engine/APP_UserFolders.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_DeploymentFile.h"
#include "support/ErrorLog.h"
#include "support/ExpectedAssertions.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <sstream>

namespace {
// Three records that load cleanly: two single fedcruisers and a korfighter squadron of four. A
// full load therefore gives 3 records and 1 + 1 + 4 = 6 ships, with highest id 5 and no ids 3 or
// 4. Beta's ESCORT names id 1, which is Alpha. Fields are written as the writer writes them: whole
// positions, two decimals in orders and a blank line after each record. That is what lets the
// round-trip test expect the same bytes back.
const char* kFleetFile = "[ship0]\n"
                         "shipid = 1\n"
                         "name = Alpha\n"
                         "design = fedcruiser\n"
                         "pos = -12,7\n"
                         "quantity = 1\n"
                         "angle = 90\n"
                         "behaviour_0 = ATTACK_FIGHTERS,-1,0.10,300.00\n"
                         "behaviour_1 = CAUTIOUS,-1,0.50,0.00\n"
                         "\n"
                         "[ship1]\n"
                         "shipid = 2\n"
                         "name = Beta\n"
                         "design = fedcruiser\n"
                         "pos = 400,300\n"
                         "quantity = 1\n"
                         "angle = -45\n"
                         "behaviour_0 = ESCORT,1,0.00,0.00\n"
                         "\n"
                         "[ship2]\n"
                         "shipid = 5\n"
                         "name = Fang\n"
                         "design = korfighter\n"
                         "pos = 10,20\n"
                         "quantity = 4\n"
                         "angle = 0\n"
                         "\n";

// Gives each test its own ContentAWorld; files are written into it through Dir() and located
// through Path().
class DeployedFleets : public ::testing::Test {
protected:
    // Returns the path of the written file, ready to pass to Load.
    std::string WriteFleet(const std::string& name, const std::string& text) { return m_world.Dir().Write(name, text); }
    // Builds a scenario whose [variables] section is the given text, for example a
    // FIGHTERS_INOPERABLE flag line or a _sl_engine,6 supply limit line. An empty string gives a
    // scenario with no variables.
    SIM_Scenario* MakeScenario(const std::string& variables)
    {
        // Assigning here destroys the scenario from the previous call, so a pointer returned
        // earlier must not be used after the next call.
        m_scenario = std::make_unique<SIM_Scenario>();
        std::string path = m_world.Dir().Write("scn.txt", "[config]\nname = scn\n[variables]\n" + variables);
        m_scenario->Load(path);
        return m_scenario.get();
    }
    ContentAWorld m_world;
    // Owns only the latest scenario made by MakeScenario.
    std::unique_ptr<SIM_Scenario> m_scenario;
};
} // namespace

TEST_F(DeployedFleets, LoadCountsQuantitiesCostsAndModules)
{
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(WriteFleet("f.txt", kFleetFile), MakeScenario(""), false));
    ASSERT_EQ(fleet.GetShips().size(), 3u);
    // Quantities are summed rather than records counted: 1 + 1 + 4 = 6.
    EXPECT_EQ(fleet.GetTotalShips(), 6);
    const float cruiserCost = SIM_ShipDesign::Find("fedcruiser")->GetCost();
    const float fighterCost = SIM_ShipDesign::Find("korfighter")->GetCost();
    // Cost is each design's cost times its quantity: two cruisers and four fighters.
    EXPECT_FLOAT_EQ(fleet.GetTotalCost(), cruiserCost * 2 + fighterCost * 4);
    EXPECT_EQ(fleet.CountModuleType("shield"), 2);
    // One engine per fighter and per cruiser (derived in the squadron-size test) gives 2 + 4 = 6.
    // A module type no design fits counts 0.
    EXPECT_EQ(fleet.CountModuleType("engine"), 6);
    EXPECT_EQ(fleet.CountModuleType("laser"), 0);
    const SIM_DeployedShip* alpha = fleet.FindShip(1);
    ASSERT_NE(alpha, nullptr);
    EXPECT_FLOAT_EQ(alpha->x, -12.0f);
    EXPECT_FLOAT_EQ(alpha->y, 7.0f);
    // Both of Alpha's behaviour lines become orders.
    EXPECT_EQ(alpha->orders.Count(), 2u);
    // The highest id comes from the shipid values, not the record count: 5 with only three ships.
    // FindShip matches ids, so id 3 is absent.
    EXPECT_EQ(fleet.GetHighestShipId(), 5);
    EXPECT_EQ(fleet.FindShip(3), nullptr);
}

TEST_F(DeployedFleets, ScenarioRestrictionsRaceAndMissingDesignsDropShips)
{
    // Ghost names a design that does not exist, so every load below drops it whatever the scenario
    // says.
    std::string text = std::string(kFleetFile) +
                       "[ship3]\nshipid = 9\nname = Ghost\ndesign = no_such_design\npos = 0,0\nquantity = 1\n"
                       "angle = 0\n\n";
    std::string path = WriteFleet("f.txt", text);
    SIM_DeployedFleet fleet;
    // The return value is not checked here. FIGHTERS_INOPERABLE removes the korfighter (id 5) and
    // Ghost goes for its design, leaving Alpha and Beta.
    fleet.Load(path, MakeScenario("FIGHTERS_INOPERABLE\n"), false);
    EXPECT_EQ(fleet.GetShips().size(), 2u);
    EXPECT_EQ(fleet.FindShip(5), nullptr);
    EXPECT_EQ(fleet.FindShip(9), nullptr);

    // Loading into the same object replaces what it held, so 1 ship is left rather than leftovers
    // from before. CRUISERS_INOPERABLE now keeps only the korfighter.
    fleet.Load(path, MakeScenario("CRUISERS_INOPERABLE\n"), false);
    ASSERT_EQ(fleet.GetShips().size(), 1u);
    EXPECT_EQ(fleet.GetShips()[0]->design, "korfighter");

    // LoadForRace keeps only the korrath ships. The one record kept is the four-fighter squadron,
    // so 4 ships.
    fleet.LoadForRace(path, MakeScenario(""), "korrath");
    ASSERT_EQ(fleet.GetShips().size(), 1u);
    EXPECT_EQ(fleet.GetTotalShips(), 4);

    std::string noEngine = WriteFleet("g.txt", "[a]\nshipid = 1\nname = N\ndesign = korfighter_noengine\n"
                                               "pos = 0,0\nquantity = 1\nangle = 0\n");
    // The design in g.txt is dropped under ENGINES_REQUIRED and kept under an empty scenario, so
    // the flag alone decides.
    fleet.Load(noEngine, MakeScenario("ENGINES_REQUIRED\n"), false);
    EXPECT_TRUE(fleet.GetShips().empty());
    fleet.Load(noEngine, MakeScenario(""), false);
    EXPECT_EQ(fleet.GetShips().size(), 1u);
}

TEST_F(DeployedFleets, MissingFileIsAnEmptyFleet)
{
    SIM_DeployedFleet fleet;
    // A missing file makes Load return false and leaves the fleet empty, with every total at 0.
    EXPECT_FALSE(fleet.Load(m_world.Path("none.txt"), MakeScenario(""), false));
    EXPECT_TRUE(fleet.GetShips().empty());
    EXPECT_EQ(fleet.GetHighestShipId(), 0);
    EXPECT_EQ(fleet.GetTotalShips(), 0);
}

TEST_F(DeployedFleets, WritingWhatWasReadGivesTheSameBytes)
{
    std::string in = WriteFleet("in.txt", kFleetFile);
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(in, MakeScenario(""), false));
    // The out/deep folders do not exist yet, so the writer has to make them.
    std::string out = m_world.Path("out/deep/deployed.txt");
    ASSERT_TRUE(WriteDeploymentFile(out, fleet));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(out, text));
    // The output equals kFleetFile byte for byte. With no fleet name the writer therefore puts out
    // no [config] section and formats every field as the input had it.
    EXPECT_EQ(text, kFleetFile);

    // With a fleet name the config section survives the trip too.
    fleet.SetFleetName("Home Guard");
    // Written over the same path. Reading it back gives the name and still three ships.
    ASSERT_TRUE(WriteDeploymentFile(out, fleet));
    SIM_DeployedFleet again;
    ASSERT_TRUE(again.Load(out, MakeScenario(""), false));
    EXPECT_EQ(again.GetFleetName(), "Home Guard");
    EXPECT_EQ(again.GetShips().size(), 3u);
}

// To the nearest whole unit: a place the screen gives as 1879.9998 stays 1880.
TEST_F(DeployedFleets, PositionsAndAnglesAreRoundedAndUntargetedOrdersDropped)
{
    SIM_DeployedShip ship;
    ship.shipId = 3;
    ship.name = "Odd\nName";
    ship.design = "fedcruiser";
    ship.x = 10.9f;
    ship.y = -3.7f;
    ship.angle = 359.99f;
    ship.orders.AddOrder("ESCORT", 0, 0);
    ship.orders.AddOrder("VULTURE", 0, 0);
    // Record index 4 names the section while shipid stays 3. The newline in the name becomes a
    // space, so it cannot start a new line. 10.9 and -3.7 round to 11 and -4 rather than truncate,
    // and 359.99 gives 360. ESCORT with ship id 0 is dropped; VULTURE is kept and written with
    // ship id -1 and two-decimal numbers.
    EXPECT_EQ(FormatDeployedShipRecord(4, ship), "[ship4]\nshipid = 3\nname = Odd Name\ndesign = fedcruiser\n"
                                                 "pos = 11,-4\nquantity = 1\nangle = 360\n"
                                                 "behaviour_0 = VULTURE,-1,0.00,0.00\n\n");
    // 1879.9998 rounds up to 1880 and 10.49 rounds down to 10.
    ship.x = 1879.9998f;
    ship.y = 10.49f;
    EXPECT_NE(FormatDeployedShipRecord(0, ship).find("pos = 1880,10\n"), std::string::npos);
    // 1e30 is past the int range and is held at 2147483647 instead of overflowing.
    ship.x = 1e30f;
    EXPECT_NE(FormatDeployedShipRecord(0, ship).find("pos = 2147483647,10\n"), std::string::npos);
}

TEST_F(DeployedFleets, CopiesShareRecordsSafely)
{
    // Held by unique_ptr so the source can be destroyed while the copy lives on.
    auto source = std::make_unique<SIM_DeployedFleet>();
    ASSERT_TRUE(source->Load(WriteFleet("f.txt", kFleetFile), MakeScenario(""), false));
    SIM_DeployedFleet copy;
    copy.CopyFrom(*source);
    ASSERT_EQ(copy.GetShips().size(), 3u);
    // CopyFrom shares the record objects, so the same pointer is seen on both sides.
    EXPECT_EQ(copy.GetShips()[0].get(), source->GetShips()[0].get());
    EXPECT_EQ(copy.GetTotalShips(), 6);
    // The ship total is carried over, but module counts are not.
    EXPECT_TRUE(copy.GetModuleCounts().empty());

    // Either side may clear or go first; the records stay valid for the other.
    source->Clear();
    // Clearing the source leaves the shared records intact, including Beta's escort target id 1.
    EXPECT_EQ(copy.GetShips()[1]->name, "Beta");
    EXPECT_EQ(copy.GetShips()[1]->orders.GetOrder("ESCORT")->shipId, 1);
    // Destroying the source too still leaves Alpha readable through the copy.
    source.reset();
    EXPECT_EQ(copy.GetShips()[0]->name, "Alpha");
    copy.Clear();
    EXPECT_TRUE(copy.GetShips().empty());
}

TEST_F(DeployedFleets, AddRemoveAndRecalculate)
{
    SIM_DeployedFleet fleet;
    // Shared ownership lets the test read the record after the fleet lets it go.
    auto ship = std::make_shared<SIM_DeployedShip>();
    ship->design = "fedcruiser";
    ship->quantity = 2; // only fighters come in squadrons
    ship->shipId = 4;
    // AddShip lowers the cruiser's quantity to 1 and adds its cost and modules.
    ASSERT_TRUE(fleet.AddShip(ship));
    EXPECT_EQ(ship->quantity, 1);
    const float cost = fleet.GetTotalCost();
    EXPECT_FLOAT_EQ(cost, SIM_ShipDesign::Find("fedcruiser")->GetCost());
    // One repair module for the one fedcruiser.
    EXPECT_EQ(fleet.CountModuleType("repair"), 1);

    auto ghost = std::make_shared<SIM_DeployedShip>();
    ghost->design = "no_such_design";
    // AddShip rejects a record whose design is unknown, leaving the fleet at one ship.
    EXPECT_FALSE(fleet.AddShip(ghost));
    EXPECT_EQ(fleet.GetShips().size(), 1u);

    SIM_DeployedShip stranger;
    // A record the fleet never held is not removed and changes no total.
    EXPECT_FALSE(fleet.RemoveShip(&stranger));
    EXPECT_FLOAT_EQ(fleet.GetTotalCost(), cost);
    EXPECT_EQ(fleet.GetTotalShips(), 1);

    // Recounting from the records gives the same totals as the running ones kept by AddShip.
    fleet.RecalculateTotals();
    EXPECT_FLOAT_EQ(fleet.GetTotalCost(), cost);
    EXPECT_EQ(fleet.CountModuleType("engine"), 1);

    // Removal by pointer subtracts the ship's cost, count and modules, back to zero.
    EXPECT_TRUE(fleet.RemoveShip(ship.get()));
    EXPECT_EQ(fleet.GetTotalShips(), 0);
    EXPECT_FLOAT_EQ(fleet.GetTotalCost(), 0.0f);
    EXPECT_EQ(fleet.CountModuleType("engine"), 0);
    EXPECT_EQ(ship->design, "fedcruiser"); // taken out, not destroyed
}

TEST_F(DeployedFleets, SupplyLimitsAndDisabledModules)
{
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(WriteFleet("f.txt", kFleetFile), MakeScenario(""), false));
    // Six engines pass a limit of 6 but fail a limit of 5, so a limit is exceeded only when the
    // count is above it. The cruisers' repair modules exceed a limit of 0, while 0 lasers do not.
    EXPECT_FALSE(fleet.ExceedsSupplyLimits(MakeScenario("_sl_engine,6\n")));
    EXPECT_TRUE(fleet.ExceedsSupplyLimits(MakeScenario("_sl_engine,5\n")));
    EXPECT_TRUE(fleet.ExceedsSupplyLimits(MakeScenario("_sl_repair,0\n")));
    EXPECT_FALSE(fleet.ExceedsSupplyLimits(MakeScenario("_sl_laser,0\n")));
    // CLOAK_INOPERABLE disables nothing this fleet fits. The cruisers fit repair and shield
    // modules, so those two flags do.
    EXPECT_FALSE(fleet.HasDisabledModules(MakeScenario("CLOAK_INOPERABLE\n")));
    EXPECT_TRUE(fleet.HasDisabledModules(MakeScenario("REPAIR_INOPERABLE\n")));
    EXPECT_TRUE(fleet.HasDisabledModules(MakeScenario("SHIELDS_INOPERABLE\n")));
}

TEST_F(DeployedFleets, NamesInUseLeaveTheNameLists)
{
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(WriteFleet("f.txt", kFleetFile), MakeScenario(""), false));
    // After the load, the korrath and federation lists are expected to hold only these names, none
    // of them a name the fleet uses (Alpha, Beta, Fang).
    const auto* korrath = SIM_ShipNameGenerator::GetInstance().FindList("korrath");
    ASSERT_NE(korrath, nullptr);
    EXPECT_EQ(korrath->names, (std::vector<std::string>{"Claw"}));
    EXPECT_EQ(SIM_ShipNameGenerator::GetInstance().FindList("federation")->names,
              (std::vector<std::string>{"Bravo", "Charlie"}));
}

TEST_F(DeployedFleets, DeploymentPathsAndFailedWrites)
{
    // Points the user folders at the test's own folder, so deployment paths fall under it.
    ASSERT_TRUE(APP_UserFolders::GetInstance().Create(m_world.Path("user")));
    // A folder given as ../../etc must still land under user/deployments, with no .. left in the
    // path.
    std::string path = GetDeploymentFilePath("../../etc", "deployed.txt");
    EXPECT_EQ(path.rfind(m_world.Path("user/deployments/"), 0), 0u);
    EXPECT_EQ(path.find(".."), std::string::npos);

    SIM_DeployedFleet fleet;
    // A plain file named blocker stands where a folder would have to be, so writing
    // blocker/deployed.txt fails and returns false.
    m_world.Dir().Write("blocker", "x");
    EXPECT_FALSE(WriteDeploymentFile(m_world.Path("blocker/deployed.txt"), fleet));
    // An empty fleet still writes a file.
    ASSERT_TRUE(WriteDeploymentFile(path, fleet));
    EXPECT_TRUE(FileExists(path));
}

TEST_F(DeployedFleets, QuantitiesAreHeldToSquadronSizeAndTotalsCannotOverflow)
{
    // Collects this test's log lines so their text and count can be checked.
    ScopedErrorLog log;
    std::string text;
    // Appends one record with the given id, design, quantity and position; the name is S plus the
    // id.
    auto record = [&](int id, const char* design, const char* quantity, const char* pos = "0,0") {
        text += StrFormat("[ship%d]\nshipid = %d\nname = S%d\ndesign = %s\npos = %s\nquantity = %s\nangle = 0\n\n", id,
                          id, id, design, pos, quantity);
    };
    // Fighters are held to 1..16: 2000000000 and 17 become 16, -5 becomes 1, and 16 is kept. A
    // cruiser's range is 1..1, so 2 becomes 1.
    record(1, "korfighter", "2000000000");
    record(2, "korfighter", "16");
    record(3, "korfighter", "17");
    record(4, "korfighter", "-5");
    record(5, "fedcruiser", "2");
    record(6, "fedcruiser", "1", "nan,40");
    const std::string path = WriteFleet("hostile.txt", text);
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
    std::vector<int> quantities;
    for (const auto& ship : fleet.GetShips())
        quantities.push_back(ship->quantity);
    EXPECT_EQ(quantities, (std::vector<int>{16, 16, 16, 1, 1, 1}));
    // 16 + 16 + 16 + 1 = 49 fighters plus 2 cruisers gives 51.
    EXPECT_EQ(fleet.GetTotalShips(), 51);
    // Here 49 fighters and 2 cruisers give 51 engines; the first test's 4 fighters and 2 cruisers
    // give 6. Together these mean one engine per fighter and per cruiser.
    EXPECT_EQ(fleet.CountModuleType("engine"), 51);
    EXPECT_FLOAT_EQ(fleet.GetTotalCost(), SIM_ShipDesign::Find("korfighter")->GetCost() * 49 +
                                              SIM_ShipDesign::Find("fedcruiser")->GetCost() * 2);
    // One line per record brought within bounds, naming the file and record.
    EXPECT_EQ(log.Count(path + " [ship1]: quantity 2000000000 of korfighter is outside 1..16, 16 used"), 1);
    EXPECT_EQ(log.Count(path + " [ship5]: quantity 2 of fedcruiser is outside 1..1, 1 used"), 1);
    // Records 1, 3, 4 and 5 are out of bounds, one line each. Record 2, at exactly 16, is not
    // told.
    EXPECT_EQ(log.Count("is outside 1.."), 4);
    // No x read: among the fleet's ships, all at x 0.
    EXPECT_FLOAT_EQ(fleet.GetShips()[5]->x, 0.0f);
    EXPECT_FLOAT_EQ(fleet.GetShips()[5]->y, 40.0f);
    EXPECT_EQ(log.Count(path + ": 1 values not read as written: [ship6] pos = nan,40 (not two numbers, placed at 0,40 "
                               "among the fleet's ships)"),
              1)
        << log.Text();

    // Counts added from anywhere stop at the int range instead of wrapping.
    fleet.AddModuleCount("engine", 2147483647);
    EXPECT_EQ(fleet.CountModuleType("engine"), 2147483647);
}

TEST_F(DeployedFleets, ShipsTheCampaignHasNoneLeftOfAreTakenOut)
{
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(WriteFleet("f.txt", kFleetFile), MakeScenario(""), false));
    const float cruiserCost = SIM_ShipDesign::Find("fedcruiser")->GetCost();
    const float before = fleet.GetTotalCost();
    // Alpha is gone in the campaign, the fighters still fly, Beta has no
    // entry at all (reported, kept).
    const int none = 0, four = 4;
    // Counts how often the callback runs: once per ship.
    int asked = 0;
    // Catches the assertion raised for a ship the campaign has no entry for.
    ExpectedAssertions noEntry;
    // The callback returns a pointer to how many of that ship the campaign has left, or nullptr
    // for no entry. Id 1 gets 0 and is removed. Id 5 gets 4 and stays. Id 2 gets nullptr, which
    // raises one assertion and keeps the ship.
    const int removed = fleet.RemoveEmptyCampaignShips([&](int id) -> const int* {
        ++asked;
        return id == 1 ? &none : id == 5 ? &four : nullptr;
    });
    EXPECT_EQ(noEntry.Count(), 1);
    // One cruiser is removed, so the cost drops by one cruiser and ships go from 6 to 5.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(fleet.FindShip(1), nullptr);
    EXPECT_NE(fleet.FindShip(2), nullptr);
    EXPECT_NE(fleet.FindShip(5), nullptr);
    EXPECT_FLOAT_EQ(fleet.GetTotalCost(), before - cruiserCost);
    EXPECT_EQ(fleet.GetTotalShips(), 5);
}

TEST_F(DeployedFleets, PositionsBeyondAnyMapAreMovedWithinWithOneLine)
{
    ScopedErrorLog log;
    std::string text = kFleetFile;
    // Alpha's place becomes 1e38,-100001, both past the bound, and Beta's becomes 100000,-100000.
    // The replace lengths 11 and 13 match the old text exactly.
    text.replace(text.find("pos = -12,7"), 11, "pos = 1e38,-100001");
    text.replace(text.find("pos = 400,300"), 13, "pos = 100000,-100000");
    const std::string path = WriteFleet("far.txt", text);
    SIM_DeployedFleet fleet;
    // This scenario has no map size, so the largest map size is the bound.
    ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
    ASSERT_EQ(fleet.GetShips().size(), 3u);
    EXPECT_FLOAT_EQ(fleet.GetShips()[0]->x, SIM_ChallengeFile::kMaxMapSize);
    EXPECT_FLOAT_EQ(fleet.GetShips()[0]->y, -SIM_ChallengeFile::kMaxMapSize);
    // Beta at 100000,-100000 is kept as is, so these values lie within the bound while -100001
    // does not.
    EXPECT_FLOAT_EQ(fleet.GetShips()[1]->x, 100000.0f);
    EXPECT_FLOAT_EQ(fleet.GetShips()[1]->y, -100000.0f);
    // Only Alpha is told, in one line covering both numbers.
    EXPECT_EQ(log.Count(path + " [ship0] pos: 1e38,-100001 out of range"), 1);
    EXPECT_EQ(log.Count("out of range"), 1);
}

// A place that is not two numbers is never read as 0, the map's corner: the
// ship keeps what did read and stands among the fleet's ships for the rest,
// told once in the file's line with where it was put. A count or a facing
// that is no number is told there too, with what was used.
TEST_F(DeployedFleets, AShipWhosePlaceIsNotTwoNumbersStandsAmongItsFleetAndIsToldOnce)
{
    // The fleet's ships with a place: x 100 and 300, y 200 and 400.
    const std::string anchors = "[ship0]\nshipid = 1\nname = A\ndesign = fedcruiser\npos = 100,200\nquantity = 1\n"
                                "angle = 0\n\n[ship1]\nshipid = 2\nname = B\ndesign = fedcruiser\npos = 300,400\n"
                                "quantity = 1\nangle = 0\n\n";
    // One place line to try, the x and y expected, and the text expected after the key in the
    // single log line.
    struct Case {
        const char* pos; // the line, or empty for none
        float x, y;
        const char* told; // after "[ship2] pos = "
    };
    // The other ships average 200,300, which fills any coordinate not read. 220 alone keeps x 220;
    // abc,def reads neither number; 1e39 is past float range so y is not read; ,40 has no x. A
    // missing line takes both averages. 12abc,40 reads the leading 12, keeps the place and is told
    // as not a number. 199999 is held to 100000 yet stays one line. Hexadecimal is not read.
    const Case cases[] = {
        {"pos = 220", 220, 300, "220 (not two numbers, placed at 220,300 among the fleet's ships)"},
        {"pos = abc,def", 200, 300, "abc,def (not two numbers, placed at 200,300 among the fleet's ships)"},
        {"pos = 7,1e39", 7, 300, "7,1e39 (not two numbers, placed at 7,300 among the fleet's ships)"},
        {"pos = ,40", 200, 40, ",40 (not two numbers, placed at 200,40 among the fleet's ships)"},
        {"", 200, 300, " (missing (cut or damaged), placed at 200,300 among the fleet's ships)"},
        {"pos = 12abc,40", 12, 40, "12abc,40 (not a number, 12 used)"},
        // Beyond the map too, or hexadecimal (no number a fleet file holds):
        // still one line for the one value.
        {"pos = 199999", 100000, 300, "199999 (not two numbers, placed at 100000,300 among the fleet's ships)"},
        {"pos = 0x10,0x20", 200, 300, "0x10,0x20 (not two numbers, placed at 200,300 among the fleet's ships)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        // With no place line no newline is added, so no blank line splits the record.
        const std::string path =
            WriteFleet("place.txt", anchors + "[ship2]\nshipid = 3\nname = C\ndesign = fedcruiser\n" + c.pos +
                                        (c.pos[0] ? "\n" : "") + "quantity = 1\nangle = 0\n");
        ScopedErrorLog log;
        SIM_DeployedFleet fleet;
        ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
        ASSERT_EQ(fleet.GetShips().size(), 3u);
        EXPECT_FLOAT_EQ(fleet.GetShips()[2]->x, c.x);
        EXPECT_FLOAT_EQ(fleet.GetShips()[2]->y, c.y);
        // Each case gives exactly one line in the whole log.
        EXPECT_EQ(log.Count(path + ": 1 values not read as written: [ship2] pos = " + c.told), 1) << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
    }

    // Neither quantity nor angle is a number, so quantity falls back to 1 and angle to 90.
    const std::string path = WriteFleet("numbers.txt", anchors + "[ship2]\nshipid = 3\nname = C\ndesign = fedcruiser\n"
                                                                 "pos = 5,5\nquantity = abc\nangle = abc\n");
    ScopedErrorLog log;
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
    ASSERT_EQ(fleet.GetShips().size(), 3u);
    EXPECT_EQ(fleet.GetShips()[2]->quantity, 1);
    EXPECT_FLOAT_EQ(fleet.GetShips()[2]->angle, 90.0f);
    // Both values share one line for the file, with the count 2.
    EXPECT_EQ(log.Count(path + ": 2 values not read as written: [ship2] quantity = abc (not a whole number, 1 used); "
                               "[ship2] angle = abc (not a number, 90 used)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}

TEST_F(DeployedFleets, AFleetFileCutShortIsToldWithItsFileSectionAndKey)
{
    // Each case cuts the full kFleetFile at one point. It gives the text told after the path, how
    // many ships load and whether the cut falls inside the last line.
    const std::string whole = kFleetFile;
    struct Case {
        std::string text;
        const char* told; // after the path
        size_t ships;
        bool cut; // inside its last line
    };
    // design = korfighter plus 14 ends at design = korfi, an unknown design, so Fang is left out.
    // A cut right before pos = 10,20 leaves Fang with no place. Fang goes to the others' average:
    // (-12 + 400) / 2 = 194 and (7 + 300) / 2 = 153.5, shown as 154. That cut falls at a line
    // start, so no cut is told. Dropping both final newlines counts as a cut inside the last line;
    // ending with one newline counts as whole.
    const Case cases[] = {
        {whole.substr(0, whole.find("design = korfighter") + 14), " [ship2] design = korfi: no such design, the ship left out", 2, true},
        {whole.substr(0, whole.find("pos = 10,20")),
         ": 1 values not read as written: [ship2] pos =  (missing (cut or damaged), placed at 194,154 among the "
         "fleet's ships)", 3, false},
        {whole.substr(0, whole.find("quantity = 4") + 5), " [ship2] quantity: missing (cut or damaged)", 3, true},
        {whole.substr(0, whole.find("design = korfighter")), " [ship2] design: missing (cut or damaged), the ship left out", 2, false},
        // Past every key a ship must have: the cut alone tells.
        {whole.substr(0, whole.find("angle = 0") + 7), ": cut off inside its last line", 3, true},
        {whole.substr(0, whole.find("[ship1]") - 5), ": cut off inside its last line", 1, true},
        {whole.substr(0, whole.size() - 2), ": cut off inside its last line", 3, true},
        {whole.substr(0, whole.size() - 1), "", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(c.text.size() - 20));
        const std::string path = WriteFleet("aifleet_easy.txt", c.text);
        ScopedErrorLog log;
        SIM_DeployedFleet fleet;
        ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
        EXPECT_EQ(fleet.GetShips().size(), c.ships);
        // An empty told text means only the cut itself is checked.
        if (c.told[0]) {
            EXPECT_EQ(log.Count(path + c.told), 1) << log.Text();
        }
        EXPECT_EQ(log.Count(path + ": cut off inside its last line"), c.cut ? 1 : 0) << log.Text();
        // The cut is told at most once in the whole log.
        EXPECT_EQ(log.Count("cut off"), c.cut ? 1 : 0) << log.Text();
    }
    ScopedErrorLog log;
    SIM_DeployedFleet fleet;
    // The uncut file loads with no missing or cut line.
    ASSERT_TRUE(fleet.Load(WriteFleet("aifleet_easy.txt", whole), MakeScenario(""), false));
    EXPECT_EQ(log.Count("missing (cut or damaged)"), 0) << log.Text();
    EXPECT_EQ(log.Count("cut off"), 0) << log.Text();
}

// What a deployment holds that is no ship is told for what it is: random
// bytes are no deployment (nothing was cut), and a ship whose design was
// left out at load as not valid is told so, the reason said once by the
// design's own line.
TEST_F(DeployedFleets, RandomBytesAndADesignLeftOutAsNotValidAreToldForWhatTheyAre)
{
    {
        // Twenty bytes of binary data with no section header.
        const std::string path = WriteFleet("noise.txt", std::string("\x89PNG\r\n\x1a\n\x01\x02\x03 no fleet", 20));
        ScopedErrorLog log;
        SIM_DeployedFleet fleet;
        // Load returns true for a file it could read even when nothing in it is a deployment. The
        // single line says no ship was read.
        EXPECT_TRUE(fleet.Load(path, MakeScenario(""), false));
        EXPECT_TRUE(fleet.GetShips().empty());
        EXPECT_EQ(log.Count(path + ": no [config] or ship section, not a deployment (damaged): no ship read"), 1)
            << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
    }
    ScopedErrorLog log;
    // Built to a hull with nothing fitted: it cannot fight.
    WriteTestDesign(m_world.Dir(), "hollow", "test_cruiser", {});
    // Written a second time, yet only one rejection line and one Design [ line are expected.
    WriteTestDesign(m_world.Dir(), "hollow", "test_cruiser", {});
    // The rejected design is not found.
    EXPECT_EQ(SIM_ShipDesign::Find("hollow", false), nullptr);
    const std::string design = m_world.Dir().File("ships/hollow.txt");
    EXPECT_EQ(log.Count("] deleted because it was not valid with this version (" + design +
                        ": no module fitted; its file is kept)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("Design ["), 1) << log.Text();
    std::string text = kFleetFile;
    // Fang's design becomes the rejected one; length 19 is the old text exactly.
    text.replace(text.find("design = korfighter"), 19, "design = hollow");
    const std::string path = WriteFleet("hollow.txt", text);
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
    // Fang is left out with a line naming the rejection rather than no such design. The log holds
    // just the design line and this one.
    EXPECT_EQ(fleet.GetShips().size(), 2u);
    EXPECT_EQ(log.Count(path + " [ship2] design = hollow: a design left out as not valid, the ship left out"), 1)
        << log.Text();
    EXPECT_EQ(log.Count("no such design"), 0) << log.Text();
    EXPECT_EQ(log.Lines(), 2) << log.Text();
}

TEST_F(DeployedFleets, AHundredThousandBadShipsAreToldInAFewLinesNamingTheFile)
{
    std::string text = kFleetFile;
    // Even sections name an unknown design and odd ones have no design key, so each kind has 50000
    // sections.
    for (int i = 0; i < 100000; ++i) {
        const std::string section = "\n[bad" + std::to_string(i) + "]\n";
        if (i % 2 == 0)
            text += section + "design = ghost" + std::to_string(i) + "\npos = 1,2\nquantity = 1\n";
        else
            text += section + "pos = 1,2\nquantity = 1\n";
    }
    const std::string path = WriteFleet("huge.txt", text);
    ScopedErrorLog log;
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
    EXPECT_EQ(fleet.GetShips().size(), 3u);
    // Its lines: the first few of each kind and the count of the rest.
    std::string told;
    std::istringstream lines(log.Text());
    for (std::string line; std::getline(lines, line);)
        if (line.find(path) != std::string::npos)
            told += line + "\n";
    // The number of lines shown for each kind before the rest are only counted.
    const size_t shown = GLogFileTally::kShownPerPlace;
    // Each kind gets its shown lines plus one summary, so 2 * shown + 2 lines name the file.
    EXPECT_EQ(log.Count(path), static_cast<int>(2 * shown + 2)) << told;
    EXPECT_LT(told.size(), 4096u) << told;
    // The shown unknown-design lines plus the summary, which quotes the first of them.
    EXPECT_EQ(log.Count("design = ghost"), static_cast<int>(shown + 1)) << told;
    // The last unknown-design line shown is section 2 * (shown - 1), the shown-th even index.
    EXPECT_EQ(log.Count(path + StrFormat(" [bad%zu] design = ghost%zu: no such design", 2 * (shown - 1), 2 * (shown - 1))), 1)
        << told;
    // The last missing-design line shown is the odd section 2 * shown - 1.
    EXPECT_EQ(log.Count(path + StrFormat(" [bad%zu] design: missing (cut or damaged)", 2 * shown - 1)), 1) << told;
    // Each summary counts the 50000 - shown lines left out.
    EXPECT_EQ(log.Count(StrFormat("%s: %zu more such lines left out of the log (the first: \"[bad0] design = ghost0: no "
                                  "such design",
                                  path.c_str(), 50000 - shown)),
              1)
        << told;
    EXPECT_EQ(log.Count(StrFormat("%s: %zu more such lines left out of the log (the first: \"[bad1] design: missing",
                                  path.c_str(), 50000 - shown)),
              1)
        << told;
}

// A record whose every number is 1e20 is brought within what each number
// means, each told once with file, section and key: on the scenario's map, a
// facing within a turn (a ship facing 1e20 could never turn), one ship, and
// orders within their ranges. Keys the game does not know are told once
// for the section, with their count.
TEST_F(DeployedFleets, EveryNumberAtItsExtremeIsBoundedAndUnknownKeysAreToldOnce)
{
    auto scenario = std::make_unique<SIM_Scenario>();
    // A 2400 by 1800 map, so places are bounded by 0..2400 and 0..1800 instead of the largest map
    // size.
    scenario->Load(m_world.Dir().Write("mapped.txt", "[config]\nname = mapped\nmapsizex = 2400\nmapsizey = 1800\n"));
    ASSERT_TRUE(scenario->HasPlayableMap());
    std::string many;
    // 200000 keys the game does not know, all inside ship0's section.
    for (int i = 0; i < 200000; ++i)
        many += "extra" + std::to_string(i) + " = 1\n";
    // Every number in ship0 is 1e20, and ship1's place and angle are -1e20. fleetsize is a key
    // [config] does not know.
    const std::string text = "[config]\nfleetname = Hostile\nfleetsize = 1e20\n\n"
                             "[ship0]\nshipid = 1e20\nname = Alpha\ndesign = fedcruiser\npos = 1e20,1e20\n"
                             "quantity = 1e20\nangle = 1e20\nbehaviour_0 = CAUTIOUS,1e20,1e20,1e20\n" +
                             many + "\n[ship1]\nshipid = 2\nname = Beta\ndesign = fedcruiser\npos = -1e20,-1e20\n"
                                    "quantity = 1\nangle = -1e20\n";
    const std::string path = WriteFleet("hostile.txt", text);
    ScopedErrorLog log;
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(path, scenario.get(), false));
    ASSERT_EQ(fleet.GetShips().size(), 2u);
    const SIM_DeployedShip& a = *fleet.GetShips()[0];
    const SIM_DeployedShip& b = *fleet.GetShips()[1];
    // 1e20 is held to the map's far edges and -1e20 to 0,0.
    EXPECT_FLOAT_EQ(a.x, 2400.0f);
    EXPECT_FLOAT_EQ(a.y, 1800.0f);
    EXPECT_FLOAT_EQ(b.x, 0.0f);
    EXPECT_FLOAT_EQ(b.y, 0.0f);
    EXPECT_EQ(a.quantity, 1);
    EXPECT_EQ(fleet.GetTotalShips(), 2);
    for (const SIM_DeployedShip* s : {&a, &b}) {
        // Angles end within kMaxAngle, and small enough that adding 1 still changes them.
        EXPECT_LE(std::fabs(s->angle), SIM_DeployedFleet::kMaxAngle) << s->name;
        EXPECT_NE(s->angle + 1.0f, s->angle) << "a ship can turn from its facing";
    }
    // Each out-of-range value gets one line naming the file, section and key.
    EXPECT_EQ(log.Count(path + " [ship0] pos: 1e20,1e20 out of range 0..2400, 0..1800, moved within"), 1)
        << log.Text();
    EXPECT_EQ(log.Count(path + " [ship1] pos: -1e20,-1e20 out of range 0..2400, 0..1800, moved within"), 1)
        << log.Text();
    EXPECT_EQ(log.Count(path + " [ship0] angle = 1e20: out of range -360..360"), 1) << log.Text();
    EXPECT_EQ(log.Count(path + " [ship1] angle = -1e20: out of range -360..360"), 1) << log.Text();
    // The 200000 unknown keys make one line with their count and the first key.
    EXPECT_EQ(log.Count(path + " [ship0]: 200000 keys the game does not know, left out (the first: \"extra0\")"), 1)
        << log.Text();
    EXPECT_EQ(log.Count(path + " [config]: 1 keys the game does not know, left out (the first: \"fleetsize\")"), 1)
        << log.Text();
    EXPECT_EQ(log.Count("keys the game does not know"), 2) << log.Text();

    // Within the bounds nothing moves and nothing is said: the map's edges
    // and a whole turn either way are places and facings a ship may have.
    const std::string edge = WriteFleet("edge.txt", "[ship0]\nshipid = 1\nname = Alpha\ndesign = fedcruiser\n"
                                                    "pos = 2400,1800\nquantity = 1\nangle = -360\n\n"
                                                    "[ship1]\nshipid = 2\nname = Beta\ndesign = fedcruiser\n"
                                                    "pos = 0,0\nquantity = 1\nangle = 360\n");
    ScopedErrorLog quiet;
    SIM_DeployedFleet kept;
    ASSERT_TRUE(kept.Load(edge, scenario.get(), false));
    ASSERT_EQ(kept.GetShips().size(), 2u);
    // Values exactly on the map edges, and angles of -360 and 360, are kept as written.
    EXPECT_FLOAT_EQ(kept.GetShips()[0]->x, 2400.0f);
    EXPECT_FLOAT_EQ(kept.GetShips()[0]->angle, -360.0f);
    EXPECT_FLOAT_EQ(kept.GetShips()[1]->angle, 360.0f);
    EXPECT_EQ(quiet.Lines(), 0) << quiet.Text();
    // One step past each edge is moved back, and told.
    const std::string past = WriteFleet("past.txt", "[ship0]\nshipid = 1\nname = Alpha\ndesign = fedcruiser\n"
                                                    "pos = 2401,-1\nquantity = 1\nangle = 361\n");
    SIM_DeployedFleet moved;
    ASSERT_TRUE(moved.Load(past, scenario.get(), false));
    // 2401 and -1 move to 2400 and 0. 361 becomes 1, a full turn taken off rather than held at
    // 360.
    EXPECT_FLOAT_EQ(moved.GetShips()[0]->x, 2400.0f);
    EXPECT_FLOAT_EQ(moved.GetShips()[0]->y, 0.0f);
    EXPECT_FLOAT_EQ(moved.GetShips()[0]->angle, 1.0f);
    // quiet has run since the edge load, which added nothing, so these two lines are this load's
    // place and angle.
    EXPECT_EQ(quiet.Lines(), 2) << quiet.Text();
}

// What a player's deployment holds that is not read as written is told in
// the file's own lines, once for the file with the count: never as the
// behaviour table's fault, never taken as more ships, and never a battle
// changed without a word. The byte-order mark an editor puts first hides no
// ship.
TEST_F(DeployedFleets, SectionsGivenAgainAndOrderLinesNotAsWrittenAreToldOnceForTheFile)
{
    // Starts with the UTF-8 byte-order mark, then ship0. Alpha has six orders and Beta two, and a
    // second [ship0] section follows.
    const std::string path = WriteFleet(
        "told.txt", "\xEF\xBB\xBF[ship0]\nshipid = 1\nname = Alpha\ndesign = fedcruiser\npos = 10,20\nquantity = 1\n"
                    "angle = 90\n"
                    "behaviour_0 = ATTACK_FIGHTERS,-1,0.10,300.00\n"
                    "behaviour_1 = ATTACK_FRIGATES,2,0.70,500.00\n"
                    "behaviour_2 = ATTACK_CRUISERS,-1,0,70,400,00\n"
                    "behaviour_3 = CAUTIOUS,-1,1e-320,0.00\n"
                    "behaviour_4 = NO_SUCH_ORDER,-1,0.00,0.00\n"
                    "behaviour_5 = ATTACK_FIGHTERS,-1,0.90,900.00\n"
                    "\n[ship1]\nshipid = 2\nname = Beta\ndesign = fedcruiser\npos = 400,5,300,5\nquantity = 1\n"
                    "angle = 0\n"
                    "behaviour_0 = ESCORT,1e-320,0.00,0.00\n"
                    "behaviour_1 = KEEPMOVING,-1,0.00,0.00\n"
                    "\n[ship0]\nshipid = 3\nname = Gamma\ndesign = fedcruiser\npos = 50,50\nquantity = 1\nangle = 0\n");
    ScopedErrorLog log;
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(path, MakeScenario(""), false));
    // The second [ship0] is ignored, so Gamma is not loaded.
    ASSERT_EQ(fleet.GetShips().size(), 2u) << "the block given again is no third ship";
    EXPECT_EQ(fleet.GetShips()[0]->name, "Alpha");
    EXPECT_EQ(fleet.GetShips()[1]->name, "Beta");
    EXPECT_EQ(fleet.GetTotalShips(), 2);

    const SIM_ShipOrders& alpha = fleet.GetShips()[0]->orders;
    // Of Alpha's six orders, NO_SUCH_ORDER and the second ATTACK_FIGHTERS are dropped, leaving 4.
    ASSERT_EQ(alpha.Count(), 4u);
    // As written.
    EXPECT_FLOAT_EQ(alpha.GetOrder("ATTACK_FIGHTERS")->float1, 0.10f);
    EXPECT_FLOAT_EQ(alpha.GetOrder("ATTACK_FIGHTERS")->float2, 300.0f);
    // The id an attack order has no use for would drop the order at battle
    // start when no ship has it.
    EXPECT_EQ(alpha.GetOrder("ATTACK_FRIGATES")->shipId, -1);
    EXPECT_FLOAT_EQ(alpha.GetOrder("ATTACK_FRIGATES")->float1, 0.70f);
    // Decimal commas: which fields are the numbers is a guess, so the
    // behaviour's own defaults serve, not 0 and 70.
    EXPECT_FLOAT_EQ(alpha.GetOrder("ATTACK_CRUISERS")->float1, 0.5f);
    EXPECT_FLOAT_EQ(alpha.GetOrder("ATTACK_CRUISERS")->float2, 500.0f);
    EXPECT_FLOAT_EQ(alpha.GetOrder("CAUTIOUS")->float1, 0.0f) << "too small for a float: the 0 it is next to";
    const SIM_ShipOrders& beta = fleet.GetShips()[1]->orders;
    ASSERT_EQ(beta.Count(), 1u) << "an escort of no ship is dropped, as one of id -1 always was";
    EXPECT_TRUE(beta.HasOrder("KEEPMOVING"));
    // 400,5,300,5 keeps its first two numbers, 400 and 5.
    EXPECT_FLOAT_EQ(fleet.GetShips()[1]->x, 400.0f);
    EXPECT_FLOAT_EQ(fleet.GetShips()[1]->y, 5.0f);

    // One summary line for the repeated section.
    EXPECT_EQ(log.Count(path + ": 1 sections not read, left out: 1 given again after their first, which alone is "
                               "read (the first: \"ship0\")"),
              1)
        << log.Text();
    // Seven entries in one line: five from Alpha's orders and two from Beta's place and escort.
    EXPECT_EQ(log.Count(path + ": 7 values not read as written: "
                               "[ship0] behaviour_1 = ATTACK_FRIGATES,2,0.70,500.00 (an order that takes no ship, its "
                               "ship id left out); "
                               "[ship0] behaviour_2 = ATTACK_CRUISERS,-1,0,70,400,00 (more than the four fields of an "
                               "order (a decimal comma?), its numbers not read, the behaviour's defaults used); "
                               "[ship0] behaviour_3 = CAUTIOUS,-1,1e-320,0.00 (its first number is too small for a "
                               "float, read as 0); "
                               "[ship0] behaviour_4 = NO_SUCH_ORDER,-1,0.00,0.00 (no such behaviour, the order left "
                               "out); "
                               "[ship0] behaviour_5 = ATTACK_FIGHTERS,-1,0.90,900.00 (the behaviour given again after "
                               "its first, which alone is read); "
                               "[ship1] pos = 400,5,300,5 (more than the two numbers of a place (a decimal comma?), "
                               "the first two read); "
                               "[ship1] behaviour_0 = ESCORT,1e-320,0.00,0.00 (its ship id is missing or not a whole "
                               "number, no ship used)"),
              1)
        << log.Text();
    // The deployment is at fault, not the table.
    EXPECT_EQ(log.Count("behaviors.csv"), 0) << log.Text();
    // So the log holds only these two lines.
    EXPECT_EQ(log.Lines(), 2) << log.Text();

    // What the screen writes back reads again without a word.
    const std::string again = m_world.Dir().File("again.txt");
    // The written-back fleet holds only what was kept, so rereading logs nothing and still gives 4
    // orders.
    ASSERT_TRUE(WriteDeploymentFile(again, fleet));
    ScopedErrorLog quiet;
    SIM_DeployedFleet reread;
    ASSERT_TRUE(reread.Load(again, MakeScenario(""), false));
    EXPECT_EQ(reread.GetShips().size(), 2u);
    EXPECT_EQ(reread.GetShips()[0]->orders.Count(), 4u);
    EXPECT_EQ(quiet.Lines(), 0) << quiet.Text();
}

// An order's numbers past what its behaviour allows, and whole numbers
// written otherwise, are told with the rest; right at the behaviour's
// bounds nothing is said.
TEST_F(DeployedFleets, OrderNumbersPastTheirBehavioursBoundsAndIdsNotWholeAreTold)
{
    // Order numbers exactly at 0 and 1 and at 100 and 1500 are kept without a word.
    const std::string atBounds = WriteFleet("bounds.txt", "[ship0]\nshipid = 1\nname = Alpha\ndesign = fedcruiser\n"
                                                          "pos = 10,20\nquantity = 1\nangle = 90\n"
                                                          "behaviour_0 = ATTACK_FIGHTERS,-1,0.00,100.00\n"
                                                          "behaviour_1 = ATTACK_FRIGATES,-1,1.00,1500.00\n");
    {
        ScopedErrorLog quiet;
        SIM_DeployedFleet fleet;
        ASSERT_TRUE(fleet.Load(atBounds, MakeScenario(""), false));
        EXPECT_EQ(fleet.GetShips()[0]->orders.Count(), 2u);
        EXPECT_EQ(quiet.Lines(), 0) << quiet.Text();
    }
    // Each number is one step past its bound: -0.01 and 1500.01 are held to 0 and 1500. shipid
    // 1e-320 and quantity 1,0 are not whole numbers.
    const std::string past = WriteFleet("past.txt", "[ship0]\nshipid = 1e-320\nname = Alpha\ndesign = fedcruiser\n"
                                                    "pos = 10,20\nquantity = 1,0\nangle = 90\n"
                                                    "behaviour_0 = ATTACK_FIGHTERS,-1,-0.01,100.00\n"
                                                    "behaviour_1 = ATTACK_FRIGATES,-1,1.00,1500.01\n");
    ScopedErrorLog log;
    SIM_DeployedFleet fleet;
    ASSERT_TRUE(fleet.Load(past, MakeScenario(""), false));
    const SIM_ShipOrders& orders = fleet.GetShips()[0]->orders;
    EXPECT_FLOAT_EQ(orders.GetOrder("ATTACK_FIGHTERS")->float1, 0.0f);
    EXPECT_FLOAT_EQ(orders.GetOrder("ATTACK_FRIGATES")->float2, 1500.0f);
    // Four entries in one line. Each order entry states both ranges, 0..1 and 100..1500.
    EXPECT_EQ(log.Count(past + ": 4 values not read as written: "
                               "[ship0] shipid = 1e-320 (not a whole number, 1 read); "
                               "[ship0] quantity = 1,0 (not a whole number, 1 used); "
                               "[ship0] behaviour_0 = ATTACK_FIGHTERS,-1,-0.01,100.00 (numbers outside 0..1 and "
                               "100..1500, held to them); "
                               "[ship0] behaviour_1 = ATTACK_FRIGATES,-1,1.00,1500.01 (numbers outside 0..1 and "
                               "100..1500, held to them)"),
              1)
        << log.Text();
}
