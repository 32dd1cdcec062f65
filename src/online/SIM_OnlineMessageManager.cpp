#include "online/SIM_OnlineMessageManager.h"

#include "engine/GDebugLog.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/MarkedLines.h"
#include "engine/StrFormat.h"
#include "online/OnlineJob.h"
#include "online/SIM_Server.h"

#include <algorithm>
#include <unordered_set>

SIM_OnlineMessageManager& SIM_OnlineMessageManager::GetInstance()
{
    static SIM_OnlineMessageManager instance(SIM_Server::GetInstance().GetUserFolder() + "/web/oldmessages.txt");
    return instance;
}

SIM_OnlineMessageManager::SIM_OnlineMessageManager(std::string seenPath) : m_seenPath(std::move(seenPath))
{
    ReadSeen();
}

void SIM_OnlineMessageManager::ResetForTests(const std::string& seenPath)
{
    m_all.clear();
    m_new.clear();
    m_seen.clear();
    m_ids.clear();
    m_highestId = 0;
    m_job.reset();
    m_parsed.reset();
    m_downloaded = false;
    m_lastOutcome = OnlineStatus::WAITING;
    m_seenPath = seenPath;
    ReadSeen();
}

void SIM_OnlineMessageManager::ReadSeen()
{
    std::string text;
    if (!ReadWholeFile(m_seenPath, text))
        return;
    // A file from before the bound: only its newest lines can be kept, so
    // only they are read, and what goes is said.
    const size_t most = kMaxStored * kMaxLine;
    LineCounts counts;
    size_t& tooLong = counts.tooLong;
    if (text.size() > most) {
        // Lines too long to keep go first, so one huge line does not push
        // every message before it out with it.
        std::string kept;
        for (size_t pos = 0; pos < text.size();) {
            const size_t end = std::min(text.find('\n', pos), text.size());
            const size_t next = std::min(end + 1, text.size());
            if (end - pos > kMaxLine)
                ++tooLong;
            else
                kept.append(text, pos, next - pos);
            pos = next;
        }
        text.swap(kept);
    }
    std::string cutBytes;
    if (text.size() > most) {
        const size_t cut = text.find('\n', text.size() - most);
        const size_t dropped = cut == std::string::npos ? text.size() : cut + 1;
        cutBytes = StrFormat("%zu bytes of older lines before the last %zu bytes", dropped, text.size() - dropped);
        text.erase(0, dropped);
    }
    for (auto& record : ParseLines(text, &counts))
        Take(std::move(record), m_seen);
    // What went for the bound, in one line.
    const std::string beyond =
        counts.beyond > 0 ? StrFormat("%zu older messages before the newest %zu", counts.beyond, kMaxStored) : "";
    // The list is written anew from what was kept: the file as it was goes
    // aside first when any of it was left out (LOG_DAMAGED).
    if (!cutBytes.empty() || !beyond.empty())
        LOG_DAMAGED(m_seenPath, StrFormat("%s: %s%s%s left out", m_seenPath.c_str(), cutBytes.c_str(),
                                          !cutBytes.empty() && !beyond.empty() ? " and " : "", beyond.c_str()));
    size_t& unread = counts.unread;
    // Every line the game writes ends with its line end: a last line without
    // one was cut, whatever it ends with.
    if (!text.empty() && text.back() != '\n' && text.rfind('\n') + 1 < text.size())
        if (const std::string last = text.substr(text.rfind('\n') + 1); last.back() == '"')
            ++unread;
    // The list is written anew at the next download: a file that held no
    // message at all, or lines cut, damaged or too long, is said so first.
    if (m_seen.empty() && counts.badIds == 0 && GIniFile::HasContent(text))
        LOG_DAMAGED(m_seenPath, m_seenPath + ": no message line in it, the list starts empty");
    else if (unread > 0)
        LOG_ERROR(StrFormat("%s: %zu lines damaged or cut off, read as they stand", m_seenPath.c_str(), unread));
    if (tooLong > 0)
        LOG_DAMAGED(m_seenPath, StrFormat("%s: %zu lines longer than %zu characters left out", m_seenPath.c_str(),
                                          tooLong, kMaxLine));
    if (counts.badIds > 0)
        LOG_DAMAGED(m_seenPath, StrFormat("%s: %zu message lines without a whole id from 1 up left out",
                                          m_seenPath.c_str(), counts.badIds));
    // A NUL would cut a message where it stands, an escape command the
    // terminal that echoes it: neither is part of a text a player sent.
    if (counts.controlled > 0)
        LOG_DAMAGED(m_seenPath,
                    StrFormat("%s: %zu message lines hold control bytes (a NUL, an escape), read and kept without them",
                              m_seenPath.c_str(), counts.controlled));
    if (counts.moreFields > 0)
        LOG_ERROR(StrFormat("%s: %zu message lines have more than the %d fields of a message, the fields from the "
                            "%dth on read as its text",
                            m_seenPath.c_str(), counts.moreFields, Record::kFields, Record::kFields));
    // The game writes each message once.
    if (counts.again > 0)
        LOG_DAMAGED(m_seenPath, StrFormat("%s: %zu messages not read, left out: %s", m_seenPath.c_str(), counts.again,
                                          GivenAgainText(counts.again, std::to_string(counts.firstAgain)).c_str()));
    Trim();
}

SIM_OnlineMessageManager::~SIM_OnlineMessageManager() = default;

SIM_OnlineMessageManager::Records SIM_OnlineMessageManager::ParseLines(const std::string& text, LineCounts* counts)
{
    LineCounts none;
    LineCounts& c = counts ? *counts : none;
    Records out;
    std::unordered_set<int> ids;
    ForEachMarkedLine(text, kMaxLine, [&out, &c, &ids](const std::string& line) {
        auto record = std::make_unique<Record>();
        bool more = false;
        if (!Record::FromLine(line, *record, &more))
            return;
        // A line the game wrote has six fields and ends with its quoted
        // text: one that does not was cut or damaged, and is read as it
        // stands (its text running to the line's end).
        if (more)
            ++c.moreFields;
        else if (line.size() < 2 || line.back() != '"')
            ++c.unread;
        // Id 0 would be asked after for ever, and one above the server's own
        // would hide every message below it: not kept.
        if (record->id == 0) {
            ++c.badIds;
        } else if (!ids.insert(record->id).second) {
            // A text given twice: the first line of each id is read.
            if (c.again++ == 0)
                c.firstAgain = record->id;
        } else {
            out.push_back(std::move(record));
        }
    }, &c.tooLong, &c.controlled);
    if (out.size() > kMaxStored) {
        c.beyond += out.size() - kMaxStored;
        out.erase(out.begin(), out.end() - static_cast<long>(kMaxStored));
    }
    return out;
}

bool SIM_OnlineMessageManager::Take(std::unique_ptr<Record> record, Records& into)
{
    if (!m_ids.insert(record->id).second)
        return false;
    m_highestId = std::max(m_highestId, record->id);
    into.push_back(std::move(record));
    return true;
}

void SIM_OnlineMessageManager::Trim()
{
    const size_t total = m_seen.size() + m_new.size();
    if (total <= kMaxStored)
        return;
    // The highest id stays known, so old messages are not asked for again.
    const size_t drop = std::min(total - kMaxStored, m_seen.size());
    for (size_t i = 0; i < drop; ++i)
        m_ids.erase(m_seen[i]->id);
    m_seen.erase(m_seen.begin(), m_seen.begin() + static_cast<long>(drop));
    if (drop > 0)
        LOG_ERROR(StrFormat("%s: %zu older messages dropped to keep the newest %zu (%zu of them new)",
                            m_seenPath.c_str(), drop, kMaxStored, m_new.size()));
}

bool SIM_OnlineMessageManager::StartDownload()
{
    // An answer nobody took in yet is merged first; a running one is joined.
    Poll();
    if (m_job)
        return true;
    const int after = m_highestId;
    auto parsed = std::make_shared<Records>();
    m_job = OnlineJob::Start([after, parsed](SIM_Server& server, std::string&) {
        const std::string target = server.GetUserFolder() + "/web/messages.txt";
        std::string text;
        if (!server.GetMyMessages(after, target) || !ReadWholeFile(target, text))
            return false;
        LineCounts counts;
        *parsed = ParseLines(text, &counts);
        TellAnswer(target, counts);
        return true;
    });
    m_parsed = parsed;
    if (m_job->WasOffline()) {
        m_job.reset();
        m_parsed.reset();
        ++m_finished;
        m_lastOutcome = OnlineStatus::NO_SERVER;
        return false;
    }
    return true;
}

bool SIM_OnlineMessageManager::Poll()
{
    if (!m_job || !m_job->IsDone())
        return false;
    m_lastOutcome = OnlineStatus::Of(*m_job);
    bool ok = false;
    std::string text;
    OnlineJob::Collect(m_job, ok, text);
    ++m_finished;
    std::shared_ptr<Records> parsed = std::move(m_parsed);
    if (!ok || !parsed) {
        LOG_DEBUG("Online messages: no answer, the lists stay as they are");
        return false;
    }
    MergeRecords(std::move(*parsed));
    return true;
}

void SIM_OnlineMessageManager::TellAnswer(const std::string& path, const LineCounts& counts)
{
    // One line per answer, whatever the server sent: it is no file of the player's.
    if (counts.beyond + counts.badIds + counts.tooLong > 0)
        LOG_ERROR(StrFormat("%s: the server's answer held %zu messages past the newest %zu, %zu without a whole id "
                            "from 1 up and %zu lines longer than %zu characters, left out",
                            path.c_str(), counts.beyond, kMaxStored, counts.badIds, counts.tooLong, kMaxLine));
    if (counts.controlled > 0)
        LOG_ERROR(StrFormat("%s: the server's answer held %zu message lines with control bytes (a NUL, an escape), "
                            "read without them",
                            path.c_str(), counts.controlled));
    if (counts.moreFields > 0)
        LOG_ERROR(StrFormat("%s: the server's answer held %zu message lines with more than the %d fields of a "
                            "message, the fields from the %dth on read as the text",
                            path.c_str(), counts.moreFields, Record::kFields, Record::kFields));
}

void SIM_OnlineMessageManager::MergeDownload(const std::string& text)
{
    LineCounts counts;
    Records records = ParseLines(text, &counts);
    TellAnswer(m_seenPath.substr(0, m_seenPath.rfind('/') + 1) + "messages.txt", counts);
    MergeRecords(std::move(records));
}

void SIM_OnlineMessageManager::MergeRecords(Records records)
{
    for (auto& r : m_new)
        m_seen.push_back(std::move(r));
    m_new.clear();
    // By id: a message the lists hold already is not taken twice.
    for (auto& record : records)
        Take(std::move(record), m_new);
    Trim();
    m_downloaded = true;
    RebuildAll();
    SaveSeenMessages();
}

void SIM_OnlineMessageManager::RebuildAll()
{
    m_all.clear();
    for (const auto* list : {&m_seen, &m_new})
        for (const auto& r : *list)
            m_all.push_back(r.get());
}

void SIM_OnlineMessageManager::Remove(const Record* record)
{
    if (record)
        m_ids.erase(record->id);
    for (auto* list : {&m_seen, &m_new})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [record](const std::unique_ptr<Record>& r) { return r.get() == record; }),
                    list->end());
}

void SIM_OnlineMessageManager::DeleteMessage(const Record* record)
{
    if (!record)
        return;
    const int id = record->id;
    Remove(record);
    RebuildAll();
    OnlineJob::Start([id](SIM_Server& server, std::string&) { return server.DeleteMessage(id); });
    SaveSeenMessages();
}

void SIM_OnlineMessageManager::BlockSender(const Record* record)
{
    if (!record)
        return;
    const std::string sender = record->sender;
    OnlineJob::Start([sender](SIM_Server& server, std::string&) { return server.BlockMessageSender(sender); });
    std::vector<const Record*> doomed;
    for (const Record* r : m_all)
        if (r->sender == sender)
            doomed.push_back(r);
    for (const Record* r : doomed)
        Remove(r);
    RebuildAll();
    SaveSeenMessages();
}

bool SIM_OnlineMessageManager::SaveSeenMessages() const
{
    // Before any download the list is not this run's: the old file stays.
    if (!m_downloaded)
        return false;
    std::string text;
    for (const Record* r : m_all)
        text += r->ToLine();
    return WriteFileAtomically(m_seenPath, text);
}
