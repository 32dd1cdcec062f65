/*
 * Edits the damage targets of a ship hull: points at world positions centred on the hull, each
 * with an optional rectangle (fractions of the 512-pixel view), an optional emitter type and a
 * list of effect emitters. Panel buttons choose a mode, and the mode decides what left and right
 * clicks in the view do. Dragging in new-damage mode is finished by StepDrag. ReadSection and
 * ReadValues fill the points from a hull's file, WriteSection writes them back in the same field
 * order, and DrawItems and Draw show them. Positions convert between world units (centre 0), view
 * pixels (centre 256) and file units.
 */
#include "editors/GUI_DamageEditor.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ButtonBase.h"
#include "platform/KeyCodes.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cmath>

namespace {
// CycleType steps through these; index 3 means the point has no type.
const char* const kTypes[4] = {"SHIP_EMMITER_LARGE", "SHIP_EMMITER_SMALL", "SHIP_EMMITER_THIN", "NONE"};
// Draw indexes this with the mode masked to 0..3.
const char* const kModeCaptions[4] = {"Selecting Damage", "Editing Emitters", "Adding Damage", "Moving Offsets"};

// Reads a button callback's integer argument as the editor pointer.
GUI_DamageEditor* Self(std::intptr_t arg)
{
    return reinterpret_cast<GUI_DamageEditor*>(arg);
}

// Half-open: the left and top edges are inside, the right and bottom edges are not.
bool Inside(const GRect& r, float x, float y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

GUI_DamageEditor::GUI_DamageEditor()
{
    // The four mode buttons, stacked in the first column.
    AddPanelButton("New Damage", [](std::intptr_t a) { Self(a)->SetMode(NEW_DAMAGE); }, 0, 10, 150, 30);
    AddPanelButton("Place Emitters", [](std::intptr_t a) { Self(a)->SetMode(EMITTERS); }, 0, 30, 150, 50);
    AddPanelButton("Move Offsets", [](std::intptr_t a) { Self(a)->SetMode(MOVE); }, 0, 50, 150, 70);
    AddPanelButton("Select Damage", [](std::intptr_t a) { Self(a)->SetMode(SELECT); }, 0, 70, 150, 90);
    EvenColumn(0);
    // The second column stands 10 pixels right of the first, however far
    // the first grew for its labels.
    const float l = static_cast<float>(GetButtons().front()->right - left) + 10.0f;
    // These set the effect config that new emitters take; "TempName" cycles the selected point's
    // type.
    AddPanelButton("Sparks", [](std::intptr_t a) { Self(a)->SetConfig("damage_sprite_sparks"); }, l, 10, l + 120, 30);
    AddPanelButton("Smoke", [](std::intptr_t a) { Self(a)->SetConfig("damage_sprite_smoke"); }, l, 40, l + 120, 60);
    AddPanelButton("TempName", [](std::intptr_t a) { Self(a)->CycleType(); }, l, 70, l + 120, 90);
    EvenColumn(4);
}

// Entering new-damage mode cancels a drag; other modes leave m_dragging, which StepDrag then
// ignores because it checks the mode.
void GUI_DamageEditor::SetMode(int mode)
{
    m_mode = mode;
    if (mode == NEW_DAMAGE)
        m_dragging = false;
}

// Does nothing without a selection. The cursor is shared by all points rather than kept per point,
// so a press gives the type after the last one chosen, e.g. cursor 2 goes to 3 and clears the
// type.
void GUI_DamageEditor::CycleType()
{
    if (m_selected < 0)
        return;
    m_typeCursor = (m_typeCursor + 1) % 4;
    Point& p = m_points[m_selected];
    if (m_typeCursor == 3) {
        p.hasType = false;
        p.type.clear();
    } else {
        p.hasType = true;
        p.type = kTypes[m_typeCursor];
    }
}

// World 0 lands at 256, the picture's middle, and half the hull width lands at an edge: width 80
// and x = 20 give 20 / 80 * 512 + 256 = 384.
float GUI_DamageEditor::ViewX(float worldX) const
{
    return worldX / m_width * 512.0f + 256.0f;
}

float GUI_DamageEditor::ViewY(float worldY) const
{
    return worldY / m_height * 512.0f + 256.0f;
}

void GUI_DamageEditor::PlaceAt(float viewX, float viewY, float& worldX, float& worldY) const
{
    // Where it is drawn, on both axes: the line scales y by the width, so on
    // a hull taller than wide it reaches past 256, as far as the reader takes.
    worldX = WorldUnits(Hold(FileUnits(m_width * (viewX / kPictureSize - 0.5f)), SIM_ShipHull::kPictureSpan));
    worldY = WorldUnits(Hold(FileUnits(m_height * (viewY / kPictureSize - 0.5f)),
                             SIM_ShipHull::TargetYSpan(m_width, m_height)));
}

// Each point gives its centre with both spans, its rectangle corners in file units (0..256, with
// no spans) and each emitter, named after the point.
void GUI_DamageEditor::ListPlaces(std::vector<Place>& out) const
{
    const SIM_ShipHull::Span down = SIM_ShipHull::TargetYSpan(m_width, m_height);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const Point& p = m_points[i];
        const std::string name = ItemName("HULLEDITOR_ITEM_DAMAGE", i);
        out.push_back({name, FileUnits(p.x), FileUnits(p.y), SIM_ShipHull::kPictureSpan, down});
        if (p.hasRect) {
            out.push_back({name, p.left * 256.0f, p.top * 256.0f});
            out.push_back({name, p.right * 256.0f, p.bottom * 256.0f});
        }
        for (size_t k = 0; k < p.emitters.size(); ++k)
            out.push_back({name + ", " + ItemName("HULLEDITOR_ITEM_EMITTER", k), FileUnits(p.emitters[k].x),
                           FileUnits(p.emitters[k].y), SIM_ShipHull::kPictureSpan, down});
    }
}

// Rectangle fractions times 512, shifted to the view's origin: left 0.25 gives kViewLeft + 128.
GRect GUI_DamageEditor::ViewRect(const Point& p) const
{
    return GRect{static_cast<int>(p.left * 512.0f + kViewLeft), static_cast<int>(p.top * 512.0f + kViewTop),
                 static_cast<int>(p.right * 512.0f + kViewLeft), static_cast<int>(p.bottom * 512.0f + kViewTop)};
}

// Returns false in every mode.
bool GUI_DamageEditor::OnViewLeftClick(float x, float y)
{
    if (!visible)
        return false;
    switch (m_mode) {
    case EMITTERS:
        // Every point whose rectangle holds the click gets an emitter; the loop does not stop at
        // the first.
        for (Point& p : m_points) {
            if (!p.hasRect || !Inside(ViewRect(p), x, y))
                continue;
            // At the pixel pair clicked (the halved offset), drawn where it
            // was put whatever the hull's proportions.
            const int px = static_cast<int>(x - kViewLeft) / 2, py = static_cast<int>(y - kViewTop) / 2;
            Emitter e;
            e.config = m_config;
            PlaceAt(2.0f * static_cast<float>(px), 2.0f * static_cast<float>(py), e.x, e.y);
            p.emitters.push_back(std::move(e));
        }
        break;
    case SELECT:
        // A click in the view outside any rectangle clears the selection; among overlapping
        // rectangles the earliest point wins.
        if (InView(x, y)) {
            m_selected = -1;
            for (size_t i = 0; i < m_points.size() && m_selected < 0; ++i) {
                if (m_points[i].hasRect && Inside(ViewRect(m_points[i]), x, y))
                    m_selected = static_cast<int>(i);
            }
        }
        break;
    case NEW_DAMAGE:
        // The drag start is kept relative to the view's origin, as StepDrag and DrawItems expect.
        if (InView(x, y) && !m_dragging) {
            m_dragging = true;
            BeginViewDrag();
            m_dragX = x - kViewLeft;
            m_dragY = y - kViewTop;
        }
        break;
    case MOVE:
        // Moves only the first matching point's centre to the click; its rectangle stays where it
        // was.
        for (Point& p : m_points) {
            if (p.hasRect && Inside(ViewRect(p), x, y)) {
                PlaceAt(x - kViewLeft, y - kViewTop, p.x, p.y);
                break;
            }
        }
        break;
    default: break;
    }
    return false;
}

bool GUI_DamageEditor::OnViewRightClick(float x, float y)
{
    if (!visible)
        return false;
    // Removes the first emitter whose marker, placed as ViewX and ViewY place it, lies within
    // kMarkerReach of the click, and returns true when something went.
    if (m_mode == EMITTERS) {
        for (Point& p : m_points) {
            for (size_t i = 0; i < p.emitters.size(); ++i) {
                const float vx = kViewLeft + p.emitters[i].x / m_width * 512.0f + 256.0f;
                const float vy = kViewTop + p.emitters[i].y / m_height * 512.0f + 256.0f;
                if (std::hypot(vx - x, vy - y) < kMarkerReach) {
                    p.emitters.erase(p.emitters.begin() + static_cast<long>(i));
                    return true;
                }
            }
        }
        return false;
    }
    if (m_mode == NEW_DAMAGE) {
        // In new-damage mode a right click deletes the first point whose rectangle holds it.
        for (size_t i = 0; i < m_points.size(); ++i) {
            if (m_points[i].hasRect && Inside(ViewRect(m_points[i]), x, y)) {
                m_points.erase(m_points.begin() + static_cast<long>(i));
                // The selection must not slide onto the next point.
                if (m_selected == static_cast<int>(i))
                    m_selected = -1;
                else if (m_selected > static_cast<int>(i))
                    --m_selected;
                return true;
            }
        }
    }
    return false;
}

void GUI_DamageEditor::OnEditorKey(int key)
{
    // The overlay of rectangles, centre crosses and emitter markers is drawn only while this is
    // on.
    if (key == KEY_U)
        m_showRects = !m_showRects;
}

// Acts once the left button is released during a new-damage drag.
void GUI_DamageEditor::StepDrag(float mouseX, float mouseY, bool leftDown)
{
    if (!m_dragging || m_mode != NEW_DAMAGE || leftDown)
        return;
    m_dragging = false;
    // Released past the picture, the rectangle stops at its edge: the
    // damage texture ends there.
    const float ex = 2.0f * Hold((mouseX - kViewLeft) / 2.0f, SIM_ShipHull::kPictureSpan);
    const float ey = 2.0f * Hold((mouseY - kViewTop) / 2.0f, SIM_ShipHull::kPictureSpan);
    // Only a drag that ends right of and below its start makes a point; any other release drops
    // it.
    if (!(ex > m_dragX && ey > m_dragY))
        return;
    Point p;
    p.hasRect = true;
    p.left = m_dragX / 512.0f;
    p.top = m_dragY / 512.0f;
    p.right = ex / 512.0f;
    p.bottom = ey / 512.0f;
    // The point's centre goes at the rectangle's middle, e.g. a start of 100,60 and an end of
    // 300,200 centre it at view 200,130.
    PlaceAt((m_dragX + ex) / 2.0f, (m_dragY + ey) / 2.0f, p.x, p.y);
    m_points.push_back(std::move(p));
}

// Emitter previews are scaled by 512 / hull width and drawn at whole-pixel positions.
void GUI_DamageEditor::DrawItems()
{
    // Every emitter's effect, at its marker, whatever else is hidden.
    m_preview.Begin(512.0f / m_width);
    for (const Point& p : m_points)
        for (const Emitter& e : p.emitters)
            m_preview.Show(e.config, static_cast<float>(static_cast<int>(kViewLeft + ViewX(e.x))),
                           static_cast<float>(static_cast<int>(kViewTop + ViewY(e.y))));
    m_preview.End();
    if (!m_showRects)
        return;
    const CInput& input = CInput::GetInstance();
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    D3DEngine& engine = D3DEngine::GetInstance();
    for (size_t i = 0; i < m_points.size(); ++i) {
        const Point& p = m_points[i];
        if (!p.hasRect)
            continue;
        const GRect r = ViewRect(p);
        // A rectangle is lit when hovered or selected.
        const bool lit = Inside(r, mx, my) || static_cast<int>(i) == m_selected;
        engine.FillRect(r, lit ? 0x9BFFFFFFu : 0x40FFFFFFu);
        engine.DrawRectFrame(r, lit ? 0xFFFFFFFFu : 0x80FFFFFFu);
    }
    for (const Point& p : m_points) {
        const float cx = kViewLeft + ViewX(p.x), cy = kViewTop + ViewY(p.y);
        engine.DrawLine(cx - 10.0f, cy, cx + 10.0f, cy, 0xFFFF8040u);
        engine.DrawLine(cx, cy - 10.0f, cx, cy + 10.0f, 0xFFFF8040u);
        for (const Emitter& e : p.emitters) {
            const int ex = static_cast<int>(kViewLeft + ViewX(e.x)), ey = static_cast<int>(kViewTop + ViewY(e.y));
            engine.DrawRectFrame(GRect{ex - 2, ey - 2, ex + 2, ey + 2}, 0xFFFFFFFFu);
        }
    }
    // The rectangle being dragged runs from its start to the mouse.
    if (m_mode == NEW_DAMAGE && m_dragging) {
        const GRect r{static_cast<int>(kViewLeft + m_dragX), static_cast<int>(kViewTop + m_dragY),
                      static_cast<int>(mx), static_cast<int>(my)};
        engine.FillRect(r, 0x20FFFFFFu);
        engine.DrawRectFrame(r, 0xFFFFFFFFu);
    }
    StepViewDrag();
}

// Mode, drag state, config and the selected type are drawn 20 pixels apart below the buttons.
void GUI_DamageEditor::Draw()
{
    if (!visible)
        return;
    GUI_EditorBase::Draw();
    const float x = static_cast<float>(left) + 10.0f, t = static_cast<float>(top);
    DrawLabel(kModeCaptions[m_mode & 3], x, t + 110.0f);
    if (m_dragging)
        DrawLabel("Dragging", x, t + 130.0f);
    DrawLabel(m_config, x, t + 150.0f);
    DrawLabel("Temporary:", x, t + 170.0f);
    // On a line of its own: "SHIP_EMMITER_SMALL" beside the label would run
    // past the panel.
    if (m_selected >= 0 && m_points[m_selected].hasType)
        DrawLabel(m_points[m_selected].type, x, t + 190.0f);
}

void GUI_DamageEditor::ReadSection(const SIM_ShipHull& hull)
{
    SetHull(hull);
    // From the file in its own order: the hull's list is shuffled for aiming.
    ReadValues(ReadRawValues(hull.GetFileName(), SectionName()), hull.GetWidth(), hull.GetHeight());
}

// A width or height of 0 or less becomes 1, so later divisions stay finite. Reading replaces all
// points and clears selection and drag.
void GUI_DamageEditor::ReadValues(const std::vector<std::string>& values, float width, float height)
{
    m_width = width > 0.0f ? width : 1.0f;
    m_height = height > 0.0f ? height : 1.0f;
    m_points.clear();
    m_selected = -1;
    m_dragging = false;
    // Fields are x, y, has-type, has-rect, four rectangle values when flagged and present, the
    // type when flagged, then emitters; a value with fewer than four fields is skipped.
    for (const std::string& value : values) {
        const std::vector<std::string> f = SplitFields(value);
        if (f.size() < 4)
            continue;
        Point p;
        // File 128 is the centre: x = 192 with width 80 gives (64 / 256) * 80 = 20.
        p.x = (ToFloat(f[0]) - 128.0f) / 256.0f * m_width;
        p.y = (ToFloat(f[1]) - 128.0f) / 256.0f * m_width;
        p.hasType = ParseLeadingInt(f[2].c_str()) != 0;
        p.hasRect = ParseLeadingInt(f[3].c_str()) != 0;
        size_t i = 4;
        if (p.hasRect && f.size() >= i + 4) {
            p.left = ToFloat(f[i]) / 256.0f;
            p.top = ToFloat(f[i + 1]) / 256.0f;
            p.right = ToFloat(f[i + 2]) / 256.0f;
            p.bottom = ToFloat(f[i + 3]) / 256.0f;
            i += 4;
        }
        if (p.hasType && i < f.size())
            p.type = f[i++];
        for (; i < f.size(); ++i) {
            Emitter e;
            float ex = 0.0f, ey = 0.0f;
            // An emitter field that does not parse is skipped, and the rest are still read.
            if (!SIM_ShipHull::ParseEmitterField(f[i], e.config, ex, ey))
                continue;
            e.x = (ex - 128.0f) / 256.0f * m_width;
            e.y = (ey - 128.0f) / 256.0f * m_width;
            p.emitters.push_back(std::move(e));
        }
        m_points.push_back(std::move(p));
    }
}

// Writes the fields in the order ReadValues reads them, each ending in a comma, emitters as
// "(config-x-y)", with a blank line closing the section.
void GUI_DamageEditor::WriteSection(std::string& out) const
{
    out += "[targets]\n";
    auto X = [this](float v) { return FileUnits(v); };
    for (size_t i = 0; i < m_points.size(); ++i) {
        const Point& p = m_points[i];
        out += StrFormat("%d = %.2f,%.2f,%d,%d,", static_cast<int>(i), X(p.x), X(p.y), p.hasType ? 1 : 0,
                         p.hasRect ? 1 : 0);
        if (p.hasRect)
            out += StrFormat("%.2f,%.2f,%.2f,%.2f,", p.left * 256.0f, p.top * 256.0f, p.right * 256.0f,
                             p.bottom * 256.0f);
        if (p.hasType)
            out += p.type + ",";
        for (const Emitter& e : p.emitters)
            out += "(" + e.config + StrFormat("-%.2f-%.2f),", X(e.x), X(e.y));
        out += "\n";
    }
    out += "\n";
}
