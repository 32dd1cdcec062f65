#pragma once
#include "engine/GSafeFile.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One [section] of key = value lines of a text file. Entries keep file order;
// Set appends (never replaces) and lookups take the first entry of a key.
class GIniFile {
public:
    static constexpr size_t kMaxKey = 255;
    static constexpr size_t kMaxValue = 2047;
    // Settings and content alike; um.ini keeps every usage event, a few MB at most.
    static constexpr size_t kMaxFileBytes = 8u << 20;

    GIniFile() = default;
    ~GIniFile() = default;

    // Empty (and the file kept as found) when the file was refused.
    FileRead Load(const char* section, const char* fileName);
    FileRead LoadString(const char* section, const std::string& fileName) { return Load(section, fileName.c_str()); }
    // Parses text already in memory as if it were the file's contents.
    bool LoadFromText(const char* section, const std::string& text);
    // Several sections of one file, each as Load(section, fileName) gives it,
    // from one read and one walk of its lines (a hull file's eleven). The
    // sections are distinct.
    struct Wanted {
        const char* section;
        GIniFile* into;
    };
    static FileRead LoadSections(const char* fileName, std::initializer_list<Wanted> wanted);

    const char* GetString(const char* key) const;
    // The value by ReadFloatValue; anything but a plain number is logged
    // (file, section, key). One that is not finite reads as the default, one
    // too small for a float as 0, one with a decimal comma ("0,5") as meant,
    // one with text after its number ("0.5abc") as that number.
    float GetFloat(const char* key, float defaultValue) const;
    // The value's whole number, 0 when missing or blank. Anything but a whole
    // number ("12abc", "nan", "0x10", "12.5") is logged (file, section, key)
    // and reads as its leading integer, a decimal number cut to its integer
    // part; numbers beyond the int range are held to it, logged too.
    int GetInt(const char* key) const;
    // The number GetInt reads, without its line: for a check that a load
    // after it tells.
    int GetIntQuietly(const char* key) const;
    // GetInt kept within low..high: a value outside, blank or not a whole
    // number is logged (file, section, key) and the nearest bound used; a
    // missing key reads as 0 held to the bounds, without a line.
    int GetIntInRange(const char* key, int low, int high) const;
    // A whole number low..high that the section must hold (a record is
    // damaged without it): when it is missing, blank, not a whole number or
    // out of range, one line names the file, the section and the key with
    // what the caller does instead (leaving the record out: the line is told
    // as damage, TellDamaged), and there is no value.
    std::optional<int> GetRequiredIntInRange(const char* key, int low, int high, const char* instead) const;
    float GetFloatInRange(const char* key, float low, float high, float defaultValue) const;
    // A flag the game writes as 0 or 1, read without a line: ON or OFF as
    // written; MISSING without the key, and for a line a NUL byte cut short
    // of a 0 or 1 (TellCutEntries tells that line); NOT_A_FLAG for anything
    // else ("-1", "2", "1e308", blank), which the reader takes as its
    // default, the conservative reading, and tells once for the file.
    enum class FlagRead { MISSING, OFF, ON, NOT_A_FLAG };
    FlagRead GetFlag(const char* key) const;
    // Whether the key's line was cut short by a NUL byte (TellCutEntries
    // tells such lines), so that its reader says nothing more of its value.
    // The getters above tell such a value as that line (TellCutEntries'),
    // once for the section, never as what the NUL left of it.
    bool IsNulCut(const char* key) const;
    bool HasKey(const char* key) const;
    // Every line below that tells entries left out (unknown, given again, cut
    // short) is told as damage (GSafeFile::TellDamaged): the file's next
    // rewrite keeps it aside first.
    // Tells in one line (file, section, count and the first) the entries
    // whose key no lookup of this reader asked for (nor GetNextEntry went
    // past) and that alsoRead does not take: keys this game does not know,
    // which a rewrite of the file leaves out. Call once the reader has looked
    // up every key it reads. The count told. Later entries of a key looked
    // up, which no lookup reaches, are told in one more line (GivenAgainText),
    // and keys and values cut to kMaxKey and kMaxValue (a line of megabytes)
    // in another.
    size_t TellUnknownKeys(const std::function<bool(const std::string& key)>& alsoRead = nullptr) const;
    // The lines of TellUnknownKeys for keys and values cut to their most and
    // for lines a NUL byte cut short, for a reader that tells its unknown
    // keys its own way.
    void TellCutEntries() const;
    // The lines TellCutEntries writes, for a reader that decides itself
    // whether to tell them; told, they are damage (LOG_DAMAGED).
    std::vector<std::string> CutEntriesLines() const;
    // The one of them for lines a NUL byte cut short; empty when none was,
    // or when it was given already (a getter that met such a value tells it
    // then): it is told once. For a reader that tells its overlong keys its
    // own way.
    std::string NulCutLine() const;
    bool HasNulCutLines() const { return m_nulLines > 0; }
    // Which entries give a key an earlier entry gave (no lookup reaches them).
    std::vector<bool> EntriesGivenAgain() const;
    // For a reader that walks every entry of a section whose keys each name
    // one value (options, usage records, statistics): the later entries of a
    // key given again (a section or a whole file pasted twice) are left out,
    // so that they are neither read twice nor written back, and told in one
    // line with TellUnknownKeys' words. The count left out.
    size_t LeaveOutKeysGivenAgain();
    // Whether the text loaded ends inside its last line: every line the game
    // writes ends with its line end, so such a file was cut off. A key
    // missing from a whole file (an earlier version's, one written by hand)
    // is no damage.
    bool IsCutOff() const { return m_cutOff; }
    std::string GetRandomValue() const;

    bool GetNextValue(std::string& value);
    bool GetNextEntry(std::string& key, std::string& value);

    void Set(const char* key, const char* value);
    void SetString(const char* key, const std::string& value) { Set(key, value.c_str()); }
    void SetRect(const char* key, int left, int top, int right, int bottom);

    void Save(FILE* file) const;
    void Save(GSafeFile& file) const;
    std::string SaveToText() const;

    void Clear();
    static void ListSections(std::vector<std::string>& names, const char* fileName);
    // Extra blocks of sections already seen, counted rather than kept: a file
    // of millions of them holds no more memory than one. Unnamed ones ("[]")
    // are not counted; their readers tell them on their own.
    struct Repeats {
        size_t count = 0;
        std::string first; // the first repeated name
        // Every name given more than once (ParseSections fills it).
        std::unordered_set<std::string> names;
    };
    // Every section of the text in one pass, in order of first appearance; a
    // repeated section gathers the entries of all its blocks, as Load would,
    // and *repeated counts its extra blocks. At most maxLines sections and
    // entries, and at most maxSections sections, are kept, so that memory
    // (and what a reader rewrites) follows what the file can sensibly hold;
    // *leftOut counts the lines past them.
    static std::vector<GIniFile> ParseSections(const std::string& text, Repeats* repeated = nullptr,
                                               size_t maxLines = SIZE_MAX, size_t* leftOut = nullptr,
                                               size_t maxSections = SIZE_MAX);
    // Only the sections whose names `wanted` takes, wherever they stand in
    // the text, in order of first appearance (repeated blocks gathered as
    // above, and counted in *repeated): at most maxSections of them and
    // maxEntries entries in each. A reader that caps a long list this way
    // still finds a short section written after it. *leftOut counts the
    // wanted lines past the bounds.
    static std::vector<GIniFile> ParseWantedSections(const std::string& text,
                                                     const std::function<bool(const std::string&)>& wanted,
                                                     size_t maxSections, size_t maxEntries,
                                                     size_t* leftOut = nullptr, Repeats* repeated = nullptr);
    // The lines with something on them that ParseWantedSections takes
    // nothing from: before the first section, in a section not wanted (its
    // header too), or under a header left unclosed; notes (";" or "//")
    // aside. What a file rewritten from the wanted sections leaves out, or
    // what a reader of those sections never reads; *firstLine is the first
    // such line (at most 40 characters).
    static size_t CountLinesOutside(const std::string& text, const std::function<bool(const std::string&)>& wanted,
                                    std::string* firstLine = nullptr);
    // The section of that name among sections, or null.
    static const GIniFile* FindSection(const std::vector<GIniFile>& sections, const std::string& name);
    // Whether text holds anything but blanks: a file without the section its
    // reader wants is damaged then, not merely empty.
    static bool HasContent(const std::string& text);

    // A file read and split once, for readers whose sections are records
    // (a fleet's ships): the section names in file order, each once, and each
    // header's lines. A block of a header given again after its first (two
    // ships of one name) is no second record, nor more lines of the first:
    // it is left out and counted.
    struct SectionTexts {
        std::vector<std::string> names;
        std::unordered_map<std::string, std::string> lines; // by header line, "[name]"
        std::string fileName; // named in the lines a section logs
        bool cutOff = false;  // the text ends inside its last line, as IsCutOff
        bool hasContent = false; // anything but blanks (HasContent)
        Repeats repeated;     // blocks left out
    };
    static bool SplitSections(const char* fileName, SectionTexts& out);
    // The same entries Load(section, fileName) would give, without the file.
    bool LoadFromSections(const char* section, const SectionTexts& texts);

    size_t GetEntryCount() const { return m_entries.size(); }
    const std::string& GetKeyAt(size_t i) const { return m_entries[i].key; }
    const std::string& GetValueAt(size_t i) const { return m_entries[i].value; }
    // Whether entry i's key or value was cut to its most (told as cut).
    bool IsCutAt(size_t i) const { return m_entries[i].cut; }
    // Whether entry i was read from a line a NUL byte cut short.
    bool IsNulCutAt(size_t i) const { return m_entries[i].nulCut; }
    // Replaces the value of entry i as read (a reader's checked value).
    void SetValueAt(size_t i, const std::string& value) { m_entries[i].value = value; }
    const std::string& GetSection() const { return m_section; }
    void SetSection(const std::string& section) { m_section = section; }
    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& fileName) { m_fileName = fileName; }

private:
    struct Entry {
        std::string key;
        std::string value;
        mutable bool asked = false; // a lookup of its key found it
        bool nulCut = false;        // read from a line a NUL byte cut short
        bool cut = false;           // its key or value cut to kMaxKey or kMaxValue
    };
    const Entry* Find(const char* key) const;
    // A line telling what a rewrite of the file would lose (TELL_LEFT_OUT).
    void TellLeftOut(const std::string& text, const char* source, int line) const;
    void ParseLines(const std::string& text);
    // Set for a line read from a text, which a NUL byte may have cut.
    void SetRead(const std::string& key, const std::string& value, bool nulCut);

    std::vector<Entry> m_entries;
    int m_cursor = 0;
    std::string m_section;
    std::string m_fileName;
    bool m_cutOff = false;
    size_t m_cutEntries = 0;   // keys or values cut to their most
    std::string m_firstCutKey; // of the first such entry
    size_t m_nulLines = 0;     // entries read from lines a NUL byte cut
    std::string m_firstNulKey; // of the first such entry
    mutable bool m_nulTold = false; // NulCutLine gave its line (told once)
    // Tells the NUL line unless it was given already: a value a NUL cut is
    // told as that line, by whichever comes first.
    void TellNulCutOnce() const;
};

// How every reader tells the later entries of a key, or the later blocks of
// a section, that nothing reads (a lookup takes the first): "<count> given
// again after their first, which alone is read (the first: "<name>")".
std::string GivenAgainText(size_t count, const std::string& first);

// strtod for the game's files, the one place their numbers are converted: a
// decimal number only. strtod reads hexadecimal too ("0x10", "0x1p+0"), which
// the game never writes: such a text is no number here (*end is text), for
// its reader to tell.
double StrToDecimal(const char* text, char** end);

// Numeric conversions of the readers: the longest valid leading number, 0 when
// there is none, no length limit. A float that is not finite (nan, inf, beyond
// the float range) reads as 0 and sets *nonFinite; one nearer 0 than a float
// holds (1e-40, 1e-320: only 0 or a subnormal) reads as the 0 it rounds to
// and sets *tooSmall.
float ParseLeadingFloat(const char* text, bool* nonFinite = nullptr, bool* tooSmall = nullptr);
// How a value reads as a float: the one rule of every reader of a number in
// an INI file (GetFloat, GetFloatInRange, config.txt, campaign_opt.ini).
enum class FloatRead {
    NUMBER,        // one number a float holds, blanks around it aside
    TOO_SMALL,     // a number nearer 0 than a float holds ("1e-40"): 0
    DECIMAL_COMMA, // digits, one comma, digits ("0,30"): that number
    TEXT_AFTER,    // a number with text after it ("0.5abc"): that number
    NOT_A_NUMBER,  // nothing a number starts with ("loud", "0,3,0" aside): 0
    NOT_FINITE,    // nan, inf, beyond a float's range: 0, for the reader to refuse
};
FloatRead ReadFloatValue(const std::string& text, float& value);
// How the logs say what was read, with the number used: "too small for a
// float, read as 0", "a decimal comma, read as 0.3", "not a number, 0.5
// used", "not a finite number a float holds, 1 used".
std::string FloatReadText(FloatRead read, float used);
// True when the whole text (blanks after it aside) is one finite float; value
// is then that number, else ParseLeadingFloat's.
bool ParseWholeFloat(const std::string& text, float& value);
// True when the whole text (blanks around it aside) is one decimal number
// written with a decimal comma ("0,30", as some systems write them), with
// value that number. An INI value is one number, so "1,000" there is no
// thousands separator; a reader of comma-separated fields never reads it so.
bool ParseDecimalComma(const std::string& text, float& value);
int ParseLeadingInt(const char* text);
// How a value reads as a whole number.
enum class WholeRead { WHOLE, NOT_WHOLE, OUT_OF_RANGE };
// A value read as a whole number, as GetInt reads it: its decimal integer; a
// decimal number with a fraction or an exponent ("12.5", "1e3") cut to its
// integer part; anything else its leading integer, 0 when it has none. A
// number beyond the int range ("99999999999", "1e20") is held to it and read
// as OUT_OF_RANGE: an id or a count taken at the top of int would wrap at
// its next use. NOT_WHOLE when the text is not one decimal integer (a
// fraction, "nan", "0x10", "12abc").
WholeRead ReadWholeNumber(const std::string& text, int& value);
// True when the whole text (blanks after it aside) is one decimal integer
// within the int range ("12", "-1"; not "12.5", "1e-320", "0x10" or "2,5");
// value is then that number, else what GetInt would read (ReadWholeNumber's
// WHOLE, with no point or exponent written).
bool ParseWholeInt(const std::string& text, int& value);
