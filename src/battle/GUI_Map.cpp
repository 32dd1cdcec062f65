/*
 * Keeps the battle camera and draws the scenery under a battle. The camera state is the zoom
 * limits, an eased zoom, the steering centre (centreX, centreY) and the clamped, shaken view
 * rectangle made from them. SetUpForBattle sets map size, zoom bounds and centre for each battle.
 * Each frame, Draw then applies drag, edge and key scrolling, eases the zoom, clamps the camera
 * and updates motion blur before drawing the backdrop, lightning, grid and starfield. ZoomScale
 * and CameraCentre are globals read by other drawing code, and Publish copies the zoom and the
 * view's top-left into zoom, cameraX and cameraY after each change.
 */
#include "battle/GUI_Map.h"

#include "app/APP_UsageMetrics.h"
#include "app/Game.h"
#include "battle/GUI_BattleGUI.h"
#include "battle/CameraShake.h"
#include "battle/GUI_Starfield.h"
#include "battle/NebulaLightning.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/QuadRunBatch.h"
#include "engine/GeometryHelpers.h"
#include "platform/KeyCodes.h"
#include "sim/SIM_Options.h"
#include "sim/SIM_Scenario.h"

#include <algorithm>

// Read elsewhere, for instance by the hulks to size and place their quads on screen.
float ZoomScale = 1.0f;
float CameraCentre[2] = {0.0f, 0.0f};

GUI_Map& GUI_Map::Make()
{
    // Make records the static instance in s_instance; calling it again returns the same object.
    static GUI_Map instance;
    s_instance = &instance;
    return instance;
}

void GUI_Map::SetScreenSize(int width, int height)
{
    screenWidth = std::max(0, width);
    screenHeight = std::max(0, height);
}

namespace {
// Wherever the battle screen is part of the program, the simulation's map is
// this one (made on first use, as before).
const bool kAreaProvided = [] {
    // The lambda runs during this file's static initialisation and points the simulation's battle
    // area at GetInstance.
    SIM_BattleArea::SetProvider([]() -> SIM_BattleArea& { return GUI_Map::GetInstance(); });
    return true;
}();
} // namespace

void GUI_Map::SetUpForBattle(const SIM_Scenario* scenario)
{
    // A null scenario keeps the previous map size.
    if (scenario) {
        mapWidth = scenario->GetMapSizeX();
        mapHeight = scenario->GetMapSizeY();
    }
    D3DEngine& engine = D3DEngine::GetInstance();
    if (engine.IsInitialised())
        SetScreenSize(engine.GetScreenWidth(), engine.GetScreenHeight());
    // Cancelling the drag stops a pan from the last battle carrying over into this one.
    drag.Cancel();
    dragStartMouse[0] = dragStartMouse[1] = 0.0f;
    motionBlur = 0.0f;
    // The last battle's shake says nothing of this one's centre.
    shakenCentre[0] = shakenCentre[1] = std::numeric_limits<float>::quiet_NaN();

    if (!HasScreen() || mapWidth <= 0.0f || mapHeight <= 0.0f) {
        // No screen to fill: the whole map is in view, as for the battle tools.
        minZoom = 1.0f;
        ZoomScale = zoomTarget = 1.0f;
        viewLeft = viewTop = 0.0f;
        viewRight = mapWidth;
        viewBottom = mapHeight;
        CameraCentre[0] = centreX = previousCentre[0] = mapWidth * 0.5f;
        CameraCentre[1] = centreY = previousCentre[1] = mapHeight * 0.5f;
        Publish();
        return;
    }

    const float sw = static_cast<float>(screenWidth);
    const float sh = static_cast<float>(screenHeight);
    // A map narrower than the screen (r above 1) forces the zoom that fills its width; otherwise
    // the option's value is used. Either way the zoom is raised to at least sw / mapHeight. For a
    // 1280 screen on a 6400 by 6400 map, r is 0.2, and the option is taken if it is at least 0.2.
    const float r = sw / mapWidth;
    minZoom = r <= 1.0f ? SIM_Options::GetInstance().GetValue("OPTIONS_MINZOOM") : r;
    if (minZoom < sw / mapHeight)
        minZoom = sw / mapHeight;
    // A nonsense option must not give a zero or negative zoom.
    if (!(minZoom > 0.0f))
        minZoom = 1.0f;
    // maxZoom is raised when it would fall below the new minimum.
    maxZoom = std::max(maxZoom, minZoom);
    // A battle starts fully zoomed out, with no easing.
    ZoomScale = zoomTarget = minZoom;

    viewLeft = viewTop = viewRight = viewBottom = 0.0f;
    // These are the limits at zoom 1; ClampCamera recomputes them for the current zoom.
    greatestLeft = mapWidth - sw;
    greatestTop = mapHeight - sh;

    backdrop.SetName(scenario ? scenario->GetBackdrop() : std::string());
    starfieldShown = (scenario && scenario->HasStarfield()) ? 1 : 0;
    backdropQuad.SetSize(sw, sh);
    backdropQuad.SetAngle(0.0f);
    backdropQuad.SetColour(0xFFFFFFFFu);
    backdropQuad.PlaceCentred(sw * 0.5f, sh * 0.5f);
    insetRect[0] = 10;
    insetRect[1] = 10;
    insetRect[2] = screenWidth - 10;
    insetRect[3] = screenHeight - 10;

    // The first centre is half the screen size in integer pixels; ClampCamera then brings it
    // inside the map.
    CameraCentre[0] = centreX = previousCentre[0] = static_cast<float>(screenWidth / 2);
    CameraCentre[1] = centreY = previousCentre[1] = static_cast<float>(screenHeight / 2);
    ClampCamera();
    GUI_Starfield::GetInstance().Build(mapWidth, mapHeight, sw, sh);

    if (scenario && GUI_BattleGUI::GetInstance().shadersOn) {
        NebulaLightning& lightning = GetNebulaLightning();
        lightning.LoadEffect();
        lightning.SetUp(scenario->GetLightningInterval(), scenario->GetLightningIntensity());
    }
}

void GUI_Map::SetCentre(float x, float y)
{
    centreX = x;
    centreY = y;
    // The zoom is eased before the clamp because the clamp's view size depends on ZoomScale.
    UpdateZoom();
    CameraCentre[0] = x;
    CameraCentre[1] = y;
    ClampCamera();
}

void GUI_Map::ZoomIn()
{
    // Any ease in progress is finished at once, then the target moves a step further within
    // maxZoom, and UpdateZoom eases towards it.
    ZoomScale = zoomTarget;
    zoomTarget = std::min(zoomTarget + kZoomStep, maxZoom);
    APP_UsageMetrics::GetInstance().SetEventFlag("battlezoom");
    Publish();
}

void GUI_Map::ZoomOut()
{
    ZoomScale = zoomTarget;
    zoomTarget = std::max(zoomTarget - kZoomStep, minZoom);
    APP_UsageMetrics::GetInstance().SetEventFlag("battlezoom");
    Publish();
}

void GUI_Map::UpdateZoom()
{
    // The zoom moves by at most kZoomEase per call.
    if (ZoomScale < zoomTarget)
        ZoomScale = std::min(ZoomScale + kZoomEase, zoomTarget);
    else if (ZoomScale > zoomTarget)
        ZoomScale = std::max(ZoomScale - kZoomEase, zoomTarget);
    // The upper bound is taken as max(minZoom, maxZoom), so the clamp never has its bounds
    // inverted.
    ZoomScale = std::clamp(ZoomScale, minZoom, std::max(minZoom, maxZoom));
    Publish();
}

void GUI_Map::ClampCamera()
{
    // Without a screen or a positive zoom the view rectangle is left as it is.
    if (!HasScreen() || ZoomScale <= 0.0f) {
        Publish();
        return;
    }
    const CameraShake& shake = CameraShake::GetInstance();
    const float sx = shake.offsetX, sy = shake.offsetY;
    // A second clamp of the same centre (the mini map's, the key scroll's)
    // starts again from where it stood before the shake, so that no frame
    // is shaken twice.
    if (CameraCentre[0] == shakenCentre[0] && CameraCentre[1] == shakenCentre[1]) {
        CameraCentre[0] = unshakenCentre[0];
        CameraCentre[1] = unshakenCentre[1];
    }
    unshakenCentre[0] = CameraCentre[0];
    unshakenCentre[1] = CameraCentre[1];
    // The half-screen is taken in integer pixels, then divided by the zoom: a 1280-wide screen at
    // zoom 2 gives 320 map units.
    const float halfW = static_cast<float>(screenWidth / 2) / ZoomScale;
    const float halfH = static_cast<float>(screenHeight / 2) / ZoomScale;
    float left = CameraCentre[0] + sx - halfW;
    float top = CameraCentre[1] + sy - halfH;
    // When the view is wider than the map this is negative. The last clamp then wins, so the
    // view's right edge still meets the map's.
    greatestLeft = mapWidth - static_cast<float>(screenWidth) / ZoomScale;
    greatestTop = mapHeight - static_cast<float>(screenHeight) / ZoomScale;
    if (left < 0.0f)
        left = 0.0f;
    if (top < 0.0f)
        top = 0.0f;
    if (left > greatestLeft)
        left = greatestLeft;
    if (top > greatestTop)
        top = greatestTop;
    // The shake moves the centre with the view for the frame, so that the
    // scenery projected from it (asteroids, terrain, the backdrop's
    // parallax, the grid) shakes with the ships; the centre the camera
    // steers by (centreX, centreY) stays put.
    CameraCentre[0] = left + halfW;
    CameraCentre[1] = top + halfH;
    shakenCentre[0] = CameraCentre[0];
    shakenCentre[1] = CameraCentre[1];
    viewLeft = left;
    viewTop = top;
    viewRight = left + 2.0f * halfW;
    viewBottom = top + 2.0f * halfH;
    Publish();
}

bool GUI_Map::StartDrag()
{
    const CInput& input = CInput::GetInstance();
    // PanTo measures from the mouse and camera centre recorded here.
    drag.Begin();
    dragStartMouse[0] = input.GetMouseX();
    dragStartMouse[1] = input.GetMouseY();
    dragStartCentre[0] = CameraCentre[0];
    dragStartCentre[1] = CameraCentre[1];
    return true;
}

void GUI_Map::PanTo(float pointerX, float pointerY)
{
    // Pointer motion in pixels becomes map units, in the opposite direction: dragging 100 px right
    // at zoom 2 moves the centre 50 left.
    centreX = (dragStartMouse[0] - pointerX) / ZoomScale + dragStartCentre[0];
    centreY = (dragStartMouse[1] - pointerY) / ZoomScale + dragStartCentre[1];
}

void GUI_Map::AddJumpBlur()
{
    const float d = DistanceBetweenPoints(CameraCentre[0], CameraCentre[1], previousCentre[0], previousCentre[1]);
    // 320 map units of jump add a full 1.0 of blur; the sum is clamped to [0, 1].
    motionBlur = std::clamp(motionBlur + d * 0.0625f * 0.05f, 0.0f, 1.0f);
}

bool GUI_Map::IsBattleMode() const
{
    return Game::GetInstance().GetMode() == &GUI_BattleGUI::GetInstance();
}

void GUI_Map::EdgeScroll()
{
    const CInput& input = CInput::GetInstance();
    // There is no edge scroll without window focus, or while the left button is down as it is for
    // a drag.
    if (!Game::GetInstance().HasFocus() || input.IsLeftButtonDown() || ZoomScale <= 0.0f)
        return;
    // The step is 4 screen pixels per frame step in map units, so the scroll looks equally fast at
    // every zoom.
    const float step = GUI_BattleGUI::GetInstance().realFrameStep * 4.0f / ZoomScale;
    const float mx = input.GetMouseX(), my = input.GetMouseY();
    if (mx < kEdgeScrollBand)
        centreX -= step;
    if (mx > static_cast<float>(screenWidth) - kEdgeScrollBand)
        centreX += step;
    if (my < kEdgeScrollBand)
        centreY -= step;
    if (my > static_cast<float>(screenHeight) - kEdgeScrollBand)
        centreY += step;
}

void GUI_Map::KeyScroll()
{
    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    // There is no key scroll while the keyboard is focused elsewhere in the battle GUI.
    if (gui.keyboardFocus || ZoomScale <= 0.0f)
        return;
    const CInput& input = CInput::GetInstance();
    const float step = gui.realFrameStep * 4.0f / ZoomScale;
    if (input.IsKeyDown(KEY_LEFT) || input.IsKeyDown(KEY_A))
        centreX -= step;
    if (input.IsKeyDown(KEY_RIGHT) || input.IsKeyDown(KEY_D))
        centreX += step;
    if (input.IsKeyDown(KEY_UP) || input.IsKeyDown(KEY_W))
        centreY -= step;
    if (input.IsKeyDown(KEY_DOWN) || input.IsKeyDown(KEY_S))
        centreY += step;
    ClampCamera();
}

void GUI_Map::Draw()
{
    if (!HasScreen())
        return;
    // This frame's camera motion, measured from here, is what scrolls the starfield.
    const float startCentre[2] = {CameraCentre[0], CameraCentre[1]};
    const CInput& input = CInput::GetInstance();
    // Let go, the pan ends where the button went up (GUI_Drag).
    if (drag.Hold())
        PanTo(input.GetMouseX(), input.GetMouseY());
    const bool battleMode = IsBattleMode();
    if (battleMode) {
        EdgeScroll();
        KeyScroll();
        const float halfW = static_cast<float>(screenWidth) * 0.5f / ZoomScale;
        const float halfH = static_cast<float>(screenHeight) * 0.5f / ZoomScale;
        // The centre stays at least half a view from each edge; the max keeps the range valid when
        // the map is smaller than the view.
        centreX = std::clamp(centreX, halfW, std::max(halfW, mapWidth - halfW));
        centreY = std::clamp(centreY, halfH, std::max(halfH, mapHeight - halfH));
    }
    UpdateZoom();
    CameraCentre[0] = centreX;
    CameraCentre[1] = centreY;
    ClampCamera();

    GUI_BattleGUI& gui = GUI_BattleGUI::GetInstance();
    // Blur rises by 0.05 per frame step while the camera moves and falls the same when it rests;
    // its direction follows the last motion.
    if (CameraCentre[0] == previousCentre[0] && CameraCentre[1] == previousCentre[1]) {
        motionBlur -= gui.frameStep * 0.05f;
    } else {
        motionBlurDirection = AngleBetweenPoints(previousCentre[0], previousCentre[1], CameraCentre[0], CameraCentre[1]);
        motionBlur += gui.frameStep * 0.05f;
    }
    motionBlur = std::clamp(motionBlur, 0.0f, 1.0f);
    previousCentre[0] = CameraCentre[0];
    previousCentre[1] = CameraCentre[1];

    D3DEngine& engine = D3DEngine::GetInstance();
    if (!engine.IsInitialised())
        return;
    backdrop.Bind();
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    // The backdrop takes 0.8 of the texture's width, and its height follows the screen's aspect:
    // 1920 by 1080 gives k 0.225, so v runs from 0.275 to 0.725.
    const float k = sh / sw * 0.8f * 0.5f;
    // Parallax: crossing the map from edge to edge shifts the UVs by up to 0.1 either way, and
    // zero at the map's centre.
    const float du = mapWidth > 0.0f ? (CameraCentre[0] / mapWidth - 0.5f) * 2.0f * 0.1f : 0.0f;
    const float dv = mapHeight > 0.0f ? (CameraCentre[1] / mapHeight - 0.5f) * 2.0f * 0.1f : 0.0f;
    backdropUV[0] = 0.1f + du;
    backdropUV[1] = 0.5f - k + dv;
    backdropUV[2] = 0.9f + du;
    backdropUV[3] = 0.5f + k + dv;
    backdropQuad.SetUV(backdropUV[0], backdropUV[1], backdropUV[2], backdropUV[3]);
    engine.SetNormalBlend();

    NebulaLightning& lightning = GetNebulaLightning();
    bool effectBegun = false;
    if (gui.shadersOn) {
        lightning.Update(gui.scaledFrameTime);
        // The lightning effect wraps only the backdrop quad, and End is called only when Begin
        // succeeded.
        if (lightning.intensity > 0.0f && lightning.effect.IsLoaded()) {
            lightning.effect.SetFloat("intensity", lightning.intensity);
            effectBegun = lightning.effect.Begin();
        }
    }
    DrawBackdropQuad();
    if (effectBegun)
        lightning.effect.End();

    if (gui.gridShown && battleMode)
        DrawGrid();
    engine.SetNormalBlend();
    if (starfieldShown) {
        GUI_Starfield& stars = GUI_Starfield::GetInstance();
        stars.Draw(viewLeft, viewTop, ZoomScale, CameraCentre);
        // The screen's stars slide with the camera, unless it follows a ship.
        if (gui.cameraFollowMode != 1 && !gui.paused)
            stars.Scroll(CameraCentre[0] - startCentre[0], CameraCentre[1] - startCentre[1]);
    }
}

bool GUI_Map::BackdropDrawnOpaque()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle texture = backdrop.GetHandle();
    // The result is cached per texture handle, so opacity is asked of the engine only when the
    // backdrop changes.
    if (texture != opaqueChecked) {
        opaqueChecked = texture;
        backdropOpaque = texture != 0 && engine.IsTextureOpaque(backdrop.GetName());
    }
    // Unblended drawing also needs a device and a first vertex at full alpha.
    return backdropOpaque && engine.GetDevice() && (backdropQuad.m_vertices[0].colour >> 24) == 0xFFu;
}

bool GUI_Map::BackdropCoversScreen()
{
    if (!BackdropDrawnOpaque() || !HasScreen())
        return false;
    // Checks that the bounding box of the quad's corners spans the whole screen.
    float left = backdropQuad.m_vertices[0].x, right = left;
    float top = backdropQuad.m_vertices[0].y, bottom = top;
    for (const ScreenVertex& v : backdropQuad.m_vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    return left <= 0.0f && top <= 0.0f && right >= static_cast<float>(screenWidth) &&
           bottom >= static_cast<float>(screenHeight);
}

void GUI_Map::DrawBackdropQuad()
{
    // An opaque picture at full alpha blends to itself: without blending the
    // same pixels cost the rasteriser no read of what lies under them.
    if (!BackdropDrawnOpaque()) {
        backdropQuad.Draw();
        return;
    }
    IGraphicsDevice* device = D3DEngine::GetInstance().GetDevice();
    // The shared batch is flushed before the direct draw, and blending is turned back on
    // afterwards.
    QuadRunBatch::BeforeDirectDraw();
    device->SetAlphaBlend(false);
    device->DrawPrimitives(PrimitiveType::TriangleStrip, backdropQuad.m_vertices, 4);
    device->SetAlphaBlend(true);
}

void GUI_Map::DrawGrid()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetAdditiveBlend();
    engine.SetTexture(0);
    const float depth = 0.85f;
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    // Lines every 64 map units are projected at depth 0.85, so they slide slower than the ships.
    // Only those strictly inside the screen are drawn.
    for (float x = static_cast<float>(static_cast<int>(-0.15f * mapWidth)); x < mapWidth / depth; x += 64.0f) {
        const float px = (x - CameraCentre[0]) * ZoomScale * depth + sw * 0.5f;
        if (px > 0.0f && px < sw)
            engine.DrawLine(px, 0.0f, px, sh, kGridColour);
    }
    for (float y = static_cast<float>(static_cast<int>(-0.15f * mapHeight)); y < mapHeight / depth; y += 64.0f) {
        const float py = (y - CameraCentre[1]) * ZoomScale * depth + sh * 0.5f;
        if (py > 0.0f && py < sh)
            engine.DrawLine(0.0f, py, sw, py, kGridColour);
    }
}

void GUI_Map::Publish()
{
    zoom = ZoomScale;
    // cameraX and cameraY hold the view's top-left corner, not its centre.
    cameraX = viewLeft;
    cameraY = viewTop;
}
