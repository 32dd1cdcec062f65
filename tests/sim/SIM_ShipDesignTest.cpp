/*
 * Exercises SIM_ShipDesign together with SIM_ShipHull and SIM_ShipModuleType: totals with hull
 * bonuses and stacking, validity, fitting modules to slots, exact write and read, and the static
 * design list through LoadFile, LoadAll, FreeLoaded and deletion. It also covers rebinding when
 * module types or hulls are reloaded or freed, starter designs, and the logging of damaged files.
 * ShipDesignTest writes one hull and five module files into a temporary directory, changes into
 * it, and loads module types before hulls. TearDown frees designs, then hulls, then module types,
 * and only then restores the working directory. ShippedContentTest checks the same rules against
 * the content in the source tree.
 */
#include "sim/SIM_ShipDesign.h"

#include <gtest/gtest.h>

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/ErrorLog.h"
#include "support/ExpectedAssertions.h"
#include "support/TempDir.h"

#include <cerrno>

namespace {

// A hull with five slots: 0 to 3 are STANDARD, and 4 is a TURRET with two turret points. Its
// bonuses raise module cost by 50%, armour by 20% and integrity by 10%. It supplies 1 unit of
// power and costs 100 itself.
const char* kHull = "[config]\nname = testhull\nguiname = HULL_TEST\nsprite = t.dds\ndamagetexture = td.dds\n"
                    "racename = federation\nclassname = cruiser\nwidth = 100\nheight = 100\ncost = 100\n"
                    "powerproduced = 1\n"
                    "[slots]\n0 = 128,64,STANDARD\n1 = 128,128,STANDARD\n2 = 128,192,STANDARD\n"
                    "3 = 64,128,STANDARD\n4 = 192,128,TURRET,160-128,224-128\n"
                    "[bonuses]\n0 = COSTBOOST,0.5\n1 = ARMOURBOOST,0.2\n2 = INTEGRITYBOOST,0.1\n";

// Builds the text of a module file: its name, its class, its slot type (STANDARD unless given) and
// any extra lines.
std::string Module(const std::string& name, const std::string& cls, const std::string& extra,
                   const char* slot = "STANDARD")
{
    return "[config]\nname = " + name + "\nclassname = " + cls + "\nslot_type = " + slot + "\n" + extra;
}

class ShipDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("data/hulls/fed/testhull.txt", kHull);
        dir.Write("data/modules/engine.txt",
                  Module("engine", "SIM_EngineModule", "weight = 10\nthrust = 100\nstack_effectiveness = 0.9\n"
                                                      "cost = 10\nhitpoints = 10\npowerconsumed = 1\n"));
        dir.Write("data/modules/reactor.txt",
                  Module("reactor", "SIM_PowerModule", "weight = 20\npowerproduced = 10\ncost = 20\n"));
        dir.Write("data/modules/quarters.txt",
                  Module("quarters", "SIM_CrewModule", "weight = 5\ncrewsupply = 6\n"));
        dir.Write("data/modules/cruiser_armour.txt",
                  Module("cruiser_armour", "SIM_ArmourModule",
                         "weight = 40\nmaxdamageabsorbable = 100\nstack_effectiveness = 0.5\nhitpoints = 50\n"));
        dir.Write("data/modules/gun.txt",
                  Module("gun", "SIM_BulletWeaponModule", "weight = 5\ncrew_required = 6\npowerconsumed = 9\n",
                         "TURRET"));
        // The loaders read the relative folders data/modules and data/hulls, so the directory is
        // changed before they run.
        cd = std::make_unique<ScopedChdir>(dir.Path());
        SIM_ShipModuleType::LoadAll();
        SIM_ShipHull::LoadAll();
        hull = SIM_ShipHull::Find("testhull");
        ASSERT_NE(hull, nullptr);
    }

    void TearDown() override
    {
        SIM_ShipDesign::FreeAll();
        SIM_ShipHull::FreeAll();
        SIM_ShipModuleType::FreeAll();
        cd.reset();
    }

    // FitModule with an unknown type name receives nullptr, which empties the slot and still
    // returns true. CalculateTotals is called after the last fit, because the totals read below
    // come from it.
    SIM_ShipDesign* Make(const std::vector<std::pair<int, const char*>>& fits)
    {
        auto* d = new SIM_ShipDesign();
        d->SetHull(hull);
        d->SetName("test");
        d->SetGuiName("Test");
        for (const auto& [slot, type] : fits)
            EXPECT_TRUE(d->FitModule(slot, SIM_ShipModuleType::Find(type)));
        d->CalculateTotals();
        return d;
    }

    TempDir dir;
    std::unique_ptr<ScopedChdir> cd;
    SIM_ShipHull* hull = nullptr;
};

} // namespace

TEST_F(ShipDesignTest, TotalsApplyHullBonusesAndEngineStacking)
{
    // Weight is 3×10 + 20 = 50. Cost is 100 + 50×1.5 = 175. Power is 1 + 10 = 11 produced and 3
    // used. Speed is thrust 300 × 0.9² / 50 ≈ 4.86, with 0.9 applied twice for three engines. Hit
    // points are 30 × 1.1 = 33, since the reactor adds none.
    SIM_ShipDesign* d = Make({{0, "engine"}, {1, "engine"}, {2, "engine"}, {3, "reactor"}});
    EXPECT_FLOAT_EQ(d->GetWeight(), 50.0f);
    EXPECT_FLOAT_EQ(d->GetCost(), 100.0f + (10 + 10 + 10 + 20) * 1.5f);
    EXPECT_FLOAT_EQ(d->GetPowerProduced(), 11.0f);
    EXPECT_FLOAT_EQ(d->GetPowerConsumed(), 3.0f);
    EXPECT_NEAR(d->GetSpeed(), 300.0f * 0.81f / 50.0f, 1e-4);
    EXPECT_FLOAT_EQ(d->GetHitpoints(), 33.0f);
    EXPECT_EQ(d->CountModulesOfClass("SIM_EngineModule"), 3);
    EXPECT_EQ(d->CountModulesByTypeName("reactor"), 1);
    EXPECT_TRUE(d->IsValid());
}

// Each defensive figure has one computation: hit points with the hull's
// integrity bonus (the designer's and the yard's), the modules' own before
// it and the armour spread unstacked over every module (the deployment's
// box), the armour stacked (the designer's and the yard's).
TEST_F(ShipDesignTest, HitPointsAndArmourFiguresEachHaveOneComputation)
{
    // Module hit points are 50 + 50 + 10 = 110, and the total is 110 × 1.1 = 121. Armour is 2 ×
    // (100 × 1.2) × 0.5 = 120. Armour per module is 240 / 3 = 80.
    SIM_ShipDesign* d = Make({{0, "cruiser_armour"}, {1, "cruiser_armour"}, {2, "engine"}});
    EXPECT_FLOAT_EQ(d->GetModuleHitpoints(), 50.0f + 50.0f + 10.0f);
    EXPECT_FLOAT_EQ(d->GetTotalHitpoints(), 110.0f * 1.1f);
    EXPECT_EQ(d->GetHitpoints(), d->GetTotalHitpoints()) << "the totals' figure is the same one";
    EXPECT_FLOAT_EQ(d->GetTotalArmour(), (100.0f * 1.2f + 100.0f * 1.2f) * 0.5f);
    EXPECT_FLOAT_EQ(d->GetArmourPerModule(), 100.0f * 1.2f * 2.0f / 3.0f);
    SIM_ShipDesign* bare = Make({});
    EXPECT_EQ(bare->GetArmourPerModule(), 0.0f) << "no module, no mean (not NaN)";
}

TEST_F(ShipDesignTest, WeightlessDesignDoesNotDivideByZero)
{
    // feather has no weight. The design weighs 1, not 0, so speed is thrust 5 / 1 = 5.
    dir.Write("data/modules/feather.txt", Module("feather", "SIM_EngineModule", "thrust = 5\n"));
    SIM_ShipModuleType::LoadAll();
    SIM_ShipDesign* d = Make({{0, "feather"}});
    EXPECT_FLOAT_EQ(d->GetWeight(), 1.0f);
    EXPECT_FLOAT_EQ(d->GetSpeed(), 5.0f);
}

TEST_F(ShipDesignTest, ArmourStacksByTheLastModulesEffectiveness)
{
    // 2 × 120 × 0.5 = 120, and hit points are 100 × 1.1 = 110.
    SIM_ShipDesign* d = Make({{0, "cruiser_armour"}, {1, "cruiser_armour"}});
    EXPECT_FLOAT_EQ(d->GetTotalArmour(), 2 * 120.0f * 0.5f);
    EXPECT_FLOAT_EQ(d->GetTotalShieldPoints(), 0.0f);
    EXPECT_FLOAT_EQ(d->GetShieldResistance(), 0.0f);
    EXPECT_FLOAT_EQ(d->GetTotalHitpoints(), 110.0f);
    EXPECT_FALSE(d->IsFighter());
}

TEST_F(ShipDesignTest, ValidityRules)
{
    SIM_ShipDesign* empty = Make({});
    EXPECT_FALSE(empty->IsValid());

    // Crew 6 needed, 6 supplied; power 9 used against 1 + 10.
    SIM_ShipDesign* ok = Make({{0, "quarters"}, {1, "reactor"}, {4, "gun"}});
    EXPECT_EQ(ok->GetCrewRequired(), ok->GetCrewSupply());
    EXPECT_TRUE(ok->IsValid());

    // The gun needs 6 crew and nothing supplies any.
    SIM_ShipDesign* noCrew = Make({{1, "reactor"}, {4, "gun"}});
    EXPECT_FALSE(noCrew->IsValid());

    // The gun uses 9 power and the hull alone gives 1.
    SIM_ShipDesign* noPower = Make({{0, "quarters"}, {4, "gun"}});
    EXPECT_FALSE(noPower->IsValid());

    auto* noHull = new SIM_ShipDesign();
    EXPECT_FALSE(noHull->IsValid());
}

TEST_F(ShipDesignTest, PowerComparesInHundredths)
{
    // Against 11 produced, 11.004 rounds to 11.00 and passes; 11.01 is over.
    dir.Write("data/modules/p1.txt", Module("p1", "SIM_CrewModule", "powerconsumed = 11.004\n"));
    dir.Write("data/modules/p2.txt", Module("p2", "SIM_CrewModule", "powerconsumed = 11.01\n"));
    SIM_ShipModuleType::LoadAll();
    EXPECT_TRUE(Make({{0, "reactor"}, {1, "p1"}})->IsValid());
    EXPECT_FALSE(Make({{0, "reactor"}, {1, "p2"}})->IsValid());
}

TEST_F(ShipDesignTest, FitModuleChecksSlotsAndTypes)
{
    SIM_ShipDesign* d = Make({});
    // A STANDARD engine does not fit the TURRET slot, a TURRET gun does not fit a standard slot,
    // and slot 5 does not exist on a hull with slots 0 to 4.
    EXPECT_FALSE(d->FitModule(4, SIM_ShipModuleType::Find("engine")));  // turret slot
    EXPECT_FALSE(d->FitModule(0, SIM_ShipModuleType::Find("gun")));
    EXPECT_FALSE(d->FitModule(5, SIM_ShipModuleType::Find("engine")));
    EXPECT_TRUE(d->FitModule(4, SIM_ShipModuleType::Find("gun")));
    ASSERT_EQ(d->GetModules().size(), 1u);
    // Fitting into a turret slot copies that slot's two turret points onto the fitted module.
    EXPECT_EQ(d->GetModules()[0].turretPoints.size(), 2u);
    EXPECT_TRUE(d->FitModule(4, nullptr));
    EXPECT_TRUE(d->GetModules().empty());
}

TEST_F(ShipDesignTest, WriteIsByteExactAndRoundTrips)
{
    SIM_ShipDesign* d = Make({{1, "engine"}, {4, "gun"}});
    const std::string path = dir.File("out.txt");
    ASSERT_TRUE(d->Write(path));
    // Every value is followed by a space and a blank line comes before [modules]. Every hull slot
    // is listed, empty ones included, and each fitted module name ends with a comma.
    const std::string expected = "[config]\nname = test \nguiname = Test \nhull = testhull \n\n[modules]\n"
                                 "0 = \n1 = engine,\n2 = \n3 = \n4 = gun,\n";
    EXPECT_EQ(dir.Read("out.txt"), expected);

    auto* back = new SIM_ShipDesign();
    back->Read(path);
    EXPECT_EQ(back->GetName(), "test");
    EXPECT_EQ(back->GetHull(), hull);
    ASSERT_EQ(back->GetModules().size(), 2u);
    EXPECT_EQ(back->GetModuleInSlot(1)->GetName(), "engine");
    EXPECT_EQ(back->GetModuleInSlot(4)->GetName(), "gun");
    ASSERT_TRUE(back->Write(dir.File("again.txt")));
    EXPECT_EQ(dir.Read("again.txt"), expected);
}

TEST_F(ShipDesignTest, ReadingSkipsEmptyMissingAndOutOfRangeSlots)
{
    // Text after the module's comma is ignored, and an unknown module, an empty value and the
    // out-of-range slot 9 are all skipped, leaving one module.
    const std::string path = dir.Write("d.txt", "[config]\nname=d\nguiname=D\nhull=testhull\n[modules]\n"
                                                "0=engine,extra\n1=nosuchmodule,\n3=\n9=engine,\n");
    auto* d = new SIM_ShipDesign();
    d->Read(path);
    ASSERT_EQ(d->GetModules().size(), 1u);
    EXPECT_EQ(d->GetModules()[0].slotIndex, 0);
    EXPECT_FLOAT_EQ(d->GetModules()[0].y, -25.0f);
}

TEST_F(ShipDesignTest, WriteToUnopenablePathIsReported)
{
    SIM_ShipDesign* d = Make({{0, "engine"}});
    // A write that fails returns false and also adds an error to the log.
    const int before = GDebugLog::GetInstance().GetErrorCount();
    EXPECT_FALSE(d->Write(dir.File("no/such/folder/x.txt")));
    EXPECT_GT(GDebugLog::GetInstance().GetErrorCount(), before);
}

TEST_F(ShipDesignTest, LoadFileDropsInvalidDesignsAndMissingHulls)
{
    const std::string good = dir.Write("data/ships/good.txt", "[config]\nname=good\nhull=testhull\n[modules]\n0=engine\n");
    const std::string bad = dir.Write("data/ships/bad.txt", "[config]\nname=bad\nhull=testhull\n[modules]\n");
    const std::string nohull = dir.Write("data/ships/nohull.txt", "[config]\nname=nohull\nhull=nope\n[modules]\n0=engine\n");
    // The second argument false loads a design that is not a player design. bad has no modules, so
    // it is invalid and not loaded, but its file stays. nohull names a hull that does not exist.
    EXPECT_NE(SIM_ShipDesign::LoadFile(good, false), nullptr);
    EXPECT_EQ(SIM_ShipDesign::LoadFile(bad, false), nullptr);
    EXPECT_EQ(SIM_ShipDesign::LoadFile(nohull, false), nullptr);
    EXPECT_EQ(SIM_ShipDesign::GetList().size(), 1u);
    EXPECT_TRUE(FileExists(bad));
    EXPECT_FALSE(SIM_ShipDesign::Find("good")->IsPlayerDesign());
    // Lookup by file name ignores the case of the path.
    EXPECT_EQ(SIM_ShipDesign::FindByFileName(dir.Path() + "/DATA/ships/GOOD.txt"), SIM_ShipDesign::Find("good"));
    EXPECT_EQ(SIM_ShipDesign::FindByFileName(dir.Path() + "/data/ships/none.txt"), nullptr);
    EXPECT_NE(SIM_ShipDesign::FindByFileName(good), nullptr);
}

TEST_F(ShipDesignTest, ADamagedDesignIsSkippedWithOneLineNamingItsFileAndHull)
{
    ScopedErrorLog log;
    // A file that is not a design at all reads no hull and is reported as hull [].
    const std::string garbage = dir.Write("user/ships/garbage.txt", std::string("\x7f" "ELF\x02\x01 garbage"));
    const std::string nohull = dir.Write("user/ships/nohull.txt", "[config]\nname=n\nhull=nope\n[modules]\n0=engine\n");
    const std::string unreadable = dir.Write("user/ships/unreadable.txt", "[config]\nname=u\nhull=testhull\n");
    // Reads of this path now fail with EIO. The log line shows the error's text, and
    // ForgetRefusedFiles at the end clears what GSafeFile refused.
    GSafeFile::InjectReadFailure(unreadable, EIO);
    EXPECT_EQ(SIM_ShipDesign::LoadFile(garbage, true), nullptr);
    EXPECT_EQ(SIM_ShipDesign::LoadFile(nohull, true), nullptr);
    EXPECT_EQ(SIM_ShipDesign::LoadFile(unreadable, true), nullptr);
    EXPECT_EQ(SIM_ShipDesign::LoadFile(dir.File("user/ships/gone.txt"), true), nullptr);
    EXPECT_TRUE(SIM_ShipDesign::GetList().empty());
    EXPECT_EQ(log.Count("Ship design skipped, its hull [] is not known : " + garbage), 1);
    EXPECT_EQ(log.Count("Ship design skipped, its hull [nope] is not known : " + nohull), 1);
    EXPECT_EQ(log.Count("File refused, could not be read (Input/output error) : " + unreadable), 1);
    EXPECT_EQ(log.Count("Ship design skipped, no such file: " + dir.File("user/ships/gone.txt")), 1);
    // Each failure writes exactly one line and raises no assertion.
    EXPECT_EQ(log.Lines(), 4) << "one line each, no assertion: " << log.Text();

    // Modules the game does not know leave their slots empty, said once.
    const std::string odd = dir.Write("user/ships/odd.txt", "[config]\nname=odd\nhull=testhull\n[modules]\n"
                                                            "0=engine\n1=warp,\n2=quarters\n3=flux,\n");
    SIM_ShipDesign* d = SIM_ShipDesign::LoadFile(odd, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetModules().size(), 2u);
    EXPECT_EQ(log.Count("Ship design " + odd + ": 2 modules not known (the first [warp]), their slots left empty"), 1);
    EXPECT_EQ(log.Lines(), 5);
    GSafeFile::ForgetRefusedFiles();
}

// A design holds only what the designer could have fitted: a module of
// another hull size, or a turret in a standard slot, leaves its slot empty,
// and a slot given twice reads its first line. Each told once with the file.
TEST_F(ShipDesignTest, ModulesTheSlotCannotTakeAndASlotGivenAgainAreToldWithTheFile)
{
    // The hull is a cruiser. cruiser_engine fits slot 0, and cruiser_gun fits the turret slot 4.
    // frigate_engine in slot 1, cruiser_gun in the standard slot 2 and fighter_engine in slot 3
    // are refused, which makes three. The second "0 = reactor" line is ignored because only a
    // key's first line is read.
    dir.Write("data/modules/cruiser_engine.txt",
              Module("cruiser_engine", "SIM_EngineModule", "size = CRUISER\nweight = 10\nthrust = 100\n"));
    dir.Write("data/modules/frigate_engine.txt",
              Module("frigate_engine", "SIM_EngineModule", "size = FRIGATE\nweight = 10\nthrust = 100\n"));
    dir.Write("data/modules/fighter_engine.txt",
              Module("fighter_engine", "SIM_EngineModule", "size = FIGHTER\nweight = 10\nthrust = 100\n"));
    dir.Write("data/modules/cruiser_gun.txt",
              Module("cruiser_gun", "SIM_BulletWeaponModule", "size = CRUISER\nweight = 5\n", "TURRET"));
    SIM_ShipModuleType::LoadAll();
    ScopedErrorLog log;
    const std::string path = dir.Write("user/ships/mixed.txt", "[config]\nname = mixed\nguiname = Mixed\n"
                                                               "hull = testhull\n[modules]\n"
                                                               "0 = cruiser_engine,\n"
                                                               "1 = frigate_engine,\n"
                                                               "2 = cruiser_gun,\n"
                                                               "3 = fighter_engine,\n"
                                                               "4 = cruiser_gun,\n"
                                                               "0 = reactor,\n");
    auto* d = new SIM_ShipDesign();
    ASSERT_TRUE(d->Read(path));
    // The cruiser's own engine in its standard slot, its gun in the turret slot.
    std::vector<std::pair<int, std::string>> fitted;
    for (const SIM_ShipDesign::FittedModule& m : d->GetModules())
        fitted.emplace_back(m.slotIndex, m.typeName);
    EXPECT_EQ(fitted, (std::vector<std::pair<int, std::string>>{{0, "cruiser_engine"}, {4, "cruiser_gun"}}));
    EXPECT_EQ(log.Count("Ship design " + path + ": 3 modules their slots cannot take (another hull size's, or a "
                        "turret in a standard slot; the first: 1 = frigate_engine), their slots left empty"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count(path + " [modules]: 1 keys not read, left out: 1 given again after their first, which alone "
                               "is read (the first: \"0\")"),
              1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 2) << log.Text();

    // The designer's own file of what it read says nothing.
    ASSERT_TRUE(d->Write(dir.File("user/ships/again.txt")));
    ScopedErrorLog quiet;
    auto* again = new SIM_ShipDesign();
    ASSERT_TRUE(again->Read(dir.File("user/ships/again.txt")));
    EXPECT_EQ(again->GetModules().size(), 2u);
    EXPECT_EQ(quiet.Lines(), 0) << quiet.Text();
}

TEST_F(ShipDesignTest, DeleteRefusesDesignsInUse)
{
    const std::string path = dir.Write("data/ships/a.txt", "[config]\nname=a\nhull=testhull\n[modules]\n0=engine\n");
    SIM_ShipDesign* d = SIM_ShipDesign::LoadFile(path, true);
    ASSERT_NE(d, nullptr);
    // A design with a user cannot be deleted: TryDelete gives IN_USE and the file and list entry
    // stay.
    d->AddUser();
    EXPECT_EQ(SIM_ShipDesign::TryDelete(d, dir.Path() + "/data/ships"), SIM_ShipDesign::DeleteResult::IN_USE);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(SIM_ShipDesign::Find("a"), d);

    // FreeLoaded keeps it too, and a reload does not read it twice.
    SIM_ShipDesign::FreeLoaded();
    EXPECT_EQ(SIM_ShipDesign::LoadFile(path, true), d);
    EXPECT_EQ(SIM_ShipDesign::GetList().size(), 1u);

    d->RemoveUser();
    // Once the last user is removed, Delete removes both the file and the list entry.
    EXPECT_TRUE(SIM_ShipDesign::Delete(d, dir.Path() + "/data/ships"));
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(SIM_ShipDesign::GetList().empty());
}

// Reading the designs again after FreeLoaded: the designs kept (in use, or
// retained) keep their places and are not read twice, the others are read
// once more after them, and of two designs with one name the first read is
// the one found.
TEST_F(ShipDesignTest, ALoadAfterFreeLoadedReadsOnlyWhatWentAndKeepsTheOrder)
{
    for (const char* name : {"a", "b", "c", "d"})
        dir.Write(std::string("data/ships/") + name + ".txt",
                  std::string("[config]\nname=") + name + "\nhull=testhull\n[modules]\n0=engine\n");
    auto names = [] {
        std::string text;
        for (const SIM_ShipDesign* d : SIM_ShipDesign::GetList())
            text += d->GetName() + " ";
        return text;
    };
    SIM_ShipDesign::LoadAll();
    ASSERT_EQ(names(), "a b c d ");
    SIM_ShipDesign* b = SIM_ShipDesign::Find("b");
    SIM_ShipDesign* d = SIM_ShipDesign::Find("d");
    b->AddUser();
    d->SetRetain(true);
    // b is kept because it has a user, and d is kept because it is retained.
    SIM_ShipDesign::FreeLoaded();
    EXPECT_EQ(names(), "b d ");
    dir.Write("data/ships/e.txt", "[config]\nname=a\nhull=testhull\n[modules]\n0=engine\n");
    ScopedErrorLog log;
    // The kept designs stay first, and the files are read again in order: a.txt, then c.txt, then
    // e.txt, whose name is also a. Find returns the first a read, and the repeated name is logged
    // once.
    SIM_ShipDesign::LoadAll();
    EXPECT_EQ(names(), "b d a c a ");
    EXPECT_EQ(SIM_ShipDesign::Find("b"), b);
    EXPECT_EQ(SIM_ShipDesign::Find("d"), d);
    EXPECT_EQ(SIM_ShipDesign::Find("a")->GetFileName(), "data/ships/a.txt");
    EXPECT_EQ(log.Count("data/ships/e.txt [config] name = a: already the name of data/ships/a.txt, which is used"), 1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 1);
    b->RemoveUser();
}

TEST_F(ShipDesignTest, DeleteOfUnknownDesignIsReported)
{
    const int before = GDebugLog::GetInstance().GetErrorCount();
    // Deleting nullptr returns false and logs an error.
    EXPECT_FALSE(SIM_ShipDesign::Delete(nullptr));
    EXPECT_GT(GDebugLog::GetInstance().GetErrorCount(), before);
}

TEST_F(ShipDesignTest, ReloadingModuleTypesRebindsDesigns)
{
    SIM_ShipDesign* d = Make({{0, "engine"}, {1, "reactor"}});
    const SIM_ShipModuleType* oldEngine = d->GetModuleInSlot(0);
    // Reloading module types points the design's slots at the new objects found by name. The old
    // pointer is never dereferenced afterwards.
    SIM_ShipModuleType::LoadAll();
    const SIM_ShipModuleType* newEngine = d->GetModuleInSlot(0);
    ASSERT_NE(newEngine, nullptr);
    EXPECT_EQ(newEngine, SIM_ShipModuleType::Find("engine"));
    EXPECT_EQ(newEngine->GetName(), "engine");
    (void)oldEngine;

    // Types gone for good leave the slot unbound, never dangling.
    SIM_ShipModuleType::FreeAll();
    EXPECT_EQ(d->GetModuleInSlot(0), nullptr);
    d->CalculateTotals();
    EXPECT_FALSE(d->IsValid());
}

TEST_F(ShipDesignTest, ReloadWithNoTypeFilesLeavesSlotsUnbound)
{
    SIM_ShipDesign* d = Make({{0, "engine"}});
    TempDir empty;
    ScopedChdir elsewhere(empty.Path());
    SIM_ShipModuleType::LoadAll();
    EXPECT_TRUE(SIM_ShipModuleType::GetList().empty());
    // The slot stays in the design and keeps its type name, "engine", but it has no type bound to
    // it.
    EXPECT_EQ(d->GetModuleInSlot(0), nullptr);
    ASSERT_EQ(d->GetModules().size(), 1u);
    EXPECT_EQ(d->GetModules()[0].typeName, "engine");
}

TEST_F(ShipDesignTest, FreeingHullsUnbindsDesigns)
{
    SIM_ShipDesign* d = Make({{0, "engine"}});
    // Freeing hulls clears the design's hull pointer, which makes the design invalid.
    SIM_ShipHull::FreeAll();
    EXPECT_EQ(d->GetHull(), nullptr);
    EXPECT_FALSE(d->IsValid());
}

TEST_F(ShipDesignTest, DesignNamesAreSanitisedIntoFileNames)
{
    SIM_ShipDesign* d = Make({{0, "engine"}});
    // Whatever the name, DesignFilePath gives a path inside the given folder with no "..", and
    // SaveCapturedDesign writes there.
    d->SetName("../../escape");
    TempDir captured;
    ASSERT_TRUE(SIM_ShipDesign::SaveCapturedDesign(d, captured.Path()));
    const std::string path = SIM_ShipDesign::DesignFilePath(captured.Path(), d->GetName());
    EXPECT_EQ(path.find(".."), std::string::npos);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(dir.Path() + "/../escape.txt"));
    // An existing file is left alone.
    EXPECT_FALSE(SIM_ShipDesign::SaveCapturedDesign(d, captured.Path()));
}

TEST_F(ShipDesignTest, StarterDesignUsesTheRacesFirstHull)
{
    TempDir ships;
    // The starter design takes its name and gui name from the race's hull, fits cruiser_armour in
    // slot 0, and is saved as <hull name>.txt in the given folder.
    SIM_ShipDesign* d = SIM_ShipDesign::CreateStarterDesign("federation", ships.Path());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetName(), "testhull");
    EXPECT_EQ(d->GetGuiName(), "HULL_TEST");
    ASSERT_EQ(d->GetModules().size(), 1u);
    EXPECT_EQ(d->GetModuleInSlot(0)->GetName(), "cruiser_armour");
    EXPECT_TRUE(d->IsValid());
    EXPECT_TRUE(FileExists(ships.File("testhull.txt")));
}

TEST_F(ShipDesignTest, StarterDesignForRaceWithoutHullFailsCleanly)
{
    TempDir ships;
    const size_t before = SIM_ShipDesign::GetList().size();
    // The test hull is a federation hull, so korrath has none. The call raises one expected
    // assertion and adds nothing to the list.
    ExpectedAssertions noHull;
    EXPECT_EQ(SIM_ShipDesign::CreateStarterDesign("korrath", ships.Path()), nullptr);
    EXPECT_EQ(noHull.Count(), 1);
    EXPECT_EQ(SIM_ShipDesign::GetList().size(), before);
}

TEST_F(ShipDesignTest, PlayerDesignsForRace)
{
    SIM_ShipDesign* mine = Make({{0, "engine"}});
    SIM_ShipDesign* ai = Make({{0, "engine"}});
    // Only designs flagged as player designs are returned. The output vector is cleared on each
    // call, so korrath leaves it empty.
    ai->SetPlayerFlag(false);
    std::vector<SIM_ShipDesign*> out;
    SIM_ShipDesign::GetPlayerDesignsForRace("federation", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], mine);
    SIM_ShipDesign::GetPlayerDesignsForRace("korrath", out);
    EXPECT_TRUE(out.empty());
}

// The shipped content must satisfy the same rules the loaders enforce.
namespace {

class ShippedContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cd = std::make_unique<ScopedChdir>(QLM_SOURCE_DIR);
        SIM_ShipModuleType::LoadAll();
        SIM_ShipHull::LoadAll();
    }

    void TearDown() override
    {
        SIM_ShipDesign::FreeAll();
        SIM_ShipHull::FreeAll();
        SIM_ShipModuleType::FreeAll();
        cd.reset();
    }

    std::unique_ptr<ScopedChdir> cd;
};

} // namespace

#include "engine/GFileList.h"
#include "engine/GIniFile.h"

TEST_F(ShippedContentTest, EveryHullAndRaceHasItsClasses)
{
    const int errorsBefore = GDebugLog::GetInstance().GetErrorCount();
    // Hulls are named by a race prefix and a class suffix, six in all, and each needs at least one
    // standard and one turret slot.
    for (const char* race : {"fed", "kor"}) {
        for (const char* cls : {"_cruiser", "_frigate", "_fighter"}) {
            SIM_ShipHull* h = SIM_ShipHull::Find(std::string(race) + cls);
            ASSERT_NE(h, nullptr) << race << cls;
            EXPECT_GT(h->CountSlotsOfType(SIM_ShipHull::STANDARD), 0);
            EXPECT_GT(h->CountSlotsOfType(SIM_ShipHull::TURRET), 0);
            EXPECT_GT(h->GetWidth(), 0.0f);
        }
    }
    EXPECT_EQ(GDebugLog::GetInstance().GetErrorCount(), errorsBefore);
    for (const char* name : {"tactical", "cruiser_armour", "frigate_armour", "fighter_armour", "cruiser crew"})
        EXPECT_NE(SIM_ShipModuleType::Find(name, false), nullptr) << name;
}

TEST_F(ShippedContentTest, EveryShippedDesignIsValid)
{
    // Both folders must contain designs. Each design must load, fit each module into a slot of the
    // same type, and have a positive speed.
    for (const char* mask : {"data/ships/*.txt", "data/sampleships/*.txt"}) {
        GFileList files;
        files.FindFiles(mask);
        ASSERT_FALSE(files.names.empty()) << mask;
        for (const std::string& file : files.names) {
            SIM_ShipDesign* d = SIM_ShipDesign::LoadFile(file, true);
            ASSERT_NE(d, nullptr) << file;
            for (const auto& m : d->GetModules())
                EXPECT_EQ(m.moduleType->GetSlotType(), d->GetHull()->GetSlot(m.slotIndex)->slotType) << file;
            EXPECT_GT(d->GetSpeed(), 0.0f) << file;
        }
    }
}

TEST_F(ShippedContentTest, StarterDesignsWorkForBothRaces)
{
    TempDir ships;
    for (const char* race : {"federation", "korrath"}) {
        SIM_ShipDesign* d = SIM_ShipDesign::CreateStarterDesign(race, ships.Path());
        ASSERT_NE(d, nullptr) << race;
        EXPECT_TRUE(d->IsValid()) << race;
    }
}

TEST_F(ShippedContentTest, AiFleetsUseKnownDesignsWithinLimits)
{
    SIM_ShipDesign::LoadAll();
    GFileList folders;
    // Each subfolder of data/deployments is named after a scenario, and folders without a matching
    // scenario file are skipped. In each aifleet_ file every section is one entry naming a design
    // and a quantity. Cost times quantity is summed against fleetcostlimit, and quantities against
    // pilotlimit.
    folders.FindFolders("data/deployments/*.*");
    int checked = 0;
    for (const std::string& folder : folders.names) {
        const std::string scenarioName = folder.substr(folder.rfind('/') + 1);
        GIniFile scenario;
        if (!scenario.Load("config", ("data/scenarios/" + scenarioName + ".txt").c_str()))
            continue;
        const float costLimit = scenario.GetFloat("fleetcostlimit", 0.0f);
        const int pilotLimit = scenario.GetInt("pilotlimit");
        GFileList files;
        files.FindFiles(folder + "/*.txt");
        for (const std::string& file : files.names) {
            if (file.find("/aifleet_") == std::string::npos)
                continue;
            std::vector<std::string> sections;
            GIniFile::ListSections(sections, file.c_str());
            float cost = 0.0f;
            int ships = 0;
            for (const std::string& section : sections) {
                GIniFile ship;
                ship.Load(section.c_str(), file.c_str());
                SIM_ShipDesign* d = SIM_ShipDesign::Find(ship.GetString("design"));
                ASSERT_NE(d, nullptr) << file << " " << section;
                EXPECT_EQ(d->GetHull()->GetRaceName(), "korrath") << file;
                cost += d->GetCost() * static_cast<float>(ship.GetInt("quantity"));
                ships += ship.GetInt("quantity");
            }
            EXPECT_LE(cost, costLimit) << file;
            EXPECT_LE(ships, pilotLimit) << file;
            EXPECT_GT(ships, 0) << file;
            ++checked;
        }
    }
    EXPECT_GE(checked, 15); // three difficulties of each of the five scenarios that have AI fleets (survival fights waves)
}

TEST_F(ShipDesignTest, ANameWithLineBreaksIsWrittenOnItsOwnLine)
{
    SIM_ShipDesign* d = Make({{1, "engine"}});
    // Line breaks are written as spaces, one for each character, so "\r\n" becomes two spaces. The
    // injected text stays inside the name value and cannot add keys or sections.
    d->SetName("Forged\nhull = gunship\n[modules]\r\n0 = gun,");
    d->SetGuiName("Two\nlines");
    const std::string path = dir.File("forged.txt");
    ASSERT_TRUE(d->Write(path));
    EXPECT_EQ(dir.Read("forged.txt"), "[config]\nname = Forged hull = gunship [modules]  0 = gun, \nguiname = Two lines \n"
                                      "hull = testhull \n\n[modules]\n0 = \n1 = engine,\n2 = \n3 = \n4 = \n");
    auto* back = new SIM_ShipDesign();
    back->Read(path);
    EXPECT_EQ(back->GetHull(), hull);
    ASSERT_EQ(back->GetModules().size(), 1u);
    EXPECT_EQ(back->GetModuleInSlot(1)->GetName(), "engine");
}

TEST_F(ShipDesignTest, OnlyDesignsInThePlayersShipsFolderCanBeDeleted)
{
    // Only a design whose file lies in the given ships folder may be deleted. A sample design
    // gives NOT_PLAYERS. A path with ".." that resolves outside the folder is refused, and so is
    // an empty folder argument. A trailing slash on the folder is accepted.
    const std::string ships = dir.Path() + "/user/ships";
    const std::string sample = dir.Write("data/sampleships/s.txt", "[config]\nname=s\nhull=testhull\n[modules]\n0=engine\n");
    const std::string own = dir.Write("user/ships/own.txt", "[config]\nname=own\nhull=testhull\n[modules]\n0=engine\n");
    const std::string sneaky = dir.Write("user/ships/../elsewhere.txt",
                                         "[config]\nname=sneaky\nhull=testhull\n[modules]\n0=engine\n");
    SIM_ShipDesign* s = SIM_ShipDesign::LoadFile(sample, true);
    SIM_ShipDesign* o = SIM_ShipDesign::LoadFile(own, true);
    SIM_ShipDesign* n = SIM_ShipDesign::LoadFile(sneaky, true);
    ASSERT_TRUE(s && o && n);
    EXPECT_EQ(SIM_ShipDesign::TryDelete(s, ships), SIM_ShipDesign::DeleteResult::NOT_PLAYERS);
    EXPECT_FALSE(SIM_ShipDesign::Delete(n, ships));
    EXPECT_FALSE(SIM_ShipDesign::Delete(o, ""));
    EXPECT_TRUE(FileExists(sample));
    EXPECT_TRUE(FileExists(sneaky));
    EXPECT_EQ(SIM_ShipDesign::Find("s"), s) << "a refused design stays loaded";
    EXPECT_TRUE(SIM_ShipDesign::Delete(o, ships + "/"));
    EXPECT_FALSE(FileExists(own));
    EXPECT_EQ(SIM_ShipDesign::Find("own"), nullptr);
}
