/*
 * Edits the [hulks] section: rectangular wreck boxes cut from the hulk picture and the emitters
 * placed on them, all kept in view pixels relative to kViewLeft/kViewTop. The mode chosen with the
 * four panel buttons decides what a view click does. In BOXES mode a left press starts a
 * rubber-band box that StepDrag adds on release, and a right click deletes a box. In each of the
 * other modes a left click drops an emitter with that mode's config onto the boxes under the
 * pointer. Parsing and formatting of boxes are left to SIM_HulkLine, so ReadValues and
 * WriteSection only handle lines and their numbering.
 */
#include "editors/GUI_HulkEditor.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ShipHull.h"

namespace {
// kModeNames is indexed by all four modes; kConfigs only by the three emitter modes, in the same
// order.
const char* const kModeNames[4] = {"Standard", "Smoke", "Blue Sparks", "Hulks"};
const char* const kConfigs[3] = {"hulk_emmiter", "hulk_smoke_emmiter", "hulk_emmiter_bluesparks"};

GUI_HulkEditor* Self(std::intptr_t arg)
{
    return reinterpret_cast<GUI_HulkEditor*>(arg);
}
} // namespace

const char* GUI_HulkEditor::ConfigForMode(int mode)
{
    // BOXES and any out-of-range mode give an empty config.
    return mode >= 0 && mode < 3 ? kConfigs[mode] : "";
}

GUI_HulkEditor::GUI_HulkEditor()
{
    // Each callback gets the editor back from its integer argument through Self.
    AddPanelButton("HULLEDITOR_HULKEMMITER_STANDARD", [](std::intptr_t a) { Self(a)->SetMode(STANDARD); }, 0, 40, 180, 60);
    AddPanelButton("HULLEDITOR_HULKEMMITER_SMOKE", [](std::intptr_t a) { Self(a)->SetMode(SMOKE); }, 0, 70, 180, 90);
    AddPanelButton("HULLEDITOR_HULKEMMITER_BLUESPARKS", [](std::intptr_t a) { Self(a)->SetMode(BLUE_SPARKS); }, 0, 100,
                   180, 120);
    AddPanelButton("HULLEDITOR_HULKEMMITER_HULKS", [](std::intptr_t a) { Self(a)->SetMode(BOXES); }, 0, 130, 180, 150);
    EvenColumn(0);
}

bool GUI_HulkEditor::OnViewLeftClick(float x, float y)
{
    if (!visible)
        return false;
    if (m_mode == BOXES) {
        // Only a press inside the view starts a box, and the press point is kept in screen pixels.
        if (InView(x, y)) {
            m_dragging = true;
            BeginViewDrag();
            m_startX = x;
            m_startY = y;
        }
        return false;
    }
    const float vx = x - kViewLeft, vy = y - kViewTop;
    // The emitter is added to each box that contains the point, so overlapping boxes each get a
    // copy; a click outside every box adds nothing.
    for (Box& box : m_boxes) {
        if (box.Contains(vx, vy))
            box.emitters.push_back({vx, vy, kConfigs[m_mode]});
    }
    return false;
}

bool GUI_HulkEditor::OnViewRightClick(float x, float y)
{
    if (!visible || m_mode != BOXES)
        return false;
    const float vx = x - kViewLeft, vy = y - kViewTop;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i].Contains(vx, vy)) {
            // Only the first box containing the point is removed, taking its emitters with it, and
            // only then does the handler report the click as taken.
            m_boxes.erase(m_boxes.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

void GUI_HulkEditor::StepDrag(float mouseX, float mouseY, bool leftDown)
{
    // Nothing happens while the button is held; the box is made only on release.
    if (!m_dragging || leftDown)
        return;
    m_dragging = false;
    // Released past the picture, the box stops at its edge: a wreck piece
    // is cut from the hulk picture.
    const float right = Hold(mouseX - kViewLeft, SIM_ShipHull::kFineSpan);
    const float bottom = Hold(mouseY - kViewTop, SIM_ShipHull::kFineSpan);
    // The press corner is not held to the picture; only the release corner is.
    const float left = m_startX - kViewLeft, top = m_startY - kViewTop;
    // The drag must go right and down by more than kMinBoxSide on both axes. For example, a press
    // at view (20,20) released at (25,100) is 5 wide and makes no box, and a drag up or to the
    // left never makes one.
    if (right - left > kMinBoxSide && bottom - top > kMinBoxSide) {
        Box box;
        box.left = left;
        box.right = right;
        box.top = top;
        box.bottom = bottom;
        m_boxes.push_back(std::move(box));
    }
}

void GUI_HulkEditor::ListPlaces(std::vector<Place>& out) const
{
    constexpr SIM_ShipHull::Span fine = SIM_ShipHull::kFineSpan;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const Box& b = m_boxes[i];
        const std::string name = ItemName("HULLEDITOR_ITEM_HULK", i);
        // Each box lists as two places, its top-left and bottom-right corners, and each of its
        // emitters follows under the box's name.
        out.push_back({name, b.left, b.top, fine, fine});
        out.push_back({name, b.right, b.bottom, fine, fine});
        for (size_t k = 0; k < b.emitters.size(); ++k)
            out.push_back({name + ", " + ItemName("HULLEDITOR_ITEM_EMITTER", k), b.emitters[k].x, b.emitters[k].y,
                           fine, fine});
    }
}

void GUI_HulkEditor::DrawItems()
{
    const CInput& input = CInput::GetInstance();
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    StepViewDrag();
    D3DEngine& engine = D3DEngine::GetInstance();
    auto drawBox = [&engine](float l, float t, float r, float b) {
        const GRect rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
        engine.FillRect(rect, 0x20FFFFFFu);
        engine.DrawRectFrame(rect, 0x40FFFFFFu);
    };
    for (const Box& box : m_boxes)
        drawBox(kViewLeft + box.left, kViewTop + box.top, kViewLeft + box.right, kViewTop + box.bottom);
    // The rubber band is drawn in screen pixels from the press point to the current pointer,
    // before any holding to the picture.
    if (m_dragging)
        drawBox(m_startX, m_startY, mx, my);
    // Emitters are hidden in BOXES mode, so only the boxes show.
    if (m_mode == BOXES)
        return;
    for (const Box& box : m_boxes) {
        for (const Emitter& e : box.emitters) {
            const int x = static_cast<int>(kViewLeft + e.x), y = static_cast<int>(kViewTop + e.y);
            engine.DrawRectFrame(GRect{x - 2, y - 2, x + 2, y + 2},
                                 e.config == "hulk_smoke_emmiter" ? 0xFF80FF80u : 0xFFFFFFFFu);
        }
    }
}

void GUI_HulkEditor::Draw()
{
    if (!visible)
        return;
    GUI_EditorBase::Draw();
    // The & 3 keeps the index within the four mode names.
    DrawLabel(kModeNames[m_mode & 3], static_cast<float>(left) + 10.0f, static_cast<float>(top) + 10.0f);
}

void GUI_HulkEditor::ReadSection(const SIM_ShipHull& hull)
{
    SetHull(hull);
    ReadValues(ReadRawValues(hull.GetFileName(), SectionName()));
}

void GUI_HulkEditor::ReadValues(const std::vector<std::string>& values)
{
    m_boxes.clear();
    m_dragging = false;
    for (const std::string& value : values) {
        Box box;
        // Lines that SIM_HulkLine cannot parse are dropped, so they are gone from the file after
        // the next save.
        if (SIM_HulkLine::Parse(value, box))
            m_boxes.push_back(std::move(box));
    }
}

void GUI_HulkEditor::WriteSection(std::string& out) const
{
    out += "[hulks]\n";
    for (size_t i = 0; i < m_boxes.size(); ++i)
        out += StrFormat("%d = ", static_cast<int>(i)) + m_boxes[i].Format() + "\n";
    out += "\n";
}
