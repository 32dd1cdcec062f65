#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Every file written for the player goes through here: the text goes to a
// temporary file in the same folder, which is flushed, synced and renamed over
// the target only when everything was written. A crash or a full disk leaves
// the old file whole.
class GSafeFile {
public:
    explicit GSafeFile(std::string path);
    ~GSafeFile(); // abandons the temporary file unless Commit succeeded
    GSafeFile(const GSafeFile&) = delete;
    GSafeFile& operator=(const GSafeFile&) = delete;

    // The open temporary file, or null when it could not be created.
    FILE* File() const { return m_file; }
    bool IsOpen() const { return m_file != nullptr; }

    bool Write(const std::string& text);
    bool Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Flush, fsync, close and rename over the target. False (and the target
    // untouched) when any write failed. What stands there that is not the
    // game's to replace is set aside first (SetAside), never deleted: a link
    // (not followed: the game's own file takes its place) and a file its
    // reader told as damaged (TellDamaged); one that cannot be set aside is
    // kept, and the commit fails.
    bool Commit();
    void Abandon();

    const std::string& Path() const { return m_path; }
    // Why the file could not be written ("No space left on device", ...);
    // empty while nothing failed.
    std::string ErrorText() const;
    // The errno of the first failure (0 while nothing failed, or when the
    // target was kept for a reason of the game's own).
    int ErrorNumber() const { return m_keptReason.empty() ? m_errno : 0; }

    // Tests: every later write fails with this errno (0 ends it), as a full
    // disk or a read-only folder would make it fail.
    static void InjectFailure(int error);
    // Tests: the next n renames go in and none after them, as if the game
    // were killed there (no line, the temporaries left); -1 ends it. With an
    // error, the commit after those n fails with it instead (told, as a full
    // disk would make it fail), and the ones after it go in again. Whether
    // the stop set before was reached.
    static bool StopAfterRenamesForTest(int n, int error = 0);
    // Tests: for a writer that renames files its own way (a campaign save's
    // set-asides and renames), whether its next step may go in under the
    // stop above; false where the game would have been killed.
    static bool TakeRenameStepForTest();

    // A file that is there but was refused when read (too long, not a file, a
    // read error) is kept as it was found for the rest of the run: the game
    // goes on with its defaults in memory, and those must never replace what
    // the player had. Empty when a write may replace whatever is at path;
    // otherwise why not (this also refuses a folder or a device in its place).
    static std::string ReasonNotToReplace(const std::string& path);
    // Whether a read refused the file at path this run (gone since or not).
    static bool WasRefusedWhenRead(const std::string& path);
    // Told once per file, from the thread that read it, when a read first
    // refuses a file that is there.
    using RefusalListener = std::function<void(const std::string& path, const std::string& reason)>;
    static void SetRefusalListener(RefusalListener listener);
    // Records a file that a reader found unusable without reading it (a
    // folder where a list of files looks); told once, as a refused read is.
    static void RefuseWhenRead(const std::string& path, const std::string& reason);
    // Renames what lies at path (a file that could not be read, a link not
    // followed, a folder) to a free "<name>.refused" name beside it (then
    // ".refused2" up to ".refused999"), with one log line saying why: kept,
    // and out of the way of the next write, which puts the game's own file in
    // its place. The name is taken in the rename itself, never over another
    // file. The listener hears the new name. The new path, or empty (logged,
    // the file left where it is) when it could not be moved or no name is free.
    static std::string SetAside(const std::string& path, const std::string& why);
    static constexpr const char* kSetAsideSuffix = ".refused";
    static constexpr int kSetAsideNames = 999;
    // The one way a reader tells a file as damaged, ignoring it or leaving
    // part of it out (lines, entries, records): the line goes to the error
    // log as LOG_ERROR writes it, and the file is noted, so that the next
    // write over it this run sets it aside first, once, and what the player
    // had is kept under a told name rather than replaced unread. Telling and
    // noting are one call so that no reader does one without the other. A
    // file with nothing but blanks has nothing to keep: tell it with LOG_ERROR.
    // Through LOG_DAMAGED(path, text).
    static void TellDamaged(const std::string& path, const std::string& text, const char* source, int line);
    // The same for a file read again and again (LOG_ERROR_ONCE's line).
    static void TellDamagedOnce(const std::string& path, const std::string& text, const char* source, int line);
    static bool IsNotedDamaged(const std::string& path);
    // Forgets the note: for a writer that keeps the file it replaces its own
    // way (the content editors' "<name>.bak").
    static void ForgetDamaged(const std::string& path);
    // What Commit does before its rename, for a writer that renames a file
    // into place its own way (a download, a campaign save's staged copy):
    // sets aside a link at path, or a file noted as damaged. False (logged)
    // when it could not; the file must then not be replaced.
    // The new name in *aside when asked.
    static bool SetAsideBeforeReplacing(const std::string& path, std::string* aside = nullptr);
    using SetAsideListener = std::function<void(const std::string& path, const std::string& newPath)>;
    static void SetSetAsideListener(SetAsideListener listener);
    // Tests: reads of this file fail with this errno (0 ends it), as a failing
    // disk or a missing permission would make them fail.
    static void InjectReadFailure(const std::string& path, int error);
    // Tests: while on, every file read whole (ReadFileBytes) and replaced by
    // a commit after it is listed, by its absolute path, in the order of
    // those commits: the files the game reads and writes again.
    static void ListReadThenReplacedForTest(bool on);
    static std::vector<std::string> ReadThenReplacedForTest();
    // Tests: no file refused or noted as damaged yet and no failed save
    // told, as at start-up.
    static void ForgetRefusedFiles();

    // Every failed Commit is told here, in one line with the file and the
    // reason, and handed to the listener, which the game uses to tell the
    // player; any thread may call it. Callers add no line of their own about
    // the failed write. A save that fails again the same way is not told
    // again until the file has been saved (each is still heard by the
    // listener, so the exit status counts it).
    using FailureListener = std::function<void(const std::string& path, const std::string& reason)>;
    static void SetFailureListener(FailureListener listener);
    // A write of the game's own that is no file (a headless battle's summary
    // on standard output) told as a failed save is: the line and the
    // listener, so that the exit status says so too.
    // A saver's own words for its failure ("Failed to save high scores")
    // lead that line: "<words> (Cannot save <file>: <reason>)".
    static void ReportFailedWrite(const std::string& what, const std::string& reason,
                                  const std::string& failureText = std::string());
    // The saver's words for a failed Commit of this file (see above).
    void SetFailureText(std::string text) { m_failureText = std::move(text); }

    // The name of a temporary beside path, for mkstemp: path, the game's own
    // mark and six letters or digits. Every writer of the game (this one, the
    // logs, the downloads) names its temporaries so, and nothing else does:
    // the start-up clean-up removes only these.
    static constexpr const char* kTemporaryMark = ".qlmtmp-";
    static std::string TemporaryTemplate(const std::string& path);
    // A temporary is being written while its writer holds a lock on it: the
    // start-up clean-up of another copy of the game sharing the folder (the
    // install record's, or one player folder) leaves it alone. Called by
    // each writer right after it made the temporary (name, in the folder
    // open as dir or AT_FDCWD): the descriptor that holds the lock past the
    // writer's own close, to close once the temporary is renamed or removed;
    // kNoLock where the file system keeps none (a network folder without a
    // lock service: ENOLCK, EOPNOTSUPP, ENOSYS), noted for TellIfLocksFailed;
    // kTaken when a clean-up took the file before the lock, and the writer
    // makes a new one.
    static constexpr int kNoLock = -1;
    static constexpr int kTaken = -2;
    static int LockTemporary(int fd, int dir, const char* name);
    // Says once a run, in one line naming the first such folder, that locks
    // cannot be taken there. The writers call it after LockTemporary (this
    // class and the downloads; the logs' own writer cannot, as it holds the
    // log), and so does the start-up clean-up.
    static void TellIfLocksFailed();
    // A file that holds no lock to test is taken for a killed writer's only
    // when it was last written longer ago than this (see IsClearlyOld).
    static constexpr int kClearlyOldSeconds = 60 * 60;
    // Tests: every lock fails with this errno (0 ends it), as on a folder
    // that keeps none; QLM_TEST_LOCK_ERROR does the same for a run of the
    // game. Whether it was told is forgotten.
    static void FailLocksForTest(int error);
    // Closes such a lock as it goes, whichever way its writer returns.
    struct HeldLock {
        explicit HeldLock(int held) : fd(held) {}
        HeldLock(const HeldLock&) = delete;
        HeldLock& operator=(const HeldLock&) = delete;
        ~HeldLock();
        int fd;
    };
    // A folder the game writes in, as the start-up clean-up needs to know it.
    struct WrittenFolder {
        std::string path;
        int depth = 0; // how many levels of its subfolders too (0: the folder alone)
        // The files the game writes there, by name or pattern ("sc.dat",
        // "*.txt"), at any of those levels.
        std::vector<std::string> ownFiles;
        // Downloads went here (an earlier version's "<file>.partXXXXXX").
        bool downloads = false;
        // Whole files a writer of the game keeps only while it works (a
        // download before it is checked, a server's answer) and only a kill
        // leaves: true for such a path.
        std::function<bool(const std::string& path)> leftover;
    };
    // Removes what killed writes left in the folder, each told in the error
    // log; the number removed. The game's own temporaries (TemporaryTemplate)
    // and leftovers; an earlier version's "<file>.tmpXXXXXX" only beside a
    // file of ownFiles, and "<file>.partXXXXXX" only beside one where
    // downloads went. Whatever else lies there is the player's, however much
    // it looks like ours ("report.tmp2024ab" beside "report"). Links are not
    // followed. A temporary whose writer still holds its lock
    // (LockTemporary) is another running copy's, and stays; where the lock
    // cannot be tested, and for a leftover, which holds none, only one
    // written more than kClearlyOldSeconds ago goes.
    static int RemoveStaleTemporaries(const WrittenFolder& folder);
    // Whether the name is one of the game's temporaries, as named above.
    static bool IsTemporaryName(const std::string& fileName);

private:
    // The note alone, for TellDamaged and for a commit that puts a noted
    // file back where it was: no reader notes without telling.
    static void NoteDamaged(const std::string& path);
    void NoteError(int error);
    void ReportFailure() const;
    void ReleaseTemporary();

    std::string m_path;
    std::string m_tempPath;
    std::string m_keptReason; // why the target was not replaced, when it was kept
    std::string m_failureText; // the saver's words, leading the line of a failure
    FILE* m_file = nullptr;
    int m_lock = kNoLock; // held on the temporary until it is renamed or removed
    bool m_failed = false;
    int m_errno = 0;
};

// Writes a whole file safely; false when it could not be written, with the
// reason in *reason when asked. The failure is told (GSafeFile::Commit):
// the caller says nothing more of it.
// A reader's line telling what it left out of the file at path (see
// GSafeFile::TellDamaged).
#define LOG_DAMAGED(path, text) GSafeFile::TellDamaged((path), (text), __FILE__, __LINE__)
#define LOG_DAMAGED_ONCE(path, text) GSafeFile::TellDamagedOnce((path), (text), __FILE__, __LINE__)

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* reason = nullptr,
                         const std::string& failureText = std::string());

// The game's own logs (debug/debug.txt and its neighbours) are written a line
// at a time, so they cannot be renamed into place as GSafeFile does; they are
// opened here instead, never through a link (the file's or its folder's) and
// never waiting on a FIFO: only a regular file of the player's own is written.
// Anything else is refused with a line on standard error naming the file and
// why, and the game goes on without that log. A log that simply cannot be
// opened (a full disk, a folder in its place) is null without a line, with
// errno set; refused tells the two apart when asked.
FILE* OpenLogFile(const std::string& path, bool append, bool* refused = nullptr);

// What a file of each kind may hold at most. Player files and saves come from
// outside the game's control (edited, shared, a link to a device): a longer
// one is refused rather than read into memory.
constexpr size_t kMaxSettingsFileBytes = 1u << 20;  // config.txt, the stored user name
constexpr size_t kMaxSaveFileBytes = 8u << 20;      // each file of a campaign save
constexpr size_t kMaxReadFileBytes = 64u << 20;     // anything else read whole

// What reading a file came to. True only when it was read; a refused file is
// there but could not be used, and is kept as found (GSafeFile).
struct FileRead {
    // Not plain REFUSED: the resolver's headers define that as a macro.
    enum Kind { READ, MISSING, REFUSED_READ };
    Kind kind = MISSING;
    operator bool() const { return kind == READ; }
    bool IsMissing() const { return kind == MISSING; }
    bool IsRefused() const { return kind == REFUSED_READ; }
};

// The one way the game reads a text file whole. Only a regular file of at
// most maxBytes is read; a folder, a device, a FIFO (never waited on), a
// longer file or one that cannot be read is refused, with one error line
// naming it and the reason the first time, and errno set to the cause. A
// missing file is MISSING without a line: callers decide whether that is an
// error. A UTF-8 byte-order mark before the text is left out
// (DropByteOrderMark), so that no reader takes it for part of its first line,
// and a lone CR (an old convention's line end) reads as the line end it is;
// CR LF stays as it stands.
FileRead ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = kMaxReadFileBytes);
// The same for a file whose bytes are read as they are: a binary file, or a
// copy that must match its original byte for byte.
FileRead ReadFileBytes(const std::string& path, std::string& out, size_t maxBytes = kMaxReadFileBytes);
