/*
 * Keeps the naming rule. RefuseBlank stops an action on a name made only of spaces and tabs.
 * SavedAsText and TellSavedAs tell the player the form a saved name took. TellSavedAs merges its
 * note into a message that the save itself opened, found through GUI_Message::GetShownCount,
 * rather than replacing that message.
 */
#include "gui/GUI_NameRule.h"

#include "engine/GHashTable.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_Message.h"

bool GUI_NameRule::RefuseBlank(const std::string& text)
{
    // An empty name also counts as blank.
    if (text.find_first_not_of(" \t") != std::string::npos)
        return false;
    ShowMessage(GetString("NAME_BLANK_TEXT"), "NAME_BLANK_TITLE");
    return true;
}

std::string GUI_NameRule::SavedAsText(const std::string& shown, const std::string& refused, const std::string& saved)
{
    if (saved == shown && refused.empty())
        return std::string();
    std::string text = GetString("NAME_SAVED_AS_TEXT");
    ReplaceSubstring(text, "<SAVED>", saved);
    if (saved != shown) {
        std::string changed = GetString("NAME_CHANGED_TEXT");
        ReplaceSubstring(changed, "<TYPED>", shown);
        text += " " + changed;
    }
    if (!refused.empty()) {
        std::string chars;
        // Each refused character is quoted, with commas between them: "a", "b".
        for (char c : refused)
            chars += (chars.empty() ? "\"" : ", \"") + std::string(1, c) + "\"";
        std::string leftOut = GetString("NAME_LEFT_OUT_TEXT");
        ReplaceSubstring(leftOut, "<CHARS>", chars);
        text += " " + leftOut;
    }
    return text;
}

void GUI_NameRule::TellSavedAs(const std::string& shown, const std::string& refused, const std::string& saved,
                               unsigned messagesBefore)
{
    const std::string note = SavedAsText(shown, refused, saved);
    if (note.empty())
        return;
    const GUI_Message* told = GUI_Message::GetOpen();
    // A message left open from before the save is not merged. Only one shown since messagesBefore
    // is merged, with the note first and its own title key kept.
    if (told && GUI_Message::GetShownCount() != messagesBefore) {
        const std::string text = note + "\n\n" + told->GetText();
        const std::string titleKey = told->GetTitleKey();
        ShowMessage(text, titleKey.c_str());
        return;
    }
    ShowMessage(note, "NAME_SAVED_AS_TITLE");
}
