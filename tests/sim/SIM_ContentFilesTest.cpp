/*
 * Tests the bounding of numbers read from content files. BoundContentNumbers checks an ini section
 * against a table of keys, each with a kind (number, whole number, list of numbers, text) and a
 * range. It rewrites each value outside what it means in place, returns how many it changed, and
 * reports a whole section in one log line, including keys it does not know and keys given twice.
 * BoundContentValue does the same for one value outside an ini section, and ContentHold gathers
 * many values, names the first few and counts the rest in a single line.
 */
#include "sim/SIM_ContentFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GIniFile.h"
#include "support/ErrorLog.h"

namespace {
// The file name is set so every log line starts "m.txt [config]", which the expected strings
// depend on.
GIniFile Section(const std::string& lines)
{
    GIniFile ini;
    ini.LoadFromText("config", "[config]\n" + lines);
    ini.SetFileName("m.txt");
    return ini;
}

// One key per test case. Most take 0..1000000; offset and under are signed, share is 0..1, count
// and half must be whole numbers in 0..96, zone is a comma list, and name and description are
// texts that are never bounded.
const ContentKey kTable[] = {
    NumberKey("zero", 0, 1000000),   NumberKey("top", 0, 1000000),      NumberKey("tiny", 0, 1000000),
    NumberKey("over", 0, 1000000),   NumberKey("wide", 0, 1000000),     NumberKey("beyond", 0, 1000000),
    NumberKey("low", 0, 1000000),    NumberKey("minus", 0, 1000000),    NumberKey("nan", 0, 1000000),
    NumberKey("inf", 0, 1000000),    NumberKey("stray", 0, 1000000),    NumberKey("offset", -1000000, 1000000),
    NumberKey("under", -1000000, 1000000), NumberKey("share", 0, 1),   WholeKey("count", 0, 96),
    WholeKey("half", 0, 96),         NumbersKey("zone", 0, 100000),     TextKey("description"),
    TextKey("name"),                 NumberKey("cost", 0, 1000000),     NumberKey("range", 0, 1000000),
    NumberKey("word", 0, 1000000),
};
} // namespace

TEST(ContentNumbers, EachNumberIsHeldToWhatItMeansAtItsBoundsInOneLine)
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
                           "under = -1000001\n"
                           "share = 1\n"
                           "count = 97\n"
                           "half = 2.5\n"
                           "zone = 100, -7 ,100001,50\n"
                           "word = many\n");
    // The 15 are tiny, over, wide, beyond, low, minus, nan, inf, stray, under, count, half, two
    // fields of zone, and word. Word is counted too, though it is emptied rather than held.
    EXPECT_EQ(BoundContentNumbers(ini, kTable), 15u);
    // Held values go to the nearer bound (1e39 to 1000000), NaN and infinities become 0, "-5abc"
    // is taken as below range, 2.5 drops to 2, and a word is emptied.
    const std::pair<const char*, const char*> expected[] = {
        {"zero", "0"},          {"top", "1000000"},     {"tiny", "0"},     {"over", "1000000"},
        {"wide", "1000000"},    {"beyond", "1000000"},  {"low", "0"},      {"minus", "0"},
        {"nan", "0"},           {"inf", "0"},           {"stray", "0"},    {"offset", "-1000000"},
        {"under", "-1000000"},  {"share", "1"},         {"count", "96"},   {"half", "2"},
        {"zone", "100,0,100000,50"}, {"word", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_STREQ(ini.GetString(key), value) << key;
    // One line for the file, naming each key moved with what was used.
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_EQ(log.Count("m.txt [config]: 15 values outside what they mean, held to it: "), 1);
    for (const char* told : {"tiny = -0.0001 (out of range 0..1000000, 0 used)",
                             "over = 1000000.5 (out of range 0..1000000, 1000000 used)",
                             "wide = 1e30 (out of range 0..1000000, 1000000 used)",
                             "beyond = 1e39 (out of range 0..1000000, 1000000 used)",
                             "low = -2147483648 (out of range 0..1000000, 0 used)",
                             "minus = -1 (out of range 0..1000000, 0 used)",
                             "nan = nan (not a finite number, 0 used)",
                             "inf = -inf (not a finite number, 0 used)",
                             "stray = -5abc (out of range 0..1000000, 0 used)",
                             "under = -1000001 (out of range -1000000..1000000, -1000000 used)",
                             "count = 97 (out of range 0..96, 96 used)",
                             "half = 2.5 (not a whole number, 2 used)",
                             "zone (field 2) = -7 (out of range 0..100000, 0 used)",
                             "zone (field 3) = 100001 (out of range 0..100000, 100000 used)"})
        EXPECT_EQ(log.Count(told), 1) << told;
    // None of the values already in range may appear in the log.
    for (const char* kept : {"zero =", "top =", "offset = -1000000 ", "share =", "zone (field 1)", "zone (field 4)"})
        EXPECT_EQ(log.Count(kept), 0) << kept;
    EXPECT_EQ(log.Count("word = many (not a number, the default used)"), 1);
    // The bounded text is written back into the ini, so a later GetFloat reads the held value, not
    // the original.
    EXPECT_FLOAT_EQ(ini.GetFloat("over", 5.0f), 1e6f) << "a later read takes the bounded value";
    EXPECT_FLOAT_EQ(ini.GetFloat("word", 5.0f), 5.0f) << "a word reads as the reader's default";

    // Once bounded, a second pass (a reload of the same section) has nothing left to tell.
    EXPECT_EQ(BoundContentNumbers(ini, kTable), 0u);
    EXPECT_EQ(log.Lines(), 1);
}

TEST(ContentNumbers, ABlankPriceIsToldAndReadsZeroAnotherBlankIsTheDefault)
{
    ScopedErrorLog log;
    GIniFile ini = Section("cost =\nrange =\n");
    // The blank cost is the only change: it becomes "0", while the blank range is left as "" and
    // so reads as the caller's default.
    EXPECT_EQ(BoundContentNumbers(ini, kTable), 1u);
    EXPECT_STREQ(ini.GetString("cost"), "0");
    EXPECT_STREQ(ini.GetString("range"), "");
    EXPECT_EQ(log.Count("m.txt [config]: 1 values outside what they mean, held to it: cost =  (not a number, 0 used)"),
              1);
    EXPECT_EQ(log.Lines(), 1) << "another blank stands as it is";
    EXPECT_EQ(BoundContentNumbers(ini, kTable), 0u);
    EXPECT_EQ(log.Lines(), 1);
}

// A text that begins with a number is no number: only the table's numbers
// are held, every other value stays byte for byte.
TEST(ContentNumbers, TextsAndKeysTheTableDoesNotListStandAsTheyAre)
{
    ScopedErrorLog log;
    GIniFile ini = Section("name = -5\n"
                           "description = -15 percent slower turns\n"
                           "extra = -9\n"
                           "another = 1e30\n"
                           "cost = 5\n"
                           "cost = -5\n");
    // Nothing is changed. Name and description are text keys, extra and another are not in the
    // table, and the second cost is not read, so its -5 is neither bounded nor used.
    EXPECT_EQ(BoundContentNumbers(ini, kTable), 0u);
    EXPECT_STREQ(ini.GetString("name"), "-5");
    EXPECT_STREQ(ini.GetString("description"), "-15 percent slower turns");
    EXPECT_STREQ(ini.GetString("extra"), "-9");
    EXPECT_STREQ(ini.GetString("another"), "1e30");
    // Only the first of two repeated keys is read, so 5 and not -5.
    EXPECT_FLOAT_EQ(ini.GetFloat("cost", 0.0f), 5.0f);
    // The unknown and the repeated, in one line with their counts.
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    // Three keys: "extra" and "another" are unknown, and "cost" is repeated.
    EXPECT_EQ(log.Count("m.txt [config]: 3 keys not read, left out: 2 the game does not know (the first: \"extra\"), "
                        "1 given again after their first, which alone is read (the first: \"cost\")"),
              1)
        << log.Text();

    // A reader that keeps what it does not know says so; one that reads
    // further keys of its own names them.
    GIniFile kept = Section("name = x\nextra = 1\nmine = 2\n");
    // The predicate claims "mine" as the reader's own key, so only "extra" is told, and KEPT words
    // the line as kept rather than left out.
    BoundContentNumbers(kept, kTable, [](const std::string& key) { return key == "mine"; }, UnknownKeys::KEPT);
    EXPECT_EQ(log.Count("m.txt [config]: 1 keys not read, kept as they stand: 1 the game does not know (the first: "
                        "\"extra\")"),
              1)
        << log.Text();

    // One value outside an ini section, told with its place.
    std::string field = "-2147483648";
    // Returns true when it changed the value; the label given here takes the place of the file and
    // section in the log line.
    EXPECT_TRUE(BoundContentValue("data/behaviors.csv [X]", "min 1", field, false));
    EXPECT_EQ(field, "0");
    EXPECT_EQ(log.Count("data/behaviors.csv [X]: 1 values outside what they mean, held to it: min 1 = -2147483648 "
                        "(out of range 0..1000000, 0 used)"),
              1);
    field = "1500.0";
    // An in-range value is left byte for byte, with no reformatting of "1500.0" to "1500".
    EXPECT_FALSE(BoundContentValue("data/behaviors.csv [X]", "max 2", field, false));
    EXPECT_EQ(field, "1500.0");
}

TEST(ContentNumbers, AListsLineNamesItsFirstValuesAndCountsTheRest)
{
    ScopedErrorLog log;
    // A limit of 2 means the line names the first two values and counts the other three as "and 3
    // more".
    ContentHold hold("h.txt [slots]", 2);
    for (int i = 0; i < 5; ++i) {
        float place = 300.0f + static_cast<float>(i);
        // Each value from 300 to 304 lies above 256, so it is held to 256 and Hold returns true.
        EXPECT_TRUE(hold.Hold(std::to_string(i) + " x", place, 0, 256));
        EXPECT_EQ(place, 256.0f);
    }
    float inside = 256.0f;
    // A value already at the bound is inside the range: nothing changes and it is not counted.
    EXPECT_FALSE(hold.Hold("5 x", inside, 0, 256));
    // Nothing is logged until Tell, which writes the gathered values as one line.
    hold.Tell();
    EXPECT_EQ(log.Count("h.txt [slots]: 5 values outside what they mean, held to it: 0 x = 300 (out of range 0..256, "
                        "256 used); 1 x = 301 (out of range 0..256, 256 used); and 3 more"),
              1)
        << log.Text();
}
