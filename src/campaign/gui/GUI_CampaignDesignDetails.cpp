/*
 * Shows one ship design, or one built ship of it, as a hull picture, a summary child panel and a
 * grid of module cells. SetDesign records the design and ship, passes them to the summary and
 * rebuilds the grid. LayOut must run once the panel has its rectangle, because the grid's top is
 * read from the summary's bottom. RebuildModuleGrid deletes and recreates every cell icon on each
 * call. Draw paints an integrity bar over each cell that has a module record.
 */
#include "campaign/gui/GUI_CampaignDesignDetails.h"

#include "campaign/gui/CampaignPanelDrawing.h"
#include "campaign/gui/GUI_CampaignModuleIcon.h"
#include "campaign/gui/GUI_CampaignShipSummary.h"
#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GRect.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>

GUI_CampaignDesignDetails::GUI_CampaignDesignDetails()
{
    m_summary = new GUI_CampaignShipSummary();
    AddChild(m_summary);
}

GUI_CampaignDesignDetails::~GUI_CampaignDesignDetails() = default;

// A design alone always gets the fixed kDesignCells. A ship's count is rounded up to whole rows of
// kColumns, so 7 modules give 5 * ((7 + 4) / 5) = 10 cells.
int GUI_CampaignDesignDetails::CellCount(int moduleCount, bool forShip)
{
    if (!forShip)
        return kDesignCells;
    return kColumns * ((moduleCount + kColumns - 1) / kColumns);
}

int GUI_CampaignDesignDetails::CellsShown(const SIM_ShipDesign& design, const SIM_CampaignShip* ship)
{
    const size_t designModules = design.GetModules().size();
    if (!ship)
        return CellCount(static_cast<int>(designModules), false);
    // The larger of the ship's records and the design's modules sets the count. For example, a
    // ship with 7 records of a design with 9 modules shows 10 cells.
    return CellCount(static_cast<int>(std::max(ship->modules.size(), designModules)), true);
}

void GUI_CampaignDesignDetails::LayOut()
{
    const int pictureBottom = top + kPictureSize;
    // The summary runs from 5 px below the picture to 10 px above the grid, which is 140 px tall
    // (top + 133 to top + 273).
    m_summary->SetRect(static_cast<float>(left), static_cast<float>(pictureBottom + 5), static_cast<float>(right),
                       static_cast<float>(top + kAboveGrid - 10));
    RemoveChildElement(m_summary);
    AddChildElement(m_summary);
    RebuildModuleGrid();
}

void GUI_CampaignDesignDetails::SetDesign(SIM_ShipDesign* design, SIM_CampaignShip* ship)
{
    m_design = design;
    m_ship = ship;
    if (design && design->GetHull())
        m_picture.SetTexture(design->GetHull()->GetSprite());
    if (ship)
        m_summary->SetShip(ship);
    else
        m_summary->SetDesign(design);
    RebuildModuleGrid();
}

void GUI_CampaignDesignDetails::RebuildModuleGrid()
{
    // Icons are both children and child elements, so each is unregistered from both before it is
    // deleted.
    for (GUI_CampaignModuleIcon* icon : m_icons) {
        RemoveChild(icon);
        RemoveChildElement(icon);
        delete icon;
    }
    m_icons.clear();
    if (!m_design)
        return;
    if (m_ship) {
        // In ship mode each module record's type is looked up by name, so the cells follow the
        // ship's own records rather than the design's current list.
        for (const auto& state : m_ship->modules) {
            const SIM_ShipModuleType* type = SIM_ShipModuleType::Find(state->moduleTypeName);
            QLM_ASSERT(type);
            m_icons.push_back(new GUI_CampaignModuleIcon(type, m_design, state.get()));
        }
    } else {
        for (const auto& fitted : m_design->GetModules())
            m_icons.push_back(new GUI_CampaignModuleIcon(fitted.moduleType, m_design, nullptr));
    }
    const int cells = CellsShown(*m_design, m_ship);
    // Empty icons with no type, design or state pad the grid up to CellsShown.
    while (static_cast<int>(m_icons.size()) < cells)
        m_icons.push_back(new GUI_CampaignModuleIcon(nullptr, nullptr, nullptr));
    // A grid held to a smaller cell (to keep its window on the screen) is
    // centred in the panel.
    const int cell = m_cellLimit > 0 ? std::min(m_cellLimit, CellSize(width)) : CellSize(width);
    // The leftover width is split evenly on both sides. In a 230-wide panel, 44 px cells give (220
    // - 220) / 2 = 0 and x0 = left + 5. With a 36 px limit they give (220 - 180) / 2 = 20 and x0 =
    // left + 25.
    const int x0 = left + 5 + (width - 10 - kColumns * cell) / 2;
    // The grid hangs from the summary's current bottom, so the summary must already be placed.
    const int y0 = m_summary->bottom + 10;
    for (size_t i = 0; i < m_icons.size(); ++i) {
        const int x = x0 + static_cast<int>(i % kColumns) * cell;
        const int y = y0 + static_cast<int>(i / kColumns) * cell;
        m_icons[i]->SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + cell),
                            static_cast<float>(y + cell));
        AddChild(m_icons[i]);
        AddChildElement(m_icons[i]);
    }
}

void GUI_CampaignDesignDetails::Draw()
{
    if (!visible)
        return;
    DrawCampaignClientArea(m_interlace, left, top, right, bottom);
    if (!m_design)
        return;
    m_picture.SetSize(static_cast<float>(kPictureSize), static_cast<float>(kPictureSize));
    m_picture.SetColour(0xFFFFFFFFu);
    m_picture.PlaceCentred(static_cast<float>(left + right) / 2.0f, static_cast<float>(top + kPictureSize / 2));
    m_picture.Draw();
    // The summary's values are refreshed each frame before the children draw.
    m_summary->RefreshValues();
    DrawChildren();
    D3DEngine& engine = D3DEngine::GetInstance();
    for (const GUI_CampaignModuleIcon* icon : m_icons) {
        // Only cells with both a module record and a type get the bar, so padding cells and
        // design-mode cells show just their frame.
        if (icon->GetState() && icon->GetModuleType()) {
            const float integrity = icon->GetState()->integrity;
            const int h = icon->height;
            // Green rises from the cell's bottom and red fills the rest from its top. At h = 44
            // and integrity 0.25, the bottom 11 px are green and the top 33 px are red.
            engine.FillRect(GRect{icon->left, icon->bottom - static_cast<int>(integrity * h), icon->right, icon->bottom},
                            kIntactColour);
            if (integrity < 1.0f)
                engine.FillRect(
                    GRect{icon->left, icon->top, icon->right, icon->top + static_cast<int>((1.0f - integrity) * h)},
                    kDamagedColour);
        }
        engine.DrawRectFrame(GRect{icon->left, icon->top, icon->right, icon->bottom}, 0x40FFFFFFu);
    }
}
