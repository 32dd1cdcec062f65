/*
 * Draws contrails behind a ship from a point on the ship, set as fractions of its width and
 * height. Each trail is filed in the list of one draw layer. Draw advances the trail head each
 * frame and fills skipped frames along a straight line from the last head. A trail on layer 1
 * draws itself; the other layers are drawn in bulk by DrawLayerList, which also removes trails of
 * dead ships from its layer list. The battle GUI's contrails setting gates the bulk drawing only.
 */
#include "battle/GUI_ConTrail.h"

#include <algorithm>

#include "battle/EffectDrawing.h"
#include "battle/EffectTextures.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/GUI_Map.h"
#include "battle/VisualStep.h"
#include "sim/SIM_ShipVisual.h"
#include "engine/D3DEngine.h"
#include "sim/SIM_Race.h"
#include "sim/SIM_Ship.h"

namespace {

const std::vector<GUI_ConTrail*>& List(int drawLayer)
{
    return LayerLists<GUI_ConTrail>::Of(drawLayer);
}

TextureHandle TrailTexture()
{
    return EffectTextures::Get(EffectTextures::CONTRAILS);
}

bool Enabled()
{
    return GUI_BattleGUI::GetInstance().contrails != 0;
}

} // namespace

GUI_ConTrail::GUI_ConTrail(SIM_Ship* owner, int pointCount, float lifetime, float width, float segmentLength,
                           float fx, float fy)
    : ship(owner)
{
    kind = Kind::CON_TRAIL;
    layer = 0;
    lodAlpha = 1.0f;
    // With no ship the offset is zero.
    offsetX = fx * (ship ? ship->GetWidth() : 0.0f);
    offsetY = fy * (ship ? ship->GetHeight() : 0.0f);
    // The trail style comes from the ship's race, or is 1 when there is no race.
    const int style = ship && ship->race ? ship->race->GetContrailId() : 1;
    trail.Init(style, 0.0f, static_cast<float>(pointCount), width, segmentLength);
    trail.SetLifetime(lifetime);
    const SIM_ShipVisual* visual = ship ? ship->GetVisual() : nullptr;
    // The trail is filed in the layer of the ship's visual, or in layer 1 when there is none.
    SetLayer(visual ? visual->currentLayer : 1);
}

GUI_ConTrail::~GUI_ConTrail()
{
    LeaveList();
}

void GUI_ConTrail::LeaveList()
{
    LayerLists<GUI_ConTrail>::Leave(this, drawLayer);
}

void GUI_ConTrail::SetLayer(int newLayer)
{
    // Leaving the old list before filing in the new one keeps a trail in at most one layer list.
    LeaveList();
    drawLayer = newLayer;
    LayerLists<GUI_ConTrail>::File(this, drawLayer);
}

const std::vector<GUI_ConTrail*>& GUI_ConTrail::GetLayerList(int drawLayer)
{
    return List(drawLayer);
}

void GUI_ConTrail::Draw()
{
    Draw(AttachmentView::Of(ship));
}

void GUI_ConTrail::Draw(const AttachmentView& view)
{
    // A ship still warping in is drawn away from its place: no trail yet.
    if (!view.trailsOn)
        return;
    float hx, hy;
    ship->LocalToWorld(offsetX, offsetY, ship->sine, ship->cosine, hx, hy);
    // The first sight and catch-ups are rare: out of line, so that the
    // common frame keeps to a few registers.
    if (firstFrame | (view.step.frames > 1)) [[unlikely]] {
        // The first frame only records the head, so the first catch-up starts from a real position
        // rather than zero.
        if (firstFrame) {
            firstFrame = 0;
            previousX = hx;
            previousY = hy;
            return;
        }
        // When a step covers several frames, the in-between heads are laid down before the current
        // one.
        CatchUp(view.step, hx, hy);
    }
    trail.SetHeadPosition(hx, hy);
    trail.AddAge(view.step.lastMs);
    trail.MoveHead(ship->angle, hx, hy);
    previousX = hx;
    previousY = hy;
    // Trails on other layers are left for DrawLayerList.
    if (drawLayer == 1)
        DrawOwn(view);
}

// A catch-up lays the frames it covers before the current one along a line
// from the last head.
void GUI_ConTrail::CatchUp(const VisualStep& span, float hx, float hy)
{
    const float frameMs = span.EarlierFrameMs();
    // For frames = 3, j runs 1 and 2, with t = 1/3 and 2/3. Draw itself lays the point at t = 1,
    // and each in-between point ages by EarlierFrameMs.
    for (int j = 1; j < span.frames; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(span.frames);
        const float x = previousX + (hx - previousX) * t, y = previousY + (hy - previousY) * t;
        trail.SetHeadPosition(x, y);
        trail.AddAge(frameMs);
        trail.MoveHead(ship->angle, x, y);
    }
}

void GUI_ConTrail::DrawOwn(const AttachmentView& view)
{
    D3DEngine::GetInstance().SetNormalBlend();
    if (trail.MayShowOnScreen({view.cameraX, view.cameraY, view.zoom, view.mapScreenWidth, view.mapScreenHeight}))
        trail.Draw(TrailTexture(), false);
    else
        trail.SkipDraw();
}

void GUI_ConTrail::DrawLayerList(int drawLayer)
{
    if (!Enabled())
        return;
    auto& list = List(drawLayer);
    if (list.empty())
        return;
    const GUI_Map& map = GUI_Map::GetInstance();
    const TrailSimulation::Screen screen = TrailSimulation::Screen::Current();
    const TextureHandle texture = TrailTexture();
    EffectBatchScope scope;
    bool anyDead = false;
    for (GUI_ConTrail* trail : list) {
        SIM_Ship* ship = trail->ship;
        // Trails of dead ships are only flagged here and removed after the loop, because removing
        // them while the range loop walks the same list would disturb the loop.
        if (!ship || ship->IsDead()) {
            anyDead = true;
            continue;
        }
        // Docked, off-field and retreated ships keep their trails in the list but are not drawn.
        if (ship->docked || ship->state == SIM_Ship::OFF_FIELD || ship->state == SIM_Ship::RETREATED)
            continue;
        // The cheap ship-position cull runs before the trail's own screen test.
        if (map.IsOffScreen(ship->x, ship->y, kCullMargin))
            continue;
        if (trail->trail.MayShowOnScreen(screen))
            trail->trail.Draw(texture, false);
        else
            trail->trail.SkipDraw();
    }
    if (anyDead) {
        // A dead ship's trails stay with its visual but leave the sweep.
        LayerLists<GUI_ConTrail>::LeaveIf(drawLayer, [](GUI_ConTrail* trail) {
            if (trail->ship && !trail->ship->IsDead())
                return false;
            // A drawLayer of -1 marks the trail as being in no layer list.
            trail->drawLayer = -1;
            return true;
        });
    }
}
