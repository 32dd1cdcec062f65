/*
 * Checks, reads and writes one "##" line of the challenge list. WhatIsWrong splits a line into its
 * fourteen fields and tests each in field order against the bounds the header declares. The
 * constructor takes the fields in the same order, and ToLine writes them back with quotes, line
 * ends and bare commas replaced, so the next read splits the line the same way. LongestLine
 * measures one record with every field at its bound. IsLocal looks on disk once and keeps the
 * answer in localState.
 */
#include "online/SIM_ChallengeRecord.h"

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GTokenizer.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_ChallengeFile.h"

#include <cmath>
#include <cstdlib>

namespace {
// Quotes and line ends would break the line apart on the next read.
std::string Clean(const std::string& text)
{
    // Each double quote, CR or LF becomes a single quote and the length stays the same, so say
    // "hi" becomes say 'hi'.
    std::string out = text;
    for (char& c : out)
        if (c == '"' || c == '\n' || c == '\r')
            c = '\'';
    return out;
}

// Unquoted fields may not hold the separator either.
std::string CleanBare(const std::string& text)
{
    // A comma in an unquoted field would add a field on the next read: "a,b" becomes "a;b",
    // keeping the line at fourteen fields.
    std::string out = Clean(text);
    for (char& c : out)
        if (c == ',')
            c = ';';
    return out;
}
std::string WithoutLineEnd(const std::string& line)
{
    std::string text = line;
    // Any run of trailing CR and LF goes, so "x\r\n" becomes "x".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool IsDigits(const std::string& text, size_t maxDigits)
{
    // With maxDigits 9 the largest accepted count is 999999999, which is kMaxCount and fits an
    // int, so the constructor's NextInt cannot overflow.
    if (text.empty() || text.size() > maxDigits)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsStars(const std::string& text)
{
    // Only digits and dots pass, so a minus sign never does. strtod must then use the whole text:
    // in "1.2.3" it stops at the second dot and the text is refused. "5.5" parses but is above
    // kMaxStars.
    if (text.empty() || text.size() > 16 || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value) && value <= SIM_ChallengeRecord::kMaxStars;
}

bool IsDate(const std::string& text)
{
    // A missing date is allowed; the constructor then leaves year, month and day at 0.
    if (text.empty())
        return true;
    GTokenizer d(text, '-');
    const std::string year = d.NextString(), month = d.NextString(), day = d.NextString();
    // AtEnd demands exactly three parts, so "2009-01-05" passes while "2009-01" and "2009-01-05-1"
    // do not.
    return d.AtEnd() && IsDigits(year, SIM_ChallengeRecord::kYearDigits) && IsDigits(month, 2) && IsDigits(day, 2) &&
           std::atoi(month.c_str()) <= SIM_ChallengeRecord::kMaxMonth &&
           std::atoi(day.c_str()) <= SIM_ChallengeRecord::kMaxDay;
}
} // namespace

std::string SIM_ChallengeRecord::WhatIsWrong(const std::string& line)
{
    // A NUL is kept, not taken for the line's end: it is named as the
    // control byte it is, in the field that holds it.
    GTokenizer t(WithoutLineEnd(line), ',', false);
    std::string f[kFields];
    // A short line reports how many fields it had, for example "13 fields, not 14".
    for (int i = 0; i < kFields; ++i) {
        if (t.AtEnd())
            return StrFormat("%d fields, not %d", i, kFields);
        f[i] = t.NextString();
    }
    if (!t.AtEnd())
        return StrFormat("more than %d fields", kFields);
    if (f[0] != "##")
        return "no \"##\" field first";
    // A field with a control byte (an escape that would command a terminal,
    // a NUL) is nothing the game or a player wrote.
    static const char* const kFieldNames[kFields] = {"mark",   "id",     "sender",     "receiver", "taunt",
                                                     "flag",   "wins",   "attempts",   "difficulty", "rating",
                                                     "map",    "date",   "race",       "parent id"};
    // Field 0 is skipped because it has already been checked to be exactly "##".
    for (int i = 1; i < kFields; ++i)
        for (unsigned char c : f[i])
            if (IsControlCharacter(c))
                return StrFormat("a control byte (%d) in its %s", c, kFieldNames[i]);
    // Returns empty when the size is within [minSize, maxSize]; a minSize of 0 makes the field
    // optional.
    const auto text = [](const std::string& value, size_t minSize, size_t maxSize, const char* what) -> std::string {
        if (value.size() < minSize)
            return StrFormat("no %s", what);
        if (value.size() > maxSize)
            return StrFormat("a %s longer than %zu bytes", what, maxSize);
        return std::string();
    };
    // In field order: the first that is wrong is told.
    const std::string checks[] = {
        SIM_ChallengeFile::IsSafeChallengeId(f[1]) ? "" : "an id that is no file name",
        text(f[2], 1, kMaxName, "sender"),
        text(f[3], 1, kMaxName, "receiver"),
        text(f[4], 0, kMaxTauntText, "taunt"),
        IsDigits(f[5], 1) ? "" : "a flag that is no digit",
        IsDigits(f[6], 9) && IsDigits(f[7], 9) ? "" : "counts that are no numbers",
        IsStars(f[8]) && IsStars(f[9]) ? "" : "ratings that are not 0 to 5 stars",
        text(f[10], 0, kMaxName, "map"),
        IsDate(f[11]) ? "" : "a date that is no date",
        text(f[12], 0, kMaxName, "race"),
        f[13].empty() || SIM_ChallengeFile::IsSafeChallengeId(f[13]) ? "" : "a parent id that is no file name",
    };
    for (const std::string& wrong : checks)
        if (!wrong.empty())
            return wrong;
    return std::string();
}

SIM_ChallengeRecord::SIM_ChallengeRecord(const std::string& line)
{
    GTokenizer t(WithoutLineEnd(line), ',');
    // The "##" marker is read and thrown away.
    t.NextString();
    id = t.NextString();
    sender = t.NextString();
    receiver = t.NextString();
    taunt = t.NextString();
    // Any non-zero flag digit counts as set.
    flag = t.NextInt() != 0;
    timesBeaten = t.NextInt();
    attempts = t.NextInt();
    difficulty = t.NextFloat();
    rating = t.NextFloat();
    map = t.NextString();
    const std::string date = t.NextString();
    race = t.NextString();
    parentId = t.NextString();
    if (!date.empty()) {
        GTokenizer d(date, '-');
        const std::string yearPart = d.NextString();
        // "209" and "2009" both mean year 9 of the century; a shorter part
        // has no century to drop and is taken as it is.
        year = std::atoi(yearPart.size() > 2 ? yearPart.c_str() + 2 : yearPart.c_str());
        month = d.NextInt();
        day = d.NextInt();
    }
}

std::string SIM_ChallengeRecord::ToLine() const
{
    // The year is written behind "20": year 9 gives "209" and year 12 gives "2012". The
    // constructor drops the first two characters of either and gets 9 and 12 back. Taunt, map and
    // race are quoted and only need Clean; the unquoted fields use CleanBare.
    return StrFormat("##,%s,%s,%s,\"%s\",%d,%d,%d,%.2f,%.2f,\"%s\",20%d-%d-%d,\"%s\",%s\n", CleanBare(id).c_str(),
                     CleanBare(sender).c_str(), CleanBare(receiver).c_str(), Clean(taunt).c_str(), flag ? 1 : 0,
                     timesBeaten, attempts, difficulty, rating, Clean(map).c_str(), year, month, day,
                     Clean(race).c_str(), CleanBare(parentId).c_str());
}

// The year is what follows the century's two digits of the year part.
static_assert(SIM_ChallengeRecord::kYearDigits == 4 && SIM_ChallengeRecord::kMaxYear == 99);

size_t SIM_ChallengeRecord::LongestLine()
{
    // The static is built on the first call only; every later call returns the stored size.
    static const size_t longest = [] {
        SIM_ChallengeRecord r;
        r.id = r.parentId = std::string(SIM_ChallengeFile::kMaxIdLength, 'x');
        r.sender = r.receiver = r.map = r.race = std::string(kMaxName, 'x');
        r.taunt = std::string(kMaxTauntText, 'x');
        r.flag = true;
        r.attempts = r.timesBeaten = kMaxCount;
        r.difficulty = r.rating = kMaxStars;
        r.year = kMaxYear;
        r.month = kMaxMonth;
        r.day = kMaxDay;
        return r.ToLine().size();
    }();
    return longest;
}

void SIM_ChallengeRecord::UpdateCountsFrom(const SIM_ChallengeRecord& other)
{
    QLM_ASSERT(other.id == id);
    attempts = other.attempts;
    timesBeaten = other.timesBeaten;
    flag = other.flag;
    difficulty = other.difficulty;
    rating = other.rating;
}

void SIM_ChallengeRecord::CountFight(bool won)
{
    // At kMaxCount the counter stays where it is, so a saved line never gets a tenth digit that
    // WhatIsWrong would refuse.
    int& count = won ? timesBeaten : attempts;
    if (count < kMaxCount)
        ++count;
}

bool SIM_ChallengeRecord::IsLocal(const std::string& challengeFolder)
{
    if (localState == kUnknown) {
        // An id unfit for a file name never names a file of ours.
        const bool there = SIM_ChallengeFile::IsSafeChallengeId(id) && FileExists(challengeFolder + "/" + id + ".qlm");
        localState = there ? kPresent : kAbsent;
    }
    return localState == kPresent;
}
