/*
 * Builds and shows the message an editor gives after it writes a content file. SaveAndTell writes
 * through GContentFile::Write, marks a failure as reported to APP_SaveNotice, and shows what Text
 * builds. Text fills string-table templates through Filled, which replaces the <FILE>, <FOLDER>,
 * <BACKUP> and <REASON> markers.
 */
#include "gui/GUI_ContentSave.h"

#include "app/APP_SaveNotice.h"
#include "engine/GHashTable.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_Message.h"

#include <filesystem>

namespace {
std::string FileName(const std::string& path)
{
    // Only '/' splits: "a/b/c.txt" gives "c.txt".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "a/b/c.txt" gives "a/b"; a name with no slash gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Filled(const char* key, const std::string& path, const GContentFile::Result& result)
{
    // Named in full: a build's content folder is a copy beside the game.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    // When absolute() fails, the path shows as it was given.
    const std::string shown = ec ? path : whole.lexically_normal().string();
    std::string text = GetString(key);
    ReplaceSubstring(text, "<FILE>", shown);
    ReplaceSubstring(text, "<FOLDER>", Folder(shown));
    ReplaceSubstring(text, "<BACKUP>", FileName(result.backupPath));
    ReplaceSubstring(text, "<REASON>", result.reason);
    return text;
}
} // namespace

std::string GUI_ContentSave::Text(const std::string& path, const GContentFile::Result& result,
                                  const std::string& notes)
{
    std::string text;
    if (result.saved) {
        text = Filled("CONTENT_SAVED_TEXT", path, result);
        // The backup sentence is added only when a copy was kept; notes follow after a blank line.
        if (!result.backupPath.empty())
            text += " " + Filled("CONTENT_BACKUP_TEXT", path, result);
        if (!notes.empty())
            text += "\n\n" + notes;
    } else {
        // Notes are dropped when nothing was saved.
        text = Filled(result.folderNotWritable ? "CONTENT_FOLDER_LOCKED_TEXT" : "CONTENT_NOT_SAVED_TEXT", path, result);
    }
    return text;
}

GContentFile::Result GUI_ContentSave::SaveAndTell(const std::string& path, const std::string& text,
                                                  const std::string& notes)
{
    const GContentFile::Result result = GContentFile::Write(path, text);
    // Told here with the file's name, not once more by the failed-save notice.
    if (!result.saved)
        APP_SaveNotice::GetInstance().MarkReported();
    ShowMessage(Text(path, result, notes), result.saved ? "CONTENT_SAVED_TITLE" : "CONTENT_NOT_SAVED_TITLE");
    return result;
}
