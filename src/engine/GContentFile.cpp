#include "engine/GContentFile.h"

#include "engine/GDebugLog.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <unistd.h>

namespace {
std::mutex g_keptMutex;
// The files whose old text this run has kept already, by absolute path.
std::set<std::string> g_kept;

std::string Key(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : p).lexically_normal().string();
}

bool IsRightsError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
} // namespace

void GContentFile::ForgetBackups()
{
    std::lock_guard<std::mutex> lock(g_keptMutex);
    g_kept.clear();
}

GContentFile::Result GContentFile::Write(const std::string& path, const std::string& text)
{
    Result result;
    const std::string folder = FolderOf(path);
    // The file's own folder (a scenario's first AI fleet, under
    // data/deployments) is made where its parent stands; no deeper tree is
    // built for a path that strays.
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        const std::string parent = FolderOf(folder);
        if (access(parent.c_str(), W_OK) != 0 || !std::filesystem::create_directory(folder, ec) || ec) {
            const int error = ec ? ec.value() : errno;
            result.folderNotWritable = IsRightsError(error);
            result.reason = ec ? ec.message() : std::string(strerror(error));
            LOG_ERROR(StrFormat("Content file [%s] not saved: its folder could not be made (%s)", path.c_str(),
                                result.reason.c_str()));
            return result;
        }
        LOG_DEBUG(StrFormat("Content folder [%s] made", folder.c_str()));
    }
    // Asked first, so that an installed game's folder is told as such and
    // no write is tried (nor reported as a failed save of the player's).
    if (access(folder.c_str(), W_OK) != 0 && IsRightsError(errno)) {
        result.folderNotWritable = true;
        result.reason = strerror(errno);
        LOG_ERROR(StrFormat("Content file [%s] not saved: its folder cannot be written (%s)", path.c_str(),
                            result.reason.c_str()));
        return result;
    }
    const std::string key = Key(path);
    bool keep = false;
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        keep = g_kept.count(key) == 0;
    }
    std::string old;
    const FileRead read = keep ? ReadFileBytes(path, old) : FileRead{};
    if (read.IsRefused()) {
        // What cannot be kept is not replaced.
        result.reason = "the file there could not be read to keep it";
        LOG_ERROR(StrFormat("Content file [%s] not saved: %s", path.c_str(), result.reason.c_str()));
        return result;
    }
    if (read) {
        GSafeFile backup(BackupPathFor(path));
        backup.Write(old);
        if (!backup.Commit()) {
            result.folderNotWritable = IsRightsError(backup.ErrorNumber());
            result.reason = backup.ErrorText();
            LOG_ERROR(StrFormat("Content file [%s] not saved: the file it replaces could not be kept as [%s]: %s",
                                path.c_str(), BackupPathFor(path).c_str(), result.reason.c_str()));
            return result;
        }
        result.backupPath = BackupPathFor(path);
    }
    // The file it replaces is kept as "<name>.bak" (the first time a run
    // replaces it): a damaged one needs no copy of its own besides.
    GSafeFile::ForgetDamaged(path);
    GSafeFile file(path);
    file.Write(text);
    if (!file.Commit()) {
        result.folderNotWritable = IsRightsError(file.ErrorNumber());
        result.reason = file.ErrorText();
        return result;
    }
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        g_kept.insert(key);
    }
    result.saved = true;
    LOG_DEBUG(StrFormat("Content file [%s] saved%s", path.c_str(),
                        result.backupPath.empty() ? "" : (", the old one kept as [" + result.backupPath + "]").c_str()));
    return result;
}
