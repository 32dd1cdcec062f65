#pragma once
#include "app/Game.h"
#include "battle/BattleLauncher.h"

#include <string>
#include <vector>

// The game's command line. Every option is one row of Options(): a value an
// option takes is checked by one rule here (there, not empty, not another
// option, then what it means), so a wrong one is named with what it needs
// before anything starts, and the usage text is made from the same rows.
struct GameArguments {
    GameStartOptions start;
    std::string dataDir;
    int frames = 0;
    int screenshotFrame = -1;
    std::string battle; // as given; battleRequest holds it read
    BattleLaunchRequest battleRequest;
    std::string fleet;
    float frameMs = -1.0f;
    std::string deploy;
    bool editAIFleet = false;
    bool readySignal = false;

    // What the command line asks for; the first --version, --help or wrong
    // option in order decides.
    enum class Outcome { RUN, VERSION, HELP, WRONG };
    // The exit status of a wrong option (the README's).
    static constexpr int kUsageStatus = 2;

    struct Option {
        const char* name;
        // What follows the option, as the usage names it ("DIR"); null for
        // an option that takes no value.
        const char* value;
        // What the value must be, as a wrong one is told ("a folder").
        const char* needs;
        // Takes a value that is there and not empty (an option without a
        // value is given ""); false when it is not what the option needs.
        bool (*take)(GameArguments& into, const std::string& value);
        // RUN, or what the option asks for instead of a game (--version).
        Outcome outcome = Outcome::RUN;
    };
    static const std::vector<Option>& Options();

    // Reads argv; on WRONG, *error is the line that says what is wrong.
    Outcome Parse(int argc, const char* const* argv, std::string* error);
    // The usage lines, one option after another as Options() lists them.
    static std::string Usage();
};
