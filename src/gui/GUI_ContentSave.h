#pragma once
#include "engine/GContentFile.h"

#include <string>

// What an editor says after it writes one of the game's own content files:
// the file written and the copy kept of the one it replaced, or why nothing
// was saved (a content folder that cannot be written, as an installed
// game's, is named as such); after a save, the editor's own notes on what
// it wrote. Every editor's save says it this one way.
class GUI_ContentSave {
public:
    static std::string Text(const std::string& path, const GContentFile::Result& result, const std::string& notes);
    // Writes through GContentFile and shows the message; the result.
    static GContentFile::Result SaveAndTell(const std::string& path, const std::string& text,
                                            const std::string& notes = std::string());
};
