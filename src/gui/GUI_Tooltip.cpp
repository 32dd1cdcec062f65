#include "gui/GUI_Tooltip.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GInstanceList.h"
#include "engine/LibText.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_TooltipPlacement.h"

#include <algorithm>

namespace {

GInstanceList<GUI_Tooltip>& Queue()
{
    static auto* queue = new GInstanceList<GUI_Tooltip>();
    return *queue;
}

constexpr float kFontSize = 16.0f;
constexpr float kFrameCorner = 12.0f;

const GUI_Tooltip* g_lastShown = nullptr;

bool SameRect(const GRect& a, const GRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

GUI_Tooltip::GUI_Tooltip(const std::string& text, int delay) : m_delay(delay)
{
    m_lines.push_back(text);
    width = 10;
    SetRect(0.0f, 0.0f, 1.0f, 1.0f);
    width = 10;
}

GUI_Tooltip::~GUI_Tooltip()
{
    Queue().Remove(this);
    if (g_lastShown == this)
        g_lastShown = nullptr;
}

const GUI_Tooltip* GUI_Tooltip::GetLastShown()
{
    return g_lastShown;
}

void GUI_Tooltip::Draw()
{
    auto& queue = Queue();
    if (!queue.Contains(this))
        queue.Add(this);
}

size_t GUI_Tooltip::GetQueuedCount()
{
    return Queue().size();
}

void GUI_Tooltip::DrawQueued()
{
    // Drawing never destroys a tooltip, but walk a copy all the same.
    const std::vector<GUI_Tooltip*> queue = Queue().Items();
    Queue().Clear();
    g_lastShown = nullptr;
    for (GUI_Tooltip* tooltip : queue) {
        if (tooltip->DrawIfShown()) {
            g_lastShown = tooltip;
            break;
        }
    }
    LibText::GetInstance().Render(-1);
}

void GUI_Tooltip::AddLine(const std::string& text)
{
    m_lines.push_back(text);
    m_laidOut = false;
}

void GUI_Tooltip::SetText(const std::string& text)
{
    m_lines.assign(1, text);
    m_laidOut = false;
}

void GUI_Tooltip::CheckShowTime(const GRect& owner)
{
    SetOwner(owner);
    const CInput& input = CInput::GetInstance();
    // While the pointer stays where it clicked, only the click that asked
    // for this tooltip shows it, and at once: the player asked, and waits
    // for no rest. Moved on, it comes up after the rest as any help does.
    const bool asked = m_askedAt != 0 && m_askedAt == input.GetHelpHolds();
    if (input.IsPointerBusy() ? asked : input.GetStationaryCount() > m_delay)
        visibility = 1.0f;
}

void GUI_Tooltip::MarkAsked()
{
    m_askedAt = CInput::GetInstance().GetHelpHolds();
}

void GUI_Tooltip::SetOwner(const GRect& owner)
{
    m_owner = owner;
    m_hasOwner = true;
}

void GUI_Tooltip::Layout()
{
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", kFontSize);
    int widest = 0;
    int h = 4;
    for (const std::string& line : m_lines) {
        widest = std::max(widest, text.GetTextWidth(line) + 6);
        h += text.GetWrappedTextHeight(line, kMaxWidth);
    }
    const int w = std::min(widest, kMaxWidth);
    SetRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + w),
            static_cast<float>(top + h));
    m_laidOut = true;
    m_placed = false;
}

GRect GUI_Tooltip::OwnerNow() const
{
    if (m_hasOwner)
        return m_owner;
    // A tooltip that names no control speaks of the point under the pointer.
    const CInput& input = CInput::GetInstance();
    const int mx = static_cast<int>(input.GetMouseX()), my = static_cast<int>(input.GetMouseY());
    return GRect{mx, my, mx + 1, my + 1};
}

void GUI_Tooltip::Place()
{
    const CInput& input = CInput::GetInstance();
    const D3DEngine& engine = D3DEngine::GetInstance();
    const int mx = static_cast<int>(input.GetMouseX()), my = static_cast<int>(input.GetMouseY());
    const GRect owner = OwnerNow();
    static GUI_TooltipPlacement::Controls controls;
    GUI_TooltipPlacement::ControlsNow(owner, controls);
    if (!m_hasOwner) {
        // A tooltip of no control (a pick's prompt) stands right of the
        // pointer, clear of its arrow, on the screen; moved as a control's
        // is only when it would stand over a lesson's buttons.
        int x = mx + 30;
        if (mx + width > engine.GetScreenWidth() - 40)
            x = mx - width;
        int y = my;
        if (y + height > engine.GetScreenHeight())
            y = my - height;
        const GRect frame{x - GUI_TooltipPlacement::kFrame, y - GUI_TooltipPlacement::kFrame,
                          x + width + GUI_TooltipPlacement::kFrame, y + height + GUI_TooltipPlacement::kFrame};
        const bool overLesson = std::any_of(controls.lessons.begin(), controls.lessons.end(), [&frame](const GRect& o) {
            return o.left < frame.right && frame.left < o.right && o.top < frame.bottom && frame.top < o.bottom;
        });
        if (!overLesson) {
            MoveTo(static_cast<float>(x), static_cast<float>(y));
            m_placedFor = owner;
            m_placed = true;
            return;
        }
    }
    const GRect r = GUI_TooltipPlacement::Place(owner, width, height, controls, engine.GetScreenWidth(),
                                                engine.GetScreenHeight(), mx, my);
    MoveTo(static_cast<float>(r.left), static_cast<float>(r.top));
    m_placedFor = owner;
    m_placed = true;
}

bool GUI_Tooltip::DrawIfShown()
{
    alpha = std::min(visibility, 1.0f);
    const bool shown = alpha > 0.01f;
    if (shown) {
        if (!m_laidOut)
            Layout();
        // Placed as it comes up, and again only when its control moves (a
        // tooltip of no control follows the pointer).
        if (!m_placed || !SameRect(OwnerNow(), m_placedFor))
            Place();
        // The frame texture leaves the inside open; a dark fill keeps the
        // text readable over busy screens.
        const GRect inside{left - 2, top - 2, right + 2, bottom + 2};
        const TextLayoutRecorder::Scope layer(typeid(*this), inside.left, inside.top, inside.right, inside.bottom);
        D3DEngine::GetInstance().FillRect(inside, 0xD80B1118u);
        DrawNamedFrame("tooltip.dds", kFrameCorner, 0.95f, static_cast<float>(left - 8), static_cast<float>(top - 8),
                       static_cast<float>(right + 8), static_cast<float>(bottom + 8));
        LibText& text = LibText::GetInstance();
        text.SetFont("zekton16.dds", kFontSize);
        float y = static_cast<float>(top - 4);
        for (const std::string& line : m_lines) {
            text.SetText(TEXT_ALIGN_LEFT, text.GetWrappedText(line, kMaxWidth), static_cast<float>(left + 4), y,
                         0xFFFFFFFFu, 0.0f);
            y += static_cast<float>(text.GetWrappedTextHeight(line, kMaxWidth));
        }
    }
    else
        m_placed = false;
    visibility = std::max(0.0f, visibility - 0.5f);
    return shown;
}
