#pragma once
#include "gui/GUI_ButtonText.h"

// A tab: a text button with a third skin while selected (the owner selects).
class GUI_ButtonTab : public GUI_ButtonText {
public:
    GUI_ButtonTab(const char* textKey, GUI_Callback callback, std::intptr_t argument);

    bool selected = false;
    // A tab's skin has no end caps: its label keeps clear of the rounded
    // corners only.
    static constexpr int kTabLabelPad = 8;

protected:
    int LabelPad() const override { return kTabLabelPad; }
    CTexturedSprite& PickSkin() override;
    // The tab shown has nothing more to show: its tooltip, but no hand.
    bool AnswersPointer() const override { return enabled && !selected; }

private:
    CTexturedSprite m_selected;
};
