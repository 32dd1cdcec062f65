#include "engine/GDebugLog.h"
#include "engine/GSpreadsheet.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(GSpreadsheet, OnlyHashLinesAreRowsKeptWhole)
{
    TempDir dir;
    std::string path = dir.Write("t.csv", "id,name,damage\n#1,laser,20\n1,laser,20\n\n # not a row\n#2,gun,5");
    GSpreadsheet sheet(path);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0], "#1,laser,20\n");
    EXPECT_EQ(sheet.rows[1], "#2,gun,5");
}

TEST(GSpreadsheet, WindowsLineEndsBecomeLineFeeds)
{
    GSpreadsheet sheet("");
    sheet.LoadFromText("#a,b\r\nhead\r\n#c\r\n");
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0], "#a,b\n");
    EXPECT_EQ(sheet.rows[1], "#c\n");
}

TEST(GSpreadsheet, ReloadEmptiesTheRows)
{
    GSpreadsheet sheet("");
    sheet.LoadFromText("#1\n#2\n");
    sheet.LoadFromText("#3\n");
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0], "#3\n");
}

TEST(GSpreadsheet, ShortNameDoesNothing)
{
    GSpreadsheet sheet("x");
    EXPECT_TRUE(sheet.rows.empty());
}

TEST(GSpreadsheet, MissingFileIsLoggedAndLeavesAnEmptyTable)
{
    TempDir dir;
    GDebugLog::GetInstance().Open(dir.Path());
    GSpreadsheet sheet(dir.File("nothere.csv"));
    GDebugLog::GetInstance().Close();
    EXPECT_TRUE(sheet.rows.empty());
    std::string errors = dir.Read("debug/errors.txt");
    EXPECT_NE(errors.find("Failed to find spreadsheet: " + dir.File("nothere.csv")), std::string::npos);
    EXPECT_NE(dir.Read("debug/debug.txt").find("Failed to find spreadsheet"), std::string::npos);
}

TEST(GSpreadsheet, NulByteEndsItsRow)
{
    std::string text = "#ab";
    text += '\0';
    text += "cd\n#next\n";
    GSpreadsheet sheet("");
    sheet.LoadFromText(text);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0], "#ab");
}

// A line of at most kMaxLineBytes (its line end not counted) is kept; a longer
// one is left out whatever it holds, and Load tells the count with the file.
TEST(GSpreadsheet, LinesLongerThanTheBoundAreLeftOutAndToldOnce)
{
    const size_t bound = GSpreadsheet::kMaxLineBytes;
    const std::string atBound = "#" + std::string(bound - 1, 'a');
    TempDir dir;
    const std::string path = dir.Write("t.csv", atBound + "\r\n#" + std::string(bound, 'b') + "\n" +
                                                    std::string(10u << 20, 'c') + "\n#last");
    GDebugLog::GetInstance().Open(dir.Path());
    GSpreadsheet sheet(path);
    GDebugLog::GetInstance().Close();
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[0], atBound + "\n");
    EXPECT_EQ(sheet.rows[1], "#last");
    EXPECT_EQ(sheet.longLinesLeftOut, 2u);
    const std::string errors = dir.Read("debug/errors.txt");
    EXPECT_NE(errors.find(path + ": 2 lines longer than 16384 bytes left out (damaged)"), std::string::npos) << errors;
    sheet.LoadFromText("#1\n");
    EXPECT_EQ(sheet.longLinesLeftOut, 0u);
}

// A row is named by its first field after the '#': a later row of a name
// already given is left out (every reader takes a name's first), rows past
// kMaxRows are left out, a row a NUL cut is read up to it; Load tells each
// kind once with the file. Rows without a name are kept for their reader.
TEST(GSpreadsheet, RowsGivenAgainOrPastTheMostAreLeftOutAndToldOnce)
{
    std::string text = "Columns: #, name, value\n#,first,1\n#,second,2\n#\n#\n";
    for (int copy = 0; copy < 3; ++copy)
        text += "#,first,9\n#,second,9\n";
    text += std::string("#,cut,3") + '\0' + "junk\n";
    for (size_t i = 0; i < GSpreadsheet::kMaxRows; ++i)
        text += "#,row" + std::to_string(i) + ",0\n";
    TempDir dir;
    const std::string path = dir.Write("t.csv", text);
    GDebugLog::GetInstance().Open(dir.Path());
    GSpreadsheet sheet(path);
    GDebugLog::GetInstance().Close();
    ASSERT_EQ(sheet.rows.size(), GSpreadsheet::kMaxRows);
    EXPECT_EQ(sheet.rows[0], "#,first,1\n");
    EXPECT_EQ(sheet.rows[1], "#,second,2\n");
    EXPECT_EQ(sheet.rows[2], "#\n") << "a row without a name is kept";
    EXPECT_EQ(sheet.rows[3], "#\n");
    EXPECT_EQ(sheet.rows[4], "#,cut,3");
    EXPECT_EQ(sheet.rows.back(), "#,row" + std::to_string(GSpreadsheet::kMaxRows - 6) + ",0\n");
    const std::string errors = dir.Read("debug/errors.txt");
    for (const std::string& line :
         {path + ": 6 rows not read, left out: 6 given again after their first, which alone is read (the first: "
                 "\"first\")",
          path + ": 5 rows past the first 1000 left out (damaged)",
          path + ": 1 rows hold a NUL byte, each read up to it"}) {
        size_t told = 0;
        for (size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1))
            ++told;
        EXPECT_EQ(told, 1u) << line << "\n" << errors;
    }
}
