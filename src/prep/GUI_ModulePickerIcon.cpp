/*
 * Each icon shows one module type in the picker grid, and a separate icon made by StartDragging
 * follows the pointer while a module is carried. A click on an unlocked grid icon creates that
 * drag copy unless one already exists, records it in the file-wide g_dragged and hands it to the
 * cursor and the window manager. Draw and OnDragEnd keep the copy under the pointer at its grab
 * offset. When the drag ends, the copy clears g_dragged, is passed to the open blueprint's
 * DropModule, hidden and queued for deletion. g_lastHovered keeps the hover sound from repeating
 * every frame while the pointer rests on one icon.
 */
#include "prep/GUI_ModulePickerIcon.h"

#include "app/APP_UsageMetrics.h"
#include "engine/CInput.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_ModuleDetails.h"
#include "prep/GUI_ShipBlueprint.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/SIM_Unlockable.h"

#include <algorithm>

namespace {
// The one drag copy in flight, or null. StartDragging sets it, and OnDragEnd or the copy's
// destructor clears it.
GUI_ModulePickerIcon* g_dragged = nullptr;
// The grid icon the hover sound last played for. It is compared by address only.
const GUI_ModulePickerIcon* g_lastHovered = nullptr;
} // namespace

GUI_ModulePickerIcon::GUI_ModulePickerIcon()
{
    m_lock.SetTexture("module_locked.dds");
    m_lock.SetSize(24.0f, 24.0f);
    swallowsClicks = false;
    raisesOnClick = false;
}

GUI_ModulePickerIcon::~GUI_ModulePickerIcon()
{
    // The icon owns its tooltip, and SetModuleType replaces it the same way.
    delete m_tooltip;
    // Clearing both globals keeps GetDragged and the hover check from holding a destroyed icon.
    if (g_dragged == this)
        g_dragged = nullptr;
    if (g_lastHovered == this)
        g_lastHovered = nullptr;
}

GUI_ModulePickerIcon* GUI_ModulePickerIcon::GetDragged()
{
    return g_dragged;
}

void GUI_ModulePickerIcon::SetModuleType(SIM_ShipModuleType* type, bool growIn)
{
    QLM_ASSERT(type != nullptr);
    m_type = type;
    // With assertions compiled out, a null type still returns here, and the sprites and tooltip
    // stay as they were.
    if (!type)
        return;
    const SIM_ShipDesign* design = GUI_ShipDesignGUI::GetInstance().GetDesign();
    // The icon image depends on the open design's hull when there is one.
    designer::SetModuleIcon(m_icon, type, design ? design->GetHull() : nullptr);
    // Locked only when the type has an unlockable entry and that entry reports locked. A type with
    // no entry counts as unlocked.
    m_locked = type->GetUnlockable() && type->GetUnlockable()->IsLocked();
    // Deleting first means a repeated call replaces the previous tooltip rather than keeping two.
    delete m_tooltip;
    // A locked icon gets the generic locked text instead of the module name, and its three sprites
    // are recoloured.
    if (m_locked) {
        m_tooltip = new GUI_Tooltip(GetString("LOCKED_MODULE_TOOLTIP"), 60);
        m_icon.SetColour(0x20FFFFFFu);
        m_lock.SetColour(0x40FFFFFFu);
        m_frame.SetColour(0x20FFFFFFu);
    } else {
        m_tooltip = new GUI_Tooltip(GetString(type->GetGuiName().c_str()), 60);
        m_icon.SetColour(0xFFFFFFFFu);
    }
    // Turret slots use the hex frame, and in Draw they get a larger frame with a smaller icon.
    m_turret = type->GetSlotType() == SIM_ShipModuleType::TURRET;
    m_frame.SetTexture(m_turret ? "hex_box.dds" : "square_box.dds");
    m_growIn = growIn;
    // The grow timer drives the icon's scale from 0 to full over kGrowMs in Draw.
    if (growIn)
        m_growTimer.Start();
}

// sourceSlot is the hull slot the module came out of, or kNoSourceSlot when it comes from the
// grid.
GUI_ModulePickerIcon* GUI_ModulePickerIcon::StartDragging(SIM_ShipModuleType* type, int sourceSlot, int l, int t,
                                                          int r, int b)
{
    auto* icon = new GUI_ModulePickerIcon();
    icon->SetModuleType(type, false);
    icon->SetRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b));
    icon->m_isDragCopy = true;
    icon->m_sourceSlot = sourceSlot;
    icon->claimsMouse = false;
    const CInput& input = CInput::GetInstance();
    // Grab offset: a pointer at (130, 85) on a rect starting at (100, 60) gives (30, 25), so
    // FollowMouse keeps that point of the icon under the pointer.
    icon->m_grabX = input.GetMouseX() - static_cast<float>(l);
    icon->m_grabY = input.GetMouseY() - static_cast<float>(t);
    g_dragged = icon;
    GUI_Cursor::GetInstance().SetDraggedWindow(icon);
    GUI_WindowManager::GetInstance().AddWindow(icon);
    // The open blueprint is told a module was picked up. With none open, the drag still goes
    // ahead.
    if (GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen())
        blueprint->NoteModuleTakenUp();
    return icon;
}

bool GUI_ModulePickerIcon::OnLeftClick(float x, float y)
{
    // Locked icons, the drag copy itself and clicks outside the rect go unhandled.
    if (m_locked || m_isDragCopy || !m_type || !Contains(x, y))
        return false;
    // Only one copy can be in flight. A click while one exists still plays the sound and selects
    // the module in the details panel.
    if (g_dragged == nullptr) {
        StartDragging(m_type, kNoSourceSlot, left, top, right, bottom);
        if (GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen())
            blueprint->RefreshHighlights();
    }
    designer::PlaySound(designer::kSoundButton);
    if (GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen())
        details->SetModule(m_type);
    APP_UsageMetrics& metrics = APP_UsageMetrics::GetInstance();
    metrics.AddEventCount("modpickiconclick", 1);
    // The comparison tutorial is launched on every click from the ninth on, until a stat
    // comparison has been opened; that window adds to the "modstatcompare" count.
    if (metrics.GetEventCount("modpickiconclick") > 8 && metrics.GetEventCount("modstatcompare") == 0)
        GUI_Tutorial::GetInstance().LaunchTutorial("MODULE_STAT_COMPARE");
    return true;
}

void GUI_ModulePickerIcon::FollowMouse()
{
    // The copy stands where it was grabbed, under the pointer.
    const CInput& input = CInput::GetInstance();
    // Width and height are read before left and top move, so the size is kept across the move.
    const int w = width, h = height;
    left = static_cast<int>(input.GetMouseX() - m_grabX);
    top = static_cast<int>(input.GetMouseY() - m_grabY);
    right = left + w;
    bottom = top + h;
}

void GUI_ModulePickerIcon::OnDragEnd()
{
    if (g_dragged == this)
        g_dragged = nullptr;
    // Dropped where it was let go, drawn there or not (a press that came
    // before the frame ends the drag at once).
    if (m_isDragCopy)
        FollowMouse();
    if (GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen())
        blueprint->DropModule(this);
    // Hidden at once, so it is not drawn again before the window manager deletes it.
    visible = false;
    GUI_WindowManager::GetInstance().QueueDelete(this);
}

void GUI_ModulePickerIcon::Update()
{
    // The hand cursor and tooltip timing apply only to unlocked grid icons under the pointer.
    if (!m_locked && !m_isDragCopy && HasPointer()) {
        GUI_Cursor::GetInstance().SetHand();
        if (m_tooltip)
            m_tooltip->CheckShowTime(*this);
    }
    if (!m_isDragCopy)
        GUI_WindowBase::Update();
}

void GUI_ModulePickerIcon::Draw()
{
    if (!visible || !m_type)
        return;
    if (m_isDragCopy)
        FollowMouse();
    const bool over = m_isDragCopy ? IsMouseOver() : HasPointer();
    if (!m_locked) {
        const GUI_ModuleDetails* details = GUI_ModuleDetails::GetOpen();
        // Frame colour by priority: first the drag copy or the module shown in the details panel,
        // then hover, then the default.
        uint32_t colour = 0x80FFFFFFu;
        if (m_isDragCopy || (details && details->GetModule() == m_type))
            colour = 0xFFFFFFFFu;
        else if (over)
            colour = 0xDEFFFFFFu;
        m_frame.SetColour(colour);
        // The sound plays once when the pointer enters a new grid icon, not on every frame it
        // stays there.
        if (!m_isDragCopy && over && g_lastHovered != this) {
            g_lastHovered = this;
            designer::PlaySound(designer::kSoundButton);
        }
    }
    float t = 1.0f;
    if (m_growIn) {
        m_growTimer.Update();
        // t is elapsed time over kGrowMs, clamped to 0..1. At 100 ms, t is 0.5, so a 64-pixel
        // square icon draws at (64-8)*0.5 = 28.
        t = std::clamp(static_cast<float>(m_growTimer.GetTotalMs() / kGrowMs), 0.0f, 1.0f);
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float cx = CentreX();
    const float cy = CentreY();
    // A turret frame is 6 px larger than the rect and its icon 12 px smaller. Other frames are 2
    // px smaller and their icons 8 px smaller, all centred on the rect.
    if (m_turret) {
        m_frame.SetSize(w + 6.0f, h + 6.0f);
        m_icon.SetSize((w - 12.0f) * t, (h - 12.0f) * t);
    } else {
        m_frame.SetSize(w - 2.0f, h - 2.0f);
        m_icon.SetSize((w - 8.0f) * t, (h - 8.0f) * t);
    }
    m_frame.PlaceCentred(cx, cy);
    m_frame.Draw();
    m_icon.PlaceCentred(cx, cy);
    m_icon.Draw();
    if (m_locked) {
        // The lock badge sits 18 px left of and 20 px above the bottom-right corner.
        m_lock.PlaceCentred(static_cast<float>(right - 18), static_cast<float>(bottom - 20));
        m_lock.Draw();
    }
    if (m_tooltip && !m_isDragCopy)
        m_tooltip->Draw();
}
