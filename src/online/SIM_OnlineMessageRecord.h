#pragma once
#include <string>

#include "engine/GLifetime.h"

// One message between players as the server sends it and as the seen-messages
// file keeps it: "##,id,date,field 3,sender,text" (field 3 is the server's,
// carried through unread).
struct SIM_OnlineMessageRecord {
    int id = 0;
    std::string sender;
    std::string field3;
    std::string text;
    std::string date;

    static constexpr int kFields = 6;
    // False for any line that does not begin with "##". The id is 0 when its
    // field is not a whole number from 1 to the int range (blank, "nan",
    // "1e20", "-5"): the server gives no such id, so the line is damaged. A
    // line of more than kFields fields (a text with commas written without
    // quotes) takes the fields from the sixth on, commas and all, as its
    // text, and sets *moreFields when given.
    static bool FromLine(const std::string& line, SIM_OnlineMessageRecord& record, bool* moreFields = nullptr);
    // The text fields are written in double quotes, so a comma stays inside
    // its field; a double quote becomes an apostrophe and a line break a
    // blank, since neither can be read back from a line.
    std::string ToLine() const;

    // Inbox rows watch this (GWatch); a copy is another record.
    GLifetime lifetime;
};
