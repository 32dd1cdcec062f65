/*
 * Test helpers over the filesystem. A TempDir makes a unique folder with mkdtemp and removes it
 * with its contents on destruction, and its Write and Read go through WriteFileText and
 * ReadFileText, which move whole files as raw bytes. ScopedChdir changes the working folder for a
 * scope, and SetFileAge dates a file back from now.
 */
#include "support/TempDir.h"

#include "engine/GSafeFile.h"
#include "platform/ByteOrderMark.h"

#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <stdexcept>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // mkdtemp replaces the six X's in place with a unique suffix, so the string's own buffer is
    // handed to it and then kept as the path.
    std::string tmpl = (fs::temp_directory_path() / "qlmtest.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the folder is gone or cannot
    // be removed.
    fs::remove_all(m_path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const
{
    fs::path p = fs::path(m_path) / name;
    fs::create_directories(p.parent_path());
    WriteFileText(p.string(), contents);
    return p.string();
}

std::string TempDir::Read(const std::string& name) const
{
    return ReadFileText(m_path + "/" + name);
}

std::string ReadFileText(const std::string& path)
{
    // The bytes as they stand (a lone CR too), a byte-order mark aside.
    std::string out;
    if (ReadFileBytes(path, out))
        DropByteOrderMark(out);
    return out;
}

void WriteFileText(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes as given, with no newline translation.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

ScopedChdir::ScopedChdir(const std::string& dir)
{
    char buf[4096];
    // When getcwd fails, m_old stays empty and the destructor leaves the working folder where it
    // is.
    if (getcwd(buf, sizeof buf))
        m_old = buf;
    if (chdir(dir.c_str()) != 0)
        throw std::runtime_error("chdir failed: " + dir);
}

ScopedChdir::~ScopedChdir()
{
    if (!m_old.empty() && chdir(m_old.c_str()) != 0) {
    }
}

void SetFileAge(const std::string& path, long seconds)
{
    struct timeval times[2] = {};
    // Access and modification times both become now minus seconds: 3600 dates the file an hour
    // ago.
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - seconds;
    if (utimes(path.c_str(), times) != 0)
        throw std::runtime_error("cannot date " + path);
}
