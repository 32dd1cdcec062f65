/*
 * Splits the text with getline, drops a trailing carriage return, and passes on only lines that
 * start with "##". A line longer than maxLine is skipped, and when counters are given, control
 * bytes are stripped from the lines that are kept.
 */
#include "engine/MarkedLines.h"

#include "engine/TextHelpers.h"

#include <algorithm>
#include <sstream>

void ForEachMarkedLine(const std::string& text, size_t maxLine, const std::function<void(const std::string&)>& visit,
                       size_t* tooLong, size_t* controlled)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline removes only the '\n', so a CRLF line would keep its '\r' and that byte would
        // count toward maxLine.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A shorter line such as "#" or "" is compared whole and does not match.
        if (line.compare(0, 2, "##") != 0)
            continue;
        // The length is measured before control bytes are removed.
        if (line.size() > maxLine) {
            if (tooLong)
                ++*tooLong;
            continue;
        }
        if (controlled) {
            const auto control = [](char c) { return IsControlCharacter(static_cast<unsigned char>(c)); };
            const auto kept = std::remove_if(line.begin(), line.end(), control);
            // A line counts once however many bytes it loses.
            if (kept != line.end()) {
                line.erase(kept, line.end());
                ++*controlled;
            }
        }
        visit(line);
    }
}
