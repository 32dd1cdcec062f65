/*
 * Edits the [engineglows] section. ReadValues turns each line into a Glow, converting sizes from
 * hull units into view pixels by multiplying by 512 and dividing by the hull width; WriteSection
 * reverses that. Positions stay in picture units, and each one is drawn at twice that distance
 * from the view's corner. A left click on a glow selects it and starts a drag, which StepDrag
 * carries out while keeping the centre on the picture; a right click deletes the glow. Two sliders
 * show and set the selected glow's size, and Draw applies them every frame. The selected glow's
 * half size becomes the default for AddGlow.
 */
#include "editors/GUI_EngineEditor.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GIniFile.h"
#include "engine/StrFormat.h"
#include "frontend/GUI_OptionsSlider.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>
#include <cmath>

namespace {
// One row for each type index that ChangeType steps through.
struct GlowType {
    const char* texture;
    const char* debris;
    bool noDebris;
    float factor;
};
// ChangeType wraps with modulo 6, so the count here and that modulus must agree.
const GlowType kTypes[6] = {
    {"engineglow.dds", "engine_debris", false, 1.0f},         {"allianceengineglow.dds", "alliance_engine_debris", false, 0.5f},
    {"tribe_engineglow.dds", "engine_debris", false, 1.0f},   {"imperialengineglow.dds", "engine_debris", false, 1.0f},
    {"imperialengineglow.dds", "", true, 1.0f},               {"swarm_engineglow.dds", "engine_debris", false, 1.0f},
};

// Recovers the editor from the integer that the buttons and sliders were given.
GUI_EngineEditor* Self(std::intptr_t arg)
{
    return reinterpret_cast<GUI_EngineEditor*>(arg);
}
} // namespace

GUI_EngineEditor::GUI_EngineEditor()
{
    AddPanelButton("New Engine Glow", [](std::intptr_t a) { Self(a)->AddGlow(); }, 0, 10, 150, 30);
    AddPanelButton("Change Type", [](std::intptr_t a) { Self(a)->ChangeType(); }, 0, 40, 150, 60);
    // Evens out the two buttons just added into one column.
    EvenColumn(0);
    const auto self = reinterpret_cast<std::intptr_t>(this);
    m_width = new GUI_OptionsSlider("Width", 0.0f, [](std::intptr_t a) { Self(a)->FollowSliders(); }, self);
    m_height = new GUI_OptionsSlider("Height", 0.0f, [](std::intptr_t a) { Self(a)->FollowSliders(); }, self);
    m_width->SetRect(left + 10.0f, top + 70.0f, left + 210.0f, top + 115.0f);
    m_height->SetRect(left + 10.0f, top + 120.0f, left + 210.0f, top + 165.0f);
    AddChild(m_width);
    AddChild(m_height);
}

void GUI_EngineEditor::OnEditorKey(int)
{
    if (visible)
        ClickButtons();
}

int GUI_EngineEditor::HitGlow(float x, float y) const
{
    for (size_t i = 0; i < m_glows.size(); ++i) {
        const Glow& g = m_glows[i];
        // A picture-unit position maps to view pixels as the corner plus twice the value, so x =
        // 100 is drawn at 400. The hit box is the glow's full view size around that centre, and
        // the earliest glow in the list wins where glows overlap.
        const float cx = kViewLeft + 2.0f * g.x, cy = kViewTop + 2.0f * g.y;
        if (std::fabs(x - cx) <= g.viewWidth * 0.5f && std::fabs(y - cy) <= g.viewHeight * 0.5f)
            return static_cast<int>(i);
    }
    return -1;
}

void GUI_EngineEditor::HoldOnHull(Glow& g)
{
    g.x = Hold(g.x, SIM_ShipHull::kPictureSpan);
    g.y = Hold(g.y, SIM_ShipHull::kPictureSpan);
}

void GUI_EngineEditor::ListPlaces(std::vector<Place>& out) const
{
    for (size_t i = 0; i < m_glows.size(); ++i)
        out.push_back({ItemName("HULLEDITOR_ITEM_GLOW", i), m_glows[i].x, m_glows[i].y});
}

void GUI_EngineEditor::SetSlidersFrom(const Glow& g)
{
    // The inverse of FollowSliders: a slider value from 0 to 1 maps to 10 to 100 view pixels, so
    // 55 pixels sets 0.5.
    m_height->value = (g.viewHeight - 10.0f) / 90.0f;
    m_width->value = (g.viewWidth - 10.0f) / 90.0f;
}

void GUI_EngineEditor::FollowSliders()
{
    if (m_selected < 0)
        return;
    m_glows[m_selected].viewWidth = m_width->value * 90.0f + 10.0f;
    m_glows[m_selected].viewHeight = m_height->value * 90.0f + 10.0f;
}

bool GUI_EngineEditor::OnViewLeftClick(float x, float y)
{
    if (!visible)
        return false;
    const int hit = HitGlow(x, y);
    if (hit < 0)
        return false;
    m_selected = hit;
    SetSlidersFrom(m_glows[hit]);
    m_dragging = true;
    BeginViewDrag();
    // The offset from the glow's centre to the pointer, so that dragging keeps the grabbed spot
    // under the pointer instead of snapping the centre to it.
    m_grabX = (x - kViewLeft) - 2.0f * m_glows[hit].x;
    m_grabY = (y - kViewTop) - 2.0f * m_glows[hit].y;
    return true;
}

bool GUI_EngineEditor::OnViewRightClick(float x, float y)
{
    if (!visible)
        return false;
    const int hit = HitGlow(x, y);
    if (hit < 0)
        return false;
    m_glows.erase(m_glows.begin() + hit);
    // Keeps the selection pointing at the same glow after the erase shifts later entries down by
    // one.
    if (m_selected == hit) {
        m_selected = -1;
        m_dragging = false;
    } else if (m_selected > hit) {
        --m_selected;
    }
    return true;
}

void GUI_EngineEditor::AddGlow()
{
    Glow g;
    g.texture = kTypes[0].texture;
    g.debris = kTypes[0].debris;
    // With the initial default of 20 and a hull width of 256, this gives 20 * 0.5 * 512 / 256 = 20
    // view pixels.
    g.viewWidth = m_defaultWidth * 0.5f * 512.0f / m_hullWidth;
    g.viewHeight = m_defaultHeight * 0.5f * 512.0f / m_hullWidth;
    // Near the picture's bottom right corner, as far in as its size needs to
    // show whole (at the centre when it is larger than the picture).
    const float side = SIM_ShipHull::kPictureSpan.high;
    auto inward = [side](float at, float viewSize) {
        // Divided by 4, not 2, because each picture unit is two view pixels. A glow 40 pixels wide
        // gives half = 10, so 250 is clamped to at most side - 10.
        const float half = viewSize / 4.0f; // half its size, in picture units
        return half * 2.0f >= side ? side / 2.0f : std::clamp(at, half, side - half);
    };
    g.x = inward(250.0f, g.viewWidth);
    g.y = inward(250.0f, g.viewHeight);
    // Holds the centre inside the span even when it was centred.
    HoldOnHull(g);
    g.sprite = std::make_shared<CTexturedSprite>();
    g.sprite->SetTexture(g.texture);
    m_glows.push_back(std::move(g));
    m_selected = static_cast<int>(m_glows.size()) - 1;
    SetSlidersFrom(m_glows.back());
}

void GUI_EngineEditor::ChangeType()
{
    if (m_selected < 0)
        return;
    Glow& g = m_glows[m_selected];
    // Wraps back to 0 after the last type. ReadValues leaves type at 0, so a loaded glow moves to
    // type 1 on its first change, whatever its texture.
    g.type = (g.type + 1) % 6;
    g.texture = kTypes[g.type].texture;
    g.debris = kTypes[g.type].debris;
    g.noDebris = kTypes[g.type].noDebris;
    g.factor = kTypes[g.type].factor;
    if (g.sprite)
        g.sprite->SetTexture(g.texture);
}

void GUI_EngineEditor::StepDrag(float mouseX, float mouseY, bool leftDown)
{
    // Releasing the button ends the drag without moving the glow again.
    if (!leftDown) {
        m_dragging = false;
        return;
    }
    if (!m_dragging || m_selected < 0)
        return;
    Glow& g = m_glows[m_selected];
    // The inverse of the view mapping, less the grab offset.
    g.x = ((mouseX - kViewLeft) - m_grabX) / 2.0f;
    g.y = ((mouseY - kViewTop) - m_grabY) / 2.0f;
    // Dragged past the picture, it stops at the edge the game reads it to.
    HoldOnHull(g);
}

void GUI_EngineEditor::DrawItems()
{
    // Steps the drag before drawing, so glows appear at this frame's pointer position.
    StepViewDrag();
    if (m_selected >= 0) {
        m_defaultWidth = m_glows[m_selected].viewWidth * 0.5f;
        m_defaultHeight = m_glows[m_selected].viewHeight * 0.5f;
    }
    for (size_t i = 0; i < m_glows.size(); ++i) {
        Glow& g = m_glows[i];
        const float cx = kViewLeft + 2.0f * g.x, cy = kViewTop + 2.0f * g.y;
        if (g.sprite) {
            g.sprite->SetSize(g.viewWidth, g.viewHeight);
            g.sprite->PlaceCentred(cx, cy);
            g.sprite->Draw();
        }
        if (static_cast<int>(i) == m_selected) {
            // The selection frame uses truncated half-sizes around the truncated centre.
            const int hw = static_cast<int>(g.viewWidth * 0.5f), hh = static_cast<int>(g.viewHeight * 0.5f);
            D3DEngine::GetInstance().DrawRectFrame(GRect{int(cx) - hw, int(cy) - hh, int(cx) + hw, int(cy) + hh},
                                                   0xFFFFFF40u);
        }
    }
}

void GUI_EngineEditor::Draw()
{
    if (!visible)
        return;
    // The sliders are placed again every frame from the panel's current corner.
    m_width->SetRect(left + 10.0f, top + 70.0f, left + 210.0f, top + 115.0f);
    m_height->SetRect(left + 10.0f, top + 120.0f, left + 210.0f, top + 165.0f);
    m_width->visible = m_height->visible = m_selected >= 0;
    GUI_EditorBase::Draw();
    // Runs after the children draw, so the slider values reach the selected glow every frame and
    // not only through the slider callbacks.
    FollowSliders();
}

void GUI_EngineEditor::ReadSection(const SIM_ShipHull& hull)
{
    SetHull(hull);
    ReadValues(ReadRawValues(hull.GetFileName(), SectionName()), hull.GetWidth());
}

void GUI_EngineEditor::ReadValues(const std::vector<std::string>& values, float hullWidth)
{
    // A non-positive width is replaced by 1, which keeps the size conversions below from dividing
    // by zero.
    m_hullWidth = hullWidth > 0.0f ? hullWidth : 1.0f;
    m_glows.clear();
    m_selected = -1;
    m_dragging = false;
    for (const std::string& value : values) {
        std::vector<std::string> f = SplitFields(value);
        // Short lines are padded with empty fields, so the reads below never index past the end.
        f.resize(std::max<size_t>(f.size(), 8));
        Glow g;
        g.x = ToFloat(f[0]);
        g.y = ToFloat(f[1]);
        // A size in hull units becomes view pixels: 16 on a hull 256 wide becomes 32.
        g.viewWidth = ToFloat(f[2]) * 512.0f / m_hullWidth;
        g.viewHeight = ToFloat(f[3]) * 512.0f / m_hullWidth;
        g.texture = f[4];
        g.debris = f[5];
        g.noDebris = ParseLeadingInt(f[6].c_str()) != 0;
        g.factor = ToFloat(f[7]);
        g.sprite = std::make_shared<CTexturedSprite>();
        g.sprite->SetTexture(g.texture);
        m_glows.push_back(std::move(g));
    }
}

void GUI_EngineEditor::WriteSection(std::string& out) const
{
    out += "[engineglows]\n";
    for (size_t i = 0; i < m_glows.size(); ++i) {
        const Glow& g = m_glows[i];
        // Entries are renumbered from 0 in their current order, and sizes go back to hull units
        // with two decimals.
        out += StrFormat("%d = %.2f,%.2f,%.2f,%.2f,", static_cast<int>(i), g.x, g.y, g.viewWidth * m_hullWidth / 512.0f,
                         g.viewHeight * m_hullWidth / 512.0f);
        out += g.texture + "," + g.debris + ",";
        out += StrFormat("%d,%.2f\n", g.noDebris ? 1 : 0, g.factor);
    }
    // The empty line closes the section.
    out += "\n";
}
