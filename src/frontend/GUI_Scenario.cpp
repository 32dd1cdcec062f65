/*
 * Draws and runs one row of the scenario list. Each row caches its scenario's display name and
 * whether the high scores mark it available, and owns two tooltips: one for the type icon and one
 * for the row. Animate starts a WAITING, GROWING, SHOWN sequence timed on the clock given to
 * SetClock. Draw advances the state, and DrawRow draws the row clipped to the swept width. Update
 * clears hover each frame and sets it again for an available row under the pointer that is not
 * already in the details panel. A click opens GUI_ScenarioDetails. A file-level pointer to the
 * last hovered row makes the hover sound play once per entry.
 */
#include "frontend/GUI_Scenario.h"

#include "app/GUI_Sounds.h"
#include "engine/CInput.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "frontend/GUI_MenuChrome.h"
#include "frontend/GUI_ScenarioDetails.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_HighScores.h"
#include "sim/SIM_Scenario.h"

#include <algorithm>

namespace {
// Cleared by the destructor of the row it points to.
const GUI_Scenario* g_lastHovered = nullptr;
const IClock* g_clock = nullptr;
} // namespace

void GUI_Scenario::SetClock(const IClock* clock)
{
    g_clock = clock;
}

const GUI_Scenario* GUI_Scenario::GetLastHovered()
{
    return g_lastHovered;
}

// Availability is read once here, so a row shows a later unlock only after it is rebuilt.
GUI_Scenario::GUI_Scenario(SIM_Scenario* scenario)
    : m_scenario(scenario), m_name(GetString(scenario->GetGuiName().c_str())),
      m_available(SIM_HighScores::GetInstance().IsScenarioAvailable(scenario->GetName())), m_timer(g_clock)
{
    SetSize(415.0f, 30.0f);
    SetName("scenario_" + scenario->GetName());
    const bool survival = scenario->GetType() == SIM_Scenario::SURVIVAL;
    // Drawn by the row rather than as a button: a click on it is the row's,
    // and so are the hand and the hover sound.
    m_typeIcon.SetTexture(survival ? "scenario_survival.dds" : "scenario_skirmish.dds");
    // The icon's tooltip uses the button delay; the row's tooltip uses 30.
    m_typeTooltip = new GUI_Tooltip(GetString(survival ? "SCENARIO_TYPE_SURVIVAL" : "SCENARIO_TYPE_SKIRMISH"),
                                    GUI_ButtonBase::kTooltipDelay);
    m_tooltip =
        new GUI_Tooltip(m_available ? std::string(GetString("SCENARIO_UNLOCKED_TOOLTIP")) : LockedText(*scenario), 30);
    raisesOnClick = false;
}

std::string GUI_Scenario::LockedText(const SIM_Scenario& scenario)
{
    // Only an Easy win opens what waits on a battle: the tooltip names both.
    const std::string after = scenario.GetUnlockedAfter();
    // If no loaded scenario has the name the locked row waits on, the tooltip shows that name raw
    // with control characters escaped.
    const SIM_Scenario* before = SIM_Scenario::FindByName(after);
    std::string text = GetString("SCENARIO_LOCKED_TOOLTIP");
    ReplaceSubstring(text, "<SCENARIO>",
                     before ? std::string(GetString(before->GetGuiName().c_str())) : EscapeControlCharacters(after));
    return text;
}

GUI_Scenario::~GUI_Scenario()
{
    if (g_lastHovered == this)
        g_lastHovered = nullptr;
    // The row owns both tooltips.
    delete m_typeTooltip;
    delete m_tooltip;
}

void GUI_Scenario::Animate(float delayMs)
{
    // The timer restarts so the delay counts from now. Rows that are never animated keep the
    // default SHOWN state and appear at once.
    m_delay = delayMs;
    m_state = WAITING;
    m_timer.Start();
}

bool GUI_Scenario::OnLeftClick(float x, float y)
{
    // A row that has not appeared yet is not there to be clicked.
    if (m_state == WAITING || !Contains(x, y))
        return false;
    // A locked row beeps with sound 5 and still consumes the click.
    if (!m_available) {
        GUI_MenuChrome::PlaySound(5);
        return true;
    }
    if (IsShownInDetails())
        return true; // already open beside the list
    GUI_MenuChrome::PlaySound(0);
    GUI_ScenarioDetails::Open(m_scenario);
    return true;
}

bool GUI_Scenario::IsShownInDetails() const
{
    const GUI_ScenarioDetails* details = GUI_ScenarioDetails::GetOpen();
    return details && details->GetScenario() == m_scenario;
}

void GUI_Scenario::ClearHover()
{
    m_hovered = false;
    m_typeTooltip->visibility = 0.0f;
    m_tooltip->visibility = 0.0f;
}

void GUI_Scenario::Update()
{
    // Hover and both tooltip visibilities reset every frame and come back only if still earned. A
    // waiting row stays cleared.
    ClearHover();
    if (m_state == WAITING)
        return;
    const bool inside = HasPointer();
    // Hover, the sound and the hand cursor need an available row that is not already in the
    // details. The tooltips below are checked for any row under the pointer, so locked rows still
    // explain themselves.
    if (inside && m_available && !IsShownInDetails()) {
        m_hovered = true;
        if (g_lastHovered != this) {
            g_lastHovered = this;
            GUI_MenuChrome::PlaySound(2);
        }
        GUI_Cursor::GetInstance().SetHand();
    }
    if (inside) {
        const CInput& input = CInput::GetInstance();
        // m_iconBox is placed by DrawRow, only when more than 30 pixels of the row are visible.
        if (m_iconBox.Contains(input.GetMouseX(), input.GetMouseY()))
            m_typeTooltip->CheckShowTime(*this);
        m_tooltip->CheckShowTime(*this);
    }
    GUI_WindowBase::Update();
}

void GUI_Scenario::DrawRow(float fraction)
{
    // For example, width 415 at fraction 0.5 gives 207 visible pixels.
    m_visibleWidth = static_cast<int>(static_cast<float>(width) * fraction);
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    const float r = l + static_cast<float>(m_visibleWidth), b = static_cast<float>(bottom);
    DrawListRow(IsShownInDetails(), m_state == SHOWN && m_hovered, 0.2f, l, t, r, b);
    const float cy = static_cast<float>((top + bottom) / 2);
    if (m_visibleWidth > 30) {
        m_iconBox.SetRect(l + 8.0f, cy - 8.0f, l + 24.0f, cy + 8.0f);
        m_typeIcon.SetSize(16.0f, 16.0f);
        m_typeIcon.SetColour(255, 255, 255, 255);
        m_typeIcon.PlaceCentred(l + 16.0f, cy);
        m_typeIcon.Draw();
        // The icon's tooltip before the row's (the first shown is drawn), beside the row.
        m_typeTooltip->Draw();
    }
    const uint32_t colour = m_available ? 0xFFFFFFFFu : kFadedColour;
    LibText& text = LibText::GetInstance();
    // A shown row writes its full name. While sweeping, the name is wrapped to the visible width
    // minus 30, and only when that leaves more than 20 pixels: 207 wide wraps to 177.
    if (m_state == SHOWN)
        text.SetText(TEXT_ALIGN_LEFT, m_name, l + 30.0f, t + 4.0f, colour, 0.0f);
    else if (m_visibleWidth - 30 > 20)
        text.SetText(TEXT_ALIGN_LEFT, text.GetWrappedText(m_name, m_visibleWidth - 30), l + 30.0f, t + 4.0f, colour,
                     0.0f);
}

void GUI_Scenario::Draw()
{
    if (!visible)
        return;
    // The timer advances only while the row is drawn and visible.
    m_timer.Update();
    const double t = m_timer.GetTotalMs();
    if (m_state == WAITING) {
        m_visibleWidth = 0;
        // After the delay the row starts growing, and the timer restarts so the sweep counts from
        // zero.
        if (t >= m_delay) {
            m_state = GROWING;
            m_timer.Start();
        }
        return;
    }
    if (m_state == GROWING) {
        // The sweep fraction is elapsed time over kSweepMs: 250 ms gives 0.5.
        const float f = std::clamp(static_cast<float>(t) / kSweepMs, 0.0f, 1.0f);
        // At the full fraction the row becomes SHOWN and falls through, drawing in full the same
        // frame.
        if (f >= 1.0f) {
            m_state = SHOWN;
            m_timer.Start();
        } else {
            DrawRow(f);
            return;
        }
    }
    DrawRow(1.0f);
    // The row's tooltip is drawn only once the row is fully shown.
    m_tooltip->Draw();
}
