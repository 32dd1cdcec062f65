/*
 * Each sprite is four screen vertices in triangle-strip order (top-left, top-right, bottom-left,
 * bottom-right, as the constructor's texture corners show), and every other method reads or
 * rewrites them. The placing methods turn the angle into a sine and cosine and pass them to
 * PlaceRotatedSinCos. Bounds, the hit test and the on-screen test all work from the axis-aligned
 * box around the four corners. Drawing, clipped or not, goes through one helper that either adds
 * the quad to the shared run batch or draws it on the device.
 */
#include "engine/BaseSprite.h"

#include "engine/D3DEngine.h"
#include "engine/QuadRunBatch.h"
#include "engine/SinCosTables.h"
#include "engine/TextLayoutRecorder.h"
#include "engine/GeometryHelpers.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

BaseSprite::BaseSprite()
{
    static const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        m_vertices[i] = ScreenVertex{0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, uv[i][0], uv[i][1]};
}

void BaseSprite::PlaceCentred(float x, float y)
{
    // An unrotated sprite skips the trigonometry: sine 0 and cosine 1 leave the quad upright.
    if (m_noRotate || m_angle == 0.0f) {
        PlaceRotatedSinCos(x, y, 0.0f, 1.0f);
        return;
    }
    // Degrees to radians, then exact sine and cosine, unlike the table lookup in PlaceCentredFast.
    float r = m_angle * 0.01745329238474369f;
    PlaceRotatedSinCos(x, y, std::sin(r), std::cos(r));
}

void BaseSprite::PlaceCentredFast(float x, float y)
{
    if (m_noRotate) {
        PlaceRotatedSinCos(x, y, 0.0f, 1.0f);
        return;
    }
    float s, c;
    // Angles far out of range would overflow the conversion.
    float a = std::isfinite(m_angle) ? FmodTurn(m_angle) : 0.0f;
    // The angle is truncated to a whole number to index the table, so any fraction is lost: 45.9
    // looks up the same entry as 45.
    LookupSinCos(static_cast<int>(a), s, c);
    PlaceRotatedSinCos(x, y, s, c);
}

namespace {
// Inlined into the per-frame on-screen test: a call per sprite cost as much
// as the test itself.
inline void QuadBounds(const ScreenVertex v[4], float& minX, float& minY, float& maxX, float& maxY)
{
    minX = maxX = v[0].x;
    minY = maxY = v[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
}
} // namespace

void BaseSprite::Bounds(float& minX, float& minY, float& maxX, float& maxY) const
{
    QuadBounds(m_vertices, minX, minY, maxX, maxY);
}

bool BaseSprite::HitTest(float x, float y) const
{
    float minX, minY, maxX, maxY;
    Bounds(minX, minY, maxX, maxY);
    // The box is half-open, so a point on its right or bottom edge misses. With minX 10 and maxX
    // 20, x = 20 is outside, and a sprite starting at 20 takes it.
    return x >= minX && x < maxX && y >= minY && y < maxY;
}

namespace {
// With the bound texture and blend; inside the interface's batch it joins the runs.
void DrawBoundQuad(const ScreenVertex quad[4])
{
    D3DEngine& engine = D3DEngine::GetInstance();
    IGraphicsDevice* device = engine.GetDevice();
    if (!device)
        return;
    TextLayoutRecorder::NotePicture(quad, 4);
    QuadRunBatch& batch = QuadRunBatch::Shared();
    // Only when the batch takes direct quads and the engine is in its plain state does the quad
    // join a run, under the current texture and blend. Otherwise the batch is told first, then the
    // device draws the four-vertex strip.
    if (batch.TakesDirectQuads() && engine.IsPlainState()) {
        batch.Add(engine.GetCurrentTexture(), engine.IsAdditive(), quad);
        return;
    }
    QuadRunBatch::BeforeDirectDraw();
    device->DrawPrimitives(PrimitiveType::TriangleStrip, quad, 4);
}
} // namespace

void BaseSprite::Draw()
{
    DrawBoundQuad(m_vertices);
}

bool BaseSprite::ClipTo(const GRect& clip, ScreenVertex out[4]) const
{
    // Clipping works on the unrotated quad, as clip rectangles are for lists and panels.
    const ScreenVertex& tl = m_vertices[0];
    const ScreenVertex& br = m_vertices[3];
    float w = br.x - tl.x, h = br.y - tl.y;
    // Written negated so a NaN width or height also fails, as do zero and negative sizes.
    if (!(w > 0.0f) || !(h > 0.0f))
        return false;
    float l = std::max(tl.x, static_cast<float>(clip.left));
    float t = std::max(tl.y, static_cast<float>(clip.top));
    float r = std::min(br.x, static_cast<float>(clip.right));
    float b = std::min(br.y, static_cast<float>(clip.bottom));
    if (l >= r || t >= b)
        return false;
    float du = br.u - tl.u, dv = br.v - tl.v;
    // Texture coordinates follow the clip linearly. With tl.x 0, w 100 and u from 0 to 1, a clip
    // left of 25 gives u0 = 0.25.
    float u0 = tl.u + du * (l - tl.x) / w, u1 = tl.u + du * (r - tl.x) / w;
    float v0 = tl.v + dv * (t - tl.y) / h, v1 = tl.v + dv * (b - tl.y) / h;
    const float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        // Copying the whole vertex first keeps its colour and other fields; only position and
        // texture coordinates change.
        out[i] = m_vertices[i];
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = us[i];
        out[i].v = vs[i];
    }
    return true;
}

void BaseSprite::DrawClipped(const GRect& clip)
{
    ScreenVertex v[4];
    if (!ClipTo(clip, v))
        return;
    DrawBoundQuad(v);
}

void BaseSprite::SetColour(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    SetColour((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b));
}

void BaseSprite::SetColour(uint32_t argb)
{
    for (auto& v : m_vertices)
        v.colour = argb;
}

void BaseSprite::SetUV(float left, float top, float right, float bottom)
{
    m_vertices[0].u = left;
    m_vertices[0].v = top;
    m_vertices[1].u = right;
    m_vertices[1].v = top;
    m_vertices[2].u = left;
    m_vertices[2].v = bottom;
    m_vertices[3].u = right;
    m_vertices[3].v = bottom;
}

void BaseSprite::SetFrame(int n, int count)
{
    // Frames lie in a square grid whose side is the rounded square root of count. With count 16
    // the side is 4, so n = 5 is column 1, row 1, giving u = v = 0.25 and size 0.25. A count of 0
    // or less gives one frame, and n is clamped into the grid.
    int side = count > 0 ? static_cast<int>(std::lround(std::sqrt(static_cast<double>(count)))) : 1;
    side = std::max(side, 1);
    n = std::clamp(n, 0, side * side - 1);
    float size = 1.0f / static_cast<float>(side);
    float u = static_cast<float>(n % side) * size, v = static_cast<float>(n / side) * size;
    SetUV(u, v, u + size, v + size);
}

bool BaseSprite::IsOnScreen() const
{
    const D3DEngine& engine = D3DEngine::GetInstance();
    float sw = static_cast<float>(engine.GetScreenWidth()), sh = static_cast<float>(engine.GetScreenHeight());
    float margin = 0.0f;
    // A rotated sprite is tested against a wider screen: 1.5 times its larger side on each edge,
    // so 60 pixels for a 40 by 20 sprite.
    if (!m_noRotate && m_angle != 0.0f)
        margin = 1.5f * std::max(m_width, m_height);
#if defined(__SSE2__)
    // x and y side by side: one minimum and one maximum per corner.
    __m128 low, high;
    CornerBounds(m_vertices, low, high);
    // _mm_set_ps takes its lanes last first, so x sits in lane 0 and y in lane 1. The mask keeps
    // just those two lanes.
    const __m128 before = _mm_set_ps(0.0f, 0.0f, -margin, -margin);
    const __m128 beyond = _mm_set_ps(0.0f, 0.0f, sh + margin, sw + margin);
    const __m128 out = _mm_or_ps(_mm_cmplt_ps(high, before), _mm_cmpgt_ps(low, beyond));
    return (_mm_movemask_ps(out) & 3) == 0;
#else
    float minX, minY, maxX, maxY;
    QuadBounds(m_vertices, minX, minY, maxX, maxY);
    return !(maxX < -margin || minX > sw + margin || maxY < -margin || minY > sh + margin);
#endif
}

void BaseSprite::DrawFrameBounds() const
{
    float minX, minY, maxX, maxY;
    Bounds(minX, minY, maxX, maxY);
    // Floor and ceiling round outward, so the frame covers every fractional edge. It is drawn in
    // the first vertex's colour.
    D3DEngine::GetInstance().DrawRectFrame(
        GRect{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
              static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))},
        m_vertices[0].colour);
}

// Null entries are skipped. The list is emptied afterwards, but the sprites it pointed to are not
// freed here.
void DrawAndClearSprites(std::vector<BaseSprite*>& sprites)
{
    for (BaseSprite* s : sprites)
        if (s)
            s->Draw();
    sprites.clear();
}
