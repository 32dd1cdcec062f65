/*
 * Builds and draws the side window that details one zoomed-in planet. Only one exists at a time:
 * ShowEncounterDetails closes any open one before making another, and the constructor registers
 * the new one as the open window. Its height is fixed once, from the facility count and the
 * wrapped anomaly texts. OnSubjectChanged recomputes the loyalty and threat strings. Draw lays the
 * text out from the same rectangles the constructor used, so the rows and anomaly list it measured
 * are the ones it draws.
 */
#include "campaign/gui/GUI_EncounterDetails.h"

#include "campaign/gui/CampaignPanelDrawing.h"
#include "campaign/gui/GUI_CampaignFacility.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/sim/SIM_CampaignAIManager.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GRect.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_Anomaly.h"

#include <algorithm>

// A garrison share shows as a bracketed bonus: loyalty 0.5 with garrison 0.1 reads 50%(+10%),
// while a garrison of 0 or less leaves only 50%.
std::string GUI_EncounterDetails::LoyaltyText(float loyalty, float garrison)
{
    if (garrison > 0.0f)
        return StrFormat("%.0f%%(+%.0f%%)", loyalty * 100.0f, garrison * 100.0f);
    return StrFormat("%.0f%%", loyalty * 100.0f);
}

// The window sits kPlanetClearance right of the screen's centre but never past its right edge.
// Width 1920 gives min(1256, 1570) = 1256; width 1024 gives min(808, 674) = 674, flush right.
int GUI_EncounterDetails::LeftFor(int screenWidth)
{
    return std::min(screenWidth / 2 + kPlanetClearance, screenWidth - kWidth);
}

// An open window's own left edge wins. Otherwise the column is predicted only while the zoomer is
// zooming in or zoomed in; on false, left is left untouched.
bool GUI_EncounterDetails::ColumnInUse(int& left)
{
    if (const GUI_EncounterDetails* open = GetOpen()) {
        left = open->left;
        return true;
    }
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    const int state = map ? map->GetZoomerState() : GUI_MapZoomer::IDLE;
    if (state != GUI_MapZoomer::ZOOMING_IN && state != GUI_MapZoomer::ZOOMED_IN)
        return false;
    left = LeftFor(D3DEngine::GetInstance().GetScreenWidth());
    return true;
}

namespace {
constexpr int kAnomalyGap = 10;

// Each anomaly's line width: the client area less the margins.
int AnomalyWidth(int clientWidth)
{
    return clientWidth - 20;
}

// The height the anomalies take when written one under the other (none
// without text support: tools and tests that measure no text).
int AnomaliesHeight(const std::vector<std::string>& texts, int width)
{
    LibText& text = LibText::GetInstance();
    if (texts.empty() || !text.IsInitialised())
        return 0;
    text.SetFont("zekton16.dds", 16.0f);
    // The gap above the list counts once, then each text adds its wrapped height.
    int h = kAnomalyGap;
    for (const std::string& t : texts)
        h += text.GetWrappedTextHeight(t, width);
    return h;
}
} // namespace

GUI_EncounterDetails::GUI_EncounterDetails(SIM_CampaignEncounter* encounter, uint64_t askedAt)
    : GUI_Dialog(true), m_encounter(encounter)
{
    SetOpen(this);
    Follow(m_encounter);
    D3DEngine& engine = D3DEngine::GetInstance();
    for (const SIM_Anomaly& a : encounter->GetAnomalies())
        m_anomalies.push_back(GetAnomalyDescription(a));
    const int count = static_cast<int>(encounter->facilities.size());
    const int frame = static_cast<int>(topMargin + bottomMargin);
    // The anomalies go below the facilities, where they cover nothing.
    const int anomalies = AnomaliesHeight(m_anomalies, AnomalyWidth(kWidth - static_cast<int>(2 * sideMargin)));
    // The height adds the frame, a 20-pixel band, kRowHeight per facility entry, 60 for the
    // summary, and the anomaly list. With a frame of 40 and three facilities that is 40+20+225+60
    // = 345, plus the anomalies. The window is then centred vertically.
    const int h = frame + 20 + kRowHeight * count + 60 + anomalies;
    const int x = LeftFor(engine.GetScreenWidth());
    const int y = engine.GetScreenHeight() / 2 - h / 2;
    SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kWidth), static_cast<float>(y + h));
    SetClientRect();
    SetTitle(GetString(encounter->guiname.c_str()));
    m_loyaltyLabel = GetString("ENCOUNTER_LOYALTY");
    m_threatLabel = GetString("ENCOUNTER_THREAT");
    // Fills the loyalty and threat texts before the first draw.
    OnSubjectChanged();
    FollowChanges(SIM_CampaignProgress::GetInstance().GetChanges());
    // Rows start 60 below the client top, under the summary panel that ends there; each panel is 5
    // pixels shorter than its row, which leaves a gap.
    float rowTop = static_cast<float>(clientTop + 60);
    for (const auto& f : encounter->facilities) {
        if (!f || !f->GetType())
            continue;
        auto* panel = new GUI_CampaignFacility(f.get());
        panel->SetRect(static_cast<float>(clientLeft + 10), rowTop, static_cast<float>(clientRight - 10),
                       rowTop + kRowHeight - 5.0f);
        AddChild(panel);
        AddChildElement(panel);
        m_facilities.push_back(panel);
        rowTop += kRowHeight;
    }
    // Draw starts the anomaly list here, below the last row that was made.
    m_anomalyTop = static_cast<int>(rowTop);
    m_tooltip = std::make_unique<GUI_Tooltip>(GetString("ENCOUNTER_SUMMARY_TOOLTIP"), 30);
    // It opens as the zoom ends, after the windows opened meanwhile (a
    // fleet's window from its row, a yard from that window, the remembered
    // windows of a loaded campaign): those stay in front of it for Escape,
    // as they would had it opened when the zoom began.
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    opensAsOf = askedAt > 0 ? askedAt : windows.GetMoment();
    // Removed and added back, so the manager takes the window in again with the opensAsOf just
    // set.
    windows.RemoveWindow(this);
    windows.AddWindow(this);
    SetName("CampaignEncounterDetails");
}

// Does nothing once the watched encounter is gone; a missing AI counts as 0% threat.
void GUI_EncounterDetails::OnSubjectChanged()
{
    const SIM_CampaignEncounter* encounter = m_encounter.Get();
    if (!encounter)
        return;
    m_loyalty = LoyaltyText(encounter->loyalty.value, encounter->garrisonLoyalty);
    m_threat = StrFormat("%.0f%%", (encounter->ai ? encounter->ai->threat.value : 0.0f) * 100.0f);
}

GUI_EncounterDetails::~GUI_EncounterDetails()
{
    ForgetIfOpen(this);
}

// Shared by Update's hover test and by Draw, so the tooltip area is exactly the drawn panel.
GRect GUI_EncounterDetails::GetSummaryRect() const
{
    return GRect{clientLeft + 10, clientTop + 10, clientRight - 10, clientTop + 60};
}

// The tooltip timer runs only while the window is visible and the pointer is inside the half-open
// summary rectangle.
void GUI_EncounterDetails::Update()
{
    const CInput& input = CInput::GetInstance();
    const GRect summary = GetSummaryRect();
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    if (visible && mx >= static_cast<float>(summary.left) && mx < static_cast<float>(summary.right) &&
        my >= static_cast<float>(summary.top) && my < static_cast<float>(summary.bottom))
        m_tooltip->CheckShowTime(summary);
    GUI_Dialog::Update();
}

// Layers go in order: dialog frame, client background, summary panel and texts, anomaly texts, one
// Render for all queued text, then the facility panels. The summary tooltip comes last so it lies
// over everything.
void GUI_EncounterDetails::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawCampaignClientArea(m_interlace, clientLeft, clientTop, clientRight, clientBottom);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    const GRect summary = GetSummaryRect();
    const float l = static_cast<float>(summary.left);
    const float r = static_cast<float>(summary.right);
    const float t = static_cast<float>(summary.top);
    DrawNamedFrame("textbox_darken.dds", 16.0f, 0.5f, l, t, r, static_cast<float>(summary.bottom));
    text.SetText(0, m_loyaltyLabel, l + 10.0f, t + 5.0f, 0xFFFFFFFFu, 0.0f);
    // Values go in a 290-pixel box that starts 300 pixels from the panel's right edge.
    text.SetText(1, m_loyalty, r - 300.0f, t + 5.0f, 0xFFFFFFFFu, 290.0f);
    text.SetText(0, m_threatLabel, l + 10.0f, t + 25.0f, 0xFFFFFFFFu, 0.0f);
    text.SetText(1, m_threat, r - 300.0f, t + 25.0f, 0xFFFFFFFFu, 290.0f);
    const int width = AnomalyWidth(clientRight - clientLeft);
    float y = static_cast<float>(m_anomalyTop + kAnomalyGap);
    // Each anomaly is wrapped to the width, and the next one starts its wrapped height lower.
    for (const std::string& a : m_anomalies) {
        text.SetText(0, text.GetWrappedText(a, width), l, y, 0xFFFFFFFFu, static_cast<float>(width));
        y += static_cast<float>(text.GetWrappedTextHeight(a, width));
    }
    text.Render();
    DrawChildren();
    m_tooltip->Draw();
}

// Closing first keeps to one window; a null encounter opens nothing.
void ShowEncounterDetails(SIM_CampaignEncounter* encounter, uint64_t askedAt)
{
    QLM_ASSERT(encounter);
    CloseEncounterDetails();
    if (encounter)
        new GUI_EncounterDetails(encounter, askedAt);
}

void CloseEncounterDetails()
{
    GUI_EncounterDetails::CloseOpen();
}
