/*
 * Base behaviour for GUI elements: a rectangle kept both as edges and as width and height, a list
 * of children stored by their offset from this element's top-left corner, and an optional name
 * held in a process-wide registry that FindByName searches. SetRect and MoveTo move every child by
 * its stored offset, and that runs down the tree. The destructor takes the element out of the
 * registry, the tutorial's allowed list and the highlighter, so none of them keeps a pointer to
 * it.
 */
#include "gui/GUI_BaseElement.h"

#include "engine/D3DEngine.h"
#include "engine/GInstanceList.h"
#include "gui/GUI_Tutorial.h"
#include "gui/GUI_TutorialHighlighter.h"

#include <algorithm>

namespace {

GInstanceList<GUI_BaseElement>& Registry()
{
    // Outlives every element, also those of singletons destroyed at exit.
    static auto* registry = new GInstanceList<GUI_BaseElement>();
    return *registry;
}

void Unregister(const GUI_BaseElement* element)
{
    Registry().Remove(element);
}

} // namespace

GUI_BaseElement::~GUI_BaseElement()
{
    Unregister(this);
    // Every widget kind can be allowed by a tutorial; none may stay there dead.
    GUI_Tutorial::GetInstance().RemoveAllowed(this);
    // Nor may a frame keep pointing at it.
    GUI_TutorialHighlighter::GetInstance().ForgetElement(this);
}

bool GUI_BaseElement::OnLeftClick(float, float)
{
    return false;
}

void GUI_BaseElement::Centre()
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    // Integer halves: a 1280-wide screen and width 301 give left 640 - 150 = 490 and right 791.
    // Children are not moved here; only SetRect and MoveTo call PlaceChildElements.
    left = engine.GetScreenWidth() / 2 - width / 2;
    top = engine.GetScreenHeight() / 2 - height / 2;
    right = left + width;
    bottom = top + height;
}

void GUI_BaseElement::SetRect(float l, float t, float r, float b)
{
    left = static_cast<int>(l);
    top = static_cast<int>(t);
    right = static_cast<int>(r);
    bottom = static_cast<int>(b);
    // Width comes from the float difference, not the truncated edges: l = 10.6 and r = 20.2 give
    // left 10 and right 20 but width 9.
    width = static_cast<int>(r - l);
    height = static_cast<int>(b - t);
    PlaceChildElements();
}

void GUI_BaseElement::SetSize(float w, float h)
{
    // Only the size changes; right and bottom stay as they were until the next MoveTo or SetRect.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

bool GUI_BaseElement::Contains(float x, float y) const
{
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    // Half-open: a point on the right or bottom edge is outside.
    return px >= left && px < right && py >= top && py < bottom;
}

void GUI_BaseElement::MoveTo(float x, float y)
{
    left = static_cast<int>(x);
    top = static_cast<int>(y);
    right = static_cast<int>(x + static_cast<float>(width));
    bottom = static_cast<int>(y + static_cast<float>(height));
    PlaceChildElements();
}

void GUI_BaseElement::AddChildElement(GUI_BaseElement* element)
{
    if (!element || element == this)
        return;
    // The offset is taken from where both elements stand now, so place the child before adding it;
    // adding the same element twice stores two records.
    m_children.push_back({element, static_cast<float>(element->left - left), static_cast<float>(element->top - top)});
}

void GUI_BaseElement::RemoveChildElement(GUI_BaseElement* element)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [element](const ChildRecord& record) { return record.element == element; });
    // Only the first matching record goes.
    if (it != m_children.end())
        m_children.erase(it);
}

void GUI_BaseElement::PlaceChildElements()
{
    // MoveTo places the child's own children, so the move runs down the tree.
    for (size_t i = 0; i < m_children.size(); ++i) {
        const ChildRecord record = m_children[i];
        record.element->MoveTo(static_cast<float>(left) + record.offsetX, static_cast<float>(top) + record.offsetY);
    }
}

void GUI_BaseElement::SetName(const std::string& name)
{
    m_name = name;
    // Removing first keeps a renamed element from being listed twice.
    Unregister(this);
    Registry().Add(this);
}

GUI_BaseElement* GUI_BaseElement::FindByName(const std::string& name)
{
    // Linear search in registry order; when names repeat, the first match wins.
    for (GUI_BaseElement* element : Registry()) {
        if (element->m_name == name)
            return element;
    }
    return nullptr;
}

const std::vector<GUI_BaseElement*>& GUI_BaseElement::GetNamedElements()
{
    return Registry().Items();
}
