#include "campaign/sim/SIM_CampaignSaveWriter.h"

#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string RecordPath(const std::string& folder)
{
    return folder + "/" + SIM_CampaignSaveWriter::kRecordName;
}

bool IsPlainLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsNeitherFileNorLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

// One step of a record: a rename of a staged file into place ('R'), the same
// after what stands there is set aside ('A': a file its load refused or told
// as damaged, a link), or a removal ('D').
struct Step {
    char op;
    std::string name;
};

bool IsRename(const Step& step)
{
    return step.op == 'R' || step.op == 'A';
}

// Reads a record into steps. A save folder may come from another player, so a
// record may only name files of this save set by their name in the folder;
// a path, "..", a link or any other name refuses the whole record. A save
// never removes its progress or opponents (it rewrites them), so a record
// that would is refused too: it would leave the folder without its save.
bool ParseRecord(const std::string& folder, const std::string& text, std::vector<Step>& steps, std::string& refused)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // A line as the log tells it: its number and its start, however long it is.
    auto refuse = [&] {
        constexpr size_t kShown = 80;
        refused = "line " + std::to_string(number) + ": " +
                  (line.size() <= kShown ? line : line.substr(0, kShown) + "...");
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        std::string name = line.size() > 2 ? line.substr(2) : "";
        // Records of earlier builds held whole paths into this same folder.
        if (name.compare(0, folder.size() + 1, folder + "/") == 0)
            name.erase(0, folder.size() + 1);
        const bool known = line.size() > 2 && (line[0] == 'R' || line[0] == 'A' || line[0] == 'D') && line[1] == ' ';
        if (!known || !SIM_CampaignSaveWriter::IsSaveSetName(name) ||
            (line[0] == 'D' && name.find('/') == std::string::npos))
            return refuse();
        const size_t slash = name.find('/');
        const std::string path = folder + "/" + name;
        // A link a step sets aside is moved, never followed.
        if ((slash != std::string::npos && IsPlainLink(folder + "/" + name.substr(0, slash))) ||
            (line[0] != 'A' && IsPlainLink(path)) || IsPlainLink(path + SIM_CampaignSaveWriter::kStagedSuffix))
            return refuse();
        steps.push_back({line[0], name});
    }
    return true;
}

// The steps of the folder's record; false when there is none or it is refused.
bool ReadRecord(const std::string& folder, std::vector<Step>& steps)
{
    std::string text;
    std::string refused;
    const std::string path = RecordPath(folder);
    return !IsPlainLink(path) && ReadWholeFile(path, text, SIM_CampaignSaveWriter::kMaxRecordBytes) &&
           ParseRecord(folder, text, steps, refused);
}

// Sets aside what each 'A' step replaces, before any rename: only now that
// the new copies and the record are whole, so that a save stopped or failed
// before this leaves the old files in place. Harmless to repeat (a file set
// aside already is gone from its place). False when one could not be moved,
// those moved before it put back (failed names it), or when a test stopped
// it (failed empty). why: the reason told for a name, by default kWhy.
bool SetAsideReplaced(const std::string& folder, const std::vector<Step>& steps,
                      const std::map<std::string, std::string>& why, std::string& failed)
{
    static const char* const kWhy = "damaged or refused when the save was loaded: the saved copy takes its place";
    std::vector<std::pair<std::string, std::string>> moved;
    for (const Step& step : steps) {
        const std::string path = folder + "/" + step.name;
        struct stat st;
        if (step.op != 'A' || !FileExists(path + SIM_CampaignSaveWriter::kStagedSuffix) ||
            lstat(path.c_str(), &st) != 0 || !SIM_CampaignSaveWriter::LiesInsideSave(folder, path))
            continue;
        if (!GSafeFile::TakeRenameStepForTest())
            return false;
        const auto told = why.find(step.name);
        const std::string aside = SIM_CampaignSaveWriter::SetAside(folder, path, told == why.end() ? kWhy : told->second);
        if (aside.empty()) {
            failed = path;
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                std::rename(it->second.c_str(), it->first.c_str());
            return false;
        }
        moved.emplace_back(path, aside);
    }
    for (const auto& entry : moved)
        GSafeFile::ForgetDamaged(entry.first);
    return true;
}

// Renames every staged file listed and removes the stale ones; each step is
// harmless to repeat, so a second crash here is finished too. False when a
// test stopped it.
bool FinishRecord(const std::string& folder, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        const std::string path = folder + "/" + step.name;
        if (!SIM_CampaignSaveWriter::LiesInsideSave(folder, path)) {
            LOG_ERROR("Left alone, a link leads out of the save : " + path);
            continue;
        }
        if (IsRename(step)) {
            if (!GSafeFile::TakeRenameStepForTest())
                return false;
            const std::string staged = path + SIM_CampaignSaveWriter::kStagedSuffix;
            if (FileExists(staged) && std::rename(staged.c_str(), path.c_str()) != 0)
                LOG_ERROR("Failed to put saved file in place : " + path);
        } else {
            std::remove(path.c_str());
        }
    }
    return true;
}

// Finishes a record a stopped save left. One whose file could not be set
// aside is dropped with its staged copies: the folder stays the old save.
void Finish(const std::string& folder, const std::vector<Step>& steps)
{
    std::string failed;
    if (SetAsideReplaced(folder, steps, {}, failed))
        FinishRecord(folder, steps);
    else
        LOG_ERROR("Save record dropped, a file it replaces could not be set aside : " + failed +
                  " : the save is read as its files lie");
}

void RemoveStaged(const std::string& folder)
{
    for (const char* pattern : {"/*", "/fleets/*", "/logs/*", "/enemyfleets/*"}) {
        GFileList staged;
        staged.FindFiles(folder + pattern + SIM_CampaignSaveWriter::kStagedSuffix);
        for (const std::string& path : staged.names)
            if (SIM_CampaignSaveWriter::LiesInsideSave(folder, path))
                std::remove(path.c_str());
    }
}
} // namespace

std::string SIM_CampaignSaveWriter::SetAside(const std::string& folder, const std::string& path,
                                             const std::string& why)
{
    if (!LiesInsideSave(folder, path))
        return {};
    return GSafeFile::SetAside(path, why);
}

bool SIM_CampaignSaveWriter::IsSaveSetName(const std::string& name)
{
    static const char* const kTopLevel[] = {"progress.txt", "opponents.ini"};
    static const struct {
        const char* folder;
        const char* extension;
    } kSubfolders[] = {{"fleets", ".txt"}, {"logs", ".ini"}, {"enemyfleets", ".ini"}};
    const size_t slash = name.find('/');
    if (slash == std::string::npos)
        return std::any_of(std::begin(kTopLevel), std::end(kTopLevel), [&](const char* n) { return name == n; });
    const std::string sub = name.substr(0, slash);
    const std::string file = name.substr(slash + 1);
    if (file.empty() || file.size() > kMaxFileName || file[0] == '.')
        return false;
    for (char c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    for (const auto& s : kSubfolders) {
        const size_t ext = std::strlen(s.extension);
        if (sub == s.folder && file.size() > ext && file.compare(file.size() - ext, ext, s.extension) == 0)
            return true;
    }
    return false;
}

bool SIM_CampaignSaveWriter::LiesInsideSave(const std::string& folder, const std::string& path)
{
    const std::string prefix = folder + "/";
    if (folder.empty() || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = path.substr(prefix.size());
    const size_t slash = rest.find('/');
    const std::string sub = slash == std::string::npos ? std::string() : rest.substr(0, slash);
    const std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos)
        return false;
    if (slash != std::string::npos && (sub.empty() || sub == "." || sub == ".."))
        return false;
    // lstat: a link in the folder's or the subfolder's place is no folder.
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return sub.empty() || (lstat((prefix + sub).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

std::string SIM_CampaignSaveWriter::FindLink(const std::string& folder)
{
    if (IsPlainLink(folder))
        return folder;
    for (const char* name : {"fleets", "logs", "enemyfleets", "deployments", kRecordName}) {
        const std::string path = folder + "/" + name;
        if (IsPlainLink(path))
            return path;
    }
    return {};
}

std::string SIM_CampaignSaveWriter::PendingPath(const std::string& folder, const std::string& name)
{
    std::vector<Step> steps;
    const std::string staged = folder + "/" + name + kStagedSuffix;
    if (ReadRecord(folder, steps) && FileExists(staged))
        for (const Step& step : steps)
            if (IsRename(step) && step.name == name)
                return staged;
    return folder + "/" + name;
}

bool SIM_CampaignSaveWriter::RecordOnlyRemoves(const std::string& folder)
{
    std::vector<Step> steps;
    if (!ReadRecord(folder, steps))
        return false;
    return std::none_of(steps.begin(), steps.end(), [&](const Step& step) {
        return IsRename(step) && FileExists(folder + "/" + step.name + kStagedSuffix);
    });
}

void SIM_CampaignSaveWriter::RefuseRecord(const std::string& folder, const std::string& why)
{
    const std::string path = RecordPath(folder);
    LOG_ERROR("Save record refused, " + why + " : " + path + " : the save is read as its files lie");
    if (LiesInsideSave(folder, path))
        std::remove(path.c_str());
}

std::vector<SIM_CampaignSaveWriter::PendingFile> SIM_CampaignSaveWriter::PendingFiles(const std::string& folder,
                                                                                      const std::string& sub,
                                                                                      const std::string& ext,
                                                                                      bool throughRecord)
{
    // By name in the folder: what is there now, changed as the record would.
    std::map<std::string, std::string> files;
    GFileList list(false);
    list.FindFiles(folder + "/" + sub + "/*" + ext);
    for (const std::string& file : list.names)
        if (IsSaveSetName(sub + "/" + file))
            files[file] = folder + "/" + sub + "/" + file;
    std::vector<Step> steps;
    if (throughRecord && ReadRecord(folder, steps)) {
        const std::string prefix = sub + "/";
        for (const Step& step : steps) {
            if (step.name.compare(0, prefix.size(), prefix) != 0 || step.name.size() < prefix.size() + ext.size() ||
                step.name.compare(step.name.size() - ext.size(), ext.size(), ext) != 0)
                continue;
            const std::string file = step.name.substr(prefix.size());
            const std::string staged = folder + "/" + step.name + kStagedSuffix;
            if (step.op == 'D')
                files.erase(file);
            else if (FileExists(staged))
                files[file] = staged;
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : files)
        names.push_back(entry.first);
    SortFileNames(names);
    std::vector<PendingFile> out;
    for (const std::string& file : names)
        out.push_back({folder + "/" + sub + "/" + file, files[file]});
    return out;
}

std::string SIM_CampaignSaveWriter::NameInFolder(const std::string& path) const
{
    const std::string prefix = m_folder + "/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return {};
    std::string name = path.substr(prefix.size());
    return IsSaveSetName(name) && LiesInsideSave(m_folder, path) ? name : std::string();
}

void SIM_CampaignSaveWriter::Add(const std::string& path, const std::string& contents)
{
    m_files.push_back({path, contents});
}

void SIM_CampaignSaveWriter::Remove(const std::string& path)
{
    // A stray file that is no part of a save (copied in by hand, say) is left
    // alone, and so is anything a link in the folder leads to.
    if (NameInFolder(path).empty()) {
        LOG_ERROR("Left alone, not a file inside the save : " + path);
        return;
    }
    m_removals.push_back(path);
}

void SIM_CampaignSaveWriter::Recover(const std::string& folder)
{
    const std::string recordPath = RecordPath(folder);
    std::string record;
    // A FIFO or a folder where the record goes would fail every save after.
    if (IsNeitherFileNorLink(recordPath)) {
        SetAside(folder, recordPath);
    } else if (FileExists(recordPath) || IsPlainLink(recordPath)) {
        std::vector<Step> steps;
        std::string refused;
        if (IsPlainLink(recordPath) || !ReadWholeFile(recordPath, record, kMaxRecordBytes))
            LOG_ERROR("Save record refused, not a readable file : " + recordPath);
        else if (!ParseRecord(folder, record, steps, refused))
            LOG_ERROR("Save record refused, it names a file outside its save : " + recordPath + " : " + refused);
        else
            Finish(folder, steps);
        if (LiesInsideSave(folder, recordPath))
            std::remove(recordPath.c_str());
    }
    RemoveStaged(folder);
}

bool SIM_CampaignSaveWriter::Commit()
{
    m_error.clear();
    m_errorTold = false;
    // Files of the save kept as found under another name when the new copies
    // go in, with why: one that was there but could not be read (a FIFO for
    // the opponents, a log past its cap), else no save of the campaign would
    // go in again; one its load told as damaged, left out in part
    // (LOG_DAMAGED), which the rename would replace unread; a link.
    // Not before the record is whole: a save that fails or is stopped before
    // it must leave the old files where the next load looks.
    std::map<std::string, std::string> setAside;
    for (const File& f : m_files) {
        const std::string name = NameInFolder(f.path);
        if (name.empty()) {
            m_error = "not a file inside the save : " + f.path;
            return false;
        }
        if (!GSafeFile::ReasonNotToReplace(f.path).empty())
            setAside[name] = "it could not be read";
        else if (IsPlainLink(f.path))
            setAside[name] = "a link, not followed: the game's own file takes its place";
        else if (GSafeFile::IsNotedDamaged(f.path))
            setAside[name] = "damaged when read (ignored or read only in part): the game's own file takes its place";
        // So is a folder or a FIFO at its staged name, which no rename of a
        // staged copy could replace.
        const std::string staged = f.path + kStagedSuffix;
        if (IsNeitherFileNorLink(staged) && SetAside(m_folder, staged).empty()) {
            m_error = "not a file : " + staged;
            return false;
        }
    }
    // A link in the record's place is not written through: the folder was shared with one.
    if (!LiesInsideSave(m_folder, RecordPath(m_folder)) || IsPlainLink(RecordPath(m_folder))) {
        m_error = "a link in the place of the save record : " + RecordPath(m_folder);
        return false;
    }
    size_t staged = 0;
    for (; staged < m_files.size(); ++staged) {
        const File& f = m_files[staged];
        // The campaign's own words lead the writer's line, with the file.
        if (!WriteFileAtomically(f.path + kStagedSuffix, f.contents, nullptr,
                                 "Failed to save campaign progress : " + f.path)) {
            m_error = f.path;
            m_errorTold = true;
            break;
        }
    }
    if (staged < m_files.size()) {
        for (size_t i = 0; i < staged; ++i)
            std::remove((m_files[i].path + kStagedSuffix).c_str());
        return false;
    }
    std::string record;
    std::vector<Step> steps;
    for (const File& f : m_files) {
        const std::string name = NameInFolder(f.path);
        steps.push_back({setAside.count(name) ? 'A' : 'R', name});
    }
    for (const std::string& path : m_removals) {
        const bool rewritten = std::any_of(m_files.begin(), m_files.end(), [&](const File& f) { return f.path == path; });
        if (!rewritten)
            steps.push_back({'D', NameInFolder(path)});
    }
    for (const Step& step : steps)
        record += std::string(1, step.op) + " " + step.name + "\n";
    if (!WriteFileAtomically(RecordPath(m_folder), record, nullptr,
                             "Failed to save campaign progress : " + RecordPath(m_folder))) {
        m_error = RecordPath(m_folder);
        m_errorTold = true;
        RemoveStaged(m_folder);
        return false;
    }
    std::string failed;
    if (!SetAsideReplaced(m_folder, steps, setAside, failed)) {
        if (failed.empty()) {
            m_error = "stopped while renaming";
            return false;
        }
        // Nothing renamed yet: the record is dropped, and the old save stands whole.
        std::remove(RecordPath(m_folder).c_str());
        RemoveStaged(m_folder);
        m_error = "kept as it was found, since it could not be set aside : " + failed;
        return false;
    }
    if (!FinishRecord(m_folder, steps)) {
        m_error = "stopped while renaming";
        return false;
    }
    std::remove(RecordPath(m_folder).c_str());
    return true;
}
