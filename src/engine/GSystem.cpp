/*
 * Platform helpers for the home and config folders, the stored install path, and opening files or
 * addresses in an outside program. The install path lives in an ini file under the XDG config
 * folder and is written through GSafeFile. OpenInShell resolves a file target to an absolute path
 * and starts the opener program through SpawnDetached. SpawnDetached forks twice and reports an
 * exec failure back through a pipe. The bug report helpers build a percent-encoded mailto address
 * and open it the same way.
 */
#include "engine/GSystem.h"

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"
#include "platform/QuitSignals.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
const char* const kInstallSection = "software\\Veltrane Games";
const char* const kInstallKey = "qlminstallpath";
const char* const kSupportAddress = "support@quillomar.invalid";

// Guards g_openerProgram between SetShellOpenProgram and the copy OpenInShell takes.
std::mutex g_openerMutex;
std::string g_openerProgram = "xdg-open";

// A variable that is unset or set to an empty string both give the fallback.
std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = getenv(name);
    return (v && v[0]) ? std::string(v) : fallback;
}

// The line goes to both the error log and the debug log, while whyNot receives only the reason,
// without the target.
void ReportOpenFailure(const std::string& target, const std::string& reason, std::string* whyNot)
{
    std::string text = "Failed to open [" + target + "]: " + reason;
    LOG_ERROR(text);
    LOG_DEBUG(text);
    if (whyNot)
        *whyNot = reason;
}

// At least two characters must come before the colon, so "C:\x" counts as a file. The first
// character must be a letter: "mailto:x" has a scheme, while "a:b" and "./a:b" do not.
bool HasScheme(const std::string& target)
{
    size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2)
        return false; // "C:" style or no scheme at all: a file
    for (size_t i = 0; i < colon; ++i) {
        char c = target[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') ||
                                                                                 c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

// Exit code of the intermediate child that tells why the program didn't start.
void ChildFail(int pipeFd, int err)
{
    // The errno is written as raw int bytes; the parent takes a read of exactly sizeof(int) to
    // mean a failure.
    ssize_t w = write(pipeFd, &err, sizeof err);
    (void)w;
    // _exit rather than exit, so this forked copy runs none of the parent's atexit handlers and
    // flushes none of its stdio buffers.
    _exit(127);
}
} // namespace

std::string HomeFolder()
{
    const char* home = getenv("HOME");
    // HOME is used only when it is an absolute path; anything else falls back to the user
    // database.
    if (home && home[0] == '/')
        return home;
    std::string fromDatabase;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no set size, and 16384 is used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        fromDatabase = found->pw_dir;
    const std::string why = !home                ? std::string("HOME is not set")
                            : home[0] == '\0' ? std::string("HOME is empty")
                                                 : StrFormat("HOME = %s is not an absolute path: ignored", home);
    if (!fromDatabase.empty())
        LOG_ERROR_ONCE(StrFormat("%s; the home folder of the user database, %s, is used", why.c_str(),
                                 fromDatabase.c_str()));
    else
        LOG_ERROR_ONCE(why + ", and the user database names no home folder for this user");
    // Empty when neither HOME nor the user database gives an absolute folder; callers take empty
    // to mean that there is no home.
    return fromDatabase;
}

// Example: with XDG_CONFIG_HOME unset and HOME=/home/p, the result is "/home/p/.config". A
// relative value is logged and ignored.
std::string XdgBaseFolder(const char* variable, const char* fallback)
{
    const std::string value = EnvOr(variable, "");
    if (!value.empty() && value[0] == '/')
        return value;
    if (!value.empty())
        LOG_ERROR_ONCE(StrFormat("%s = %s is not an absolute path: ignored, $HOME%s used", variable, value.c_str(),
                                 fallback));
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + fallback;
}

std::string InstallConfigFilePath()
{
    const std::string base = XdgBaseFolder("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? std::string() : base + "/Quillomar/install.ini";
}

bool SaveInstallPath(const std::string& path)
{
    // One line per value: a line break would forge further keys.
    if (path.find_first_of("\r\n") != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    std::string file = InstallConfigFilePath();
    if (file.empty())
        return false; // no home: said when it was looked for
    std::string folder = file.substr(0, file.find_last_of('/'));
    // The folder must exist before GSafeFile can create its temporary beside install.ini.
    if (!EnsureDirectoryExists(folder))
        return false;
    GIniFile ini;
    ini.SetSection(kInstallSection);
    ini.Set(kInstallKey, path.c_str());
    // A file that cannot be opened fails the commit, which tells it.
    GSafeFile out(file);
    ini.Save(out);
    // Commit tells any failure itself, so nothing more is logged here.
    return out.Commit();
}

std::string LoadInstallPath()
{
    const std::string file = InstallConfigFilePath();
    GIniFile ini;
    // No home, a missing file or a missing section all give an empty path.
    if (file.empty() || !ini.Load(kInstallSection, file.c_str()))
        return std::string();
    return ini.GetString(kInstallKey);
}

void SetShellOpenProgram(const std::string& program)
{
    std::lock_guard<std::mutex> lock(g_openerMutex);
    g_openerProgram = program;
}

bool SpawnDetached(const std::vector<std::string>& argv, std::string& error)
{
    error.clear();
    if (argv.empty() || argv[0].empty()) {
        error = "nothing to start";
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int fds[2];
    // O_CLOEXEC makes a successful exec in the grandchild close its write end, so the parent's
    // read then returns 0.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        error = strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child starts the program and leaves at once, so the
        // program is adopted by init and never becomes our zombie.
        close(fds[0]);
        pid_t grandchild = fork();
        if (grandchild < 0)
            ChildFail(fds[1], errno);
        if (grandchild == 0) {
            // The program gets a session of its own, apart from the game's terminal and process
            // group.
            setsid();
            QuitSignals::RestoreWriteSignals();
            execvp(args[0], args.data());
            ChildFail(fds[1], errno);
        }
        _exit(0);
    }
    // The parent must close its own write end, or the read below would never see end of file.
    close(fds[1]);
    int status = 0;
    // Only the intermediate child is waited for, retried when a signal interrupts; it exits right
    // after its fork.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The write end closes on a successful exec; an errno arrives otherwise.
    int err = 0;
    ssize_t n;
    // The read blocks until the grandchild's exec closes the pipe or one of the children writes an
    // errno; both children's ends close when they exit.
    while ((n = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // Only a whole int read counts as a failure; end of file means the exec went in.
    if (n == static_cast<ssize_t>(sizeof err)) {
        error = argv[0] + ": " + strerror(err);
        return false;
    }
    return true;
}

bool OpenInShell(const std::string& target, std::string* whyNot)
{
    // A target starting with '-' is refused, so the opener can never take it for an option.
    if (target.empty() || target[0] == '-') {
        ReportOpenFailure(target, "not a file or address", whyNot);
        return false;
    }
    std::string arg = target;
    if (!HasScheme(target)) {
        char resolved[PATH_MAX];
        // realpath fails on a file that does not exist, which gives the reason reported here.
        if (!realpath(target.c_str(), resolved)) {
            ReportOpenFailure(target, strerror(errno), whyNot);
            return false;
        }
        arg = resolved;
    }
    // The program name is copied under the lock, so the lock is not held while the child is
    // started.
    std::string program;
    {
        std::lock_guard<std::mutex> lock(g_openerMutex);
        program = g_openerProgram;
    }
    std::string error;
    // The target is one argv entry passed straight to exec, with no shell in between.
    if (!SpawnDetached({program, arg}, error)) {
        ReportOpenFailure(target, error, whyNot);
        return false;
    }
    return true;
}

std::string PercentEncode(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // Every byte outside the unreserved set becomes "%" plus two upper-case hex digits; for
    // example, a space (0x20) becomes "%20", and each byte of a multibyte UTF-8 character is
    // encoded on its own.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BuildBugReportMailLink(const std::string& body)
{
    // Only the body is encoded; the subject is fixed.
    return std::string("mailto:") + kSupportAddress + "?subject=bugreport&body=" + PercentEncode(body);
}

bool OpenBugReportMail(const std::string& body)
{
    // Any failure is already logged by OpenInShell; no reason is asked for here.
    return OpenInShell(BuildBugReportMailLink(body));
}
