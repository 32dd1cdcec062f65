/*
 * Tests SIM_Options, which reads and writes a settings file of a [config] section of named float
 * options and a [race] section holding one race name. Each test writes a file into its own
 * TempDir, builds SIM_Options on that path and checks three things: the values it returns, the
 * text left in the file, and the lines captured by ScopedErrorLog. As the tests expect,
 * construction both loads the file and saves it, so the file's text right after construction is
 * what that load wrote. One test clears GSafeFile's refused-file record by hand before it reads a
 * second file.
 */
#include "sim/SIM_Options.h"
#include "engine/GSafeFile.h"
#include "support/ErrorLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Counts the places where line begins a line of text, that is, at position 0 or just after a
// newline, so "X_OPTIONS_SFX = " is not counted for "OPTIONS_SFX = "; for example "A = 1\nB = 1\n"
// with "B = 1\n" matches at 6, where text[5] is a newline, giving 1.
size_t CountLines(const std::string& text, const std::string& line)
{
    size_t n = 0;
    // The next search starts one past the last match rather than past its end, so overlapping
    // matches are still seen, and each one is kept only if it sits at a line start.
    for (size_t pos = text.find(line); pos != std::string::npos; pos = text.find(line, pos + 1))
        if (pos == 0 || text[pos - 1] == '\n')
            ++n;
    return n;
}
} // namespace

// With no file at the path, construction fills in every default and writes them out.
TEST(SIM_Options, MissingFileWritesDefaults)
{
    TempDir dir;
    SIM_Options options(dir.File("config.txt"));
    std::string text = dir.Read("config.txt");
    // rfind with start position 0 can only match at position 0, so this checks that the file
    // begins with the [config] header and then the first two toggles.
    EXPECT_EQ(text.rfind("[config]\nCONTRAILS = 1.00\nFANCYBEAMS = 1.00\n", 0), 0u);
    EXPECT_NE(text.find("RUNINBACKGROUND = 0.00\nTRANSITIONS = 1.00\nOPTIONS_SFX = 1.00\n"), std::string::npos);
    EXPECT_NE(text.find("CHALLENGES_SHOWALL = 1.00\n\n[race]\nrace = federation\n"), std::string::npos);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MOUSESPEED"), 0.5f);
    EXPECT_FLOAT_EQ(options.GetValue("RUNINBACKGROUND"), 0.0f);
    // 27 is the size of the default option set; a later test relies on the same count.
    EXPECT_EQ(options.GetRecords().size(), 27u);
    EXPECT_EQ(options.GetRaceName(), "federation");
}

// The file holds two options, and the load adds the missing ones and saves.
TEST(SIM_Options, MissingKeyIsAppendedAndFileRewritten)
{
    TempDir dir;
    std::string path = dir.Write("config.txt", "[config]\nOPTIONS_SFX = 0.25\nOPTIONS_MUSIC = 0.75\n\n[race]\nrace = federation\n");
    SIM_Options options(path);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 0.25f);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MOUSESPEED"), 0.5f);
    const auto& records = options.GetRecords();
    ASSERT_GE(records.size(), 3u);
    // Records keep file order: the two read keys come first, and an added default comes after
    // them, at index 2.
    EXPECT_EQ(records[2].name, "OPTIONS_MOUSESPEED");
    std::string text = dir.Read("config.txt");
    // The added key is written right after the last key read, with two decimals.
    EXPECT_NE(text.find("OPTIONS_MUSIC = 0.75\nOPTIONS_MOUSESPEED = 0.50\n"), std::string::npos);
}

// A file with only OPTIONS_SFX gets every toggle added at its default.
TEST(SIM_Options, MissingTogglesGetTheirDefaults)
{
    TempDir dir;
    std::string path = dir.Write("config.txt", "[config]\nOPTIONS_SFX = 1.00\n");
    SIM_Options options(path);
    for (int i = 0; i < SIM_Options::kToggleCount; ++i) {
        std::string name = SIM_Options::GetToggleName(i);
        ASSERT_NE(options.Find(name), nullptr) << name;
        // RUNINBACKGROUND is the one toggle whose default is 0; every other toggle defaults to 1.
        EXPECT_FLOAT_EQ(options.GetValue(name), name == "RUNINBACKGROUND" ? 0.0f : 1.0f) << name;
    }
    EXPECT_TRUE(options.GetToggle(0));
    // Index 0 reads true and index 15 false. Indices below zero or at kToggleCount read false, and
    // an unknown index's name is an empty string.
    EXPECT_FALSE(options.GetToggle(15));
    EXPECT_FALSE(options.GetToggle(-1));
    EXPECT_FALSE(options.GetToggle(SIM_Options::kToggleCount));
    EXPECT_STREQ(SIM_Options::GetToggleName(99), "");
    // The added default appears once in the saved file, not once per pass.
    EXPECT_EQ(CountLines(dir.Read("config.txt"), "CONTRAILS = 1.00\n"), 1u);
}

// The first of two lines of one name is read; the second, which nothing
// reads, is told and not written back, so the file holds each option once.
TEST(SIM_Options, DuplicateNamesReadFirstAreToldAndWrittenOnce)
{
    // OPTIONS_SFX is given twice. Only the first value, 0.20, is read.
    TempDir dir;
    std::string path = dir.Write("config.txt", "[config]\nOPTIONS_SFX = 0.20\nOPTIONS_SFX = 0.80\n");
    ScopedErrorLog log;
    SIM_Options options(path);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 0.2f);
    // After a change and an explicit save, the file holds one OPTIONS_SFX line with the new value.
    options.SetValue("OPTIONS_SFX", 0.4f);
    ASSERT_TRUE(options.Save());
    std::string text = dir.Read("config.txt");
    EXPECT_EQ(CountLines(text, "OPTIONS_SFX = "), 1u) << text;
    EXPECT_NE(text.find("OPTIONS_SFX = 0.40\n"), std::string::npos) << text;
    EXPECT_EQ(log.Count(path + " [config]: 1 keys not read, left out: 1 given again after their first, which "
                               "alone is read (the first: \"OPTIONS_SFX\")"),
              1)
        << log.Text();
}

// Saved values carry two decimals, so 0.333 is read back as 0.33. A name outside the known set
// that was set with SetValue survives the save, and a name never set reads 0.
TEST(SIM_Options, ValuesKeepTwoDecimals)
{
    TempDir dir;
    SIM_Options options(dir.File("config.txt"));
    options.SetValue("OPTIONS_MUSIC", 0.333f);
    options.SetValue("BRAND_NEW", 2.5f);
    ASSERT_TRUE(options.Save());
    options.Reload(dir.File("config.txt"));
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MUSIC"), 0.33f);
    EXPECT_FLOAT_EQ(options.GetValue("BRAND_NEW"), 2.5f);
    EXPECT_FLOAT_EQ(options.GetValue("NEVER_SET"), 0.0f);
}

// A [config] header with no keys under it still gets every default on load.
TEST(SIM_Options, EmptyConfigSectionLoadsWithoutRecursion)
{
    TempDir dir;
    std::string path = dir.Write("config.txt", "[config]\n\n[race]\nrace = federation\n");
    SIM_Options options(path);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 1.0f);
    EXPECT_FLOAT_EQ(options.GetValue("CONTRAILS"), 1.0f);
}

TEST(SIM_Options, UnknownRaceFallsBackToFederation)
{
    TempDir dir;
    std::string path = dir.Write("config.txt", "[config]\n\n[race]\nrace = vanished\n");
    SIM_Options options(path);
    EXPECT_EQ(options.GetRaceName(), "vanished"); // no validator yet: every name stands
    options.SetRaceValidator([](const std::string& r) { return r == "federation" || r == "empire"; });
    // The validator is checked when the file is loaded, so Load runs again. The refused name is
    // replaced by "federation", and that replacement is written to the file.
    options.Load();
    EXPECT_EQ(options.GetRaceName(), "federation");
    EXPECT_NE(dir.Read("config.txt").find("race = federation\n"), std::string::npos);

    // A name the validator accepts stands unchanged.
    dir.Write("config.txt", "[config]\n\n[race]\nrace = empire\n");
    options.Load();
    EXPECT_EQ(options.GetRaceName(), "empire");
}

TEST(SIM_Options, NoRacesAtAllKeepsTheDefaultName)
{
    TempDir dir;
    std::string path = dir.Write("config.txt", "[config]\n\n[race]\nrace = vanished\n");
    SIM_Options options(path);
    // Here the validator refuses every name, "federation" included. The default name is kept
    // anyway, so the race is never left empty.
    options.SetRaceValidator([](const std::string&) { return false; });
    options.Load();
    EXPECT_EQ(options.GetRaceName(), "federation");
    EXPECT_NE(dir.Read("config.txt").find("\n[race]\nrace = federation\n"), std::string::npos);
}

TEST(SIM_Options, UnsafeNamesCannotCorruptTheFile)
{
    TempDir dir;
    SIM_Options options(dir.File("config.txt"));
    size_t before = options.GetRecords().size();
    // Names holding a newline, a section header or '=', and the empty name, are refused, so the
    // record count stays the same. Accepting any of them would let the saved text start a new line
    // or a new section.
    options.SetValue("EVIL = 3\n[race]", 1.0f);
    options.AddValue("A=B", 1.0f);
    options.AddValue("", 1.0f);
    EXPECT_EQ(options.GetRecords().size(), before);
    // A race name with a newline is refused, and the earlier name stays.
    options.SetRaceName("empire\nrace = x");
    EXPECT_EQ(options.GetRaceName(), "federation");
    options.SetRaceName("empire");
    EXPECT_EQ(options.GetRaceName(), "empire");
}

TEST(SIM_Options, UnwritableFileKeepsValuesInMemory)
{
    TempDir dir;
    // The folder does not exist, so every save fails, but the values still live in memory and can
    // be set and read.
    SIM_Options options(dir.File("missing_folder/config.txt"));
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 1.0f);
    options.SetValue("OPTIONS_SFX", 0.5f);
    EXPECT_FALSE(options.Save());
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 0.5f);
}

TEST(SIM_Options, NumbersThatAreNotFiniteGetTheirDefaultAndAreNeverWrittenBack)
{
    TempDir dir;
    ScopedErrorLog log;
    // nan and inf cannot be read as finite, and 1e999 is too large for a float. All three take the
    // option's default, while 0.25 is in range and is kept.
    const std::string path = dir.Write("config.txt", "[config]\nOPTIONS_SFX = nan\nOPTIONS_MUSIC = inf\n"
                                                     "OPTIONS_MOUSESPEED = 1e999\nOPTIONS_MINZOOM = 0.25\n"
                                                     "\n[race]\nrace = federation\n");
    SIM_Options options(path);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 1.0f);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MUSIC"), 1.0f);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MOUSESPEED"), 0.5f);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MINZOOM"), 0.25f);
    // One line for the file, naming each key.
    EXPECT_EQ(log.Count(path + " [config]: 3 values not written as plain numbers: "
                               "OPTIONS_SFX = nan (not a finite number a float holds, the default 1 used); "
                               "OPTIONS_MUSIC = inf (not a finite number a float holds, the default 1 used); "
                               "OPTIONS_MOUSESPEED = 1e999 (not a finite number a float holds, the default 0.5 used)"),
              1)
        << log.Text();
    // The saved file holds the defaults in their place, so no nan or inf text survives a save.
    const std::string saved = dir.Read("config.txt");
    EXPECT_EQ(saved.find("nan"), std::string::npos);
    EXPECT_EQ(saved.find("inf"), std::string::npos);
    EXPECT_EQ(CountLines(saved, "OPTIONS_SFX = 1.00"), 1u);
    // The whole file produces a single log line, with no separate range line for the values that
    // were replaced.
    EXPECT_EQ(log.Lines(), 1);
}

// Some systems write "0,30" for 0.30: read as the player meant it, told once
// with the file and its keys, and written back as that number, never as the
// 0 a C reader makes of it. What no reading makes a number takes the option's
// default rather than a misreading.
TEST(SIM_Options, ADecimalCommaIsReadAsMeantToldOnceAndWrittenBackAsThatNumber)
{
    TempDir dir;
    ScopedErrorLog log;
    const std::string path = dir.Write("config.txt", "[config]\n"
                                                     "OPTIONS_MUSIC = 0,30\n"
                                                     "OPTIONS_MOUSESPEED = 0,75\n"
                                                     "OPTIONS_SFX = 0.40\n"
                                                     "OPTIONS_MINZOOM = 1,5\n"
                                                     "OPTIONS_MASTERVOLUME = 1,5\n"
                                                     "OPTIONS_INTERFACE_VOLUME = 0,3,0\n"
                                                     "COMMS = loud\n"
                                                     "SOMETHING_ELSE = 2,5\n"
                                                     "OTHER_WORD = many\n"
                                                     "\n[race]\nrace = federation\n");
    SIM_Options options(path);
    // Expected values after load. Both "1,5" entries read as 1.5, but OPTIONS_MASTERVOLUME's range
    // caps it at 1.
    const std::pair<const char*, float> expected[] = {
        {"OPTIONS_MUSIC", 0.30f}, {"OPTIONS_MOUSESPEED", 0.75f}, {"OPTIONS_SFX", 0.40f},
        {"OPTIONS_MINZOOM", 1.5f},
        // Read as meant, then held to its range like any other value.
        {"OPTIONS_MASTERVOLUME", 1.0f},
        // Two commas make no number: the default, not the 0 before the first.
        {"OPTIONS_INTERFACE_VOLUME", 1.0f}, {"COMMS", 1.0f}, {"SOMETHING_ELSE", 2.5f}};
    for (const auto& [key, value] : expected)
        EXPECT_FLOAT_EQ(options.GetValue(key), value) << key;
    // OTHER_WORD is unknown and not a number. It reads as 0, yet its text is kept.
    EXPECT_FLOAT_EQ(options.GetValue("OTHER_WORD"), 0.0f);
    // The comma and non-number cases share one line. Unknown keys are not listed in it, even when
    // they hold a comma.
    EXPECT_EQ(log.Count(path + " [config]: 6 values not written as plain numbers: OPTIONS_MUSIC = 0,30 (a decimal "
                               "comma, read as 0.3); OPTIONS_MOUSESPEED = 0,75 (a decimal comma, read as 0.75); "
                               "OPTIONS_MINZOOM = 1,5 (a decimal comma, read as 1.5); OPTIONS_MASTERVOLUME = 1,5 (a "
                               "decimal comma, read as 1.5); OPTIONS_INTERFACE_VOLUME = 0,3,0 (not a number, the "
                               "default 1 used); COMMS = loud (not a number, the default 1 used)"),
              1)
        << log.Text();
    // OPTIONS_MASTERVOLUME appears both here and in the comma line: it is read first, then held to
    // its range.
    EXPECT_EQ(log.Count(path + " [config]: 1 values out of range, held to it: OPTIONS_MASTERVOLUME = 1,5 (0..1, 1 "
                               "used)"),
              1)
        << log.Text();
    // Options of a mod or a later version are kept as written.
    EXPECT_EQ(log.Count(path + " [config]: 2 options this game does not know, kept as written (the first: "
                               "\"SOMETHING_ELSE\")"),
              1)
        << log.Text();
    // Three lines in all: one for number forms, one for range and one for unknown options.
    EXPECT_EQ(log.Lines(), 3) << log.Text();
    // What the player meant is what is kept.
    const std::string saved = dir.Read("config.txt");
    // Comma values come back as dot decimals with two places. Only the unknown SOMETHING_ELSE
    // keeps its comma, which is the one comma the count below allows.
    EXPECT_EQ(CountLines(saved, "OPTIONS_MUSIC = 0.30"), 1u) << saved;
    EXPECT_EQ(CountLines(saved, "OPTIONS_MOUSESPEED = 0.75"), 1u);
    EXPECT_EQ(CountLines(saved, "OPTIONS_MINZOOM = 1.50"), 1u);
    EXPECT_EQ(CountLines(saved, "OPTIONS_INTERFACE_VOLUME = 1.00"), 1u);
    EXPECT_EQ(CountLines(saved, "SOMETHING_ELSE = 2,5"), 1u) << saved;
    EXPECT_EQ(CountLines(saved, "OTHER_WORD = many"), 1u) << saved;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), ','), 1) << saved;

    // Read back, the file is plain numbers but for the options kept as
    // written, which were told once this run already: nothing is told.
    ScopedErrorLog again;
    SIM_Options reread(path);
    EXPECT_FLOAT_EQ(reread.GetValue("OPTIONS_MUSIC"), 0.30f);
    // An unknown key kept as "2,5" still reads as 2.5.
    EXPECT_FLOAT_EQ(reread.GetValue("SOMETHING_ELSE"), 2.5f);
    EXPECT_EQ(again.Lines(), 0) << again.Text();
}

// Each told once a run (a start reads the file twice), as what it is.
TEST(SIM_Options, PastTheCapACutKeyAndHexadecimalAreEachToldOnceAsWhatTheyAre)
{
    TempDir dir;
    // Two hexadecimal forms, one key of 5000 characters and kMaxUnknownOptions + 44 unknown MOD_
    // keys, so that the hex, length and cap cases are all hit.
    std::string text = "[config]\nOPTIONS_SFX = 0x10\nOPTIONS_MUSIC = 0x1p+0\n" + std::string(5000, 'K') + " = 1\n";
    for (size_t i = 0; i < SIM_Options::kMaxUnknownOptions + 44; ++i)
        text += "MOD_" + std::to_string(i) + " = 1\n";
    text += "\n[race]\nrace = federation\n";
    const std::string path = dir.Write("config.txt", text);
    ScopedErrorLog log;
    SIM_Options options(path);
    // Reload reads the same file a second time in the same run. The checks below show that each
    // kind of line is still logged once.
    options.Reload(path);
    // Hexadecimal is not taken as a number, so both hex options take their default 1.
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 1.0f);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_MUSIC"), 1.0f);
    EXPECT_EQ(log.Count(path + " [config]: 2 values not written as plain numbers: OPTIONS_SFX = 0x10 (not a number, "
                               "the default 1 used); OPTIONS_MUSIC = 0x1p+0 (not a number, the default 1 used)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count(path + " [config]: 300 options this game does not know, kept as written (the first: "
                               "\"MOD_0\"); 45 past the first 256 left out"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("options this game does not know"), 1) << log.Text();
    // The over-long key is cut, and that is told in a line of its own.
    EXPECT_EQ(log.Count(path + " [config]: 1 keys or values longer than 255 or 2047 characters cut to that"), 1);
    // The load's save drops keys past the cap, so the file as it stood is first copied to
    // config.txt.refused.
    EXPECT_EQ(dir.Read("config.txt.refused"), text);
}

TEST(SIM_Options, AGarbageFileIsLoggedAndAFailedSaveSaysWhy)
{
    TempDir dir;
    ScopedErrorLog log;
    // The file's bytes hold no line of the key = value form.
    const std::string path = dir.Write("config.txt", std::string("\x7f" "ELF\x02\x01\x01 garbage"));
    SIM_Options options(path);
    EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), 1.0f);
    EXPECT_EQ(log.Count(path + " holds no option of this game (another program's, or damaged), defaults used"), 1);

    // The load's save into a missing folder fails, and the log line carries the system's reason
    // text after the path.
    SIM_Options lost(dir.File("missing_folder/config.txt"));
    EXPECT_EQ(log.Count("Cannot save " + dir.File("missing_folder/config.txt") + ": No such file or directory"), 1);
}

TEST(SIM_Options, EachKnownValueIsHeldToItsRangeWithALineNamingItsKey)
{
    TempDir dir;
    ScopedErrorLog log;
    // Right on each bound stays; just past it, or far past it, is the bound.
    const std::string path = dir.Write("config.txt", "[config]\n"
                                                     "OPTIONS_MASTERVOLUME = 100000002004087734272.00\n"
                                                     "OPTIONS_MUSIC = 1.00\n"
                                                     "OPTIONS_SFX = 1.01\n"
                                                     "OPTIONS_INTERFACE_VOLUME = -0.01\n"
                                                     "OPTIONS_MOUSESPEED = 0.00\n"
                                                     "OPTIONS_MINZOOM = 4.01\n"
                                                     "CONTRAILS = -2147483648\n"
                                                     "RUNINBACKGROUND = 2\n"
                                                     "CHALLENGES_SHOWALL = 1e20\n"
                                                     "SOMETHING_ELSE = 7.5\n"
                                                     "\n[race]\nrace = federation\n");
    // Each known value is held to its own range: 0..1 for volumes and toggles, 0..4 for
    // OPTIONS_MINZOOM. A value exactly on a bound, such as OPTIONS_MUSIC = 1.00 or
    // OPTIONS_MOUSESPEED = 0.00, is not reported.
    SIM_Options options(path);
    const std::pair<const char*, float> expected[] = {
        {"OPTIONS_MASTERVOLUME", 1.0f}, {"OPTIONS_MUSIC", 1.0f}, {"OPTIONS_SFX", 1.0f},
        {"OPTIONS_INTERFACE_VOLUME", 0.0f}, {"OPTIONS_MOUSESPEED", 0.0f}, {"OPTIONS_MINZOOM", 4.0f},
        {"CONTRAILS", 0.0f}, {"RUNINBACKGROUND", 1.0f}, {"CHALLENGES_SHOWALL", 1.0f}, {"SOMETHING_ELSE", 7.5f}};
    for (const auto& [key, value] : expected)
        EXPECT_FLOAT_EQ(options.GetValue(key), value) << key;
    // One line for the file, each value as it was written.
    EXPECT_EQ(log.Count(path + " [config]: 7 values out of range, held to it: "
                               "OPTIONS_MASTERVOLUME = 100000002004087734272.00 (0..1, 1 used); "
                               "OPTIONS_SFX = 1.01 (0..1, 1 used); OPTIONS_INTERFACE_VOLUME = -0.01 (0..1, 0 used); "
                               "OPTIONS_MINZOOM = 4.01 (0..4, 4 used); CONTRAILS = -2147483648 (0..1, 0 used); "
                               "RUNINBACKGROUND = 2 (0..1, 1 used); CHALLENGES_SHOWALL = 1e20 (0..1, 1 used)"),
              1)
        << log.Text();
    // SOMETHING_ELSE = 7.5 is outside the known set, so no range applies to it. It is told only as
    // unknown.
    EXPECT_EQ(log.Count("does not know"), 1) << "SOMETHING_ELSE";
    EXPECT_EQ(log.Lines(), 2) << "values within range say nothing";
    // What is written back is the bounded value.
    const std::string saved = dir.Read("config.txt");
    EXPECT_EQ(CountLines(saved, "OPTIONS_MASTERVOLUME = 1.00"), 1u);
    EXPECT_EQ(CountLines(saved, "CONTRAILS = 0.00"), 1u);
    // The saved file carries the bounded value, and none of the out-of-range text.
    EXPECT_EQ(saved.find("2147483648"), std::string::npos);
}

// Every option of a fresh file out of range is one line, with the count and
// the first values as written; what the file holds beyond the options and
// the race is told as left out of the next save.
TEST(SIM_Options, EveryOptionOutOfRangeIsOneLineAndWhatTheSaveLeavesOutIsTold)
{
    TempDir dir;
    // A scope lets the fresh object build and save the default file and go away before the text is
    // edited.
    const std::string path = dir.File("config.txt");
    { SIM_Options fresh(path); }
    std::string text = dir.Read("config.txt");
    // Each replace removes the text just found, so searching again from the start ends once none
    // is left. The pattern " = 1.00\n" is 8 characters long.
    for (size_t at = text.find(" = 1.00\n"); at != std::string::npos; at = text.find(" = 1.00\n"))
        text.replace(at, 8, " = 2147483648\n");
    for (size_t at = text.find(" = 0.50\n"); at != std::string::npos; at = text.find(" = 0.50\n"))
        text.replace(at, 8, " = 2147483648\n");
    // Defaults of 0.00 become -1, so every default form, 1.00, 0.50 and 0.00, ends up out of
    // range.
    for (size_t at = text.find(" = 0.00\n"); at != std::string::npos; at = text.find(" = 0.00\n"))
        text.replace(at, 8, " = -1\n");
    // mod_colour falls under [race], since it follows the race line. The [mod] section and its key
    // lie outside both known sections.
    text += "mod_colour = 3\n\n[mod]\nflavour = 1\n";
    dir.Write("config.txt", "; my settings\n" + text);
    ScopedErrorLog log;
    SIM_Options options(path);
    // All 27 options are out of range. The line writes the first ones out as they stood and sums
    // up the rest as 19 more.
    EXPECT_EQ(log.Count(path + " [config]: 27 values out of range, held to it: CONTRAILS = 2147483648 (0..1, 1 used); "),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("; and 19 more"), 1) << log.Text();
    EXPECT_EQ(log.Count(path + " [race]: 1 keys the game does not know, left out (the first: \"mod_colour\")"), 1)
        << log.Text();
    EXPECT_EQ(log.Count(path + ": 2 lines outside [config] and [race], which the game does not read, left out when it "
                               "saves the file (the first: \"[mod]\")"),
              1)
        << log.Text();
    // The load's save keeps what it leaves out aside first.
    EXPECT_EQ(dir.Read("config.txt.refused"), "; my settings\n" + text);
    // Four lines: range, the unknown [race] key, the lines outside the sections, and nothing
    // besides.
    EXPECT_EQ(log.Lines(), 4) << log.Text();
}

TEST(SIM_Options, AConfigThatCannotBeReadGivesDefaultsAndIsNeverWrittenOver)
{
    TempDir dir;
    ScopedErrorLog log;
    std::string text = "[config]\nCONTRAILS = 0.00\n\n[race]\nrace = korrath\n";
    // Spaces pad the text to one byte past kMaxSettingsFileBytes.
    text.resize(kMaxSettingsFileBytes + 1, ' ');
    const std::string path = dir.Write("config.txt", text);
    SIM_Options options(path);
    // The refused file is not read at all, so CONTRAILS takes its default 1, not the 0 the file
    // holds, and the full default set is in memory.
    EXPECT_FLOAT_EQ(options.GetValue("CONTRAILS"), 1.0f);
    EXPECT_EQ(options.GetRecords().size(), 27u);
    options.SetValue("OPTIONS_SFX", 0.5f);
    // A refused file is never saved over: Save fails, and the text stays byte for byte.
    EXPECT_FALSE(options.Save());
    EXPECT_EQ(dir.Read("config.txt"), text);
    EXPECT_EQ(log.Count("File refused, larger than a file of its kind can be"), 1);
    GSafeFile::ForgetRefusedFiles();

    // Exactly at the cap it is read.
    text.resize(kMaxSettingsFileBytes);
    const std::string atCap = dir.Write("at_cap.txt", text);
    SIM_Options read(atCap);
    // CONTRAILS reads 0 from the file, which shows that a file exactly at the cap is read.
    EXPECT_FLOAT_EQ(read.GetValue("CONTRAILS"), 0.0f);
}

TEST(SIM_Options, AnEmptyOrCutFileIsToldAndItsValuesKept)
{
    // One load case: the file text, the log line expected after the path, and the OPTIONS_SFX
    // value expected.
    struct Case {
        std::string text;
        std::string told; // after the file's path; "" for none
        float sfx;        // OPTIONS_SFX as read
    };
    // An intact file logs nothing. An empty or whitespace-only file is told as empty. A file cut
    // inside a value or inside the [race] header is told as missing its race, yet its OPTIONS_SFX
    // value stays 0.25.
    const std::vector<Case> cases = {
        {"[config]\nOPTIONS_SFX = 0.25\n\n[race]\nrace = federation\n", "", 0.25f},
        {"", " is empty (damaged), defaults used", 1.0f},
        {" \n\n", " is empty (damaged), defaults used", 1.0f},
        {"[config]\nOPTIONS_SFX = 0.25\nOPTIONS_MUSIC = 0.",
         " [race] race: missing (damaged or cut off), defaults used for what is missing", 0.25f},
        {"[config]\nOPTIONS_SFX = 0.25\n\n[ra",
         " [race] race: missing (damaged or cut off), defaults used for what is missing", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        ScopedErrorLog log;
        const std::string path = dir.Write("config.txt", c.text);
        SIM_Options options(path);
        EXPECT_FLOAT_EQ(options.GetValue("OPTIONS_SFX"), c.sfx);
        // The intact case must log nothing, and there is no second load to check.
        if (c.told.empty()) {
            EXPECT_EQ(log.Lines(), 0);
            continue;
        }
        EXPECT_EQ(log.Count(path + c.told), 1);
        // Each damaged case produces exactly its own line and no other.
        EXPECT_EQ(log.Lines(), 1);
        // What the file held is written back whole, with the race.
        SIM_Options again(path);
        EXPECT_FLOAT_EQ(again.GetValue("OPTIONS_SFX"), c.sfx);
        // The first load wrote the file back with every key and the race, so a second load adds no
        // new line.
        EXPECT_EQ(log.Lines(), 1);
    }
}
