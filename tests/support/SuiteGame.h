#pragma once
// The game a suite of tests shares, started once for the suite and again for
// each of its tests after the first. Under CTest every test is a process of
// its own and meets the suite's start; run whole (scripts/whole-programs),
// the second test on would meet what the test before it left: the files it
// wrote into the player folder, the options it set, the screen, windows,
// lessons and screen wipe it left running. Each test instead gets the game
// shut down and started again as the suite started it, in its player folder
// emptied: a game as new as the first test's.
#include "app/Game.h"

#include <string>

class SuiteGame {
public:
    // Starts the game and remembers how: prefs.ini written into the player
    // folder first when `prefs` is not empty, a new player's lessons dropped
    // once started when `dropLessons`.
    static bool Start(const GameStartOptions& options, const std::string& prefs = "", bool dropLessons = false);
    // In each test's SetUp: the first test after Start meets that game, each
    // later one the game started again as Start did. False when it did not
    // start.
    static bool Afresh();
    // Shuts the game down (writing what it writes on the way out) and
    // resets it, so that the next start is a first one.
    static void Stop();
    static bool Started() { return s_started; }

private:
    static inline GameStartOptions s_options;
    static inline std::string s_prefs;
    static inline bool s_dropLessons = false;
    static inline bool s_started = false;
    static inline bool s_met = false; // a test has met the game of the last start
};
