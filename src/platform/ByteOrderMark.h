#pragma once
#include <string>

// Editors on other systems put a UTF-8 byte-order mark before a text file's
// first line. It is no part of the text: left in, it stands before the
// file's first "[section]" or key and hides it from every reader (the first
// ship of a fleet, the first option). Every text file the game reads passes
// through here: ReadWholeFile for all of them, and the shader reader below
// it. True when there was one.
inline bool DropByteOrderMark(std::string& text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") != 0)
        return false;
    text.erase(0, 3);
    return true;
}
