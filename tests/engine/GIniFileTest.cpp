#include "engine/GIniFile.h"
#include "engine/GTokenizer.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(GIniFile, ReadsOnlyTheExactSection)
{
    TempDir dir;
    std::string path = dir.Write("a.ini", "[Section]\nx = 1\n[ship]   \n  name   =   some value  \nspeed=\nflag\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("section", path.c_str()));
    EXPECT_EQ(ini.GetEntryCount(), 0u);
    ASSERT_TRUE(ini.Load("ship", path.c_str()));
    EXPECT_STREQ(ini.GetString("name"), "some value");
    EXPECT_TRUE(ini.HasKey("speed"));
    EXPECT_STREQ(ini.GetString("speed"), "");
    EXPECT_TRUE(ini.HasKey("flag"));
    EXPECT_EQ(ini.SaveToText(), "[ship]\nname = some value\nspeed\nflag\n\n");
}

#include "engine/GRandom.h"
#include "engine/GSafeFile.h"

#include <climits>
#include <set>

namespace {
GIniFile FromText(const char* section, const std::string& text)
{
    GIniFile ini;
    ini.LoadFromText(section, text);
    return ini;
}
} // namespace

TEST(GIniFile, LoadReportsOnlyAnUnopenableFileAsFailure)
{
    TempDir dir;
    GIniFile ini;
    EXPECT_FALSE(ini.Load("s", dir.File("missing.ini").c_str()));
    EXPECT_TRUE(ini.Load("s", dir.Write("empty.ini", "").c_str()));
    EXPECT_EQ(ini.GetEntryCount(), 0u);
    EXPECT_TRUE(ini.Load("absent", dir.Write("other.ini", "[s]\na=1\n").c_str()));
    EXPECT_EQ(ini.GetEntryCount(), 0u);
    EXPECT_EQ(ini.GetFileName(), dir.File("other.ini"));
    EXPECT_EQ(ini.GetSection(), "absent");
}

TEST(GIniFile, LoadReplacesThePreviousContents)
{
    TempDir dir;
    std::string path = dir.Write("a.ini", "[one]\na=1\n[two]\nb=2\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("one", path.c_str()));
    ASSERT_TRUE(ini.Load("two", path.c_str()));
    EXPECT_FALSE(ini.HasKey("a"));
    EXPECT_EQ(ini.GetInt("b"), 2);
}

TEST(GIniFile, QuotedValuesKeepTheirBlanksAndDropTheRest)
{
    GIniFile ini = FromText("s", "[s]\nname = \"  padded  \" trailing words\nopen = \"never closed  \nplain = a \"b\" c\n");
    EXPECT_STREQ(ini.GetString("name"), "  padded  ");
    EXPECT_STREQ(ini.GetString("open"), "never closed");
    EXPECT_STREQ(ini.GetString("plain"), "a \"b\" c");
}

TEST(GIniFile, CommentKeysAddNothing)
{
    GIniFile ini = FromText("s", "[s]\n// note = x\n/flag\nreal = 1\n");
    EXPECT_EQ(ini.GetEntryCount(), 1u);
    EXPECT_FALSE(ini.HasKey("// note"));
    ini.Set("/direct", "x");
    EXPECT_EQ(ini.GetEntryCount(), 1u);
}

TEST(GIniFile, DuplicateKeysKeepBothAndFindTheFirst)
{
    GIniFile ini = FromText("s", "[s]\nk = first\nk = second\n");
    EXPECT_STREQ(ini.GetString("k"), "first");
    EXPECT_EQ(ini.SaveToText(), "[s]\nk = first\nk = second\n\n");
    ini.Set("k", "third");
    EXPECT_STREQ(ini.GetString("k"), "first");
    EXPECT_EQ(ini.GetEntryCount(), 3u);
}

TEST(GIniFile, KeysAreCaseSensitive)
{
    GIniFile ini = FromText("s", "[s]\nSpeed = 3\n");
    EXPECT_FALSE(ini.HasKey("speed"));
    EXPECT_STREQ(ini.GetString("speed"), "");
    EXPECT_EQ(ini.GetInt("Speed"), 3);
}

TEST(GIniFile, NumbersTakeTheLongestValidLeadingPart)
{
    GIniFile ini = FromText("s", "[s]\nf = 3.5abc\nbad = abc\nempty =\nneg = -12.25\ni = 42x\nexp = 1e3\n");
    EXPECT_FLOAT_EQ(ini.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("empty", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("f", 0.0f), 3.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("bad", 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("neg", 0.0f), -12.25f);
    EXPECT_FLOAT_EQ(ini.GetFloat("exp", 0.0f), 1000.0f);
    EXPECT_EQ(ini.GetInt("empty"), 0);
    EXPECT_EQ(ini.GetInt("missing"), 0);
    EXPECT_EQ(ini.GetInt("i"), 42);
    EXPECT_EQ(ini.GetInt("f"), 3);
    EXPECT_EQ(ini.GetInt("bad"), 0);
}

TEST(GIniFile, LongNumericValuesConvertWithoutALengthLimit)
{
    std::string zeros(100, '0');
    GIniFile ini = FromText("s", "[s]\nf = " + zeros + "1.5\ni = " + zeros + "17\nhuge = 99999999999999999999\n");
    EXPECT_FLOAT_EQ(ini.GetFloat("f", 0.0f), 1.5f);
    EXPECT_EQ(ini.GetInt("i"), 17);
    EXPECT_EQ(ini.GetInt("huge"), 2147483647); // and logged, as below
}

TEST(GIniFile, KeysAndValuesAreBounded)
{
    std::string longKey(400, 'k');
    std::string longValue(5000, 'v');
    GIniFile ini = FromText("s", "[s]\n" + longKey + " = " + longValue + "\n");
    ASSERT_EQ(ini.GetEntryCount(), 1u);
    EXPECT_EQ(ini.GetKeyAt(0).size(), GIniFile::kMaxKey);
    EXPECT_EQ(ini.GetValueAt(0).size(), GIniFile::kMaxValue);
    EXPECT_STREQ(ini.GetString(longKey.substr(0, GIniFile::kMaxKey).c_str()), longValue.substr(0, 2047).c_str());
}

TEST(GIniFile, SectionThatOccursTwiceIsReadTwiceInFileOrder)
{
    GIniFile ini = FromText("s", "[s]\na = 1\n[t]\nb = 2\n[s]\nc = 3\n");
    ASSERT_EQ(ini.GetEntryCount(), 2u);
    EXPECT_EQ(ini.GetKeyAt(0), "a");
    EXPECT_EQ(ini.GetKeyAt(1), "c");
    EXPECT_FALSE(ini.HasKey("b"));
}

TEST(GIniFile, WindowsLineEndsAndMissingFinalLineEnd)
{
    GIniFile ini = FromText("ship", "[ship]\r\nname = Arrow \r\nflag\r\nlast = end");
    EXPECT_STREQ(ini.GetString("name"), "Arrow");
    EXPECT_TRUE(ini.HasKey("flag"));
    EXPECT_STREQ(ini.GetString("last"), "end");
}

TEST(GIniFile, ValueKeepsLaterEqualsSigns)
{
    GIniFile ini = FromText("s", "[s]\nformula = a=b=c\n=orphan\n");
    EXPECT_STREQ(ini.GetString("formula"), "a=b=c");
    EXPECT_EQ(ini.GetEntryCount(), 1u); // an empty key is not kept
}

TEST(GIniFile, NulByteEndsItsLine)
{
    std::string text = "[s]\nk = ab";
    text += '\0';
    text += "cd\nnext = 1\n";
    GIniFile ini = FromText("s", text);
    EXPECT_STREQ(ini.GetString("k"), "ab");
    EXPECT_EQ(ini.GetInt("next"), 1);
}

TEST(GIniFile, CursorWalksEntriesAndResetsOnLoad)
{
    GIniFile ini = FromText("s", "[s]\na = 1\nb\n");
    std::string key, value;
    ASSERT_TRUE(ini.GetNextEntry(key, value));
    EXPECT_EQ(key, "a");
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(ini.GetNextValue(value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(ini.GetNextEntry(key, value));
    EXPECT_EQ(key, "");
    EXPECT_EQ(value, "");
    EXPECT_FALSE(ini.GetNextValue(value));
    ini.LoadFromText("s", "[s]\nz = 9\n");
    ASSERT_TRUE(ini.GetNextValue(value));
    EXPECT_EQ(value, "9");
}

TEST(GIniFile, RandomValueComesFromTheEntries)
{
    GIniFile empty;
    EXPECT_EQ(empty.GetRandomValue(), "");
    GIniFile ini = FromText("names", "[names]\na = Alpha\nb = Beta\nc = Gamma\n");
    QlmSrand(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(ini.GetRandomValue());
    EXPECT_EQ(seen, (std::set<std::string>{"Alpha", "Beta", "Gamma"}));
}

TEST(GIniFile, SetRectAndSaveThroughAFile)
{
    TempDir dir;
    GIniFile ini;
    ini.SetSection("window");
    ini.SetRect("rect", -1, 2, 300, 400);
    ini.SetString("title", "Fleet");
    ini.Set("empty", "");
    EXPECT_STREQ(ini.GetString("rect"), "-1,2,300,400");
    std::string path = dir.File("w.ini");
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ini.Save(f);
    fclose(f);
    EXPECT_EQ(dir.Read("w.ini"), "[window]\nrect = -1,2,300,400\ntitle = Fleet\nempty\n\n");

    GSafeFile safe(dir.File("safe.ini"));
    ini.Save(safe);
    ASSERT_TRUE(safe.Commit());
    GIniFile back;
    ASSERT_TRUE(back.Load("window", dir.File("safe.ini").c_str()));
    EXPECT_STREQ(back.GetString("title"), "Fleet");
    EXPECT_TRUE(back.HasKey("empty"));
}

TEST(GIniFile, ClearEmptiesTheList)
{
    GIniFile ini = FromText("s", "[s]\na = 1\n");
    ini.Clear();
    EXPECT_EQ(ini.GetEntryCount(), 0u);
    EXPECT_FALSE(ini.HasKey("a"));
}

TEST(GIniFile, ListSectionsNamesEveryHeader)
{
    TempDir dir;
    std::string path = dir.Write("l.ini", "[first]  \r\nx=1\n[second]\n  [indented]\n[]\n[open\n[first]\n");
    std::vector<std::string> names = {"stale"};
    GIniFile::ListSections(names, path.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "", "ope", "first"}));
    GIniFile::ListSections(names, dir.File("missing.ini").c_str());
    EXPECT_TRUE(names.empty());
}

TEST(GIniFile, ASplitFileLoadsEverySectionAsLoadingItFromTheFileWould)
{
    TempDir dir;
    // A section is a record: one given again after its first is left out
    // and counted, not gathered. Lines before the first header and a
    // NUL-cut header belong to nothing, CR line ends and quotes stay as Load
    // reads them.
    const std::string text = std::string("stray = 0\n[ship0]\r\nname = \"A b\"  \r\npos = 1,2\n[config]\nfleetname = F\n") +
                             "[ship1]\nname = B\n[ship0]\nquantity = 3\n[sh" + std::string(1, '\0') +
                             "ip1]\nhidden = 1\n[open\nx = 1\n[]\ny = 2\n";
    std::string path = dir.Write("d.ini", text);
    GIniFile::SectionTexts split;
    ASSERT_TRUE(GIniFile::SplitSections(path.c_str(), split));
    std::vector<std::string> names;
    GIniFile::ListSections(names, path.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"ship0", "config", "ship1", "ship0", std::string("sh\0ip1", 6), "ope", ""}));
    // Each name once, in the order of its first block.
    EXPECT_EQ(split.names, (std::vector<std::string>{"ship0", "config", "ship1", std::string("sh\0ip1", 6), "ope", ""}));
    EXPECT_EQ(split.repeated.count, 1u);
    EXPECT_EQ(split.repeated.first, "ship0");
    for (const std::string& name : split.names) {
        if (name == "ship0")
            continue;
        GIniFile fromFile, fromSplit;
        fromFile.Load(name.c_str(), path.c_str());
        fromSplit.LoadFromSections(name.c_str(), split);
        EXPECT_EQ(fromSplit.SaveToText(), fromFile.SaveToText()) << "section [" << name << "]";
    }
    GIniFile ship0;
    ship0.LoadFromSections("ship0", split);
    EXPECT_STREQ(ship0.GetString("name"), "A b");
    EXPECT_FALSE(ship0.HasKey("quantity")) << "the block given again is no part of the first";
    GIniFile missing;
    missing.LoadFromSections("nosuch", split);
    EXPECT_EQ(missing.GetEntryCount(), 0u);
    EXPECT_FALSE(GIniFile::SplitSections(dir.File("missing.ini").c_str(), split));
    EXPECT_TRUE(split.names.empty());
}

// A reader of several sections (a hull's eleven) reads its file once: each
// section as loading it alone gives it, its file, name and cut-off state too.
TEST(GIniFile, SeveralSectionsFromOneReadAreEachAsLoadingItAlone)
{
    TempDir dir;
    const std::string text = std::string("stray = 0\n[ship0]\r\nname = \"A b\"  \r\npos = 1,2\n[config]\nfleetname = F\n") +
                             "[ship1]\nname = B\n[ship0]\nquantity = 3\n[sh" + std::string(1, '\0') +
                             "ip1]\nhidden = 1\n[open\nx = 1\n[]\ny = 2\n  key with blanks  =  v  \n" +
                             "k" + std::string(GIniFile::kMaxKey, 'k') + " = cut";
    const std::string path = dir.Write("d.ini", text);
    GIniFile ship0, config, ship1, open, unnamed, missing;
    // Filled before: the read starts each afresh, as Load does.
    missing.Set("old", "1");
    ASSERT_TRUE(GIniFile::LoadSections(path.c_str(), {{"ship0", &ship0},
                                                      {"config", &config},
                                                      {"ship1", &ship1},
                                                      {"open", &open},
                                                      {"", &unnamed},
                                                      {"nosuch", &missing}}));
    for (GIniFile* read : {&ship0, &config, &ship1, &open, &unnamed, &missing}) {
        GIniFile alone;
        alone.Load(read->GetSection().c_str(), path.c_str());
        SCOPED_TRACE(read->GetSection());
        EXPECT_EQ(read->SaveToText(), alone.SaveToText());
        EXPECT_EQ(read->GetFileName(), path);
        EXPECT_TRUE(read->IsCutOff());
    }
    EXPECT_STREQ(ship0.GetString("quantity"), "3");
    EXPECT_EQ(ship1.GetEntryCount(), 1u) << "the NUL-cut header is none";
    EXPECT_STREQ(unnamed.GetString("key with blanks"), "v");
    EXPECT_EQ(missing.GetEntryCount(), 0u);

    // A file that is not there: every section empty, named, as Load leaves it.
    GIniFile gone;
    gone.Set("old", "1");
    EXPECT_TRUE(GIniFile::LoadSections(dir.File("missing.ini").c_str(), {{"config", &gone}}).IsMissing());
    EXPECT_EQ(gone.GetEntryCount(), 0u);
    EXPECT_EQ(gone.GetSection(), "config");
}

TEST(GIniFile, NumbersThatAreNotFiniteReadAsMissingAndNameTheirFileAndKey)
{
    TempDir dir;
    ScopedErrorLog log;
    const std::string path = dir.Write("hull.txt", "[config]\nwidth = nan\nheight = -inf\ncost = 1e999\n"
                                                   "weight = 3.4e38\npos = 1e39,7\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("config", path.c_str()));
    EXPECT_FLOAT_EQ(ini.GetFloat("width", 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("height", 6.0f), 6.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("cost", 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("weight", 0.0f), 3.4e38f) << "the largest floats are still numbers";
    EXPECT_EQ(log.Count(path + " [config] width: not a finite number"), 1);
    EXPECT_EQ(log.Count(path + " [config] cost: not a finite number"), 1);

    // Fields of a line: 0, logged when the tokenizer knows the line's source.
    GTokenizer tok(ini.GetString("pos"), ',');
    tok.source = path + " pos";
    EXPECT_FLOAT_EQ(tok.NextFloat(), 0.0f);
    EXPECT_FLOAT_EQ(tok.NextFloat(), 7.0f);
    EXPECT_EQ(log.Count(path + " pos: 1e39 is not a finite number"), 1);
    bool nonFinite = false;
    EXPECT_FLOAT_EQ(ParseLeadingFloat("nan(1)", &nonFinite), 0.0f);
    EXPECT_TRUE(nonFinite);
    EXPECT_FLOAT_EQ(ParseLeadingFloat("12.5x", &nonFinite), 12.5f);
    EXPECT_FALSE(nonFinite);
    EXPECT_EQ(log.Lines(), 4);
}

// A float holds no number below its least normal one but 0: 1e-40 or
// 1e-320 is the 0 it is next to (kept, a subnormal would slow every sum it
// enters), read as 0 and told, never as the caller's default; one beyond the
// float range is no number and reads as the default. The least normal float
// itself is a number, and so is 0 written small.
TEST(GIniFile, NumbersTooSmallForAFloatReadAsZeroAndAreToldLikeEveryOtherReaderTellsThem)
{
    bool nonFinite = true, tooSmall = false;
    EXPECT_FLOAT_EQ(ParseLeadingFloat("1e-320", &nonFinite, &tooSmall), 0.0f);
    EXPECT_TRUE(tooSmall);
    EXPECT_FALSE(nonFinite);
    EXPECT_FLOAT_EQ(ParseLeadingFloat("-1e-39", &nonFinite, &tooSmall), 0.0f);
    EXPECT_TRUE(tooSmall) << "a subnormal";
    EXPECT_GT(ParseLeadingFloat("1.17549435e-38", &nonFinite, &tooSmall), 0.0f);
    EXPECT_FALSE(tooSmall) << "the least normal float";
    EXPECT_FLOAT_EQ(ParseLeadingFloat("0.0e-400", &nonFinite, &tooSmall), 0.0f);
    EXPECT_FALSE(tooSmall) << "0 written small is 0";
    float value = 1.0f;
    EXPECT_EQ(ReadFloatValue("1e-40", value), FloatRead::TOO_SMALL);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(ReadFloatValue("1.17549435e-38", value), FloatRead::NUMBER);
    EXPECT_EQ(ReadFloatValue("3.5e38", value), FloatRead::NOT_FINITE);
    EXPECT_FALSE(ParseWholeFloat("1e-320", value));
    EXPECT_TRUE(ParseWholeFloat("0.25", value));
    EXPECT_FLOAT_EQ(value, 0.25f);

    TempDir dir;
    const std::string path = dir.Write("m.txt", "[config]\nstack_effectiveness = 1e-40\nrate = -1e-39\n"
                                                "least = 1.17549435e-38\nbig = 1e39\npos = 1e-40,7\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("config", path.c_str()));
    ScopedErrorLog log;
    EXPECT_FLOAT_EQ(ini.GetFloat("stack_effectiveness", 1.0f), 0.0f) << "not the default";
    EXPECT_FLOAT_EQ(ini.GetFloatInRange("rate", -1.0f, 1.0f, 0.5f), 0.0f);
    EXPECT_GT(ini.GetFloat("least", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("big", 2.0f), 2.0f) << "beyond the range: refused, the default";
    GTokenizer tok(ini.GetString("pos"), ',');
    tok.source = path + " pos";
    EXPECT_FLOAT_EQ(tok.NextFloat(), 0.0f);
    EXPECT_FLOAT_EQ(tok.NextFloat(), 7.0f);
    for (const char* line : {" [config] stack_effectiveness = 1e-40: too small for a float, read as 0",
                             " [config] rate = -1e-39: too small for a float, read as 0",
                             " [config] big: not a finite number a float holds, ignored",
                             " pos: 1e-40 is too small for a float, read as 0"})
        EXPECT_EQ(log.Count(path + line), 1) << line << "\n" << log.Text();
    EXPECT_EQ(log.Lines(), 4) << log.Text();
}

// Whole numbers written as the game writes them, and nothing else: an id of
// "1e-320" or "2,5" is no id 1 or 2.
TEST(GIniFile, AWholeNumberIsDigitsAloneWithinTheIntRange)
{
    int value = 0;
    for (const char* whole : {"12", "-1", " 7", "0", "2147483647", "-2147483648", "12  "}) {
        EXPECT_TRUE(ParseWholeInt(whole, value)) << whole;
    }
    EXPECT_TRUE(ParseWholeInt("-1", value));
    EXPECT_EQ(value, -1);
    for (const char* other : {"1e-320", "2,5", "12.00", "12.5", "0x10", "12abc", "", "nan", "2147483648", "1e3"})
        EXPECT_FALSE(ParseWholeInt(other, value)) << other;
}

// A decimal comma is digits, one comma and digits, nothing more: "0,30" is
// 0.3; "0,3,0", "1,", ",5", "1.5" and words are not decimal-comma numbers.
TEST(GIniFile, ADecimalCommaIsDigitsACommaAndDigits)
{
    float value = 0.0f;
    EXPECT_TRUE(ParseDecimalComma("0,30", value));
    EXPECT_FLOAT_EQ(value, 0.3f);
    EXPECT_TRUE(ParseDecimalComma(" -1,5 ", value));
    EXPECT_FLOAT_EQ(value, -1.5f);
    EXPECT_TRUE(ParseDecimalComma("+2,25", value));
    EXPECT_FLOAT_EQ(value, 2.25f);
    for (const char* other : {"0,3,0", "1,", ",5", "1.5", "loud", "", "1,5e3", "-,5", "1 ,5"})
        EXPECT_FALSE(ParseDecimalComma(other, value)) << other;
}

// An INI value is one number: a decimal comma in it reads as meant, for
// every reader of a float alike, and is told; a comma list is no number.
TEST(GIniFile, EveryFloatOfAnIniFileReadsADecimalCommaAsMeant)
{
    TempDir dir;
    const std::string path = dir.Write("o.ini", "[config]\nchance = 0,25\nlist = 0,3,0\nfrac = 0.75\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("config", path.c_str()));
    ScopedErrorLog log;
    EXPECT_FLOAT_EQ(ini.GetFloat("chance", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(ini.GetFloatInRange("chance", 0.0f, 1.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(ini.GetFloat("list", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("frac", 1.0f), 0.75f);
    float value = 0.0f;
    EXPECT_EQ(ReadFloatValue("0,25", value), FloatRead::DECIMAL_COMMA);
    EXPECT_EQ(ReadFloatValue("0.5abc", value), FloatRead::TEXT_AFTER);
    EXPECT_EQ(ReadFloatValue("loud", value), FloatRead::NOT_A_NUMBER);
    EXPECT_EQ(ReadFloatValue(" 12.5 ", value), FloatRead::NUMBER);
    EXPECT_EQ(log.Count(path + " [config] chance = 0,25: a decimal comma, read as 0.25"), 2) << log.Text();
    EXPECT_EQ(log.Count(path + " [config] list = 0,3,0: not a number, 0 used"), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 3) << log.Text();
}

// A reader that walks every entry of a section whose keys each name one
// value reads a key given again once, and a rewrite of the section holds it
// once; what a NUL cut is told with the cut keys, one line each kind.
TEST(GIniFile, KeysGivenAgainAreLeftOutAndLinesANulCutAreToldOnce)
{
    const std::string block = "[d]\n0 = a\n1 = b" + std::string(1, '\0') + "junk\n";
    GIniFile ini;
    ini.LoadFromText("d", block + block + "[d]\n2 = c\n0 = z\n");
    ini.SetFileName("um.ini");
    ASSERT_EQ(ini.GetEntryCount(), 6u);
    EXPECT_EQ(ini.EntriesGivenAgain(), (std::vector<bool>{false, false, true, true, false, true}));
    ScopedErrorLog log;
    EXPECT_EQ(ini.LeaveOutKeysGivenAgain(), 3u);
    EXPECT_EQ(ini.SaveToText(), "[d]\n0 = a\n1 = b\n2 = c\n\n");
    EXPECT_EQ(ini.LeaveOutKeysGivenAgain(), 0u) << "nothing left to leave out, nothing more said";
    ini.TellUnknownKeys();
    EXPECT_EQ(log.Count("um.ini [d]: 3 keys not read, left out: 3 given again after their first, which alone is "
                        "read (the first: \"0\")"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("um.ini [d]: 2 lines hold a NUL byte, each read up to it (the first: \"1\")"), 1)
        << log.Text();
    EXPECT_EQ(log.Count("um.ini [d]: 3 keys the game does not know"), 1) << log.Text();
    EXPECT_EQ(log.Lines(), 3) << log.Text();
}

TEST(GIniFile, AValueThatIsNotANumberIsNamedWithItsFileSectionAndKeyOnce)
{
    TempDir dir;
    const std::string path = dir.Write("progress.txt", "[config]\nnan = nan\nhuge = 1e30\nhex = 0x7fffffff\n"
                                                       "inf = inf\ntail = 12abc\nblank =\nfrac = 12.5\n"
                                                       "whole = 12.00\nplain = -7\nspaced =  42 \nbig = 99999999999\n"
                                                       "f = 0.5abc\nfine = 1e3\nedge = 2147483647\nlow = -2147483648\n"
                                                       "past = 2147483648\nunder = -2147483649\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("config", path.c_str()));
    {
        ScopedErrorLog log;
        // Whole numbers within the int range, however written, go without a word.
        EXPECT_EQ(ini.GetInt("whole"), 12);
        EXPECT_EQ(ini.GetInt("plain"), -7);
        EXPECT_EQ(ini.GetInt("spaced"), 42);
        EXPECT_EQ(ini.GetInt("edge"), INT_MAX);
        EXPECT_EQ(ini.GetInt("low"), INT_MIN);
        EXPECT_EQ(ini.GetInt("blank"), 0);
        EXPECT_EQ(ini.GetInt("missing"), 0);
        EXPECT_FLOAT_EQ(ini.GetFloat("fine", 0.0f), 1000.0f);
        EXPECT_EQ(log.Lines(), 0);
        // The rest: the leading integer (a decimal number cut to its integer
        // part), with one line each.
        EXPECT_EQ(ini.GetInt("nan"), 0);
        EXPECT_EQ(ini.GetInt("hex"), 0);
        EXPECT_EQ(ini.GetInt("inf"), 0);
        EXPECT_EQ(ini.GetInt("tail"), 12);
        EXPECT_EQ(ini.GetInt("frac"), 12);
        EXPECT_FLOAT_EQ(ini.GetFloat("f", 9.0f), 0.5f);
        // Beyond the int range: held to it, and said so (an id held at the
        // top would wrap at its next use).
        EXPECT_EQ(ini.GetInt("big"), INT_MAX);
        EXPECT_EQ(ini.GetInt("huge"), INT_MAX);
        EXPECT_EQ(ini.GetInt("past"), INT_MAX);
        EXPECT_EQ(ini.GetInt("under"), INT_MIN);
        for (const char* line : {" [config] big = 99999999999: out of range -2147483648..2147483647, 2147483647 used",
                                 " [config] huge = 1e30: out of range -2147483648..2147483647, 2147483647 used",
                                 " [config] past = 2147483648: out of range -2147483648..2147483647, 2147483647 used",
                                 " [config] under = -2147483649: out of range -2147483648..2147483647, -2147483648 used",
                                 " [config] nan = nan: not a whole number, 0 used",
                                 " [config] hex = 0x7fffffff: not a whole number, 0 used",
                                 " [config] inf = inf: not a whole number, 0 used",
                                 " [config] tail = 12abc: not a whole number, 12 used",
                                 " [config] frac = 12.5: not a whole number, 12 used",
                                 " [config] f = 0.5abc: not a number, 0.5 used"})
            EXPECT_EQ(log.Count(path + line), 1) << line;
        EXPECT_EQ(log.Lines(), 10);
    }

    // A bounded number: one line, the value held to the bounds; a blank that
    // is there counts as no number, one that is missing reads the low bound.
    ScopedErrorLog log;
    EXPECT_EQ(ini.GetIntInRange("huge", 0, 999999999), 999999999);
    EXPECT_EQ(ini.GetIntInRange("big", 0, INT_MAX), INT_MAX);
    EXPECT_EQ(ini.GetIntInRange("edge", 0, INT_MAX), INT_MAX);
    EXPECT_EQ(ini.GetIntInRange("nan", 5, 10), 5);
    EXPECT_EQ(ini.GetIntInRange("blank", 0, 10), 0);
    EXPECT_EQ(ini.GetIntInRange("tail", 0, 10), 10);
    EXPECT_EQ(ini.GetIntInRange("missing", 3, 10), 3);
    EXPECT_EQ(ini.GetIntInRange("plain", -7, -7), -7);
    EXPECT_EQ(ini.GetIntInRange("plain", -6, 0), -6);
    EXPECT_FLOAT_EQ(ini.GetFloatInRange("f", 0.0f, 0.25f, 0.1f), 0.1f);
    EXPECT_FLOAT_EQ(ini.GetFloatInRange("nan", 0.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(ini.GetFloatInRange("fine", 0.0f, 1000.0f, 0.0f), 1000.0f);
    for (const char* line : {" [config] huge = 1e30: out of range 0..999999999, 999999999 used",
                             " [config] nan = nan: not a whole number, 5 used",
                             " [config] blank = : not a whole number, 0 used",
                             " [config] tail = 12abc: not a whole number, 10 used",
                             " [config] plain = -7: out of range -6..0, -6 used",
                             " [config] f = 0.5abc: not a number, 0.1 used",
                             " [config] nan = nan: not a number, 1 used",
                             " [config] big = 99999999999: out of range 0..2147483647, 2147483647 used"})
        EXPECT_EQ(log.Count(path + line), 1) << line;
    EXPECT_EQ(log.Lines(), 8);
}

TEST(GIniFile, AllSectionsInOnePassReadAsEachSectionAlone)
{
    // A NUL ends its line: "[d]" is no header and v goes to [c].
    const std::string text = std::string("top = 1\n[a]\nx = 1\n[b]\nx = 2\ny\n[a]\nx = 3\nz = 4\n[open\nw = 5\n"
                                         "[]\nq = 6\n[c] \n") +
                             std::string(1, '\0') + "[d]\nv = 7\n";
    GIniFile::Repeats repeated;
    std::vector<GIniFile> sections = GIniFile::ParseSections(text + "[]\n[b]\n[a]\n", &repeated);
    std::vector<std::string> names;
    for (const GIniFile& s : sections)
        names.push_back(s.GetSection());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "ope", "", "c"}));
    EXPECT_EQ(repeated.count, 3u) << "[a] twice, [b] once; [] is not counted";
    EXPECT_EQ(repeated.first, "a");
    for (const GIniFile& s : sections) {
        GIniFile alone;
        alone.LoadFromText(s.GetSection().c_str(), text);
        ASSERT_EQ(s.GetEntryCount(), alone.GetEntryCount()) << s.GetSection();
        for (size_t i = 0; i < s.GetEntryCount(); ++i) {
            EXPECT_EQ(s.GetKeyAt(i), alone.GetKeyAt(i));
            EXPECT_EQ(s.GetValueAt(i), alone.GetValueAt(i));
        }
    }
    EXPECT_EQ(sections[0].GetEntryCount(), 3u) << "both blocks of [a]";
    EXPECT_EQ(sections[2].GetEntryCount(), 0u) << "an unclosed header takes nothing";
    EXPECT_EQ(sections[4].GetEntryCount(), 1u);
}

// What a reader did not ask for is told in one line, whatever its count;
// what it asked for (or walked past) never is. A second entry of a key it
// read, which no lookup reaches, is told in one more line, in the words the
// content files use. A key or value cut to its most is told too, one at its
// most is not.
TEST(GIniFile, KeysNoLookupAskedForAndEntriesCutAreToldOnceWithFileAndSection)
{
    TempDir dir;
    std::string text = "[prefs]\nwidth = 1024\nwidth = 2048\nheight = 768\nhers = 1\n";
    for (int i = 0; i < 200000; ++i)
        text += "junk" + std::to_string(i) + " = 1\n";
    const std::string path = dir.Write("prefs.ini", text);
    GIniFile ini;
    ASSERT_TRUE(ini.Load("prefs", path.c_str()));
    {
        ScopedErrorLog log;
        EXPECT_EQ(ini.GetInt("width"), 1024);
        EXPECT_TRUE(ini.HasKey("height"));
        EXPECT_FALSE(ini.HasKey("windowed"));
        EXPECT_EQ(ini.TellUnknownKeys([](const std::string& key) { return key == "hers"; }), 200000u);
        EXPECT_EQ(log.Count(path + " [prefs]: 200000 keys the game does not know, left out (the first: \"junk0\")"), 1)
            << log.Text();
        EXPECT_EQ(log.Count(path + " [prefs]: 1 keys not read, left out: 1 given again after their first, which "
                                   "alone is read (the first: \"width\")"),
                  1)
            << log.Text();
        EXPECT_EQ(log.Lines(), 2) << log.Text();
    }
    {
        ScopedErrorLog log;
        EXPECT_EQ(ini.TellUnknownKeys([](const std::string& key) { return key.rfind("junk", 0) == 0; }), 1u);
        EXPECT_EQ(log.Count(" [prefs]: 1 keys the game does not know, left out (the first: \"hers\")"), 1)
            << log.Text();
    }
    // A walk over the entries reads every key it passes.
    ini.LoadFromText("a", "[a]\nx = 1\ny = 2\n");
    ini.SetFileName("walked.ini");
    std::string key, value;
    ASSERT_TRUE(ini.GetNextEntry(key, value));
    {
        ScopedErrorLog log;
        EXPECT_EQ(ini.TellUnknownKeys(), 1u);
        EXPECT_EQ(log.Count("walked.ini [a]: 1 keys the game does not know, left out (the first: \"y\")"), 1)
            << log.Text();
    }

    // A file cut inside its last key: the cut is told by its reader, the key
    // it left is no key the game does not know.
    ini.LoadFromText("s", "[s]\nv = 1\nw = 2\ntimeout_m");
    ini.SetFileName("short.ini");
    ini.GetString("v");
    {
        ScopedErrorLog log;
        EXPECT_EQ(ini.TellUnknownKeys(), 1u);
        EXPECT_EQ(log.Count("short.ini [s]: 1 keys the game does not know, left out (the first: \"w\")"), 1)
            << log.Text();
    }

    // Keys and values at their most are whole; one character more is cut and told.
    const std::string atMost = "[s]\n" + std::string(GIniFile::kMaxKey, 'k') + " = 1\nv = " +
                               std::string(GIniFile::kMaxValue, 'v') + "\n";
    ini.LoadFromText("s", atMost);
    ini.SetFileName("whole.ini");
    ini.GetString("v");
    ini.GetString(std::string(GIniFile::kMaxKey, 'k').c_str());
    {
        ScopedErrorLog log;
        EXPECT_EQ(ini.TellUnknownKeys(), 0u);
        EXPECT_EQ(log.Lines(), 0) << log.Text();
    }
    ini.LoadFromText("s", "[s]\nv = " + std::string(GIniFile::kMaxValue + 1, 'v') + "\nw = " +
                              std::string(10u << 20, 'w') + "\n");
    ini.SetFileName("cut.ini");
    ini.GetString("v");
    ini.GetString("w");
    ScopedErrorLog log;
    EXPECT_EQ(ini.TellUnknownKeys(), 0u);
    EXPECT_EQ(log.Count("cut.ini [s]: 2 keys or values longer than 255 or 2047 characters cut to that (the first: "
                        "\"v\")"),
              1)
        << log.Text().substr(0, 400);
    EXPECT_EQ(log.Lines(), 1);
}

// A key a record must hold: missing, blank, not a whole number or out of
// range, it is told once with file, section and key and has no value; the
// bounds themselves are numbers it holds. An optional key stays quiet.
TEST(GIniFile, ARequiredNumberThatIsMissingOrDamagedIsToldAndHasNoValue)
{
    TempDir dir;
    const std::string path = dir.Write("r.ini", "[won a]\nlow = 0\nhigh = 2\nover = 3\nunder = -1\nblank =\n"
                                                "nan = nan\nhuge = 99999999999\n");
    GIniFile ini;
    ASSERT_TRUE(ini.Load("won a", path.c_str()));
    ScopedErrorLog log;
    EXPECT_EQ(ini.GetRequiredIntInRange("low", 0, 2, "left out"), 0);
    EXPECT_EQ(ini.GetRequiredIntInRange("high", 0, 2, "left out"), 2);
    EXPECT_EQ(log.Lines(), 0);
    EXPECT_EQ(ini.GetIntInRange("absent", 0, 2), 0) << "an optional key";
    EXPECT_EQ(log.Lines(), 0);
    for (const char* key : {"over", "under", "blank", "nan", "huge", "absent"})
        EXPECT_FALSE(ini.GetRequiredIntInRange(key, 0, 2, "left out").has_value()) << key;
    for (const char* line : {" [won a] over = 3: out of range 0..2 (damaged), left out",
                             " [won a] under = -1: out of range 0..2 (damaged), left out",
                             " [won a] blank = : not a whole number (damaged), left out",
                             " [won a] nan = nan: not a whole number (damaged), left out",
                             " [won a] huge = 99999999999: out of range 0..2 (damaged), left out",
                             " [won a] absent: missing (damaged), left out"})
        EXPECT_EQ(log.Count(path + line), 1) << line;
    EXPECT_EQ(log.Lines(), 6) << log.Text();
}

// The sections a reader wants are found wherever they stand, each within
// its own bounds, and what is past them is counted.
TEST(GIniFile, WantedSectionsAreFoundWhereverTheyStandWithinTheirBounds)
{
    std::string text = "[list]\n";
    for (int i = 0; i < 1000; ++i)
        text += "item" + std::to_string(i) + "\n";
    text += "[w 1]\nk1 = 1\nk2 = 2\nk3 = 3\n[other]\nz = 1\n[w 2]\n[w 3]\nj = 1\n[w 1]\nk4 = 4\n[w 4\nq = 1\n";
    const auto isW = [](const std::string& name) { return name.rfind("w ", 0) == 0; };
    size_t leftOut = 99;
    std::vector<GIniFile> ws = GIniFile::ParseWantedSections(text, isW, 2, 3, &leftOut);
    ASSERT_EQ(ws.size(), 2u);
    EXPECT_EQ(ws[0].GetSection(), "w 1");
    EXPECT_EQ(ws[0].SaveToText(), "[w 1]\nk1 = 1\nk2 = 2\nk3 = 3\n\n");
    EXPECT_EQ(ws[1].GetSection(), "w 2");
    EXPECT_EQ(ws[1].GetEntryCount(), 0u);
    // k4 past three entries; [w 3] and its j past two sections; "[w 4" is
    // named "w " and past them too, q with it.
    EXPECT_EQ(leftOut, 5u);

    ws = GIniFile::ParseWantedSections(text, isW, 3, 4, &leftOut);
    ASSERT_EQ(ws.size(), 3u);
    EXPECT_EQ(ws[0].GetEntryCount(), 4u) << "both blocks of [w 1]";
    EXPECT_STREQ(ws[2].GetString("j"), "1");
    EXPECT_EQ(leftOut, 2u);

    std::vector<GIniFile> list = GIniFile::ParseWantedSections(
        text, [](const std::string& name) { return name == "list"; }, 1, 1000, &leftOut);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetEntryCount(), 1000u);
    EXPECT_EQ(leftOut, 0u);
    list = GIniFile::ParseWantedSections(text, [](const std::string& name) { return name == "list"; }, 1, 999,
                                         &leftOut);
    EXPECT_EQ(list[0].GetKeyAt(998), "item998");
    EXPECT_EQ(leftOut, 1u);
    std::vector<GIniFile> other = GIniFile::ParseWantedSections(
        text, [](const std::string& name) { return name == "other"; }, 1, 999);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_STREQ(other[0].GetString("z"), "1");
}
