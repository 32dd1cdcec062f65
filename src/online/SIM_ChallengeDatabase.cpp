#include "online/SIM_ChallengeDatabase.h"

#include "engine/APP_UserFolders.h"
#include "engine/GHttpClient.h"
#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/MarkedLines.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "online/SIM_Server.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include <sys/stat.h>

namespace {
// A line of bytes, named so that a log line shows it: at most 80 characters.
std::string ShortenForLog(const std::string& text)
{
    constexpr size_t kShown = 80;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}
} // namespace

SIM_ChallengeDatabase& SIM_ChallengeDatabase::GetInstance()
{
    static SIM_ChallengeDatabase instance;
    return instance;
}

SIM_ChallengeDatabase::SIM_ChallengeDatabase()
{
    if (APP_UserFolders::GetInstance().IsCreated())
        m_folder = APP_UserFolders::GetInstance().Get(APP_UserFolders::USER) + "/web/challenges";
}

SIM_ChallengeDatabase::~SIM_ChallengeDatabase() = default;

void SIM_ChallengeDatabase::SetFolder(const std::string& folder)
{
    Clear();
    m_folder = folder;
}

void SIM_ChallengeDatabase::Clear()
{
    m_view.clear();
    m_records.clear();
    m_loaded = false;
}

SIM_ChallengeDatabase::Records SIM_ChallengeDatabase::ParseRecords(const std::string& text, const std::string& source)
{
    Records out = ParseAll(text, source);
    if (out.size() > kMaxRecords)
        out.erase(out.begin(), out.end() - static_cast<long>(kMaxRecords));
    return out;
}

SIM_ChallengeDatabase::Records SIM_ChallengeDatabase::ParseAll(const std::string& text, const std::string& source)
{
    Records out;
    size_t refused = 0;
    std::string first;
    ForEachMarkedLine(
        text, kMaxLine,
        [&](const std::string& line) {
            std::string wrong = SIM_ChallengeRecord::WhatIsWrong(line);
            if (wrong.empty())
                out.push_back(std::make_unique<SIM_ChallengeRecord>(line));
            else if (refused++ == 0)
                first = std::move(wrong);
        },
        &refused);
    // Once for the list however many: a hostile list must not flood the log.
    // A list file is kept aside before the merge writes it again.
    if (refused > 0)
        LOG_DAMAGED(source,
                    StrFormat("%s: %zu challenge lines are no challenge, left out (the first has %s)", source.c_str(),
                              refused,
                              first.empty() ? StrFormat("more than %zu bytes", kMaxLine).c_str() : first.c_str()));
    return out;
}

size_t SIM_ChallengeDatabase::MaxListFileBytes()
{
    return kMaxRecords * SIM_ChallengeRecord::LongestLine();
}

bool SIM_ChallengeDatabase::ReadListFile(const std::string& path, std::string& text)
{
    // A longer file is none of ours: ReadWholeFile tells it and keeps it.
    return ReadWholeFile(path, text, MaxListFileBytes());
}

bool SIM_ChallengeDatabase::ReadDownloadedList(const std::string& path, std::string& text)
{
    text.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    if (size > static_cast<std::uintmax_t>(GHttpClient::MaxBytes(GHttpClient::Kind::LIST))) {
        LOG_ERROR(StrFormat("Challenge list too large (%ju bytes), deleted: %s", static_cast<std::uintmax_t>(size),
                            path.c_str()));
        std::remove(path.c_str());
        return false;
    }
    return ReadWholeFile(path, text);
}

void SIM_ChallengeDatabase::Trim()
{
    if (m_records.size() <= kMaxRecords)
        return;
    const long drop = static_cast<long>(m_records.size() - kMaxRecords);
    m_view.erase(m_view.begin(), m_view.begin() + drop);
    m_records.erase(m_records.begin(), m_records.begin() + drop);
}

void SIM_ChallengeDatabase::Append(std::unique_ptr<SIM_ChallengeRecord> record)
{
    m_view.push_back(record.get());
    m_records.push_back(std::move(record));
}

void SIM_ChallengeDatabase::ReadFile()
{
    Clear();
    std::string text;
    const std::string path = GetPath();
    if (m_folder.empty())
        return;
    // A link in the list's place could lead anywhere, and the next save would
    // replace it without a word: it is not followed but moved aside, kept,
    // told once in the line that moves it.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        GSafeFile::SetAside(path, "a link, not followed");
        return;
    }
    if (!ReadListFile(path, text))
        return;
    // Every line the game writes is a challenge: anything else (garbage, a
    // run of NULs) is damage, told once.
    size_t stray = 0;
    std::string firstStray;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = text.substr(pos, end - pos);
        if (GIniFile::HasContent(line) && !SIM_ChallengeRecord::IsRecordLine(line) && stray++ == 0)
            firstStray = ShortenForLog(EscapeControlCharacters(line.substr(0, 40)));
        pos = end + 1;
    }
    // The list is written again from what was read: what was left out is kept aside first.
    if (stray > 0)
        LOG_DAMAGED(path,
                    StrFormat("%s: %zu lines that are no challenge line (no \"##\" first) left out (the first: \"%s\")",
                              path.c_str(), stray, firstStray.c_str()));
    // The game writes each challenge once: a list given twice (pasted, put
    // together by hand) keeps the first line of each id.
    std::unordered_set<std::string> ids;
    size_t again = 0;
    std::string firstAgain;
    for (auto& r : ParseAll(text, path)) {
        if (ids.insert(r->id).second)
            Append(std::move(r));
        else if (again++ == 0)
            firstAgain = r->id;
    }
    if (again > 0)
        LOG_DAMAGED(path, StrFormat("%s: %zu challenges not read, left out: %s", path.c_str(), again,
                                    GivenAgainText(again, firstAgain).c_str()));
    if (m_records.size() > kMaxRecords)
        LOG_DAMAGED(path, StrFormat("%s: %zu older challenges before the newest %zu left out", path.c_str(),
                                    m_records.size() - kMaxRecords, kMaxRecords));
    Trim();
}

void SIM_ChallengeDatabase::Load()
{
    ReadFile();
    m_loaded = true;
}

bool SIM_ChallengeDatabase::Save() const
{
    if (m_folder.empty())
        return false;
    std::string text;
    for (const auto& r : m_records)
        text += r->ToLine();
    EnsureDirectoryExists(m_folder);
    return WriteFileAtomically(GetPath(), text);
}

SIM_ChallengeRecord* SIM_ChallengeDatabase::Find(const std::string& id) const
{
    for (SIM_ChallengeRecord* r : m_view)
        if (r->id == id)
            return r;
    return nullptr;
}

void SIM_ChallengeDatabase::MergeText(const std::string& text, const std::string& source)
{
    MergeRecords(ParseRecords(text, source));
}

void SIM_ChallengeDatabase::MergeRecords(Records incoming)
{
    // By id through a map: thousands of challenges merge without a walk per line.
    std::unordered_map<std::string, SIM_ChallengeRecord*> byId;
    byId.reserve(m_records.size() * 2 + 16);
    for (const auto& r : m_records)
        byId.emplace(r->id, r.get());
    for (auto& record : incoming) {
        auto found = byId.find(record->id);
        if (found != byId.end()) {
            found->second->UpdateCountsFrom(*record);
            continue;
        }
        byId.emplace(record->id, record.get());
        Append(std::move(record));
    }
    Trim();
    Save();
    m_loaded = true;
}

void SIM_ChallengeDatabase::MergeFile(const std::string& downloaded)
{
    std::string text;
    ReadDownloadedList(downloaded, text);
    // The server's answer, whatever local file it came through.
    MergeText(text, SIM_Server::kChallengeListPath);
}

bool SIM_ChallengeDatabase::DownloadAndMerge(SIM_Server& server)
{
    ReadFile();
    m_loaded = true;
    if (m_folder.empty())
        return false;
    EnsureDirectoryExists(m_folder);
    // The server's answer lands beside the list; the list itself is
    // rewritten only from a merge.
    const std::string downloaded = GetPath() + kServerSuffix;
    if (!server.GetChallengeList(downloaded)) {
        std::remove(downloaded.c_str());
        return false;
    }
    MergeFile(downloaded);
    std::remove(downloaded.c_str());
    return true;
}

bool SIM_ChallengeDatabase::DeleteChallenge(SIM_Server& server, const std::string& challengeId)
{
    return server.DeleteChallenge(challengeId) && RemoveLocal(challengeId);
}

bool SIM_ChallengeDatabase::RemoveLocal(const std::string& challengeId)
{
    if (!m_loaded)
        Load();
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->id != challengeId)
            continue;
        m_records.erase(m_records.begin() + static_cast<long>(i));
        m_view.erase(m_view.begin() + static_cast<long>(i));
        Save();
        return true;
    }
    return false;
}

bool SIM_ChallengeDatabase::CountFight(const std::string& challengeId, bool won)
{
    if (!m_loaded)
        Load();
    SIM_ChallengeRecord* record = Find(challengeId);
    if (!record)
        return false;
    record->CountFight(won);
    Save();
    return true;
}
