/*
 * Shows a modal bar chart comparing one stat key across the module types of the clicked type's
 * size class. BuildEntries collects the values, sorts them and gives each a bar fraction. The
 * constructor sizes the dialog to the entry count up to kMaxHeight, formats each value and scrolls
 * the clicked row towards the middle. LayOutRows fixes how many rows fit and the scroll bar's
 * range, and BuildStrips turns the scroll offset into one strip per visible row. Draw rebuilds the
 * strips each frame and redoes the layout when a tutorial lesson asks for room. g_comparison
 * tracks the current instance, and Open closes it before making another.
 */
#include "prep/GUI_ModuleStatComparison.h"

#include "app/APP_UsageMetrics.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_CloseButton.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialWindow.h"
#include "gui/GUI_WindowManager.h"
#include "prep/DesignerCommon.h"
#include "sim/SIM_ShipModuleType.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The open comparison, or null. The constructor sets it, and Open and the destructor clear it.
GUI_ModuleStatComparison* g_comparison = nullptr;
} // namespace

GUI_ModuleStatComparison* GUI_ModuleStatComparison::GetOpen()
{
    return g_comparison;
}

GUI_ModuleStatComparison* GUI_ModuleStatComparison::Open(SIM_ShipModuleType* type, const std::string& key,
                                                         int dataType, float multiplier)
{
    // The previous window is closed before the type check, so Open(nullptr) just closes the
    // current one and returns null.
    if (g_comparison) {
        g_comparison->visible = false;
        GUI_WindowManager::GetInstance().CloseWindow(g_comparison);
        g_comparison = nullptr;
    }
    if (!type)
        return nullptr;
    return new GUI_ModuleStatComparison(type, key, dataType, multiplier);
}

std::vector<GUI_ModuleStatComparison::Entry> GUI_ModuleStatComparison::BuildEntries(int sizeClass,
                                                                                     const std::string& key)
{
    std::vector<Entry> entries;
    // The maximum starts at 0, so negative values never raise it. Values 50, 20 and -10 give
    // fractions 1, 0.4 and 0.
    float maximum = 0.0f;
    // Types of other size classes, types without the key and types that do not read it are all
    // left out.
    for (SIM_ShipModuleType* type : SIM_ShipModuleType::GetList()) {
        // A module whose class never acts on the value is not compared by it
        // (a smart bomb's file may hold a "damage" that hurts nobody).
        if (type->GetSize() != sizeClass || !type->HasFigure(key) || !type->ReadsKey(key))
            continue;
        Entry e;
        e.name = GetString(type->GetGuiName().c_str());
        e.value = type->GetFigure(key);
        e.type = type;
        maximum = std::max(maximum, e.value);
        entries.push_back(e);
    }
    // Highest first, and stable_sort keeps list order among equal values.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value > b.value; });
    // With no value above 0 there is nothing to scale a bar by: no bars.
    for (Entry& e : entries)
        e.fraction = maximum > 0.0f ? std::max(0.0f, e.value / maximum) : 0.0f;
    return entries;
}

// STRING stats show no text. Kinds not listed print truncated to an int, so 3.7 shows as 3.
std::string GUI_ModuleStatComparison::FormatEntryValue(float value, int dataType, float multiplier)
{
    switch (dataType) {
    case SIM_ShipModuleType::DECIMAL:
        return FigureText(static_cast<double>(value));
    case SIM_ShipModuleType::DECIMAL_MULT:
        return FigureText(static_cast<double>(value * multiplier));
    case SIM_ShipModuleType::STRING:
        return std::string();
    default:
        return StrFormat("%d", static_cast<int>(value));
    }
}

GUI_ModuleStatComparison::GUI_ModuleStatComparison(SIM_ShipModuleType* type, const std::string& key, int dataType,
                                                   float multiplier)
    : GUI_Dialog(true), m_type(type), m_key(key)
{
    g_comparison = this;
    m_scroller = new GUI_ScrollingWindow();
    AddChild(m_scroller);
    m_entries = BuildEntries(type->GetSize(), key);
    // If the clicked type is not among the entries, the index stays 0.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].type == type)
            m_currentIndex = static_cast<int>(i);
    }
    const float header = topMargin + bottomMargin + 4.0f;
    // Fits every row up to kMaxHeight. 10 entries ask for the header plus 240 px, while 40 entries
    // ask for the header plus 960 px and are capped at 700.
    const float wanted = std::min(header + static_cast<float>(m_entries.size() * kRowHeight),
                                  static_cast<float>(kMaxHeight));
    // Whole rows that fit, rounded down. The dialog is then resized to exactly that many rows.
    m_visibleRows = static_cast<int>((wanted - header) / kRowHeight);
    SetSize(static_cast<float>(kWidth), static_cast<float>(m_visibleRows * kRowHeight) + header);
    Centre();
    SetClientRect();
    // The bar is placed before it becomes a child: a child keeps the offset
    // it had from the window when added, and moves with it by that.
    LayOutRows(0);
    AddChildElement(m_scroller);
    // Values are formatted once. The data type and multiplier are used only here and are not kept.
    for (Entry& e : m_entries)
        e.text = FormatEntryValue(e.value, dataType, multiplier);
    BuildStrips();
    ScrollToCurrent();
    SetTitle(designer::Text("MODULE_DATA_" + ToUpperString(key)));
    GUI_WindowManager::GetInstance().BringToFront(this);
    GUI_WindowManager::GetInstance().AddModal(this);
    draggable = true;
    if (GetCloseButton())
        GetCloseButton()->SetName("MODULECOMPARISON_CLOSE");
    // A non-zero "modstatcompare" count stops the picker icon from launching the comparison
    // tutorial again.
    APP_UsageMetrics::GetInstance().SetEventFlag("modstatcompare");
    APP_UsageMetrics::GetInstance().AddEventCount("modstatcompare", 1);
    GUI_Tutorial::GetInstance().ReportEvent("SHOWMODULECOMPARISON", "SHIPDESIGN6");
}

GUI_ModuleStatComparison::~GUI_ModuleStatComparison()
{
    if (g_comparison == this)
        g_comparison = nullptr;
    GUI_Tutorial::GetInstance().ReportEvent("CLOSEMODULECOMPARISON", "SHIPDESIGN7");
}

void GUI_ModuleStatComparison::LayOutRows(int room)
{
    SetClientRect();
    const int listBottom = clientBottom - room;
    // At least one row is kept even when a lesson leaves no room, with 4 px of padding.
    m_visibleRows = std::max(1, (listBottom - clientTop - 4) / kRowHeight);
    // The scroll bar is a 15-px column at the client's right edge that ends where the list ends.
    m_scroller->SetRect(static_cast<float>(clientRight - 15), static_cast<float>(clientTop),
                        static_cast<float>(clientRight), static_cast<float>(listBottom));
    // Negative when every entry fits: 5 entries in 8 rows gives -3. The scroller's maximum and
    // position are clamped to 0, while m_maxOffset keeps the sign that ScrollToCurrent checks.
    m_maxOffset = static_cast<int>(m_entries.size()) - m_visibleRows;
    m_scroller->maximum = std::max(0, m_maxOffset);
    m_scroller->position = std::clamp(m_scroller->position, 0, std::max(0, m_maxOffset));
    m_scroller->contentSize = static_cast<float>(m_entries.size());
    m_scroller->visibleSize = static_cast<float>(m_visibleRows);
}

int GUI_ModuleStatComparison::GetOffset() const
{
    return m_scroller ? m_scroller->position : 0;
}

void GUI_ModuleStatComparison::BuildStrips()
{
    m_strips.clear();
    SetClientRect();
    int y = clientTop + 2;
    // Starts at the scroll offset and stops at the visible row count or the last entry. Each strip
    // ends 5 px left of the scroll bar.
    for (size_t i = static_cast<size_t>(std::max(0, GetOffset()));
         i < m_entries.size() && m_strips.size() < static_cast<size_t>(m_visibleRows); ++i) {
        m_strips.push_back(Strip{GRect{clientLeft + 2, y, m_scroller->left - 5, y + kRowHeight}, i,
                                 m_entries[i].type == m_type});
        y += kRowHeight;
    }
}

void GUI_ModuleStatComparison::ScrollToCurrent()
{
    if (m_maxOffset <= 0)
        return;
    // Centres the clicked row. Index 12 with 10 rows visible and a maximum offset of 20 gives
    // offset 7.
    m_scroller->position = std::clamp(m_currentIndex - m_visibleRows / 2, 0, m_maxOffset);
    BuildStrips();
}

void GUI_ModuleStatComparison::Draw()
{
    if (!visible)
        return;
    m_scroller->changed = false;
    // The layout is redone only when the room a lesson asks for changes, including back to 0 when
    // the lesson closes.
    if (const int room = GUI_TutorialWindow::RoomAskedOf(this, clientRight - clientLeft); room != m_lessonRoom) {
        m_lessonRoom = room;
        LayOutRows(room);
        // Fewer rows: the clicked one is brought back into view.
        if (room > 0)
            ScrollToCurrent();
    }
    GUI_Dialog::Draw();
    const GRect client{clientLeft, clientTop, clientRight, clientBottom};
    designer::DrawPanelBackdrop(client);
    m_interlace.Draw(client);
    // Rebuilt in place (no allocation): the strips follow a dragged dialog.
    BuildStrips();
    for (const Strip& s : m_strips) {
        const Entry& e = m_entries[s.entry];
        const GRect inner{s.rect.left + 2, s.rect.top + 2, s.rect.right - 2, s.rect.bottom - 2};
        designer::FillRect(inner.left, inner.top, inner.right, inner.bottom, 0x20FFFFFFu);
        // The bar is the entry's fraction of the strip's inner width, so a fraction of 0 draws
        // nothing.
        const int barRight = inner.left + static_cast<int>(static_cast<float>(inner.Width()) * e.fraction);
        // The clicked module's bar gets its own colour.
        if (barRight > inner.left)
            designer::FillRect(inner.left, inner.top, barRight, inner.bottom, s.current ? 0x80FF0000u : 0x80000000u);
        designer::DrawText(e.name, static_cast<float>(s.rect.left + 10), static_cast<float>(s.rect.top));
        designer::DrawTextRight(e.text, static_cast<float>(s.rect.right - 10), static_cast<float>(s.rect.top));
    }
    DrawChildren();
}
