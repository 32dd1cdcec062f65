/*
 * Tests the string table: case-insensitive bucket numbers, parsing of "key=value" entries, reading
 * a named section from profile text, and loading, appending and resetting from files. They also
 * cover the process-wide table behind GetString. That table loads data/strings.ini from the
 * working folder on first use, returns the key itself when no text is found, and reports a damaged
 * file once in the error log. Tests that touch that shared table change folder first, then Reset
 * it, so each starts fresh whatever ran before.
 */
#include "engine/GHashTable.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
struct Parsed {
    std::string key, value;
};
// Wraps the out-parameter form of ParseEntry so a test can check key and value from one returned
// object.
Parsed Parse(const std::string& entry)
{
    Parsed p;
    GHashTable::ParseEntry(entry, p.key, p.value);
    return p;
}
} // namespace

TEST(GHashTable, BucketIgnoresCaseAndFoldsNonLetters)
{
    EXPECT_EQ(GHashTable::BucketOf("a"), 0);
    EXPECT_EQ(GHashTable::BucketOf("Key"), GHashTable::BucketOf("key"));
    // The expected numbers fit the first two characters' letter indexes added, with any non-letter
    // counted as 26: "zz" is 25+25=50, "B_" is 1+26=27, "_1" is 26+26=52.
    EXPECT_EQ(GHashTable::BucketOf("zz"), 50);
    EXPECT_EQ(GHashTable::BucketOf("_1"), 52);
    // Bytes above the ASCII range are folded like any other non-letter, into the same bucket as
    // "_1".
    EXPECT_EQ(GHashTable::BucketOf("\xe9\xe9"), 52);
    EXPECT_EQ(GHashTable::BucketOf("B_"), 27);
}

TEST(GHashTable, KeysDifferingInCaseShareABucketButNotAValue)
{
    GHashTable t;
    t.Add("Key", "upper");
    t.Add("key", "lower");
    EXPECT_STREQ(t.Lookup("Key"), "upper");
    EXPECT_STREQ(t.Lookup("key"), "lower");
    // Sharing a bucket does not merge keys: a lookup matches case exactly, and an unknown key
    // yields "" rather than a null pointer.
    EXPECT_STREQ(t.Lookup("KEY"), "");
}

TEST(GHashTable, FirstValueOfAKeyWins)
{
    GHashTable t;
    t.Add("A", "1");
    t.Add("A", "2");
    EXPECT_STREQ(t.Lookup("A"), "1");
    // A repeated Add still stores a second record, which no lookup reaches while the first exists.
    EXPECT_EQ(t.GetRecordCount(), 2u);
    t.Clear();
    EXPECT_EQ(t.GetRecordCount(), 0u);
    EXPECT_STREQ(t.Lookup("A"), "");
    EXPECT_STREQ(t.Lookup(""), "");
    // Neither an empty nor a null key matches anything, even on an emptied table.
    EXPECT_STREQ(t.Lookup(nullptr), "");
}

TEST(GHashTable, EntryRules)
{
    // Blanks are dropped from the key only; the value keeps its leading blank.
    Parsed p = Parse("MY KEY= x y");
    EXPECT_EQ(p.key, "MYKEY");
    EXPECT_EQ(p.value, " x y");
    p = Parse("Q=say \"hi\"");
    EXPECT_EQ(p.value, "say hi");
    // A backslash is dropped and the character after it kept literally, so an escaped '=' or quote
    // survives and "\d" becomes "d".
    p = Parse("E=a\\=b\\\"c\\d");
    EXPECT_EQ(p.value, "a=b\"cd");
    // A second, unescaped '=' is removed rather than kept in the value.
    p = Parse("T=1=2");
    EXPECT_EQ(p.value, "12");
    p = Parse("END=trailing\\");
    EXPECT_EQ(p.value, "trailing");
    p = Parse("\xe9T\xe9=\xe0 la");
    EXPECT_EQ(p.key, "\xe9T\xe9");
    EXPECT_EQ(p.value, "\xe0 la");
}

TEST(GHashTable, EntryWithoutEqualsStopsAtItsEnd)
{
    Parsed p = Parse("LONELY");
    EXPECT_EQ(p.key, "LONELY");
    EXPECT_EQ(p.value, "");
    GHashTable t;
    // The line without '=' still becomes a record with an empty value, hence two records, and it
    // does not swallow the next line.
    t.LoadSectionFromText("[strings]\nLONELY\nNEXT=value\n", false);
    EXPECT_STREQ(t.Lookup("NEXT"), "value");
    EXPECT_STREQ(t.Lookup("LONELY"), "");
    EXPECT_EQ(t.GetRecordCount(), 2u);
}

TEST(GHashTable, KeysAndValuesAreBounded)
{
    Parsed p = Parse(std::string(300, 'k') + "=" + std::string(3000, 'v'));
    EXPECT_EQ(p.key.size(), GHashTable::kMaxKey);
    EXPECT_EQ(p.value.size(), GHashTable::kMaxValue);
    GHashTable t;
    t.Add(std::string(300, 'k'), std::string(3000, 'v'));
    // Add truncates as ParseEntry does, so the 300-character key is found by its first 255
    // characters.
    EXPECT_EQ(std::string(t.Lookup(std::string(255, 'k').c_str())).size(), GHashTable::kMaxValue);
}

TEST(GHashTable, ProfileSectionReading)
{
    // Header names match case-insensitively with blanks inside the brackets ignored; lines
    // starting with ';' and blank lines are skipped, blanks around key and value are trimmed, and
    // a second [strings] section is appended to the first.
    std::string text = "; header note\n[other]\nX=1\n[ Strings ]\r\n; comment\n\n  OK  =  Fine  \r\n"
                       "CANCEL=Cancel\n[next]\nY=2\n[strings]\nLATE=appended\n";
    std::vector<std::string> lines = GHashTable::ReadProfileSection(text, "strings");
    EXPECT_EQ(lines, (std::vector<std::string>{"OK=Fine", "CANCEL=Cancel", "LATE=appended"}));
    GHashTable t;
    t.LoadSectionFromText(text, false);
    EXPECT_STREQ(t.Lookup("OK"), "Fine");
    EXPECT_STREQ(t.Lookup("X"), "");
    EXPECT_STREQ(t.Lookup("Y"), "");
    EXPECT_STREQ(t.Lookup("LATE"), "appended");
}

TEST(GHashTable, AppendKeepsEarlierKeysAndReloadReplaces)
{
    TempDir dir;
    std::string a = dir.Write("a.ini", "[strings]\nA=first\nB=b\n");
    std::string b = dir.Write("b.ini", "[strings]\nA=second\nC=c\n");
    GHashTable t;
    EXPECT_FALSE(t.IsLoaded());
    t.LoadSection(a, false);
    EXPECT_TRUE(t.IsLoaded());
    // Appending keeps existing records, and since the first value wins, A stays "first".
    t.LoadSection(b, true);
    EXPECT_STREQ(t.Lookup("A"), "first");
    EXPECT_STREQ(t.Lookup("C"), "c");
    // A non-appending load replaces the whole table, so B from the first file is gone.
    t.LoadSection(b, false);
    EXPECT_STREQ(t.Lookup("A"), "second");
    EXPECT_STREQ(t.Lookup("B"), "");
}

TEST(GHashTable, AFileAppendedAgainAddsNothingUntilTheTableIsEmptied)
{
    // Every campaign opened appends the campaign's strings: the table must
    // not grow by them each time.
    TempDir dir;
    std::string a = dir.Write("a.ini", "[strings]\nA=first\nB=b\n");
    std::string b = dir.Write("b.ini", "[strings]\nC=c\nD=d\n");
    GHashTable t;
    t.LoadSection(a, false);
    // Appending the same file again adds nothing: the count stays at the four records of a and b.
    for (int i = 0; i < 3; ++i)
        t.LoadSection(b, true);
    EXPECT_EQ(t.GetRecordCount(), 4u);
    // Reset also forgets which files were appended, so b adds its two records again afterwards.
    t.Reset();
    t.LoadSection(b, true);
    EXPECT_EQ(t.GetRecordCount(), 2u);
    // A replacing load also clears the appended-file list, so b appends once more and the count
    // returns to 4.
    t.LoadSection(a, false);
    t.LoadSection(b, true);
    EXPECT_EQ(t.GetRecordCount(), 4u);
    EXPECT_STREQ(t.Lookup("D"), "d");
}

TEST(GHashTable, MissingFileGivesAnEmptyLoadedTable)
{
    TempDir dir;
    GHashTable t;
    t.Add("A", "x");
    // A missing file still clears the table and marks it loaded.
    t.LoadSection(dir.File("none.ini"), false);
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.GetRecordCount(), 0u);
    // EnsureLoaded does nothing on a table already loaded, even if that load found no file.
    t.EnsureLoaded(dir.Write("late.ini", "[strings]\nA=y\n"));
    EXPECT_EQ(t.GetRecordCount(), 0u); // an earlier load counts
}

// The one process-wide table: loads data/strings.ini from the working folder
// on the first lookup of a non-empty key.
TEST(GHashTable, GetStringLoadsOnFirstUseAndFallsBackToTheKey)
{
    TempDir dir;
    dir.Write("data/strings.ini", "[strings]\nOK=Fine\nEMPTY=\nQUOTED=\"x\\=y\"\n");
    // The load path is relative, so the folder must be changed before the first GetString.
    ScopedChdir cd(dir.Path());
    // The table is the process's own: start from a fresh one whatever ran before.
    GetStringTable().Reset();
    EXPECT_STREQ(GetString(""), "");
    EXPECT_STREQ(GetString(nullptr), "");
    // Empty and null keys return "" without triggering the load.
    EXPECT_FALSE(GetStringTable().IsLoaded());
    EXPECT_STREQ(GetString("OK"), "Fine");
    EXPECT_TRUE(GetStringTable().IsLoaded());
    // An empty value counts as no text, so the key itself is returned.
    EXPECT_STREQ(GetString("EMPTY"), "EMPTY");
    EXPECT_STREQ(GetString("MISSING_KEY"), "MISSING_KEY");
    EXPECT_STREQ(GetString("QUOTED"), "x=y");
    const char* first = GetString("OK");
    // GetString returns a pointer into the table's own record, which the Reset below invalidates.
    EXPECT_EQ(first, GetString("OK")); // same record, no copy
    GetStringTable().Reset();
}

TEST(GHashTable, ShippedStringsFileLoads)
{
    GHashTable t;
    std::string path = std::string(QLM_SOURCE_DIR) + "/data/strings.ini";
    ASSERT_TRUE(std::filesystem::exists(path));
    t.LoadSection(path, false);
    EXPECT_STREQ(t.Lookup("OK"), "OK");
    EXPECT_STREQ(t.Lookup("CANCEL"), "Cancel");
    EXPECT_STREQ(t.Lookup("YES"), "Yes");
    EXPECT_STREQ(t.Lookup("NO"), "No");
}

// The game's texts from a damaged file: told once, naming the file; the keys
// show in their place.
TEST(GHashTable, ADamagedStringsFileIsToldOnce)
{
    // Each case pairs a file's content with the suffix of the one log line it must produce.
    const std::pair<std::string, std::string> cases[] = {
        {"", " [strings]: no texts in it (empty, cut or damaged), keys shown instead"},
        {"\x89PNG\x01\x02", " [strings]: no texts in it (empty, cut or damaged), keys shown instead"},
        {"[stri", " [strings]: no texts in it (empty, cut or damaged), keys shown instead"},
        {"[strings]\nOK=Fine\nCUT_HE", " [strings]: 1 lines without '=' (damaged or cut off), read as empty texts"},
        // Cut inside its last text: the start of it reads as the whole.
        {"[strings]\nOK=Fine\nCANCEL=Can", ": cut off inside its last line, its last text read as it stands"},
    };
    for (const auto& [text, told] : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.Write("data/strings.ini", text);
        ScopedChdir cd(dir.Path());
        GetStringTable().Reset();
        ScopedErrorLog log;
        // Two lookups but one log line: the damage is reported per load, not per lookup.
        EXPECT_STREQ(GetString("MISSING_KEY"), "MISSING_KEY");
        EXPECT_STREQ(GetString("OTHER_KEY"), "OTHER_KEY");
        EXPECT_EQ(log.Count("data/strings.ini" + told), 1) << log.Text();
        EXPECT_EQ(log.Lines(), 1);
    }
    // Whole, with the file's "//" notes: nothing to tell.
    TempDir dir;
    // Lines starting with "//" are notes, not lines lacking '=', so nothing is logged.
    dir.Write("data/strings.ini", "[strings]\n// Notes\nOK=Fine\n");
    ScopedChdir cd(dir.Path());
    GetStringTable().Reset();
    ScopedErrorLog log;
    EXPECT_STREQ(GetString("OK"), "Fine");
    EXPECT_EQ(log.Lines(), 0);
    GetStringTable().Reset();
}

// A key given again is told once, with the first given again in the file's
// order (not the keys' order); a key whose blanks the reader leaves out is
// the same key as one written without them.
TEST(GHashTable, KeysGivenAgainAreToldOnceWithTheFirstInTheFile)
{
    TempDir dir;
    // "A B" reads as "AB", so OK repeats twice and AB once; OK=Again comes before AB=second in the
    // file, so OK is named first.
    dir.Write("data/strings.ini", "[strings]\nOK=Fine\nA B=first\nZZ=1\nOK=Again\nAB=second\nOK=Third\n");
    ScopedChdir cd(dir.Path());
    GetStringTable().Reset();
    ScopedErrorLog log;
    EXPECT_STREQ(GetString("OK"), "Fine");
    EXPECT_STREQ(GetString("AB"), "first");
    EXPECT_STREQ(GetString("ZZ"), "1");
    EXPECT_EQ(log.Count("data/strings.ini: 3 lines not read, left out: 3 keys given again after their first, which "
                        "alone is shown (the first: \"OK\")"),
              1)
        << log.Text();
    EXPECT_EQ(log.Lines(), 1);
    GetStringTable().Reset();
}
