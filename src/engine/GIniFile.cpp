/*
 * Reads INI text from a file (up to a size bound) or from a string and fills GIniFile objects with
 * the ordered key/value entries of one or more sections, then serves typed lookups on them and
 * writes them back out. All loaders share one line walker: EachLine cuts lines at NUL bytes,
 * WalkLines tracks whether the current header is wanted, and SetRead/Set store each entry,
 * trimming and length-capping it and counting cuts and NULs. Lookups go through Find, which marks
 * entries as asked. TellUnknownKeys and TellCutEntries should therefore run after every lookup, so
 * that they report what was never read. The getters parse values with ReadWholeNumber or
 * ReadFloatValue and log one line per bad value. Reports that a rewrite would lose data go through
 * TellLeftOut to GSafeFile.
 */
#include "engine/GIniFile.h"

#include "engine/GDebugLog.h"
#include "engine/GRandom.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <string_view>
#include <unordered_set>

namespace {
// Byte limit handed to ReadWholeFile by every loader in this file.
constexpr size_t kMaxIniFileBytes = GIniFile::kMaxFileBytes;

// Passes the call site's file and line along, so each report points at the place that told it.
#define TELL_LEFT_OUT(text) TellLeftOut((text), __FILE__, __LINE__)

bool IsBlank(char c)
{
    // The six characters isspace counts as space in the C locale, tested without a locale lookup
    // or a cast to unsigned char.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

std::string_view TrimRightView(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return TrimRightView(s);
}

// The lines of a text as views into it, each cut at a NUL byte as a C
// reader's would be (the second argument says it was): walked without a copy
// of each line.
template <class OnLine>
void EachLine(const std::string& text, OnLine onLine)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t eol = text.find('\n', pos);
        const size_t end = eol == std::string::npos ? text.size() : eol;
        std::string_view line(text.data() + pos, end - pos);
        // A last line without a newline is still delivered, and a closing newline adds no empty
        // line: "a\nb" and "a\nb\n" both give "a" and "b".
        pos = eol == std::string::npos ? text.size() : eol + 1;
        // For example "k=v\0junk" is delivered as "k=v" with the flag set, so nothing after the
        // NUL is read.
        const size_t nul = line.find('\0');
        if (nul != std::string_view::npos)
            line = line.substr(0, nul);
        onLine(line, nul != std::string_view::npos);
    }
}

// A value as the log shows it: a long one is cut, so that a damaged file
// costs one short line per key.
std::string Shown(const std::string& value)
{
    constexpr size_t kShown = 40;
    // A 50-character value is logged as its first 40 characters followed by "...".
    return value.size() <= kShown ? value : value.substr(0, kShown) + "...";
}
} // namespace

// strtod, except that a hexadecimal number is refused: leading space and one sign are skipped, and
// "0x"/"0X" then gives 0 with *end at the start of text, so callers see no number at all.
double StrToDecimal(const char* text, char** end)
{
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    // For example "-0x1p3", which strtod would read as -8, reads here as no number.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        if (end)
            *end = const_cast<char*>(text);
        return 0.0;
    }
    return std::strtod(text, end);
}

namespace {
// The leading number of text as a float: NUMBER (*rest past it), NOT_A_NUMBER,
// NOT_FINITE or TOO_SMALL, the last three with value 0.
FloatRead LeadingFloat(const char* text, float& value, const char** rest)
{
    // Every failing path leaves value at 0 and, unless a number was consumed, *rest at text.
    value = 0.0f;
    *rest = text;
    if (!text)
        return FloatRead::NOT_A_NUMBER;
    char* end = nullptr;
    errno = 0;
    const double d = StrToDecimal(text, &end);
    if (end == text)
        return FloatRead::NOT_A_NUMBER;
    *rest = end;
    // nan, inf and numbers beyond a float's range would reach positions and
    // costs and poison every sum they enter.
    const float f = static_cast<float>(d);
    // For example "1e39" is finite as a double but becomes infinity as a float, so the test is
    // made on f, not on d.
    if (!std::isfinite(f))
        return FloatRead::NOT_FINITE;
    // One nearer 0 than a float holds (1e-40) is read as the 0 it is next
    // to: kept, it would be a subnormal that slows every sum it enters.
    if (d != 0.0 && std::fabs(f) < FLT_MIN)
        return FloatRead::TOO_SMALL;
    value = f;
    return FloatRead::NUMBER;
}
} // namespace

// LeadingFloat without the rest pointer: the two optional flags report the NOT_FINITE and
// TOO_SMALL cases, and every failure returns 0.
float ParseLeadingFloat(const char* text, bool* nonFinite, bool* tooSmall)
{
    float value = 0.0f;
    const char* rest = nullptr;
    const FloatRead read = LeadingFloat(text, value, &rest);
    if (nonFinite)
        *nonFinite = read == FloatRead::NOT_FINITE;
    if (tooSmall)
        *tooSmall = read == FloatRead::TOO_SMALL;
    return value;
}

// The leading base-10 integer of text, clamped to int. strtoll itself saturates at the long long
// limits, and those then clamp here too. "  42abc" gives 42; null or "abc" gives 0.
int ParseLeadingInt(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    long long v = strtoll(text, &end, 10);
    if (end == text)
        return 0;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Empties the entries and every cut/NUL counter, and rewinds the cursor; the file name and section
// are left for the caller to set.
void GIniFile::Clear()
{
    m_entries.clear();
    m_cursor = 0;
    m_cutOff = false;
    m_cutEntries = 0;
    m_firstCutKey.clear();
    m_nulLines = 0;
    m_firstNulKey.clear();
    m_nulTold = false;
}

FileRead GIniFile::Load(const char* section, const char* fileName)
{
    // The file name and section are stored before anything can fail, so reports on a missing file
    // still name them.
    Clear();
    m_fileName = fileName ? fileName : "";
    m_section = section ? section : "";
    std::string text;
    if (!fileName)
        return FileRead{FileRead::MISSING};
    const FileRead read = ReadWholeFile(fileName, text, kMaxIniFileBytes);
    if (read) {
        ParseLines(text);
        // A last byte other than a newline means the file may have been cut short in its last
        // line. TellUnknownKeys then leaves the last entry out of its count.
        m_cutOff = !text.empty() && text.back() != '\n';
    }
    return read;
}

bool GIniFile::LoadFromText(const char* section, const std::string& text)
{
    Clear();
    m_fileName.clear();
    m_section = section ? section : "";
    ParseLines(text);
    // A section block from SplitSections always ends with a newline, so only text given whole can
    // set this.
    m_cutOff = !text.empty() && text.back() != '\n';
    return true;
}

// Walks the lines once: a section line calls onHeader with the line (trimmed),
// which says whether the entries below it are wanted; wanted key/value lines
// call onEntry, with whether a NUL byte cut the line.
template <class Header, class Entry>
static void WalkLines(const std::string& text, Header onHeader, Entry onEntry)
{
    bool inside = false;
    // One key and one value, refilled line by line: a section of thousands
    // of entries costs no allocation a line beyond what its reader keeps.
    std::string key, value;
    EachLine(text, [&](std::string_view line, bool nulCut) {
        if (!line.empty() && line[0] == '[') {
            // Only the right side of a header is trimmed: " [a]" with a leading space is read as
            // an entry line, not as a header.
            inside = onHeader(std::string(TrimRightView(line)));
            return;
        }
        if (!inside)
            return;

        // A line without '=' gives a key equal to the whole trimmed line and an empty value; blank
        // lines give an empty key and are skipped.
        const size_t eq = line.find('=');
        key.assign(TrimView(line.substr(0, eq)));
        value.assign(eq == std::string_view::npos ? std::string_view() : TrimView(line.substr(eq + 1)));
        // key and value are buffers reused for the next line, so onEntry must copy what it keeps
        // (Set does).
        if (!key.empty())
            onEntry(static_cast<const std::string&>(key), static_cast<const std::string&>(value), nulCut);
    });
}

// Fills several GIniFile objects from one read of the file. Every target is cleared and named
// first, even when the file is missing or unreadable.
FileRead GIniFile::LoadSections(const char* fileName, std::initializer_list<Wanted> wanted)
{
    std::vector<std::pair<std::string, GIniFile*>> headers;
    headers.reserve(wanted.size());
    for (const Wanted& w : wanted) {
        w.into->Clear();
        w.into->m_fileName = fileName ? fileName : "";
        w.into->m_section = w.section ? w.section : "";
        // The header text is compared with each header line of the file as WalkLines hands it
        // over, trimmed on the right only.
        headers.emplace_back("[" + w.into->m_section + "]", w.into);
    }
    if (!fileName)
        return FileRead{FileRead::MISSING};
    std::string text;
    const FileRead read = ReadWholeFile(fileName, text, kMaxIniFileBytes);
    if (!read)
        return read;
    GIniFile* current = nullptr;
    WalkLines(
        text,
        [&](const std::string& line) {
            // Any header first drops the current target, so entries after an unwanted header are
            // skipped. When the same section is wanted twice, the first target in the list takes
            // its entries.
            current = nullptr;
            for (const auto& [header, into] : headers)
                if (line == header) {
                    current = into;
                    break;
                }
            return current != nullptr;
        },
        [&](const std::string& key, const std::string& value, bool nulCut) { current->SetRead(key, value, nulCut); });
    // Every target gets the same cut-off flag, since only the file's last line can be cut,
    // whatever section holds it.
    const bool cutOff = !text.empty() && text.back() != '\n';
    for (const Wanted& w : wanted)
        w.into->m_cutOff = cutOff;
    return read;
}

// Keeps only the entries below headers equal to "[" + m_section + "]"; a section repeated in the
// file adds to the same entries.
void GIniFile::ParseLines(const std::string& text)
{
    const std::string header = "[" + m_section + "]";
    WalkLines(
        text, [&](const std::string& line) { return line == header; },
        [&](const std::string& key, const std::string& value, bool nulCut) { SetRead(key, value, nulCut); });
}

// Returns every section of the text in first-seen order. maxLines limits new sections and entries
// together, and maxSections limits sections alone. For example, with maxLines = 3, "[a]", "x=1",
// "y=2", "z=3" keeps a, x and y and reports 1 left out.
std::vector<GIniFile> GIniFile::ParseSections(const std::string& text, Repeats* repeated, size_t maxLines,
                                              size_t* leftOut, size_t maxSections)
{
    std::vector<GIniFile> sections;
    std::unordered_map<std::string, size_t> index;
    GIniFile* current = nullptr;
    size_t kept = 0, dropped = 0;
    WalkLines(
        text,
        [&](const std::string& line) {
            // Named as ListSections names them; only a closed header takes entries.
            std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
            auto it = index.find(name);
            if (it == index.end()) {
                if (kept >= maxLines || sections.size() >= maxSections) {
                    // Its entries are counted as left out too.
                    ++dropped;
                    current = nullptr;
                    // Returning true keeps the walker inside with no current section, so each
                    // entry below reaches the null check and counts as dropped.
                    return true;
                }
                ++kept;
                it = index.emplace(name, sections.size()).first;
                sections.emplace_back();
                sections.back().m_section = name;
            } else if (repeated && !name.empty()) {
                if (repeated->count++ == 0)
                    repeated->first = name;
                repeated->names.insert(name);
            }
            current = &sections[it->second];
            // An unclosed header returns false, so its entries are skipped without being counted
            // as left out.
            return line.size() >= 2 && line.back() == ']';
        },
        [&](const std::string& key, const std::string& value, bool nulCut) {
            // kept is shared with headers, so a budget filled by sections also drops entries of
            // sections already kept.
            if (!current || kept >= maxLines) {
                ++dropped;
                return;
            }
            ++kept;
            current->SetRead(key, value, nulCut);
        });
    if (leftOut)
        *leftOut = dropped;
    return sections;
}

// Like ParseSections, but only sections the predicate accepts are kept. maxEntries limits each
// section on its own instead of using a shared line budget. Entries of unwanted sections are
// skipped and not counted as left out.
std::vector<GIniFile> GIniFile::ParseWantedSections(const std::string& text,
                                                    const std::function<bool(const std::string&)>& wanted,
                                                    size_t maxSections, size_t maxEntries, size_t* leftOut,
                                                    Repeats* repeated)
{
    std::vector<GIniFile> sections;
    std::unordered_map<std::string, size_t> index;
    GIniFile* current = nullptr;
    size_t dropped = 0;
    WalkLines(
        text,
        [&](const std::string& line) {
            // Named as ParseSections names them; only a closed header takes entries.
            std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
            current = nullptr;
            // current was cleared above, so a refused header also ends the previous section.
            if (!wanted(name))
                return false;
            auto it = index.find(name);
            if (it == index.end()) {
                if (sections.size() >= maxSections) {
                    // Its entries are counted as left out too.
                    ++dropped;
                    return true;
                }
                it = index.emplace(name, sections.size()).first;
                sections.emplace_back();
                sections.back().m_section = name;
            } else if (repeated && !name.empty()) {
                if (repeated->count++ == 0)
                    repeated->first = name;
                repeated->names.insert(name);
            }
            current = &sections[it->second];
            return line.size() >= 2 && line.back() == ']';
        },
        [&](const std::string& key, const std::string& value, bool nulCut) {
            // The limit is on the entries stored, so a section repeated in the file shares one
            // maxEntries with its first appearance.
            if (!current || current->m_entries.size() >= maxEntries) {
                ++dropped;
                return;
            }
            current->SetRead(key, value, nulCut);
        });
    if (leftOut)
        *leftOut = dropped;
    return sections;
}

// Counts the lines a ParseWantedSections of the same text would not use: headers refused by the
// predicate, and non-blank, non-note lines outside a wanted, closed section. The first such line,
// up to 40 characters, goes to firstLine.
size_t GIniFile::CountLinesOutside(const std::string& text, const std::function<bool(const std::string&)>& wanted,
                                   std::string* firstLine)
{
    size_t count = 0;
    bool inside = false;
    auto counted = [&](std::string_view line) {
        if (count++ == 0 && firstLine)
            *firstLine = std::string(line.substr(0, 40));
    };
    // The NUL flag is ignored: a line is counted by what comes before its NUL.
    EachLine(text, [&](std::string_view raw, bool) {
        const std::string_view line = TrimRightView(raw);
        if (!line.empty() && line[0] == '[') {
            // Named and taken as ParseWantedSections names and takes them.
            const std::string name(line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string_view());
            const bool isWanted = wanted(name);
            // An unclosed wanted header is not counted itself, but the lines below it are, since
            // it takes no entries.
            inside = isWanted && line.size() >= 2 && line.back() == ']';
            if (!isWanted)
                counted(line);
            return;
        }
        // Notes (";" or "//") are for the reader of the file, not the game.
        const std::string_view trimmed = TrimView(line);
        if (!inside && !trimmed.empty() && trimmed[0] != ';' && !trimmed.starts_with("//"))
            counted(trimmed);
    });
    return count;
}

// Appends an entry without replacing an earlier one of the same key, so Find later returns the
// first. Keys starting with '/' (comment lines) and null keys are ignored.
void GIniFile::Set(const char* key, const char* value)
{
    if (!key || key[0] == '/')
        return;
    Entry e;
    e.key = key;
    if (e.key.size() > kMaxKey)
        e.key.resize(kMaxKey);
    const char* v = value ? value : "";
    // A quoted value keeps only what lies between the opening quote and the next one: "\"a b\" x"
    // gives a b. Without a closing quote, the rest of the text is kept.
    if (v[0] == '"') {
        const char* start = v + 1;
        const char* close = std::strchr(start, '"');
        e.value = close ? std::string(start, close) : std::string(start);
    } else {
        e.value = v;
    }
    // strlen(key) is used because e.key may already have been cut to kMaxKey. The first cut key is
    // kept (up to 40 characters) for the one-line report.
    const bool cut = e.value.size() > kMaxValue || std::strlen(key) > kMaxKey;
    if (e.value.size() > kMaxValue)
        e.value.resize(kMaxValue);
    if (cut && m_cutEntries++ == 0)
        m_firstCutKey = e.key.substr(0, 40);
    e.cut = cut;
    m_entries.push_back(std::move(e));
}

void GIniFile::SetRead(const std::string& key, const std::string& value, bool nulCut)
{
    // A comment line ("// ...") is no entry, NUL or not.
    if (nulCut && key[0] != '/' && m_nulLines++ == 0)
        m_firstNulKey = key.substr(0, 40);
    // Set may refuse the key, so only an entry it actually appended is marked as cut by a NUL.
    const size_t before = m_entries.size();
    Set(key.c_str(), value.c_str());
    if (m_entries.size() > before)
        m_entries.back().nulCut = nulCut;
}

void GIniFile::SetRect(const char* key, int left, int top, int right, int bottom)
{
    // Four ints need at most 47 characters with their commas, so 64 always holds them.
    char buf[64];
    snprintf(buf, sizeof buf, "%d,%d,%d,%d", left, top, right, bottom);
    Set(key, buf);
}

// A linear search that returns the first entry with the key. It marks that entry as asked, through
// a const method, and that mark is what TellUnknownKeys reads afterwards.
const GIniFile::Entry* GIniFile::Find(const char* key) const
{
    if (!key)
        return nullptr;
    for (const Entry& e : m_entries)
        if (e.key == key) {
            e.asked = true;
            return &e;
        }
    return nullptr;
}

size_t GIniFile::TellUnknownKeys(const std::function<bool(const std::string& key)>& alsoRead) const
{
    // By key: a second entry of a key the reader asked for is no unknown key.
    std::unordered_set<std::string_view> asked;
    // The set holds views into m_entries, which stays unchanged for the whole call.
    for (const Entry& e : m_entries)
        if (e.asked)
            asked.insert(e.key);
    // Example: entries a, b, a, with Find having asked for a, so the first a is marked. The second
    // a counts as repeated, and b counts as unknown unless alsoRead takes it. The call returns 1.
    size_t count = 0, repeated = 0;
    const Entry* first = nullptr;
    const Entry* firstRepeated = nullptr;
    // A key cut short with its file is told as the cut, not as a key unknown.
    const size_t whole = m_cutOff && !m_entries.empty() ? m_entries.size() - 1 : m_entries.size();
    for (size_t i = 0; i < whole; ++i) {
        const Entry& e = m_entries[i];
        if (asked.count(e.key)) {
            // A lookup found the key's first entry and stopped there, even
            // for a key the reader also takes its own way.
            if (!e.asked && repeated++ == 0)
                firstRepeated = &e;
            continue;
        }
        // alsoRead lets a caller that reads keys its own way, without Find, keep them out of the
        // unknown count.
        if (alsoRead && alsoRead(e.key))
            continue;
        if (count++ == 0)
            first = &e;
    }
    if (count > 0)
        TELL_LEFT_OUT(StrFormat("%s [%s]: %zu keys the game does not know, left out (the first: \"%s\")",
                                m_fileName.c_str(), m_section.c_str(), count, Shown(first->key).c_str()));
    if (repeated > 0)
        TELL_LEFT_OUT(StrFormat("%s [%s]: %zu keys not read, left out: %s", m_fileName.c_str(), m_section.c_str(),
                                repeated, GivenAgainText(repeated, firstRepeated->key).c_str()));
    // Keys and values cut to their length limits, and NUL-cut lines, are reported with the unknown
    // keys, so one call reports everything unread or damaged in the section.
    TellCutEntries();
    return count;
}

void GIniFile::TellLeftOut(const std::string& text, const char* source, int line) const
{
    // What a rewrite of the file would lose: kept aside before it is written
    // over. Text read from no file (content given whole) is only told.
    GSafeFile::TellDamaged(m_fileName, text, source, line);
}

// The shared tail of both reports on keys given again, such as "2 given again after their first,
// which alone is read (the first: "speed")".
std::string GivenAgainText(size_t count, const std::string& first)
{
    return StrFormat("%zu given again after their first, which alone is read (the first: \"%s\")", count,
                     Shown(first).c_str());
}

void GIniFile::TellCutEntries() const
{
    for (const std::string& line : CutEntriesLines())
        TELL_LEFT_OUT(line);
}

// Up to two report lines: the length cuts, then the NUL line if that has not been reported yet.
std::vector<std::string> GIniFile::CutEntriesLines() const
{
    std::vector<std::string> lines;
    if (m_cutEntries > 0)
        lines.push_back(StrFormat("%s [%s]: %zu keys or values longer than %zu or %zu characters cut to that (the "
                                  "first: \"%s\")",
                                  m_fileName.c_str(), m_section.c_str(), m_cutEntries, kMaxKey, kMaxValue,
                                  m_firstCutKey.c_str()));
    // NulCutLine marks the NUL report as given, so a later TellNulCutOnce stays silent.
    if (std::string nul = NulCutLine(); !nul.empty())
        lines.push_back(std::move(nul));
    return lines;
}

std::string GIniFile::NulCutLine() const
{
    // A NUL is no character of a text file: what follows it on its line is
    // not read, and a rewrite of the section leaves it out.
    if (m_nulLines == 0 || m_nulTold)
        return std::string();
    // m_nulTold is set from const methods, so the NUL report appears once per section, whichever
    // getter or report reaches it first.
    m_nulTold = true;
    return StrFormat("%s [%s]: %zu lines hold a NUL byte, each read up to it (the first: \"%s\")", m_fileName.c_str(),
                     m_section.c_str(), m_nulLines, m_firstNulKey.c_str());
}

void GIniFile::TellNulCutOnce() const
{
    if (std::string line = NulCutLine(); !line.empty())
        TELL_LEFT_OUT(line);
}

// Marks every entry whose key already appeared earlier in the entries; the first of each key stays
// false.
std::vector<bool> GIniFile::EntriesGivenAgain() const
{
    // The keys sorted once, rather than a set grown by an allocation an entry.
    const size_t n = m_entries.size();
    std::vector<std::pair<std::string_view, size_t>> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i)
        order.emplace_back(m_entries[i].key, i);
    // By key, then by place: the first of each run of one key is its first entry.
    std::sort(order.begin(), order.end());
    std::vector<bool> later(n, false);
    for (size_t k = 1; k < n; ++k)
        if (order[k].first == order[k - 1].first)
            later[order[k].second] = true;
    return later;
}

// Drops every repeat of a key, keeping the first entries in their order, and reports the count
// once. Returns the number dropped.
size_t GIniFile::LeaveOutKeysGivenAgain()
{
    const std::vector<bool> later = EntriesGivenAgain();
    const size_t count = static_cast<size_t>(std::count(later.begin(), later.end(), true));
    if (count == 0)
        return 0;
    std::string first;
    std::vector<Entry> kept;
    kept.reserve(m_entries.size() - count);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!later[i])
            kept.push_back(std::move(m_entries[i]));
        else if (first.empty())
            first = m_entries[i].key;
    }
    m_entries = std::move(kept);
    // Indices have shifted, so a GetNext walk starts again from the first entry.
    m_cursor = 0;
    TELL_LEFT_OUT(StrFormat("%s [%s]: %zu keys not read, left out: %s", m_fileName.c_str(), m_section.c_str(), count,
                            GivenAgainText(count, first).c_str()));
    return count;
}

// Returns the first entry's value, or "" for a missing key. The pointer stays valid only until the
// entries change.
const char* GIniFile::GetString(const char* key) const
{
    const Entry* e = Find(key);
    return e ? e->value.c_str() : "";
}

namespace {

// True when p holds only blanks up to its NUL, including when p is already at the NUL.
bool OnlyBlanksFrom(const char* p)
{
    while (*p && IsBlank(*p))
        ++p;
    return *p == '\0';
}

} // namespace

// Reads a whole int and says how it went. "42" gives WHOLE 42, "3000000000" gives OUT_OF_RANGE
// with INT_MAX, and "12.00" and "1e3" give WHOLE 12 and 1000. "12.5" gives NOT_WHOLE 12, "12abc"
// gives NOT_WHOLE 12, and "abc" gives NOT_WHOLE 0.
WholeRead ReadWholeNumber(const std::string& text, int& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long whole = strtoll(start, &end, 10);
    const bool digits = end != start;
    const bool beyond = digits && (errno == ERANGE || whole > INT_MAX || whole < INT_MIN);
    // On overflow strtoll returns the long long limit, which clamps here to INT_MAX or INT_MIN.
    value = whole > INT_MAX ? INT_MAX : (whole < INT_MIN ? INT_MIN : static_cast<int>(whole));
    if (!digits)
        value = 0;
    // Trailing blanks are allowed, but anything else after the digits moves on to the decimal
    // reading below.
    if (digits && OnlyBlanksFrom(end))
        return beyond ? WholeRead::OUT_OF_RANGE : WholeRead::WHOLE;
    // strtod also takes hexadecimal, "inf" and "nan": only digits, signs, a
    // point and an exponent make a decimal number here.
    const bool decimal = text.find_first_not_of("0123456789+-.eE \t\r\n\v\f") == std::string::npos;
    const double d = decimal ? strtod(start, &end) : 0.0;
    if (decimal && end != start && OnlyBlanksFrom(end) && std::isfinite(d)) {
        // trunc rounds toward zero, so "-7.9" gives -7.
        const double cut = std::trunc(d);
        if (cut > static_cast<double>(INT_MAX) || cut < static_cast<double>(INT_MIN)) {
            value = cut > 0 ? INT_MAX : INT_MIN;
            return WholeRead::OUT_OF_RANGE;
        }
        value = static_cast<int>(cut);
        // "12.00" (how some numbers are written) is a whole number.
        return cut == d ? WholeRead::WHOLE : WholeRead::NOT_WHOLE;
    }
    // value keeps what strtoll read: the leading digits, clamped, or 0 when there were none.
    return WholeRead::NOT_WHOLE;
}

// Reads a whole value as one float: NUMBER, DECIMAL_COMMA, TEXT_AFTER (a number followed by other
// text), or LeadingFloat's failure. For example "0,30" is first read as 0 followed by ",30", then
// read again as 0.3 with a decimal comma.
FloatRead ReadFloatValue(const std::string& text, float& value)
{
    const char* rest = nullptr;
    const FloatRead lead = LeadingFloat(text.c_str(), value, &rest);
    if (lead == FloatRead::NUMBER && OnlyBlanksFrom(rest))
        return FloatRead::NUMBER;
    // An INI value is one number: a comma in it is a decimal one ("0,30"),
    // as some systems write them, never a thousands separator.
    if (lead != FloatRead::NOT_FINITE && lead != FloatRead::TOO_SMALL && ParseDecimalComma(text, value))
        return FloatRead::DECIMAL_COMMA;
    // For "1.5x", the comma reading refuses the text before touching value, so TEXT_AFTER is
    // returned with 1.5 kept.
    return lead == FloatRead::NUMBER ? FloatRead::TEXT_AFTER : lead;
}

// The tail of the log line for a float read that was not a clean NUMBER, naming the value used. A
// clean NUMBER gives an empty string.
std::string FloatReadText(FloatRead read, float used)
{
    switch (read) {
    case FloatRead::NUMBER:
        return std::string();
    case FloatRead::TOO_SMALL:
        return "too small for a float, read as 0";
    case FloatRead::DECIMAL_COMMA:
        return StrFormat("a decimal comma, read as %g", static_cast<double>(used));
    case FloatRead::TEXT_AFTER:
    case FloatRead::NOT_A_NUMBER:
        return StrFormat("not a number, %g used", static_cast<double>(used));
    case FloatRead::NOT_FINITE:
        return StrFormat("not a finite number a float holds, %g used", static_cast<double>(used));
    }
    return std::string();
}

// Stricter than ReadWholeNumber: "12.00" and "1e3" are refused here, though that function counts
// them whole.
bool ParseWholeInt(const std::string& text, int& value)
{
    return ReadWholeNumber(text, value) == WholeRead::WHOLE &&
           // "12.00" counts as whole for a stored count, not as an integer written.
           text.find_first_of(".eE") == std::string::npos;
}

// True only when the whole text is one finite, non-tiny decimal float with nothing but blanks
// after it. Leading space is skipped by strtod.
bool ParseWholeFloat(const std::string& text, float& value)
{
    const char* rest = nullptr;
    return LeadingFloat(text.c_str(), value, &rest) == FloatRead::NUMBER && OnlyBlanksFrom(rest);
}

bool ParseDecimalComma(const std::string& text, float& value)
{
    // Only space, tab, CR and LF are trimmed here, not the vertical tab or form feed that IsBlank
    // also counts.
    const size_t start = text.find_first_not_of(" \t\r\n");
    const size_t end = text.find_last_not_of(" \t\r\n");
    if (start == std::string::npos)
        return false;
    std::string number = text.substr(start, end - start + 1);
    const size_t comma = number.find(',');
    // An optional sign is skipped before the digit check: "-1,5" gives -1.5.
    const size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
    // Digits, one comma, digits: nothing else.
    auto allDigits = [&number](size_t from, size_t to) {
        return to > from && std::all_of(number.begin() + static_cast<long>(from), number.begin() + static_cast<long>(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    // Digits must stand on both sides of the first comma, and a second comma fails the right-hand
    // check. So ",5", "1," and "1,234,5" are all refused.
    if (comma == std::string::npos || !allDigits(digits, comma) || !allDigits(comma + 1, number.size()))
        return false;
    number[comma] = '.';
    return ParseWholeFloat(number, value);
}

// A missing key or an empty value gives defaultValue. Otherwise the float read is logged when it
// was not clean, and its value is used anyway, except for a non-finite one.
float GIniFile::GetFloat(const char* key, float defaultValue) const
{
    const Entry* e = Find(key);
    if (!e || e->value.empty())
        return defaultValue;
    float value = 0.0f;
    const FloatRead read = ReadFloatValue(e->value, value);
    // What a NUL left of the line is told as that line.
    if (e->nulCut && read != FloatRead::NUMBER) {
        TellNulCutOnce();
        // For a NUL-cut line, the one NUL report stands in for a per-key log line; a non-finite
        // read still falls back to the default.
        return read == FloatRead::NOT_FINITE ? defaultValue : value;
    }
    if (read == FloatRead::NOT_FINITE) {
        LOG_ERROR(StrFormat("%s [%s] %s: not a finite number a float holds, ignored", m_fileName.c_str(),
                            m_section.c_str(), key));
        return defaultValue;
    }
    // For example "1.5x" logs "not a number, 1.5 used" and returns 1.5.
    if (read != FloatRead::NUMBER)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: %s", m_fileName.c_str(), m_section.c_str(), key,
                            Shown(e->value).c_str(), FloatReadText(read, value).c_str()));
    return value;
}

// A linear search that returns the first section with that name, or null.
const GIniFile* GIniFile::FindSection(const std::vector<GIniFile>& sections, const std::string& name)
{
    for (const GIniFile& s : sections)
        if (s.GetSection() == name)
            return &s;
    return nullptr;
}

// True when any byte is not blank; false for empty or all-blank text.
bool GIniFile::HasContent(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return !IsBlank(c); });
}

// A missing key or an empty value gives 0 without a log line. Otherwise ReadWholeNumber's value is
// returned, and a bad read is logged.
int GIniFile::GetInt(const char* key) const
{
    const Entry* e = Find(key);
    if (!e || e->value.empty())
        return 0;
    int value = 0;
    const WholeRead read = ReadWholeNumber(e->value, value);
    // A NUL-cut line is reported once for the section instead of each key logging its own line.
    if (e->nulCut && read != WholeRead::WHOLE) {
        TellNulCutOnce(); // told as the line a NUL cut
        return value;
    }
    if (read == WholeRead::NOT_WHOLE)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: not a whole number, %d used", m_fileName.c_str(), m_section.c_str(),
                            key, Shown(e->value).c_str(), value));
    else if (read == WholeRead::OUT_OF_RANGE)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: out of range %d..%d, %d used", m_fileName.c_str(), m_section.c_str(),
                            key, Shown(e->value).c_str(), INT_MIN, INT_MAX, value));
    return value;
}

// The same value as GetInt, with nothing logged or reported, but the entry is still marked as
// asked.
int GIniFile::GetIntQuietly(const char* key) const
{
    const Entry* e = Find(key);
    int value = 0;
    if (e && !e->value.empty())
        ReadWholeNumber(e->value, value);
    return value;
}

// Returns the value clamped to low..high, so low must not exceed high, as std::clamp requires. A
// missing key gives 0 clamped: with 5..10 it gives 5, unlogged.
int GIniFile::GetIntInRange(const char* key, int low, int high) const
{
    const Entry* e = Find(key);
    if (!e)
        return std::clamp(0, low, high);
    int value = 0;
    // A number a save or a setting must hold and does not (blank, "nan",
    // "12abc") is told like one out of its range: one line, the bound kept.
    const WholeRead read = e->value.empty() ? WholeRead::NOT_WHOLE : ReadWholeNumber(e->value, value);
    // For example "15" with 0..10 gives 10 and logs "out of range 0..10, 10 used".
    const int bounded = std::clamp(value, low, high);
    if (e->nulCut && (read != WholeRead::WHOLE || bounded != value)) {
        TellNulCutOnce(); // told as the line a NUL cut
        return bounded;
    }
    if (read == WholeRead::NOT_WHOLE)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: not a whole number, %d used", m_fileName.c_str(), m_section.c_str(),
                            key, Shown(e->value).c_str(), bounded));
    else if (bounded != value || read == WholeRead::OUT_OF_RANGE)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: out of range %d..%d, %d used", m_fileName.c_str(), m_section.c_str(),
                            key, Shown(e->value).c_str(), low, high, bounded));
    return bounded;
}

// Unlike GetIntInRange, every failure returns nullopt and is reported as damage. The report ends
// with instead, which names what the caller does in place of the value. "12.00" is accepted as 12;
// "12.5" is not.
std::optional<int> GIniFile::GetRequiredIntInRange(const char* key, int low, int high, const char* instead) const
{
    const Entry* e = Find(key);
    if (!e) {
        TELL_LEFT_OUT(
            StrFormat("%s [%s] %s: missing (damaged), %s", m_fileName.c_str(), m_section.c_str(), key, instead));
        return std::nullopt;
    }
    int value = 0;
    const WholeRead read = e->value.empty() ? WholeRead::NOT_WHOLE : ReadWholeNumber(e->value, value);
    if (read == WholeRead::NOT_WHOLE) {
        TELL_LEFT_OUT(StrFormat("%s [%s] %s = %s: not a whole number (damaged), %s", m_fileName.c_str(),
                                m_section.c_str(), key, Shown(e->value).c_str(), instead));
        return std::nullopt;
    }
    if (read == WholeRead::OUT_OF_RANGE || value < low || value > high) {
        TELL_LEFT_OUT(StrFormat("%s [%s] %s = %s: out of range %d..%d (damaged), %s", m_fileName.c_str(),
                                m_section.c_str(), key, Shown(e->value).c_str(), low, high, instead));
        return std::nullopt;
    }
    return value;
}

// A missing key or an empty value gives defaultValue unclamped. Anything else is clamped to
// low..high, so low must not exceed high.
float GIniFile::GetFloatInRange(const char* key, float low, float high, float defaultValue) const
{
    const Entry* e = Find(key);
    if (!e || e->value.empty())
        return defaultValue;
    float value = 0.0f;
    const FloatRead read = ReadFloatValue(e->value, value);
    // A number with text after it, or none at all, is no number this key holds.
    const bool number = read == FloatRead::NUMBER || read == FloatRead::DECIMAL_COMMA || read == FloatRead::TOO_SMALL;
    // A value that is not a number becomes defaultValue before the clamp. With "abc", default 1
    // and range 0..0.5, the result is 0.5. TOO_SMALL counts as a number, read as 0.
    if (!number)
        value = defaultValue;
    const float bounded = std::clamp(value, low, high);
    if (e->nulCut && (read != FloatRead::NUMBER || bounded != value)) {
        TellNulCutOnce(); // told as the line a NUL cut
        return bounded;
    }
    if (!number)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: not a number, %g used", m_fileName.c_str(), m_section.c_str(), key,
                            Shown(e->value).c_str(), static_cast<double>(bounded)));
    else if (bounded != value)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: out of range %g..%g, %g used", m_fileName.c_str(), m_section.c_str(),
                            key, Shown(e->value).c_str(), static_cast<double>(low), static_cast<double>(high),
                            static_cast<double>(bounded)));
    else if (read != FloatRead::NUMBER)
        LOG_ERROR(StrFormat("%s [%s] %s = %s: %s", m_fileName.c_str(), m_section.c_str(), key,
                            Shown(e->value).c_str(), FloatReadText(read, bounded).c_str()));
    return bounded;
}

// Only the exact values "0" and "1" are flags (values are already trimmed). "true" or "2" gives
// NOT_A_FLAG.
GIniFile::FlagRead GIniFile::GetFlag(const char* key) const
{
    const Entry* e = Find(key);
    if (!e)
        return FlagRead::MISSING;
    if (e->value == "0")
        return FlagRead::OFF;
    if (e->value == "1")
        return FlagRead::ON;
    // What a NUL left of the line is told as that line: no second word.
    return e->nulCut ? FlagRead::MISSING : FlagRead::NOT_A_FLAG;
}

bool GIniFile::IsNulCut(const char* key) const
{
    const Entry* e = Find(key);
    return e && e->nulCut;
}

// Goes through Find, so testing for a key also marks it as asked for TellUnknownKeys.
bool GIniFile::HasKey(const char* key) const
{
    return Find(key) != nullptr;
}

// Picks an entry by QlmRand() modulo the entry count; no entries gives an empty string. Entries
// are not marked as asked.
std::string GIniFile::GetRandomValue() const
{
    if (m_entries.empty())
        return std::string();
    return m_entries[static_cast<size_t>(QlmRand()) % m_entries.size()].value;
}

// Walks values in stored order from m_cursor, which Clear and LeaveOutKeysGivenAgain reset to 0.
// Past the end it clears value and returns false. It does not mark entries as asked.
bool GIniFile::GetNextValue(std::string& value)
{
    if (m_cursor < 0 || static_cast<size_t>(m_cursor) >= m_entries.size()) {
        value.clear();
        return false;
    }
    value = m_entries[static_cast<size_t>(m_cursor++)].value;
    return true;
}

bool GIniFile::GetNextEntry(std::string& key, std::string& value)
{
    if (m_cursor < 0 || static_cast<size_t>(m_cursor) >= m_entries.size()) {
        key.clear();
        value.clear();
        return false;
    }
    const Entry& e = m_entries[static_cast<size_t>(m_cursor++)];
    // Unlike GetNextValue, this marks each entry returned as asked, so a full walk leaves no key
    // to report as unknown.
    e.asked = true;
    key = e.key;
    value = e.value;
    return true;
}

// Writes the header, one line per entry in stored order, and a blank line after the section.
// Quotes removed on load are not written back.
std::string GIniFile::SaveToText() const
{
    std::string out = "[" + m_section + "]\n";
    for (const Entry& e : m_entries) {
        out += e.key;
        // An empty value is written as a bare key, which reloads as that key with an empty value.
        if (!e.value.empty()) {
            out += " = ";
            out += e.value;
        }
        out += '\n';
    }
    out += '\n';
    return out;
}

// A null file is ignored; otherwise the same text as SaveToText is written.
void GIniFile::Save(FILE* file) const
{
    if (!file)
        return;
    std::string text = SaveToText();
    fwrite(text.data(), 1, text.size(), file);
}

void GIniFile::Save(GSafeFile& file) const
{
    file.Write(SaveToText());
}

// Reads the file once and splits it into per-header text blocks, keyed by the header line as
// trimmed on the right. Names are listed in first-seen order. Lines before the first header are
// dropped. Returns false for a null name or a failed read.
bool GIniFile::SplitSections(const char* fileName, SectionTexts& out)
{
    out.names.clear();
    out.lines.clear();
    out.fileName = fileName ? fileName : "";
    out.cutOff = false;
    out.hasContent = false;
    out.repeated = Repeats();
    std::string text;
    if (!fileName || !ReadWholeFile(fileName, text, kMaxIniFileBytes))
        return false;
    out.cutOff = !text.empty() && text.back() != '\n';
    out.hasContent = HasContent(text);
    std::string* block = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        pos = (eol == std::string::npos) ? text.size() : eol + 1;
        // Named as ListSections names it, grouped as ParseLines matches it.
        std::string name;
        if (!line.empty() && line[0] == '[') {
            const std::string named = TrimRight(line);
            name = named.size() >= 2 ? named.substr(1, named.size() - 2) : std::string();
        }
        // A NUL ends a header line as it ends every line; an entry's line is
        // kept whole, for the section's reader to cut and tell.
        std::string header = line.substr(0, line.find('\0'));
        if (!header.empty() && header[0] == '[') {
            // A repeat of a header is counted, the first repeat's name is kept, and block is set
            // to null, so the lines under the repeat are dropped rather than added to the first
            // block.
            const auto [it, first] = out.lines.try_emplace(TrimRight(header));
            if (first) {
                out.names.push_back(name);
                block = &it->second;
            } else {
                if (out.repeated.count++ == 0)
                    out.repeated.first = name;
                block = nullptr;
            }
            continue;
        }
        // Each line is stored with its newline, so every block ends with '\n'.
        if (block) {
            block->append(line);
            block->push_back('\n');
        }
    }
    return true;
}

bool GIniFile::LoadFromSections(const char* section, const SectionTexts& texts)
{
    const std::string header = std::string("[") + (section ? section : "") + "]";
    auto it = texts.lines.find(header);
    // The header is put back in front of the block so that ParseLines matches it. A missing
    // section gives empty text and no entries.
    const bool ok = LoadFromText(section, it == texts.lines.end() ? std::string() : header + "\n" + it->second);
    // Set after LoadFromText, which clears the file name, so that reports name the file the
    // sections came from.
    m_fileName = texts.fileName;
    return ok;
}

// Lists the name of every header line in file order, including repeats and unclosed headers.
// "[abc" is listed as "ab", "[" as the empty name, and an unreadable file gives an empty list.
void GIniFile::ListSections(std::vector<std::string>& names, const char* fileName)
{
    names.clear();
    std::string text;
    if (!fileName || !ReadWholeFile(fileName, text, kMaxIniFileBytes))
        return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        pos = (eol == std::string::npos) ? text.size() : eol + 1;
        if (line.empty() || line[0] != '[')
            continue;
        line = TrimRight(line);
        if (line.size() >= 2)
            names.push_back(line.substr(1, line.size() - 2));
        else
            names.push_back(std::string());
    }
}
