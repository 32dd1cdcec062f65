/*
 * Builds and runs a placed ship's right-click menu. OpenDeploymentIconMenu closes any open
 * right-click menu and creates a new one at the pointer, using the campaign layout when the game's
 * mode id equals kCampaignMode. The constructor sizes the menu for a one-line caption, places it
 * beside the pointer within the screen, and adds its buttons. Each button carries the menu's own
 * address as its callback argument. Each static handler turns that argument back into the menu
 * through TakeIcon, which reads the watched icon and closes the menu before the handler acts on
 * the icon.
 */
#include "prep/GUI_DeploymentIconRCMenu.h"

#include "app/APP_UsageMetrics.h"
#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_RandomShipName.h"
#include "prep/GUI_SquadronSize.h"
#include "sim/SIM_DefaultOrders.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipDesign.h"

#include <algorithm>

namespace {
// The game mode id that OpenDeploymentIconMenu compares against to choose the campaign layout.
constexpr int kCampaignMode = 14;
} // namespace

// Each layout has a fixed height: 86 for the campaign, 106 on the deployment screen, and 126 for a
// fighter there. It rises to whatever the row count needs if that is taller, and a negative extra
// caption height counts as zero.
float GUI_DeploymentIconRCMenu::MenuHeight(bool fighter, bool campaign, int extraCaptionHeight)
{
    float height = campaign ? 86.0f : 106.0f;
    if (fighter && !campaign)
        height += 20.0f;
    // Campaign menus hold Delete and Save orders (2 rows); the deployment screen adds Rename (3),
    // and Squadron for a fighter (4), matching the buttons the constructor adds.
    const int rows = (campaign ? 2 : 3) + (fighter && !campaign ? 1 : 0);
    // The caption's height plus every row and a margin under the last.
    const float needed = static_cast<float>(kFirstRow + rows * kRowStep + 6);
    return std::max(height, needed) + static_cast<float>(std::max(0, extraCaptionHeight));
}

int GUI_DeploymentIconRCMenu::ExtraCaptionHeight(const std::string& caption)
{
    // A name too long for one line wraps; the rows move down by its extra lines.
    LibText& text = LibText::GetInstance();
    // The font is set before measuring, because both wrapped heights depend on it.
    text.SetFont("zekton16.dds", 16.0f);
    const int width = kWidth - 16;
    return std::max(0, text.GetWrappedTextHeight(caption, width) - text.GetWrappedTextHeight("A", width));
}

GUI_DeploymentIconRCMenu::GUI_DeploymentIconRCMenu(GUI_DeploymentIcon* icon, float mouseX, float mouseY,
                                                   int screenWidth, int screenHeight, bool campaign)
    : m_icon(icon)
{
    const SIM_ShipDesign* design = icon ? icon->GetDesign() : nullptr;
    const bool fighter = design && design->IsFighter();
    const std::string caption = icon && icon->GetShip() ? icon->GetShip()->name : std::string();
    // Laid out for a caption of one line: SetCaption grows the menu and
    // moves its rows down for each line a long name wraps onto.
    const float h = MenuHeight(fighter, campaign, 0);
    // The menu opens 16 px right of the pointer and is pulled left so its full width stays on
    // screen: with screenWidth 1280 and mouseX 1200, min(1216, 1130) gives 1130.
    const float l = std::min(mouseX + 16.0f, static_cast<float>(screenWidth - kWidth));
    // The menu is centred vertically on the pointer and kept on screen; with h 106 and mouseY 20
    // the top would be -33, so it clamps to 0, and a menu taller than the screen also sits at 0.
    const float t = std::clamp(mouseY - h / 2.0f, 0.0f, std::max(0.0f, static_cast<float>(screenHeight) - h));
    SetRect(l, t, l + static_cast<float>(kWidth), t + h);
    Follow(m_icon);
    // The first row position is set before SetCaption, so the shift a wrapped name causes is
    // applied on top of it.
    nextRowY = top + kFirstRow;
    SetCaption(caption);
    // The menu's address travels as each button's argument and is cast back in TakeIcon. The
    // buttons are added in row order: Rename, Delete, Save orders, Squadron.
    const auto arg = reinterpret_cast<std::intptr_t>(this);
    auto add = [this, arg](const char* key, const char* tooltip, GUI_Callback callback) {
        auto* button = new GUI_ButtonText(key, callback, arg);
        button->SetTooltipString(GetString(tooltip), 60);
        AddItem(button);
        return button;
    };
    // These conditions must stay in step with the row count in MenuHeight.
    if (!campaign)
        m_rename = add("DEPICON_RC_RENAME", "DEPICON_RC_RENAME_TOOLTIP", OnRename);
    m_delete = add("DEPICON_RC_DELETE", "DEPICON_RC_DELETE_TOOLTIP", OnDelete);
    m_saveOrders = add("DEPICON_RC_SAVEORDERS", "DEPICON_RC_SAVEORDERS_TOOLTIP", OnSaveOrders);
    if (fighter && !campaign)
        m_squadron = add("DEPICON_RC_CHANGESQUADRONSIZE", "DEPICON_RC_CHANGESQUADRONSIZE_TOOLTIP", OnSquadronSize);
    SetName("deprcmenu");
    APP_UsageMetrics::GetInstance().SetEventFlag("deprcmenu");
    GUI_WindowManager::GetInstance().BringToFront(this);
}

void GUI_DeploymentIconRCMenu::CloseOpen()
{
    // This acts on whatever menu GetOpen reports; the menu is hidden before CloseWindow is asked
    // to close it.
    if (GUI_RCMenuBase* menu = GUI_RCMenuBase::GetOpen()) {
        menu->visible = false;
        GUI_WindowManager::GetInstance().CloseWindow(menu);
    }
}

GUI_DeploymentIcon* GUI_DeploymentIconRCMenu::TakeIcon(std::intptr_t menu)
{
    // The menu is deleted after its own click, so it can still be read here.
    GUI_DeploymentIcon* icon = reinterpret_cast<const GUI_DeploymentIconRCMenu*>(menu)->GetIcon();
    // The icon is read before closing, so the value survives the close; it is null when the
    // watched icon has already gone.
    CloseOpen();
    return icon;
}

void GUI_DeploymentIconRCMenu::OnRename(std::intptr_t menu)
{
    // Opening the dialog changes nothing: a name typed or picked does.
    if (GUI_DeploymentIcon* icon = TakeIcon(menu))
        OpenShipNameDialog(icon);
}

void GUI_DeploymentIconRCMenu::OnDelete(std::intptr_t menu)
{
    if (GUI_DeploymentIcon* icon = TakeIcon(menu))
        QueueDeploymentIconDeletion(icon);
}

void GUI_DeploymentIconRCMenu::OnSaveOrders(std::intptr_t menu)
{
    GUI_DeploymentIcon* icon = TakeIcon(menu);
    QLM_ASSERT(icon && icon->GetShip());
    // The check after the assertion still returns when the icon or its ship has gone by the time
    // of the click.
    if (!icon || !icon->GetShip())
        return;
    // This ship's current orders become the defaults of its design.
    SIM_DefaultOrders::SetFromShipOrders(icon->GetShip()->design, &icon->GetShip()->orders);
    GUI_Sounds::GetInstance().PlayGuiSound(4);
}

void GUI_DeploymentIconRCMenu::OnSquadronSize(std::intptr_t menu)
{
    // Opening the dialog changes nothing: a new size does.
    if (GUI_DeploymentIcon* icon = TakeIcon(menu))
        OpenSquadronSizeForIcon(icon);
}

void OpenDeploymentIconMenu(GUI_DeploymentIcon* icon)
{
    // Any open right-click menu is closed before the new one is built.
    if (GUI_RCMenuBase* menu = GUI_RCMenuBase::GetOpen())
        GUI_WindowManager::GetInstance().CloseWindow(menu);
    QLM_ASSERT(icon);
    if (!icon)
        return;
    const CInput& input = CInput::GetInstance();
    const D3DEngine& engine = D3DEngine::GetInstance();
    // The pointer and screen size come from the input and engine singletons at the moment the menu
    // opens.
    new GUI_DeploymentIconRCMenu(icon, input.GetMouseX(), input.GetMouseY(), engine.GetScreenWidth(),
                                 engine.GetScreenHeight(), Game::GetInstance().GetModeId() == kCampaignMode);
}
