#pragma once
#include "engine/GRect.h"
#include "gui/GUI_BaseElement.h"

#include <string>
#include <vector>

// Hover help owned by a button (or another widget): shown after the mouse has
// rested on its owner for `delay` frames, at most one per frame. It stands
// beside the control it speaks of, never over it (GUI_TooltipPlacement),
// placed once as it comes up; one of no control stands right of the pointer.
class GUI_Tooltip : public GUI_BaseElement {
public:
    static constexpr int kMaxWidth = 240;

    GUI_Tooltip(const std::string& text, int delay);
    ~GUI_Tooltip() override;

    // Only queues; DrawQueued draws the first queued tooltip that shows.
    void Draw() override;
    static void DrawQueued();
    static size_t GetQueuedCount();

    void AddLine(const std::string& text);
    // One line in place of whatever it said (texts that change as they show).
    void SetText(const std::string& text);
    void SetTextString(const std::string& text) { AddLine(text); }
    // Shows it when the mouse has rested long enough on `owner`, the
    // control (or the part of one) it speaks of, and neither a click, a
    // drag nor a screen change holds the help back (until the pointer moves
    // on), unless the click was the one that asked for this tooltip: that
    // one shows it at once, without the rest.
    void CheckShowTime(const GRect& owner);
    void CheckShowTime(const GUI_BaseElement& owner) { CheckShowTime(RectOf(owner)); }
    // Shows it at once, for `owner`.
    void ShowFor(const GRect& owner)
    {
        SetOwner(owner);
        visibility = 1.0f;
    }
    // The click just made asks for it (a grey control's reason: a click on
    // the control is how a player asks why), so that click does not hold it
    // back; the next click or screen change does.
    void MarkAsked();
    // The control it speaks of; a tooltip without one speaks of the pointer.
    void SetOwner(const GRect& owner);
    const GRect& GetOwnerRect() const { return m_owner; }
    bool DrawIfShown();
    void Layout();
    // The tooltip drawn last by DrawQueued, or null when none was.
    static const GUI_Tooltip* GetLastShown();
    static GRect RectOf(const GUI_BaseElement& e) { return GRect{e.left, e.top, e.right, e.bottom}; }

    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetDelay() const { return m_delay; }

    float visibility = 0.0f;
    float alpha = 0.0f;

private:
    GRect OwnerNow() const;
    void Place();

    std::vector<std::string> m_lines;
    int m_delay;
    bool m_laidOut = false;
    GRect m_owner{};
    bool m_hasOwner = false;
    // The count of held help (CBaseInputManager::GetHelpHolds) at the click
    // that asked for it; 0: none did.
    unsigned m_askedAt = 0;
    // Where it was put as it came up, for that owner and size.
    bool m_placed = false;
    GRect m_placedFor{};
};
