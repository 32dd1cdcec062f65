#pragma once
#include "online/OnlineStatus.h"
#include "online/SIM_OnlineMessageRecord.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class OnlineJob;

// The player's messages on this side: those seen in earlier runs (kept in
// "web/oldmessages.txt"), those the last download brought, and the list the
// inbox shows (seen first, then new). A download asks only for ids above the
// highest one known and runs beside the frame; its answer is merged on the
// main thread by Poll. Deletes and blocks act locally at once and tell the
// server in the background. The seen file is rewritten after every change
// once a download has succeeded in this run, so a deleted message stays gone.
// At most kMaxStored messages are kept (the newest); the answer is read into
// records on the download's own thread, and ids are looked up in a set.
class SIM_OnlineMessageManager {
public:
    static constexpr size_t kMaxLine = 2048;
    static constexpr size_t kMaxStored = 1000;
    using Record = SIM_OnlineMessageRecord;
    using Records = std::vector<std::unique_ptr<Record>>;

    // What ParseLines left out or read as it stood.
    struct LineCounts {
        size_t unread = 0;  // marked lines that are not whole messages, read as they stand
        size_t tooLong = 0; // longer than kMaxLine, left out
        size_t badIds = 0;  // with no id the server gives (see FromLine), left out
        size_t beyond = 0;  // older messages past kMaxStored, left out
        size_t controlled = 0; // holding control bytes (a NUL, an escape), read without them
        size_t moreFields = 0; // more fields than a message has, the rest read as the text
        size_t again = 0;      // ids given again after their first, left out
        int firstAgain = 0;
    };
    // The message lines of a text as records, at most kMaxStored (the last).
    static Records ParseLines(const std::string& text, LineCounts* counts = nullptr);

    static SIM_OnlineMessageManager& GetInstance();
    // Reads the seen messages of earlier runs from seenPath.
    explicit SIM_OnlineMessageManager(std::string seenPath);
    virtual ~SIM_OnlineMessageManager();

    // Starts a download unless one is running; false only when none could
    // start because no server is set up. A request that fails, however fast,
    // is taken in by Poll like any other.
    bool StartDownload();
    // Takes a finished download in; true when this call merged one.
    bool Poll();
    bool IsDownloading() const { return m_job != nullptr; }
    // The main-thread half of a download: the messages file's text.
    void MergeDownload(const std::string& text);
    void MergeRecords(Records records);

    void DeleteMessage(const Record* record);
    // Removes every message of the record's sender (case counts) and blocks
    // the sender on the server; the server is asked to delete none of them.
    void BlockSender(const Record* record);
    // False when nothing was written (no download yet, or the write failed).
    bool SaveSeenMessages() const;
    // Tests: as made for that seen file (a game started on another player
    // folder in the same process), with no download running.
    void ResetForTests(const std::string& seenPath);

    const std::vector<Record*>& GetAll() const { return m_all; }
    int GetNewCount() const { return static_cast<int>(m_new.size()); }
    int GetHighestId() const { return m_highestId; }
    bool HasDownloaded() const { return m_downloaded; }
    const std::string& GetSeenPath() const { return m_seenPath; }
    // Counts finished downloads (successful or not), so screens can notice one.
    int GetDownloadsFinished() const { return m_finished; }
    // How the last finished download went (NONE when it succeeded; WAITING
    // before any).
    OnlineStatus::Kind GetLastOutcome() const { return m_lastOutcome; }

private:
    // Reads the seen messages of earlier runs from the seen file.
    void ReadSeen();
    void Remove(const Record* record);
    void RebuildAll();
    // Takes a record unless its id is known; false when it was not taken.
    bool Take(std::unique_ptr<Record> record, Records& into);
    // One line for what an answer held that was left out.
    static void TellAnswer(const std::string& path, const LineCounts& counts);
    // Drops the oldest seen messages past kMaxStored, told in one line.
    void Trim();

    std::vector<Record*> m_all;
    int m_highestId = 0;
    Records m_new;
    Records m_seen;
    std::unordered_set<int> m_ids;
    std::string m_seenPath;
    std::shared_ptr<OnlineJob> m_job;
    std::shared_ptr<Records> m_parsed;
    bool m_downloaded = false;
    int m_finished = 0;
    OnlineStatus::Kind m_lastOutcome = OnlineStatus::WAITING;
};
