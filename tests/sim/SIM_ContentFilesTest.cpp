#include "sim/SIM_ContentFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GIniFile.h"
#include "support/ErrorLog.h"

namespace {
GIniFile Section(const std::string& lines)
{
    GIniFile ini;
    ini.LoadFromText("config", "[config]\n" + lines);
    ini.SetFileName("m.txt");
    return ini;
}
} // namespace

TEST(ContentNumbers, EachNumberIsHeldToWhatItMeansAtItsBounds)
{
    ScopedErrorLog log;
    GIniFile ini = Section("zero = 0\n"
                           "top = 1000000\n"
                           "tiny = -0.0001\n"
                           "over = 1000000.5\n"
                           "wide = 1e30\n"
                           "beyond = 1e39\n"
                           "low = -2147483648\n"
                           "minus = -1\n"
                           "nan = nan\n"
                           "inf = -inf\n"
                           "stray = -5abc\n"
                           "offset = -1000000\n"
                           "under = -1000001\n");
    EXPECT_EQ(BoundContentNumbers(ini, {{"offset", "under"}, {}}), 10u);
    const std::pair<const char*, const char*> expected[] = {
        {"zero", "0"},    {"top", "1000000"},   {"tiny", "0"},   {"over", "1000000"},   {"wide", "1000000"},
        {"beyond", "1000000"},  {"low", "0"},         {"minus", "0"},  {"nan", "0"},          {"inf", "0"},
        {"stray", "0"},   {"offset", "-1000000"}, {"under", "-1000000"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_STREQ(ini.GetString(key), value) << key;
    EXPECT_EQ(log.Count("m.txt [config] low = -2147483648: out of range 0..1000000, 0 used"), 1);
    EXPECT_EQ(log.Count("m.txt [config] wide = 1e30: out of range 0..1000000, 1000000 used"), 1);
    EXPECT_EQ(log.Count("m.txt [config] tiny = -0.0001: out of range"), 1);
    EXPECT_EQ(log.Count("m.txt [config] nan = nan: not a finite number, 0 used"), 1);
    EXPECT_EQ(log.Count("m.txt [config] beyond = 1e39: out of range 0..1000000, 1000000 used"), 1);
    EXPECT_EQ(log.Count("m.txt [config] under = -1000001: out of range -1000000..1000000, -1000000 used"), 1);
    EXPECT_EQ(log.Count("zero ="), 0);
    EXPECT_EQ(log.Count("top ="), 0);
    EXPECT_EQ(log.Count("offset ="), 0);
    EXPECT_EQ(log.Lines(), 10);
    EXPECT_FLOAT_EQ(ini.GetFloat("over", 5.0f), 1e6f) << "a later read takes the bounded value";

    // Once bounded, a second pass (a reload of the same section) has nothing left to tell.
    EXPECT_EQ(BoundContentNumbers(ini, {{"offset", "under"}, {}}), 0u);
    EXPECT_EQ(log.Lines(), 10);
}

TEST(ContentNumbers, ABlankPriceIsToldOnceAndReadsZero)
{
    ScopedErrorLog log;
    GIniFile ini = Section("cost =\nrange =\n");
    EXPECT_EQ(BoundContentNumbers(ini), 1u);
    EXPECT_STREQ(ini.GetString("cost"), "0");
    EXPECT_EQ(log.Count("m.txt [config] cost = : not a number, 0 used"), 1);
    EXPECT_EQ(log.Lines(), 1) << "another blank stands as it is";
    EXPECT_EQ(BoundContentNumbers(ini), 0u);
    EXPECT_EQ(log.Lines(), 1);
}

TEST(ContentNumbers, TextsListsNamesAndUncheckedKeysStandAsTheyAre)
{
    ScopedErrorLog log;
    GIniFile ini = Section("name = -5\n"
                           "guiname = -7\n"
                           "sound = -1.ogg\n"
                           "texture = data/-2.dds\n"
                           "slot = -128,60,STANDARD\n"
                           "classname = SIM_BeamWeaponModule\n"
                           "icon = infrared.dds\n"
                           "warhead = nanite\n"
                           "style = inferno\n"
                           "blank =\n"
                           "extra = -9\n"
                           "read = -9\n");
    EXPECT_EQ(BoundContentNumbers(ini, {{}, {"read"}}), 1u);
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"name", "-5"},
             {"guiname", "-7"},
             {"sound", "-1.ogg"},
             {"texture", "data/-2.dds"},
             {"slot", "-128,60,STANDARD"},
             {"classname", "SIM_BeamWeaponModule"},
             {"icon", "infrared.dds"},
             {"warhead", "nanite"},
             {"style", "inferno"},
             {"blank", ""},
             {"extra", "-9"},
             {"read", "0"}})
        EXPECT_STREQ(ini.GetString(key), value) << key;
    EXPECT_EQ(log.Lines(), 1);

    // One value outside an ini section, told with its place.
    std::string field = "-2147483648";
    EXPECT_TRUE(BoundContentValue("data/behaviors.csv [X]", "min 1", field, false));
    EXPECT_EQ(field, "0");
    EXPECT_EQ(log.Count("data/behaviors.csv [X] min 1 = -2147483648: out of range 0..1000000, 0 used"), 1);
    field = "1500.0";
    EXPECT_FALSE(BoundContentValue("data/behaviors.csv [X]", "max 2", field, false));
    EXPECT_EQ(field, "1500.0");
}
