#pragma once
#include "engine/GSafeFile.h"

#include <string>
#include <vector>

// Where the game reads its content (the install folder, which becomes the
// working folder so that "data/..." paths resolve) and where it writes the
// player's files (the user folder under $XDG_DATA_HOME).
class APP_UserFolders {
public:
    enum Path {
        USER = 0,
        SHIPS = 1,
        DEPLOYMENTS = 2,
        ORDERS = 3,
        CAMPAIGN_PROGRESS = 4,
        CAMPAIGN_CAPTURED_DESIGNS = 5,
        CHALLENGE_DATA = 6,
        PATH_COUNT = 7
    };

    static APP_UserFolders& GetInstance();

    // The user folder: the override when given (option or QLM_USER_DIR),
    // else $XDG_DATA_HOME/Quillomar (default ~/.local/share/Quillomar).
    // Empty when there is no home to find it in (HomeFolder). A relative
    // override or QLM_USER_DIR is seen from the start folder (below).
    static std::string ResolveUserFolder(const std::string& overridePath);

    // The folder the game was started in. The game moves to its install
    // folder before it makes the player folder, so a relative path the
    // player gave (--user-dir, QLM_USER_DIR, --fleet) is read from here, not
    // from the install folder. main sets it before that move (empty when
    // that folder is gone); never set, it is the current folder.
    static void SetStartFolder(const std::string& folder);
    static void ForgetStartFolder();
    // An absolute path as it is; a relative one under the start folder.
    // Empty when the start folder cannot be found.
    static std::string FromStartFolder(const std::string& path);

    // Creates the user folder tree below userFolder and fills the paths.
    // False when a folder cannot be made (the caller reports it).
    bool Create(const std::string& userFolder);

    const std::string& Get(int index) const;
    // The folders the game writes its files in, each with how many levels of
    // its subfolders it writes in too (0: the folder alone) and the names of
    // the files it writes there: the player folder's own tree, the folder of
    // the install record and the content folders the editors write
    // (data/hulls, data/deployments below the working folder). Empty before
    // Create.
    using WrittenFolder = GSafeFile::WrittenFolder;
    std::vector<WrittenFolder> WrittenFolders() const;
    bool IsCreated() const { return m_created; }

    // The install folder: the override when given (option or QLM_DATA_DIR),
    // else the executable's own folder when it holds data/, else
    // ../share/quillomar from it when that does (an installed game), else the
    // working folder. Empty when no data/ folder can be found.
    static std::string ResolveInstallFolder(const std::string& overridePath, const std::string& argv0);

    // The small file that stands in for the registry entry of the install path:
    // $XDG_CONFIG_HOME/Quillomar/install.ini.
    static std::string ConfigFilePath();

private:
    std::string m_paths[PATH_COUNT];
    bool m_created = false;
};
