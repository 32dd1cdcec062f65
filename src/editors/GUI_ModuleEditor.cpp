/*
 * Edits a hull's module slots and the hardpoints on each, held in view pixels that are twice the
 * picture units of the [slots] section. ReadValues turns each section line into a Slot, and
 * WriteSection, SaveNotes and ListPlaces halve positions back. In mode 0 a left click selects a
 * slot and starts a drag that StepDrag carries on each frame, and a right click removes the slot
 * under the pointer. In mode 1 a left click adds a hardpoint to the selected slot and a right
 * click removes the nearest one. Both arrow keys and drags move a slot through MoveSlot.
 */
#include "editors/GUI_ModuleEditor.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/TextHelpers.h"
#include "engine/StrFormat.h"
#include "gui/GUI_ButtonBase.h"
#include "platform/KeyCodes.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cmath>

namespace {

// The panel buttons' callbacks read their integer argument as this editor's address.
GUI_ModuleEditor* Self(std::intptr_t arg)
{
    return reinterpret_cast<GUI_ModuleEditor*>(arg);
}

// "(x-y)" or the older bare "x-y"; a leading minus belongs to x.
bool ParsePointField(const std::string& field, float& a, float& b)
{
    std::string f = field;
    if (!f.empty() && f.front() == '(')
        f.erase(0, 1);
    if (!f.empty() && f.back() == ')')
        f.pop_back();
    // Searching from index 1 skips a leading minus. For example, "(-3-5)" becomes "-3-5", the dash
    // is found at index 2, and so a is -3 and b is 5. A field that is empty, or has no dash after
    // its first character, is rejected.
    const size_t dash = f.find('-', 1);
    if (f.empty() || dash == std::string::npos)
        return false;
    a = GUI_EditorBase::ToFloat(f.substr(0, dash));
    b = GUI_EditorBase::ToFloat(f.substr(dash + 1));
    return true;
}
} // namespace

GUI_ModuleEditor::GUI_ModuleEditor()
{
    AddPanelButton("HULLEDITOR_TOGGLESLOT", [](std::intptr_t a) { Self(a)->ToggleSelectedType(); }, 10, 10, 150, 30);
    AddPanelButton("HULLEDITOR_CREATESLOT", [](std::intptr_t a) { Self(a)->CreateSlot(); }, 10, 40, 150, 60);
    AddPanelButton("HULLEDITOR_EDITMODE", [](std::intptr_t a) { Self(a)->ToggleMode(); }, 10, 70, 150, 90);
    EvenColumn(0);
    m_square.SetTexture("square_box.dds");
    m_hex.SetTexture("hex_box.dds");
    for (CTexturedSprite* s : {&m_square, &m_hex}) {
        s->SetSize(kSlotSize, kSlotSize);
        s->SetColour(0xC8FFFFFFu);
    }
}

void GUI_ModuleEditor::Draw()
{
    if (!visible)
        return;
    GUI_EditorBase::Draw();
    // Under the last button's skin, which reaches below its rectangle: at
    // T + 90 the caption ran over that button's end caps.
    const float below = static_cast<float>(GetButtons().back()->GetSkinBox().bottom) + 3.0f;
    // Mode 0 is slot editing and mode 1 is hardpoint editing, matching the click handlers.
    DrawLabel(m_mode == 0 ? "Editing Modules" : "Editing Hardpoints", static_cast<float>(left) + 10.0f,
              std::max(static_cast<float>(top) + 90.0f, below));
}

int GUI_ModuleEditor::HitSlot(float x, float y) const
{
    // Tests the pointer against each slot's 68-pixel square around its centre, offset by the
    // view's corner. Where squares overlap, the lowest index wins, and -1 means nothing was hit.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const float cx = kViewLeft + m_slots[i].x, cy = kViewTop + m_slots[i].y;
        if (std::fabs(x - cx) <= kSlotSize * 0.5f && std::fabs(y - cy) <= kSlotSize * 0.5f)
            return static_cast<int>(i);
    }
    return -1;
}

bool GUI_ModuleEditor::OnViewLeftClick(float x, float y)
{
    if (!visible)
        return false;
    if (m_mode == 0) {
        const int hit = HitSlot(x, y);
        if (hit < 0)
            return false;
        m_selected = hit;
        m_dragging = true;
        BeginViewDrag();
        m_pressX = x;
        m_pressY = y;
        // The grab offset is where inside the slot the press landed, so StepDrag keeps that spot
        // under the pointer instead of jumping the centre to it. For example, a slot at x 100
        // clicked at view x 110 gives m_grabX 10.
        m_grabX = (x - kViewLeft) - m_slots[hit].x;
        m_grabY = (y - kViewTop) - m_slots[hit].y;
        return true;
    }
    // A hardpoint is added only when a slot is selected and the click lies inside the view. Its
    // position is stored relative to the view's corner, not to the slot.
    if (m_selected >= 0 && InView(x, y)) {
        m_slots[m_selected].hardpoints.push_back({x - kViewLeft, y - kViewTop});
        return true;
    }
    return false;
}

bool GUI_ModuleEditor::OnViewRightClick(float x, float y)
{
    if (!visible)
        return false;
    if (m_mode == 1) {
        if (m_selected < 0)
            return false;
        auto& points = m_slots[m_selected].hardpoints;
        const Point pointer{x - kViewLeft, y - kViewTop};
        const Point* nearest = nullptr;
        float best = 0.0f;
        // Finds the selected slot's nearest hardpoint. One 12 view pixels away or more is out of
        // reach, and the click is refused.
        for (const Point& p : points) {
            const float d = std::hypot(p.x - pointer.x, p.y - pointer.y);
            if (!nearest || d < best) {
                nearest = &p;
                best = d;
            }
        }
        if (!nearest || best >= kHardpointReach)
            return false;
        // The point is copied first because nearest points into the vector being erased from.
        // std::erase removes every hardpoint equal to it, so exact duplicates go together.
        const Point victim = *nearest;
        std::erase(points, victim);
        return true;
    }
    const int hit = HitSlot(x, y);
    if (hit < 0)
        return false;
    // Erasing shifts the later indices, so the selection and any drag are dropped rather than left
    // on a different slot.
    m_slots.erase(m_slots.begin() + hit);
    m_selected = -1;
    m_dragging = false;
    return true;
}

void GUI_ModuleEditor::OnEditorKey(int key)
{
    if (m_selected < 0)
        return;
    Slot& s = m_slots[m_selected];
    // Arrow keys nudge the selected slot by one view pixel, which is half a picture unit.
    switch (key) {
    case KEY_UP: MoveSlot(s, s.x, s.y - 1.0f); break;
    case KEY_LEFT: MoveSlot(s, s.x - 1.0f, s.y); break;
    case KEY_RIGHT: MoveSlot(s, s.x + 1.0f, s.y); break;
    case KEY_DOWN: MoveSlot(s, s.x, s.y + 1.0f); break;
    default: break;
    }
}

void GUI_ModuleEditor::MoveSlot(Slot& slot, float x, float y)
{
    // Clamping both axes into kSlotMin to kSlotMax means a slot read from file off the picture is
    // pulled onto it at its first move.
    slot.x = std::clamp(x, kSlotMin, kSlotMax);
    slot.y = std::clamp(y, kSlotMin, kSlotMax);
    slot.unplaced = false;
}

bool GUI_ModuleEditor::IsOnPicture(const Slot& slot)
{
    return slot.x >= kSlotMin && slot.x <= kSlotMax && slot.y >= kSlotMin && slot.y <= kSlotMax;
}

GUI_ModuleEditor::Point GUI_ModuleEditor::FreePlace() const
{
    // Rings of places half a slot apart around the picture's centre.
    constexpr float kCentre = kPictureSize / 2.0f;
    constexpr float kStep = kSlotSize / 2.0f;
    // rings is how many half-slot steps fit between the centre and kSlotMax, truncated. Because
    // kSlotMin lies as far below the centre as kSlotMax lies above it, every candidate keeps the
    // whole slot on the picture on both sides.
    const int rings = static_cast<int>((kSlotMax - kCentre) / kStep);
    // A place is free when no slot's square overlaps a square there, which means both centre
    // distances are under a full slot size.
    auto isFree = [this](float x, float y) {
        return std::none_of(m_slots.begin(), m_slots.end(), [&](const Slot& s) {
            return std::fabs(s.x - x) < kSlotSize && std::fabs(s.y - y) < kSlotSize;
        });
    };
    for (int ring = 0; ring <= rings; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                // Keeps only the border of each ring. Ring 1 visits the eight places 34 pixels
                // (half of the 68-pixel slot) around the centre, row by row from the top left.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const float x = kCentre + kStep * static_cast<float>(dx);
                const float y = kCentre + kStep * static_cast<float>(dy);
                if (isFree(x, y))
                    return {x, y};
            }
        }
    }
    // When every place is taken, the new slot goes on the centre, overlapping whatever is there.
    return {kCentre, kCentre};
}

std::string GUI_ModuleEditor::SaveNotes() const
{
    std::string notes;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        // Being off the picture is reported before being unplaced, and a slot that is neither adds
        // nothing.
        const char* key = !IsOnPicture(s) ? "HULLEDITOR_SLOT_OFF_PICTURE"
                          : s.unplaced    ? "HULLEDITOR_SLOT_UNPLACED"
                                          : nullptr;
        if (!key)
            continue;
        std::string line = GetString(key);
        ReplaceSubstring(line, "<SLOT>", std::to_string(i));
        // Positions are halved into picture units, so a slot at view (100, 60) shows as
        // 50.00,30.00.
        ReplaceSubstring(line, "<PLACE>", StrFormat("%.2f,%.2f", s.x / 2.0f, s.y / 2.0f));
        notes += (notes.empty() ? "" : " ") + line;
    }
    const std::string off = OffHullNotes();
    // A space joins the two parts only when both are non-empty.
    return notes.empty() || off.empty() ? notes + off : notes + " " + off;
}

void GUI_ModuleEditor::ListPlaces(std::vector<Place>& out) const
{
    // Each hardpoint is named by its slot's index and its own index, and is given in picture
    // units.
    for (size_t i = 0; i < m_slots.size(); ++i)
        for (size_t k = 0; k < m_slots[i].hardpoints.size(); ++k)
            out.push_back({ItemName("HULLEDITOR_ITEM_SLOT", i) + ", " + ItemName("HULLEDITOR_ITEM_HARDPOINT", k),
                           m_slots[i].hardpoints[k].x / 2.0f, m_slots[i].hardpoints[k].y / 2.0f});
}

void GUI_ModuleEditor::ToggleSelectedType()
{
    // 1 - type flips between standard 0 and turret 1.
    if (m_selected >= 0)
        m_slots[m_selected].type = 1 - m_slots[m_selected].type;
}

void GUI_ModuleEditor::CreateSlot()
{
    QLM_ASSERT(m_hull != nullptr);
    // If QLM_ASSERT lets execution go on, a missing hull leaves the slots unchanged.
    if (!m_hull)
        return;
    // On the hull, clear of the other slots, and selected, so that the
    // arrow keys or a drag put it in its place.
    Slot slot;
    const Point place = FreePlace();
    slot.x = place.x;
    slot.y = place.y;
    // unplaced makes SaveNotes report the slot until a key or a drag moves it.
    slot.unplaced = true;
    m_slots.push_back(std::move(slot));
    m_selected = static_cast<int>(m_slots.size()) - 1;
}

void GUI_ModuleEditor::StepDrag(float mouseX, float mouseY, bool leftDown)
{
    if (!m_dragging)
        return;
    // The drag ends on the first frame the button is up.
    if (!leftDown) {
        m_dragging = false;
        return;
    }
    if (m_selected < 0)
        return;
    // Until the pointer has moved more than 6 view pixels from the press, nothing moves, so a
    // plain click only selects.
    if (std::hypot(mouseX - m_pressX, mouseY - m_pressY) <= kDragThreshold)
        return;
    // Past the threshold once, the slot follows the pointer from then on,
    // as far as the hull picture's edges: a slot off the hull is one the
    // designer cannot show.
    m_pressX = m_pressY = -1000.0f;
    // The press point was just set far off-screen, so the distance stays over the threshold on
    // every later frame. Subtracting the grab offset keeps the pressed spot of the slot under the
    // pointer.
    MoveSlot(m_slots[m_selected], mouseX - kViewLeft - m_grabX, mouseY - kViewTop - m_grabY);
}

void GUI_ModuleEditor::DrawItems()
{
    StepViewDrag();
    D3DEngine& engine = D3DEngine::GetInstance();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        const float cx = kViewLeft + s.x, cy = kViewTop + s.y;
        // Turret slots (type 1) draw as hexes, and the others as squares.
        CTexturedSprite& sprite = s.type == 1 ? m_hex : m_square;
        sprite.PlaceCentred(cx, cy);
        sprite.Draw();
        if (static_cast<int>(i) == m_selected) {
            // The selection frame is the slot's own square, 34 pixels each way from its centre.
            const int h = static_cast<int>(kSlotSize * 0.5f);
            engine.DrawRectFrame(GRect{int(cx) - h, int(cy) - h, int(cx) + h, int(cy) + h}, 0xFFFFFF40u);
        }
        for (const Point& p : s.hardpoints) {
            const float hx = kViewLeft + p.x, hy = kViewTop + p.y;
            // Each hardpoint is joined to its slot's centre by a line and marked with a small
            // square 2 pixels each way.
            engine.DrawLine(cx, cy, hx, hy, 0xC0FFC040u);
            engine.FillRect(GRect{int(hx) - 2, int(hy) - 2, int(hx) + 2, int(hy) + 2}, 0xC8FFFFFFu);
        }
    }
}

void GUI_ModuleEditor::ReadSection(const SIM_ShipHull& hull)
{
    // The hull is set before the values are read, and CreateSlot refuses to work without one.
    SetHull(hull);
    ReadValues(ReadRawValues(hull.GetFileName(), SectionName()));
}

void GUI_ModuleEditor::ReadValues(const std::vector<std::string>& values)
{
    // Reading replaces every slot and clears the selection and any drag, since old indices mean
    // nothing afterwards.
    m_slots.clear();
    m_selected = -1;
    m_dragging = false;
    for (const std::string& value : values) {
        const std::vector<std::string> f = SplitFields(value);
        // A line needs at least x and y, and shorter ones are skipped.
        if (f.size() < 2)
            continue;
        // Picture units straight to view pixels: a save that edits nothing
        // gives back the same positions whatever the hull's proportions.
        Slot s;
        s.x = ToFloat(f[0]) * 2.0f;
        s.y = ToFloat(f[1]) * 2.0f;
        const std::string type = f.size() > 2 ? f[2] : std::string();
        // Only "TURRET" sets type 1, and "STANDARD" keeps 0 without a message. Anything else,
        // including a missing third field, is logged and still read as standard.
        if (type == "TURRET")
            s.type = 1;
        else if (type != "STANDARD")
            LOG_ERROR(StrFormat("Unknown ship slot type [%s]", type.c_str()));
        // Fields from the fourth on are hardpoints, and unreadable ones are dropped without a log.
        for (size_t i = 3; i < f.size(); ++i) {
            float a = 0.0f, b = 0.0f;
            if (ParsePointField(f[i], a, b))
                s.hardpoints.push_back({a * 2.0f, b * 2.0f});
        }
        m_slots.push_back(std::move(s));
    }
}

void GUI_ModuleEditor::WriteSection(std::string& out) const
{
    out += "[slots]\n";
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        // Each line is the index, then x,y and the type, then one (x-y) per hardpoint, every field
        // ending in a comma. For example, a turret at view (100, 60) with a hardpoint at (20, 10)
        // writes 0 = 50.00,30.00,TURRET,(10.00-5.00),
        out += StrFormat("%d = %.2f,%.2f,", static_cast<int>(i), s.x / 2.0f, s.y / 2.0f);
        out += s.type == 1 ? "TURRET," : "STANDARD,";
        for (const Point& p : s.hardpoints)
            out += StrFormat("(%.2f-%.2f),", p.x / 2.0f, p.y / 2.0f);
        out += "\n";
    }
    out += "\n";
}
