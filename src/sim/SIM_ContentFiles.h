#pragma once
#include <string>
#include <vector>

class GIniFile;

// The files matching a content mask such as "data/races/*.txt": the game's own
// data folder first, then every extra install or mod folder.
std::vector<std::string> FindContentFiles(const std::string& mask);

// An integer key as the loaders read it: at most 63 characters of text,
// converted as a decimal (0 when it is no number).
int ReadBoundedInt(const GIniFile& ini, const char* key);

// The largest number a content file may hold: costs, healths, ranges, times
// and counts all stay far below it, and sums of it stay exact enough in a
// float.
constexpr float kMaxContentNumber = 1000000.0f;

// Every value of a content section that is one number is held to what a
// content number may mean: 0..kMaxContentNumber (a cost, a health, a speed, a
// count is never negative), -kMaxContentNumber..kMaxContentNumber for the
// signed keys (positions, offsets). nan and inf are no number and read as 0.
// A value out of range is told once, with file, section and key, and
// replaced in ini by its bounded value, so that every later read (a module's
// own keys, read at each battle) takes it without a further line. Only the
// keys listed in checked are looked at when it is not empty (a section that
// carries unknown keys through untouched); names are never numbers.
// Returns how many values were bounded.
struct ContentKeys {
    std::vector<std::string> signedKeys;
    std::vector<std::string> checked;
};
size_t BoundContentNumbers(GIniFile& ini, const ContentKeys& keys = {});
// One value held the same way, for content that is not an ini section: told
// as "<where> <key> = <value>: ...", and true (value replaced) when bounded.
bool BoundContentValue(const std::string& where, const std::string& key, std::string& value, bool isSigned);

// A float made an integer by truncation toward zero, saturated at the int
// range (NaN gives 0) so that odd file values can't overflow.
int TruncateToInt(float value);

// A value written into a content file stays on its own line: line breaks
// become blanks.
std::string OneLine(const std::string& text);

// Every content list a battle is built from (behaviours, races, module types,
// hulls, designs, scenarios), loaded from the working folder; and freed again,
// designs first since they point at hulls and module types.
void LoadBattleContent();
void FreeBattleContent();
