#include "app/APP_UsageMetrics.h"

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GRandom.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/SaturatingMath.h"
#include "engine/StrFormat.h"
#include "online/SIM_Server.h"
#include "platform/IClock.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unordered_set>
#include <vector>

namespace {
// A name must read back as itself from um.ini: a comma would split its
// record, a quote group fields, line breaks end it, blanks at the ends are
// trimmed by the reader, and a long name would cut off the numbers after it.
std::string CleanName(const std::string& name)
{
    constexpr size_t kMaxName = 255;
    std::string out = name.substr(0, kMaxName);
    for (char& c : out) {
        if (c == ',' || c == '\n' || c == '\r' || c == '"' || c == '\0')
            c = '_';
    }
    const char* blanks = " \t\v\f";
    const size_t first = out.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return out.substr(first, out.find_last_not_of(blanks) - first + 1);
}

uint64_t SystemSeed()
{
    uint64_t seed = static_cast<uint64_t>(time(nullptr));
    if (FILE* f = fopen("/dev/urandom", "rb")) {
        uint64_t extra = 0;
        if (fread(&extra, sizeof(extra), 1, f) == 1)
            seed ^= extra;
        fclose(f);
    }
    return seed;
}
} // namespace

APP_UsageMetrics& APP_UsageMetrics::GetInstance()
{
    static APP_UsageMetrics instance(APP_UserFolders::GetInstance().Get(APP_UserFolders::USER), &SystemClock(),
                                     SystemSeed());
    return instance;
}

APP_UsageMetrics::APP_UsageMetrics(const std::string& userFolder, const IClock* clock, uint64_t idSeed)
    : m_userFolder(userFolder), m_clock(clock ? clock : &SystemClock())
{
    m_runStart = m_clock->NowMs();
    if (m_userFolder.empty()) {
        LOG_ERROR("Usage metrics: no user folder, nothing will be kept");
        return;
    }
    LoadOrMakeId(idSeed);
    Load();
}

APP_UsageMetrics::~APP_UsageMetrics() = default;

void APP_UsageMetrics::UseUserFolder(const std::string& folder)
{
    if (folder == m_userFolder || folder.empty())
        return;
    m_userFolder = folder;
    // The positions go with the records: a name found in a stale index
    // would reach past the end of the new list.
    m_events.clear();
    m_index.clear();
    m_usedNow.clear();
    m_id = "0000000000";
    m_saveFailed = false;
    LoadOrMakeId(SystemSeed());
    Load();
}

std::string APP_UsageMetrics::GetMetricsPath() const
{
    return m_userFolder.empty() ? std::string() : m_userFolder + "/um.ini";
}

std::string APP_UsageMetrics::GetIdPath() const
{
    return m_userFolder.empty() ? std::string() : m_userFolder + "/met.ini";
}

bool APP_UsageMetrics::IsValidId(const std::string& id)
{
    if (id.size() != static_cast<size_t>(kIdDigits))
        return false;
    for (char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string APP_UsageMetrics::MakeId(uint64_t seed)
{
    GRandom rng(seed);
    std::string id;
    for (int i = 0; i < kIdDigits; ++i)
        id += static_cast<char>('0' + rng.Next15() % 9);
    return id;
}

void APP_UsageMetrics::LoadOrMakeId(uint64_t seed)
{
    const std::string path = GetIdPath();
    GIniFile ini;
    std::string text;
    const FileRead read = ReadWholeFile(path, text, GIniFile::kMaxFileBytes);
    ini.LoadFromText("data", text);
    ini.SetFileName(path);
    if (read) {
        std::string id = ini.GetString("id");
        ini.TellUnknownKeys();
        std::string firstOutside;
        if (const size_t outside = GIniFile::CountLinesOutside(
                text, [](const std::string& name) { return name == "data"; }, &firstOutside))
            LOG_DAMAGED(path, StrFormat("%s: %zu lines outside [data] left out (the first: \"%s\")", path.c_str(),
                                        outside, firstOutside.c_str()));
        if (IsValidId(id)) {
            m_id = id;
            // The game ends the line it writes: without it, the file was cut.
            if (ini.IsCutOff())
                LOG_ERROR(path + ": cut off inside its last line, read as it stands");
            return;
        }
        // The new id is written in its place: the file as it was is kept
        // aside, unless it held nothing to keep. An id a NUL cut is told as
        // that line already.
        if (!GIniFile::HasContent(text))
            LOG_ERROR(StrFormat("Usage metrics: %s is empty, making a new id", path.c_str()));
        else if (!ini.IsNulCut("id"))
            LOG_DAMAGED(path, StrFormat("Usage metrics: bad id in %s, making a new one", path.c_str()));
    }
    m_id = MakeId(seed);
    // A file that is there but could not be read keeps its id for later runs.
    if (read.IsRefused())
        return;
    GIniFile out;
    out.SetSection("data");
    out.SetString("id", m_id);
    GSafeFile file(path);
    file.SetFailureText("Usage counts are not kept this run");
    out.Save(file);
    m_saveFailed = !file.Commit();
}

void APP_UsageMetrics::Merge(const std::string& rawName, bool flag, int32_t count, float value, bool usedNow)
{
    const std::string name = CleanName(rawName);
    if (name.empty())
        return;
    auto [it, added] = m_index.try_emplace(name, m_events.size());
    if (!added) {
        if (usedNow)
            m_usedNow[it->second] = true;
        APP_UsageEvent& e = m_events[it->second];
        e.total += value;
        e.count = SaturatingAdd(e.count, count);
        e.flag = flag;
        return;
    }
    APP_UsageEvent e;
    e.total = value;
    e.flag = flag;
    e.count = count;
    e.name = name;
    m_events.push_back(std::move(e));
    m_usedNow.push_back(usedNow);
}

void APP_UsageMetrics::AddEventCount(const std::string& name, int count)
{
    Merge(name, false, count, 0.0f);
}

void APP_UsageMetrics::SetEventFlag(const std::string& name)
{
    Merge(name, true, 0, 0.0f);
}

void APP_UsageMetrics::AddEventValue(const std::string& name, float value)
{
    if (!std::isfinite(value))
        return;
    Merge(name, false, 0, value);
}

const APP_UsageEvent* APP_UsageMetrics::FindEvent(const std::string& name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_events[it->second];
}

int APP_UsageMetrics::GetEventCount(const std::string& name) const
{
    const APP_UsageEvent* e = FindEvent(name);
    if (!e)
        return 0;
    if (e->flag)
        return 1;
    return e->count > 0 ? e->count : 0;
}

void APP_UsageMetrics::MarkRunStart()
{
    m_runStart = m_clock->NowMs();
}

void APP_UsageMetrics::RecordRuntime()
{
    SaveRuntimeSoFar();
    Upload();
}

void APP_UsageMetrics::SaveRuntimeSoFar()
{
    const double now = m_clock->NowMs();
    AddEventValue("runtime", static_cast<float>((now - m_runStart) / 1000.0));
    m_runStart = now;
    Save();
}

namespace {
// One field of a record: the whole of it must be the number.
bool ReadField(const std::string& text, double& value)
{
    char* end = nullptr;
    value = StrToDecimal(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) &&
           text.find_first_of("xXnN") == std::string::npos;
}

// "name,flag,count,total" as Save writes it; false for anything else.
bool ReadRecord(const std::string& value, std::string& name, int& flag, int& count, float& total)
{
    GTokenizer tok(value, ',');
    name = tok.NextString();
    const std::string fields[3] = {tok.NextString(), tok.NextString(), tok.NextString()};
    double numbers[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!ReadField(fields[i], numbers[i]))
            return false;
    if (name.empty() || !tok.NextString().empty() || (numbers[0] != 0.0 && numbers[0] != 1.0) ||
        numbers[1] != std::trunc(numbers[1]))
        return false;
    flag = static_cast<int>(numbers[0]);
    // Counts past the int range saturate, as merging them would.
    count = static_cast<int>(std::clamp(numbers[1], static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    total = static_cast<float>(numbers[2]);
    return std::isfinite(total);
}
} // namespace

bool APP_UsageMetrics::Load()
{
    const std::string path = GetMetricsPath();
    std::string text;
    if (path.empty() || !ReadWholeFile(path, text, kMaxSaveFileBytes))
        return false;
    // Lines past the records kept (and the header) are not kept. The counts
    // are rewritten at exit with every number in full (a record of the
    // longest name writes some 320 bytes), and a rewrite past the read cap
    // would be refused at the next start, every count lost with it.
    constexpr size_t kMaxLines = kMaxEvents + 1;
    static_assert(kMaxLines * 330 < kMaxSaveFileBytes);
    size_t leftOut = 0;
    std::vector<GIniFile> sections = GIniFile::ParseSections(text, nullptr, kMaxLines, &leftOut);
    if (leftOut > 0)
        LOG_DAMAGED(path,
                    StrFormat("%s: %zu lines past the first %zu left out (damaged)", path.c_str(), leftOut, kMaxLines));
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [](const GIniFile& section) { return section.GetSection() == "d"; });
    GIniFile* d = found == sections.end() ? nullptr : &*found;
    // The counts are saved over the file at exit: what could not be read in
    // it is said first.
    if (!d) {
        // The game writes the header even with no counts; a blank file has
        // nothing to keep.
        if (GIniFile::HasContent(text))
            LOG_DAMAGED(path, path + ": no [d] section, the counts start from nothing");
        else
            LOG_ERROR(path + ": empty (damaged), the counts start from nothing");
        return true;
    }
    // The counts are written as [d] alone.
    std::string firstOutside;
    if (const size_t outside = GIniFile::CountLinesOutside(
            text, [](const std::string& name) { return name == "d"; }, &firstOutside))
        LOG_DAMAGED(path, StrFormat("%s: %zu lines outside [d] left out (the first: \"%s\")", path.c_str(), outside,
                                    firstOutside.c_str()));
    // A record number given again (the section, or the whole file, pasted
    // twice) would count its events twice: the first alone is read.
    d->SetFileName(path);
    d->LeaveOutKeysGivenAgain();
    d->TellCutEntries();
    size_t skipped = 0;
    GIniFile::Repeats merged;
    std::unordered_set<std::string> read;
    // Every line the game writes ends with its line end: the last one of a
    // file without it was cut, told once as that.
    const bool cutOff = text.back() != '\n';
    bool cutLeftOut = false;
    for (size_t i = 0; i < d->GetEntryCount(); ++i) {
        std::string name;
        int flag = 0, count = 0;
        float total = 0.0f;
        if (!ReadRecord(d->GetValueAt(i), name, flag, count, total)) {
            // A line a NUL cut is told as that line (TellCutEntries).
            if (cutOff && i + 1 == d->GetEntryCount())
                cutLeftOut = true;
            else if (!d->IsNulCutAt(i))
                ++skipped;
            continue;
        }
        // The game writes each event once: another record of it is added to
        // the first, and said.
        if (!read.insert(CleanName(name)).second && merged.count++ == 0)
            merged.first = CleanName(name).substr(0, 40);
        Merge(name, flag != 0, count, total, false);
    }
    if (skipped > 0)
        LOG_DAMAGED(path, StrFormat("%s [d]: %zu entries are not usage records, left out", path.c_str(), skipped));
    if (cutLeftOut)
        LOG_DAMAGED(path, path + ": cut off inside its last line, which is no usage record, left out");
    if (merged.count > 0)
        LOG_ERROR(StrFormat("%s [d]: %zu records of an event read already, added to its first (the first: \"%s\")",
                            path.c_str(), merged.count, merged.first.c_str()));
    else if (cutOff && !cutLeftOut)
        LOG_ERROR(path + ": cut off inside its last line, read as it stands");
    // The game saves only with the run's time among the counts.
    else if (d->GetEntryCount() == 0)
        LOG_ERROR(path + ": its [d] section holds no counts (damaged), the counts start from nothing");
    return true;
}

bool APP_UsageMetrics::Save() const
{
    const std::string path = GetMetricsPath();
    if (path.empty() || m_saveFailed)
        return false;
    // Past what the reader keeps, the oldest records not counted in this run
    // go first, then the oldest: the newest counts always read back.
    std::vector<bool> write(m_events.size(), true);
    if (m_events.size() > kMaxEvents) {
        size_t excess = m_events.size() - kMaxEvents;
        for (int pass = 0; pass < 2 && excess > 0; ++pass)
            for (size_t i = 0; i < m_events.size() && excess > 0; ++i)
                if (write[i] && (pass == 1 || !m_usedNow[i])) {
                    write[i] = false;
                    --excess;
                }
        LOG_ERROR(StrFormat("%s: the %zu oldest usage records left out (the file keeps %zu)", path.c_str(),
                            m_events.size() - kMaxEvents, kMaxEvents));
    }
    GIniFile ini;
    ini.SetSection("d");
    int index = 0;
    for (size_t i = 0; i < m_events.size(); ++i) {
        if (!write[i])
            continue;
        const APP_UsageEvent& e = m_events[i];
        ini.SetString(StrFormat("%d", index++).c_str(),
                      StrFormat("%s,%d,%d,%.2f", e.name.c_str(), e.flag ? 1 : 0, e.count, e.total));
    }
    GSafeFile file(path);
    file.SetFailureText("Usage counts are not kept this run");
    ini.Save(file);
    m_saveFailed = !file.Commit();
    return !m_saveFailed;
}

bool APP_UsageMetrics::Upload() const
{
    const std::string path = GetMetricsPath();
    // A file the game could not read is not its counts: it is not sent.
    if (path.empty() || m_saveFailed || GSafeFile::WasRefusedWhenRead(path))
        return false;
    return SIM_Server::GetInstance().PostMetrics(path, m_id);
}
