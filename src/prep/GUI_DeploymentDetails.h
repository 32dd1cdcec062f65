#pragma once
#include "engine/GLifetime.h"
#include "engine/GRect.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_WindowBase.h"

#include <string>
#include <vector>

class GUI_BehaviourStrip;
class GUI_ScrollingWindow;
class SIM_CampaignShip;
class SIM_DeployedShip;
class SIM_ShipDesign;

// The deployment screen's column for the selected placed ship: its name,
// the row that adds an order and one row per standing order (scrolled when
// they don't fit above the design box). One open at a time.
class GUI_DeploymentDetails : public GUI_WindowBase, public GUI_OneOpen<GUI_DeploymentDetails> {
public:
    static constexpr int kWidth = 220;
    static constexpr float kPlainRow = 21.5f;
    static constexpr float kPlainAdvance = 24.0f;
    static constexpr float kParameterRow = 43.0f;
    static constexpr float kRowGap = 2.0f;

    static void Open(SIM_DeployedShip* ship);
    // The room the column has on a screen: the column's own place there (its
    // corner and height) and what of the screen it keeps clear of beside the
    // map's zones and ships (a picker, a fight button).
    struct Room {
        GRect area;
        int left = 0;
        int top = 0;
        int height = 0;
        std::vector<GRect> keepClear;
        // False while the enemy's ships are not shown (where they stand is
        // not told by where the column goes).
        bool enemyShown = true;
        // The window the column (and its box) was opened beside: they stay
        // in front of it, whatever of it is clicked.
        GUI_WindowBase* owner = nullptr;
    };
    // The room outside the deployment screen (the campaign's deployment
    // gives its own); with none given, the column stands at the screen's
    // left over its whole height.
    static void SetOuterRoom(const Room& room);
    // Where the column stands in a room: at its own place, or as near to it
    // as keeps it clear of both deployment zones and every ship on the map,
    // ours and the enemy's, and of what the room keeps clear; where no place
    // is clear, over the fewest ships and then the least of the zones. The
    // ship's box stands at its foot.
    static GRect PlaceInRoom(const Room& room);
    // The deployment screen's room: the column under its control panel.
    static Room ScreenRoom();
    static void Close();
    static bool IsOpen();
    static SIM_DeployedShip* GetShown();
    // Rebuilds the open window (before its next update or draw): its ship
    // renamed, or its box replaced. A change of the ship's orders needs no
    // call: the column follows them (OnSubjectChanged), whatever changed them.
    static void Refresh();

    // The design box under the order list (an unavailable design icon opens
    // it on its own).
    static void OpenShipDetails(const SIM_ShipDesign* design);
    // The box for a campaign ship: its own modules with their integrity,
    // at the foot of the column in the room the campaign deployment gives
    // (the open column's own box, going with it).
    static void OpenShipDetails(const SIM_CampaignShip* campaignShip);
    static const SIM_ShipDesign* GetShownDesign();
    static void CloseShipDetails();

    explicit GUI_DeploymentDetails(SIM_DeployedShip* ship);
    ~GUI_DeploymentDetails() override;

    void Rebuild();
    // The ship's orders changed (an order added, removed, aimed or given
    // other numbers, or dropped with the ship it named): the rows are made
    // again before any click reaches one.
    void OnSubjectChanged() override { Rebuild(); }
    void Update() override;
    // Its ship's box follows it: the box goes with the column.
    GLifetime lifetime;
    void Draw() override;
    void OnWheelUp() override;
    void OnWheelDown() override;

    // Null once the record is gone (the window closes then).
    SIM_DeployedShip* GetShip() const { return m_ship.Get(); }
    const SIM_ShipDesign* GetDesign() const { return m_design; }
    const std::vector<GUI_BehaviourStrip*>& GetStrips() const { return m_strips; }
    GUI_BehaviourStrip* GetAddStrip() const { return m_addStrip; }
    GUI_ScrollingWindow* GetScrollWindow() const { return m_scroll; }
    const GRect& GetContentRect() const { return m_content; }
    const std::string& GetTitle() const { return m_title; }
    int GetScrollPosition() const { return m_scrollPosition; }
    void SetScrollPosition(int position);

private:
    // Opens the box for this column's ship (a campaign ship's own modules
    // when given), replacing any box open.
    void OpenOwnBox(const SIM_ShipDesign* design, const SIM_CampaignShip* campaignShip);

    GWatch<SIM_DeployedShip> m_ship;
    const SIM_ShipDesign* m_design = nullptr;
    std::vector<GUI_BehaviourStrip*> m_strips;
    GUI_BehaviourStrip* m_addStrip = nullptr;
    GUI_ScrollingWindow* m_scroll = nullptr;
    GUI_WindowBase* m_behaviourPanel = nullptr;
    GUI_TitleBar m_titleBar;
    std::string m_title;
    GRect m_content;
    GUI_Interlace m_interlace;
    int m_scrollPosition = 0;
    bool m_dirty = false;
};
