/*
 * Keeps the pulsing frames a lesson puts around named controls or registered screen areas, and
 * keeps them in step with the screen. Highlight resolves a name through an area provider or by
 * walking the named elements, and AddHighlight records each frame and restarts the pulse.
 * ForgetElement nulls the pointer of a destroyed widget. DropGone then keeps an area frame only
 * while its provider answers, and moves a frame whose control is hidden or gone onto a shown,
 * unframed control of the same name, or drops it. Draw calls DropGone first, then advances the
 * pulse and paints four bars per frame.
 */
#include "gui/GUI_TutorialHighlighter.h"

#include "app/Game.h"
#include "app/GUI_GameModeBase.h"
#include "engine/D3DEngine.h"
#include "gui/GUI_BaseElement.h"
#include "gui/GUI_ButtonBase.h"
#include "gui/GUI_WindowBase.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

GUI_TutorialHighlighter& GUI_TutorialHighlighter::GetInstance()
{
    // Never destroyed: widgets destroyed at exit still leave its frames.
    static auto* instance = new GUI_TutorialHighlighter();
    return *instance;
}

void GUI_TutorialHighlighter::SetArea(const std::string& name, AreaProvider provider)
{
    // An empty provider unregisters the area, so the name falls back to element lookup.
    if (provider)
        m_areas[name] = std::move(provider);
    else
        m_areas.erase(name);
}

bool GUI_TutorialHighlighter::CanPointAt(const std::string& name) const
{
    // An area name wins over any element of the same name; only the provider's answer counts here,
    // and the rectangle it fills is discarded.
    if (auto it = m_areas.find(name); it != m_areas.end()) {
        GRect rect;
        return it->second(rect);
    }
    return GUI_BaseElement::FindByName(name) != nullptr;
}

void GUI_TutorialHighlighter::Highlight(const std::string& name)
{
    if (name.empty())
        return;
    if (auto it = m_areas.find(name); it != m_areas.end()) {
        GRect rect;
        // An area that is off screen adds no frame, and its name is not looked up among the
        // elements either.
        if (it->second(rect))
            AddHighlight(name, rect);
        return;
    }
    // A copy: nothing here names elements, but the walk must not depend on it.
    const std::vector<GUI_BaseElement*> named = GUI_BaseElement::GetNamedElements();
    // Every element of that name gets its own frame, so a name repeated across list rows frames
    // each row.
    for (const GUI_BaseElement* element : named)
        if (element->GetName() == name)
            AddHighlight(name, FrameRect(*element), element);
}

GRect GUI_TutorialHighlighter::FrameRect(const GUI_BaseElement& element)
{
    // A button whose skin and label stand taller than its rectangle is
    // framed around what is drawn, not through its label.
    if (const auto* button = dynamic_cast<const GUI_ButtonBase*>(&element))
        return button->GetSkinBox();
    return GRect{element.left, element.top, element.right, element.bottom};
}

void GUI_TutorialHighlighter::AddHighlight(const std::string& name, const GRect& rect, const GUI_BaseElement* element)
{
    // Each added frame restarts the pulse from its start, which is alpha 127.
    m_timer.Start();
    m_pulseMs = 0.0;
    m_active = true;
    m_frames.push_back({name, rect, element});
}

bool GUI_TutorialHighlighter::IsShown(const GUI_BaseElement& element)
{
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    const GUI_WindowBase* window = dynamic_cast<const GUI_WindowBase*>(&element);
    if (const auto* button = dynamic_cast<const GUI_ButtonBase*>(&element)) {
        if (!button->visible)
            return false;
        window = button->GetOwner();
        if (!window) {
            const GUI_GameModeBase* screen = GUI_GameModeBase::HolderOf(*button);
            if (screen && screen != Game::GetInstance().GetMode())
                return false;
        }
    }
    // Walks the window and each of its parents. An element that is neither a button nor a window
    // has no chain here, so it counts as shown.
    for (; window; window = window->GetParent())
        if (!window->visible || manager.IsQueuedForDelete(window))
            return false;
    return true;
}

void GUI_TutorialHighlighter::ForgetElement(const GUI_BaseElement* element)
{
    for (Frame& frame : m_frames)
        if (frame.element == element) {
            // The frame stays rather than being erased. DropGone can then give it a control
            // rebuilt under the same name, and the flag makes it gather candidates.
            frame.element = nullptr;
            m_lostElement = true;
        }
}

void GUI_TutorialHighlighter::DropGone()
{
    if (m_frames.empty())
        return;
    // Controls of a frame's name not framed already: where a destroyed or
    // hidden one was built again (a list laid out anew, its old rows going).
    const bool lost = m_lostElement || std::any_of(m_frames.begin(), m_frames.end(), [&](const Frame& f) {
                          return f.element && !m_areas.count(f.name) && !IsShown(*f.element);
                      });
    std::vector<const GUI_BaseElement*> free;
    if (lost)
        for (const GUI_BaseElement* element : GUI_BaseElement::GetNamedElements())
            if (IsShown(*element) && std::none_of(m_frames.begin(), m_frames.end(), [&](const Frame& f) {
                    return f.element == element;
                }))
                free.push_back(element);
    m_lostElement = false;
    std::vector<Frame> kept;
    for (Frame& frame : m_frames) {
        if (auto area = m_areas.find(frame.name); area != m_areas.end()) {
            GRect rect;
            if (area->second(rect))
                kept.push_back(frame);
            continue;
        }
        if (!frame.element || !IsShown(*frame.element)) {
            // Takes the first free control of the same name and removes it from the pool, so two
            // frames of one name never end up on one control.
            const auto again = std::find_if(free.begin(), free.end(), [&](const GUI_BaseElement* e) {
                return e->GetName() == frame.name;
            });
            if (again == free.end())
                continue;
            frame.element = *again;
            frame.rect = FrameRect(**again);
            free.erase(again);
        }
        if (IsShown(*frame.element))
            kept.push_back(frame);
    }
    m_frames.swap(kept);
    // Dropping every frame switches the highlight off. DropGone itself never switches it on.
    m_active = m_active && !m_frames.empty();
}

void GUI_TutorialHighlighter::CancelHighlight()
{
    m_active = false;
    m_frames.clear();
    m_lostElement = false;
}

int GUI_TutorialHighlighter::PulseAlpha(double pulseMs)
{
    const double t = std::clamp(pulseMs / kPulseMs, 0.0, 1.0);
    // Worked values: t=0 gives sin 0, so 0.5*255 truncates to 127; t=0.25 gives 255; t=0.75 gives
    // 0. The clamp makes anything past kPulseMs read as t=1, which is 127.
    return static_cast<int>((std::sin(2.0 * std::numbers::pi * t) + 1.0) * 0.5 * 255.0);
}

void GUI_TutorialHighlighter::Draw()
{
    DropGone();
    if (!m_active)
        return;
    m_timer.Update();
    m_pulseMs += m_timer.GetTotalMs();
    m_timer.Start();
    // The pulse is read before it wraps. For example, 1030 ms is drawn with t clamped to 1 (alpha
    // 127), and 30 ms is stored for the next frame.
    const double read = m_pulseMs;
    if (m_pulseMs >= kPulseMs)
        m_pulseMs = std::fmod(m_pulseMs, kPulseMs);
    m_lastAlpha = PulseAlpha(read);
    // Alpha goes in the top byte over white.
    const uint32_t colour = (static_cast<uint32_t>(m_lastAlpha) << 24) | 0x00FFFFFFu;
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetNormalBlend();
    engine.SetTexture(0);
    const int b = kBarThickness;
    // A window holding the input (a question) covers what lies outside it:
    // a frame there would be drawn across the question, round a control no
    // click reaches until it is answered. Lessons themselves stay on top.
    const GUI_WindowBase* holder = GUI_WindowManager::GetInstance().GetTopModal();
    if (holder && holder->StaysOnTop())
        holder = nullptr;
    for (const Frame& frame : m_frames) {
        const GRect& r = frame.rect;
        // A frame not wholly inside the holding window is skipped.
        if (holder && (r.left < holder->left || r.top < holder->top || r.right > holder->right ||
                       r.bottom > holder->bottom))
            continue;
        // Top and bottom bars span the whole width; the sides fit between them.
        engine.FillRect(GRect{r.left, r.top, r.right, r.top + b}, colour);
        engine.FillRect(GRect{r.left, r.bottom - b, r.right, r.bottom}, colour);
        engine.FillRect(GRect{r.left, r.top + b, r.left + b, r.bottom - b}, colour);
        engine.FillRect(GRect{r.right - b, r.top + b, r.right, r.bottom - b}, colour);
    }
}
