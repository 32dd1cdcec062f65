/*
 * Wraps file and folder checks, folder creation, guarded deletion, copying and file-name cleaning.
 * Deletion is confined to one folder set by SetDeletableRoot: until a root has been resolved,
 * DeleteFolderTree refuses every path. CopyFileTo reads the whole source into memory and hands it
 * to WriteFileAtomically.
 */
#include "engine/GFileHelpers.h"

#include "engine/GSafeFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// A function-local static, so the root exists before first use; an empty root means nothing may be
// deleted.
std::string& DeletableRoot()
{
    static std::string root;
    return root;
}
} // namespace

bool FileExists(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts as a file; an empty path is
    // refused before stat runs.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EnsureDirectoryExists(const std::string& path)
{
    if (path.empty())
        return false;
    if (FolderExists(path))
        return true;
    std::error_code ec;
    // The error is ignored: success is judged by checking afterwards, so a folder made meanwhile
    // by someone else also counts.
    fs::create_directories(path, ec);
    return FolderExists(path);
}

void SetDeletableRoot(const std::string& root)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(root, ec), ec);
    // Both calls share ec, so either failing leaves the root empty, which disables
    // DeleteFolderTree.
    DeletableRoot() = ec ? std::string() : p.string();
}

const std::string& GetDeletableRoot()
{
    return DeletableRoot();
}

bool DeleteFolderTree(const std::string& path)
{
    if (path.empty() || DeletableRoot().empty())
        return false;
    // Any ".." substring is refused, including names such as "a..b".
    if (path.find("..") != std::string::npos)
        return false;
    fs::path root(DeletableRoot());
    if (root == root.root_path())
        return false; // a root of "/" would make every folder deletable
    std::string trimmed = path;
    // Trailing slashes would leave no file name; "a/b//" becomes "a/b", while "/" is kept as it
    // is.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    std::error_code ec;
    fs::path given = fs::absolute(trimmed, ec);
    if (ec || !given.has_filename())
        return false;
    std::string name = given.filename().string();
    if (name == "." || name == "..")
        return false;
    // Only the folders above are resolved: a symbolic link given as the path
    // is removed itself, never the folder it points to.
    fs::path parent = fs::weakly_canonical(given.parent_path(), ec);
    if (ec)
        return false;
    fs::path target = parent / name;
    // Compares part by part: root "/data/saves" matches "/data/saves/x", while "/data/savesX/y"
    // fails because "saves" differs from "savesX".
    auto r = root.begin();
    auto t = target.begin();
    for (; r != root.end(); ++r, ++t)
        if (t == target.end() || *r != *t)
            return false;
    if (t == target.end())
        return false; // the root itself
    // symlink_status, so a dangling link still counts as present and is removed.
    if (!fs::exists(fs::symlink_status(target, ec)))
        return false;
    fs::remove_all(target, ec);
    return !ec;
}

bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite)
{
    if (!overwrite && FileExists(to))
        return false;
    std::string data;
    if (!ReadFileBytes(from, data))
        return false;
    return WriteFileAtomically(to, data);
}

std::string SanitiseFileName(const std::string& name, size_t maxLength)
{
    std::string out;
    for (unsigned char c : name) {
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            out += '_';
        else
            out += static_cast<char>(c);
    }
    // no "..", no leading dots (hidden files, "." and "..")
    size_t p;
    // Each ".." becomes "_": "a...b" turns into "a_.b".
    while ((p = out.find("..")) != std::string::npos)
        out.replace(p, 2, "_");
    while (!out.empty() && (out[0] == '.' || out[0] == ' '))
        out.erase(0, 1);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    if (out.size() > maxLength)
        out.resize(maxLength);
    // An input such as "" or "." ends up empty and gets a fixed name, so callers never receive an
    // empty name.
    if (out.empty())
        out = "unnamed";
    return out;
}
