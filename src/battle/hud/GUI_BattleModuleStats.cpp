/*
 * Opens and draws the one window of a weapon's battle figures, placed against the ship inspector.
 * Open makes sure the inspector is up first, because the constructor takes its rect from the
 * inspector's. The constructor then fits the module's name, registers the window and installs the
 * simulation's change callback. OnModuleChanged passes a change on only to the open window showing
 * that module. UpdateTexts turns the module's statistics into the five value strings that Draw
 * prints beside their labels, shifted down by the name's extra lines.
 */
#include "battle/hud/GUI_BattleModuleStats.h"

#include "battle/hud/HudWindow.h"
#include "app/APP_UsageMetrics.h"
#include "battle/hud/GUI_ShipInspector.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ModuleStatsSink.h"
#include "sim/SIM_ShipModuleType.h"
#include "sim/modules/SIM_ShipModule.h"

namespace {
constexpr float kFrameCorner = 32.0f;
constexpr float kFontSize = 16.0f;
const char* const kLabelKeys[GUI_BattleModuleStats::kRows] = {
    "MODSTATS_SHOTSFIRED", "MODSTATS_SHOTSHIT", "MODSTATS_SHLDDMG", "MODSTATS_ARMORDMG", "MODSTATS_HULLDMG",
};
const int kRowOffsets[GUI_BattleModuleStats::kRows] = {19, 36, 53, 70, 87};
} // namespace

void GUI_BattleModuleStats::Open(SIM_ShipModule* module)
{
    // Close runs before the null check, so even a null module closes the open window.
    Close();
    QLM_ASSERT(module != nullptr);
    if (!module)
        return;
    if (!GUI_ShipInspector::GetOpen())
        GUI_ShipInspector::Open(module->GetShip());
    // The inspector may still be closed here; no window opens then, since its place comes from the
    // inspector's edges.
    if (!GUI_ShipInspector::GetOpen())
        return;
    APP_UsageMetrics::GetInstance().SetEventFlag("battlemodulestats");
    // The pointer is not kept: the constructor adds the window to the window manager.
    new GUI_BattleModuleStats(module);
}

GUI_BattleModuleStats::GUI_BattleModuleStats(SIM_ShipModule* module)
    : m_module(module), m_ship(module ? module->GetShip() : nullptr)
{
    raisesOnClick = false;
    Follow(m_ship);

    // The module's name is content: it wraps, and the window grows upwards a
    // line for each line past the first, its figures below the name.
    LibText& text = LibText::GetInstance();
    const SIM_ShipModuleType* type = module ? module->GetType() : nullptr;
    m_title = type ? GetString(type->GetGuiName().c_str()) : "";
    if (text.IsInitialised()) {
        text.SetFont("zekton16.dds", kFontSize);
        const int room = kWidth - 20;
        m_title = text.FitText(m_title, room, kMaxTitleLines);
        // Wrapped height less one line's height: a name that fits on one line gives 0, and the
        // rows stay at their kRowOffsets.
        m_titleExtra = text.GetWrappedTextHeight(m_title, room) - text.GetWrappedTextHeight("M", room);
    }
    const GUI_ShipInspector* inspector = GUI_ShipInspector::GetOpen();
    // Right edge on the inspector's left edge, bottom level with its bottom, top raised by the
    // name's extra lines.
    if (inspector)
        SetRect(static_cast<float>(inspector->left - kWidth), static_cast<float>(inspector->top - m_titleExtra),
                static_cast<float>(inspector->left), static_cast<float>(inspector->bottom));
    m_inner = GRect{left + 5, top + 5, right - 5, bottom - 5};
    GUI_WindowManager::GetInstance().AddWindow(this);
    // Installed by the first window; it only ever talks to the open one.
    SIM_ModuleStatsSink::Set(&GUI_BattleModuleStats::OnModuleChanged);
    for (int i = 0; i < kRows; ++i)
        m_labels[i] = GetString(kLabelKeys[i]);
    // Placed only once the rect is final, so the background matches the window's size.
    PlaceBoxBackground(m_background, *this);
    // Filled at once, so the first Draw already shows figures.
    UpdateTexts();
}

GUI_BattleModuleStats::~GUI_BattleModuleStats() = default;

void GUI_BattleModuleStats::OnModuleChanged(const SIM_ShipModule* module)
{
    GUI_BattleModuleStats* open = GetOpen();
    // Matched by pointer. A window whose ship is gone has a null GetModule, so it matches no
    // module.
    if (open && module && open->GetModule() == module)
        open->UpdateTexts();
}

void GUI_BattleModuleStats::FormatValues(const SIM_ModuleStatistics& stats, std::string (&values)[kRows])
{
    values[0] = StrFormat("%d", stats.shotsFired);
    // The share is computed only when a shot was fired, so there is no division by zero. For
    // example, 1 hit of 3 shots reads "1 (33%)".
    if (stats.shotsFired > 0)
        values[1] = StrFormat("%d (%.0f%%)", stats.shotsHit,
                              static_cast<double>(stats.shotsHit) / static_cast<double>(stats.shotsFired) * 100.0);
    else
        values[1] = "0";
    // Damage figures are truncated to whole numbers.
    values[2] = StrFormat("%d", static_cast<int>(stats.damage[SIM_ModuleStatistics::DAMAGE_SHIELD]));
    values[3] = StrFormat("%d", static_cast<int>(stats.damage[SIM_ModuleStatistics::DAMAGE_ARMOUR]));
    values[4] = StrFormat("%d", static_cast<int>(stats.damage[SIM_ModuleStatistics::DAMAGE_HULL]));
}

void GUI_BattleModuleStats::UpdateTexts()
{
    // Counts every refresh, including those that found no module.
    ++m_updates;
    const SIM_ShipModule* module = GetModule();
    // A gone ship, or a module with no statistics record, shows "0" in every row.
    if (!module || !module->statistics) {
        for (std::string& value : m_values)
            value = "0";
        return;
    }
    FormatValues(*module->statistics, m_values);
}

void GUI_BattleModuleStats::Draw()
{
    if (!visible)
        return;
    DrawHudPanel(*this, m_background, kFrameCorner, m_inner, kFrameCorner, m_lines);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    const auto il = static_cast<float>(m_inner.left), it = static_cast<float>(m_inner.top);
    text.SetText(TEXT_ALIGN_LEFT, m_title, il + 5.0f, it, 0xFFFFFFFFu, 0.0f);
    for (int i = 0; i < kRows; ++i) {
        // Rows stand 17 pixels apart below the name, lowered by the height of its extra lines.
        const float y = it + static_cast<float>(m_titleExtra + kRowOffsets[i]);
        text.SetText(TEXT_ALIGN_LEFT, m_labels[i], il + 5.0f, y, 0xFFFFFFFFu, 0.0f);
        // Values are right-aligned in a 295-wide box that starts 300 left of the inner right edge,
        // so each ends 5 short of it.
        text.SetText(TEXT_ALIGN_RIGHT, m_values[i], static_cast<float>(m_inner.right - 300), y, 0xFFFFFFFFu, 295.0f);
    }
    text.Render(-1);
}
