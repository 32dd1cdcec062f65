/*
 * Shows a ship design's hull picture with one slot widget per hull slot, and handles module icons
 * dropped onto them, keeping the summary, the stats panel, the tooltips and the designer's
 * modified flag in step. At most one blueprint exists, held in a file-level pointer: Create
 * deletes the old one, the constructor registers the new one and the destructor clears it. Rebuild
 * points at a design, and BuildSlots turns the hull's slots into screen-placed widgets and refits
 * the design's modules. NoteModuleTakenUp must run when a drag starts, so that DropModule can tell
 * whether the drop changed anything. Draw cross-fades between the slot view and a hull-only view
 * over kFadeMs.
 */
#include "prep/GUI_ShipBlueprint.h"

#include "app/APP_UsageMetrics.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_WindowManager.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_DesignStats.h"
#include "prep/GUI_ModulePickerIcon.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummary.h"
#include "prep/GUI_ShipSlot.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <cmath>

namespace {
GUI_ShipBlueprint* g_blueprint = nullptr;
const char* const kEffectFile = "data/shaders/blueprint";
} // namespace

GUI_ShipBlueprint* GUI_ShipBlueprint::GetOpen()
{
    return g_blueprint;
}

GUI_ShipBlueprint* GUI_ShipBlueprint::Create(SIM_ShipDesign* design)
{
    // Deleting first clears g_blueprint through the destructor, and the constructor then points it
    // at the new blueprint.
    delete g_blueprint;
    auto* blueprint = new GUI_ShipBlueprint();
    blueprint->Rebuild(design);
    return blueprint;
}

GUI_ShipBlueprint::GUI_ShipBlueprint() : GUI_Dialog(false)
{
    // A panel of the designer's screen: Escape goes to the screen.
    closesOnEscape = false;
    g_blueprint = this;
    GUI_ShipDesignGUI& designer = GUI_ShipDesignGUI::GetInstance();
    const float screenH = designer.GetScreenHeight();
    // These defaults apply only when no summary is open; an open summary's rectangle wins, so the
    // blueprint sits directly under it at the same width.
    float l = designer.GetOriginX() + 440.0f;
    float r = l + static_cast<float>(GUI_ShipDesignSummary::kWidth);
    float t = designer.GetOriginY() + static_cast<float>(GUI_ShipDesignSummary::kHeight);
    if (const GUI_ShipDesignSummary* summary = GUI_ShipDesignSummary::GetOpen()) {
        l = static_cast<float>(summary->left);
        r = static_cast<float>(summary->right);
        t = static_cast<float>(summary->bottom);
    }
    // Summary and blueprint together span at most 768 pixels, and the blueprint stays above the
    // 45-pixel strip at the screen's foot; with the origin at 0 the bottom is 768, cut to 675 on a
    // 720-pixel screen.
    const float b = std::min(t + 768.0f - static_cast<float>(GUI_ShipDesignSummary::kHeight), screenH - 45.0f);
    SetRect(l, t, r, b);
    SetFrameTexture("border_depth.dds");
    GUI_WindowManager::GetInstance().BringToFront(this);
    m_inner = GRect{left + 8, top + 8, right - 8, bottom - 8};
    // The picture is square and 15 pixels smaller than the blueprint's shorter side; slot
    // positions are scaled by this same value.
    m_scale = static_cast<float>(std::min(width, height)) - 15.0f;
    m_background.SetTexture("blueprint_background.dds");
    m_background.SetSize(static_cast<float>(width - 12), static_cast<float>(height - 12));
    m_background.PlaceCentred(designer::RectCentreX(left, right), designer::RectCentreY(top, bottom));
    m_picture.SetSize(m_scale, m_scale);
    m_picture.PlaceCentred(designer::RectCentreX(left, right), designer::RectCentreY(top, bottom));

    m_modeButton = new GUI_IconButton(OnToggleView, 0, "modebutton.dds", "modebutton_h.dds");
    m_modeButton->SetTooltip(GetString("BLUEPRINT_MODE_TOOLTIP"));
    m_modeButton->SetRect(static_cast<float>(right - 44), static_cast<float>(top + 12), static_cast<float>(right - 12),
                          static_cast<float>(top + 44));
    AddButton(m_modeButton);
    // Only short screens get a stats toggle, because on tall screens the designer opens the stats
    // panel itself.
    if (screenH < static_cast<float>(GUI_ShipDesignGUI::kTallScreen)) {
        m_statsButton = new GUI_IconButton(OnToggleStats, 0, "statsbutton.dds", "statsbutton_h.dds");
        m_statsButton->SetTooltip(GetString("BLUEPRINT_STATS_TOOLTIP"));
        m_statsButton->SetRect(static_cast<float>(right - 76), static_cast<float>(top + 12),
                               static_cast<float>(right - 44), static_cast<float>(top + 44));
        AddButton(m_statsButton);
    }
    // Without shaders the picture is drawn plain; don't ask for the effect.
    if (D3DEngine::GetInstance().HasShaders())
        m_effect.Load(kEffectFile);
    SetName("SHIPDESIGN_BLUEPRINT");
    m_clock.Start();
}

GUI_ShipBlueprint::~GUI_ShipBlueprint()
{
    if (g_blueprint == this)
        g_blueprint = nullptr;
    m_effect.Release();
}

void GUI_ShipBlueprint::OnToggleView(std::intptr_t)
{
    if (g_blueprint)
        g_blueprint->ToggleView();
}

void GUI_ShipBlueprint::OnToggleStats(std::intptr_t)
{
    GUI_DesignStats::Toggle();
}

void GUI_ShipBlueprint::ToggleView()
{
    // From the slot view it starts fading to the hull; from any other mode, mid-fade included, it
    // fades back to the slots. The clock restarts so the fade begins at zero.
    m_viewMode = m_viewMode == SLOT_VIEW ? FADING_TO_HULL : FADING_TO_SLOTS;
    m_clock.Start();
}

void GUI_ShipBlueprint::Rebuild(SIM_ShipDesign* design)
{
    m_design = design;
    // Without a hull the old picture texture stays, and BuildSlots clears the slots and stops.
    if (design && design->GetHull())
        m_picture.SetTexture(design->GetHull()->GetSprite());
    BuildSlots();
}

GUI_ShipSlot* GUI_ShipBlueprint::FindSlot(int hullSlotIndex) const
{
    for (GUI_ShipSlot* slot : m_slots) {
        if (slot->GetIndex() == hullSlotIndex)
            return slot;
    }
    return nullptr;
}

// Slots are created in the hull's slot order, which Fitted relies on, and the design's fitted
// modules are then matched to them by hull slot index.
void GUI_ShipBlueprint::BuildSlots()
{
    for (GUI_ShipSlot* slot : m_slots)
        delete slot;
    m_slots.clear();
    QLM_ASSERT(m_design != nullptr && m_design->GetHull() != nullptr);
    if (!m_design || !m_design->GetHull())
        return;
    const SIM_ShipHull& hull = *m_design->GetHull();
    m_bonusTexts.clear();
    for (const SIM_ShipHull::Bonus& bonus : hull.GetBonuses())
        m_bonusTexts.push_back(hull.GetBonusDescription(bonus));

    // Hull coordinates are in units of the hull's width around the picture's centre, and the clamp
    // to 1 avoids dividing by zero; with width 200 and scale 500, an x of 100 lands 250 pixels
    // right of centre.
    const float w = std::max(1.0f, hull.GetWidth());
    const float cx = designer::RectCentreX(left, right);
    const float cy = designer::RectCentreY(top, bottom);
    auto toScreen = [&](float x, float y) { return GUI_ShipSlot::ScreenPoint{cx + x / w * m_scale, cy + y / w * m_scale}; };
    for (const SIM_ShipHull::Slot& hullSlot : hull.GetSlots()) {
        std::vector<GUI_ShipSlot::ScreenPoint> points;
        for (const SIM_ShipHull::Point& p : hullSlot.turretPoints)
            points.push_back(toScreen(p.x, p.y));
        auto* slot = new GUI_ShipSlot(this, hullSlot, toScreen(hullSlot.x, hullSlot.y), std::move(points));
        m_slots.push_back(slot);
        AddChild(slot);
    }
    for (const SIM_ShipDesign::FittedModule& fitted : m_design->GetModules()) {
        GUI_ShipSlot* slot = FindSlot(fitted.slotIndex);
        QLM_ASSERT(slot != nullptr);
        // A module that names a slot the hull lacks, or that has no type, is skipped.
        if (slot && fitted.moduleType)
            FitModuleToSlot(slot, fitted.moduleType);
    }
}

// A null type empties the slot, and only then does this method recalculate the summary and stats;
// callers that place a module recalculate themselves. Every tooltip is refreshed because stacking
// changes the effectiveness shown on other slots of the same class.
void GUI_ShipBlueprint::FitModuleToSlot(GUI_ShipSlot* slot, SIM_ShipModuleType* type)
{
    if (!slot)
        return;
    slot->SetModule(type, m_design ? m_design->GetHull() : nullptr, m_scale);
    if (type == nullptr) {
        slot->DeleteTooltip();
        GUI_ShipDesignSummary::RecalculateDesign();
        GUI_DesignStats::RefreshOpen();
    }
    RefreshTooltips();
}

float GUI_ShipBlueprint::StackedEffectiveness(const SIM_ShipModuleType* type) const
{
    if (type == nullptr)
        return 1.0f;
    const float s = type->GetStackEffectiveness();
    if (s >= 1.0f)
        return 1.0f;
    // n counts every slot holding the same module class, the module's own slot included; with s at
    // 0.8 and three fitted, the result is 0.8 squared, 0.64, shown as 64.00%.
    int n = 0;
    for (const GUI_ShipSlot* slot : m_slots) {
        if (slot->GetModule() && slot->GetModule()->GetClassName() == type->GetClassName())
            ++n;
    }
    return n <= 1 ? 1.0f : std::pow(s, static_cast<float>(n - 1));
}

std::string GUI_ShipBlueprint::EffectivenessText(const SIM_ShipModuleType* type) const
{
    // type must not be null; RefreshTooltips calls this only for slots that hold a module.
    return StrFormat("%s [%.2f%% %s]", GetString(type->GetGuiName().c_str()),
                     static_cast<double>(StackedEffectiveness(type) * 100.0f),
                     GetString("BLUEPRINT_TOOLTIP_EFFECTIVENESS"));
}

void GUI_ShipBlueprint::RefreshTooltips()
{
    for (GUI_ShipSlot* slot : m_slots) {
        if (slot->GetModule())
            slot->SetTooltipText(EffectivenessText(slot->GetModule()));
        else
            slot->DeleteTooltip();
    }
}

bool GUI_ShipBlueprint::HasEmptySlot() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const GUI_ShipSlot* s) { return s->GetModule() == nullptr; });
}

void GUI_ShipBlueprint::RefreshHighlights()
{
    const GUI_ModulePickerIcon* dragged = GUI_ModulePickerIcon::GetDragged();
    for (GUI_ShipSlot* slot : m_slots)
        slot->incompatible = (dragged && dragged->IsTurret() && !slot->IsTurretSlot()) ? 1 : 0;
}

std::vector<const SIM_ShipModuleType*> GUI_ShipBlueprint::Fitted() const
{
    std::vector<const SIM_ShipModuleType*> fitted;
    fitted.reserve(m_slots.size());
    for (const GUI_ShipSlot* slot : m_slots)
        fitted.push_back(slot->GetModule());
    return fitted;
}

void GUI_ShipBlueprint::NoteModuleTakenUp()
{
    m_fittedAtTakeUp = Fitted();
}

void GUI_ShipBlueprint::DropModule(GUI_ModulePickerIcon* icon)
{
    // A drop that carries no module type only clears the highlights.
    if (!icon || !icon->GetModuleType()) {
        RefreshHighlights();
        return;
    }
    SIM_ShipModuleType* type = icon->GetModuleType();
    const CInput& input = CInput::GetInstance();
    GUI_ShipSlot* target = nullptr;
    GUI_ShipSlot* nearest = nullptr;
    float best = 9999.0f;
    // The slot under the pointer wins at once. Otherwise the snap candidate is the slot closest to
    // the icon that accepts the type, measured from the icon's centre to the slot's centre.
    for (GUI_ShipSlot* slot : m_slots) {
        if (slot->Contains(input.GetMouseX(), input.GetMouseY())) {
            target = slot;
            break;
        }
        if (slot->Accepts(type)) {
            const float dx = icon->CentreX() - slot->GetCentreX();
            const float dy = icon->CentreY() - slot->GetCentreY();
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                nearest = slot;
            }
        }
    }
    APP_UsageMetrics& metrics = APP_UsageMetrics::GetInstance();
    if (target) {
        // A refused drop plays the error sound and puts the module back in the slot it came from;
        // a module dragged from the picker has no source slot and is not fitted anywhere.
        if (!target->Accepts(type)) {
            designer::PlaySound(designer::kSoundError);
            if (GUI_ShipSlot* source = FindSlot(icon->GetSourceSlot())) {
                FitModuleToSlot(source, type);
                GUI_ShipDesignSummary::RecalculateDesign();
                GUI_DesignStats::RefreshOpen();
            }
            metrics.AddEventCount("modulebaddrop", 1);
        } else {
            PlaceModule(icon, target);
            metrics.AddEventCount("modulegooddrop", 1);
        }
    } else if (nearest && nearest->GetModule() == nullptr && best < kSnapDistance) {
        PlaceModule(icon, nearest);
    }
    RefreshHighlights();
    // A module let go where it was taken up (or on a slot holding the same
    // type) leaves the design as its file has it: nothing to ask about.
    if (Fitted() != m_fittedAtTakeUp)
        GUI_ShipDesignGUI::GetInstance().SetModified(true);
}

void GUI_ShipBlueprint::PlaceModule(GUI_ModulePickerIcon* icon, GUI_ShipSlot* target)
{
    SIM_ShipModuleType* type = icon->GetModuleType();
    GUI_ShipSlot* source = FindSlot(icon->GetSourceSlot());
    // When the module came from another slot and the target is occupied, the two swap if the
    // source accepts the displaced module; otherwise the displaced module is overwritten.
    if (source && source != target && target->GetModule()) {
        SIM_ShipModuleType* displaced = target->GetModule();
        if (source->Accepts(displaced))
            FitModuleToSlot(source, displaced);
    }
    FitModuleToSlot(target, type);
    designer::PlaySound(designer::kSoundAccepted);
    GUI_ShipDesignSummary::RecalculateDesign();
    GUI_DesignStats::RefreshOpen();
    // A module whose stacking lowers effectiveness opens the tutorial that explains it.
    if (type->GetStackEffectiveness() < 1.0f)
        GUI_Tutorial::GetInstance().LaunchTutorial("MODULEEFFECTIVENESS");
}

void GUI_ShipBlueprint::DrawSlotView()
{
    // The background is resized to the inner rectangle on every draw, overriding the size set in
    // the constructor.
    m_background.SetSize(static_cast<float>(m_inner.Width()), static_cast<float>(m_inner.Height()));
    m_background.PlaceCentred(designer::RectCentreX(m_inner.left, m_inner.right),
                              designer::RectCentreY(m_inner.top, m_inner.bottom));
    m_background.Draw();
    m_picture.SetColour(0xFFFFFFFFu);
    // When Begin reports false, the picture is drawn plain and End is skipped.
    const bool shaded = m_effect.Begin();
    m_picture.Draw();
    if (shaded)
        m_effect.End();
    // Each hull bonus line is written 18 pixels below the previous one, in half-transparent white.
    float y = static_cast<float>(m_inner.top + 5);
    for (const std::string& text : m_bonusTexts) {
        designer::DrawText(text, static_cast<float>(m_inner.left + 5), y, 0x80FFFFFFu);
        y += 18.0f;
    }
}

void GUI_ShipBlueprint::Draw()
{
    if (!visible)
        return;
    DrawNamedFrame("border_depth.dds", kCornerSize, 1.0f, static_cast<float>(left), static_cast<float>(top),
                   static_cast<float>(right), static_cast<float>(bottom));
    m_clock.Update();
    // Fade progress runs from 0 to 1 over kFadeMs from the last ToggleView; 125 ms in gives 0.5.
    const float t = std::clamp(static_cast<float>(m_clock.GetTotalMs() / kFadeMs), 0.0f, 1.0f);
    switch (m_viewMode) {
    case SLOT_VIEW:
        m_viewAlpha = 0.0f;
        DrawSlotView();
        break;
    case FADING_TO_HULL:
        DrawSlotView();
        m_viewAlpha = t;
        if (t >= 1.0f)
            m_viewMode = HULL_VIEW;
        break;
    // The hull view skips the slot view entirely, and the overlay below covers the whole inner
    // area.
    case HULL_VIEW:
        m_viewAlpha = 1.0f;
        break;
    // This case is FADING_TO_SLOTS: the overlay's alpha falls back to zero, after which the mode
    // returns to the slot view.
    default:
        DrawSlotView();
        m_viewAlpha = 1.0f - t;
        if (t >= 1.0f)
            m_viewMode = SLOT_VIEW;
        break;
    }
    // Slots draw before the overlay, so a fade dims them beneath it.
    DrawChildren();
    if (m_viewAlpha > 0.0f) {
        // An alpha of 0.5 gives lround(127.5) = 128; the fill is black with that value in its top
        // byte, and the picture and turrets are drawn with the same value.
        const auto a = static_cast<uint8_t>(std::lround(m_viewAlpha * 255.0f));
        D3DEngine::GetInstance().FillRect(m_inner, static_cast<uint32_t>(a) << 24);
        m_picture.SetColour(a, 255, 255, 255);
        m_picture.Draw();
        for (GUI_ShipSlot* slot : m_slots)
            slot->DrawTurrets(a);
    }
    // Buttons draw last, so the mode button stays visible and usable above the overlay.
    DrawButtons();
}
