/*
 * Reads one "##" message line into a record and writes a record back as such a line. ToLine writes
 * the fields in the order FromLine reads them: the id bare, the four text fields quoted.
 */
#include "online/SIM_OnlineMessageRecord.h"

#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"

#include <climits>

namespace {
std::string Quoted(const std::string& value)
{
    std::string out = "\"";
    for (char c : value)
        out += c == '"' ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
    return out + "\"";
}
} // namespace

bool SIM_OnlineMessageRecord::FromLine(const std::string& line, SIM_OnlineMessageRecord& r, bool* moreFields)
{
    if (line.compare(0, 2, "##") != 0)
        return false;
    GTokenizer t(line, ',');
    t.NextString();
    const std::string id = t.NextString();
    const bool digits = !id.empty() && id.size() <= 10 && id.find_first_not_of("0123456789") == std::string::npos;
    const long long value = digits ? std::stoll(id) : 0;
    // At most ten digits keeps stoll in range. "2147483648" passes the digit test but exceeds
    // INT_MAX, so its id becomes 0, as does "0".
    r.id = value >= 1 && value <= INT_MAX ? static_cast<int>(value) : 0;
    r.date = t.NextString();
    r.field3 = t.NextString();
    r.sender = t.NextString();
    // The text is the last field: what follows it is more of it.
    std::string text = t.NextField();
    // Anything after the sixth field is taken as commas inside the text and joined back with
    // commas.
    const bool more = !t.AtEnd();
    while (!t.AtEnd())
        text += std::string(",") + t.NextField();
    r.text = TrimTrailingWhitespace(text);
    if (moreFields)
        *moreFields = more;
    return true;
}

std::string SIM_OnlineMessageRecord::ToLine() const
{
    return StrFormat("##,%d,", id) + Quoted(date) + "," + Quoted(field3) + "," + Quoted(sender) + "," + Quoted(text) +
           "\n";
}
