#include "engine/APP_UserFolders.h"

#include "engine/GDebugLog.h"
#include "engine/GFileHelpers.h"
#include "engine/GSystem.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {
std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// Where the game was started; `told` false until main says (then the
// current folder stands for it). Told but empty: that folder is gone.
struct Start {
    bool told = false;
    std::string folder;
};

Start& StartFolder()
{
    static Start start;
    return start;
}
} // namespace

APP_UserFolders& APP_UserFolders::GetInstance()
{
    static APP_UserFolders instance;
    return instance;
}

void APP_UserFolders::SetStartFolder(const std::string& folder)
{
    StartFolder() = {true, folder};
}

void APP_UserFolders::ForgetStartFolder()
{
    StartFolder() = {};
}

std::string APP_UserFolders::FromStartFolder(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::string start = StartFolder().folder;
    if (!StartFolder().told) {
        char* current = getcwd(nullptr, 0);
        if (current)
            start = current;
        free(current);
    }
    return start.empty() ? std::string() : start + "/" + path;
}

std::string APP_UserFolders::ResolveUserFolder(const std::string& overridePath)
{
    if (!overridePath.empty())
        return FromStartFolder(overridePath);
    const std::string env = EnvOr("QLM_USER_DIR", "");
    if (!env.empty()) {
        const std::string folder = FromStartFolder(env);
        if (!folder.empty())
            return folder;
        LOG_ERROR_ONCE("QLM_USER_DIR = " + env + " is relative and the folder the game was started in is gone: "
                       "ignored");
    }
    const std::string base = XdgBaseFolder("XDG_DATA_HOME", "/.local/share");
    return base.empty() ? std::string() : base + "/Quillomar";
}

std::string APP_UserFolders::ConfigFilePath()
{
    return InstallConfigFilePath();
}

namespace {
const struct {
    const char* sub;
    int index;
} kTree[] = {
    {"", APP_UserFolders::USER},
    {"/web", -1},
    {"/web/challenges", -1},
    {"/web/challengedata", APP_UserFolders::CHALLENGE_DATA},
    {"/deployments", APP_UserFolders::DEPLOYMENTS},
    {"/ships", APP_UserFolders::SHIPS},
    {"/orders", APP_UserFolders::ORDERS},
    {"/custom_scenarios", -1},
    {"/campaignprogress", APP_UserFolders::CAMPAIGN_PROGRESS},
    {"/campaigncaptureddesigns", APP_UserFolders::CAMPAIGN_CAPTURED_DESIGNS},
};
} // namespace

bool APP_UserFolders::Create(const std::string& userFolder)
{
    m_created = false;
    for (const auto& entry : kTree) {
        std::string path = userFolder + entry.sub;
        if (!EnsureDirectoryExists(path)) {
            LOG_ERROR("Cannot create the folder " + path + " (no room, no permission, or a file stands in its place)");
            return false;
        }
        if (entry.index >= 0)
            m_paths[entry.index] = path;
    }
    SetDeletableRoot(userFolder);
    m_created = true;
    return true;
}

namespace {
// The files the game writes in each folder of the player's tree: by name
// where the folder may be the player's own (the player folder itself, which
// may be a home folder), by kind inside the game's own subfolders.
const struct {
    const char* sub;
    std::vector<std::string> ownFiles;
    bool downloads;
} kWritten[] = {
    // Screenshots by their own names alone (date and clock): a player's
    // "screenshot_holiday.bmp" is none of the game's.
    {"", {"prefs.ini", "config.txt", "sc.dat", "unl.dat", "met.ini", "um.ini", "tutorial_seen.ini", "tip_pos.ini",
          "screenshot_[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9].bmp"}, false},
    {"/debug", {"debug.txt", "errors.txt", "campaign.txt", "drawdebug.txt"}, false},
    // Downloads, the online name, the lists kept of what was downloaded.
    {"/web", {"qlmcdu", "up", "*.txt", "*.ini", "*.qlm", "*.jpg"}, true},
    {"/deployments", {"*.txt"}, false},
    {"/ships", {"*.txt"}, false},
    {"/orders", {"*.txt"}, false},
    {"/custom_scenarios", {"*.txt"}, false},
    // The custom scenarios' fleets, made when one is first deployed.
    {"/custom_deployments", {"*.txt"}, false},
    // A save's progress, its fleets and logs, staged copies and its record.
    {"/campaignprogress", {"*.txt", "*.ini", "*.new", "save.commit"}, false},
    {"/campaigncaptureddesigns", {"*.txt"}, false},
};
} // namespace

std::vector<APP_UserFolders::WrittenFolder> APP_UserFolders::WrittenFolders() const
{
    std::vector<WrittenFolder> folders;
    const std::string& user = m_paths[USER];
    if (user.empty())
        return folders;
    // The player folder itself holds the settings and scores; a folder of
    // the player's own beside them (notes, pictures) is none of the game's.
    // A scenario's deployments, a campaign save's fleets and logs, the
    // downloads: a few levels below each of the game's own folders.
    constexpr int kDepth = 3;
    for (const auto& written : kWritten) {
        WrittenFolder folder;
        folder.path = user + written.sub;
        folder.depth = written.sub[0] == '\0' || std::strcmp(written.sub, "/debug") == 0 ? 0 : kDepth;
        folder.ownFiles = written.ownFiles;
        folder.downloads = written.downloads;
        folders.push_back(std::move(folder));
    }
    // Beside the install record, which every start writes.
    if (const std::string record = ConfigFilePath(); !record.empty()) {
        WrittenFolder folder;
        folder.path = record.substr(0, record.rfind('/'));
        folder.ownFiles = {record.substr(record.rfind('/') + 1)};
        folders.push_back(std::move(folder));
    }
    // The editors write the game's own content where it is read: a hull in
    // its race's folder, an AI fleet in its scenario's, each keeping the
    // file it replaced as "<name>.bak".
    for (const char* content : {"data/hulls", "data/deployments"}) {
        WrittenFolder folder;
        std::error_code ec;
        folder.path = std::filesystem::absolute(content, ec).string();
        folder.depth = 1;
        folder.ownFiles = {"*.txt", "*.txt.bak"};
        if (!ec)
            folders.push_back(std::move(folder));
    }
    return folders;
}

const std::string& APP_UserFolders::Get(int index) const
{
    static const std::string empty;
    if (index < 0 || index >= PATH_COUNT)
        return empty;
    return m_paths[index];
}

std::string APP_UserFolders::ResolveInstallFolder(const std::string& overridePath, const std::string& argv0)
{
    namespace fs = std::filesystem;
    std::string given = overridePath.empty() ? EnvOr("QLM_DATA_DIR", "") : overridePath;
    if (!given.empty())
        return FolderExists(given + "/data") ? given : std::string();

    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && !argv0.empty())
        exe = fs::absolute(argv0, ec);
    if (!ec) {
        std::string dir = exe.parent_path().string();
        if (FolderExists(dir + "/data"))
            return dir;
        // Installed (`cmake --install`): the content stands in share/quillomar
        // beside the prefix's bin/.
        const std::string shared = (exe.parent_path() / "../share/quillomar").lexically_normal().string();
        if (FolderExists(shared + "/data"))
            return shared;
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) && FolderExists(std::string(cwd) + "/data"))
        return cwd;
    return std::string();
}
