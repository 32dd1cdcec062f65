#pragma once
#include "engine/GLifetime.h"

#include <memory>
#include <string>
#include <vector>

class GUI_DeploymentIcon;
class GUI_Tooltip;
class GUI_WindowBase;
class SIM_BehaviourType;
class SIM_DeployedShip;

// The deployment screen's placement state that icons, menus and the screen
// share: whether the fleet changed since it was last saved or loaded, and
// the order waiting for the player to pick the ship it refers to. A pick is
// the same whether the order is new or already aimed at a ship (a re-pick):
// it waits until a ship is clicked, the map is clicked off every ship, or
// the order is gone from the ships it was started for (deleted, or those
// ships deselected or removed).
class GUI_DeploymentTools {
public:
    static GUI_DeploymentTools& GetInstance();
    GUI_DeploymentTools();
    ~GUI_DeploymentTools();

    // Gives the selected ships a group order ("ESCORT", "FORMATION",
    // "CO_OPERATIVE"); the first two then wait for their ship to be picked.
    // Nothing happens while a dialog holds the input.
    void ApplyGroupOrder(const std::string& orderName);
    // Aims the selected ships' waiting order at the target; false when the
    // target cannot be that order's ship (a squadron is no one's charge or
    // leader), and nothing changed.
    bool ApplyPick(SIM_DeployedShip* target);
    // The icon clicked while an order waits for its ship; ends the pick,
    // unless the ship cannot be picked: the pick then waits on, its prompt
    // saying why.
    void Pick(GUI_DeploymentIcon* icon);
    // Starts picking the ship for the order of that kind of the selected
    // ships that hold it, targeted or not.
    void StartPick(const SIM_BehaviourType* behaviour);
    bool IsPicking() const { return pickMode == 1; }
    // Why FIGHT is grey on either deployment screen for what the placing
    // tools hold (a battle started while an order waits for its ship would
    // lose the order unseen); null when nothing of theirs holds it.
    const char* FightWaitReason() const;
    // The screen other than the deployment screen whose FIGHT follows the
    // pick (the campaign deployment): told when a pick starts or ends, or
    // an order or ship changes. Null for none.
    using FightRefresh = void (*)();
    static void SetFightRefresh(FightRefresh refresh);
    // A click on the map while an order waits for its ship is the pick: the
    // ship under it, or off every ship the waiting order dropped. False (the
    // click is not taken) when no pick waits. Clicks anywhere else go where
    // they land, windows first, and the pick keeps waiting.
    bool TakeMapClick(float x, float y);
    // The pick is over, made or dropped: the lesson kept for it opens.
    void EndPick();
    // Leaving or entering the screen: the pick and its lesson are dropped.
    void CancelPick();
    // The lesson that follows an order: at once, or once the ship the order
    // waits for has been picked (a lesson's OK is never taken for the pick).
    void LaunchLessonAfterPick(const std::string& lesson);
    const std::string& GetLessonAfterPick() const { return m_lessonAfterPick; }
    // What the screen says while a pick waits: the order and what a click
    // on the map does.
    const GUI_Tooltip& GetPickPrompt() const { return *m_prompt; }

    // A real change of the fleet on the deployment screen (a ship placed,
    // moved, removed, renamed, resized or rotated, an order added, removed,
    // changed or aimed elsewhere): Back, Escape and Load ask before losing
    // it. Looking (selecting a ship, opening an editor, OK on what was
    // there) is no change.
    void MarkFleetChanged();

    bool fleetChanged = false;
    int pickMode = 0;
    const SIM_BehaviourType* pickBehaviour = nullptr;

private:
    friend void DrawDeploymentSelection(const GUI_WindowBase* mapWindow);
    void ShowPickPrompt();
    // A ship the pick was started for is still selected and still holds
    // the order.
    bool PickStillWanted() const;
    // The ships the pick was started for hold the order without a ship
    // (a click off every ship drops it) or aimed at one (the click keeps it).
    bool PickHasUntargeted() const;
    bool PickHasTargeted() const;

    std::string m_lessonAfterPick;
    std::unique_ptr<GUI_Tooltip> m_prompt;
    const SIM_BehaviourType* m_promptFor = nullptr;
    int m_promptLines = 0;
    bool m_refusedSquadron = false; // this pick's click on a squadron was refused
    bool m_clickRefused = false;    // the map click being handled was
    std::vector<GWatch<GUI_DeploymentIcon>> m_pickFor;
};

// While a pick waits: the lines from every selected ship to the pointer and,
// with the pointer on the map and nothing in front of it (another window, or
// a control of the map's own window), the prompt beside the pointer.
// `mapWindow` is the window the map is drawn in (null: the screen's own,
// beneath every window).
void DrawDeploymentSelection(const GUI_WindowBase* mapWindow = nullptr);
