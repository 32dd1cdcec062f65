/*
 * Holds the numbers of content files to the ranges their keys mean and logs what it moved, one
 * line per section, and also finds content files, loads and frees the battle content lists, and
 * converts values. BoundContentNumbers walks a section's entries, looks each key up in a
 * ContentKeyIndex, passes table numbers through ContentHold::Hold and writes back only moved
 * values. A ContentHold gathers every Hold and Note into its count and named text until Tell logs
 * them together, so one hold must live for the whole section. Repeated and unknown keys are
 * counted during the same walk and logged in a second line.
 */
#include "sim/SIM_ContentFiles.h"

#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "engine/ModSupport.h"
#include "platform/DdsImage.h"
#include "sim/SIM_Battle.h"
#include "sim/SIM_BehaviourType.h"
#include "sim/SIM_ChallengeFile.h"
#include "sim/SIM_DefaultOrders.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Scenario.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

// A picture no texture the game can draw could fill is no picture.
static_assert(kMaxPictureSize == kMaxTextureSide);

// A range or map past the largest map a challenge carries means nothing more.
static_assert(kMaxContentDistance == SIM_ChallengeFile::kMaxMapSize);

// GFileList finds the mask's files, then ModSupport adds its matches into the same list, whose
// names are returned.
std::vector<std::string> FindContentFiles(const std::string& mask)
{
    GFileList list;
    list.FindFiles(mask);
    ModSupport::FindFiles(&list, mask.c_str());
    return list.names;
}

int ReadBoundedInt(const GIniFile& ini, const char* key)
{
    std::string text = ini.GetString(key);
    // The text is cut to 63 characters before parsing, so ParseLeadingInt sees at most 63
    // characters.
    if (text.size() > 63)
        text.resize(63);
    return ParseLeadingInt(text.c_str());
}

const ContentKey* FindContentKey(ContentTable table, std::string_view name)
{
    // A linear scan that returns the first entry with the name.
    for (const ContentKey& key : table)
        if (name == key.name)
            return &key;
    return nullptr;
}

ContentKeyIndex::ContentKeyIndex(ContentTable table)
{
    m_byName.reserve(table.size());
    // emplace keeps the first entry when a name repeats, matching FindContentKey; the views and
    // pointers point into the table, which must outlive the index.
    for (const ContentKey& key : table)
        m_byName.emplace(key.name, &key);
}

namespace {
constexpr size_t kShownValue = 40;

std::string Shown(const std::string& value)
{
    // A 50-character value shows as its first 40 characters plus "...".
    return value.size() <= kShownValue ? value : value.substr(0, kShownValue) + "...";
}

std::string NumberText(double value)
{
    // Nine significant digits read back as the same float, so a written value reads back
    // unchanged.
    return StrFormat("%.9g", value);
}

bool IsBlankText(const char* text)
{
    // The cast to unsigned char keeps isspace defined for negative chars; an empty text counts as
    // blank.
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}
} // namespace

void ContentHold::Note(const std::string& key, const std::string& value, const std::string& what)
{
    // Every note is counted, but only the first m_limit are named; Tell reports the rest as "and N
    // more".
    if (m_count++ >= m_limit)
        return;
    m_named += (m_named.empty() ? "" : "; ") + key + " = " + Shown(value) + " (" + what + ")";
}

bool ContentHold::Hold(const std::string& key, std::string& value, double low, double high, bool whole)
{
    const char* start = value.c_str();
    char* end = nullptr;
    const double number = StrToDecimal(start, &end);
    // end == start means no number was read at the start of the text.
    if (end == start) {
        // Blank reads as the reader's default; a word in its place is told
        // and read the same way.
        if (IsBlankText(start))
            return false;
        Note(key, value, "not a number, the default used");
        // Clearing lets the reader fall back to its default, and returning true makes the caller
        // write the blank back.
        value.clear();
        return true;
    }
    // Nearer 0 than a float holds is 0, as every reader of a float reads it
    // (ReadFloatValue).
    const bool finite = std::isfinite(number);
    // For example, 1e-40 is nonzero but below FLT_MIN as a float, so it reads as 0.
    const bool tooSmall = finite && number != 0.0 && std::fabs(static_cast<float>(number)) < FLT_MIN;
    const double read = tooSmall ? 0.0 : number;
    // Non-finite values become 0 before clamping; for example, "2.7" as a whole number in 0..10
    // truncates to 2, and "-5" clamps to 0.
    const double used = std::clamp(finite ? (whole ? std::trunc(read) : read) : 0.0, low, high);
    const bool alone = IsBlankText(end);
    // The value is unchanged only when it is finite, nothing follows the number, and the used
    // value equals the parsed one; "5 ms" fails the middle test.
    if (finite && alone && used == number)
        return false;
    const std::string usedText = NumberText(used);
    // The first matching reason wins, so an out-of-range fraction is told as out of range, not as
    // fractional.
    if (!finite)
        Note(key, value, "not a finite number, " + usedText + " used");
    else if (tooSmall && !whole && used == 0.0)
        Note(key, value, "too small for a float, 0 used");
    else if (number < low || number > high)
        Note(key, value, "out of range " + NumberText(low) + ".." + NumberText(high) + ", " + usedText + " used");
    else if (used != number)
        Note(key, value, "not a whole number, " + usedText + " used");
    else
        Note(key, value, "not a number alone, " + usedText + " used");
    // The text is replaced with the used number so that later reads of the section meet the
    // bounded value.
    value = usedText;
    return true;
}

bool ContentHold::Hold(const std::string& key, float& value, double low, double high)
{
    // NaN and infinity become 0 and are then clamped; for example, 2e6 with a range of 0..1e6
    // becomes 1000000.
    const double used = std::clamp(std::isfinite(value) ? static_cast<double>(value) : 0.0, low, high);
    if (used == static_cast<double>(value))
        return false;
    const std::string usedText = NumberText(used);
    Note(key, NumberText(value),
         std::isfinite(value) ? "out of range " + NumberText(low) + ".." + NumberText(high) + ", " + usedText + " used"
                              : "not a finite number, " + usedText + " used");
    value = static_cast<float>(used);
    return true;
}

bool ContentHold::Hold(const std::string& key, std::string& value, const ContentKey& meaning)
{
    switch (meaning.kind) {
    case ContentKey::TEXT:
        return false;
    case ContentKey::NUMBER:
    case ContentKey::WHOLE:
        // A price left blank would read as free: said, like a price that is no number.
        if (key == "cost" && IsBlankText(value.c_str())) {
            Note(key, value, "not a number, 0 used");
            value = "0";
            return true;
        }
        // The value is truncated only for WHOLE keys.
        return Hold(key, value, meaning.low, meaning.high, meaning.kind == ContentKey::WHOLE);
    case ContentKey::NUMBERS: {
        // Every comma field gets the same bounds and is held as a whole number.
        const Field each{meaning.low, meaning.high, true};
        return HoldFields(key, value, [&each](size_t) { return &each; });
    }
    }
    return false;
}

bool ContentHold::HoldFields(const std::string& key, std::string& line,
                             const std::function<const Field*(size_t field)>& meaning)
{
    bool moved = false;
    std::string out;
    size_t start = 0;
    for (size_t field = 0;; ++field) {
        // Fields split at commas, and the last one takes the rest: "1, 2,x" gives "1", " 2" and
        // "x".
        const size_t comma = line.find(',', start);
        std::string text = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (const Field* f = meaning(field)) {
            std::string trimmed = text;
            // A field of only blanks becomes empty, since both finds return npos and the erases
            // then clear it safely.
            trimmed.erase(0, trimmed.find_first_not_of(" \t"));
            trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
            char* end = nullptr;
            StrToDecimal(trimmed.c_str(), &end);
            // Only a field that starts with a number reaches Hold; a word or a blank field is kept
            // as written.
            if (end != trimmed.c_str() &&
                Hold(key + " (field " + std::to_string(field + 1) + ")", trimmed, f->low, f->high, f->whole)) {
                // A moved field loses its surrounding blanks, while unmoved fields keep their
                // original text.
                text = trimmed;
                moved = true;
            }
        }
        out += text;
        if (comma == std::string::npos)
            break;
        out += ',';
        start = comma + 1;
    }
    if (moved)
        line = out;
    return moved;
}

void ContentHold::Tell() const
{
    if (m_count == 0)
        return;
    std::string more;
    // With a limit of 8 and 11 values moved, this adds "; and 3 more".
    if (m_count > m_limit)
        more = StrFormat("; and %zu more", m_count - m_limit);
    LOG_ERROR(StrFormat("%s: %zu %s: %s%s", m_where.c_str(), m_count, m_told.c_str(), m_named.c_str(), more.c_str()));
}

bool BoundContentValue(const std::string& where, const std::string& key, std::string& value, bool isSigned)
{
    // A fresh hold per value means each bounded value is logged on its own line.
    ContentHold hold(where);
    // A signed value is held to -1e6..1e6 and an unsigned one to 0..1e6, neither truncated.
    const double high = kMaxContentNumber;
    if (!hold.Hold(key, value, isSigned ? -high : 0.0, high, false))
        return false;
    hold.Tell();
    return true;
}

size_t BoundContentNumbers(GIniFile& ini, ContentTable table,
                           const std::function<bool(const std::string& key)>& alsoKnown, UnknownKeys unknown)
{
    // The index is built for this call alone and dropped after it.
    return BoundContentNumbers(ini, ContentKeyIndex(table), alsoKnown, unknown);
}

size_t BoundContentNumbers(GIniFile& ini, const ContentKeyIndex& keys,
                           const std::function<bool(const std::string& key)>& alsoKnown, UnknownKeys unknown,
                           const std::function<void(GIniFile& ini, ContentHold& hold)>& together)
{
    const std::string where = ini.GetFileName() + " [" + ini.GetSection() + "]";
    ContentHold hold(where);
    const std::vector<bool> later = ini.EntriesGivenAgain();
    size_t unknownCount = 0, repeated = 0;
    std::string firstUnknown, firstRepeated;
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        const std::string& key = ini.GetKeyAt(i);
        const ContentKey* meaning = keys.Find(key);
        const bool known = meaning || (alsoKnown && alsoKnown(key));
        if (later[i]) {
            // Lookups take a key's first entry: a later one is never read.
            if (known && repeated++ == 0)
                firstRepeated = key;
            // A repeated unknown key falls through and is counted as unknown.
            if (known)
                continue;
        }
        if (!known) {
            // A key cut short with its file is told as the cut.
            const bool cut = ini.IsCutOff() && i + 1 == ini.GetEntryCount();
            if (!cut && unknownCount++ == 0)
                firstUnknown = key;
            continue;
        }
        // A text is kept as written: nothing to hold, nor to copy.
        if (!meaning || meaning->kind == ContentKey::TEXT)
            continue;
        std::string value = ini.GetValueAt(i);
        // The value is written back only when moved, so unchanged text stays byte for byte.
        if (hold.Hold(key, value, *meaning))
            ini.SetValueAt(i, value);
    }
    // together runs after each key is held, so it sees bounded values, and its notes join the same
    // line.
    if (together)
        together(ini, hold);
    hold.Tell();
    if (unknownCount > 0 || repeated > 0) {
        std::string parts;
        if (unknownCount > 0)
            parts = StrFormat("%zu the game does not know (the first: \"%s\")", unknownCount,
                              Shown(firstUnknown).c_str());
        if (repeated > 0)
            parts += (parts.empty() ? "" : ", ") + GivenAgainText(repeated, firstRepeated);
        LOG_ERROR(StrFormat("%s: %zu keys not read, %s: %s", where.c_str(), unknownCount + repeated,
                            unknown == UnknownKeys::KEPT ? "kept as they stand" : "left out", parts.c_str()));
    }
    ini.TellCutEntries();
    // The count includes values noted by together and values beyond the named limit.
    return hold.Count();
}

void SetContentNumber(GIniFile& ini, const char* key, float value)
{
    const std::string text = NumberText(value);
    // Only the first entry with an exactly equal key is replaced; with none, Set adds the key.
    for (size_t i = 0; i < ini.GetEntryCount(); ++i)
        if (ini.GetKeyAt(i) == key) {
            ini.SetValueAt(i, text);
            return;
        }
    ini.Set(key, text.c_str());
}

int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // INT_MAX as a float rounds to 2147483648, which would overflow the cast, so this limit is
    // used.
    if (value >= 2147483520.0f) // the largest float below INT_MAX
        return INT_MAX;
    // INT_MIN, -2^31, is exact as a float.
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    // The cast truncates toward zero, so -2.7 gives -2.
    return static_cast<int>(value);
}

void LoadBattleContent()
{
    SIM_BehaviourType::LoadAll();
    SIM_Race::LoadAll();
    SIM_ShipModuleType::LoadAll();
    SIM_ShipHull::LoadAll();
    // Designs load after the module types and hulls they point at.
    SIM_ShipDesign::LoadAll();
    SIM_Scenario::LoadAll();
}

void FreeBattleContent()
{
    SIM_Battle::ForgetFreedContent();
    SIM_DefaultOrders::FreeAll();
    // Designs are freed before the hulls and module types they point at.
    SIM_ShipDesign::FreeAll();
    SIM_ShipHull::FreeAll();
    SIM_ShipModuleType::FreeAll();
    SIM_Race::FreeAll();
    SIM_BehaviourType::FreeAll();
    SIM_Scenario::FreeAll();
}

std::string OneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}
