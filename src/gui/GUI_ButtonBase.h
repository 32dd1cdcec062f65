#pragma once
#include "engine/GRect.h"
#include "gui/GUI_BaseElement.h"
#include "gui/GUI_Callback.h"

#include <cstdint>
#include <string>

class GUI_Tooltip;
class GUI_WindowBase;

// Base of every clickable control: hover tracking, one callback with one
// argument (run at once or after the screen fade), the click sound and an
// optional owned tooltip.
class GUI_ButtonBase : public GUI_BaseElement {
public:
    static constexpr int kTooltipDelay = 60;

    GUI_ButtonBase(GUI_Callback callback, std::intptr_t argument);
    ~GUI_ButtonBase() override;

    bool OnLeftClick(float x, float y) override;
    void Draw() override;
    void SetRect(float left, float top, float right, float bottom) override;
    virtual void Press();
    virtual void Update();

    // The tooltip of a string-table key (by custom its owner's key +
    // "_TOOLTIP"): its text, or the key itself when the table lacks it. A text
    // that is no key shows as it is.
    void SetTooltip(const char* key, int delay = kTooltipDelay);
    // A tooltip of a text already made (joined or formatted by the caller).
    void SetTooltipString(const std::string& text, int delay = kTooltipDelay);
    // Why the button is off: every grey control says why. While it is grey
    // the text of the string-table key shows in place of its tooltip; an
    // empty key takes the reason away. The key is looked up only when it
    // changes, so a window may set it every frame.
    void SetDisabledReason(const char* key);
    // The same with a text already made.
    void SetDisabledReasonString(const std::string& text);
    const std::string& GetDisabledReason() const;
    // Drawn as off: disabled, and not standing for a choice already made.
    virtual bool IsGrey() const { return !enabled; }
    // The tooltip that shows now: the reason while grey, else its own.
    GUI_Tooltip* GetTooltip() const;

    // Click sounds asked for by buttons since start-up.
    static int GetClickSoundCount();

    // What the control draws: its rectangle, or a skin beyond it.
    virtual GRect GetSkinBox() const { return GRect{left, top, right, bottom}; }
    // Where the control's texts may go: what it draws, less any ornament
    // of its edges that a text must keep clear of.
    virtual GRect GetTextBox() const { return GetSkinBox(); }

    GUI_WindowBase* GetOwner() const { return m_owner; }
    // The pointer is on the button and its window may answer it (the window
    // manager's MayHover): where its tooltip shows.
    bool HasPointer() const;
    // Where a click on the button acts: its rectangle, unless the kind takes
    // clicks on a part of it only (a check box's box, not its label).
    virtual bool TakesClickAt(float x, float y) const { return Contains(x, y); }
    // The one test every kind of button lights by and gives the hand by: the
    // pointer is where a click acts, its window may answer it, and the click
    // would do something. A light anywhere else promises a click that does
    // nothing.
    bool IsLit() const;
    void SetOwner(GUI_WindowBase* owner) { m_owner = owner; }

    int hover = 0;
    GUI_Callback callback = nullptr;
    std::intptr_t argument = 0;
    bool enabled = true;
    bool visible = true;
    bool silent = false;
    bool deferred = false;

protected:
    // Whether a click where it acts does something: an enabled button's does.
    virtual bool AnswersPointer() const { return enabled; }
    void QueueTooltip();
    void RunCallback();
    // A click where the button acts: pressed (a grey one's reason is what
    // the click asks for, so it shows under the still pointer).
    void TakeClick();
    // The interface click (sound 0), also for buttons that override Press.
    static void PlayClick();

private:
    void AnchorTooltip();

    GUI_WindowBase* m_owner = nullptr;
    GUI_Tooltip* m_tooltip = nullptr;
    GUI_Tooltip* m_reason = nullptr;
    std::string m_reasonKey;
};
