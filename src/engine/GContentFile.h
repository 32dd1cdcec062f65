#pragma once
#include <string>

// The editors (started with -editor) change the game's own content where the
// game reads it (data/hulls/..., data/deployments/...), not the player's
// files. Each write goes through the safe writer; the first time a run
// replaces a file, the file it replaces is kept once beside it as
// "<name>.bak", so that an edit can be undone by hand. A content folder that
// cannot be written (an installed game's, read-only or not the player's) is
// refused with that reason: nothing is written anywhere else. A missing
// folder is made when its parent is there (a new scenario's deployments).
class GContentFile {
public:
    struct Result {
        bool saved = false;
        // The copy of the replaced file this write made ("" when it made none).
        std::string backupPath;
        // Why nothing was saved.
        std::string reason;
        // The folder refused the write (its rights or a read-only disk).
        bool folderNotWritable = false;
    };

    static Result Write(const std::string& path, const std::string& text);
    static std::string BackupPathFor(const std::string& path) { return path + ".bak"; }
    // Tests: no file kept yet this run, as at start-up.
    static void ForgetBackups();
};
