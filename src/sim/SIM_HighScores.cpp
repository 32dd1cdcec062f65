#include "sim/SIM_HighScores.h"

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "sim/SIM_Unlockable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {
const char* const kBeatenKeys[SIM_ScenarioScore::kDifficulties] = {"beaten_easy", "beaten_medium", "beaten_hard"};
const char* const kHonourKeys[SIM_ScenarioScore::kDifficulties] = {"highest_honor_easy", "highest_honor_medium",
                                                                   "highest_honor_hard"};
// Written only once a survival battle scored: files without it read as 0.
const char* const kBestSurvivalKey = "best_survival_score";
// unl.dat's record of the wins of a scenario whose sc.dat save may not have
// gone in: "[won <scenario>]" with a difficulty and honour pair for each.
// Earlier builds wrote one section per win, the same name again for a
// second difficulty: the pairs are read in order, wherever they stand.
const char* const kWonPrefix = "won ";
// sc.dat's record of a win whose points unl.dat could not take: paid at the
// next load, unless unl.dat holds that win by then.
const char* const kOwedKeys[SIM_ScenarioScore::kDifficulties] = {"owed_honor_easy", "owed_honor_medium",
                                                                 "owed_honor_hard"};
// A record is its header and at most nine values (and, while a win waits
// for its points, one to three more, on a few records at most): a section
// of millions of keys would otherwise hold gigabytes before one is read.
constexpr size_t kLinesPerRecord = 10;
constexpr size_t kMaxScoreLines = SIM_HighScores::kMaxScenarioRecords * 12;
static_assert(SIM_HighScores::kMaxScenarioRecords * kLinesPerRecord <= kMaxScoreLines);
// The longest record written: its header with the longest name, and every
// value at the top of the int range.
constexpr size_t kMaxRecordBytes = SIM_HighScores::kMaxScenarioName + 4 + 2 * 13 + 16 + 18 + 16 + 32 + 34 + 32 + 33 + 3 * 31;
static_assert(SIM_HighScores::kMaxScenarioRecords * kMaxRecordBytes < kMaxReadFileBytes,
              "a full sc.dat must read back whole");
// The entries a win record holds (a difficulty and honour pair for each
// difficulty); a few more are read, so that one with extra keys is still
// found whole.
constexpr size_t kWinRecordEntries = 16;
// [points] holds its one key; as many lines as the items may stand before it
// are read (a damaged file's other keys are told), so that it is found.
constexpr size_t kPointsEntries = SIM_HighScores::kMaxUnlockedItems;
static_assert(SIM_HighScores::kMaxUnlockedItems * (GIniFile::kMaxKey + 1) +
                      SIM_HighScores::kMaxWinRecords * (SIM_HighScores::kMaxScenarioName + 64) + 64 <
                  kMaxReadFileBytes,
              "a full unl.dat must read back whole");

bool IsWinRecord(const std::string& section)
{
    return section.compare(0, std::strlen(kWonPrefix), kWonPrefix) == 0;
}

// Values are whole numbers; anything else ("nan", a path) is told with the
// file, the scenario and the key, and reads as its leading integer.
int ReadInt(const GIniFile& ini, const char* key)
{
    return ini.GetInt(key);
}

// A flag is 0 or 1; missing, it is its default. Anything else ("-1", "2")
// reads as the default too, the conservative reading, and is counted in bad
// for one line for the file. A blank in the last record of a file cut off is
// the cut, told as that.
bool ReadFlag(const GIniFile& ini, const char* key, bool byDefault, GIniFile::Repeats& bad, bool cut)
{
    switch (ini.GetFlag(key)) {
    case GIniFile::FlagRead::ON:
        return true;
    case GIniFile::FlagRead::OFF:
        return false;
    case GIniFile::FlagRead::NOT_A_FLAG:
        if (cut && ini.GetString(key)[0] == '\0')
            return byDefault;
        if (bad.count++ == 0)
            bad.first = StrFormat("[%s] %s = %s", ini.GetSection().substr(0, 40).c_str(), key,
                                  std::string(ini.GetString(key)).substr(0, 40).c_str());
        return byDefault;
    case GIniFile::FlagRead::MISSING:
        break;
    }
    return byDefault;
}

bool IsScoreKey(const std::string& key)
{
    if (key == "tutorial" || key == "survival" || key == kBestSurvivalKey)
        return true;
    for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
        if (key == kBeatenKeys[d] || key == kHonourKeys[d] || key == kOwedKeys[d])
            return true;
    return false;
}

// The lines of a record that its rewrite loses (keys the game does not read,
// keys given again), counted into unread; a key cut with its file is the
// cut, and a line a NUL cut is told as that (TellCutEntries).
void CountUnread(const GIniFile& ini, bool cut, GIniFile::Repeats& unread)
{
    const std::vector<bool> again = ini.EntriesGivenAgain();
    const size_t whole = cut && ini.GetEntryCount() > 0 ? ini.GetEntryCount() - 1 : ini.GetEntryCount();
    for (size_t i = 0; i < whole; ++i)
        if ((again[i] || !IsScoreKey(ini.GetKeyAt(i))) && !ini.IsNulCutAt(i) && unread.count++ == 0)
            unread.first = ini.GetKeyAt(i).substr(0, 40);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
} // namespace

namespace {
std::mutex g_sharedMutex;
bool g_sharedLoaded = false;
} // namespace

SIM_HighScores& SIM_HighScores::GetInstance()
{
    static SIM_HighScores instance;
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    if (!g_sharedLoaded) {
        g_sharedLoaded = true;
        std::string folder = APP_UserFolders::GetInstance().Get(APP_UserFolders::USER);
        if (folder.empty())
            folder = APP_UserFolders::ResolveUserFolder("");
        instance.Reload(folder);
    }
    return instance;
}

SIM_HighScores& SIM_HighScores::StartShared(const std::string& folder, ScenarioProvider provider)
{
    {
        // Marked first, so that the instance below does not read the files of
        // a folder this start is about to replace.
        std::lock_guard<std::mutex> lock(g_sharedMutex);
        g_sharedLoaded = true;
    }
    SIM_HighScores& scores = GetInstance();
    scores.SetScenarioProvider(std::move(provider));
    scores.Reload(folder);
    return scores;
}

SIM_HighScores::SIM_HighScores(const std::string& folder)
{
    Reload(folder);
}

SIM_HighScores::~SIM_HighScores() = default;

void SIM_HighScores::Reload(const std::string& folder)
{
    m_folder = folder;
    Load();
}

std::string SIM_HighScores::StorableScenarioName(const std::string& name)
{
    std::string out = name.substr(0, kMaxScenarioName);
    for (char& c : out)
        if (c == '[' || c == ']' || c == '\r' || c == '\n' || c == '\0')
            c = '_';
    return out;
}

bool SIM_HighScores::IsStorableItemName(const std::string& item)
{
    // Each item is a bare key line of unl.dat and must read back unchanged;
    // one as long as the reader's longest key may be the cut end of a longer.
    if (item.empty() || item.size() >= GIniFile::kMaxKey)
        return false;
    if (item[0] == '[' || IsBlank(item.front()) || IsBlank(item.back()))
        return false;
    if (std::any_of(item.begin(), item.end(), [](char c) { return IsControlCharacter(static_cast<unsigned char>(c)); }))
        return false;
    // Races, hulls and modules are named, never a path.
    return item.find_first_of("=/\\") == std::string::npos;
}

std::unordered_map<std::string, int32_t> SIM_HighScores::HonourBounds() const
{
    std::unordered_map<std::string, int32_t> bounds;
    if (m_provider)
        for (const ScenarioInfo& s : m_provider())
            if (s.costLimit >= 0)
                bounds.emplace(StorableScenarioName(s.name), s.costLimit);
    return bounds;
}

void SIM_HighScores::Load()
{
    m_records.clear();
    m_unlocked.clear();
    m_unsavedWins.clear();
    m_used.clear();
    m_points = 0;
    m_scoresToldDamaged = false;
    m_nulCutRecords.clear();
    m_owedWins.clear();
    std::string text;
    const FileRead read = ReadWholeFile(ScoresPath(), text);
    if (read && !GIniFile::HasContent(text)) {
        m_scoresToldDamaged = true;
        // Nothing left to keep: the list starts afresh, written at the next save.
        LOG_ERROR(StrFormat("%s is empty (damaged): the scenario list starts afresh", ScoresPath().c_str()));
        SeedScores(false);
    } else if (read) {
        LoadScores(text);
    } else {
        // A refused file is kept as it is (told by the reader): the scores
        // start afresh in memory.
        m_scoresToldDamaged = read.IsRefused();
        SeedScores(read.IsMissing());
    }
    LoadUnlocks();
    PayOwedWins();
}

void SIM_HighScores::PayOwedWins()
{
    // After the wins unl.dat holds went in: one of these that unl.dat took
    // before a stop raised the honour already, and is not paid again.
    int paid = 0;
    for (const Win& owed : m_owedWins) {
        SIM_ScenarioScore* record = const_cast<SIM_ScenarioScore*>(FindRecord(owed.scenario));
        const int d = owed.difficulty;
        if (!record || record->highestHonour[d] >= owed.honour)
            continue;
        const int32_t earlier = record->highestHonour[d];
        m_points = static_cast<int32_t>(std::min<int64_t>(int64_t{m_points} + owed.honour - earlier, INT_MAX));
        record->beaten[d] = true;
        record->highestHonour[d] = owed.honour;
        m_unsavedWins.push_back({owed.scenario, d, owed.honour, earlier, false});
        ++paid;
    }
    m_owedWins.clear();
    if (paid == 0)
        return;
    // unl.dat first, as at a win: sc.dat keeps them owed until it holds them.
    const bool saved = SaveUnlocks() && SaveHighScores();
    LOG_ERROR(StrFormat("%s: %d %s whose points %s could not take when won, %s", ScoresPath().c_str(), paid,
                        paid == 1 ? "win" : "wins", UnlocksPath().c_str(),
                        saved ? "paid now" : "still owed until it can be saved"));
    if (saved)
        m_unsavedWins.erase(std::remove_if(m_unsavedWins.begin(), m_unsavedWins.end(),
                                           [](const Win& w) { return w.paid; }),
                            m_unsavedWins.end());
}

void SIM_HighScores::LoadScores(const std::string& text)
{
    // One pass over the text: a file of thousands of scenarios loads at once.
    GIniFile::Repeats repeated;
    size_t leftOut = 0;
    std::vector<GIniFile> sections =
        GIniFile::ParseSections(text, &repeated, kMaxScoreLines, &leftOut, kMaxScenarioRecords);
    // A name the game would store otherwise ("a[b", one too long) is read as
    // it would store it: lookups find it, and its rewrite is the same record.
    std::unordered_set<std::string> names;
    std::vector<std::string> stored(sections.size());
    GIniFile::Repeats altered;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].GetSection().empty())
            continue;
        stored[i] = StorableScenarioName(sections[i].GetSection());
        if (stored[i] != sections[i].GetSection() && altered.count++ == 0)
            altered.first = stored[i].substr(0, 40);
        if (!names.insert(stored[i]).second) {
            if (repeated.count++ == 0)
                repeated.first = sections[i].GetSection();
            stored[i].clear(); // read as the first of that name only
        }
    }
    // Each kind of damage is told once for the file, never once per section.
    GLogFileTally tally(ScoresPath());
    // Whatever is left out of the records read is kept aside before the
    // file is written again (LOG_DAMAGED).
    if (leftOut > 0)
        LOG_DAMAGED(ScoresPath(),
                    StrFormat("%s: %zu lines past the first %zu scenario sections or %zu lines left out (damaged)",
                              ScoresPath().c_str(), leftOut, kMaxScenarioRecords, kMaxScoreLines));
    if (altered.count > 0)
        LOG_ERROR(StrFormat("%s: %zu scenario names too long or holding characters a name cannot, read as they "
                            "will be stored (the first: [%s])",
                            ScoresPath().c_str(), altered.count, altered.first.c_str()));
    // A repeated section would read the first block's values twice.
    if (repeated.count > 0)
        LOG_DAMAGED(ScoresPath(), StrFormat("%s: %zu repeated scenario sections ignored (the first: [%s])",
                                            ScoresPath().c_str(), repeated.count, repeated.first.c_str()));
    if (sections.empty() && !text.empty()) {
        LOG_DAMAGED(ScoresPath(),
                    StrFormat("%s holds no scenario sections: damaged file ignored", ScoresPath().c_str()));
        m_scoresToldDamaged = true;
    }
    int incomplete = 0;
    // A win's honour is the budget left, never more than its scenario's whole
    // budget: a higher one (a forged file) would make every later win there
    // pay nothing.
    const std::unordered_map<std::string, int32_t> bounds = HonourBounds();
    GIniFile::Repeats aboveBound;
    GIniFile::Repeats badFlags;
    GIniFile::Repeats unreadInIncomplete;
    for (size_t i = 0; i < sections.size(); ++i) {
        GIniFile& ini = sections[i];
        ini.SetFileName(ScoresPath());
        if (ini.GetSection().empty()) {
            LOG_DAMAGED(ScoresPath(), ScoresPath() + ": unnamed section ignored");
            continue;
        }
        const std::string& name = stored[i];
        if (name.empty())
            continue;
        const int incompleteBefore = incomplete;
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
            if (!ini.HasKey(kBeatenKeys[d]) || !ini.HasKey(kHonourKeys[d])) {
                ++incomplete;
                break;
            }
        auto record = std::make_unique<SIM_ScenarioScore>(name);
        // Without its key, a record is a tutorial's or survival's by its name.
        const bool cut = i + 1 == sections.size() && text.back() != '\n';
        record->tutorial = ReadFlag(ini, "tutorial", name.find("tutorial") != std::string::npos, badFlags, cut);
        record->survival = ReadFlag(ini, "survival", name.find("survival") != std::string::npos, badFlags, cut);
        const auto bound = bounds.find(name);
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d) {
            record->beaten[d] = ReadFlag(ini, kBeatenKeys[d], false, badFlags, cut);
            // An honour above its scenario's budget (past the int range too,
            // "1e99") is told once, as that: not also as beyond an int.
            int written = 0;
            const std::string value = ini.GetString(kHonourKeys[d]);
            const WholeRead how = ReadWholeNumber(value, written);
            if (bound != bounds.end() && how != WholeRead::NOT_WHOLE && written > bound->second) {
                record->highestHonour[d] = bound->second;
                if (aboveBound.count++ == 0)
                    aboveBound.first = StrFormat("[%s] %s", name.substr(0, 40).c_str(), kHonourKeys[d]);
                continue;
            }
            record->highestHonour[d] = ini.GetIntInRange(kHonourKeys[d], 0, INT_MAX);
        }
        record->bestSurvivalScore = std::max(0, ReadInt(ini, kBestSurvivalKey));
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
            if (ini.HasKey(kOwedKeys[d])) {
                const int owed = ini.GetIntInRange(kOwedKeys[d], 0, bound != bounds.end() ? bound->second : INT_MAX);
                if (owed > 0)
                    m_owedWins.push_back({name, d, owed, 0, false});
            }
        if (ini.HasNulCutLines())
            m_nulCutRecords.insert(name);
        // A record cut short is told below; its last key may be part of one.
        // A repeated section is told above: its later blocks' keys are not
        // told again as keys given twice.
        if (incomplete == incompleteBefore && !repeated.names.count(ini.GetSection()))
            ini.TellUnknownKeys();
        else if (incomplete != incompleteBefore) {
            ini.TellCutEntries();
            CountUnread(ini, cut, unreadInIncomplete);
        }
        m_records.push_back(std::move(record));
    }
    if (aboveBound.count > 0)
        LOG_ERROR(StrFormat("%s: %zu honours above their scenario's fleet cost limit held to it (the first: %s)",
                            ScoresPath().c_str(), aboveBound.count, aboveBound.first.c_str()));
    // Not beaten, and a tutorial's or survival's only by its name: nothing a
    // flag of another value could mean is granted.
    if (badFlags.count > 0)
        LOG_ERROR(StrFormat("%s: %zu flags neither 0 nor 1, read as their defaults (the first: %s)",
                            ScoresPath().c_str(), badFlags.count, badFlags.first.c_str()));
    // A cut-off file loses the last records' values: said once, not per record.
    // Their lines the game does not read are lost at the next save: kept
    // aside before it, and told in the same line.
    if (incomplete > 0 && unreadInIncomplete.count > 0)
        LOG_DAMAGED(ScoresPath(), StrFormat("%s: %d scenario records incomplete (damaged or cut off), missing values "
                                            "read as 0; %zu lines in them not read, left out (the first: \"%s\")",
                                            ScoresPath().c_str(), incomplete, unreadInIncomplete.count,
                                            unreadInIncomplete.first.c_str()));
    else if (incomplete > 0)
        LOG_ERROR(StrFormat("%s: %d scenario records incomplete (damaged or cut off), missing values read as 0",
                            ScoresPath().c_str(), incomplete));
    // Every line the game writes ends with its line end: a file without the
    // last one was cut inside its last value (a file with no section was
    // told as damaged above, and nothing of it was read).
    else if (!sections.empty() && text.back() != '\n')
        LOG_ERROR(StrFormat("%s: cut off inside its last line, its last value read as it stands",
                            ScoresPath().c_str()));
}

void SIM_HighScores::SeedScores(bool save)
{
    std::vector<ScenarioInfo> scenarios;
    if (m_provider)
        scenarios = m_provider();
    // Without a scenario list there is nothing to write, and an empty file
    // would stop a later load from seeding.
    if (scenarios.empty()) {
        LOG_DEBUG("No scenarios to seed high scores from");
        return;
    }
    for (const ScenarioInfo& s : scenarios) {
        std::string name = StorableScenarioName(s.name);
        if (FindRecord(name))
            continue;
        auto record = std::make_unique<SIM_ScenarioScore>(name);
        record->tutorial = (s.kind == 2);
        record->survival = (s.kind == 1);
        m_records.push_back(std::move(record));
    }
    if (save)
        SaveHighScores();
}

void SIM_HighScores::LoadUnlocks()
{
    std::string text;
    // A refused file was logged by the reader and is kept as it is.
    if (!ReadWholeFile(UnlocksPath(), text))
        return;
    GLogFileTally tally(UnlocksPath());
    // Each part is read wherever it stands, within what the writer writes of
    // it: a long list of items never hides the points or a win after it.
    size_t itemsLeftOut = 0, winsLeftOut = 0, pointsLeftOut = 0;
    std::vector<GIniFile> unlocks = GIniFile::ParseWantedSections(
        text, [](const std::string& name) { return name == "unlocks"; }, 1, kMaxUnlockedItems, &itemsLeftOut);
    std::vector<GIniFile> points = GIniFile::ParseWantedSections(
        text, [](const std::string& name) { return name == "points"; }, 1, kPointsEntries, &pointsLeftOut);
    std::vector<GIniFile> wins =
        GIniFile::ParseWantedSections(text, IsWinRecord, kMaxWinRecords, kWinRecordEntries, &winsLeftOut);
    // What the file holds outside its three parts is not written again.
    const size_t outside = GIniFile::CountLinesOutside(
        text, [](const std::string& name) { return name == "unlocks" || name == "points" || IsWinRecord(name); });
    if (outside > 0)
        LOG_DAMAGED(UnlocksPath(),
                    StrFormat("%s: %zu lines outside [unlocks], [points] and the win records left out (damaged)",
                              UnlocksPath().c_str(), outside));
    if (itemsLeftOut > 0)
        LOG_DAMAGED(UnlocksPath(), StrFormat("%s: %zu unlocked items past the first %zu left out (damaged)",
                                             UnlocksPath().c_str(), itemsLeftOut, kMaxUnlockedItems));
    if (winsLeftOut > 0)
        LOG_DAMAGED(UnlocksPath(),
                    StrFormat("%s: %zu lines of win records past the first %zu records left out (damaged)",
                              UnlocksPath().c_str(), winsLeftOut, kMaxWinRecords));
    if (pointsLeftOut > 0)
        LOG_DAMAGED(UnlocksPath(), StrFormat("%s [points]: %zu lines past the first %zu left out (damaged)",
                                             UnlocksPath().c_str(), pointsLeftOut, kPointsEntries));
    if (!unlocks.empty()) {
        // As every section tells it; an item cut to the longest key is told
        // below, as a name no item has.
        unlocks[0].SetFileName(UnlocksPath());
        if (const std::string nul = unlocks[0].NulCutLine(); !nul.empty())
            LOG_DAMAGED(UnlocksPath(), nul);
        GIniFile::Repeats unusable;
        size_t values = 0;
        for (size_t i = 0; i < unlocks[0].GetEntryCount(); ++i) {
            const std::string& item = unlocks[0].GetKeyAt(i);
            if (!IsStorableItemName(item)) {
                if (unusable.count++ == 0)
                    unusable.first = item.substr(0, 40);
                continue;
            }
            values += !unlocks[0].GetValueAt(i).empty();
            m_unlocked.push_back(item);
        }
        if (unusable.count > 0)
            LOG_DAMAGED(UnlocksPath(),
                        StrFormat("%s: %zu unlocked items whose names no item has (a path, control characters, or "
                                  "cut from a longer line) left out (the first: \"%s\")",
                                  UnlocksPath().c_str(), unusable.count, unusable.first.c_str()));
        // An item is its name alone: what stands after "=" is not kept.
        if (values > 0)
            LOG_DAMAGED(UnlocksPath(),
                        StrFormat("%s: %zu unlocked items with a value after their name, kept without it",
                                  UnlocksPath().c_str(), values));
    }
    // One win per difficulty and honour pair, in the order they stand: a
    // scenario's section holds one for each difficulty won.
    std::vector<GIniFile> pairs;
    for (const GIniFile& section : wins) {
        const size_t first = pairs.size();
        for (size_t i = 0; i <= section.GetEntryCount(); ++i) {
            const bool end = i == section.GetEntryCount();
            if (end ? pairs.size() == first
                    : pairs.size() == first || (section.GetKeyAt(i) == "difficulty" && pairs.back().HasKey("difficulty"))) {
                pairs.emplace_back();
                pairs.back().SetSection(section.GetSection());
                pairs.back().SetFileName(UnlocksPath());
            }
            if (!end)
                pairs.back().SetString(section.GetKeyAt(i).c_str(), section.GetValueAt(i));
        }
    }
    const bool damagedWins = FinishWins(pairs);
    // What else [points] holds is lost at the next save: told in the same line.
    if (!points.empty() && !points[0].HasKey("points") && points[0].GetEntryCount() > 0)
        LOG_DAMAGED(UnlocksPath(), StrFormat("%s has no points (damaged or cut off): 0 points; %zu other lines in "
                                             "[points] left out (the first: \"%s\")",
                                             UnlocksPath().c_str(), points[0].GetEntryCount(),
                                             points[0].GetKeyAt(0).substr(0, 40).c_str()));
    else if (points.empty() || !points[0].HasKey("points"))
        LOG_ERROR(StrFormat("%s has no points (damaged or cut off): 0 points", UnlocksPath().c_str()));
    else {
        points[0].SetFileName(UnlocksPath());
        m_points = points[0].GetIntInRange("points", 0, INT_MAX);
        points[0].TellUnknownKeys();
        // Every line the game writes ends with its line end.
        if (text.back() != '\n')
            LOG_ERROR(UnlocksPath() + ": cut off inside its last line, read as it stands");
    }
    // A damaged win record is told once: with sc.dat holding every win now,
    // unl.dat is written without it, and the next start says nothing again.
    if (damagedWins && m_unsavedWins.empty())
        SaveUnlocks();
}

bool SIM_HighScores::FinishWins(const std::vector<GIniFile>& wins)
{
    if (wins.empty())
        return false;
    // Looked up by the names sc.dat stores, once for all the records.
    std::unordered_map<std::string, SIM_ScenarioScore*> byName;
    for (const auto& r : m_records)
        byName.emplace(r->scenarioName, r.get());
    int finished = 0, stopped = 0;
    bool damaged = false;
    const char* const instead = "the win record is left out";
    // As in sc.dat: a win's honour is never more than its scenario's budget.
    const std::unordered_map<std::string, int32_t> bounds = HonourBounds();
    GIniFile::Repeats aboveBound;
    for (const GIniFile& section : wins) {
        Win win;
        win.paid = true;
        win.scenario = StorableScenarioName(section.GetSection().substr(std::strlen(kWonPrefix)));
        if (win.scenario.empty()) {
            LOG_DAMAGED(UnlocksPath(), StrFormat("%s [%s]: a win record without its scenario (damaged), left out",
                                                 UnlocksPath().c_str(), section.GetSection().c_str()));
            damaged = true;
            continue;
        }
        const std::optional<int> difficulty =
            section.GetRequiredIntInRange("difficulty", 0, SIM_ScenarioScore::kDifficulties - 1, instead);
        const std::optional<int> honour =
            difficulty ? section.GetRequiredIntInRange("honour", 0, INT_MAX, instead) : std::nullopt;
        if (!difficulty || !honour) {
            // Left out of the file written next: told as damage, kept aside first.
            damaged = true;
            continue;
        }
        win.difficulty = *difficulty;
        win.honour = *honour;
        section.TellUnknownKeys();
        if (const auto bound = bounds.find(win.scenario); bound != bounds.end() && win.honour > bound->second) {
            win.honour = bound->second;
            if (aboveBound.count++ == 0)
                aboveBound.first = win.scenario.substr(0, 40);
        }
        SIM_ScenarioScore*& record = byName[win.scenario];
        if (!record) {
            m_records.push_back(std::make_unique<SIM_ScenarioScore>(win.scenario));
            record = m_records.back().get();
        }
        const int d = win.difficulty;
        if (record->beaten[d] && record->highestHonour[d] >= win.honour)
            continue;
        record->beaten[d] = true;
        record->highestHonour[d] = std::max(record->highestHonour[d], win.honour);
        // A flag a NUL cut was told with its line: not again as a stop.
        if (!m_nulCutRecords.count(win.scenario))
            ++stopped;
        m_unsavedWins.push_back(std::move(win));
        ++finished;
    }
    if (aboveBound.count > 0) {
        LOG_ERROR(StrFormat("%s: %zu win records' honour above their scenario's fleet cost limit held to it (the "
                            "first: [%s%s])",
                            UnlocksPath().c_str(), aboveBound.count, kWonPrefix, aboveBound.first.c_str()));
        damaged = true;
    }
    if (finished == 0)
        return damaged;
    // The points of these wins are in unl.dat already: their honour goes in
    // now, or they wait in unl.dat for the next save. A sc.dat told as
    // damaged lost them to that damage, not to a stop: said once, above.
    if (!m_scoresToldDamaged && stopped > 0)
        LOG_ERROR(StrFormat("%s: %d %s paid in %s but missing here (a save failed or stopped between the two), "
                            "recorded now",
                            ScoresPath().c_str(), stopped, stopped == 1 ? "win" : "wins", UnlocksPath().c_str()));
    if (SaveHighScores())
        m_unsavedWins.clear();
    return damaged;
}

int32_t SIM_HighScores::SavedHonour(const SIM_ScenarioScore& record, int d) const
{
    // An honour whose points unl.dat does not hold yet is not saved: with it,
    // winning again would earn nothing.
    int32_t honour = record.highestHonour[d];
    for (const Win& win : m_unsavedWins)
        if (!win.paid && win.difficulty == d && win.scenario == StorableScenarioName(record.scenarioName))
            honour = std::min(honour, win.earlierHonour);
    return honour;
}

int32_t SIM_HighScores::OwedHonour(const SIM_ScenarioScore& record, int d) const
{
    int32_t owed = 0;
    for (const Win& win : m_unsavedWins)
        if (!win.paid && win.difficulty == d && win.scenario == StorableScenarioName(record.scenarioName))
            owed = std::max(owed, win.honour);
    return owed;
}

std::vector<bool> SIM_HighScores::RecordsToWrite() const
{
    // The reader ignores an unnamed section: one is never written.
    std::vector<bool> write(m_records.size());
    size_t named = 0;
    for (size_t i = 0; i < m_records.size(); ++i)
        if ((write[i] = !m_records[i]->scenarioName.empty()))
            ++named;
    if (named <= kMaxScenarioRecords)
        return write;
    std::unordered_set<std::string> offered;
    if (m_provider)
        for (const ScenarioInfo& s : m_provider())
            offered.insert(StorableScenarioName(s.name));
    std::unordered_set<std::string> waiting;
    for (const Win& win : m_unsavedWins)
        waiting.insert(win.scenario);
    // What a later start can best do without goes first, the oldest first:
    // an empty record (made again when asked for), of a scenario not offered
    // before one offered; then the results of scenarios the game no longer
    // offers; then the oldest. The records of this run go last of all.
    std::vector<int> rank(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        const SIM_ScenarioScore& r = *m_records[i];
        const bool empty = !r.IsBeatenAtAll() && r.highestHonour[0] == 0 && r.highestHonour[1] == 0 &&
                           r.highestHonour[2] == 0 && r.bestSurvivalScore == 0;
        const bool isOffered = offered.count(r.scenarioName) > 0;
        if (m_used.count(r.scenarioName) || waiting.count(r.scenarioName))
            rank[i] = 4;
        else
            rank[i] = (empty ? 0 : 2) + (isOffered ? 1 : 0);
    }
    size_t excess = named - kMaxScenarioRecords, withResults = 0;
    for (int k = 0; k <= 4 && excess > 0; ++k)
        for (size_t i = 0; i < m_records.size() && excess > 0; ++i)
            if (write[i] && rank[i] == k) {
                write[i] = false;
                --excess;
                if (k >= 2)
                    ++withResults;
            }
    const size_t leftOut = named - kMaxScenarioRecords;
    if (leftOut != m_toldRecordsLeftOut) {
        m_toldRecordsLeftOut = leftOut;
        LOG_ERROR(StrFormat("%s: %zu scenario records left out, %zu of them with results (the file keeps %zu: "
                            "empty ones and those of scenarios not offered go first)",
                            ScoresPath().c_str(), leftOut, withResults, kMaxScenarioRecords));
    }
    return write;
}

bool SIM_HighScores::SaveHighScores() const
{
    const std::vector<bool> write = RecordsToWrite();
    // Written without a format call per value: a file of a hundred thousand
    // records is saved whenever a new scenario is asked for.
    std::string out;
    out.reserve(m_records.size() * 200);
    const auto line = [&out](const char* key, int32_t value) {
        out += key;
        out += " = ";
        out += std::to_string(value);
        out += '\n';
    };
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (!write[i])
            continue;
        const SIM_ScenarioScore* r = m_records[i].get();
        out += "\n[";
        out += StorableScenarioName(r->scenarioName);
        out += "]\n";
        line("tutorial", r->tutorial ? 1 : 0);
        line("survival", r->survival ? 1 : 0);
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
            line(kBeatenKeys[d], r->beaten[d] ? 1 : 0);
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
            line(kHonourKeys[d], SavedHonour(*r, d));
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
            if (const int32_t owed = OwedHonour(*r, d); owed > SavedHonour(*r, d))
                line(kOwedKeys[d], owed);
        if (r->bestSurvivalScore > 0)
            line(kBestSurvivalKey, r->bestSurvivalScore);
    }
    return WriteFileAtomically(ScoresPath(), out, nullptr, "Failed to save high scores");
}

bool SIM_HighScores::SaveUnlocks() const
{
    // The newest items and wins when there are more than the file keeps:
    // the list is held to its cap where it grows, this only guards the file.
    const size_t firstItem = m_unlocked.size() > kMaxUnlockedItems ? m_unlocked.size() - kMaxUnlockedItems : 0;
    const size_t firstWin = m_unsavedWins.size() > kMaxWinRecords ? m_unsavedWins.size() - kMaxWinRecords : 0;
    if (firstWin != m_toldWinsLeftOut) {
        // Each of these was paid; its win waits for a sc.dat that will not save.
        m_toldWinsLeftOut = firstWin;
        LOG_ERROR(StrFormat("%s: the %zu oldest wins not yet in %s left out (the file keeps %zu)",
                            UnlocksPath().c_str(), firstWin, ScoresPath().c_str(), kMaxWinRecords));
    }
    std::string out = "[unlocks]\n";
    for (size_t i = firstItem; i < m_unlocked.size(); ++i)
        out += m_unlocked[i] + "\n";
    out += "[points]\n";
    out += StrFormat("points = %d\n", m_points);
    // One section per scenario, a pair for each difficulty with its best
    // honour: two wins of one scenario never make two sections of one name.
    std::vector<std::pair<std::string, std::array<int32_t, SIM_ScenarioScore::kDifficulties>>> byScenario;
    for (size_t i = firstWin; i < m_unsavedWins.size(); ++i) {
        const Win& win = m_unsavedWins[i];
        auto it = std::find_if(byScenario.begin(), byScenario.end(), [&](const auto& s) { return s.first == win.scenario; });
        if (it == byScenario.end())
            it = byScenario.insert(byScenario.end(), {win.scenario, {-1, -1, -1}});
        it->second[win.difficulty] = std::max(it->second[win.difficulty], win.honour);
    }
    for (const auto& [scenario, honours] : byScenario) {
        out += StrFormat("[%s%s]\n", kWonPrefix, scenario.c_str());
        for (int d = 0; d < SIM_ScenarioScore::kDifficulties; ++d)
            if (honours[d] >= 0)
                out += StrFormat("difficulty = %d\nhonour = %d\n", d, honours[d]);
    }
    if (!WriteFileAtomically(UnlocksPath(), out, nullptr, "Failed to save unlocks"))
        return false;
    for (Win& win : m_unsavedWins)
        win.paid = true;
    return true;
}

const SIM_ScenarioScore* SIM_HighScores::FindRecord(const std::string& storedName) const
{
    for (const auto& r : m_records)
        if (r->scenarioName == storedName)
            return r.get();
    return nullptr;
}

SIM_ScenarioScore* SIM_HighScores::GetScenarioRecord(const std::string& name)
{
    std::string stored = StorableScenarioName(name);
    m_used.insert(stored);
    if (const SIM_ScenarioScore* r = FindRecord(stored))
        return const_cast<SIM_ScenarioScore*>(r);
    m_records.push_back(std::make_unique<SIM_ScenarioScore>(stored));
    SIM_ScenarioScore* created = m_records.back().get();
    SaveHighScores();
    return created;
}

bool SIM_HighScores::IsUnlocked(const std::string& item) const
{
    for (const std::string& u : m_unlocked)
        if (u == item)
            return true;
    return false;
}

bool SIM_HighScores::AnyScenarioBeaten() const
{
    for (const auto& r : m_records)
        if (!r->tutorial && r->IsBeatenAtAll())
            return true;
    return false;
}

bool SIM_HighScores::IsAvailableAfter(const std::string& unlockedAfter) const
{
    if (unlockedAfter.empty())
        return true;
    const SIM_ScenarioScore* r = FindRecord(StorableScenarioName(unlockedAfter));
    return r && r->beaten[0];
}

bool SIM_HighScores::IsScenarioAvailable(const std::string& scenarioName) const
{
    if (!m_provider)
        return true;
    for (const ScenarioInfo& s : m_provider())
        if (s.name == scenarioName)
            return IsAvailableAfter(s.unlockedAfter);
    return true;
}

bool SIM_HighScores::SpendUnlockPoints(int cost, const std::string& item)
{
    // A free item (a cost of 0, or none given) unlocks like any other; only
    // a negative cost, which would add points, is refused.
    if (cost < 0) {
        LOG_ERROR(StrFormat("Refused unlock of [%s] at a negative cost %d", item.c_str(), cost));
        return false;
    }
    if (cost > m_points) {
        LOG_ERROR("Spent points that did not exist");
        return false;
    }
    if (IsUnlocked(item)) {
        LOG_ERROR(StrFormat("[%s] is already unlocked", item.c_str()));
        return false;
    }
    if (!IsStorableItemName(item)) {
        LOG_ERROR(StrFormat("Refused unlock item name [%s]", item.c_str()));
        return false;
    }
    if (m_unlocked.size() >= kMaxUnlockedItems) {
        // Only a damaged file fills the list: its oldest name the game does
        // not offer makes room, never a bought item.
        std::unordered_set<std::string> offered;
        for (const SIM_Unlockable* u : SIM_Unlockable::GetList())
            offered.insert(u->GetName());
        auto stale = std::find_if(m_unlocked.begin(), m_unlocked.end(),
                                  [&](const std::string& u) { return !offered.count(u); });
        if (stale == m_unlocked.end()) {
            LOG_ERROR(StrFormat("Refused unlock of [%s]: %s holds %zu items, the most it keeps", item.c_str(),
                                UnlocksPath().c_str(), kMaxUnlockedItems));
            return false;
        }
        LOG_ERROR(StrFormat("%s: unlocked item [%s], not one the game offers, left out to keep the list within %zu",
                            UnlocksPath().c_str(), stale->c_str(), kMaxUnlockedItems));
        m_unlocked.erase(stale);
    }
    m_points -= cost;
    m_unlocked.push_back(item);
    SaveUnlocks();
    return true;
}

void SIM_HighScores::TellItemsNotOffered() const
{
    std::unordered_set<std::string> offered;
    for (const SIM_Unlockable* u : SIM_Unlockable::GetList())
        offered.insert(u->GetName());
    GIniFile::Repeats unknown;
    for (const std::string& item : m_unlocked)
        if (!offered.count(item) && unknown.count++ == 0)
            unknown.first = item.substr(0, 40);
    if (unknown.count > 0)
        LOG_ERROR(StrFormat("%s: %zu unlocked items that no race, hull or module here is named, kept for when their "
                            "content is back (the first: \"%s\")",
                            UnlocksPath().c_str(), unknown.count, unknown.first.c_str()));
}

void SIM_HighScores::AddPoints(int amount)
{
    long long total = static_cast<long long>(m_points) + amount;
    if (total < 0)
        total = 0;
    if (total > INT_MAX)
        total = INT_MAX;
    m_points = static_cast<int32_t>(total);
    SaveUnlocks();
}

int32_t SIM_HighScores::RecordWin(const std::string& scenarioName, int difficulty, bool earns, int64_t honour)
{
    SIM_ScenarioScore* record = GetScenarioRecord(scenarioName);
    if (!record || difficulty < 0 || difficulty >= SIM_ScenarioScore::kDifficulties)
        return 0;
    const int d = difficulty;
    const bool wasBeaten = record->beaten[d];
    record->beaten[d] = true;
    // Only the improvement over the best budget left earlier earns points;
    // 64 bits, so that no honour read or won wraps the difference.
    const int64_t best = record->highestHonour[d];
    const int64_t won = std::clamp<int64_t>(honour, 0, INT_MAX);
    int32_t earned = 0;
    if (earns && won > best) {
        earned = static_cast<int32_t>(std::min<int64_t>(won - best, INT_MAX));
        m_points = static_cast<int32_t>(std::min<int64_t>(int64_t{m_points} + earned, INT_MAX));
        record->highestHonour[d] = static_cast<int32_t>(won);
        m_unsavedWins.push_back({StorableScenarioName(scenarioName), d, static_cast<int32_t>(won),
                                 static_cast<int32_t>(best), false});
        SaveUnlocks();
    }
    if ((earned > 0 || !wasBeaten) && SaveHighScores())
        // What was paid is in sc.dat now; what was not still waits for unl.dat.
        m_unsavedWins.erase(std::remove_if(m_unsavedWins.begin(), m_unsavedWins.end(),
                                           [](const Win& w) { return w.paid; }),
                            m_unsavedWins.end());
    return earned;
}
