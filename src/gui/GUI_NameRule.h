#pragma once
#include <string>

// The rule of every field whose text names what the game saves or makes (a
// design, a deployment, a scenario, a campaign): a click that does nothing
// for want of a name says why, and a name saved in another form than the
// field showed (characters a name cannot hold, left out as they were typed
// or changed when saved) tells the player the form it took.
class GUI_NameRule {
public:
    // True, with a message, when the name is blank: the caller does nothing else.
    static bool RefuseBlank(const std::string& text);

    // What the player is told after a save under `saved` of the name the
    // field showed (`shown`) when it had refused the characters `refused`;
    // empty when the name went in as shown and every key typed was taken.
    static std::string SavedAsText(const std::string& shown, const std::string& refused, const std::string& saved);

    // Tells SavedAsText when there is something to tell. A message the save
    // itself opened since `messagesBefore` (GUI_Message::GetShownCount) is
    // kept, with the name's note first.
    static void TellSavedAs(const std::string& shown, const std::string& refused, const std::string& saved,
                            unsigned messagesBefore);
};
