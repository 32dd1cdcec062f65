#pragma once
#include <string>
#include <vector>

// A table file whose rows are the lines that begin with '#'; every other line
// (headings, notes, blanks) is ignored. Rows keep their '#' and line end. A
// row is named by its first field after the '#' (a behaviour, a lesson): a
// later row of a name already given is no new row, since every reader takes
// a name's first.
class GSpreadsheet {
public:
    // The longest line a table keeps: far beyond any row of the game's
    // tables (a lesson's text included), so only a damaged file meets it.
    static constexpr size_t kMaxLineBytes = 16384;
    // The most rows a table keeps: far beyond the game's tables (a dozen
    // behaviours, a hundred lessons a file), so a file of millions of rows
    // holds no more memory than a table may need.
    static constexpr size_t kMaxRows = 1000;

    explicit GSpreadsheet(const std::string& fileName);
    // Lines left out (longer than kMaxLineBytes, rows past kMaxRows or given
    // again) and lines a NUL byte cut are told by Load with the file's name,
    // one line each kind.
    void Load(const std::string& fileName);
    void LoadFromText(const std::string& text);

    std::vector<std::string> rows;
    // What the last load left out or cut.
    size_t longLinesLeftOut = 0;
    size_t rowsPastMost = 0;
    size_t rowsGivenAgain = 0;
    std::string firstGivenAgain; // the name of the first row given again
    size_t nulLines = 0;         // rows a NUL byte ended
};
