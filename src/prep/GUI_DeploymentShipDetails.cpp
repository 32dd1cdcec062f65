/*
 * Shows one ship design in a fixed-size window: the hull sprite, three text rows of shield, armour
 * and hit-point figures, and a grid of module icons below the picture. Nothing is shown until
 * SetDesign gives it a design; SetDesign works out the figures, formats the rows and rebuilds the
 * icons as child windows. For a campaign ship the icons come from that ship's modules, and
 * otherwise from the design's fitted modules. Update shows the figures tooltip while the pointer
 * is over the picture. Draw stacks the panel, the picture, the icons and then the rows, in that
 * order.
 */
#include "prep/GUI_DeploymentShipDetails.h"

#include "campaign/sim/SIM_CampaignShip.h"
#include "engine/CInput.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_Tooltip.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeployedShipModuleIcon.h"
#include "prep/GUI_ModulePopup.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

GUI_DeploymentShipDetails::GUI_DeploymentShipDetails(int x, int y, const SIM_CampaignShip* campaignShip)
    : m_campaignShip(campaignShip)
{
    // Marks this box as the open one of its kind; the destructor forgets it again.
    SetOpen(this);
    SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kWidth),
            static_cast<float>(y + kHeight));
    // The tooltip's three lines follow the same order as the three rows SetDesign builds: shields,
    // armour, hit points.
    m_figures = std::make_unique<GUI_Tooltip>(GetString("DEPLOY_BLUEPRINT_SHIELDS_TOOLTIP"), 30);
    m_figures->AddLine(GetString("DEPLOY_BLUEPRINT_ARMOR_TOOLTIP"));
    m_figures->AddLine(GetString("DEPLOY_BLUEPRINT_HITPOINTS_TOOLTIP"));
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    windows.AddWindow(this);
    windows.BringToFront(this);
}

GRect GUI_DeploymentShipDetails::GetPictureRect() const
{
    // A 130-pixel strip that starts 3 pixels below the top. Draw centres the 128-pixel sprite at
    // top + 68, so the sprite covers top + 4 to top + 132 and stays inside this strip.
    return GRect{left, top + 3, right, top + 133};
}

GUI_DeploymentShipDetails::~GUI_DeploymentShipDetails()
{
    ForgetIfOpen(this);
    // Clears the static hover mark so it does not outlast the icons this box owned.
    GUI_DeployedShipModuleIcon::ClearHovered();
}

GUI_DeploymentShipDetails::Defence GUI_DeploymentShipDetails::ComputeDefence(const SIM_ShipDesign& design)
{
    // The design's own figures: the box only chooses which it shows.
    Defence d;
    // A design without a hull gives all-zero figures.
    if (!design.GetHull())
        return d;
    d.shields = design.GetTotalShieldPoints();
    d.armour = design.GetArmourPerModule();
    d.hitpoints = design.GetModuleHitpoints();
    return d;
}

void GUI_DeploymentShipDetails::SetDesign(const SIM_ShipDesign* design)
{
    QLM_ASSERT(design);
    m_design = design;
    // The rows are cleared before the null check so that a null design leaves no old figures;
    // BuildIcons then removes the old icons and adds none.
    m_rows.clear();
    if (!design) {
        BuildIcons();
        return;
    }
    // Without a hull the sprite keeps whatever texture it had before.
    if (design->GetHull())
        m_blueprint.SetTexture(design->GetHull()->GetSprite());
    m_blueprint.SetSize(128.0f, 128.0f);
    m_defence = ComputeDefence(*design);
    const std::pair<const char*, float> rows[] = {{"DEPLOY_BLUEPRINT_SHIELDS", m_defence.shields},
                                                  {"DEPLOY_BLUEPRINT_ARMOR", m_defence.armour},
                                                  {"DEPLOY_BLUEPRINT_HITPOINTS", m_defence.hitpoints}};
    // For example, 12.5 shield points become " [<localised label>: 12.50] ".
    for (const auto& [key, value] : rows)
        m_rows.push_back(StrFormat(" [%s: %.2f] ", GetString(key), static_cast<double>(value)));
    BuildIcons();
}

void GUI_DeploymentShipDetails::BuildIcons()
{
    // m_icons holds raw pointers to the children, so it has to be emptied together with them.
    DeleteChildren();
    m_icons.clear();
    if (!m_design)
        return;
    // 5 icons of 32 pixels make a row 160 wide, so in the 188-wide box rowLeft is left + 14. The
    // first row starts 5 pixels under the picture strip, at top + 138. Icon 7 therefore lands at
    // column 2, row 1: x = left + 78, y = top + 170.
    const int rowWidth = kIconSize * kIconsPerRow;
    const int rowLeft = left + (width - rowWidth) / 2;
    const int firstRowTop = top + 133 + 5;
    int index = 0;
    const auto add = [&](GUI_DeployedShipModuleIcon* icon) {
        const int x = rowLeft + (index % kIconsPerRow) * kIconSize;
        const int y = firstRowTop + (index / kIconsPerRow) * kIconSize;
        icon->SetRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kIconSize),
                      static_cast<float>(y + kIconSize));
        AddChild(icon);
        m_icons.push_back(icon);
        ++index;
    };
    // A campaign ship's modules take the place of the design's. A module is skipped if it is null
    // or if no module type of its name is found.
    if (m_campaignShip) {
        for (const auto& module : m_campaignShip->modules)
            if (module && SIM_ShipModuleType::Find(module->moduleTypeName, false))
                add(new GUI_DeployedShipModuleIcon(module->moduleTypeName, module.get(), m_design));
        return;
    }
    for (const SIM_ShipDesign::FittedModule& m : m_design->GetModules())
        if (m.moduleType)
            add(new GUI_DeployedShipModuleIcon(&m, m_design));
}

void GUI_DeploymentShipDetails::Update()
{
    // Cleared at the start of every frame, so a hover mark lasts only while something sets it
    // again.
    GUI_DeployedShipModuleIcon::ClearHovered();
    // The popup holds its module's mark even while the pointer is elsewhere.
    if (GUI_ModulePopup::GetOpen())
        for (GUI_DeployedShipModuleIcon* icon : m_icons)
            if (icon->IsHighlighted())
                icon->Update();
    const GRect picture = GetPictureRect();
    const CInput& input = CInput::GetInstance();
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    // The bounds are half-open, like those of the picture rect, and the tooltip only counts while
    // a design is set and this window has the pointer.
    if (m_design && HasPointer() && mx >= static_cast<float>(picture.left) && mx < static_cast<float>(picture.right) &&
        my >= static_cast<float>(picture.top) && my < static_cast<float>(picture.bottom))
        m_figures->CheckShowTime(picture);
    GUI_WindowBase::Update();
}

void GUI_DeploymentShipDetails::Draw()
{
    // Before SetDesign supplies a design, the box draws nothing.
    if (!visible || !m_design)
        return;
    DrawPanelWithScanLines(m_pattern, GRect{left, top, right, bottom});
    m_blueprint.PlaceCentred(static_cast<float>(left + right) / 2.0f, static_cast<float>(top) + 3.0f + 65.0f);
    m_blueprint.Draw();
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    // Rounds up to whole rows. For example, 7 icons give (7 + 4) / 5 = 2 rows, so the text starts
    // at top + 138 + 64 + 2 = top + 204.
    const int iconRows = (static_cast<int>(m_icons.size()) + kIconsPerRow - 1) / kIconsPerRow;
    float y = static_cast<float>(top + 133 + 5 + iconRows * kIconSize + 2);
    // Each row starts with a blank: set at the box's edge, its figures still
    // start 4 pixels in, and the longest hit-point total keeps inside.
    for (const std::string& row : m_rows) {
        text.SetText(TEXT_ALIGN_LEFT, row, static_cast<float>(left), y, 0xFFFFFFFFu, static_cast<float>(width));
        y += 18.0f;
    }
    // All three rows are queued with SetText first and then rendered together; the tooltip is
    // drawn last so it lies over them.
    text.Render(-1);
    m_figures->Draw();
}
