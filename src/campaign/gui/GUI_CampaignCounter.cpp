/*
 * Shows one campaign figure as a framed label and value, with a hover tooltip. The kind picks the
 * label's string key, whose "_TOOLTIP" variant gives the tooltip text. It also picks which
 * progress figure ValueText formats. The value is cached at construction and by UpdateText, so
 * Draw keeps showing the old figure until UpdateText is called again.
 */
#include "campaign/gui/GUI_CampaignCounter.h"

#include "campaign/gui/GUI_Campaign.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/GHashTable.h"
#include "engine/GRect.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_Tooltip.h"

namespace {
// The order must match the Kind enum, since LabelKey indexes it by kind; kind must be below
// KIND_COUNT.
const char* const kKeys[GUI_CampaignCounter::KIND_COUNT] = {"CAMPAIGN_CASH", "CAMPAIGN_CREW", "CAMPAIGN_INCOME",
                                                            "CAMPAIGN_RECRUITMENT", "CAMPAIGN_TURN"};
}

const char* GUI_CampaignCounter::LabelKey(Kind kind)
{
    return kKeys[kind];
}

std::string GUI_CampaignCounter::ValueText(Kind kind)
{
    const SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    // Cash, income and recruitment get thousands grouping, while crew and turn are printed plain;
    // any other kind gives an empty string.
    switch (kind) {
    // The counters' labels name the credits; their boxes hold the figure alone.
    case CASH: return FormatThousands(progress.cash);
    case CREW: return StrFormat("%d", progress.crew);
    case INCOME: return FormatThousands(static_cast<long long>(GetCampaignIncomePerTurn()));
    case RECRUITMENT: return FormatThousands(GetCampaignCrewPerTurn());
    case TURN: return StrFormat("%d", progress.turn);
    default: return std::string();
    }
}

GUI_CampaignCounter::GUI_CampaignCounter(Kind kind) : m_kind(kind)
{
    m_label = GetString(LabelKey(kind));
    UpdateText();
    // For example, CAMPAIGN_CASH takes its tooltip from CAMPAIGN_CASH_TOOLTIP.
    const std::string tooltipKey = std::string(LabelKey(kind)) + "_TOOLTIP";
    m_tooltip = std::make_unique<GUI_Tooltip>(GetString(tooltipKey.c_str()), 30);
    // Clicks on the counter are neither swallowed nor raise it.
    swallowsClicks = false;
    raisesOnClick = false;
}

GUI_CampaignCounter::~GUI_CampaignCounter() = default;

void GUI_CampaignCounter::UpdateText()
{
    m_value = ValueText(m_kind);
}

void GUI_CampaignCounter::Update()
{
    // The tooltip's show timer is checked only while the pointer is over the counter.
    if (m_tooltip && HasPointer())
        m_tooltip->CheckShowTime(*this);
    GUI_WindowBase::Update();
}

void GUI_CampaignCounter::Draw()
{
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 16.0f, 1.0f, static_cast<float>(left),
                       static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom));
    LibText& text = LibText::GetInstance();
    text.SetText(0, m_label, static_cast<float>(left + 10), static_cast<float>(top), 0xFFFFFFFFu, 0.0f);
    // The value box starts 200 pixels from the right edge and is 190 wide, leaving a 10-pixel
    // margin; the label goes in slot 0 and the value in slot 1.
    text.SetText(1, m_value, static_cast<float>(right - 200), static_cast<float>(top), 0xFFFFFFFFu, 190.0f);
    if (m_tooltip)
        m_tooltip->Draw();
}
