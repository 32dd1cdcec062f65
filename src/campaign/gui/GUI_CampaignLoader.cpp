/*
 * A modal dialog that lists saved campaigns, one strip for each acceptable folder in the user's
 * campaign-progress folder. Below the list are a scroll bar, a name field and a create button.
 * Only one loader is open at a time: the constructor registers it and the destructor forgets it.
 * Draw rebuilds the list when needsRefresh is set and lays the strips out again when the scroll
 * bar has moved. Creating a campaign checks the name, may ask to replace an existing save, holds
 * the name in file-scope strings until the answer comes, then creates the save, closes the loader
 * and opens the campaign.
 */
#include "campaign/gui/GUI_CampaignLoader.h"

#include "engine/APP_UserFolders.h"
#include "campaign/gui/GUI_Campaign.h"
#include "campaign/gui/GUI_CampaignLoaderStrip.h"
#include "campaign/sim/SIM_CampaignOptions.h"
#include "engine/GFileHelpers.h"
#include "engine/GFileList.h"
#include "engine/GHashTable.h"
#include "engine/GRect.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_NameRule.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

namespace {
// The name the replace question is about, and the field as it was at Create.
std::string g_pendingName;
std::string g_pendingRefused;
} // namespace

GUI_CampaignLoader* GUI_CampaignLoader::Open()
{
    // A loader already open is closed first, before the new one registers itself as the open one.
    Close();
    // The campaign's texts, the loader's among them, before anything shows.
    LoadCampaignStrings();
    return new GUI_CampaignLoader();
}

void GUI_CampaignLoader::Close()
{
    CloseOpen();
}

GUI_CampaignLoader::GUI_CampaignLoader() : GUI_Dialog(true)
{
    SetOpen(this);
    // The bottom margin grows by the create row, so the list keeps kListHeight above the name
    // field and button.
    bottomMargin += kCreateRow;
    SetSize(static_cast<float>(kWidth), topMargin + bottomMargin + kListHeight);
    Centre();
    SetClientRect();
    m_scroll = AddClientScrollBar();
    m_create = new GUI_ButtonText("CAMPAIGN_CREATE_NEW", OnCreate, 0);
    // 120 wide, or as wide as its label needs; the name field takes the rest.
    const int createWidth = m_create->WidthToFit(120);
    // The button is right-aligned in a row that runs from 30 to 10 px above the bottom.
    m_create->SetRect(static_cast<float>(clientRight - createWidth), static_cast<float>(bottom - 30),
                      static_cast<float>(clientRight), static_cast<float>(bottom - 10));
    AddButton(m_create);
    AddChildElement(m_create);
    // The field runs from clientLeft to 10 px short of the button and accepts at most
    // kMaxNameLength characters.
    m_name = PlaceChild(new GUI_TextEditWindow("", static_cast<int>(GUI_Campaign::kMaxNameLength)), clientLeft,
                        bottom - 30, clientRight - createWidth - 10, bottom - 10);
    // RefreshList lays strips out against m_scroll, so the scroll bar must exist before this call.
    RefreshList();
    SetTitleKey("CAMPAIGN_LOADER_TITLE");
    GUI_WindowManager::GetInstance().AddModal(this);
    // A proposed name, as the save dialogs offer one: typing replaces it.
    m_name->Propose("default");
    // And typing goes on in it after the replace or delete question.
    keyboardField = m_name;
}

GUI_CampaignLoader::~GUI_CampaignLoader()
{
    // Strips scrolled out of view are no children: they go here.
    for (GUI_CampaignLoaderStrip* s : m_strips)
        delete s;
    m_strips.clear();
    // The single-open record is cleared only if it still points at this loader.
    ForgetIfOpen(this);
}

// RefreshList deletes every strip, so a strip pointer held elsewhere can be checked here before it
// is used.
bool GUI_CampaignLoader::HasStrip(const GUI_CampaignLoaderStrip* strip) const
{
    return std::find(m_strips.begin(), m_strips.end(), strip) != m_strips.end();
}

void GUI_CampaignLoader::RefreshList()
{
    // Every strip is deleted and the list is rebuilt from disk. Any strip pointer held before this
    // call is no longer valid.
    for (GUI_CampaignLoaderStrip* s : m_strips)
        delete s;
    m_strips.clear();
    GFileList folders(false);
    folders.FindFolders(APP_UserFolders::GetInstance().Get(APP_UserFolders::CAMPAIGN_PROGRESS) + "/*");
    for (const std::string& name : folders.names)
        if (GUI_Campaign::IsAcceptableName(name))
            m_strips.push_back(new GUI_CampaignLoaderStrip(name));
    LayoutStrips();
}

void GUI_CampaignLoader::LayoutStrips()
{
    // Every strip is first detached and hidden, so only the strips placed below become visible
    // children.
    for (GUI_CampaignLoaderStrip* s : m_strips) {
        RemoveChild(s);
        s->visible = false;
    }
    // A negative scroll position starts the list at the first strip.
    const int first = std::max(0, m_scroll->position);
    int y = clientTop;
    int shown = 0;
    for (size_t i = static_cast<size_t>(first); i < m_strips.size(); ++i) {
        // Placing stops as soon as the next strip would run past clientBottom.
        if (y > clientBottom - GUI_CampaignLoaderStrip::kHeight)
            break;
        GUI_CampaignLoaderStrip* s = m_strips[i];
        // Each strip stops 25 px short of clientRight.
        s->SetRect(static_cast<float>(clientLeft), static_cast<float>(y), static_cast<float>(clientRight - 25),
                   static_cast<float>(y + GUI_CampaignLoaderStrip::kHeight));
        s->visible = true;
        AddChild(s);
        AddChildElement(s);
        y += GUI_CampaignLoaderStrip::kHeight;
        ++shown;
    }
    const int count = static_cast<int>(m_strips.size());
    // For example, a client height of 300 with a strip height of 60 gives 5 rows, and 12 strips
    // then give a maximum of 7. At least one row is always counted.
    const int visibleRows = std::max(1, (clientBottom - clientTop) / GUI_CampaignLoaderStrip::kHeight);
    m_scroll->maximum = std::max(0, count - visibleRows);
    // The position is clamped after the maximum is recomputed, so a shorter list cannot leave it
    // past the end.
    m_scroll->position = std::clamp(m_scroll->position, 0, m_scroll->maximum);
    m_scroll->contentSize = static_cast<float>(count);
    m_scroll->visibleSize = static_cast<float>(std::max(shown, 1));
}

void GUI_CampaignLoader::Draw()
{
    if (!visible)
        return;
    // A refresh lays the strips out itself, and the scroll check then handles only a moved bar.
    if (needsRefresh) {
        needsRefresh = false;
        RefreshList();
    }
    if (m_scroll->changed) {
        m_scroll->changed = false;
        LayoutStrips();
    }
    GUI_Dialog::Draw();
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 32.0f, 1.0f, static_cast<float>(clientLeft),
                       static_cast<float>(clientTop), static_cast<float>(clientRight),
                       static_cast<float>(clientBottom));
    m_interlace.Draw(GRect{clientLeft, clientTop, clientRight, clientBottom});
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // The children queue their text under this font, and Render draws it after them.
    DrawChildren();
    text.Render();
}

void GUI_CampaignLoader::OnCreate(std::intptr_t)
{
    GUI_CampaignLoader* loader = GetOpen();
    // Nothing happens when no loader is open or it has no name field.
    if (!loader || !loader->m_name)
        return;
    const std::string name = loader->m_name->GetText();
    // A true result from RefuseBlank ends the create here.
    if (GUI_NameRule::RefuseBlank(name))
        return;
    if (!GUI_Campaign::IsAcceptableName(name)) {
        ShowMessage(GetString("CAMPAIGN_NAME_REFUSED"), "CAMPAIGN_MESSAGE_TITLE");
        return;
    }
    // The confirm callback receives only an integer, so the name and refused characters wait in
    // file-scope strings.
    g_pendingName = name;
    g_pendingRefused = loader->m_name->GetRefusedChars();
    // An existing campaign is only replaced once the player says so.
    if (FolderExists(GUI_Campaign::SaveFolderFor(name)))
        AskYesNo("CAMPAIGN_REPLACE_CONFIRM_MESSAGE", "CAMPAIGN_REPLACE_CONFIRM_TITLE", CreateConfirmed, false);
    else
        CreateConfirmed(0);
}

void GUI_CampaignLoader::CreateConfirmed(std::intptr_t)
{
    // The strings are copied and cleared first, so a repeated call finds an empty name and
    // returns.
    const std::string name = g_pendingName;
    const std::string refused = g_pendingRefused;
    g_pendingName.clear();
    g_pendingRefused.clear();
    // This also returns if the loader was closed while the question was shown.
    if (name.empty() || !GetOpen())
        return;
    // If the save cannot be created, the loader stays open.
    if (!GUI_Campaign::CreateCampaignSave(name))
        return; // reported; the loader stays open
    Close();
    // The message count is taken before OpenCampaign and passed to TellSavedAs.
    const unsigned messagesBefore = GUI_Message::GetShownCount();
    if (!GUI_Campaign::OpenCampaign(name))
        return;
    // The save's folder names the campaign in the list from now on.
    const std::string folder = GUI_Campaign::SaveFolderFor(name);
    // The last path part is the folder's own name: "a/b/name" gives "name". A path without '/'
    // gives npos + 1, which is 0, so the whole string is used.
    GUI_NameRule::TellSavedAs(name, refused, folder.substr(folder.find_last_of('/') + 1), messagesBefore);
}
