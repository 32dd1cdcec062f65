/*
 * Edits the [runninglights] section: blinking lights placed on the hull picture, each with a size,
 * a blink interval and one of four sprite frames. Positions are held in view pixels, twice the
 * picture units stored in the file, so ReadValues doubles them while ListPlaces and WriteSection
 * halve them. A left click on a light selects it and starts a drag that StepDrag follows. The
 * three sliders show only while a light is selected; they are loaded from that light on selection
 * and written back to it by FollowSliders on every Draw. DrawItems animates each light's
 * brightness from the time between frames and draws it scaled by the hull scale.
 */
#include "editors/GUI_LightEditor.h"

#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GIniFile.h"
#include "engine/RandomTables.h"
#include "engine/StrFormat.h"
#include "frontend/GUI_OptionsSlider.h"
#include "gui/GUI_ButtonBase.h"
#include "sim/SIM_ShipHull.h"

#include <SDL2/SDL_timer.h>
#include <algorithm>
#include <cmath>

namespace {
GUI_LightEditor* Self(std::intptr_t arg)
{
    return reinterpret_cast<GUI_LightEditor*>(arg);
}
// Labels for slider 0 (size), slider 1 (interval) and slider 2 (frame), in that order.
const char* const kSliderKeys[3] = {"Light Size", "Light Interval", "Light Sprite"};
} // namespace

GUI_LightEditor::GUI_LightEditor()
{
    const auto self = reinterpret_cast<std::intptr_t>(this);
    for (int i = 0; i < 3; ++i) {
        m_sliders[i] = new GUI_OptionsSlider(kSliderKeys[i], 0.0f, [](std::intptr_t a) { Self(a)->FollowSliders(); }, self);
        AddChild(m_sliders[i]);
    }
    AddPanelButton("New Light", [](std::intptr_t a) { Self(a)->AddLight(); }, 10, 10, 210, 30);
    AddPanelButton("Frame Lights", [](std::intptr_t a) { Self(a)->ToggleFrames(); }, 10, 32, 210, 52);
    m_sprite.SetTexture("runninglight.dds");
}

int GUI_LightEditor::HitLight(float x, float y, size_t from) const
{
    // Returns the first light at or after from whose hit square, kHitSize wide and centred on the
    // light, holds the point, or -1 when there is none.
    for (size_t i = from; i < m_lights.size(); ++i) {
        if (std::fabs(x - (kViewLeft + m_lights[i].x)) <= kHitSize * 0.5f &&
            std::fabs(y - (kViewTop + m_lights[i].y)) <= kHitSize * 0.5f)
            return static_cast<int>(i);
    }
    return -1;
}

void GUI_LightEditor::FollowSliders()
{
    if (m_selected < 0)
        return;
    Light& l = m_lights[m_selected];
    // Slider values map to size 0 to 8, interval 0 to 400 and frame 0 to 3. For example, 0.5 gives
    // size 4, interval 200 and frame 2, while 1.0 would give frame 4, which is held to 3.
    l.size = m_sliders[0]->value * 8.0f;
    l.interval = m_sliders[1]->value * 400.0f;
    l.frame = std::min(3, static_cast<int>(m_sliders[2]->value * 4.0f));
}

bool GUI_LightEditor::OnViewLeftClick(float x, float y)
{
    if (!visible)
        return false;
    // Walks every light under the pointer: each one starts dragging, and the last one found
    // becomes the selection.
    for (int i = HitLight(x, y, 0); i >= 0; i = HitLight(x, y, static_cast<size_t>(i) + 1)) {
        m_lights[i].dragging = true;
        BeginViewDrag();
        m_selected = i;
    }
    // The sliders are loaded from the selected light so that FollowSliders does not overwrite it.
    // After a miss, the earlier selection stays and is reloaded.
    if (m_selected >= 0) {
        const Light& l = m_lights[m_selected];
        m_sliders[0]->value = l.size / 8.0f;
        m_sliders[1]->value = l.interval / 400.0f;
        m_sliders[2]->value = l.frame * 0.25f;
    }
    return false;
}

bool GUI_LightEditor::OnViewRightClick(float x, float y)
{
    if (!visible)
        return false;
    const int hit = HitLight(x, y, 0);
    if (hit < 0)
        return false;
    m_lights.erase(m_lights.begin() + hit);
    // A removed light is no longer selected: the sliders must not change a
    // light that is gone.
    if (m_selected == hit)
        m_selected = -1;
    else if (m_selected > hit)
        --m_selected;
    return false;
}

void GUI_LightEditor::AddLight()
{
    Light l;
    // A new light appears at view (8,8), which is picture (4,4). It takes the selected light's
    // style, or otherwise size 4, no blinking and frame 0.
    l.x = 8.0f;
    l.y = 8.0f;
    if (m_selected >= 0) {
        l.interval = m_lights[m_selected].interval;
        l.size = m_lights[m_selected].size;
        l.frame = m_lights[m_selected].frame;
    } else {
        l.interval = 0.0f;
        l.size = 4.0f;
        l.frame = 0;
    }
    // The random phase keeps lights added one after another from blinking in step.
    l.phaseMs = l.interval * RandomFloat();
    m_lights.push_back(l);
}

float GUI_LightEditor::Pulse(Light& light, float elapsedMs)
{
    light.phaseMs += elapsedMs;
    // Brightness ramps from 0 to 1 as t reaches the interval; with interval 400, t reaches it
    // after 1000 ms of phase.
    const float t = light.phaseMs * 0.4f;
    // An interval of 0 or less makes a steady light at full brightness.
    if (light.interval <= 0.0f) {
        light.phaseMs = 0.0f;
        return 1.0f;
    }
    const float b = std::clamp(t / light.interval, 0.0f, 1.0f);
    if (t >= light.interval)
        light.phaseMs = t - light.interval;
    return b;
}

void GUI_LightEditor::StepDrag(float mouseX, float mouseY, bool leftDown)
{
    for (Light& l : m_lights) {
        if (!l.dragging)
            continue;
        if (!leftDown) {
            // A release ends each light's drag separately, leaving the light where it is.
            l.dragging = false;
            continue;
        }
        // The centre jumps to the pointer, and stops at the picture's edge:
        // the game reads a light no further.
        l.x = 2.0f * Hold((mouseX - kViewLeft) / 2.0f, SIM_ShipHull::kPictureSpan);
        l.y = 2.0f * Hold((mouseY - kViewTop) / 2.0f, SIM_ShipHull::kPictureSpan);
    }
}

void GUI_LightEditor::ListPlaces(std::vector<Place>& out) const
{
    for (size_t i = 0; i < m_lights.size(); ++i)
        out.push_back({ItemName("HULLEDITOR_ITEM_LIGHT", i), m_lights[i].x / 2.0f, m_lights[i].y / 2.0f});
}

void GUI_LightEditor::DrawItems()
{
    StepViewDrag();
    const double now = SDL_GetTicks();
    // A negative m_lastMs advances no time, so a light does not jump on its first drawn frame.
    const float elapsed = m_lastMs < 0.0 ? 0.0f : static_cast<float>(now - m_lastMs);
    m_lastMs = now;
    const float scale = m_scale;
    for (size_t i = 0; i < m_lights.size(); ++i) {
        Light& l = m_lights[i];
        const float b = Pulse(l, elapsed);
        // The drawn side is size times brightness times hull scale: size 4 at brightness 0.5 with
        // scale 2 gives 4 pixels, and a dark light shrinks to nothing.
        const float side = l.size * b * scale;
        m_sprite.SetSize(side, side);
        m_sprite.SetFrame(l.frame, 4);
        m_sprite.PlaceCentred(kViewLeft + l.x, kViewTop + l.y);
        m_sprite.Draw();
        if (m_frameLights) {
            // The frame keeps a half side of at least 1 pixel so a dark light stays findable, and
            // the selected light's frame is brighter.
            const int h = std::max(1, static_cast<int>(side * 0.5f));
            const int cx = static_cast<int>(kViewLeft + l.x), cy = static_cast<int>(kViewTop + l.y);
            D3DEngine::GetInstance().DrawRectFrame(GRect{cx - h, cy - h, cx + h, cy + h},
                                                   static_cast<int>(i) == m_selected ? 0x80FFFFFFu : 0x40FFFFFFu);
        }
    }
}

void GUI_LightEditor::Draw()
{
    if (!visible)
        return;
    const bool selected = m_selected >= 0;
    for (int i = 0; i < 3; ++i) {
        m_sliders[i]->SetRect(left + 10.0f, top + 10.0f + 50.0f * i, left + 210.0f, top + 55.0f + 50.0f * i);
        m_sliders[i]->visible = selected;
    }
    // While the sliders show, the buttons move down to 160 below the top; otherwise they stay near
    // the top.
    const float y = top + (selected ? 160.0f : 10.0f);
    if (m_buttons.size() >= 2) {
        m_buttons[0]->SetRect(left + 10.0f, y, left + 210.0f, y + 20.0f);
        m_buttons[1]->SetRect(left + 10.0f, y + 22.0f, left + 210.0f, y + 42.0f);
    }
    GUI_EditorBase::Draw();
    // Runs after the base Draw has let the sliders change, copying their values into the selected
    // light.
    FollowSliders();
    if (selected) {
        const Light& l = m_lights[m_selected];
        DrawLabel(StrFormat("%.2f", l.size), left + 220.0f, top + 10.0f);
        DrawLabel(StrFormat("%.2f", l.interval), left + 220.0f, top + 60.0f);
        DrawLabel(StrFormat("%d", l.frame), left + 220.0f, top + 110.0f);
    }
}

void GUI_LightEditor::ReadSection(const SIM_ShipHull& hull)
{
    SetHull(hull);
    // The same scale HullEditor::SetHull derives, so light sizes match the view.
    m_scale = hull.GetWidth() > 0.0f ? 512.0f / hull.GetWidth() : 1.0f;
    ReadValues(ReadRawValues(hull.GetFileName(), SectionName()));
}

void GUI_LightEditor::ReadValues(const std::vector<std::string>& values)
{
    m_lights.clear();
    m_selected = -1;
    for (const std::string& value : values) {
        std::vector<std::string> f = SplitFields(value);
        // Short lines are padded to five fields so that indexing the missing ones stays in range.
        f.resize(std::max<size_t>(f.size(), 5));
        Light l;
        // File positions are in picture units, doubled here to view pixels.
        l.x = 2.0f * ToFloat(f[0]);
        l.y = 2.0f * ToFloat(f[1]);
        l.interval = ToFloat(f[2]);
        l.size = ToFloat(f[3]);
        l.frame = ParseLeadingInt(f[4].c_str());
        l.phaseMs = l.interval * RandomFloat();
        m_lights.push_back(l);
    }
}

void GUI_LightEditor::WriteSection(std::string& out) const
{
    out += "[runninglights]\n";
    for (size_t i = 0; i < m_lights.size(); ++i) {
        const Light& l = m_lights[i];
        // Positions are halved back to picture units, the fields written in the order read (x, y,
        // interval, size, frame), with keys renumbered from 0.
        out += StrFormat("%d = %.2f,%.2f,%.2f,%.2f,%d\n", static_cast<int>(i), l.x / 2.0f, l.y / 2.0f, l.interval,
                         l.size, l.frame);
    }
    out += "\n";
}
