/*
 * Exercises SIM_ShipModuleType's reading of module files. Each case writes a file, constructs a
 * type from its path, and checks the keys read, the defaults, the order and filtering of data
 * items, and the log lines for bad or cut files. Find and LoadAll are checked against a
 * data/modules tree under a temporary directory. ScopedErrorLog captures exact lines so cases can
 * count them, and TearDown clears the class-wide lists of designs, hulls and module types between
 * cases.
 */
#include "sim/SIM_ShipModuleType.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GDebugLog.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/modules/SIM_CamoflageShieldModule.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {

class ModuleTypeTest : public ::testing::Test {
protected:
    // Clears the lists that Find fills on demand, so each case starts with an empty GetList.
    void TearDown() override
    {
        SIM_ShipDesign::FreeAll();
        SIM_ShipHull::FreeAll();
        SIM_ShipModuleType::FreeAll();
    }

    TempDir dir;
};

// A complete module file: the common config keys plus five data items. One item has a blank after
// a comma, one has a multiplier, and one is of the kind FLOATY, which the reader does not know.
const char* kLaser = R"([config]
name = laser
guiname = MOD_LASER
classname = SIM_BeamWeaponModule
icon = turret
slot_type = TURRET
category = WEAPONS
size = FRIGATE
cost = 120.5
weight = 30
hitpoints = 80
powerconsumed = 4.5
crew_required = 3
damage = 12
uisortpos = 7
lockable = 1
unlockcost = 40

[dataitems]
a = damage,DECIMAL
b = beam_duration,INTEGER
c = cost, INTEGER
d = fire_interval, DECIMAL_MULT,0.001
e = weight,FLOATY
)";

} // namespace

TEST_F(ModuleTypeTest, StatIndexFollowsTheTable)
{
    // StatIndex gives a name's row in the stat table. Only exact, case-sensitive matches count,
    // and any name without a row gets 999, the empty name included.
    EXPECT_EQ(SIM_ShipModuleType::StatIndex("cost"), 0);
    EXPECT_EQ(SIM_ShipModuleType::StatIndex("damage"), 5);
    EXPECT_EQ(SIM_ShipModuleType::StatIndex("has_decoys"), 31);
    EXPECT_EQ(SIM_ShipModuleType::StatIndex("Damage"), 999);
    EXPECT_EQ(SIM_ShipModuleType::StatIndex(""), 999);
}

TEST_F(ModuleTypeTest, ReadsCommonKeysAndSortsDataItems)
{
    // Only a rise in the running error count is checked, since the count accumulates over the
    // whole run.
    const int errorsBefore = GDebugLog::GetInstance().GetErrorCount();
    auto* t = new SIM_ShipModuleType(dir.Write("laser.txt", kLaser));
    EXPECT_EQ(t->GetName(), "laser");
    EXPECT_EQ(t->GetClassName(), "SIM_BeamWeaponModule");
    EXPECT_EQ(t->GetSlotType(), SIM_ShipModuleType::TURRET);
    EXPECT_EQ(t->GetCategory(), SIM_ShipModuleType::WEAPONS);
    EXPECT_EQ(t->GetSize(), SIM_ShipModuleType::FRIGATE);
    EXPECT_FLOAT_EQ(t->GetCost(), 120.5f);
    EXPECT_FLOAT_EQ(t->GetPowerConsumed(), 4.5f);
    EXPECT_EQ(t->GetCrewRequired(), 3);
    EXPECT_EQ(t->GetUiSortPos(), 7);
    EXPECT_FLOAT_EQ(t->GetStackEffectiveness(), 1.0f);
    EXPECT_TRUE(t->IsVisible());
    // GetConfigFloat reads any config key by name, including one like damage that has no getter of
    // its own.
    EXPECT_FLOAT_EQ(t->GetConfigFloat("damage"), 12.0f);

    const auto& items = t->GetDataItems();
    // All five items are kept and sorted by StatIndex: cost (0), then weight, damage (5),
    // fire_interval, and finally beam_duration with 999.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].statName, "cost");
    EXPECT_EQ(items[0].kind, SIM_ShipModuleType::INTEGER) << "a blank after the comma is not part of the kind";
    EXPECT_EQ(items[1].statName, "weight");
    EXPECT_EQ(items[2].statName, "damage");
    EXPECT_EQ(items[3].statName, "fire_interval");
    EXPECT_EQ(items[3].kind, SIM_ShipModuleType::DECIMAL_MULT);
    EXPECT_FLOAT_EQ(items[3].multiplier, 0.001f);
    EXPECT_EQ(items[4].statName, "beam_duration") << "a key of the class with no place in the stat table comes last";
    // The unknown kind was reported, and the item kept as a plain number.
    EXPECT_EQ(items[1].kind, SIM_ShipModuleType::DECIMAL);
    EXPECT_GE(GDebugLog::GetInstance().GetErrorCount(), errorsBefore + 1);
}

TEST_F(ModuleTypeTest, DefaultsAndNearMissNames)
{
    // Near-miss values fall back: "WEAPON" becomes OTHER, lowercase "cruiser" becomes FIGHTER, a
    // missing uisortpos gives 99999, and hidden = 1 makes the type invisible.
    auto* t = new SIM_ShipModuleType(dir.Write("odd.txt",
                                               "[config]\nname = odd\ncategory = WEAPON\nsize = cruiser\n"
                                               "slot_type = standard\nhidden = 1\n"));
    EXPECT_EQ(t->GetCategory(), SIM_ShipModuleType::OTHER);
    EXPECT_EQ(t->GetSize(), SIM_ShipModuleType::FIGHTER);
    EXPECT_EQ(t->GetUiSortPos(), 99999);
    EXPECT_FLOAT_EQ(t->GetStackEffectiveness(), 1.0f);
    EXPECT_FALSE(t->IsVisible());

    // A path with no file still yields a type, with an empty name and zero cost.
    auto* missing = new SIM_ShipModuleType(dir.File("nothing.txt"));
    EXPECT_TRUE(missing->GetName().empty());
    EXPECT_FLOAT_EQ(missing->GetCost(), 0.0f);
}

TEST_F(ModuleTypeTest, FindLoadsOnDemandAndReloadReplacesTypes)
{
    dir.Write("data/modules/laser.txt", kLaser);
    dir.Write("data/modules/plate.txt", "[config]\nname = plate\nslot_type = STANDARD\n");
    // Find and LoadAll look for data/modules relative to the working directory that ScopedChdir
    // sets.
    ScopedChdir cd(dir.Path());

    ASSERT_TRUE(SIM_ShipModuleType::GetList().empty());
    // One Find loads both files in the directory, so both types are listed.
    SIM_ShipModuleType* laser = SIM_ShipModuleType::Find("laser");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(SIM_ShipModuleType::GetList().size(), 2u);
    // Names match exactly: a different case or a prefix finds nothing.
    EXPECT_EQ(SIM_ShipModuleType::Find("Laser", false), nullptr);
    EXPECT_EQ(SIM_ShipModuleType::Find("lase", false), nullptr);

    // LoadAll replaces the list rather than adding to it, so there are still two types and plate
    // is still found.
    SIM_ShipModuleType::LoadAll();
    EXPECT_EQ(SIM_ShipModuleType::GetList().size(), 2u);
    EXPECT_NE(SIM_ShipModuleType::Find("plate"), nullptr);
}

TEST_F(ModuleTypeTest, NonTurretIconIsReturnedUnchanged)
{
    // An icon other than the turret one comes back as written.
    auto* t = new SIM_ShipModuleType(dir.Write("e.txt", "[config]\nname = e\nicon = icon_engine.dds\n"));
    EXPECT_EQ(t->GetIcon(), "icon_engine.dds");
}

TEST_F(ModuleTypeTest, AModuleFileCutShortIsToldWithItsFirstMissingKey)
{
    const std::string whole = kLaser;
    struct Case {
        std::string text;
        const char* told; // "" for none
    };
    // Cut after "weigh", the first missing key is weight; cut before classname, it is classname;
    // an empty file misses name.
    const Case cases[] = {
        // Whole: only its data item of a kind the game does not know is told.
        {whole, " [dataitems], 1 items, shown as numbers (the first: \"weight,FLOATY\")"},
        {whole.substr(0, whole.find("weight = 30") + 5), " [config] weight: missing (cut or damaged)"},
        {whole.substr(0, whole.find("classname")), " [config] classname: missing (cut or damaged)"},
        {"", " [config] name: missing (cut or damaged)"},
        // Past every key it must have, inside a value: "120.5" cut to "12".
        {whole.substr(0, whole.find("damage = 12") + 10), ": cut off inside its last line, its last value read as it stands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("cut.txt", c.text);
        ScopedErrorLog log;
        auto* t = new SIM_ShipModuleType(path);
        // An empty told string means no line may name the file at all.
        if (*c.told)
            EXPECT_EQ(log.Count(path + c.told), 1) << log.Text();
        else
            EXPECT_EQ(log.Count(path), 0) << log.Text();
        // A key missing is told alone, the cut not again.
        EXPECT_EQ(log.Count("cut off inside its last line"), c.told[0] == ':' ? 1 : 0) << log.Text();
        delete t;
    }
}

// A module file of 200,000 keys the game does not know and as many data
// items of no kind it knows: one line each, naming the file and the count.
TEST_F(ModuleTypeTest, UnknownKeysAndDataItemKindsAreToldOnceWithTheFileAndTheCount)
{
    // The laser file gets 200,000 unknown config keys spliced in before [dataitems] and 200,000
    // data items of kind X appended.
    std::string text = std::string(kLaser) + "\n";
    std::string config, items;
    for (int i = 0; i < 200000; ++i) {
        config += "j" + std::to_string(i) + "=1\n";
        items += std::to_string(i) + "=damage,X\n";
    }
    text.insert(text.find("[dataitems]"), config);
    // Removes the FLOATY item, 17 characters long, so the only unknown kinds are the X items.
    text.replace(text.find("e = weight,FLOATY"), 17, "");
    text += items;
    const std::string path = dir.Write("many.txt", text);
    ScopedErrorLog log;
    auto* t = new SIM_ShipModuleType(path);
    // Each kind of problem collapses into one line that gives its count and the first offender.
    EXPECT_EQ(log.Count(path + " [config]: 200000 keys not read, left out: 200000 the game does not know (the first: "
                               "\"j0\")"),
              1)
        << log.Text().substr(0, 2000);
    EXPECT_EQ(log.Count("Unrecognised data type for module data item: " + path +
                        " [dataitems], 200000 items, shown as numbers (the first: \"damage,X\")"),
              1);
    EXPECT_EQ(log.Lines(), 2) << log.Text().substr(0, 2000);
    // Known keys are still read among the unknown ones.
    EXPECT_EQ(t->GetConfigFloat("damage"), 12.0f);
    delete t;
}

// The designer shows a number only where the module's class acts on it, and
// a missile's only where its warhead does. The boundaries the content has
// met: what a smart bomb, an ECM beam, a tractor and a missile copy but never
// use, beside what their neighbours do use.
TEST_F(ModuleTypeTest, DataItemsTheClassDoesNotActOnAreLeftOutAndToldOnce)
{
    // A class, a data-item key, whether the designer keeps the key, and extra config lines such as
    // the warhead.
    struct Case {
        const char* className;
        const char* key;
        bool shown;
        const char* carries = "";
    };
    const Case cases[] = {
        {"SIM_SmartBombModule", "damage", false},
        {"SIM_SmartBombModule", "armour_penetration", false},
        {"SIM_SmartBombModule", "optimum_range", false},
        {"SIM_SmartBombModule", "tracking_speed", false},
        {"SIM_SmartBombModule", "sb_trigger_percentage", true},
        {"SIM_SmartBombModule", "fire_interval", true},
        {"SIM_ECMBeamModule", "ecm_strength", false},
        {"SIM_ECMBeamModule", "shock_duration", false},
        {"SIM_ECMBeamModule", "fire_interval", false},
        {"SIM_ECMBeamModule", "max_range", true},
        {"SIM_ECMShockModule", "ecm_strength", true},
        {"SIM_ECMShockModule", "shield_penetration", false},
        {"SIM_ECMShieldModule", "ecm_strength", true},
        {"SIM_ECMShieldModule", "shock_duration", false},
        {"SIM_TractorModule", "max_range", false},
        {"SIM_TractorModule", "range", true},
        {"SIM_TractorModule", "tracking_speed", false},
        {"SIM_PointDefenseModule", "tracking_speed", true},
        {"SIM_MissileModule", "optimum_range", false, "warhead = EXPLOSIVE"},
        {"SIM_MissileModule", "armour_penetration", true, "warhead = EXPLOSIVE"},
        {"SIM_MissileModule", "shield_drain", false, "warhead = EXPLOSIVE"},
        {"SIM_MissileModule", "ecm_strength", false, "warhead = EXPLOSIVE"},
        {"SIM_MissileModule", "damage", true, "warhead = NO_SUCH_WARHEAD"}, // flies as EXPLOSIVE
        {"SIM_MissileModule", "damage", false, "warhead = ECMSHOCK"},
        {"SIM_MissileModule", "shield_penetration", false, "warhead = ECMSHOCK"},
        {"SIM_MissileModule", "shock_duration", true, "warhead = ECMSHOCK"},
        {"SIM_MissileModule", "damage", false, "warhead = SHIELD_DISRUPTOR"},
        {"SIM_MissileModule", "shield_penetration", false, "warhead = SHIELD_DISRUPTOR"},
        {"SIM_MissileModule", "shield_drain", true, "warhead = SHIELD_DISRUPTOR"},
        {"SIM_MissileModule", "damage", false, "warhead = DUMMY"},
        {"SIM_MissileModule", "armour_penetration", true, "warhead = RADIATION"},
        {"SIM_MissileModule", "radiation_burn", true, "warhead = RADIATION"},
        {"SIM_MissileModule", "radiation_burn", false, "warhead = EXPLOSIVE"},
        {"SIM_BulletWeaponModule", "optimum_range", true},
        {"SIM_BulletWeaponModule", "radiation_burn", false},
        {"SIM_BulletWeaponModule", "radiation_burn", true, "payload = RADIATION"},
        {"SIM_LimpetLauncher", "shield_penetration", false},
        {"SIM_PointDefenseModule", "min_range", false},
        // What every type has counts for any class, even one the game lacks.
        {"SIM_NoSuchModule", "cost", true},
        {"SIM_NoSuchModule", "damage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.key + " " + c.carries);
        // Each file carries weight as item0 and the key under test as item1. So two items are kept
        // when the key is shown, and one when it is dropped.
        const std::string path = dir.Write("item.txt", std::string("[config]\nname = m\nclassname = ") + c.className +
                                                           "\n" + c.carries +
                                                           "\nslot_type = STANDARD\nsize = FRIGATE\ncost = 1\n"
                                                           "weight = 1\nhitpoints = 1\n[dataitems]\nitem0 = weight,INTEGER\n"
                                                           "item1 = " + c.key + ",DECIMAL\n");
        ScopedErrorLog log;
        auto* t = new SIM_ShipModuleType(path);
        EXPECT_EQ(t->ReadsKey(c.key), c.shown);
        const auto& items = t->GetDataItems();
        EXPECT_EQ(items.size(), c.shown ? 2u : 1u);
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const auto& i) { return i.statName == c.key; }),
                  c.shown ? 1 : 0);
        // A dropped key is told in one line that names the class and the first such key.
        EXPECT_EQ(log.Count(path + " [dataitems]: 1 items name keys that class \"" + c.className +
                            "\" does not act on, not shown (the first: \"" + c.key + "\")"),
                  c.shown ? 0 : 1)
            << log.Text();
        delete t;
    }
}


// A full charge runs out, hides no longer than it takes to fill, and fills in
// 5 to 600 s; each move told in the file's one line.
TEST_F(ModuleTypeTest, ACloakThatWouldNeverRunOutOrNeverLetItsWeaponsChooseIsHeldAndTold)
{
    // The three cloak values as written (nullptr leaves all three out), the values the type keeps,
    // and a fragment of the expected line.
    struct Case {
        const char* power; // the file's values, nullptr for none given
        const char* fill;
        const char* spend;
        float keptPower, keptFill, keptSpend;
        const char* told; // "" when nothing is
    };
    // Rates are charge per millisecond: 100 / 0.004 = 25,000 ms, a 25 s fill, and 100 / 0.01 is 10
    // s of hiding. Power 0 becomes 1 and would fill in 0.25 s, under 5 s, so the rate drops to 1 /
    // 5000 = 0.0002. Spending 0.0039 would hide for 25.64 s, longer than the fill, so it rises to
    // the fill rate. 60 / 0.0001 is 600 s; a slower or zero rate becomes power / 600,000.
    const Case cases[] = {
        {"100", "0.004", "0.01", 100, 0.004f, 0.01f, ""},
        {"0", "0.004", "0.01", 1, 0.0002f, 0.01f,
         "max_cloak_power = 0 (no charge to hide on, 1 used); cloak_rechargerate = 0.004 (fills in 0.25 s, before "
         "its weapons can choose a target in sight (5 s), 0.0002 used)"},
        {"-5", "0.01", "0.01", 1, 0.0002f, 0.01f, "max_cloak_power = 0 (no charge to hide on"},
        {"100", "0.004", "0.004", 100, 0.004f, 0.004f, ""},
        {"100", "0.004", "0.0039", 100, 0.004f, 0.004f,
         "cloak_consumptionrate = 0.0039 (hides for 25.64 s, longer than the 25 s it takes to fill, 0.004 used)"},
        {"100", "0.004", "0", 100, 0.004f, 0.004f, "cloak_consumptionrate = 0 (never runs out, 0.004 used)"},
        {"100", "0.02", "0.05", 100, 0.02f, 0.05f, ""},
        {"100", "0.0201", "0.05", 100, 0.02f, 0.05f, "before its weapons can choose a target in sight (5 s)"},
        {"60", "0.0001", "0.001", 60, 0.0001f, 0.001f, ""},
        {"60", "0.0000999", "0.001", 60, 0.0001f, 0.001f, "more than 600"},
        {"100", "0", "0.01", 100, 100.0f / 600000.0f, 0.01f, "cloak_rechargerate = 0 (never fills"},
        {nullptr, nullptr, nullptr, 1, 1.0f / 600000.0f, 1.0f / 600000.0f, "cloak_consumptionrate = none (never runs out"},
    };
    for (const Case& c : cases) {
        // Builds the file with the three keys, or without any of them.
        const std::string numbers = c.power ? std::string("max_cloak_power = ") + c.power + "\ncloak_rechargerate = " +
                                                  c.fill + "\ncloak_consumptionrate = " + c.spend
                                            : "";
        SCOPED_TRACE(numbers);
        const std::string path = dir.Write("cloak.txt", "[config]\nname = cloak\nclassname = SIM_CamoflageShieldModule\n"
                                                        "slot_type = STANDARD\nsize = FRIGATE\ncost = 1\nweight = 1\n"
                                                        "hitpoints = 1\n" + numbers +
                                                            "\n[dataitems]\nitem0 = cloak_time,DECIMAL\n"
                                                            "item1 = cloak_refill_time,DECIMAL\n");
        ScopedErrorLog log;
        auto* t = new SIM_ShipModuleType(path);
        // Allows a relative tolerance of 1e-5 around each kept value.
        EXPECT_NEAR(t->GetConfigFloat("max_cloak_power"), c.keptPower, c.keptPower * 1e-5f);
        EXPECT_NEAR(t->GetConfigFloat("cloak_rechargerate"), c.keptFill, c.keptFill * 1e-5f);
        EXPECT_NEAR(t->GetConfigFloat("cloak_consumptionrate"), c.keptSpend, c.keptSpend * 1e-5f);
        // Any change is told in exactly one [config] line for the file; an unchanged file gets
        // none.
        EXPECT_EQ(log.Count(path + " [config]: "), *c.told ? 1 : 0) << log.Text();
        if (*c.told) {
            EXPECT_EQ(log.Count(c.told), 1) << log.Text();
        }
        // The designer's rows, as the battle reads them.
        const float hides = t->GetFigure("cloak_time"), refills = t->GetFigure("cloak_refill_time");
        EXPECT_TRUE(hides > 0.0f && hides <= refills * 1.00001f) << hides << " " << refills;
        EXPECT_TRUE(refills >= SIM_CamoflageShieldModule::kMinRefillSeconds * 0.99999f &&
                    refills <= SIM_CamoflageShieldModule::kMaxRefillSeconds * 1.00001f) << refills;
        delete t;
    }
}
