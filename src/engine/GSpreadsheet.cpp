/*
 * Loads a table file and keeps only its lines that begin with '#' as rows. Load reads the file
 * whole through ReadWholeFile and hands the text to LoadFromText. LoadFromText resets every count,
 * then fills rows and counts what it leaves out or cuts: lines that are too long, rows whose name
 * was already given, rows past kMaxRows, and rows cut at a NUL. Load then writes one error line
 * for each kind it found, naming the file.
 */
#include "engine/GSpreadsheet.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"

#include <unordered_set>

GSpreadsheet::GSpreadsheet(const std::string& fileName)
{
    Load(fileName);
}

void GSpreadsheet::Load(const std::string& fileName)
{
    rows.clear();
    // An empty or one-letter name loads nothing, leaves rows empty and writes no line.
    if (fileName.size() <= 1)
        return;
    std::string text;
    if (!ReadWholeFile(fileName, text)) {
        std::string msg = StrFormat("Failed to find spreadsheet: %s", fileName.c_str());
        LOG_ERROR(msg);
        LOG_DEBUG(msg);
        return;
    }
    LoadFromText(text);
    if (longLinesLeftOut > 0)
        LOG_ERROR(StrFormat("%s: %zu lines longer than %zu bytes left out (damaged)", fileName.c_str(),
                            longLinesLeftOut, kMaxLineBytes));
    if (rowsGivenAgain > 0)
        LOG_ERROR(StrFormat("%s: %zu rows not read, left out: %s", fileName.c_str(), rowsGivenAgain,
                            GivenAgainText(rowsGivenAgain, firstGivenAgain).c_str()));
    if (rowsPastMost > 0)
        LOG_ERROR(StrFormat("%s: %zu rows past the first %zu left out (damaged)", fileName.c_str(), rowsPastMost,
                            kMaxRows));
    if (nulLines > 0)
        LOG_ERROR(StrFormat("%s: %zu rows hold a NUL byte, each read up to it", fileName.c_str(), nulLines));
}

void GSpreadsheet::LoadFromText(const std::string& text)
{
    rows.clear();
    longLinesLeftOut = 0;
    rowsPastMost = 0;
    rowsGivenAgain = 0;
    firstGivenAgain.clear();
    nulLines = 0;
    std::unordered_set<std::string> names;
    size_t pos = 0;
    // Example with "#a,1\r\n" at pos 0: eol is 5 and end is 6. The length is 5, and because the
    // byte before the LF is CR it drops to 4.
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        size_t end = (eol == std::string::npos) ? text.size() : eol + 1;
        // The line's own length, without its line end (LF or CR LF).
        size_t length = (eol == std::string::npos ? text.size() : eol) - pos;
        if (length > 0 && text[pos + length - 1] == '\r')
            --length;
        // The limit is checked against the length without its line end, so a line of exactly
        // kMaxLineBytes plus CR LF is still kept.
        if (length > kMaxLineBytes) {
            ++longLinesLeftOut;
        } else if (text[pos] == '#') {
            // The row keeps its LF, so every kept row except the file's last ends with '\n'.
            std::string row = text.substr(pos, end - pos);
            // Files written on Windows end their lines with CR LF.
            if (row.size() >= 2 && row[row.size() - 2] == '\r' && row.back() == '\n')
                row.erase(row.size() - 2, 1);
            if (size_t nul = row.find('\0'); nul != std::string::npos) {
                // Cutting at the NUL also drops the row's line end.
                row.resize(nul);
                ++nulLines;
            }
            GTokenizer fields(row, ',');
            fields.NextField(); // the '#' column
            const std::string name = fields.NextString();
            // A row without a name is its reader's to tell.
            if (!name.empty() && names.count(name)) {
                if (rowsGivenAgain++ == 0)
                    firstGivenAgain = name;
            } else if (rows.size() >= kMaxRows) {
                ++rowsPastMost;
            } else {
                names.insert(name);
                rows.push_back(std::move(row));
            }
        }
        pos = end;
    }
}
