#pragma once
#include "engine/GRect.h"
#include "engine/GTimer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class GUI_BaseElement;
class IClock;

// The pulsing white frames a lesson puts around the controls it talks about.
// A frame is laid out once from its control's rectangle and drawn by the open
// lesson window, so frames show only while a lesson is up. A frame goes with
// what it frames: once its control is hidden, closing or gone (and no control
// of its name has taken its place), or its area is off screen, it is dropped
// rather than left pulsing on an empty spot.
class GUI_TutorialHighlighter {
public:
    static constexpr int kBarThickness = 4;
    static constexpr double kPulseMs = 1000.0;

    struct Frame {
        std::string name;
        GRect rect;
        // What it frames; null for an area, and once that control is gone.
        const GUI_BaseElement* element = nullptr;
    };
    // A screen area that is no widget (the deployment map) answers its
    // rectangle here; false while it is not on screen.
    using AreaProvider = std::function<bool(GRect&)>;

    static GUI_TutorialHighlighter& GetInstance();

    void Highlight(const std::string& name);
    void AddHighlight(const std::string& name, const GRect& rect, const GUI_BaseElement* element = nullptr);
    void CancelHighlight();
    void Draw();
    // Drops the frames whose control or area is no longer on screen; a
    // control rebuilt under its name (a list laid out again) is framed anew.
    // The shell calls it every frame before lessons are placed and drawn.
    void DropGone();
    // Called as any element is destroyed.
    void ForgetElement(const GUI_BaseElement* element);
    // Shown: the element and every window holding it are visible and none
    // is closing; a screen's own button only while its screen is on show.
    static bool IsShown(const GUI_BaseElement& element);

    void SetArea(const std::string& name, AreaProvider provider);
    // True when a control or area of that name is there to be pointed at.
    bool CanPointAt(const std::string& name) const;

    bool IsActive() const { return m_active; }
    const std::vector<Frame>& GetFrames() const { return m_frames; }
    // The frame alpha after this long into a pulse: 127 at the start, full at
    // a quarter, none at three quarters.
    static int PulseAlpha(double pulseMs);
    int GetLastAlpha() const { return m_lastAlpha; }
    void SetClock(const IClock* clock) { m_timer = GTimer(clock); }

private:
    GUI_TutorialHighlighter() = default;
    static GRect FrameRect(const GUI_BaseElement& element);

    GTimer m_timer;
    double m_pulseMs = 0.0;
    bool m_active = false;
    int m_lastAlpha = 0;
    std::vector<Frame> m_frames;
    bool m_lostElement = false; // a framed control was destroyed since the last DropGone
    std::map<std::string, AreaProvider> m_areas;
};
