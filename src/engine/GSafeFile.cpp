#include "engine/GSafeFile.h"

#include "engine/GDebugLog.h"
#include "engine/StrFormat.h"
#include "platform/ByteOrderMark.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdarg>
#include <ctime>
#include <cstdlib>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<int> g_injectedError{0};
std::atomic<int> g_renamesLeft{-1};
std::atomic<int> g_renameError{0};
// Whether the stop of StopAfterRenamesForTest was reached.
std::atomic<bool> g_stopReached{false};
std::mutex g_listenerMutex;
GSafeFile::FailureListener g_listener;
GSafeFile::RefusalListener g_refusalListener;
GSafeFile::SetAsideListener g_setAsideListener;

// Files refused when read, by their normal absolute path, and the read
// failures tests ask for.
std::mutex g_refusedMutex;
std::set<std::string> g_refused;
std::map<std::string, int> g_readFailures;
// Files their readers told as damaged, not yet set aside (TellDamaged).
std::set<std::string> g_damaged;
// Tests: files read, and those of them replaced since (ListReadThenReplacedForTest).
std::atomic<bool> g_listing{false};
std::set<std::string> g_readListed;
std::vector<std::string> g_replacedListed;

// Failed saves told this run, by what could not be saved, with the reason
// told: a retry that fails the same way (a refresh every minute against a
// folder in the file's place) is not told again until the file is saved.
std::mutex g_toldMutex;
std::map<std::string, std::string> g_toldFailures;

// True when this failure is news: not the one last told for what.
bool TakeFailureToTell(const std::string& what, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(g_toldMutex);
    auto [it, added] = g_toldFailures.emplace(what, reason);
    if (added)
        return true;
    if (it->second == reason)
        return false;
    it->second = reason;
    return true;
}

void ForgetToldFailure(const std::string& what)
{
    std::lock_guard<std::mutex> lock(g_toldMutex);
    g_toldFailures.erase(what);
}

std::string PathKey(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return (ec ? fs::path(path) : p).lexically_normal().string();
}

bool IsRefused(const std::string& key)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    return g_refused.count(key) > 0;
}

void Forget(const std::string& key)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    g_refused.erase(key);
}

void ListRead(const std::string& path)
{
    if (!g_listing)
        return;
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    g_readListed.insert(PathKey(path));
}

void ListReplaced(const std::string& path)
{
    if (!g_listing)
        return;
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    const std::string key = PathKey(path);
    if (g_readListed.count(key) &&
        std::find(g_replacedListed.begin(), g_replacedListed.end(), key) == g_replacedListed.end())
        g_replacedListed.push_back(key);
}

// Records a refused file; the first refusal of a file is logged and told.
void NoteRefused(const std::string& path, const std::string& reason)
{
    {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        if (!g_refused.insert(PathKey(path)).second)
            return;
    }
    LOG_ERROR(StrFormat("File refused, %s : %s", reason.c_str(), path.c_str()));
    GSafeFile::RefusalListener listener;
    {
        std::lock_guard<std::mutex> lock(g_listenerMutex);
        listener = g_refusalListener;
    }
    if (listener)
        listener(path, reason);
}

int InjectedReadFailure(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    if (g_readFailures.empty())
        return 0;
    auto it = g_readFailures.find(PathKey(path));
    return it == g_readFailures.end() ? 0 : it->second;
}
} // namespace

void GSafeFile::SetRefusalListener(RefusalListener listener)
{
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_refusalListener = std::move(listener);
}

void GSafeFile::SetSetAsideListener(SetAsideListener listener)
{
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_setAsideListener = std::move(listener);
}

namespace {
// Renames from to to unless something is at to, in one step, so that two
// copies of the game never take one name: 0, or the errno (EEXIST: taken).
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without it (some network and FUSE ones): a link takes the
    // name or fails, then the old name goes; a folder, which takes no link,
    // claims the name as an empty folder of its own and is renamed over it.
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
        return errno;
    const bool folder = S_ISDIR(st.st_mode);
    if (folder ? mkdir(to.c_str(), 0700) != 0 : link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (folder ? rename(from.c_str(), to.c_str()) == 0 : unlink(from.c_str()) == 0)
        return 0;
    const int error = errno;
    folder ? rmdir(to.c_str()) : unlink(to.c_str());
    return error;
}
} // namespace

std::string GSafeFile::SetAside(const std::string& path, const std::string& why)
{
    std::string aside;
    int error = EEXIST;
    for (int n = 1; n <= kSetAsideNames && error == EEXIST; ++n) {
        aside = path + kSetAsideSuffix + (n == 1 ? std::string() : std::to_string(n));
        error = RenameNoReplace(path, aside);
    }
    if (error != 0) {
        // Kept where it is: the write that wanted its place fails.
        LOG_ERROR("Cannot set aside what could not be read : " + path + " : " +
                  (error == EEXIST ? StrFormat("every name from %s%s to %s%s%d is taken", path.c_str(),
                                               kSetAsideSuffix, path.c_str(), kSetAsideSuffix, kSetAsideNames)
                                   : std::string(strerror(error))));
        return {};
    }
    LOG_ERROR("Set aside, " + why + " : " + path + " is now " + aside);
    // Gone from its place, it is no longer kept there: what is written next
    // in its place is the game's own.
    ReasonNotToReplace(path);
    SetAsideListener listener;
    {
        std::lock_guard<std::mutex> lock(g_listenerMutex);
        listener = g_setAsideListener;
    }
    if (listener)
        listener(path, aside);
    return aside;
}

void GSafeFile::NoteDamaged(const std::string& path)
{
    // Text read from no file (given whole) is only told.
    if (path.empty())
        return;
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    g_damaged.insert(PathKey(path));
}

void GSafeFile::TellDamaged(const std::string& path, const std::string& text, const char* source, int line)
{
    LogError(text, source, line);
    NoteDamaged(path);
}

void GSafeFile::TellDamagedOnce(const std::string& path, const std::string& text, const char* source, int line)
{
    LogErrorOnce(text, source, line);
    NoteDamaged(path);
}

void GSafeFile::ListReadThenReplacedForTest(bool on)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    g_listing = on;
    g_readListed.clear();
    if (on)
        g_replacedListed.clear();
}

std::vector<std::string> GSafeFile::ReadThenReplacedForTest()
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    return g_replacedListed;
}

bool GSafeFile::IsNotedDamaged(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    return g_damaged.count(PathKey(path)) > 0;
}

void GSafeFile::ForgetDamaged(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    g_damaged.erase(PathKey(path));
}

void GSafeFile::RefuseWhenRead(const std::string& path, const std::string& reason)
{
    NoteRefused(path, reason);
}

void GSafeFile::InjectReadFailure(const std::string& path, int error)
{
    std::lock_guard<std::mutex> lock(g_refusedMutex);
    if (error)
        g_readFailures[PathKey(path)] = error;
    else
        g_readFailures.erase(PathKey(path));
}

void GSafeFile::ForgetRefusedFiles()
{
    {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        g_refused.clear();
        g_readFailures.clear();
        g_damaged.clear();
    }
    std::lock_guard<std::mutex> lock(g_toldMutex);
    g_toldFailures.clear();
}

bool GSafeFile::WasRefusedWhenRead(const std::string& path)
{
    return IsRefused(PathKey(path));
}

std::string GSafeFile::ReasonNotToReplace(const std::string& path)
{
    const std::string key = PathKey(path);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        // Gone (the player or the game removed it): nothing left to keep.
        if (errno == ENOENT)
            Forget(key);
        return std::string();
    }
    if (IsRefused(key))
        return "kept as it was found, since it could not be read";
    // A link is not written through: Commit sets it aside.
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return std::string();
    return S_ISDIR(st.st_mode) ? "a folder is in its place" : "something that is not a file is in its place";
}

void GSafeFile::SetFailureListener(FailureListener listener)
{
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_listener = std::move(listener);
}

void GSafeFile::ReportFailure() const
{
    const std::string text = ErrorText();
    ReportFailedWrite(m_path, text.empty() ? std::string("write failed") : text, m_failureText);
}

void GSafeFile::ReportFailedWrite(const std::string& what, const std::string& reason, const std::string& failureText)
{
    // Kept past the log's cap: the line at exit sends the player to it. The
    // listener hears every failure all the same (the exit status counts it).
    if (TakeFailureToTell(what, reason)) {
        const std::string line = StrFormat("Cannot save %s: %s", what.c_str(), reason.c_str());
        LOG_ERROR_KEPT(failureText.empty() ? line : failureText + " (" + line + ")");
    }
    FailureListener listener;
    {
        std::lock_guard<std::mutex> lock(g_listenerMutex);
        listener = g_listener;
    }
    if (listener)
        listener(what, reason);
}

namespace {
// Whether name is a non-empty stem, then mark, then six letters or digits
// (what mkstemp puts in place of "XXXXXX"); stem is then its part before mark.
bool SplitTemporary(const std::string& name, const char* mark, std::string* stem)
{
    const size_t markLength = std::strlen(mark);
    if (name.size() < markLength + 7)
        return false;
    const size_t at = name.size() - 6 - markLength;
    if (name.compare(at, markLength, mark) != 0)
        return false;
    if (!std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        return false;
    if (stem)
        *stem = name.substr(0, at);
    return true;
}

// Names at most told one by one at start-up; past them, one line counts the rest.
constexpr int kNamedRemovals = 20;
} // namespace

std::string GSafeFile::TemporaryTemplate(const std::string& path)
{
    return path + kTemporaryMark + "XXXXXX";
}

bool GSafeFile::IsTemporaryName(const std::string& fileName)
{
    return SplitTemporary(fileName, kTemporaryMark, nullptr);
}

namespace {
// Tests: what every lock answers instead of the system (0: the system's own);
// QLM_TEST_LOCK_ERROR ("ENOLCK", "EOPNOTSUPP" or "ENOSYS") sets it for a run
// of the game, as a network folder without a lock service answers.
std::atomic<int> g_lockError{0};
std::once_flag g_lockErrorRead;

void ReadLockErrorFromEnvironment()
{
    std::call_once(g_lockErrorRead, [] {
        const char* name = std::getenv("QLM_TEST_LOCK_ERROR");
        if (!name)
            return;
        for (const auto& [text, error] : {std::pair{"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSYS", ENOSYS}})
            if (std::strcmp(name, text) == 0)
                g_lockError = error;
    });
}

int TryLock(int fd)
{
    ReadLockErrorFromEnvironment();
    if (const int error = g_lockError) {
        errno = error;
        return -1;
    }
    return flock(fd, LOCK_EX | LOCK_NB);
}

// The first folder this run where a lock could not be taken, and why, until
// it is told (once a run: every file there would say the same).
std::mutex g_noLocksMutex;
std::string g_noLocksFolder;
int g_noLocksError = 0;
bool g_noLocksTold = false;

void NoteNoLocks(std::string folder, int error)
{
    std::lock_guard<std::mutex> lock(g_noLocksMutex);
    if (g_noLocksTold || !g_noLocksFolder.empty())
        return;
    g_noLocksFolder = folder.empty() ? std::string(".") : std::move(folder);
    g_noLocksError = error;
}

std::string FolderOf(int dir, const char* name)
{
    std::string path = name;
    if (dir != AT_FDCWD) {
        char buf[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(dir)).c_str(), buf, sizeof buf);
        path = (n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("?")) + "/" + name;
    }
    return std::filesystem::path(path).parent_path().string();
}

// A file whose writer cannot be asked (no lock to test) is taken for a killed
// writer's only when it was last written more than this long ago. A writer
// that is still working touches its file far more recently: a save writes
// its temporary whole within a second, a download ends within its request's
// ten-minute limit and is checked or merged at once; an hour leaves room for
// that and for the clock of a network folder's server running minutes apart
// from this machine's. A file dated ahead of this machine's clock is not old.
bool IsClearlyOld(const struct stat& st)
{
    return time(nullptr) - st.st_mtime > GSafeFile::kClearlyOldSeconds;
}
} // namespace

void GSafeFile::FailLocksForTest(int error)
{
    ReadLockErrorFromEnvironment();
    g_lockError = error;
    std::lock_guard<std::mutex> lock(g_noLocksMutex);
    g_noLocksFolder.clear();
    g_noLocksTold = false;
}

void GSafeFile::TellIfLocksFailed()
{
    std::string folder;
    int error = 0;
    {
        std::lock_guard<std::mutex> lock(g_noLocksMutex);
        if (g_noLocksTold || g_noLocksFolder.empty())
            return;
        g_noLocksTold = true;
        folder = g_noLocksFolder;
        error = g_noLocksError;
    }
    LOG_ERROR(StrFormat("Files cannot be locked in %s (%s): another copy of the game sharing the folder cannot "
                        "tell its writes from a stopped one's, so a temporary file found there at start is removed "
                        "only once it is more than %d minutes old",
                        folder.c_str(), strerror(error), kClearlyOldSeconds / 60));
}

int GSafeFile::LockTemporary(int fd, int dir, const char* name)
{
    if (TryLock(fd) != 0) {
        if (errno == EWOULDBLOCK)
            return kTaken;
        NoteNoLocks(FolderOf(dir, name), errno);
        return kNoLock;
    }
    // Locked, but perhaps after a clean-up removed the name it was made as.
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
        return kTaken;
    const int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return held >= 0 ? held : kNoLock;
}

GSafeFile::HeldLock::~HeldLock()
{
    if (fd >= 0)
        close(fd);
}

namespace {
// Removes one of the game's temporaries unless its writer holds the lock,
// removing it under a lock of its own so that no writer takes it in between.
bool RemoveUnlessWritten(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (TryLock(fd) != 0) {
        const int error = errno;
        struct stat st;
        // No lock to test: its writer may still be at work, unless it is old.
        if (error != EWOULDBLOCK)
            NoteNoLocks(std::filesystem::path(path).parent_path().string(), error);
        if (error == EWOULDBLOCK || fstat(fd, &st) != 0 || !IsClearlyOld(st)) {
            close(fd);
            return false;
        }
    }
    const bool removed = unlink(path.c_str()) == 0;
    close(fd);
    return removed;
}

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return fnmatch(p.c_str(), name.c_str(), FNM_PERIOD) == 0; });
}

// An earlier version's temporary ("<file>.tmpXXXXXX", and where downloads
// went "<file>.partXXXXXX"): only beside a file the game writes there, so
// that "report.tmp2024ab" beside the player's "report" is never taken for one.
bool IsEarlierTemporary(const std::filesystem::path& path, const GSafeFile::WrittenFolder& folder)
{
    const std::string name = path.filename().string();
    std::string target;
    if (!SplitTemporary(name, ".tmp", &target) && !(folder.downloads && SplitTemporary(name, ".part", &target)))
        return false;
    struct stat st;
    return MatchesAny(folder.ownFiles, target) && lstat((path.parent_path() / target).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}
} // namespace

int GSafeFile::RemoveStaleTemporaries(const WrittenFolder& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // Links are not followed: only the game's own folders are cleaned.
    fs::recursive_directory_iterator it(folder.path, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_symlink(typeError))
            continue;
        if (it->is_directory(typeError)) {
            if (it.depth() >= folder.depth)
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(typeError))
            continue;
        const fs::path& path = it->path();
        if (IsTemporaryName(path.filename().string())) {
            if (!RemoveUnlessWritten(path.string()))
                continue;
        } else if (folder.leftover && folder.leftover(path.string())) {
            // It holds no lock to test: only one clearly left by a kill goes.
            struct stat st;
            std::error_code removeError;
            if (lstat(path.c_str(), &st) != 0 || !IsClearlyOld(st) || !fs::remove(path, removeError))
                continue;
        } else if (IsEarlierTemporary(path, folder)) {
            std::error_code removeError;
            if (!fs::remove(path, removeError))
                continue;
        } else {
            continue;
        }
        if (++removed <= kNamedRemovals)
            LOG_ERROR("Removed the temporary file of a save or download that was stopped: " + path.string());
    }
    if (removed > kNamedRemovals)
        LOG_ERROR(StrFormat("Removed %d more temporary files of stopped saves or downloads from %s",
                            removed - kNamedRemovals, folder.path.c_str()));
    TellIfLocksFailed();
    return removed;
}

void GSafeFile::InjectFailure(int error)
{
    g_injectedError = error;
}

bool GSafeFile::StopAfterRenamesForTest(int n, int error)
{
    g_renamesLeft = n;
    g_renameError = error;
    return g_stopReached.exchange(false);
}

bool GSafeFile::TakeRenameStepForTest()
{
    // A failure stops no step of a writer's own: only its writes fail.
    if (g_renamesLeft == 0 && g_renameError != 0)
        return true;
    if (g_renamesLeft == 0) {
        g_stopReached = true;
        return false;
    }
    if (g_renamesLeft > 0)
        --g_renamesLeft;
    return true;
}

void GSafeFile::NoteError(int error)
{
    m_failed = true;
    if (m_errno == 0)
        m_errno = error ? error : EIO;
}

std::string GSafeFile::ErrorText() const
{
    if (!m_keptReason.empty())
        return m_keptReason;
    return m_errno ? std::string(strerror(m_errno)) : std::string();
}

GSafeFile::GSafeFile(std::string path) : m_path(std::move(path))
{
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        m_tempPath = TemporaryTemplate(m_path);
        fd = mkstemp(m_tempPath.data());
        if (fd < 0)
            break;
        m_lock = LockTemporary(fd, AT_FDCWD, m_tempPath.c_str());
        if (m_lock == kTaken) {
            close(fd);
            fd = -1;
            errno = EAGAIN;
        }
    }
    const int error = errno;
    TellIfLocksFailed();
    if (fd < 0) {
        NoteError(error);
        m_tempPath.clear();
        m_lock = kNoLock;
        return;
    }
    fchmod(fd, 0644);
    m_file = fdopen(fd, "w");
    if (!m_file) {
        NoteError(errno);
        close(fd);
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
        ReleaseTemporary();
    }
}

GSafeFile::~GSafeFile()
{
    Abandon();
}

bool GSafeFile::Write(const std::string& text)
{
    if (!m_file)
        return false;
    if (!text.empty() && fwrite(text.data(), 1, text.size(), m_file) != text.size())
        NoteError(errno);
    return !m_failed;
}

bool GSafeFile::Printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = StrFormatV(fmt, args);
    va_end(args);
    return Write(s);
}

bool GSafeFile::Commit()
{
    if (!m_file) {
        ReportFailure();
        return false;
    }
    bool ok = !m_failed && !ferror(m_file) && fflush(m_file) == 0;
#ifndef QLM_FUZZ_BUILD
    // The fuzz build skips the sync: it writes thousands of files a second
    // that nobody needs after a crash.
    ok = ok && fsync(fileno(m_file)) == 0;
#endif
    if (!ok)
        NoteError(errno);
    if (fclose(m_file) != 0 && ok) {
        ok = false;
        NoteError(errno);
    }
    m_file = nullptr;
    if (ok && g_injectedError != 0) {
        ok = false;
        NoteError(g_injectedError);
    }
    if (ok && g_renamesLeft == 0 && g_renameError != 0) {
        ok = false;
        NoteError(g_renameError);
        g_renamesLeft = -1;
        g_stopReached = true;
    }
    if (ok && g_renamesLeft == 0) {
        g_stopReached = true;
        // As a kill leaves it: the temporary, no longer written.
        m_tempPath.clear();
        ReleaseTemporary();
        return false;
    }
    if (ok && g_renamesLeft > 0)
        --g_renamesLeft;
    // What is set aside is set aside only now, the new text whole on disk,
    // and the rename follows at once: the file is out of its place for no
    // longer than between two renames, and put back if the second fails.
    std::string aside;
    if (ok) {
        m_keptReason = ReasonNotToReplace(m_path);
        if (m_keptReason.empty() && !SetAsideBeforeReplacing(m_path, &aside))
            m_keptReason = "kept as it was found, since it could not be set aside";
        if (!m_keptReason.empty()) {
            ok = false;
            m_failed = true;
        }
    }
    if (ok && rename(m_tempPath.c_str(), m_path.c_str()) == 0) {
        m_tempPath.clear();
        ReleaseTemporary();
        ListReplaced(m_path);
        // Saved: a later failure is news again.
        ForgetToldFailure(m_path);
        return true;
    }
    if (ok) {
        NoteError(errno);
        if (!aside.empty() && std::rename(aside.c_str(), m_path.c_str()) == 0)
            NoteDamaged(m_path);
    }
    ReportFailure();
    unlink(m_tempPath.c_str());
    m_tempPath.clear();
    ReleaseTemporary();
    return false;
}

bool GSafeFile::SetAsideBeforeReplacing(const std::string& path, std::string* aside)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        // Gone: nothing left to keep.
        if (errno == ENOENT)
            ForgetDamaged(path);
        return true;
    }
    const char* why = nullptr;
    if (S_ISLNK(st.st_mode))
        why = "a link, not followed: the game's own file takes its place";
    else if (IsNotedDamaged(path))
        why = "damaged when read (ignored or read only in part): the game's own file takes its place";
    if (!why)
        return true;
    const std::string moved = SetAside(path, why);
    if (moved.empty())
        return false;
    if (aside)
        *aside = moved;
    ForgetDamaged(path);
    return true;
}

void GSafeFile::Abandon()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    ReleaseTemporary();
}

void GSafeFile::ReleaseTemporary()
{
    if (m_lock >= 0)
        close(m_lock);
    m_lock = kNoLock;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* reason,
                         const std::string& failureText)
{
    GSafeFile f(path);
    f.SetFailureText(failureText);
    f.Write(contents);
    // Committed even after a failed write, so that the failure is reported.
    if (f.Commit())
        return true;
    if (reason)
        *reason = f.ErrorText();
    return false;
}

FileRead ReadFileBytes(const std::string& path, std::string& out, size_t maxBytes)
{
    out.clear();
    // Non-blocking, so that a FIFO in a file's place cannot hold the game; a
    // regular file reads the same either way.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            Forget(PathKey(path));
            return FileRead{FileRead::MISSING};
        }
        NoteRefused(path, StrFormat("cannot be opened (%s)", std::strerror(error)));
        errno = error;
        return FileRead{FileRead::REFUSED_READ};
    }
    std::string refusal;
    int error = 0;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = errno;
        refusal = StrFormat("cannot be examined (%s)", std::strerror(error));
    } else if (!S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        error = folder ? EISDIR : EINVAL;
        refusal = folder ? "a folder, not a file" : "not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = EFBIG;
    }
    if (refusal.empty() && error == 0) {
        out.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        ssize_t n;
        // The file may grow while it is read: the cap holds for what is read too.
        while ((n = read(fd, buf, sizeof buf)) > 0) {
            out.append(buf, static_cast<size_t>(n));
            if (out.size() > maxBytes) {
                error = EFBIG;
                break;
            }
        }
        if (n < 0)
            error = errno;
        if (const int injected = InjectedReadFailure(path))
            error = injected;
        if (error != 0 && error != EFBIG)
            refusal = StrFormat("could not be read (%s)", std::strerror(error));
    }
    close(fd);
    if (error == 0) {
        ListRead(path);
        return FileRead{FileRead::READ};
    }
    out.clear();
    if (error == EFBIG)
        refusal = StrFormat("larger than a file of its kind can be (at most %zu bytes)", maxBytes);
    NoteRefused(path, refusal);
    errno = error;
    return FileRead{FileRead::REFUSED_READ};
}

FileRead ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes)
{
    const FileRead read = ReadFileBytes(path, out, maxBytes);
    if (!read)
        return read;
    DropByteOrderMark(out);
    // Lines ended by a lone CR (an old convention) are lines all the same:
    // read as one, the file would seem to hold a single line, damaged.
    for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r', at + 1))
        if (at + 1 == out.size() || out[at + 1] != '\n')
            out[at] = '\n';
    return read;
}

FILE* OpenLogFile(const std::string& path, bool append, bool* refused)
{
    if (refused)
        *refused = false;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string refusal;
    int error = 0;
    // The folder is opened first and the file in it, so that nothing can swap
    // a link in between; neither open follows one.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    int fd = -1;
    if (dir < 0) {
        error = errno;
        struct stat st;
        if (lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            refusal = S_ISLNK(st.st_mode) ? "its folder is a link" : "its folder is not a folder";
    } else {
        const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0);
        fd = openat(dir, name.c_str(), flags, 0644);
        error = errno;
        struct stat st;
        if (fd >= 0 ? fstat(fd, &st) != 0 : fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (fd >= 0)
                refusal = StrFormat("cannot be examined (%s)", std::strerror(errno));
        } else if (S_ISLNK(st.st_mode)) {
            refusal = "a link";
        } else if (S_ISDIR(st.st_mode)) {
            // Not refused: like a full disk, it may be gone by the next line.
            error = EISDIR;
        } else if (!S_ISREG(st.st_mode)) {
            refusal = "not a regular file";
        } else if (st.st_nlink > 1) {
            // A hard link would write into a file elsewhere as surely.
            refusal = "linked elsewhere too";
        }
        close(dir);
    }
    if (refusal.empty() && fd >= 0) {
        // Emptied only now that it is known to be the player's own file.
        if (!append && ftruncate(fd, 0) != 0) {
            error = errno;
        } else if (FILE* file = fdopen(fd, append ? "a" : "w")) {
            return file;
        } else {
            error = errno;
        }
    }
    if (fd >= 0)
        close(fd);
    if (!refusal.empty()) {
        error = EPERM;
#ifndef QLM_FUZZ_BUILD
        fprintf(stderr, "Log refused, %s: %s; the game goes on without it\n", refusal.c_str(), path.c_str());
#endif
        if (refused)
            *refused = true;
    }
    errno = error;
    return nullptr;
}
