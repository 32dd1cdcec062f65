#pragma once
#include <string>
#include <vector>

// A table file whose rows are the lines that begin with '#'; every other line
// (headings, notes, blanks) is ignored. Rows keep their '#' and line end.
class GSpreadsheet {
public:
    // The longest line a table keeps: far beyond any row of the game's
    // tables (a lesson's text included), so only a damaged file meets it.
    static constexpr size_t kMaxLineBytes = 16384;

    explicit GSpreadsheet(const std::string& fileName);
    // A line longer than kMaxLineBytes is left out, and Load tells their
    // count with the file's name in one line.
    void Load(const std::string& fileName);
    void LoadFromText(const std::string& text);

    std::vector<std::string> rows;
    // Lines left out of the last load for their length.
    size_t longLinesLeftOut = 0;
};
