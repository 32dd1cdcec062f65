#pragma once
// A placed ship's order column through the real window, on either
// deployment screen: a ship that another follows (Escort, Formation) taken
// off the map by each route a player has, with the follower's column open,
// and what the column then shows where the order's row was.
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_BehaviourEditor.h"
#include "prep/GUI_BehaviourPicker.h"
#include "prep/GUI_BehaviourStrip.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentIconRCMenu.h"
#include "prep/GUI_DeploymentZone.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_RCMenuBase.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipOrder.h"
#include "support/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace order_column {

enum class Removal { MENU, DROPPED_OUTSIDE, DELETE_KEY };

inline const char* Name(Removal route)
{
    switch (route) {
    case Removal::MENU: return "the ship menu's Delete";
    case Removal::DROPPED_OUTSIDE: return "a drop outside the zone";
    case Removal::DELETE_KEY: return "the Delete key";
    }
    return "?";
}

// The row of the order of that behaviour in the open column, or null.
inline const GUI_BehaviourStrip* Row(const std::string& behaviour)
{
    const GUI_DeploymentDetails* column = GUI_DeploymentDetails::GetOpen();
    if (!column)
        return nullptr;
    for (const GUI_BehaviourStrip* strip : column->GetStrips())
        if (strip->GetOrder() && strip->GetOrder()->behaviour == behaviour)
            return strip;
    return nullptr;
}

inline int CentreX(const GUI_DeploymentIcon* icon)
{
    return static_cast<int>(icon->screenX);
}

inline int CentreY(const GUI_DeploymentIcon* icon)
{
    return static_cast<int>(icon->screenY);
}

inline bool OverColumn(int x, int y)
{
    const GUI_DeploymentDetails* column = GUI_DeploymentDetails::GetOpen();
    return column && column->Contains(static_cast<float>(x), static_cast<float>(y));
}

// The target taken off the map by the route while the follower's column is
// open. The follower stands above the target, both inside the zone, with
// room in the zone below the follower for it to move down.
inline void Remove(Removal route, GUI_DeploymentIcon* follower, GUI_DeploymentIcon* target)
{
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), follower->GetShip());
    ASSERT_LT(follower->bottom, target->top);
    switch (route) {
    case Removal::MENU: {
        // The menu of a ship opens without selecting it: the column stays.
        RightClickAt(CentreX(target), CentreY(target));
        auto* menu = dynamic_cast<GUI_DeploymentIconRCMenu*>(GUI_RCMenuBase::GetOpen());
        ASSERT_NE(menu, nullptr) << "no ship menu";
        ASSERT_EQ(menu->GetIcon(), target);
        ClickCentre(menu->GetDeleteButton());
        break;
    }
    case Removal::DROPPED_OUTSIDE: {
        // Both selected, the follower last so its column shows; dragged by
        // the follower until the target stands past the zone's bottom edge.
        ClickAt(CentreX(target), CentreY(target));
        SetKey(SDL_SCANCODE_LCTRL, true);
        ClickAt(CentreX(follower), CentreY(follower));
        SetKey(SDL_SCANCODE_LCTRL, false);
        ASSERT_TRUE(follower->selected && target->selected);
        ASSERT_EQ(GUI_DeploymentDetails::GetShown(), follower->GetShip());
        const GRect& zone = GUI_DeploymentZone::GetInstance().GetScreenRect();
        const int by = zone.bottom - CentreY(target) + target->height;
        // A grid cell to spare: the follower snaps to the nearest.
        ASSERT_LT(CentreY(follower) + by + follower->height / 2 + 30, zone.bottom)
            << "no room for the follower to stay inside";
        const int fx = CentreX(follower), fy = CentreY(follower);
        SetMouseButton(fx, fy, true);
        for (int step = 1; step <= 4; ++step)
            MoveMouse(fx, fy + by * step / 4);
        SetMouseButton(fx, fy + by, false);
        break;
    }
    case Removal::DELETE_KEY: {
        // A rubber band pulled from beside the two, halfway down, up over
        // the follower (its column opens) and then down over the target
        // alone: the target is selected, the follower's column stays.
        const int ax = std::min(follower->left, target->left) - 8;
        const int ay = (CentreY(follower) + CentreY(target)) / 2;
        const int bx = std::max(follower->right, target->right) + 8;
        ASSERT_FALSE(OverColumn(ax, ay)) << "the band would start on the column";
        // Pressed on empty map: the selection (and the column) cleared.
        SetMouseButton(ax, ay, true);
        MoveMouse(bx, follower->top - 8);
        ASSERT_TRUE(follower->selected) << "the band missed the follower";
        ASSERT_EQ(GUI_DeploymentDetails::GetShown(), follower->GetShip());
        MoveMouse(bx, target->bottom + 8);
        SetMouseButton(bx, target->bottom + 8, false);
        ASSERT_TRUE(target->selected && !follower->selected);
        ASSERT_EQ(GUI_DeploymentDetails::GetShown(), follower->GetShip());
        PressKey(SDL_SCANCODE_DELETE);
        break;
    }
    }
    RunGameFrames(2);
}

// Lit text pixels of the picture inside the row's place.
inline int LitIn(const TextureData& shot, const GRect& place)
{
    return CountLit(shot, place.left, place.top, place.right, place.bottom, 200);
}

// The follower's order aimed at the target, shown in its column, and the
// target taken off by the route: the order leaves the record, its row
// leaves the column (as drawn), and a click where the row stood opens
// nothing and changes nothing.
inline void ExpectRowGoesWithTheTarget(const std::string& userDir, Removal route, GUI_DeploymentIcon* follower,
                                       GUI_DeploymentIcon* target, const std::string& behaviour)
{
    SCOPED_TRACE(std::string(Name(route)) + ", " + behaviour);
    SIM_DeployedShip* record = follower->GetShip();
    const SIM_ShipOrder* order = record->orders.GetOrder(behaviour);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->shipId, target->GetShip()->shipId);
    ClickAt(CentreX(follower), CentreY(follower));
    RunGameFrames(1);
    const GUI_BehaviourStrip* row = Row(behaviour);
    ASSERT_NE(row, nullptr) << "the order has no row";
    const GRect place{row->left, row->top, row->right, row->bottom};
    const int litBefore = LitIn(Screenshot(userDir), place);
    ASSERT_GT(litBefore, 30) << "the row's name is not drawn";

    ASSERT_NO_FATAL_FAILURE(Remove(route, follower, target));
    EXPECT_FALSE(record->orders.HasOrder(behaviour)) << "the order stayed in the record";
    ASSERT_EQ(GUI_DeploymentDetails::GetShown(), record) << "the follower's column closed";
    EXPECT_EQ(Row(behaviour), nullptr);
    const int litAfter = LitIn(Screenshot(userDir), place);
    EXPECT_LT(litAfter * 8, litBefore) << "the row of the order gone is still drawn (" << litAfter << " lit pixels, "
                                       << litBefore << " before)";

    const size_t orders = record->orders.Count();
    ClickAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    RunGameFrames(2);
    EXPECT_EQ(GUI_BehaviourEditor::GetOpen(), nullptr) << "a click where the row was opened an editor";
    EXPECT_EQ(GUI_BehaviourPicker::GetOpen(), nullptr);
    EXPECT_EQ(record->orders.Count(), orders);
    EXPECT_EQ(GUI_DeploymentDetails::GetShown(), record);
}

} // namespace order_column
