/*
 * Lists fleets or facilities as rows of fixed height in a non-modal dialog, with the subclass
 * filling them through AddStrips. Refresh rebuilds the rows and sizes the window to as many rows
 * as the screen allows, never less than one row's height. It attaches as children only the rows
 * from the scroll position on; the rest stay owned in m_strips, detached. Draw turns a moved
 * scroll bar into a new layout before drawing, and the wheel moves the bar. While there are no
 * rows, a wrapped message stands in their place.
 */
#include "campaign/gui/GUI_CampaignManagerWindow.h"

#include "campaign/gui/GUI_CampaignManagerStrip.h"
#include "campaign/sim/SIM_CampaignEncounter.h"
#include "campaign/sim/SIM_CampaignFacility.h"
#include "campaign/sim/SIM_CampaignFacilityType.h"
#include "campaign/sim/SIM_CampaignProgress.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ScrollingWindow.h"

#include <algorithm>

namespace {
constexpr int kFirstLeft = 20;
constexpr int kFirstTop = 60;
constexpr int kScrollInset = 4;
constexpr int kScrollWidth = 16;
// The no-rows line's margin inside the client area.
constexpr int kEmptyInset = 8;
} // namespace

int GUI_CampaignManagerWindow::RowsThatFit(int screenHeight)
{
    // The screen less kScreenReserve, counted in whole rows and never negative: a 720-pixel screen
    // gives (720 - 100) / 50 = 12 rows, and a screen under 100 pixels gives 0.
    return std::max(0, (screenHeight - kScreenReserve) / kRowHeight);
}

GUI_CampaignManagerWindow::GUI_CampaignManagerWindow(const char* titleKey, int cascade)
    : GUI_Dialog(false), m_titleKey(titleKey)
{
    // Each kind opens cascade pixels right of and below the first, at kWidth by kHeight;
    // UpdateLayout later replaces the height with one sized to the rows.
    SetRect(static_cast<float>(kFirstLeft + cascade), static_cast<float>(kFirstTop + cascade),
            static_cast<float>(kFirstLeft + cascade + kWidth), static_cast<float>(kFirstTop + cascade + kHeight));
    SetClientRect();
    m_scroll = new GUI_ScrollingWindow();
    AddChild(m_scroll);
    SetTitleKey(titleKey);
    FollowChanges(SIM_CampaignProgress::GetInstance().GetChanges());
}

GUI_CampaignManagerWindow::~GUI_CampaignManagerWindow()
{
    // The rows are ours, not the window's children.
    ClearStrips();
}

void GUI_CampaignManagerWindow::ClearStrips()
{
    // Every strip is detached before the vector that owns it destroys it, so no child pointer
    // outlives its strip.
    for (const auto& strip : m_strips)
        RemoveChild(strip.get());
    m_strips.clear();
    m_attached = 0;
}

void GUI_CampaignManagerWindow::Refresh()
{
    ClearStrips();
    // The subclass appends the new rows to the vector the line above emptied.
    AddStrips(m_strips);
    // The player keeps his place through a move, rename or capture; the
    // layout pulls it back when rows went.
    UpdateLayout();
    // LayoutStrips places rows in the client rect that UpdateLayout has just reset, so the two
    // must run in this order.
    LayoutStrips();
    SetTitleKey(m_titleKey);
    m_emptyText.clear();
    if (m_strips.empty()) {
        std::string key = m_titleKey;
        // The no-rows key comes from the title key, with the last "_TITLE" and everything after it
        // replaced; a key without "_TITLE" is used as it is.
        const size_t title = key.rfind("_TITLE");
        if (title != std::string::npos)
            key.replace(title, std::string::npos, "_NONE");
        LibText& text = LibText::GetInstance();
        m_emptyText = GetString(key.c_str());
        // The message is wrapped to the client width less both insets only when the strip font is
        // known; otherwise it stays as GetString returned it.
        if (text.FindFont(GUI_CampaignManagerStrip::kFont)) {
            text.SetFont(GUI_CampaignManagerStrip::kFont, GUI_CampaignManagerStrip::kFontSize);
            m_emptyText = text.FitText(m_emptyText, clientRight - clientLeft - 2 * kEmptyInset, 2);
        }
    }
}

void GUI_CampaignManagerWindow::UpdateLayout()
{
    // Never taller than the rows shown: the rest are a scroll away.
    const int fit = RowsThatFit(D3DEngine::GetInstance().GetScreenHeight());
    // Height in rows is the row count capped by what fits, but at least one, so an empty window
    // keeps room for its message: with 3 rows on a 720 screen it is 3, with 20 rows it is 12, with
    // none it is 1.
    const int rows = std::max(1, std::min(static_cast<int>(m_strips.size()), fit));
    const int h = rows * kRowHeight + static_cast<int>(topMargin + bottomMargin);
    // The top edge stays put, moving up only as far as the new height needs to stay on screen, and
    // never above 0.
    const int y = std::max(0, std::min(top, D3DEngine::GetInstance().GetScreenHeight() - h));
    SetRect(static_cast<float>(left), static_cast<float>(y), static_cast<float>(left + kWidth),
            static_cast<float>(y + h));
    SetClientRect();
    // The bar sits 20 pixels in from the client's right side, 16 wide, inset 4 pixels at top and
    // bottom.
    m_scroll->SetRect(static_cast<float>(clientRight - 20), static_cast<float>(clientTop + kScrollInset),
                      static_cast<float>(clientRight - 20 + kScrollWidth),
                      static_cast<float>(clientBottom - kScrollInset));
}

void GUI_CampaignManagerWindow::LayoutStrips()
{
    for (const auto& strip : m_strips)
        RemoveChild(strip.get());
    const int count = static_cast<int>(m_strips.size());
    const int fit = RowsThatFit(D3DEngine::GetInstance().GetScreenHeight());
    // The maximum is the first index that still fills the window: 20 rows with 12 fitting give 8.
    // The position is clamped into 0..maximum because rows may have gone.
    m_scroll->maximum = std::max(0, count - fit);
    m_scroll->position = std::clamp(m_scroll->position, 0, m_scroll->maximum);
    m_attached = 0;
    int y = clientTop;
    // At most fit rows are attached, from the scroll position down, each kRowHeight below the last
    // and ending 24 pixels short of the right edge, where the bar is.
    for (int i = m_scroll->position; i < count && m_attached < fit; ++i) {
        GUI_CampaignManagerStrip* strip = m_strips[static_cast<size_t>(i)].get();
        strip->SetRect(static_cast<float>(clientLeft), static_cast<float>(y), static_cast<float>(clientRight - 24),
                       static_cast<float>(y + kRowHeight));
        AddChild(strip);
        ++m_attached;
        y += kRowHeight;
    }
    m_scroll->contentSize = static_cast<float>(count);
    m_scroll->visibleSize = static_cast<float>(m_attached);
    // The bar shows only while some row is out of sight.
    m_scroll->visible = count > fit;
}

void GUI_CampaignManagerWindow::Draw()
{
    if (!visible)
        return;
    // A scroll since the last frame re-attaches the rows before they draw; the flag is cleared so
    // the layout runs once per move.
    if (m_scroll->changed) {
        m_scroll->changed = false;
        LayoutStrips();
    }
    GUI_Dialog::Draw();
    LibText& text = LibText::GetInstance();
    text.SetFont(GUI_CampaignManagerStrip::kFont, GUI_CampaignManagerStrip::kFontSize);
    if (!m_emptyText.empty())
        text.SetText(TEXT_ALIGN_LEFT, m_emptyText, static_cast<float>(clientLeft + kEmptyInset),
                     static_cast<float>(clientTop + kEmptyInset), 0xFFFFFFFFu, 0.0f);
    DrawChildren();
    // Queued text, the empty message included, is drawn by this single Render after the children.
    text.Render();
}

void GUI_CampaignManagerWindow::OnWheelUp()
{
    m_scroll->ScrollUp();
}

void GUI_CampaignManagerWindow::OnWheelDown()
{
    m_scroll->ScrollDown();
}

std::vector<SIM_CampaignFacility*> GUI_CampaignManagerWindow::PlayerFacilitiesOfClass(int facilityClass)
{
    std::vector<SIM_CampaignFacility*> found;
    // Goes encounter by encounter in GetAll's order and keeps only the player's territory,
    // skipping empty facility slots and facilities without a type.
    for (SIM_CampaignEncounter* e : SIM_CampaignEncounter::GetAll()) {
        if (e->territory != SIM_CampaignEncounter::PLAYER)
            continue;
        for (const auto& f : e->facilities)
            if (f && f->GetType() && f->GetType()->facilityClass == facilityClass)
                found.push_back(f.get());
    }
    return found;
}
