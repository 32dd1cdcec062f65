/*
 * Drawing and sound helpers for the designer's panels. Each interface sound is recorded as it
 * plays: the last one and a count per sound, for later queries. Rectangles and the panel backdrop
 * go through the D3DEngine singleton. Text goes through the LibText singleton in the zekton16
 * font, set before every draw, and draws nothing when that font is not loaded. SetModuleIcon
 * chooses between a race's turret frame and the module's own icon.
 */
#include "prep/DesignerCommon.h"

#include "app/GUI_Sounds.h"
#include "engine/CTexturedSprite.h"
#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_ShipHull.h"
#include "sim/SIM_ShipModuleType.h"

#include <map>

namespace designer {

namespace {
// -1 until the first sound is played.
int g_lastSound = -1;
// A function-local static, so the map is built on first use.
std::map<int, int>& SoundCounts()
{
    static std::map<int, int> counts;
    return counts;
}
} // namespace

void PlaySound(int sound)
{
    g_lastSound = sound;
    // operator[] inserts 0 for a new sound before the increment, so the first play counts 1.
    ++SoundCounts()[sound];
    GUI_Sounds::GetInstance().PlayGuiSound(sound);
}

int GetLastSound()
{
    return g_lastSound;
}

int GetSoundCount(int sound)
{
    auto it = SoundCounts().find(sound);
    // find rather than operator[], so asking about an unplayed sound gives 0 and adds no entry.
    return it == SoundCounts().end() ? 0 : it->second;
}

void DrawPanelBackdrop(const GRect& r, float alpha)
{
    // The fill goes down first, so the frame is drawn over it.
    D3DEngine::GetInstance().FillRect(r, 0x60000000u);
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 32.0f, alpha, static_cast<float>(r.left),
                       static_cast<float>(r.top), static_cast<float>(r.right), static_cast<float>(r.bottom));
}

void FillRect(int left, int top, int right, int bottom, uint32_t colour)
{
    D3DEngine::GetInstance().FillRect(GRect{left, top, right, bottom}, colour);
}

static void Put(int align, const std::string& text, float x, float y, uint32_t colour, float width,
                float size = 16.0f)
{
    LibText& lib = LibText::GetInstance();
    // A font that is not loaded draws nothing and reports nothing.
    if (!lib.FindFont("zekton16.dds"))
        return;
    lib.SetFont("zekton16.dds", size);
    lib.SetText(align, text, x, y, colour, width);
    lib.Render();
}

void DrawText(const std::string& text, float x, float y, uint32_t colour, float size)
{
    Put(TEXT_ALIGN_LEFT, text, x, y, colour, 0.0f, size);
}

void DrawTextInBox(const std::string& text, float x, float y, float width, uint32_t colour)
{
    Put(TEXT_ALIGN_LEFT, text, x, y, colour, width);
}

void DrawTextRight(const std::string& text, float right, float y, uint32_t colour)
{
    LibText& lib = LibText::GetInstance();
    if (!lib.FindFont("zekton16.dds"))
        return;
    lib.SetFont("zekton16.dds", 16.0f);
    // The width is measured in the 16-point font just set, so the text ends at right: an 80-wide
    // text with right 300 starts at 220.
    Put(TEXT_ALIGN_LEFT, text, right - static_cast<float>(lib.GetTextWidth(text)), y, colour, 0.0f);
}

void DrawTextCentred(const std::string& text, float left, float width, float y, uint32_t colour)
{
    Put(TEXT_ALIGN_CENTRE, text, left, y, colour, width);
}

void SetModuleIcon(CTexturedSprite& sprite, const SIM_ShipModuleType* type, const SIM_ShipHull* hull)
{
    // UVs are reset to the whole texture first, so even a null type leaves full UVs on the sprite,
    // with its old texture.
    sprite.SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    if (!type)
        return;
    if (type->GetIconName() == "turret") {
        // A module with no hull is shown with the "federation" race's turret.
        const SIM_Race* race = SIM_Race::Find(hull ? hull->GetRaceName() : std::string("federation"), false);
        const SIM_Race::Turret* turret = race ? race->FindTurret(type->GetConfigString("turret_sprite")) : nullptr;
        // When the race or its turret is not found, the sprite falls through to the module's own
        // icon name.
        if (turret) {
            sprite.SetTexture(turret->texture);
            sprite.SetFrame(turret->frame, 64);
            return;
        }
    }
    sprite.SetTexture(type->GetIconName());
}

std::string Text(const std::string& key)
{
    return GetString(key.c_str());
}

} // namespace designer
