/*
 * Keeps two logs under the user folder, a debug log begun afresh at each Open and an error log
 * appended across runs, plus standard error, all guarded by m_mutex. Each log caps what one run
 * may write: lines past a cap are only counted, and the counts go to the debug log at Close. While
 * the error log cannot take lines, or before the first Open in the game, error lines wait in
 * m_held and go in with the next line the log accepts. GLogFileTally scopes, kept per thread,
 * decide which repeated error lines from one reader reach WriteError at all.
 */
#include "engine/GDebugLog.h"

#include "engine/AssertHandler.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {
std::mutex g_buildTextMutex;
std::string g_buildText = "unknown";
// The innermost tally of this thread. Each constructor makes itself current and each destructor
// restores its outer one, so scopes must end in the reverse order they began.
thread_local GLogFileTally* t_tally = nullptr;
// Atomic so that setting and reading the handler need no lock.
std::atomic<AssertHandler> g_assertHandler{nullptr};

const char* BaseName(const char* path)
{
    // A null path gives "", and a path with no slash is returned whole.
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

// Writes text as the file name in the open folder dir: a temporary of the
// name GSafeFile's start-up clean-up knows, then a rename over the file. The
// reason it failed, or empty.
std::string ReplaceInFolder(int dir, const char* name, const std::string& text)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string temp;
    int out = -1;
    int lock = GSafeFile::kNoLock;
    // At most 100 names are tried; the loop stops at the first file created, or at once on any
    // error other than EEXIST.
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        // O_EXCL makes the name safe; it need only differ from one try to the next.
        unsigned long long seed = static_cast<unsigned long long>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()) +
                                  static_cast<unsigned long long>(getpid()) * 7919u + attempt;
        temp = std::string(name) + GSafeFile::kTemporaryMark;
        // Six base-36 digits, lowest first: a seed of 37 gives "110000".
        for (int i = 0; i < 6; ++i, seed /= 36)
            temp += kDigits[seed % 36];
        out = openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (out < 0 && errno != EEXIST)
            break;
        // A temporary whose lock another holds is closed and a new name tried; if the tries run
        // out, EAGAIN is the reason returned.
        if (out >= 0 && (lock = GSafeFile::LockTemporary(out, dir, temp.c_str())) == GSafeFile::kTaken) {
            close(out);
            out = -1;
            errno = EAGAIN;
        }
    }
    if (out < 0)
        return std::strerror(errno);
    // Held until the temporary is renamed or removed.
    const GSafeFile::HeldLock held(lock);
    size_t done = 0;
    int error = 0;
    // Short writes are continued and EINTR retried; a write of zero bytes is reported as ENOSPC.
    while (done < text.size()) {
        const ssize_t n = write(out, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The contents reach the disk before the rename, so the name never points at a half-written
    // file.
    if (!error && fsync(out) != 0)
        error = errno;
    // Only the first error is kept; a close failure counts only when nothing failed earlier.
    if (close(out) != 0 && !error)
        error = errno;
    if (!error && renameat(dir, temp.c_str(), dir, name) != 0)
        error = errno;
    if (error) {
        // On any failure the temporary goes, and errors.txt stays as it was.
        unlinkat(dir, temp.c_str(), 0);
        return std::strerror(error);
    }
    return std::string();
}

// Cuts the error log in folder to its newest keep bytes of lines (from a
// line's start), after one line saying how much went. Only the player's own
// regular file is cut, never through a link. The line for the debug log, or
// empty when nothing was cut.
std::string CutEarlierRuns(const std::string& folder, size_t keep)
{
    // O_NOFOLLOW refuses a link standing in for the debug folder itself.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return std::string(); // the log's own open says why, when it must
    std::string said;
    const int fd = openat(dir, "errors.txt", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // Cut only when the file is a regular file with a single link and larger than keep; O_NONBLOCK
    // keeps a FIFO in its place from blocking the open.
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        static_cast<unsigned long long>(st.st_size) > keep) {
        std::string tail(keep, '\0');
        const off_t from = st.st_size - static_cast<off_t>(keep);
        size_t got = 0;
        while (got < keep) {
            const ssize_t n = pread(fd, tail.data() + got, keep - got, from + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        tail.resize(got);
        // The partial first line is dropped. For a 19-byte "abc\ndefgh\nij\nklmno\n" and a keep of
        // 10, the tail "\nij\nklmno\n" keeps "ij\nklmno\n" and leaves out 10 bytes. A tail with no
        // newline keeps nothing.
        const size_t start = tail.find('\n');
        const std::string kept = start == std::string::npos ? std::string() : tail.substr(start + 1);
        const long long left = static_cast<long long>(st.st_size) - static_cast<long long>(kept.size());
        const std::string text =
            StrFormat("%lld bytes of earlier runs' error lines were left out here: the log keeps the newest %zu "
                      "bytes of them\n",
                      left, keep) +
            kept;
        // The cut file replaces the old one only whole; on failure the log stays uncut and the
        // line says why.
        const std::string why = ReplaceInFolder(dir, "errors.txt", text);
        said = why.empty() ? StrFormat("The error log was cut to the newest %zu bytes of earlier runs (%lld left out)",
                                       keep, left)
                           : StrFormat("The error log could not be cut to the newest %zu bytes of earlier runs: %s",
                                       keep, why.c_str());
    }
    if (fd >= 0)
        close(fd);
    close(dir);
    return said;
}
} // namespace

GDebugLog& GDebugLog::GetInstance()
{
    static GDebugLog instance;
    return instance;
}

GDebugLog::~GDebugLog()
{
    Close();
}

void GDebugLog::Open(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reopening ends the current debug log with its closing marker first.
    if (m_debug) {
        fputs("END DEBUG---\n", m_debug);
        fclose(m_debug);
        m_debug = nullptr;
    }
    // The first log of the process carries on the run that began before it
    // (its lines wait in m_held); each later log is a run of its own: lines
    // logged once are logged again in it.
    const bool first = m_folder.empty();
    // A later Open starts a run of its own: once counts and the error cap begin again.
    if (!first) {
        m_onceCounts.clear();
        m_errorBytes = 0;
        m_cutLines = 0;
        // Lines held for another folder's log belong there (and went to
        // standard error): they never go into this one.
        if (folder != m_folder) {
            m_held.clear();
            m_heldDropped = 0;
        }
    }
    m_debugBytes = 0;
    m_cutDebugLines = 0;
    m_errorsRefused = false;
    m_unwritableTold = false;
    m_debugLostTold = false;
    m_folder = folder;
    std::string dir = folder + "/debug";
    std::error_code ec;
    // Its error is ignored here; a folder that could not be made shows up when the logs are
    // opened.
    std::filesystem::create_directories(dir, ec);
    // Cut before the new run writes anything; its message waits until the debug log is open to
    // take it.
    const std::string cut = CutEarlierRuns(dir, kMaxEarlierErrorBytes);
    m_debug = OpenLogFile(dir + "/debug.txt", false);
    if (m_debug) {
        fputs("----DEBUG FILE----\n", m_debug);
        struct utsname u;
        if (uname(&u) == 0)
            fprintf(m_debug, "%s %s detected\n", u.sysname, u.release);
        else
            fputs("Unknown O/S\n", m_debug);
        if (!cut.empty())
            PutDebugLine(cut);
        fflush(m_debug);
    }
    // Lines from before the first Open, or left over from a failed write, go in now.
    if (!m_held.empty())
        FlushHeld();
}

void GDebugLog::Write(const std::string& text)
{
    // The warning is built under the lock but logged after it is released, since PutError takes
    // m_mutex itself and std::mutex cannot be locked twice.
    std::string lost;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_debug)
            return;
        PutDebugLine(text);
        // Cleared so that an errno left over from earlier is never reported as this failure's
        // reason.
        errno = 0;
        // A full disk or a file-size limit (ulimit -f): said once a run, as
        // an error line, where the reader of a log that stops short looks.
        if ((fflush(m_debug) != 0 || ferror(m_debug)) && !m_debugLostTold) {
            m_debugLostTold = true;
            lost = StrFormat("The debug log %s/debug/debug.txt cannot be written (%s): its later lines are lost",
                             m_folder.c_str(), errno ? std::strerror(errno) : "write failed");
            clearerr(m_debug);
        }
    }
    if (!lost.empty())
        PutError(lost, true);
}

void GDebugLog::PutDebugLine(const std::string& text)
{
    const std::string line = EscapeControlCharacters(text);
    // The newline counts too. With m_debugBytes at the cap minus 5, a 5-byte line needs 6 bytes
    // and is only counted.
    if (m_debugBytes + line.size() + 1 > kMaxDebugBytesPerRun) {
        // The notice is written for the first cut line only, and it is not counted against the
        // cap.
        if (m_cutDebugLines++ == 0)
            fprintf(m_debug, "The debug lines of this run reached %zu bytes: later ones are only counted\n",
                    kMaxDebugBytesPerRun);
        return;
    }
    m_debugBytes += line.size() + 1;
    fputs(line.c_str(), m_debug);
    fputc('\n', m_debug);
}

void GDebugLog::WriteError(const std::string& text)
{
    PutError(text, false);
}

void GDebugLog::WriteKeptError(const std::string& text)
{
    PutError(text, true);
}

void GDebugLog::PutError(const std::string& text, bool kept)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_errorCount;
    // Dated in UTC, from the test time when one is set.
    time_t now = m_testTime ? m_testTime : time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);
    const std::string date =
        StrFormat("%d/%d/%d - %d::%d - ", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min);
    std::string line = date + EscapeControlCharacters(text);
    // A kept line may use the reserve: up to 1 MiB plus 256 KiB in one run.
    const size_t most = kMaxErrorBytesPerRun + (kept ? kReservedErrorBytesPerRun : 0);
    // The first line past the cap is replaced by a notice that is not added to m_errorBytes; every
    // later one only raises m_cutLines and goes nowhere, not even to standard error.
    if (m_errorBytes + line.size() + 1 > most) {
        // Past its reserve a kept line is counted like any other.
        if (m_cutLines++ > 0)
            return;
        // Said once, past the cap by this line alone.
        line = date + StrFormat("The error lines of this run reached %zu bytes: later ones are only counted, "
                                "their number goes to the debug log",
                                kMaxErrorBytesPerRun);
    } else {
        m_errorBytes += line.size() + 1;
    }
#ifndef QLM_FUZZ_BUILD
    fprintf(stderr, "%s\n", line.c_str());
#endif
    // Once refused, the error log is never tried again this run, until the next Open.
    if (m_errorsRefused)
        return;
    // No log yet: in the game the line waits for the first one.
    if (m_folder.empty() && !m_holdEarly)
        return;
    // With a folder, this line is appended together with any held lines. If that fails without a
    // refusal, the line joins m_held; with no folder yet, it is held at once.
    if ((!m_folder.empty() && FlushHeld(&line)) || m_errorsRefused)
        return;
    // Past kMaxHeldLines the lines are only counted, and they are reported as one line when the
    // log next takes text.
    if (m_held.size() < kMaxHeldLines)
        m_held.push_back(line);
    else
        ++m_heldDropped;
}

bool GDebugLog::FlushHeld(const std::string* line)
{
    // On a full disk the log cannot take a line either: the lines wait here,
    // and go in, in order, with the first line it takes again.
    std::string text;
    // Held lines, the lost count and the new line go in as one append, so they keep their order.
    for (const std::string& held : m_held)
        text += held + "\n";
    if (m_heldDropped > 0)
        text += StrFormat("%d more error lines were lost while the log could not be written\n", m_heldDropped);
    if (line)
        text += *line + "\n";
    bool refused = false;
    // The file is opened afresh for each append; refused means it must never be written, while a
    // null file alone is a failure that may pass.
    FILE* f = OpenLogFile(m_folder + "/debug/errors.txt", true, &refused);
    if (refused) {
        // Never to be written this run: standard error has every line.
        m_errorsRefused = true;
        m_held.clear();
        m_heldDropped = 0;
        if (m_debug)
            PutDebugLine(StrFormat("The error log %s/debug/errors.txt was refused (not the player's own regular "
                                   "file): this run's error lines go to standard error only",
                                   m_folder.c_str()));
        return false;
    }
    if (!f) {
        TellUnwritable(std::strerror(errno));
        return false;
    }
    const bool written = fwrite(text.data(), 1, text.size(), f) == text.size() && fflush(f) == 0;
    // errno is taken before fclose can change it.
    const int error = errno;
    // On failure m_held is kept as it was, and PutError adds the new line to it.
    if (fclose(f) != 0 || !written) {
        TellUnwritable(std::strerror(written ? errno : error));
        return false;
    }
    m_held.clear();
    m_heldDropped = 0;
    return true;
}

void GDebugLog::TellUnwritable(const std::string& why)
{
    // Said once per Open, since Open clears m_unwritableTold.
    if (m_unwritableTold)
        return;
    m_unwritableTold = true;
    const std::string text = StrFormat("The error log %s/debug/errors.txt cannot be written (%s): its lines go to "
                                       "standard error, and wait for the log to take them",
                                       m_folder.c_str(), why.c_str());
#ifndef QLM_FUZZ_BUILD
    fprintf(stderr, "%s\n", EscapeControlCharacters(text).c_str());
#endif
    if (m_debug) {
        PutDebugLine(text);
        fflush(m_debug);
    }
}

size_t GDebugLog::GetHeldLineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held.size();
}

std::string GDebugLog::ErrorLinesPlace() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_folder.empty())
        return "standard error";
    const std::string path = m_folder + "/debug/errors.txt";
    if (m_errorsRefused)
        return StrFormat("standard error (%s was refused)", path.c_str());
    if (m_held.empty())
        return path;
    return StrFormat("standard error (%s could not take %zu of them)", path.c_str(),
                     m_held.size() + static_cast<size_t>(m_heldDropped));
}

bool GDebugLog::WriteErrorOnce(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Every call is counted, the first included; the counts are cleared by Close and by a
        // later Open.
        if (++m_onceCounts[text] > 1)
            return false;
    }
    WriteError(text);
    return true;
}

int GDebugLog::GetRepeatCount(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_onceCounts.find(text);
    return it == m_onceCounts.end() ? 0 : it->second;
}

void GDebugLog::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The held lines get one last try before the logs close.
    if (!m_held.empty() && !m_folder.empty() && !m_errorsRefused)
        FlushHeld();
    if (m_debug) {
        // Lines given to WriteErrorOnce more than once are summed up here, with their counts.
        for (const auto& [text, count] : m_onceCounts)
            if (count > 1)
                PutDebugLine(StrFormat("Logged once, happened %d times: %s", count, text.c_str()));
        if (m_cutLines > 0)
            fprintf(m_debug, "%d error lines were left out of the error log, past its most for a run\n",
                    m_cutLines);
        if (m_cutDebugLines > 0)
            fprintf(m_debug, "%d debug lines were left out, past the debug log's most for a run\n",
                    m_cutDebugLines);
        fputs("END DEBUG---\n", m_debug);
        fclose(m_debug);
        m_debug = nullptr;
    }
    // Cleared, so GetRepeatCount gives 0 after Close.
    m_onceCounts.clear();
}

int GDebugLog::GetCutLineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cutLines;
}

int GDebugLog::GetCutDebugLineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cutDebugLines;
}

void GDebugLog::SetTimeForTest(time_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_testTime = now;
}

bool GDebugLog::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_debug != nullptr;
}

std::string GDebugLog::GetFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folder;
}

std::string GDebugLog::GetErrorFilePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folder.empty() ? std::string() : m_folder + "/debug/errors.txt";
}

void SetAssertBuildText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_buildTextMutex);
    g_buildText = text;
}

void SetAssertHandler(AssertHandler handler)
{
    g_assertHandler.store(handler);
}

void LogDebug(const std::string& text, const char* file, int line)
{
    GDebugLog::GetInstance().Write(StrFormat("%s:%s %d", text.c_str(), BaseName(file), line));
}

GLogFileTally::GLogFileTally(std::string file) : m_file(std::move(file)), m_outer(t_tally)
{
    t_tally = this;
}

GLogFileTally::~GLogFileTally()
{
    // The outer tally is restored before the summaries, and WriteError bypasses LogError, so no
    // tally counts them.
    t_tally = m_outer;
    // Straight to the log: an outer tally must not count these as repeats.
    for (const Place& place : m_places)
        if (place.repeats > 0)
            GDebugLog::GetInstance().WriteError(
                StrFormat("%s: %zu more such lines left out of the log (the first: \"%s\"):%s %d", m_file.c_str(),
                          place.repeats, place.first.c_str(), BaseName(place.source), place.line));
}

GLogFileTally* GLogFileTally::Current()
{
    return t_tally;
}

bool GLogFileTally::Take(const char* source, int line, const std::string& text)
{
    for (Place& place : m_places)
        if (place.line == line && (place.source == source || std::strcmp(place.source, source) == 0)) {
            // The first kShownPerPlace lines from a place are written; the sixth is the first
            // counted in repeats.
            if (++place.seen <= kShownPerPlace)
                return true;
            ++place.repeats;
            return false;
        }
    // The summary names the file already.
    std::string first = text;
    // The file name and a following ": " are stripped: with m_file "a.txt", the text "a.txt: bad
    // hull" keeps "bad hull".
    if (!m_file.empty() && first.compare(0, m_file.size(), m_file) == 0)
        first.erase(0, first.compare(m_file.size(), 2, ": ") == 0 ? m_file.size() + 2 : m_file.size());
    constexpr size_t kShown = 160;
    // Longer text is cut to 160 characters, followed by "...".
    if (first.size() > kShown)
        first = first.substr(0, kShown) + "...";
    m_places.push_back({source, line, 1, 0, TrimWhitespace(first)});
    return true;
}

void LogError(const std::string& text, const char* file, int line)
{
    // A null file counts as ""; a line the tally declines is dropped here.
    if (GLogFileTally* tally = GLogFileTally::Current(); tally && !tally->Take(file ? file : "", line, text))
        return;
    // Logged only: a storm of modal boxes helps nobody, and the game goes on.
    GDebugLog::GetInstance().WriteError(StrFormat("%s:%s %d", text.c_str(), BaseName(file), line));
}

void LogKeptError(const std::string& text, const char* file, int line)
{
    // Kept errors skip the tally, as well as the cap.
    GDebugLog::GetInstance().WriteKeptError(StrFormat("%s:%s %d", text.c_str(), BaseName(file), line));
}

void LogErrorOnce(const std::string& text, const char* file, int line)
{
    GDebugLog::GetInstance().WriteErrorOnce(StrFormat("%s:%s %d", text.c_str(), BaseName(file), line));
}

void AssertFail(bool condition, const char* file, int line)
{
    if (condition)
        return;
    std::string build;
    {
        std::lock_guard<std::mutex> lock(g_buildTextMutex);
        build = g_buildText;
    }
    std::string text = StrFormat("Assertion failure:filename:%s,linenum:%d,build:%s", BaseName(file), line,
                                 build.c_str());
    // The assertion goes to both logs before any handler runs.
    GDebugLog::GetInstance().Write(text);
    GDebugLog::GetInstance().WriteError(text);
    if (const AssertHandler handler = g_assertHandler.load())
        handler(file, line, text);
}
