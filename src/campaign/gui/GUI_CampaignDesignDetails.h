#pragma once
#include "engine/CTexturedSprite.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_WindowBase.h"

#include <vector>

class GUI_CampaignModuleIcon;
class GUI_CampaignShipSummary;
class SIM_CampaignShip;
class SIM_ShipDesign;

// The hull picture, the summary and the module grid of one design, or of one
// built ship with each module's integrity. The shipyard and the ship details
// window are made of it.
class GUI_CampaignDesignDetails : public GUI_WindowBase {
public:
    static constexpr int kPictureSize = 128;
    static constexpr int kColumns = 5;
    static constexpr int kDesignCells = 25;
    static constexpr uint32_t kIntactColour = 0x4020C820u;
    static constexpr uint32_t kDamagedColour = 0x40C82020u;

    GUI_CampaignDesignDetails();
    ~GUI_CampaignDesignDetails() override;

    // Places the picture and the summary in the panel (once it has its rectangle).
    void LayOut();
    void SetDesign(SIM_ShipDesign* design, SIM_CampaignShip* ship);
    void Draw() override;

    // Cells of the grid: a ship rounds its modules up to whole rows, a design
    // alone always shows five rows.
    static int CellCount(int moduleCount, bool forShip);
    // The cells shown for this design, or for this ship of it: one for each
    // of the ship's module records (a design saved over since may differ),
    // filled up to the design's whole rows.
    static int CellsShown(const SIM_ShipDesign& design, const SIM_CampaignShip* ship);
    // A grid cell's side in a panel of this width: five square cells across,
    // 5 px in from each side (44 in the usual 230-wide panel). A window that
    // holds the panel sizes its rows by it.
    static int CellSize(int panelWidth) { return (panelWidth - 10) / kColumns; }
    // Cells no larger than this (0: as wide as the panel allows), for a
    // window whose rows would otherwise reach past the screen.
    void SetCellLimit(int cell) { m_cellLimit = cell; }
    // The panel's height above its grid: picture, summary and the gap below.
    static constexpr int kAboveGrid = kPictureSize + 5 + 140 + 10;

    GUI_CampaignShipSummary* GetSummary() const { return m_summary; }
    SIM_ShipDesign* GetDesign() const { return m_design; }
    const std::vector<GUI_CampaignModuleIcon*>& GetModuleIcons() const { return m_icons; }

private:
    void RebuildModuleGrid();

    SIM_CampaignShip* m_ship = nullptr;
    int m_cellLimit = 0;
    SIM_ShipDesign* m_design = nullptr;
    CTexturedSprite m_picture;
    GUI_CampaignShipSummary* m_summary = nullptr;
    std::vector<GUI_CampaignModuleIcon*> m_icons;
    GUI_Interlace m_interlace;
};
