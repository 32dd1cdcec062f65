#pragma once
#include "engine/CTexturedSprite.h"
#include "engine/GTimer.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_WindowBase.h"

#include <string>

class GUI_ButtonBase;
class IClock;

// The small envelope that rises from the bottom right corner when new
// messages came, with their number on it. A click opens the messages screen.
// At most one is on screen. It floats over the screen: where its corner
// place would cover a control (the main menu's upper row of buttons), the
// window manager rests it at the nearest place clear of them.
class GUI_OnlineMessagePopup : public GUI_WindowBase, public GUI_OneOpen<GUI_OnlineMessagePopup> {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;
    static constexpr double kRiseMs = 800.0;
    static constexpr float kRise = 120.0f;

    // Replaces the open popup, if any.
    static GUI_OnlineMessagePopup* Show(int count, const IClock* clock = nullptr);
    static void Close();
    // Where it would rest on a w x h screen: 80 pixels in from the bottom
    // right corner.
    static GRect CornerRest(int w, int h);
    // Its top-left corner elapsedMs after it appeared, rising kRise pixels
    // to where it rests.
    static void PositionAt(double elapsedMs, const GRect& rest, float& x, float& y);

    ~GUI_OnlineMessagePopup() override;
    void Draw() override;
    bool FloatsOverScreen() const override { return true; }
    GRect WantedRest(int screenW, int screenH) const override { return CornerRest(screenW, screenH); }
    void RestAt(const GRect& place) override { m_restPlace = place; }
    const GRect& GetRestPlace() const { return m_restPlace; }
    // Risen all the way.
    bool IsResting() const;
    const std::string& GetCountText() const { return m_countText; }

private:
    GUI_OnlineMessagePopup(int count, const IClock* clock);
    static void OnClick(std::intptr_t);

    CTexturedSprite m_sprite;
    std::string m_countText;
    GTimer m_timer;
    GRect m_restPlace;
    GUI_ButtonBase* m_button = nullptr;
};
