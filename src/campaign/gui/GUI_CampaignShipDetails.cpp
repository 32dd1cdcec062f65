#include "campaign/gui/GUI_CampaignShipDetails.h"

#include "campaign/gui/CampaignPanelDrawing.h"
#include "campaign/gui/GUI_CampaignDesignDetails.h"
#include "campaign/gui/GUI_FleetRename.h"
#include "campaign/gui/GUI_ScrapShip.h"
#include "campaign/gui/GUI_ShipsLog.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_WindowManager.h"
#include "sim/SIM_ShipDesign.h"

#include <algorithm>
#include <vector>

GUI_CampaignShipDetails* GUI_CampaignShipDetails::Open(SIM_CampaignShip* ship)
{
    CloseOpen();
    QLM_ASSERT(ship && ship->design);
    return ship && ship->design ? new GUI_CampaignShipDetails(ship) : nullptr;
}

namespace {
// Title, buttons, picture and summary: the window's height above its grid.
constexpr int kAboveGrid = 46 + 36 + GUI_CampaignDesignDetails::kAboveGrid + 5;

int RowsFor(int moduleCount)
{
    return (moduleCount + GUI_CampaignDesignDetails::kColumns - 1) / GUI_CampaignDesignDetails::kColumns;
}
} // namespace

int GUI_CampaignShipDetails::CellFor(int moduleCount, int clientWidth, int screenHeight)
{
    const int cell = GUI_CampaignDesignDetails::CellSize(clientWidth);
    const int rows = RowsFor(moduleCount);
    if (rows <= 0 || screenHeight <= 0)
        return cell;
    // A long name widens the window and its cells with it: on a low screen
    // the rows of a large hull would run past its bottom edge.
    return std::max(1, std::min(cell, (screenHeight - kAboveGrid) / rows));
}

int GUI_CampaignShipDetails::HeightFor(int moduleCount, int clientWidth, int screenHeight)
{
    return kAboveGrid + CellFor(moduleCount, clientWidth, screenHeight) * RowsFor(moduleCount);
}

GUI_CampaignShipDetails::GUI_CampaignShipDetails(SIM_CampaignShip* ship) : GUI_Dialog(true), m_ship(ship)
{
    SetOpen(this);
    Follow(m_ship);
    bottomMargin = 36.0f;
    // Sized by the grid's cells: a ship may hold more module records than
    // its design has modules (the design saved over since).
    const int modules = GUI_CampaignDesignDetails::CellsShown(*ship->design, ship);
    struct Made {
        const char* key;
        GUI_Callback callback;
    };
    const Made made[] = {
        {"CAMPAIGN_SHIP_SCRAP", OnScrap}, {"CAMPAIGN_SHIP_RENAME", OnRename}, {"CAMPAIGN_SHIP_LOG", OnLog}};
    std::vector<GUI_ButtonText*> row;
    for (const Made& m : made)
        row.push_back(new GUI_ButtonText(m.key, m.callback, 0));
    m_scrap = row[0];
    m_rename = row[1];
    m_log = row[2];
    // A name the title bar of the usual width would fold widens the window,
    // as far as a window may widen for a name; so does a row of buttons
    // whose labels would reach their caps.
    const std::string title = GetString(ship->name.c_str());
    const float windowWidth = std::max(
        WidthForName(2.0f * sideMargin + 230.0f, static_cast<float>(GUI_TitleBar::WidthForOneLine(title))),
        2.0f * sideMargin + static_cast<float>(GUI_ButtonText::RowWidthToFit(row)));
    // A wider window has wider grid cells: its rows grow with them, so the
    // grid never reaches the buttons below it, as far as the screen holds.
    const int clientWidth = static_cast<int>(windowWidth - 2.0f * sideMargin);
    const int screenHeight = D3DEngine::GetInstance().GetScreenHeight();
    SetSize(windowWidth, static_cast<float>(HeightFor(modules, clientWidth, screenHeight)));
    Centre();
    SetClientRect();
    m_details = new GUI_CampaignDesignDetails();
    m_details->SetRect(static_cast<float>(clientLeft), static_cast<float>(clientTop), static_cast<float>(clientRight),
                       static_cast<float>(clientBottom));
    m_details->SetCellLimit(CellFor(modules, clientWidth, screenHeight));
    m_details->LayOut();
    m_details->SetDesign(ship->design, ship);
    AddChild(m_details);
    AddChildElement(m_details);
    SetTitle(title);
    GUI_ButtonText::PlaceRow(row, static_cast<float>(clientLeft), static_cast<float>(clientRight),
                             static_cast<float>(bottom - 28), static_cast<float>(bottom - 8));
    for (size_t i = 0; i < row.size(); ++i)
        AttachPanelButton(this, row[i], made[i].key);
    draggable = true;
    FollowChanges(SIM_CampaignProgress::GetInstance().GetChanges());
    GUI_WindowManager::GetInstance().BringToFront(this);
}

void GUI_CampaignShipDetails::OnSubjectChanged()
{
    // A new name, repairs: the title, the summary and each module's integrity.
    SIM_CampaignShip* ship = GetShip();
    if (!ship || !ship->design)
        return;
    SetTitle(GetString(ship->name.c_str()));
    m_details->SetDesign(ship->design, ship);
}

GUI_CampaignShipDetails::~GUI_CampaignShipDetails()
{
    ForgetIfOpen(this);
}

void GUI_CampaignShipDetails::OnScrap(std::intptr_t)
{
    if (SIM_CampaignShip* ship = GetOpen() ? GetOpen()->GetShip() : nullptr)
        GUI_ScrapShip::Open(ship);
}

void GUI_CampaignShipDetails::OnRename(std::intptr_t)
{
    if (SIM_CampaignShip* ship = GetOpen() ? GetOpen()->GetShip() : nullptr)
        GUI_FleetRename::OpenForShip(ship);
}

void GUI_CampaignShipDetails::OnLog(std::intptr_t)
{
    if (SIM_CampaignShip* ship = GetOpen() ? GetOpen()->GetShip() : nullptr)
        GUI_ShipsLog::Open(ship);
}

void GUI_CampaignShipDetails::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawChildren();
    LibText::GetInstance().Render();
}
