/*
 * Exercises SIM_ShipHull's reading of hull text files. Each case writes a file into a temporary
 * directory, reads it through the fixture, and checks how slots, aim points, bonuses, effect lines
 * and bands land on the hull, and how bad values are held and logged. File positions lie on a
 * 0..256 grid centred on 128 (512 for band lines) and come out in hull units centred on 0. Error
 * checks either compare GDebugLog's running count before and after a read, or capture exact log
 * lines with ScopedErrorLog. TearDown clears the class-wide lists after every case.
 */
#include "sim/SIM_ShipHull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/GDebugLog.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

namespace {

class ShipHullTest : public ::testing::Test {
protected:
    // Frees every design, hull and module type in the class-wide lists, designs first. Find fills
    // these lists on demand, so without this the next case could find hulls that another case
    // loaded.
    void TearDown() override
    {
        SIM_ShipDesign::FreeAll();
        SIM_ShipHull::FreeAll();
        SIM_ShipModuleType::FreeAll();
    }

    // Writes the text to hull.txt, overwriting any earlier file, and reads it into a new hull. The
    // hull is returned even when Read fails, so cases check lastRead before trusting what it
    // holds.
    SIM_ShipHull* ReadHull(const std::string& text)
    {
        auto* hull = new SIM_ShipHull();
        lastRead = hull->Read(dir.Write("hull.txt", text));
        return hull;
    }

    TempDir dir;
    // Holds only the result of the most recent Read; it is false before the first read.
    bool lastRead = false;
};

// Smallest config the reader accepts: a 100 x 50 frigate. Every worked number below scales grid
// values by these sizes, for example x = (gx - 128) / 256 x 100.
const char* kConfig = "[config]\nname = h\nguiname = HULL_H\nsprite = h.dds\ndamagetexture = hd.dds\n"
                      "racename = federation\nclassname = frigate\nwidth = 100\nheight = 50\ncost = 300\n"
                      "powerproduced = 2\n";

// The count only grows over the whole run, so cases take it before a read and compare afterwards,
// never against a fixed number.
int Errors()
{
    return GDebugLog::GetInstance().GetErrorCount();
}

} // namespace

TEST_F(ShipHullTest, SlotCoordinatesScaleFromTheGrid)
{
    SIM_ShipHull* h = ReadHull(std::string(kConfig) +
                               "[slots]\n0 = 128,128,STANDARD\n1 = 0, 128, TURRET, 64-64\n2 = 256,0,TURRET\n");
    ASSERT_TRUE(lastRead);
    EXPECT_EQ(h->GetClass(), SIM_ShipHull::FRIGATE);
    ASSERT_EQ(h->GetSlotCount(), 3);
    const auto& s = h->GetSlots();
    // 128,128 is the grid centre, so the slot lands on 0,0.
    EXPECT_FLOAT_EQ(s[0].x, 0.0f);
    EXPECT_FLOAT_EQ(s[0].y, 0.0f);
    EXPECT_EQ(s[0].slotType, SIM_ShipHull::STANDARD);
    // (0 - 128) / 256 x 100 = -50; y 128 is the centre row.
    EXPECT_FLOAT_EQ(s[1].x, -50.0f);
    EXPECT_FLOAT_EQ(s[1].y, 0.0f);
    EXPECT_EQ(s[1].slotType, SIM_ShipHull::TURRET);
    // A turret point scales its y by the height, unlike the slot itself: (64 - 128) / 256 x 50 =
    // -12.5.
    ASSERT_EQ(s[1].turretPoints.size(), 1u);
    EXPECT_FLOAT_EQ(s[1].turretPoints[0].x, -25.0f);  // width / 4
    EXPECT_FLOAT_EQ(s[1].turretPoints[0].y, -12.5f);  // height / 4
    // Slot y uses the width, as the file layout always has.
    EXPECT_FLOAT_EQ(s[2].y, -50.0f);
    EXPECT_EQ(s[2].index, 2);
    // Slots 1 and 2 are turrets, and slot 0 is the one standard slot.
    EXPECT_EQ(h->CountSlotsOfType(SIM_ShipHull::TURRET), 2);
    EXPECT_EQ(h->CountSlotsOfType(SIM_ShipHull::STANDARD), 1);
}

// Parenthesised points with decimals, as the editor writes them, must give the same positions as
// the bare form read above.
TEST_F(ShipHullTest, PointsAsTheHullEditorWritesThemReadBackTheSame)
{
    // "(x-y)" for a turret point, "(name-x-y)" for a damage emitter.
    SIM_ShipHull* h = ReadHull(std::string(kConfig) + "[slots]\n0 = 0.00,128.00,TURRET,(64.00-64.00)\n" +
                               "[targets]\n0 = 128,128,1,0,SHIP_EMMITER_SMALL,(damage_sprite_sparks-64.00-192.00)\n");
    ASSERT_EQ(h->GetSlotCount(), 1);
    ASSERT_EQ(h->GetSlots()[0].turretPoints.size(), 1u);
    EXPECT_FLOAT_EQ(h->GetSlots()[0].turretPoints[0].x, -25.0f);
    EXPECT_FLOAT_EQ(h->GetSlots()[0].turretPoints[0].y, -12.5f);
    ASSERT_EQ(h->GetTargets().size(), 1u);
    ASSERT_EQ(h->GetTargets()[0].extraPoints.size(), 1u);
    // Emitter at 64,192: x is -25 as before, and y is (192 - 128) / 256 x 100 = 25, scaled by the
    // width like a target's own y.
    EXPECT_FLOAT_EQ(h->GetTargets()[0].extraPoints[0].x, -25.0f);
    EXPECT_FLOAT_EQ(h->GetTargets()[0].extraPoints[0].y, 25.0f);
}

// Six turret points are given. Only kMaxTurretPoints are kept, and the overflow raises the error
// count.
TEST_F(ShipHullTest, TurretPointsBeyondFourAreCappedAndReported)
{
    const int before = Errors();
    SIM_ShipHull* h = ReadHull(std::string(kConfig) +
                               "[slots]\n0 = 128,128,TURRET,1-1,2-2,3-3,4-4,5-5,6-6\n");
    ASSERT_EQ(h->GetSlotCount(), 1);
    EXPECT_EQ(h->GetSlots()[0].turretPoints.size(), SIM_ShipHull::kMaxTurretPoints);
    EXPECT_GT(Errors(), before);
}

TEST_F(ShipHullTest, UnknownSlotTypeIsReported)
{
    const int before = Errors();
    SIM_ShipHull* h = ReadHull(std::string(kConfig) + "[slots]\n0 = 128,128,TURRETS\n");
    // "TURRETS" is no slot type. The slot is still kept, and only the error count shows the
    // problem.
    EXPECT_EQ(h->GetSlotCount(), 1);
    EXPECT_GT(Errors(), before);
}

TEST_F(ShipHullTest, TargetsWithAndWithoutRectangles)
{
    SIM_ShipHull* h = ReadHull(std::string(kConfig) +
                               "[targets]\n0 = 128,128,1,0,SHIP_EMMITER_SMALL,64-192\n");
    ASSERT_EQ(h->GetTargets().size(), 1u);
    const auto& t = h->GetTargets()[0];
    // A name in the fifth field makes the target named, and it has no rectangle.
    EXPECT_TRUE(t.named);
    EXPECT_FALSE(t.hasRect);
    EXPECT_EQ(t.name, "SHIP_EMMITER_SMALL");
    ASSERT_EQ(t.extraPoints.size(), 1u);
    EXPECT_FLOAT_EQ(t.extraPoints[0].x, -25.0f);
    EXPECT_FLOAT_EQ(t.extraPoints[0].y, 25.0f);

    // On these numbers the last four values, read over 256, give left 0, top 0.25, right 0.5 and
    // bottom 0.75 of the hull.
    SIM_ShipHull* r = ReadHull(std::string(kConfig) + "[targets]\n0 = 0,192,0,1,0,64,128,192\n");
    ASSERT_EQ(r->GetTargets().size(), 1u);
    const auto& rt = r->GetTargets()[0];
    EXPECT_FLOAT_EQ(rt.x, -50.0f);
    EXPECT_FLOAT_EQ(rt.y, 25.0f); // (192 - 128) / 256 x the width: the hull's bottom edge
    EXPECT_FLOAT_EQ(rt.left, 0.0f);
    EXPECT_FLOAT_EQ(rt.bottom, 0.75f);
    EXPECT_FLOAT_EQ(rt.rectCentreX, -25.0f);  // ((0 + 0.5) * 0.5 - 0.5) * 100
    // Top 0.25 and bottom 0.75 centre on 0.5, which less 0.5 is 0.
    EXPECT_FLOAT_EQ(rt.rectCentreY, 0.0f);
    // (0.5 - 0) x 100 = 50. The rectangle's height uses the hull's height: (0.75 - 0.25) x 50 =
    // 25.
    EXPECT_FLOAT_EQ(rt.rectWidth, 50.0f);
    EXPECT_FLOAT_EQ(rt.rectHeight, 25.0f);
}

// An aim point's y and its emitters' are scaled by the width, as x is, so
// they reach down the picture as far as the hull is high: 128 +- 128 x
// height / width. At the ends they are read as written; a hundredth past,
// held to the end with one line. x keeps to 0..256 on every hull.
TEST_F(ShipHullTest, AimPointsReachDownAsFarAsTheHullIsHigh)
{
    // Hull size, plus the grid y values at the ends of its span and a hundredth past each, as
    // text.
    struct Shape {
        int width, height;
        const char *low, *high, *below, *above;
    };
    // Square, tall and wide hulls. 100 x 100 spans 0..256; 70 x 140 spans 128 +- 256, which is
    // -128..384; 100 x 50 spans 64..192.
    for (const Shape& s : {Shape{100, 100, "0.00", "256.00", "-0.01", "256.01"},
                           Shape{70, 140, "-128.00", "384.00", "-128.01", "384.01"},
                           Shape{100, 50, "64.00", "192.00", "63.99", "192.01"}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        const std::string config = "[config]\nname = h\nguiname = HULL_H\nsprite = h.dds\ndamagetexture = hd.dds\n"
                                   "racename = federation\nclassname = frigate\nwidth = " +
                                   std::to_string(s.width) + "\nheight = " + std::to_string(s.height) + "\n";
        // Builds two targets. One sits at grid x 0 on the top row with its emitter at x 256; the
        // other sits at x 256 on the bottom row with its emitter at x 0. Each emitter is on its
        // own target's row.
        auto lines = [](const char* top, const char* bottom) {
            return std::string("[targets]\n0 = 0,") + top + ",0,0,(s-256-" + top + ")\n1 = 256," + bottom +
                   ",0,0,(s-0-" + bottom + ")\n";
        };
        // TargetYSpan gives the span in grid units. Converted as a target y is, its ends must lie
        // half the height either side of 0; for 70 x 140, (-128 - 128) / 256 x 70 = -70.
        const SIM_ShipHull::Span span = SIM_ShipHull::TargetYSpan(static_cast<float>(s.width),
                                                                  static_cast<float>(s.height));
        const float w = static_cast<float>(s.width);
        const float top = (span.low - 128.0f) / 256.0f * w, bottom = (span.high - 128.0f) / 256.0f * w;
        EXPECT_FLOAT_EQ(top, -s.height / 2.0f);
        EXPECT_FLOAT_EQ(bottom, s.height / 2.0f);
        // First the exact ends, then a hundredth past both; the two moved rows together raise the
        // error count by one.
        for (bool past : {false, true}) {
            const int before = Errors();
            // A minus sign is a hyphen of its own in an emitter's field: "(s-256--128.00)".
            const std::string text = lines(past ? s.below : s.low, past ? s.above : s.high);
            const SIM_ShipHull* h = ReadHull(config + text);
            EXPECT_EQ(Errors(), before + (past ? 1 : 0)) << text;
            // Both start outside any real value, so the first target sets both.
            float least = 1e9f, most = -1e9f;
            for (const auto& t : h->GetTargets()) {
                least = std::min(least, t.y);
                most = std::max(most, t.y);
                ASSERT_EQ(t.extraPoints.size(), 1u);
                // An emitter written on its target's row stays with it after holding, so its y
                // matches the target's.
                EXPECT_FLOAT_EQ(t.extraPoints[0].y, t.y);
                // Grid x 0 and 256 map to -w/2 and w/2 on every shape.
                EXPECT_GE(t.x, -w / 2.0f);
                EXPECT_LE(t.x, w / 2.0f);
            }
            // Even the values written past the ends finish exactly at the span ends, so they were
            // held to them.
            EXPECT_FLOAT_EQ(least, top);
            EXPECT_FLOAT_EQ(most, bottom);
        }
    }
}

TEST_F(ShipHullTest, HullWithoutTargetsGetsOneAtItsCentre)
{
    // With no [targets] section, the hull gets a single aim point at its centre, with no
    // rectangle.
    SIM_ShipHull* h = ReadHull(kConfig);
    ASSERT_EQ(h->GetTargets().size(), 1u);
    EXPECT_FLOAT_EQ(h->GetTargets()[0].x, 0.0f);
    EXPECT_FALSE(h->GetTargets()[0].hasRect);
}

TEST_F(ShipHullTest, BonusesAddUpByKind)
{
    const int before = Errors();
    SIM_ShipHull* h = ReadHull(std::string(kConfig) +
                               "[bonuses]\n0 = SHIELDBOOST,0.1\n1 = SHIELDBOOST,0.15\n2 = COSTBOOST,-0.2\n"
                               "3 = WARPBOOST,5\n");
    ASSERT_EQ(h->GetBonuses().size(), 4u);
    // WARPBOOST is not a known kind. Its line is kept as kind 6 and reported, but its value 5
    // counts toward no total.
    EXPECT_GT(Errors(), before);
    EXPECT_FLOAT_EQ(h->GetBonusTotal(SIM_ShipHull::SHIELDBOOST), 0.25f);
    EXPECT_FLOAT_EQ(h->GetBonusTotal(SIM_ShipHull::COSTBOOST), -0.2f);
    EXPECT_FLOAT_EQ(h->GetBonusTotal(SIM_ShipHull::ARMOURBOOST), 0.0f);
    EXPECT_FLOAT_EQ(h->GetBonusTotal(6), 0.0f);
    // ApplyBonus multiplies by one plus the kind's total: 100 x (1 + 0.25) = 125.
    EXPECT_FLOAT_EQ(h->ApplyBonus(SIM_ShipHull::SHIELDBOOST, 100.0f), 125.0f);
    EXPECT_EQ(h->GetBonuses()[3].kind, 6);
    // The unknown kind has an empty description.
    EXPECT_EQ(h->GetBonusDescription(h->GetBonuses()[3]), "");
    // No string table loaded: the key stands in for its text.
    const std::string desc = h->GetBonusDescription({SIM_ShipHull::SHIELDBOOST, 0.25f});
    // The total 0.25 shows as two blanks and "25%", which close the text.
    EXPECT_NE(desc.find("  25%"), std::string::npos);
    EXPECT_EQ(desc.size(), desc.find("  25%") + 5);
}

TEST_F(ShipHullTest, EffectSectionsAreKeptRaw)
{
    // Effect sections keep each value as text without parsing it. The empty line "1 =" is dropped,
    // and a section that is absent gives an empty list.
    SIM_ShipHull* h = ReadHull(std::string(kConfig) +
                               "[engineglows]\n0 = 128,230,1.5,ENGINE_GLOW_BLUE\n1 =\n[explosions]\n0 = a,b\n"
                               "[hulks]\n0 = 0,0,128,128\n");
    ASSERT_EQ(h->GetEngineGlows().size(), 1u);
    // The stored value is the text after "= ", with the blank around the sign dropped.
    EXPECT_EQ(h->GetEngineGlows()[0], "128,230,1.5,ENGINE_GLOW_BLUE");
    EXPECT_EQ(h->GetExplosions().size(), 1u);
    EXPECT_EQ(h->GetHulks().size(), 1u);
    EXPECT_TRUE(h->GetContrails().empty());
}

// Band lines are on a grid twice as fine as the rest: points become
// fractions of the hull centred on 0, the width a fraction, the angle stays.
TEST_F(ShipHullTest, BandLinesReadAsFractionsOfTheHull)
{
    // Tractor-beam lines come back from GetBands; the middle line has no value.
    SIM_ShipHull* h = ReadHull(std::string(kConfig) + "[tractorbeams]\n0 = 150,300,362,300,28,0\n1 =\n"
                                                      "2 = 256,0,256,512,51.2,90\n");
    const std::vector<SIM_ShipHull::Band> bands = h->GetBands();
    ASSERT_EQ(bands.size(), 2u) << "an empty line is no band";
    // 150 / 512 - 0.5; every point is converted the same way.
    EXPECT_FLOAT_EQ(bands[0].x1, 150.0f / 512.0f - 0.5f);
    EXPECT_FLOAT_EQ(bands[0].y1, 300.0f / 512.0f - 0.5f);
    EXPECT_FLOAT_EQ(bands[0].x2, 362.0f / 512.0f - 0.5f);
    EXPECT_FLOAT_EQ(bands[0].y2, 300.0f / 512.0f - 0.5f);
    EXPECT_FLOAT_EQ(bands[0].width, 28.0f / 512.0f);
    EXPECT_FLOAT_EQ(bands[0].angle, 0.0f);
    // 256 / 512 - 0.5 = 0. Grid rows 0 and 512 become -0.5 and 0.5, and the width 51.2 / 512 =
    // 0.1.
    EXPECT_FLOAT_EQ(bands[1].x1, 0.0f);
    EXPECT_FLOAT_EQ(bands[1].y1, -0.5f);
    EXPECT_FLOAT_EQ(bands[1].y2, 0.5f);
    EXPECT_FLOAT_EQ(bands[1].width, 0.1f);
    EXPECT_FLOAT_EQ(bands[1].angle, 90.0f);
}

TEST_F(ShipHullTest, UnknownClassRejectsTheHull)
{
    const int before = Errors();
    std::string text = kConfig;
    // Class names match case-sensitively: "Frigate" fails the whole read and is reported.
    text.replace(text.find("frigate"), 7, "Frigate");
    ReadHull(text);
    EXPECT_FALSE(lastRead);
    EXPECT_GT(Errors(), before);
}

// Find loads the hull files under data/hulls, relative to the working directory, on first use;
// ScopedChdir points that at the temp dir. b.txt, renamed x and given classname battleship, is
// rejected, so only a.txt is in the list.
TEST_F(ShipHullTest, LoadAllSkipsBadHullsAndFindsByRace)
{
    dir.Write("data/hulls/fed/a.txt", kConfig);
    std::string bad = kConfig;
    // The rename lets a lookup of x show whether the rejected file got into the list.
    bad.replace(bad.find("name = h"), 8, "name = x");
    bad.replace(bad.find("frigate"), 7, "battleship");
    dir.Write("data/hulls/fed/b.txt", bad);
    ScopedChdir cd(dir.Path());
    SIM_ShipHull* h = SIM_ShipHull::Find("h");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SIM_ShipHull::GetList().size(), 1u);
    EXPECT_EQ(SIM_ShipHull::Find("x"), nullptr);
    // FindFirstForRace matches the racename key; no hull here has the race korrath.
    EXPECT_EQ(SIM_ShipHull::FindFirstForRace("federation"), h);
    EXPECT_EQ(SIM_ShipHull::FindFirstForRace("korrath"), nullptr);
}

TEST_F(ShipHullTest, AGarbageHullIsReportedInOneLineNamingFileAndKeys)
{
    ScopedErrorLog log;
    // Bytes that form no config at all fail the read. The log gets one line naming the file and
    // each missing key in order, one "hull ignored" line, and no assertion.
    ReadHull(std::string("\x89PNG\r\n\x1a\n\x01\x02 = \xff\n", 15));
    EXPECT_FALSE(lastRead);
    const std::string path = dir.File("hull.txt");
    EXPECT_EQ(log.Count(path + " [config]: no name, guiname, sprite, damagetexture, racename, classname"), 1);
    EXPECT_EQ(log.Count("Assertion failure"), 0);
    EXPECT_EQ(log.Count("hull ignored"), 1);

    // A hull with all its keys says nothing.
    ReadHull(kConfig);
    EXPECT_TRUE(lastRead);
    // The good read adds no line, so the two lines are still only those from the bad file.
    EXPECT_EQ(log.Lines(), 2);
}

// A hull is at least a pixel wide and high at zoom 1: a size of 0 is drawn
// as nothing, gives its shield no room and puts every aim point on one
// point. 0 is held to 1 and told; 1 itself says nothing; a hull without its
// size is told and takes the least.
TEST_F(ShipHullTest, AHullIsAtLeastOneUnitWideAndHigh)
{
    // A config without width or height, so each block adds its own.
    const std::string base = "[config]\nname = h\nguiname = HULL_H\nsprite = h.dds\ndamagetexture = hd.dds\n"
                             "racename = federation\nclassname = frigate\ncost = 300\n";
    const std::string path = dir.File("hull.txt");
    {
        ScopedErrorLog log;
        SIM_ShipHull* h = ReadHull(base + "width = 0\nheight = 0\n");
        EXPECT_FLOAT_EQ(h->GetWidth(), SIM_ShipHull::kMinSize);
        EXPECT_FLOAT_EQ(h->GetHeight(), SIM_ShipHull::kMinSize);
        // Both zeros are told in one line that gives the range 1..16384 and the value used.
        EXPECT_EQ(log.Count(path + " [config]: 2 values outside what they mean, held to it: width = 0 (out of range "
                                   "1..16384, 1 used); height = 0 (out of range 1..16384, 1 used)"),
                  1)
            << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
    }
    {
        ScopedErrorLog log;
        // 1 is the least allowed size and passes without a word.
        SIM_ShipHull* h = ReadHull(base + "width = 1\nheight = 1\n");
        EXPECT_FLOAT_EQ(h->GetWidth(), 1.0f);
        EXPECT_EQ(log.Lines(), 0) << log.Text();
    }
    {
        ScopedErrorLog log;
        // With neither key given, one "no width, height" line is logged and both sizes are
        // kMinSize.
        SIM_ShipHull* h = ReadHull(base);
        EXPECT_FLOAT_EQ(h->GetWidth(), SIM_ShipHull::kMinSize);
        EXPECT_FLOAT_EQ(h->GetHeight(), SIM_ShipHull::kMinSize);
        EXPECT_EQ(log.Count(path + " [config]: no width, height"), 1) << log.Text();
    }
}

// A slot and its turret points lie on the hull's 0..256 grid: 0 and 256 are
// its edges and stay, a hair past either is held to the edge and told in
// one line naming the file and the slot.
TEST_F(ShipHullTest, ASlotStaysOnItsHullAndIsToldWhereItWasMoved)
{
    ScopedErrorLog log;
    // Slot 0 and its turret point sit on the grid edges; slot 1 and its turret point are half a
    // unit past them.
    SIM_ShipHull* h = ReadHull(std::string(kConfig) + "[slots]\n0 = 0,256,TURRET,0-256\n"
                                                      "1 = -0.5,256.5,TURRET,256.5--0.5\n");
    ASSERT_EQ(h->GetSlotCount(), 2);
    const auto& s = h->GetSlots();
    EXPECT_FLOAT_EQ(s[0].x, -50.0f);
    // 0,256 gives x = (0 - 128) / 256 x 100 = -50 and y = (256 - 128) / 256 x 100 = 50.
    EXPECT_FLOAT_EQ(s[0].y, 50.0f);
    EXPECT_FLOAT_EQ(s[1].x, s[0].x);
    EXPECT_FLOAT_EQ(s[1].y, s[0].y);
    ASSERT_EQ(s[1].turretPoints.size(), 1u);
    EXPECT_FLOAT_EQ(s[1].turretPoints[0].x, 50.0f);
    // "256.5--0.5" is 256.5 and -0.5, held to 256 and 0: x = 128 / 256 x 100 = 50, and y = -128 /
    // 256 x 50 = -25.
    EXPECT_FLOAT_EQ(s[1].turretPoints[0].y, -25.0f);
    const std::string path = dir.File("hull.txt");
    // All four moves share one line, each named by its slot number and coordinate.
    EXPECT_EQ(log.Count(path + " [slots]: 4 values outside what they mean, held to it: "), 1) << log.Text();
    for (const char* told : {"1 x = -0.5 (out of range 0..256, 0 used)", "1 y = 256.5 (out of range 0..256, 256 used)",
                             "1 turret x = 256.5 (out of range 0..256, 256 used)",
                             "1 turret y = -0.5 (out of range 0..256, 0 used)"})
        EXPECT_EQ(log.Count(told), 1) << told << "\n" << log.Text();
    EXPECT_EQ(log.Lines(), 1) << log.Text();
}

// Each list section holds 64 lines: 64 are read without a word, the 65th is
// left out and told once with the file, the section and the count.
TEST_F(ShipHullTest, EachListSectionHoldsSixtyFourLinesAndToldPastThem)
{
    // One valid line for each section, repeated to reach the count.
    const std::pair<const char*, const char*> sections[] = {{"slots", "128,128,STANDARD"},
                                                            {"explosions", "0,128,128,EXP_SMALL"},
                                                            {"runninglights", "128,128,500,8,0"},
                                                            {"contrails", "128,128,20,500,4,4"}};
    for (const auto& [section, line] : sections) {
        SCOPED_TRACE(section);
        // Captures copies so each call writes count numbered lines under the section header.
        auto lines = [line = std::string(line), section = section](size_t count) {
            std::string text = std::string("[") + section + "]\n";
            for (size_t i = 0; i < count; ++i)
                text += std::to_string(i) + " = " + line + "\n";
            return text;
        };
        ScopedErrorLog log;
        // Exactly kMaxHullLines lines are accepted with no log line.
        SIM_ShipHull* atMost = ReadHull(std::string(kConfig) + lines(SIM_ShipHull::kMaxHullLines));
        ASSERT_TRUE(lastRead);
        EXPECT_EQ(log.Lines(), 0) << log.Text();
        // Picks the getter that matches the section.
        const size_t kept = std::string(section) == "slots"        ? atMost->GetSlots().size()
                            : std::string(section) == "explosions" ? atMost->GetExplosions().size()
                            : std::string(section) == "contrails"  ? atMost->GetContrails().size()
                                                                   : atMost->GetRunningLights().size();
        EXPECT_EQ(kept, SIM_ShipHull::kMaxHullLines);
        delete atMost;
        // One line more is logged once, with the section and both counts. The log spans both
        // reads, so a total of one line also proves the first read logged nothing.
        SIM_ShipHull* past = ReadHull(std::string(kConfig) + lines(SIM_ShipHull::kMaxHullLines + 1));
        EXPECT_EQ(log.Count(dir.File("hull.txt") + " [" + section + "]: 65 lines, the first 64 read (a hull holds at most 64)"),
                  1)
            << log.Text();
        EXPECT_EQ(log.Lines(), 1) << log.Text();
        delete past;
    }
}
