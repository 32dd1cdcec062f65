/*
 * Lists the display resolutions the engine reports as clickable lines in a scrolled panel. Refill
 * asks the engine to enumerate modes, keeps the first of each width-height pair that is at least
 * kMinHeight tall, sets up the scroll bar, and lays out the strips. LayOutStrips rebuilds up to
 * kVisibleLines strips starting at the scroll position; Draw calls it when the scroll bar reports
 * a change. All strips share one GUI_DisplayChoice with the picker: a click writes the strip's
 * size there, flags a restart when the size differs, and saves the preferences.
 */
#include "frontend/GUI_ResolutionPicker.h"

#include "app/GUI_Sounds.h"
#include "app/Game.h"
#include "frontend/GUI_MenuChrome.h"
#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "engine/TextLayoutRecorder.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"

#include <algorithm>

namespace {
// The line the mouse came to rest on last: its sound plays once per entry.
const GUI_ResolutionStrip* g_lastHovered = nullptr;
} // namespace

// The label reads width, " x ", height, for example "1024 x 768". The strip keeps a reference to
// the shared choice, so that choice must outlive every strip.
GUI_ResolutionStrip::GUI_ResolutionStrip(int width, int height, GUI_DisplayChoice& choice)
    : m_text(std::to_string(width) + " x " + std::to_string(height)), m_modeWidth(width), m_modeHeight(height),
      m_choice(choice)
{
    raisesOnClick = false;
}

GUI_ResolutionStrip::~GUI_ResolutionStrip()
{
    // Strips are deleted on every layout, so the hover pointer is cleared to never refer to a
    // deleted strip.
    if (g_lastHovered == this)
        g_lastHovered = nullptr;
}

void GUI_ResolutionStrip::Update()
{
    if (HasPointer())
        GUI_Cursor::GetInstance().SetHand();
    GUI_WindowBase::Update();
}

bool GUI_ResolutionStrip::OnLeftClick(float x, float y)
{
    // A click outside returns false so it can reach other windows.
    if (!Contains(x, y))
        return false;
    // Only a different size sets restartRequired. A click on the current size still saves the
    // preferences, and nothing here clears the flag.
    if (m_modeWidth != m_choice.width || m_modeHeight != m_choice.height) {
        m_choice.width = m_modeWidth;
        m_choice.height = m_modeHeight;
        m_choice.restartRequired = true;
    }
    Game::GetInstance().SavePrefs(m_choice.width, m_choice.height, m_choice.windowed);
    return true;
}

void GUI_ResolutionStrip::Draw()
{
    const bool over = HasPointer();
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    const float r = static_cast<float>(right), b = static_cast<float>(bottom);
    // The strip matching the chosen size gets the black highlight at a fixed 0.2. Other strips use
    // the normal highlight at 0.2, or 0.4 under the pointer.
    if (m_modeWidth == m_choice.width && m_modeHeight == m_choice.height)
        DrawPreloadedFrame(GUI_PreloadedTextures::kHighlightBlack, 8.0f, 0.2f, l, t, r, b);
    else
        DrawPreloadedFrame(GUI_PreloadedTextures::kHighlight, 8.0f, over ? 0.4f : 0.2f, l, t, r, b);
    // The sound plays only when the pointer lands on a strip other than the last one hovered.
    // Moving off into empty space does not reset it, so returning to the same strip is silent.
    if (over && g_lastHovered != this) {
        g_lastHovered = this;
        GUI_MenuChrome::PlaySound(2);
    }
    // Only queues the text; the picker's Draw renders all strips' lines after DrawChildren.
    LibText::GetInstance().SetText(TEXT_ALIGN_LEFT, m_text, l + 20.0f, t, 0xFFFFFFFFu, 0.0f);
}

GUI_ResolutionPicker::GUI_ResolutionPicker(GUI_DisplayChoice& choice) : m_choice(choice)
{
    m_scroll = new GUI_ScrollingWindow();
    AddChild(m_scroll);
    raisesOnClick = false;
    swallowsClicks = false;
}

// Drops modes shorter than kMinHeight and repeated width-height pairs, keeping the first of each
// in the engine's order. For example, two entries of 1024 x 768 become one. Each mode is checked
// against every kept mode.
std::vector<DisplayMode> GUI_ResolutionPicker::FilterModes(const std::vector<DisplayMode>& modes)
{
    std::vector<DisplayMode> kept;
    for (const DisplayMode& m : modes) {
        if (m.height < kMinHeight)
            continue;
        bool seen = std::any_of(kept.begin(), kept.end(),
                                [&](const DisplayMode& k) { return k.width == m.width && k.height == m.height; });
        if (!seen)
            kept.push_back(m);
    }
    return kept;
}

void GUI_ResolutionPicker::DeleteStrips()
{
    for (GUI_ResolutionStrip* s : m_strips) {
        RemoveChild(s);
        delete s;
    }
    m_strips.clear();
}

void GUI_ResolutionPicker::Refill()
{
    DeleteStrips();
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.EnumDisplayModes();
    m_modes = FilterModes(engine.GetDisplayModes());
    // The scroll bar is placed from the picker's rect, so Refill must run after the picker is
    // placed. Strips end 2 pixels left of the bar.
    m_scroll->SetRect(static_cast<float>(right - 22), static_cast<float>(top), static_cast<float>(right),
                      static_cast<float>(bottom));
    // The maximum is the mode count minus kVisibleLines, floored at 0. The position is pulled back
    // into range when the list shrinks.
    m_scroll->maximum = std::max(0, static_cast<int>(m_modes.size()) - kVisibleLines);
    m_scroll->position = std::min(m_scroll->position, m_scroll->maximum);
    m_scroll->contentSize = static_cast<float>(m_modes.size());
    m_scroll->visibleSize = static_cast<float>(kVisibleLines);
    LayOutStrips();
}

void GUI_ResolutionPicker::LayOutStrips()
{
    DeleteStrips();
    float y = static_cast<float>(top + 6);
    // Strips are 20 pixels tall, start 6 pixels below the top, and stop at the end of the list or
    // after kVisibleLines strips.
    for (size_t i = static_cast<size_t>(m_scroll->position);
         i < m_modes.size() && m_strips.size() < static_cast<size_t>(kVisibleLines); ++i) {
        auto* strip = new GUI_ResolutionStrip(m_modes[i].width, m_modes[i].height, m_choice);
        strip->SetRect(static_cast<float>(left + 10), y, static_cast<float>(m_scroll->left - 2), y + 20.0f);
        AddChild(strip);
        m_strips.push_back(strip);
        y += 20.0f;
    }
}

void GUI_ResolutionPicker::Draw()
{
    {
        // The list's panel, under its rows.
        const TextLayoutRecorder::Ground panel;
        D3DEngine::GetInstance().FillRect(GRect{left, top, right, bottom}, 0x40000000u);
    }
    // The flag is cleared, then the strips are rebuilt for the new position before the children
    // draw.
    if (m_scroll->changed) {
        m_scroll->changed = false;
        LayOutStrips();
    }
    LibText& text = LibText::GetInstance();
    // The font is set before the strips queue their text, and one Render draws it all.
    text.SetFont("zekton16.dds", 16.0f);
    DrawChildren();
    text.Render(-1);
}
