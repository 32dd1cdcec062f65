#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GIniFile;

// The files matching a content mask such as "data/races/*.txt": the game's own
// data folder first, then every extra install or mod folder.
std::vector<std::string> FindContentFiles(const std::string& mask);

// An integer key as the loaders read it: at most 63 characters of text,
// converted as a decimal (0 when it is no number).
int ReadBoundedInt(const GIniFile& ini, const char* key);

// What a content number may mean, in the units the files use.
// Costs, healths, damage, counts and times in ms all stay far below it, and
// sums of it stay exact enough in a float.
constexpr float kMaxContentNumber = 1000000.0f;
// Ranges, speeds and map sizes: the largest map a challenge can carry; a
// range past it reaches no further.
constexpr float kMaxContentDistance = 100000.0f;
// The size of something drawn, in world units (a pixel at zoom 1): at most
// the largest texture the game draws.
constexpr float kMaxPictureSize = 16384.0f;
// A place on a hull picture, as hull files give it: 0..256 across it, 128
// its centre.
constexpr float kHullGrid = 256.0f;
// A fraction of a turn, a chance or a volume.
constexpr float kMaxFraction = 1.0f;

// A line telling the values moved in a list section (a value per line of
// thousands) names this many of them, then how many more.
constexpr size_t kNamedListValues = 8;

// What one key of a content file means. Each file kind has one table of
// these, which its reader reads by: a number of the table is held to what it
// means, every other value is kept byte for byte, and a key the table does
// not list is one the game does not know.
struct ContentKey {
    enum Kind : unsigned char {
        TEXT,    // kept as written
        NUMBER,  // held to low..high
        WHOLE,   // a whole number held to low..high
        NUMBERS, // numbers separated by commas, each held to low..high
    };
    const char* name;
    Kind kind;
    double low;
    double high;
};
constexpr ContentKey TextKey(const char* name)
{
    return {name, ContentKey::TEXT, 0.0, 0.0};
}
constexpr ContentKey NumberKey(const char* name, double low, double high)
{
    return {name, ContentKey::NUMBER, low, high};
}
constexpr ContentKey WholeKey(const char* name, double low, double high)
{
    return {name, ContentKey::WHOLE, low, high};
}
constexpr ContentKey FlagKey(const char* name)
{
    return {name, ContentKey::WHOLE, 0.0, 1.0};
}
constexpr ContentKey NumbersKey(const char* name, double low, double high)
{
    return {name, ContentKey::NUMBERS, low, high};
}
using ContentTable = std::span<const ContentKey>;

// The table's entry of that key, or null.
const ContentKey* FindContentKey(ContentTable table, std::string_view name);

// A table's keys by name, made once for the many sections a reader holds to
// it: each start reads some seventy module files by a table of 150 keys.
class ContentKeyIndex {
public:
    explicit ContentKeyIndex(ContentTable table);
    // The table's first entry of that key, or null.
    const ContentKey* Find(std::string_view name) const
    {
        const auto it = m_byName.find(name);
        return it == m_byName.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const ContentKey*> m_byName;
};

// The values of one section held to what they mean, told in one line: the
// file and section, how many were moved, and each with what was used.
class ContentHold {
public:
    // At most `named` values are named in the line, then how many more: a
    // list of 200,000 lines is told in a line of a sensible length. `told`
    // says what the values were ("values outside what they mean, held to
    // it" unless given).
    explicit ContentHold(std::string where, size_t named = SIZE_MAX, const char* told = nullptr)
        : m_where(std::move(where)), m_limit(named), m_told(told ? told : "values outside what they mean, held to it")
    {
    }
    // Holds a value to its key's meaning; true when it was moved (value
    // replaced by what is used). A text key is never moved; a number key
    // left blank stays blank (its reader's default), except a price, which
    // would read as free.
    bool Hold(const std::string& key, std::string& value, const ContentKey& meaning);
    // One value held to low..high, for content that is not a key of a table
    // (a field of a list line); told under "key".
    bool Hold(const std::string& key, std::string& value, double low, double high, bool whole);
    // A number already read, held to low..high.
    bool Hold(const std::string& key, float& value, double low, double high);
    // What one field of a line of comma-separated fields means: a number
    // held to low..high, or (null) a text kept as written.
    struct Field {
        double low;
        double high;
        bool whole;
    };
    // Each field of line that `meaning` (by the field's place, from 0) gives
    // a number to, held to it as "<key> (field N)"; the other fields, a word
    // in a number's place (read as 0 where it is read) and every blank stay
    // as written. True when a field was moved.
    bool HoldFields(const std::string& key, std::string& line,
                    const std::function<const Field*(size_t field)>& meaning);
    // A value a reader moved by a rule of its own, told in the line as
    // "key = value (what)".
    void Note(const std::string& key, const std::string& value, const std::string& what);
    // The line, when anything was moved.
    void Tell() const;
    size_t Count() const { return m_count; }

private:
    std::string m_where;
    size_t m_limit;
    std::string m_told;
    std::string m_named;
    size_t m_count = 0;
};

// How a reader treats the keys of a section its table does not know.
enum class UnknownKeys { LEFT_OUT, KEPT };

// A content section read by its kind's table, once, as it is read: each
// number of the table is held to what it means (the first entry of its key,
// the one every lookup reads), told in one line (ContentHold), and the
// section keeps the value used, so that a later read (a module class reading
// its own keys at each battle) meets no second line. Every text, and every
// key the table does not list, is kept byte for byte. Keys the table does
// not list (and that alsoKnown does not take), with later entries of a key
// that no lookup reaches, are told in one more line with their count.
// `together` then holds numbers that mean something only together (a
// cloak's charge against its rates), told in the same line.
// Returns how many values were moved.
size_t BoundContentNumbers(GIniFile& ini, const ContentKeyIndex& keys,
                           const std::function<bool(const std::string& key)>& alsoKnown = nullptr,
                           UnknownKeys unknown = UnknownKeys::LEFT_OUT,
                           const std::function<void(GIniFile& ini, ContentHold& hold)>& together = nullptr);
// The same with the table's index made for this section alone.
size_t BoundContentNumbers(GIniFile& ini, ContentTable table,
                           const std::function<bool(const std::string& key)>& alsoKnown = nullptr,
                           UnknownKeys unknown = UnknownKeys::LEFT_OUT);
// One value held the same way, for content that is not an ini section: told
// as "<where> <key> = <value>: ...", and true (value replaced) when bounded.
bool BoundContentValue(const std::string& where, const std::string& key, std::string& value, bool isSigned);

// The number a section's first entry of key reads as (the one every lookup
// reads), replaced, or added when the key has none.
void SetContentNumber(GIniFile& ini, const char* key, float value);

// A float made an integer by truncation toward zero, saturated at the int
// range (NaN gives 0) so that odd file values can't overflow.
int TruncateToInt(float value);

// A value written into a content file stays on its own line: line breaks
// become blanks.
std::string OneLine(const std::string& text);

// Every content list a battle is built from (behaviours, races, module types,
// hulls, designs, scenarios), loaded from the working folder; and freed again,
// designs first since they point at hulls and module types.
void LoadBattleContent();
void FreeBattleContent();
