/*
 * Builds and runs the bottom control strip of the campaign map. CreateButtons lays the controls
 * out left to right from the window's top-left corner, so it must run after the window has its
 * rect. The icons come from cells of one texture sheet, and the two text buttons are sized by
 * their labels. Each frame, Draw first greys the zoom buttons against the map's current limits and
 * then draws everything. Update plays a sound when the pointer reaches a different button. The
 * static callbacks look up the map, campaign or top panel when they are called, and the map ones
 * do nothing while no map exists.
 */
#include "campaign/gui/GUI_CampaignControlPanelBttm.h"

#include "app/GUI_Sounds.h"
#include "campaign/gui/GUI_Campaign.h"
#include "campaign/gui/GUI_CampaignControlPanelTop.h"
#include "campaign/gui/GUI_CampaignFleetManager.h"
#include "campaign/gui/GUI_IncomeManager.h"
#include "campaign/gui/GUI_RecruitmentManager.h"
#include "campaign/gui/GUI_CampaignMap.h"
#include "campaign/gui/GUI_MapZoomer.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_IconHoldButton.h"
#include "gui/GUI_ToggleButton.h"
#include "gui/GUI_Transition.h"

namespace {
// "campaign_controls.dds" is a sheet of 8 x 4 cells: icons, their lit
// versions, the toggles on and the toggles off.
constexpr float kCellU = 1.0f / 8.0f;
constexpr float kCellV = 1.0f / 4.0f;
// The managers' icons follow the zoom icons on the sheet.
constexpr int kFirstManagerCell = 2;

// Turns a sheet cell into UVs: column 2, row 1 spans u 0.25 to 0.375 and v 0.25 to 0.5.
void Cell(CTexturedSprite& sprite, int column, int row)
{
    sprite.SetUV(column * kCellU, row * kCellV, (column + 1) * kCellU, (row + 1) * kCellV);
}

// The normal icon is on row 0 and its lit version is on row 1, in the same column.
GUI_IconHoldButton* MakeHold(int column, GUI_Callback callback, const char* tooltip)
{
    auto* b = new GUI_IconHoldButton(callback, 0, "campaign_controls.dds", "campaign_controls.dds");
    Cell(b->GetNormalSprite(), column, 0);
    Cell(b->GetHoverSprite(), column, 1);
    b->SetTooltip(tooltip);
    return b;
}
} // namespace

GUI_CampaignControlPanelBttm::GUI_CampaignControlPanelBttm()
{
    SetName("CampaignControlBottom");
}

GUI_CampaignControlPanelBttm::~GUI_CampaignControlPanelBttm() = default;

void GUI_CampaignControlPanelBttm::CreateButtons()
{
    // The 40-pixel icon buttons span top+5 to top+45, and the 20-pixel text buttons span top+15 to
    // top+35, so both rows are centred on top+25.
    const float y = static_cast<float>(top + 5);
    float x = static_cast<float>(left + 10);
    m_zoomIn = MakeHold(0, OnZoomInButton, kZoomInTip);
    m_zoomIn->SetDisabledReason(kZoomInLimitTip);
    m_zoomIn->SetRect(x, y, x + 40, y + 40);
    AddButton(m_zoomIn);
    x += 45;
    m_zoomOut = MakeHold(1, OnZoomOutButton, kZoomOutTip);
    m_zoomOut->SetDisabledReason(kZoomOutLimitTip);
    m_zoomOut->SetRect(x, y, x + 40, y + 40);
    AddButton(m_zoomOut);
    // Zoom-out ends 40 pixels after it starts, so this step leaves a 10-pixel gap before the
    // toggles, which then sit edge to edge.
    x += 50;
    // The handler is set on the toggle class, not on each button; ToggleMapLayer ignores any index
    // outside the map's layer range.
    GUI_ToggleButton::SetToggleHandler(ToggleMapLayer);
    const char* const tips[4] = {"CAMPAIGN_CPL_FLEETS", "CAMPAIGN_CPL_FAC", "CAMPAIGN_CPL_NAMES", "CAMPAIGN_CPL_TERR"};
    for (int i = 0; i < 4; ++i) {
        auto* t = new GUI_ToggleButton(i);
        // Every toggle starts on, and the map's show flags are not read here, so the two agree
        // only while the layers start shown.
        t->state = true;
        Cell(t->GetOnSprite(), i, 2);
        Cell(t->GetOffSprite(), i, 3);
        t->SetTooltip(tips[i]);
        t->SetRect(x, y, x + 40, y + 40);
        AddButton(t);
        m_toggles[i] = t;
        x += 40;
    }
    x += 20;
    const float ty = static_cast<float>(top + 15);
    m_nextTurn = new GUI_ButtonText("CAMPAIGN_NEXTTURN", OnNextTurnButton, 0);
    m_nextTurn->SetTooltip("CAMPAIGN_NEXTTURN_TOOLTIP");
    m_quit = new GUI_ButtonText("CAMPAIGN_QUIT", OnQuitButton, 0);
    m_quit->SetTooltip("CAMPAIGN_QUIT_TOOLTIP");
    // The two share 200 pixels by their labels, each clear of its end caps.
    const float turnWidth = static_cast<float>(m_nextTurn->WidthToFit(100));
    // Next Turn is passed 100, and Quit is passed whatever Next Turn leaves of 200: a Next Turn 80
    // wide leaves Quit 120.
    const float quitWidth = static_cast<float>(m_quit->WidthToFit(static_cast<int>(200.0f - turnWidth)));
    m_nextTurn->SetRect(x, ty, x + turnWidth, ty + 20);
    AddButton(m_nextTurn);
    x += turnWidth + 10;
    m_quit->SetRect(x, ty, x + quitWidth, ty + 20);
    AddButton(m_quit);
    x += quitWidth + 10;
    // These take sheet columns 2 to 4 and open their managers directly.
    const GUI_Callback openers[3] = {GUI_CampaignFleetManager::Open, GUI_IncomeManager::Open,
                                     GUI_RecruitmentManager::Open};
    const char* const managerTips[3] = {"CAMPAIGN_SHIP_MANAGER_BUTTON_TOOLTIP", "CAMPAIGN_INCOME_MANAGER_BUTTON_TOOLTIP",
                                        "CAMPAIGN_RECRUIT_MANAGER_BUTTON_TOOLTIP"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new GUI_IconButton(openers[i], 0, "campaign_controls.dds", "campaign_controls.dds");
        Cell(b->GetNormalSprite(), kFirstManagerCell + i, 0);
        Cell(b->GetHoverSprite(), kFirstManagerCell + i, 1);
        b->SetTooltip(managerTips[i], 60);
        b->SetRect(x, y, x + 40, y + 40);
        AddButton(b);
        m_managers[i] = b;
        x += 45;
    }
}

void GUI_CampaignControlPanelBttm::Update()
{
    GUI_WindowBase::Update();
    // m_lastHovered is never cleared, so leaving a button and coming back to it stays silent until
    // some other button has been hovered.
    for (const GUI_ButtonBase* b : m_buttons) {
        if (b->visible && b->hover && b != m_lastHovered) {
            GUI_Sounds::GetInstance().PlayGuiSound(2);
            m_lastHovered = b;
        }
    }
}

void GUI_CampaignControlPanelBttm::ShowZoomLimits()
{
    const GUI_CampaignMap* map = GUI_CampaignMap::Get();
    if (!map || !m_zoomIn || !m_zoomOut)
        return;
    // A planet's close view is nearer than any zoom: only zooming out leaves it.
    const bool closeView = map->GetZoomerState() != GUI_MapZoomer::IDLE;
    // With no close view and zoom at maxZoom, only zoom-out stays enabled; at minZoom, only
    // zoom-in stays enabled.
    const bool canIn = !closeView && map->zoom < map->maxZoom;
    const bool canOut = closeView || map->zoom > map->minZoom;
    // Grey at its limit, a button says why (its reason) in its tooltip's place.
    m_zoomIn->enabled = canIn;
    m_zoomOut->enabled = canOut;
}

void GUI_CampaignControlPanelBttm::Draw()
{
    // Greyed at its limit, the button says why in its tooltip.
    ShowZoomLimits();
    // Text queued by the background, the buttons and the children is all sent in the single Render
    // at the end.
    m_background.Draw(*this);
    LibText::GetInstance().SetFont("zekton16.dds", 16.0f);
    DrawButtons();
    DrawChildren();
    LibText::GetInstance().Render();
}

void GUI_CampaignControlPanelBttm::OnZoomInButton(std::intptr_t)
{
    if (GUI_CampaignMap* map = GUI_CampaignMap::Get())
        map->HoldZoom(true);
}

void GUI_CampaignControlPanelBttm::OnZoomOutButton(std::intptr_t)
{
    if (GUI_CampaignMap* map = GUI_CampaignMap::Get())
        map->HoldZoom(false);
}

void GUI_CampaignControlPanelBttm::ToggleMapLayer(std::intptr_t index)
{
    GUI_CampaignMap* map = GUI_CampaignMap::Get();
    // The bounds check guards the show array against any index the toggle class hands over.
    if (map && index >= 0 && index < GUI_CampaignMap::LAYER_COUNT)
        map->show[index] = !map->show[index];
}

void GUI_CampaignControlPanelBttm::OnQuitButton(std::intptr_t)
{
    GUI_Campaign::AskQuit();
}

void GUI_CampaignControlPanelBttm::OnNextTurnButton(std::intptr_t)
{
    GUI_Campaign::StartTransition();
    SIM_CampaignProgress::GetInstance().NextTurn();
    // The top panel's counters cache their text, so the three that the new turn changes are
    // recomputed here; cash and crew are left as they were.
    if (GUI_CampaignControlPanelTop* top = GUI_CampaignControlPanelTop::GetOpen()) {
        top->Get(GUI_CampaignCounter::TURN)->UpdateText();
        top->Get(GUI_CampaignCounter::INCOME)->UpdateText();
        top->Get(GUI_CampaignCounter::RECRUITMENT)->UpdateText();
    }
}
