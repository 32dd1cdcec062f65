#include "battle/hud/GUI_DamageFeedback.h"

#include <algorithm>

#include "battle/GUI_Map.h"
#include "engine/GDebugLog.h"
#include "engine/LibText.h"
#include "sim/SIM_Ship.h"

void GUI_DamageFeedback::Start(SIM_Ship* forShip, const std::string& newText, int r, int g, int b, bool isLucky,
                               float ox, float oy)
{
    QLM_ASSERT(forShip != nullptr);
    ship = forShip;
    text = newText;
    red = r;
    green = g;
    blue = b;
    alpha = 255;
    lucky = isLucky;
    offsetX = ox;
    offsetY = oy;
    age = 0.0f;
    active = forShip != nullptr;
    pinned = false;
}

int GUI_DamageFeedback::AlphaAt(float ageMs)
{
    const float t = ageMs / kLifeMs;
    float fraction = t > kFadeStart ? 1.0f - (t - kFadeStart) * 5.0f : 1.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    return static_cast<int>(fraction * 255.0f);
}

bool GUI_DamageFeedback::Draw(float dtMs)
{
    // A ship that left the battle (or was never set) takes its text along.
    if (!ship || ship->state != SIM_Ship::ACTIVE) {
        active = false;
        return false;
    }
    age += dtMs;
    if (age > kLifeMs) {
        active = false;
        return false;
    }
    float x, y;
    if (pinned) {
        x = pinnedX;
        y = pinnedY;
    } else {
        x = ship->x + offsetX * ship->cosine - offsetY * ship->sine;
        y = ship->y + offsetX * ship->sine + offsetY * ship->cosine;
    }
    const GUI_Map& map = GUI_Map::GetInstance();
    // Only a hit in view shows its text. Those beyond the edge would all be
    // moved in to the same place on it and print over each other.
    if (map.IsOffScreen(x, y, 0.0f))
        return true;
    screenX = (x - map.cameraX) * ZoomScale;
    screenY = (y - map.cameraY) * ZoomScale - RiseAt(age);
    if (map.HasScreen())
        KeepOnScreen(map.GetScreenWidth(), map.GetScreenHeight());
    alpha = AlphaAt(age);
    const uint32_t argb = (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
    LibText::GetInstance().SetText(TEXT_ALIGN_LEFT, text, screenX, screenY, argb, 0.0f);
    return true;
}

void GUI_DamageFeedback::KeepOnScreen(int screenW, int screenH)
{
    // A hit near the right or bottom edge lays its text out on the hit's
    // other side (ending at it, standing on it): the text reads whole ("ull
    // -5" no more) and texts keep the spacing they have anywhere else. Never
    // pinned to an edge, where texts would stand at one place and print over
    // each other: rising past the top, a text leaves the screen.
    // The font is the manager's.
    const LibText& font = LibText::GetInstance();
    const float w = static_cast<float>(font.GetTextWidth(text));
    const LibFont* face = font.GetCurrentFont();
    const float h = font.GetSize() + (face ? static_cast<float>(face->GetLineGap()) : 0.0f);
    if (screenX + w > static_cast<float>(screenW))
        screenX = std::max(0.0f, screenX - w);
    if (screenY + RiseAt(age) + h > static_cast<float>(screenH))
        screenY -= h;
}
