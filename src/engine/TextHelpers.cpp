/*
 * String and number helpers for text shown in the interface or on a terminal: grouping digits with
 * commas, escaping or masking control bytes, changing case, trimming, shortening, rounding and
 * splitting. Each function works on a copy, or in place for ReplaceSubstring, and no state is
 * shared between them.
 */
#include "engine/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

std::string FormatThousands(long long value)
{
    bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so the lowest long long, whose signed
    // negation would overflow, still converts.
    unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(v);
    std::string out;
    int count = 0;
    // Digits are walked from the last, each inserted at the front, with a comma after every third
    // unless it is the leading digit: 1234567 gives 1,234,567 and 123 gives 123.
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        if (++count % 3 == 0 && i > 0)
            out.insert(out.begin(), ',');
    }
    return negative ? "-" + out : out;
}

std::string FormatMoney(long long value)
{
    return FormatThousands(value) + " CR";
}

bool IsControlCharacter(unsigned char c)
{
    return c < 32 || c == 127;
}

std::string ControlCharacterName(unsigned int code)
{
    return "control character " + std::to_string(code);
}

namespace {
// The UTF-8 form of U+0080..U+009F, which some terminals obey as ESC would.
bool IsC1Control(const std::string& text, size_t i)
{
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// How many continuation bytes a UTF-8 lead byte announces (0 for any other).
int ContinuationsAfter(unsigned char c)
{
    return c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
}

// A byte 0x80..0x9F outside a UTF-8 sequence: an 8-bit terminal obeys it
// as a C1 control (0x9B starts a command as ESC [ does).
bool IsStrayC1(unsigned char c, int pending)
{
    return pending == 0 && c >= 0x80 && c <= 0x9F;
}
} // namespace

std::string EscapeControlCharacters(const std::string& text)
{
    // Most lines hold neither kind of byte: returned as they are.
    if (std::none_of(text.begin(), text.end(), [](char ch) {
            const unsigned char c = static_cast<unsigned char>(ch);
            return IsControlCharacter(c) || (c >= 0x80 && c <= 0x9F);
        }))
        return text;
    std::string out;
    bool changed = false;
    int pending = 0; // continuation bytes still due in the current sequence
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A byte that is not a continuation ends any sequence still due, so a broken sequence does
        // not shield the bytes after it from the stray C1 test.
        if (pending > 0 && (c & 0xC0) != 0x80)
            pending = 0;
        // Bytes below 32, byte 127 and stray 0x80..0x9F bytes outside a sequence become a named
        // marker: 0x9B gives <control character 155>.
        if (IsControlCharacter(c) || IsStrayC1(c, pending)) {
            out += "<" + ControlCharacterName(c) + ">";
            changed = true;
        } else if (IsC1Control(text, i)) {
            out += "<" + ControlCharacterName(static_cast<unsigned char>(text[++i])) + ">";
            changed = true;
        } else {
            out += text[i];
            // Any other byte is copied; a lead byte sets its count of continuations, and each
            // continuation counts one down.
            pending = pending > 0 ? pending - 1 : ContinuationsAfter(c);
        }
    }
    // Bytes in range that all sat inside valid sequences leave nothing changed, and the input is
    // returned.
    return changed ? out : text;
}

std::string IntToTwoDigitString(int n)
{
    // Negative values get no padding: -5 gives "-5".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string ToLowerString(const std::string& text)
{
    std::string s = text;
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string ToUpperString(const std::string& text)
{
    std::string s = text;
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimWhitespace(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

std::string TrimTrailingWhitespace(const std::string& text)
{
    std::string s = text;
    // the first character is never removed
    while (s.size() > 1 && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string ShownOnTerminal(const std::string& value)
{
    constexpr size_t kShown = 80;
    // The first 80 bytes are kept, control bytes among them shown as ?, with ... added when
    // anything was cut.
    std::string out = value.substr(0, kShown);
    for (char& c : out)
        if (IsControlCharacter(static_cast<unsigned char>(c)))
            c = '?';
    return out + (value.size() > kShown ? "..." : "");
}

std::string ShortenText(const std::string& text)
{
    if (text.size() <= 23)
        return text;
    // Longer text comes out as 26 bytes in all.
    return text.substr(0, 23) + "...";
}

int RoundToInt(float x)
{
    if (std::isnan(x))
        return 0;
    // Halves round up toward positive infinity: 2.5 gives 3, -2.5 gives -2, -2.6 gives -3.
    double f = std::floor(static_cast<double>(x));
    if (static_cast<double>(x) - f >= 0.5)
        f += 1.0;
    // Out-of-range floats would make the conversion undefined.
    if (f >= 2147483647.0)
        return INT_MAX;
    if (f <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(f);
}

void ReplaceSubstring(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // The search resumes after the inserted text, so a replacement containing the search
        // string is not replaced again: replacing a with aa in aba gives aabaa.
        pos += replacement.size();
    }
}

std::vector<std::string> SplitTrimmedFields(const std::string& value, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // Running while start <= size makes a trailing separator or an empty value yield a final empty
    // field, which the loop below drops along with any other empty fields at the end: "a, ,b,"
    // gives a, an empty field, b.
    while (start <= value.size()) {
        size_t end = value.find(separator, start);
        if (end == std::string::npos)
            end = value.size();
        std::string field = value.substr(start, end - start);
        const size_t a = field.find_first_not_of(" \t\r");
        const size_t b = field.find_last_not_of(" \t\r");
        fields.push_back(a == std::string::npos ? std::string() : field.substr(a, b - a + 1));
        start = end + 1;
    }
    while (!fields.empty() && fields.back().empty())
        fields.pop_back();
    return fields;
}
