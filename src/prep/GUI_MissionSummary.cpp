/*
 * Builds and draws a non-modal window with a scenario's fleet cost limit, pilot limit and anomaly
 * descriptions. The constructor formats the figures once, wraps each anomaly description to the
 * line width, and sizes the window from the resulting line count before centring it; Draw only
 * lays out the stored strings. OpenMissionSummary closes any window already named by the
 * file-level pointer before creating a new one, and the destructor clears that pointer only if it
 * still names this window.
 */
#include "prep/GUI_MissionSummary.h"

#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_Anomaly.h"
#include "sim/SIM_Scenario.h"

namespace {
// Set by the constructor and cleared by the destructor; the open and close functions act on
// whatever window it names.
GUI_MissionSummary* g_open = nullptr;
} // namespace

GUI_MissionSummary* GUI_MissionSummary::GetOpen()
{
    return g_open;
}

GUI_MissionSummary::GUI_MissionSummary(const SIM_Scenario& scenario) : GUI_Dialog(true)
{
    g_open = this;
    m_costLabel = GetString("GUI_CHOOSESCENARIO_FLEETCOST");
    m_costValue = FormatMoney(scenario.GetFleetCostLimit());
    m_pilotLabel = GetString("GUI_CHOOSESCENARIO_PILOTSLIMIT");
    m_pilotValue = StrFormat("%d", scenario.GetPilotLimit());
    // An anomaly's description wider than the window goes on over more
    // lines, and the window grows by a line's 20 pixels for each, as the
    // anomalies dialog does.
    SetRect(0.0f, 0.0f, static_cast<float>(kWidth), 120.0f);
    // The client rect must follow the provisional 120-pixel height so LineRoom has a width to wrap
    // against before the real height is known.
    SetClientRect();
    LibText& text = LibText::GetInstance();
    // Without the font nothing can be measured, so each description is split only at its own
    // newlines.
    const bool measurable = text.FindFont("zekton16.dds") != nullptr;
    if (measurable)
        text.SetFont("zekton16.dds", 16.0f);
    for (const SIM_Anomaly& anomaly : scenario.GetAnomalies()) {
        const std::string description = GetAnomalyDescription(anomaly);
        const std::string wrapped = measurable ? text.GetWrappedText(description, LineRoom()) : description;
        // The <= makes the loop emit a line even for an empty description or after a trailing
        // newline: "a\n" gives "a" and "".
        for (size_t begin = 0; begin <= wrapped.size();) {
            size_t end = wrapped.find('\n', begin);
            if (end == std::string::npos)
                end = wrapped.size();
            m_anomalies.push_back(wrapped.substr(begin, end - begin));
            begin = end + 1;
        }
    }
    // 120 pixels for title, frame and the two figure rows, plus 20 per anomaly line: three lines
    // give 180.
    const int height = 20 * static_cast<int>(m_anomalies.size()) + 120;
    SetRect(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(height));
    Centre();
    // The rect is set again from the centred left and top so its size stays exactly kWidth by
    // height.
    SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + kWidth),
            static_cast<float>(top + height));
    SetTitle(GetString(scenario.guiname.c_str()));
}

int GUI_MissionSummary::LineRoom() const
{
    // 10 pixels of margin on each side; Draw starts text at clientLeft + 10.
    return clientRight - clientLeft - 20;
}

GUI_MissionSummary::~GUI_MissionSummary()
{
    if (g_open == this)
        g_open = nullptr;
}

void GUI_MissionSummary::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawClientPanel(*this);
    m_interlace.Draw(GRect{clientLeft, clientTop, clientRight, clientBottom});
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const float x = static_cast<float>(clientLeft) + 10.0f;
    float y = static_cast<float>(clientTop);
    const float valueX = static_cast<float>(clientRight) - 200.0f;
    text.SetText(TEXT_ALIGN_LEFT, m_costLabel, x, y, 0xFFFFFFFFu, 300.0f);
    text.SetText(TEXT_ALIGN_RIGHT, m_costValue, valueX, y, 0xFFFFFFFFu, 180.0f);
    y += 20.0f;
    text.SetText(TEXT_ALIGN_LEFT, m_pilotLabel, x, y, 0xFFFFFFFFu, 300.0f);
    text.SetText(TEXT_ALIGN_RIGHT, m_pilotValue, valueX, y, 0xFFFFFFFFu, 180.0f);
    // Anomaly lines follow the two figure rows at the same 20-pixel pitch the constructor
    // reserved.
    for (const std::string& line : m_anomalies) {
        y += 20.0f;
        text.SetText(TEXT_ALIGN_LEFT, line, x, y, 0xFFFFFFFFu, static_cast<float>(LineRoom()));
    }
    text.Render(-1);
}

void OpenMissionSummary(const SIM_Scenario& scenario)
{
    // If the close is deferred, the old window's later destructor finds g_open no longer naming it
    // and leaves the new window registered.
    if (g_open)
        GUI_WindowManager::GetInstance().CloseWindow(g_open);
    new GUI_MissionSummary(scenario);
}

void CloseMissionSummary()
{
    // A window already queued for deletion is not closed a second time.
    if (g_open && !GUI_WindowManager::GetInstance().IsQueuedForDelete(g_open))
        GUI_WindowManager::GetInstance().CloseWindow(g_open);
}
