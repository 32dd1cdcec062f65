/*
 * Hands out a line's fields one at a time. NextField copies characters up to the next unquoted
 * separator into one reused buffer, and the typed readers trim that field and parse its leading
 * number. After the last field, the cursor sits one past the line's end, which is what AtEnd tests
 * and why later calls return empty fields.
 */
#include "engine/GTokenizer.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"

GTokenizer::GTokenizer(const std::string& line, char separator, bool nulEndsLine)
    : m_line(line), m_separator(separator)
{
    // The cut happens once, here, so every field and AtEnd see the shortened line.
    if (size_t nul = m_line.find('\0'); nulEndsLine && nul != std::string::npos)
        m_line.resize(nul);
}

const char* GTokenizer::NextField()
{
    m_field.clear();
    const int last = static_cast<int>(m_line.size());
    // In "a," the first call returns "a" with the cursor at 2, which equals the line's length. The
    // second call skips the loop and returns an empty trailing field, and only then does the
    // cursor pass the end.
    if (m_pos > last)
        return m_field.c_str();
    bool quoted = false;
    while (m_pos < last) {
        char c = m_line[static_cast<size_t>(m_pos)];
        // A quote toggles grouping wherever it stands, so a separator between two quotes stays
        // inside the field, even mid-field.
        if (c == '"') {
            quoted = !quoted;
            if (keepQuotes)
                m_field += c;
            ++m_pos;
            continue;
        }
        if (!quoted && c == m_separator) {
            ++m_pos;
            return m_field.c_str();
        }
        m_field += c;
        ++m_pos;
    }
    // End of line: later calls give empty fields.
    m_pos = last + 1;
    // The pointer is into the reused buffer, so the next call changes what it points at.
    return m_field.c_str();
}

std::string GTokenizer::NextString()
{
    // The field whole: a NUL kept in the line stays in it.
    NextField();
    return TrimTrailingWhitespace(m_field);
}

int GTokenizer::NextInt()
{
    return ParseLeadingInt(NextString().c_str());
}

float GTokenizer::NextFloat()
{
    const std::string field = NextString();
    bool nonFinite = false, tooSmall = false;
    const float value = ParseLeadingFloat(field.c_str(), &nonFinite, &tooSmall);
    // The value is the same whether or not anything is logged.
    if (source.empty())
        return value;
    if (nonFinite)
        LOG_ERROR(StrFormat("%s: %s is not a finite number a float holds, read as 0", source.c_str(), field.c_str()));
    else if (tooSmall)
        LOG_ERROR(StrFormat("%s: %s is too small for a float, read as 0", source.c_str(), field.c_str()));
    return value;
}
