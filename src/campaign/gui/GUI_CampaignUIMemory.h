#pragma once
#include <string>
#include <utility>
#include <vector>

class GUI_WindowBase;

// Where the player was looking on the campaign map and which windows were
// open (shipyard, ship details, ship's log, fleet windows), kept per saved
// campaign in "camp_ui.txt" of its save folder: written on leaving the screen
// and at every turn's end, read when the campaign is opened again.
constexpr const char* kCampaignUIMemoryFile = "camp_ui.txt";

// The file's text for the map as it is now (a "ui" and a "fleetdetails" section).
std::string CampaignUIMemoryText();
// Puts the map back as the text (of the file at path) describes it and
// reopens its windows, each kept on the screen; values that could not have
// been written (off the map, zoom out of range, not numbers) are brought
// back into range, and windows of ships or fleets that are gone stay closed.
// Damage (no [ui], cut, NULs, keys given twice, numbers or flags the game
// never writes) is told once for that text, each kind in one line naming
// the file.
void ApplyCampaignUIMemory(const std::string& text, const std::string& path = kCampaignUIMemoryFile);
// False when there is no map or the file could not be written.
bool SaveCampaignUIMemory();
// Nothing happens without the file. A link in its place, or a file that
// cannot be read (past a save file's size, a FIFO), is set aside as "camp_ui.txt.refused".
void RestoreCampaignUIMemory();
// The windows the file keeps, each by the name its "stacking" line gives
// it: the managers and single dialogs by their flag's name (null when not
// open), a fleet's window by "fleetdetails:" and the fleet's id. (The
// planet's window, which comes back with the map's close view, stands in
// that line as "planet".)
std::vector<std::pair<std::string, GUI_WindowBase*>> RememberedCampaignWindows();
// A window's top-left corner moved so that the window stays on a screen of that size.
void ClampOntoScreen(float& x, float& y, float width, float height, float screenWidth, float screenHeight);
