/*
 * Draws framed boxes from a frame texture tinted with one shared colour, which SetFrameColour
 * sets. DrawTexturedFrame reuses one sprite to draw four corner cells and four edge cells, using
 * whatever texture is bound. DrawPreloadedFrame and DrawNamedFrame each set normal blending and
 * bind a texture before calling it. DrawListRow chooses the texture and alpha from the row's
 * state, and DrawSpriteLit draws a sprite once more in additive blending at half its alpha.
 */
#include "gui/GUI_FrameDrawing.h"

#include "engine/BaseSprite.h"
#include "engine/D3DEngine.h"
#include "engine/TextLayoutRecorder.h"
#include "engine/VisibleBoxes.h"
#include "gui/GUI_PreloadedTextures.h"

#include <algorithm>
#include <cmath>

namespace {

// The RGB part of every frame's vertex colour; its alpha byte comes from each call.
unsigned int g_frameRGB = 0xFFFFFFu;

void DrawCell(BaseSprite& quad, float cx, float cy, float w, float h, float u0, float v0, float u1, float v1)
{
    // Written with negation so that a NaN size is skipped too, along with zero and negative sizes.
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    quad.SetSize(w, h);
    quad.SetUV(u0, v0, u1, v1);
    quad.PlaceCentred(cx, cy);
    quad.Draw();
}

} // namespace

void SetFrameColour(unsigned char red, unsigned char green, unsigned char blue)
{
    // For example, (255, 128, 0) gives 0xFF8000.
    g_frameRGB = (static_cast<unsigned int>(red) << 16) | (static_cast<unsigned int>(green) << 8) | blue;
}

unsigned int GetFrameColourRGB()
{
    return g_frameRGB;
}

void DrawTexturedFrame(float corner, float alpha, float left, float top, float right, float bottom)
{
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    // Alpha 0.5 gives lround(127.5) = 128, which goes into the top byte of the colour.
    const auto a8 = static_cast<uint32_t>(std::lround(a * 255.0f));
    BaseSprite quad;
    quad.SetColour((a8 << 24) | g_frameRGB);

    const float w = right - left;
    const float h = bottom - top;
    // Corners never overlap: a frame smaller than two corners shrinks them.
    const float c = std::max(0.0f, std::min({corner, w / 2.0f, h / 2.0f}));
    if (!(c > 0.0f))
        return;
    const float half = c / 2.0f;
    // A frame is one picture, whatever the pieces it is drawn in.
    TextLayoutRecorder::NoteFrame(left, top, right, bottom);
    const TextLayoutRecorder::Ground pieces;
    DrawCell(quad, left + half, top + half, c, c, 0.0f, 0.0f, 0.25f, 0.25f);
    DrawCell(quad, right - half, top + half, c, c, 0.75f, 0.0f, 1.0f, 0.25f);
    DrawCell(quad, left + half, bottom - half, c, c, 0.0f, 0.75f, 0.25f, 1.0f);
    DrawCell(quad, right - half, bottom - half, c, c, 0.75f, 0.75f, 1.0f, 1.0f);

    // The inner size cannot go below zero, because c is at most half of w and h; when it is zero,
    // DrawCell skips the edge.
    const float innerW = w - 2.0f * c;
    const float innerH = h - 2.0f * c;
    const float midX = (left + right) / 2.0f;
    const float midY = (top + bottom) / 2.0f;
    // Each edge only as deep as the picture's border shows there: the rest
    // of its cell is transparent, and every pixel kept reads what it read.
    const VisibleBoxes::EdgeReach reach =
        VisibleBoxes::Shared().FrameEdges(D3DEngine::GetInstance().GetCurrentTexture());
    // Reach is measured in texture units, and a border cell is 0.25 of the texture, so 4 * reach
    // is the share of the cell shown: a top reach of 0.125 gives an edge c / 2 deep.
    const float t = c * 4.0f * reach.top, b = c * 4.0f * reach.bottom;
    const float l = c * 4.0f * reach.left, r = c * 4.0f * reach.right;
    DrawCell(quad, midX, top + t / 2.0f, innerW, t, 0.25f, 0.0f, 0.75f, reach.top);
    DrawCell(quad, midX, bottom - b / 2.0f, innerW, b, 0.25f, 1.0f - reach.bottom, 0.75f, 1.0f);
    DrawCell(quad, left + l / 2.0f, midY, l, innerH, 0.0f, 0.25f, reach.left, 0.75f);
    DrawCell(quad, right - r / 2.0f, midY, r, innerH, 1.0f - reach.right, 0.25f, 1.0f, 0.75f);
}

void DrawPreloadedFrame(int index, float corner, float alpha, float left, float top, float right, float bottom)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    // The blend mode is set here so that a frame drawn after additive drawing still draws
    // normally.
    engine.SetNormalBlend();
    GUI_PreloadedTextures::GetInstance().Bind(index);
    DrawTexturedFrame(corner, alpha, left, top, right, bottom);
}

void DrawListRow(bool selected, bool pointed, float litAlpha, float left, float top, float right, float bottom)
{
    // At rest, a row uses black highlight corners of 8 pixels at alpha 0.2. File rows pass a lit
    // alpha of 0.2, which gives 0.2 while selected or under the pointer and 0.4 when both.
    constexpr float kRestAlpha = 0.2f;
    constexpr float kBothExtra = 0.2f;
    if (!selected && !pointed) {
        DrawPreloadedFrame(GUI_PreloadedTextures::kHighlightBlack, 8.0f, kRestAlpha, left, top, right, bottom);
        return;
    }
    const float alpha = selected && pointed ? litAlpha + kBothExtra : litAlpha;
    DrawPreloadedFrame(GUI_PreloadedTextures::kHighlight, 8.0f, alpha, left, top, right, bottom);
}

void DrawSpriteLit(BaseSprite& sprite)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const bool wasAdditive = engine.IsAdditive();
    const uint32_t colour = sprite.m_vertices[0].colour;
    // Halves the alpha byte (0xFF becomes 0x7F) and keeps the RGB; the first vertex's colour is
    // applied to the whole sprite.
    sprite.SetColour(((colour >> 25) << 24) | (colour & 0xFFFFFFu));
    engine.SetAdditiveBlend();
    sprite.Draw();
    // The blend is set back to normal only when it was not additive before the call, so the
    // caller's blend state is kept.
    if (!wasAdditive)
        engine.SetNormalBlend();
    // The sprite gets its full colour back, so it can be drawn normally on the next frame.
    sprite.SetColour(colour);
}

void DrawNamedFrame(const std::string& textureName, float corner, float alpha, float left, float top, float right,
                    float bottom)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.SetNormalBlend();
    // The texture is chosen by name here rather than by a preloaded index.
    engine.SetTextureByName(textureName);
    DrawTexturedFrame(corner, alpha, left, top, right, bottom);
}
