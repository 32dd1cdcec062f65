/*
 * Removes QLM_ environment variables except those under kept prefixes: one pass over environ
 * collects the names to drop, and a second pass unsets them.
 */
#include "platform/GameVariables.h"

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

void GameVariables::UnsetAllBut(std::initializer_list<const char*> keptPrefixes)
{
    // Named first and unset after: unsetenv moves the entries under the walk.
    std::vector<std::string> doomed;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // rfind at position 0 is a prefix test, so a name such as XQLM_A is skipped while QLM_A is
        // a candidate.
        if (name.rfind("QLM_", 0) != 0)
            continue;
        bool kept = false;
        for (const char* prefix : keptPrefixes)
            kept = kept || name.rfind(prefix, 0) == 0;
        if (!kept)
            doomed.push_back(name);
    }
    for (const std::string& name : doomed)
        unsetenv(name.c_str());
}
