/*
 * A shipyard tile for one design, or for the entry that starts a new design. For a design it works
 * out whether the yard can build it now, from the player's cash and crew, the yard's build
 * quantity and whether the yard's class allows it. That state picks the frame colour and the
 * tooltip's reason line. A click selects the design in the open yard, or for the new-design tile
 * opens the ship designer from the campaign.
 */
#include "campaign/gui/GUI_CampaignDesignIcon.h"

#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "campaign/gui/GUI_CampaignUIMemory.h"
#include "campaign/gui/GUI_Shipyard.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_Tooltip.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

GUI_CampaignDesignIcon::GUI_CampaignDesignIcon(bool newDesign, SIM_ShipDesign* design, bool buildableHere)
    : m_design(design), m_buildable(buildableHere), m_newDesign(newDesign)
{
    // The new-design tile has a fixed picture and tooltip and never calls UpdateState, because it
    // has no design to price.
    if (m_newDesign) {
        m_picture.SetTexture("newshipbutton.dds");
        m_tooltip = std::make_unique<GUI_Tooltip>(GetString("NEWSHIPDESIGN_TOOLTIP"), 10);
        SetName("campaign_newdesign");
    } else if (m_design) {
        if (m_design->GetHull())
            m_picture.SetTexture(m_design->GetHull()->GetSprite());
        // Hull sprites are turned 90 degrees for the tile.
        m_picture.SetAngle(90.0f);
        SetName("campaign_design_" + m_design->GetName());
    }
    m_frame.SetTexture("square_box.dds");
    m_hoverFrame.SetTexture("square_box_h.dds");
    m_refusedFrame.SetTexture("square_box_brown.dds");
    if (!m_newDesign)
        UpdateState();
}

GUI_CampaignDesignIcon::~GUI_CampaignDesignIcon() = default;

// Later checks overwrite earlier ones, so the class refusal beats the crew refusal, which beats
// the cash refusal. For a fighter of cost 100 with quantity 3, cash 250 and crew 2: the cost of
// 300 gives NO_CASH, then 2 < 3 turns it into NO_CREW.
int GUI_CampaignDesignIcon::StateFor(float unitCost, int unitCrew, bool fighter, int quantity, int cash, int crew,
                                     bool buildableHere)
{
    int state = BUILDABLE;
    // A fighter is bought as a squadron of the build quantity: the cost scales with it, and each
    // fighter needs one crew in place of the design's crew figure.
    const float cost = fighter ? unitCost * static_cast<float>(quantity) : unitCost;
    if (static_cast<float>(cash) < cost)
        state = NO_CASH;
    const int needed = fighter ? quantity : unitCrew;
    if (crew < needed)
        state = NO_CREW;
    if (!buildableHere)
        state = WRONG_CLASS;
    return state;
}

void GUI_CampaignDesignIcon::UpdateState()
{
    QLM_ASSERT(m_design);
    if (!m_design)
        return;
    const SIM_CampaignProgress& progress = SIM_CampaignProgress::GetInstance();
    // Hull class 2 is treated as a fighter here, as it is in the fleet window's merge rule.
    const bool fighter = m_design->GetHull() && m_design->GetHull()->GetClass() == 2;
    m_state = StateFor(m_design->GetCost(), m_design->GetCrewRequired(), fighter, GUI_Shipyard::GetBuildQuantity(),
                       progress.cash, progress.crew, m_buildable);
    m_refused = m_state != BUILDABLE;
    // The table is indexed by the state, so its order must match the state values.
    static const char* const reasons[4] = {"SHIPYARD_BUILDABLE_TOOLTIP", "SHIPYARD_NOCREW_TOOLTIP",
                                           "SHIPYARD_NOCASH_TOOLTIP", "SHIPYARD_WRONGCLASS_TOOLTIP"};
    // The tooltip is rebuilt on every call, with the design's name followed by the reason line for
    // the current state.
    m_tooltip = std::make_unique<GUI_Tooltip>(m_design->GetGuiName(), 10);
    m_tooltip->AddLine(GetString(reasons[m_state]));
}

bool GUI_CampaignDesignIcon::OnLeftClick(float x, float y)
{
    // A click outside the tile is left for other windows.
    if (!Contains(x, y))
        return false;
    if (!m_newDesign) {
        if (m_design) {
            GUI_Shipyard::SelectDesignInOpen(m_design);
            GUI_Sounds::GetInstance().PlayGuiSound(5);
        }
        return true;
    }
    GUI_Sounds::GetInstance().PlayGuiSound(0);
    // The designer starts from the design chosen in the yard, as the
    // deployment screen's edit entry starts from its ship's design.
    const GUI_Shipyard* yard = GUI_Shipyard::GetOpen();
    // The yard's chosen design is read before anything else happens and is loaded into the
    // designer once it opens. If there is no open yard or no choice, the designer keeps its own
    // start.
    const SIM_ShipDesign* chosen = yard ? yard->GetSelectedDesign() : nullptr;
    SaveCampaignUIMemory();
    GUI_Shipyard::RememberForReturn();
    GUI_ShipDesignGUI::OpenFrom(GUI_ShipDesignGUI::RETURN_CAMPAIGN);
    if (chosen)
        GUI_ShipDesignGUI::GetInstance().LoadDesign(chosen);
    return true;
}

void GUI_CampaignDesignIcon::Update()
{
    GUI_WindowBase::Update();
    // The hand cursor and the tooltip timer only apply while the pointer is over the tile.
    if (!HasPointer())
        return;
    GUI_Cursor::GetInstance().SetHand();
    if (m_tooltip)
        m_tooltip->CheckShowTime(*this);
}

void GUI_CampaignDesignIcon::Draw()
{
    if (!visible)
        return;
    const float cx = static_cast<float>(left + right) / 2.0f;
    const float cy = static_cast<float>(top + bottom) / 2.0f;
    // A refused tile shows the brown frame even under the pointer.
    CTexturedSprite& frame = m_refused ? m_refusedFrame : (HasPointer() ? m_hoverFrame : m_frame);
    frame.SetSize(static_cast<float>(width), static_cast<float>(height));
    frame.PlaceCentred(cx, cy);
    frame.Draw();
    // The picture is 12 px smaller than the frame, leaving 6 px of frame on each side.
    m_picture.SetSize(static_cast<float>(width - 12), static_cast<float>(height - 12));
    m_picture.SetColour(0xFFFFFFFFu);
    m_picture.PlaceCentred(cx, cy);
    // A hull shows as its white shape; the new-design picture as it is.
    D3DEngine& engine = D3DEngine::GetInstance();
    // Flat colour is switched on only around the hull's draw and off straight after, so nothing
    // drawn later is tinted.
    if (!m_newDesign)
        engine.SetFlatColour(true);
    m_picture.Draw();
    if (!m_newDesign)
        engine.SetFlatColour(false);
    if (m_tooltip && HasPointer())
        m_tooltip->Draw();
}
