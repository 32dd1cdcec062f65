/*
 * A modal dialog for renaming the ship behind a deployment icon, either by typing a name or by
 * drawing a random one from a chosen name list. The constructor registers it as the one open
 * instance, builds the scroll bar, the name field and the random button, then lays out the list
 * rows. Update rebuilds the rows whenever the scroll position moves and writes the field's text to
 * the ship on every frame, so typed edits take effect at once. OnEnter applies the name and closes
 * the dialog, and OpenShipNameDialog closes any earlier dialog before opening a new one.
 */
#include "prep/GUI_RandomShipName.h"

#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_DialogLayout.h"
#include "gui/GUI_OneOpen.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"
#include "prep/GUI_DeploymentDetails.h"
#include "prep/GUI_DeploymentIcon.h"
#include "prep/GUI_DeploymentTools.h"
#include "prep/GUI_ShipNameList.h"
#include "sim/SIM_DeployedShip.h"
#include "sim/SIM_ShipNameGenerator.h"

#include <algorithm>

namespace {
// Lines are 28 pixels apart and each row is 25 tall, which leaves a 3-pixel gap between lines.
constexpr int kLineStep = 28;
constexpr int kRowHeight = 25;
} // namespace

// Drops control characters, DEL, '[' and '=', and stops once kMaxNameLength characters are kept;
// for example "Ab[c=d" becomes "Abcd".
std::string GUI_RandomShipName::SanitiseName(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '[' || c == '=')
            continue;
        out += c;
        if (out.size() >= static_cast<size_t>(kMaxNameLength))
            break;
    }
    return out;
}

GUI_RandomShipName::GUI_RandomShipName(GUI_DeploymentIcon* icon) : GUI_Dialog(true), m_icon(icon)
{
    SetOpen(this);
    Follow(m_icon);
    CentreDialog(*this, kWidth, kHeight);
    SetTitleKey("CHOOSE_RANDOM_SHIP_NAME_TITLE");
    SetClientRect();
    drawButtons = false;
    m_scroll = new GUI_ScrollingWindow();
    m_scroll->SetRect(static_cast<float>(clientRight - 24), static_cast<float>(clientTop + 10),
                      static_cast<float>(clientRight - 4), static_cast<float>(clientBottom - 54));
    AddChild(m_scroll);
    // With no icon, or an icon without a ship, the field starts empty.
    const std::string current = icon && icon->GetShip() ? icon->GetShip()->name : std::string();
    // Kept so that blanking the field restores this name instead of leaving the ship nameless.
    m_nameAtOpening = current;
    m_field = new GUI_TextEditWindow(current, kMaxNameLength);
    m_field->SetRect(static_cast<float>(clientLeft + 10), static_cast<float>(clientBottom - 48),
                     static_cast<float>(clientRight - 10), static_cast<float>(clientBottom - 28));
    m_field->onEnter = OnEnter;
    AddChild(m_field);
    m_random = new GUI_ButtonText("RANDOM_SHIP_NAME", OnRandom, 0);
    m_random->SetRect(static_cast<float>(clientLeft + 10), static_cast<float>(clientBottom - 24),
                      static_cast<float>(clientRight - 10), static_cast<float>(clientBottom - 4));
    AddButton(m_random);
    BuildRows();
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    windows.BringToFront(this);
    windows.AddModal(this);
    // Opened to type a name: the keys go to the field without a click first,
    // and the first one typed replaces the old name.
    m_field->Propose(current);
}

GUI_RandomShipName::~GUI_RandomShipName()
{
    ForgetIfOpen(this);
}

// Rows exist only for the visible lines, two lists per line, so every scroll deletes and rebuilds
// them; the selection survives by list name.
void GUI_RandomShipName::BuildRows()
{
    const std::string selectedName = m_selected ? m_selected->GetListName() : std::string();
    for (GUI_ShipNameList* row : m_rows) {
        RemoveChild(row);
        delete row;
    }
    m_rows.clear();
    m_selected = nullptr;
    const auto& lists = SIM_ShipNameGenerator::GetInstance().GetLists();
    const int centre = (left + right) / 2;
    // Position 3, for example, starts at list 6, putting lists 6 and 7 on the first visible line.
    const size_t first = static_cast<size_t>(std::max(0, m_scroll->position)) * 2;
    int y = clientTop + 10;
    int linesShown = 0;
    for (size_t i = first; i < lists.size() && y <= clientBottom - 52; i += 2, y += kLineStep) {
        ++linesShown;
        for (size_t k = i; k < std::min(i + 2, lists.size()); ++k) {
            auto* row = new GUI_ShipNameList(lists[k].name, this);
            const bool leftColumn = k == i;
            row->SetRect(static_cast<float>(leftColumn ? clientLeft + 10 : centre - 10), static_cast<float>(y),
                         static_cast<float>(leftColumn ? centre - 20 : clientRight - 30),
                         static_cast<float>(y + kRowHeight));
            AddChild(row);
            m_rows.push_back(row);
            if (lists[k].name == selectedName)
                m_selected = row;
        }
    }
    // The first row becomes the selection only when nothing was selected before; a selected list
    // that is now scrolled out of view leaves no row selected.
    if (!m_selected && !m_rows.empty() && selectedName.empty())
        m_selected = m_rows.front();
    // Counts the lines that fit, using the same bounds as the row loop; 9 lists need 5 lines, so
    // with room for 3 the scroll maximum is 2.
    int capacity = 0;
    for (int lineY = clientTop + 10; lineY <= clientBottom - 52; lineY += kLineStep)
        ++capacity;
    const int linesNeeded = static_cast<int>((lists.size() + 1) / 2);
    m_scroll->maximum = std::max(0, linesNeeded - capacity);
    m_scroll->contentSize = static_cast<float>(linesNeeded);
    m_scroll->visibleSize = static_cast<float>(std::max(1, linesShown));
    m_scroll->changed = false;
    // Update compares against this so the rows are rebuilt only after the scroll bar moves.
    m_builtPosition = m_scroll->position;
}

// Runs on every frame from Update, so the early return on an unchanged name keeps the details
// panel, the tooltip and the fleet-changed flag untouched while nothing is typed.
void GUI_RandomShipName::ApplyName(const std::string& text)
{
    GUI_DeploymentIcon* icon = GetIcon();
    SIM_DeployedShip* ship = icon ? icon->GetShip() : nullptr;
    if (!ship)
        return;
    std::string name = SanitiseName(text);
    // An empty or all-space name falls back to the name the dialog opened with.
    if (name.find_first_not_of(' ') == std::string::npos)
        name = m_nameAtOpening;
    if (name == ship->name)
        return;
    ship->name = name;
    if (GUI_DeploymentDetails::GetShown() == ship)
        GUI_DeploymentDetails::Refresh();
    icon->BuildTooltip();
    // Only an icon on the deployment screen marks the fleet as changed.
    if (icon->owner == GUI_DeploymentIcon::DEPLOYMENT_SCREEN)
        GUI_DeploymentTools::GetInstance().MarkFleetChanged();
}

void GUI_RandomShipName::PickRandomName()
{
    if (!m_selected)
        return;
    // The field shows the sanitised name and ApplyName sanitises again, so the field and the ship
    // hold the same text.
    const std::string name = SIM_ShipNameGenerator::GetInstance().PickName(m_selected->GetListName());
    m_field->SetText(SanitiseName(name));
    ApplyName(name);
}

// Static button callbacks reach the dialog through the one-open registration; when no dialog is
// open they do nothing.
void GUI_RandomShipName::OnRandom(std::intptr_t)
{
    if (GUI_RandomShipName* open = GetOpen())
        open->PickRandomName();
}

void GUI_RandomShipName::OnEnter(std::intptr_t)
{
    if (GUI_RandomShipName* open = GetOpen()) {
        // The field is read and applied before the dialog is closed.
        open->ApplyName(open->m_field->GetText());
        CloseOpen();
    }
}

void GUI_RandomShipName::Update()
{
    GUI_WindowBase::Update();
    if (m_scroll->position != m_builtPosition)
        BuildRows();
    ApplyName(m_field->GetText());
}

void GUI_RandomShipName::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawClientPanel(*this);
    DrawButtons();
    LibText& text = LibText::GetInstance();
    // Children's text is drawn with this font and is flushed by the Render call that follows them.
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    text.Render(-1);
}

void OpenShipNameDialog(GUI_DeploymentIcon* icon)
{
    GUI_RandomShipName::CloseOpen();
    // A null icon only closes any dialog that is open.
    if (icon)
        new GUI_RandomShipName(icon);
}
