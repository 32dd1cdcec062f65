#pragma once
// What an editor's Save tells the player when the game's content folder
// refused the write with an error (an installed game's folder).
#include "engine/GContentFile.h"
#include "gui/GUI_ContentSave.h"

#include <cstring>
#include <string>

inline std::string FolderLockedText(const std::string& path, int error)
{
    GContentFile::Result refused;
    refused.folderNotWritable = true;
    refused.reason = std::strerror(error);
    return GUI_ContentSave::Text(path, refused, std::string());
}
