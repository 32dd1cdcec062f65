/*
 * Stands in for a real renderer by keeping books instead of pixels. Textures and effects are map
 * entries under handles counted up from m_nextTexture and m_nextEffect, and render state and
 * statistics live in m_cache. Every draw is trimmed to whole primitives and then counted. Its area
 * is measured with FillMeter when fill counting is on, it is folded into m_hash while m_hashing is
 * set, and it is kept as a DrawRecord up to a cap. Reads return opaque black, and copies only
 * check their rectangles and mark the destination as touched.
 */
#include "platform/HeadlessGraphicsDevice.h"

#include "platform/DdsImage.h"
#include "platform/FillMeter.h"

#include <cstdio>
#include <cstring>

namespace {

// Opening and at once closing the file shows only that it exists and can be opened. Its contents
// are never read.
bool ReadableFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Vertices a primitive list really uses: whole primitives only.
size_t UsableVertices(PrimitiveType type, size_t count)
{
    // Examples: a triangle list of 8 gives 6, a strip of 2 gives 0 and of 5 gives 5, and a line
    // list of 7 gives 6. An unlisted type gives 0.
    switch (type) {
    case PrimitiveType::TriangleList: return count - count % 3;
    case PrimitiveType::TriangleStrip: return count >= 3 ? count : 0;
    case PrimitiveType::LineList: return count - count % 2;
    }
    return 0;
}

} // namespace

// Non-positive sizes become 1, so the back buffer and its first viewport always have some area.
HeadlessGraphicsDevice::HeadlessGraphicsDevice(int width, int height, bool supportsShaders)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1),
      m_supportsShaders(supportsShaders)
{
    m_cache.Reset();
    SetViewport(0, 0, m_width, m_height);
}

void HeadlessGraphicsDevice::ResizeBackBuffer(int width, int height)
{
    // A non-positive size leaves the old back buffer and viewport unchanged.
    if (width <= 0 || height <= 0)
        return;
    m_cache.Touched(0);
    m_width = width;
    m_height = height;
    // While a render target is bound, its viewport is left alone.
    if (m_cache.Target() == 0)
        SetViewport(0, 0, width, height);
}

// Only the size, format and level count are kept; the pixel data is not stored. On invalid data
// the reason is in m_lastError and 0 comes back, the handle that never names a texture.
TextureHandle HeadlessGraphicsDevice::CreateTexture(const TextureData& data)
{
    if (!ValidateTextureData(data, &m_lastError))
        return 0;
    Texture t;
    t.width = data.width;
    t.height = data.height;
    t.format = data.format;
    t.levels = static_cast<int>(data.levels.size());
    TextureHandle handle = m_nextTexture++;
    m_textures[handle] = t;
    ++m_cache.Stats().texturesCreated;
    return handle;
}

// Each side must be from 1 to kMaxTextureSide, the same limit CreateRenderTarget uses.
TextureHandle HeadlessGraphicsDevice::CreateEmptyTexture(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        m_lastError = "bad texture size " + std::to_string(width) + "x" + std::to_string(height);
        return 0;
    }
    Texture t;
    t.width = width;
    t.height = height;
    TextureHandle handle = m_nextTexture++;
    m_textures[handle] = t;
    ++m_cache.Stats().texturesCreated;
    return handle;
}

// Nothing is stored. The result only says whether the write would be accepted: not a render
// target, BGRA8 with one level, non-null data, and a rectangle inside the texture.
bool HeadlessGraphicsDevice::WriteTexture(TextureHandle texture, int x, int y, int width, int height,
                                          const uint8_t* bgra)
{
    const auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return false;
    const Texture& t = it->second;
    // The bounds are written as x <= width - w so that x + w cannot overflow. For a 64-wide
    // texture and a 16-wide write, x may be at most 48.
    return !t.renderTarget && t.format == PixelFormat::BGRA8 && t.levels == 1 && bgra && width > 0 && height > 0 &&
           x >= 0 && y >= 0 && x <= t.width - width && y <= t.height - height;
}

TextureHandle HeadlessGraphicsDevice::CreateRenderTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        m_lastError = "bad render target size " + std::to_string(width) + "x" + std::to_string(height);
        return 0;
    }
    Texture t;
    t.width = width;
    t.height = height;
    // This flag is what lets SetRenderTarget, ReadPixels and the copies accept the handle.
    t.renderTarget = true;
    TextureHandle handle = m_nextTexture++;
    m_textures[handle] = t;
    ++m_cache.Stats().texturesCreated;
    return handle;
}

// An unknown handle is ignored. A bound target is first swapped for the back buffer so that the
// cache never keeps a destroyed target as current.
void HeadlessGraphicsDevice::DestroyTexture(TextureHandle texture)
{
    auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return;
    if (m_cache.Target() == texture)
        SetRenderTarget(0);
    m_cache.Forget(texture);
    m_textures.erase(it);
    ++m_cache.Stats().texturesDestroyed;
}

bool HeadlessGraphicsDevice::GetTextureSize(TextureHandle texture, int& width, int& height) const
{
    auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

bool HeadlessGraphicsDevice::IsRenderTarget(TextureHandle texture) const
{
    auto it = m_textures.find(texture);
    return it != m_textures.end() && it->second.renderTarget;
}

// Handle 0 means the back buffer. Any other handle must be a render target, so a plain texture
// fails.
bool HeadlessGraphicsDevice::TargetSize(TextureHandle target, int& width, int& height) const
{
    if (target == 0) {
        width = m_width;
        height = m_height;
        return true;
    }
    if (!IsRenderTarget(target))
        return false;
    return GetTextureSize(target, width, height);
}

void HeadlessGraphicsDevice::Clear(uint32_t argb)
{
    m_lastClear = argb;
    int w = 0, h = 0;
    // If the size lookup fails, w and h stay 0.
    TargetSize(m_cache.Target(), w, h);
    m_cache.CountClear(argb, FillMeter::ClipOf(m_viewport, w, h));
}

void HeadlessGraphicsDevice::Present()
{
    m_cache.Touched(0);
    ++m_cache.Stats().presents;
}

// Succeeds for the back buffer or any live render target.
bool HeadlessGraphicsDevice::SetRenderTarget(TextureHandle target)
{
    int w = 0, h = 0;
    if (!TargetSize(target, w, h)) {
        m_lastError = "not a render target: " + std::to_string(target);
        return false;
    }
    if (m_cache.SetRenderTarget(target))
        SetViewport(0, 0, w, h); // a new target starts with its whole surface
    return true;
}

void HeadlessGraphicsDevice::SetViewport(int left, int top, int right, int bottom)
{
    m_viewport[0] = left;
    m_viewport[1] = top;
    m_viewport[2] = right;
    m_viewport[3] = bottom;
}

void HeadlessGraphicsDevice::GetViewport(int& left, int& top, int& right, int& bottom) const
{
    left = m_viewport[0];
    top = m_viewport[1];
    right = m_viewport[2];
    bottom = m_viewport[3];
}

void HeadlessGraphicsDevice::SetTexture(int stage, TextureHandle texture)
{
    if (texture != 0 && m_textures.count(texture) == 0)
        texture = 0; // a stale handle binds nothing rather than garbage
    m_cache.SetTexture(stage, texture);
}

void HeadlessGraphicsDevice::SetBlendMode(BlendMode mode) { m_cache.SetBlendMode(mode); }
void HeadlessGraphicsDevice::SetAlphaBlend(bool on) { m_cache.SetAlphaBlend(on); }
void HeadlessGraphicsDevice::SetAlphaTest(bool on) { m_cache.SetAlphaTest(on); }
void HeadlessGraphicsDevice::SetFlatColour(bool on) { m_cache.SetFlatColour(on); }

void HeadlessGraphicsDevice::SetSampler(int stage, TextureFilter filter, TextureAddress address)
{
    m_cache.SetSampler(stage, {filter, address});
}

// Every draw is counted. Fill is measured only when counting is on and the target size is known.
// Hashing covers the state and the full stride of each vertex. After kMaxRecordedDraws records,
// draws are still counted and hashed but no longer kept.
void HeadlessGraphicsDevice::Record(PrimitiveType type, bool quads, bool twoTextures,
                                    const ScreenVertex* vertices, size_t stride, size_t count)
{
    m_cache.TouchedCurrent();
    GraphicsStats& stats = m_cache.Stats();
    ++stats.drawCalls;
    stats.verticesDrawn += static_cast<int64_t>(count);
    int w = 0, h = 0;
    double pixels = 0;
    if (m_cache.CountsFill() && TargetSize(m_cache.Target(), w, h))
        pixels = FillMeter::Covered(type, quads, vertices, stride, count, FillMeter::ClipOf(m_viewport, w, h));
    stats.pixelsFilled += pixels;
    if (m_hashing) {
        // Each value is widened to uint32_t, so the hashed bytes are exactly these ten words with
        // no padding.
        const uint32_t state[] = {static_cast<uint32_t>(type), quads, twoTextures, static_cast<uint32_t>(count),
                                  m_cache.Texture(0), m_cache.Target(), static_cast<uint32_t>(m_cache.Blend()),
                                  m_cache.AlphaBlend(), m_cache.FlatColour(), m_cache.Effect()};
        HashBytes(state, sizeof(state));
        const auto* bytes = reinterpret_cast<const uint8_t*>(vertices);
        for (size_t i = 0; i < count; ++i)
            HashBytes(bytes + i * stride, stride);
    }
    if (m_draws.size() >= kMaxRecordedDraws)
        return;
    DrawRecord r;
    r.type = type;
    r.quads = quads;
    r.twoTextures = twoTextures;
    r.vertexCount = count;
    r.texture = m_cache.Texture(0);
    r.target = m_cache.Target();
    r.blend = m_cache.Blend();
    r.alphaBlend = m_cache.AlphaBlend();
    r.flatColour = m_cache.FlatColour();
    r.effect = m_cache.Effect();
    r.pixels = pixels;
    // At most kMaxRecordedVertices are copied, and only the first sizeof(ScreenVertex) bytes of
    // each. The extra bytes of a wider vertex are dropped.
    size_t kept = count < kMaxRecordedVertices ? count : kMaxRecordedVertices;
    r.vertices.resize(kept);
    const auto* bytes = reinterpret_cast<const uint8_t*>(vertices);
    for (size_t i = 0; i < kept; ++i)
        std::memcpy(&r.vertices[i], bytes + i * stride, sizeof(ScreenVertex));
    m_draws.push_back(std::move(r));
}

// Each byte is xored in and then the whole value is multiplied, so the same bytes in another order
// give a different hash.
void HeadlessGraphicsDevice::HashBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
}

void HeadlessGraphicsDevice::DrawPrimitives(PrimitiveType type, const ScreenVertex* vertices, size_t count)
{
    // Null vertices or too few for one primitive give no record and no count.
    size_t n = vertices ? UsableVertices(type, count) : 0;
    if (n > 0)
        Record(type, false, false, vertices, sizeof(ScreenVertex), n);
}

void HeadlessGraphicsDevice::DrawQuads(const ScreenVertex* vertices, size_t count)
{
    // The count is rounded down to whole quads: 10 gives 8, which is two quads. The quads flag
    // travels to FillMeter and into the record.
    size_t n = vertices ? count - count % 4 : 0;
    if (n > 0)
        Record(PrimitiveType::TriangleList, true, false, vertices, sizeof(ScreenVertex), n);
}

void HeadlessGraphicsDevice::DrawPrimitives2(PrimitiveType type, const ScreenVertex2* vertices, size_t count)
{
    size_t n = vertices ? UsableVertices(type, count) : 0;
    // The two layouts share their first 28 bytes, so the record keeps those.
    if (n > 0)
        Record(type, false, true, reinterpret_cast<const ScreenVertex*>(vertices), sizeof(ScreenVertex2), n);
}

// Nothing is compiled. Only the .frag file must be readable; a .vert file is never checked.
EffectHandle HeadlessGraphicsDevice::LoadEffect(const std::string& path)
{
    if (!m_supportsShaders) {
        m_lastError = "no shader support for effect " + path;
        return 0;
    }
    if (!ReadableFile(path + ".frag")) {
        m_lastError = "cannot read effect " + path + ".frag";
        return 0;
    }
    EffectHandle handle = m_nextEffect++;
    m_effects[handle].path = path;
    return handle;
}

void HeadlessGraphicsDevice::DestroyEffect(EffectHandle effect)
{
    // The cache forgets the effect before it is erased, so no current effect refers to a missing
    // entry. Erasing an absent handle does nothing.
    m_cache.ForgetEffect(effect);
    m_effects.erase(effect);
}

void HeadlessGraphicsDevice::SetEffect(EffectHandle effect)
{
    // A stale handle selects no effect.
    if (effect != 0 && m_effects.count(effect) == 0)
        effect = 0;
    m_cache.SetEffect(effect);
}

// A later value under the same name replaces the earlier one. GetEffectFloat reads it back.
void HeadlessGraphicsDevice::SetEffectFloat(EffectHandle effect, const char* name, float value)
{
    auto it = m_effects.find(effect);
    if (it == m_effects.end() || !name)
        return;
    it->second.floats[name] = value;
}

// Returns false, leaving value untouched, when either the effect or the name is unknown.
bool HeadlessGraphicsDevice::GetEffectFloat(EffectHandle effect, const std::string& name, float& value) const
{
    auto it = m_effects.find(effect);
    if (it == m_effects.end())
        return false;
    auto f = it->second.floats.find(name);
    if (f == it->second.floats.end())
        return false;
    value = f->second;
    return true;
}

bool HeadlessGraphicsDevice::ReadPixels(TextureHandle target, int x, int y, int width, int height,
                                        std::vector<uint8_t>& rgba)
{
    int tw = 0, th = 0;
    // The limits are written as width > tw - x so that no sum can overflow.
    if (!TargetSize(target, tw, th) || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        width > tw - x || height > th - y) {
        m_lastError = "read outside the target";
        return false;
    }
    // Every pixel reads as opaque black. A 2x1 read gives 0,0,0,255,0,0,0,255.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool HeadlessGraphicsDevice::CopyTargetRegion(TextureHandle source, int x, int y, int width, int height,
                                              TextureHandle dest, int destX, int destY)
{
    const auto from = m_textures.find(source);
    const auto to = m_textures.find(dest);
    // The source must be a render target, but the destination may be any texture. Both rectangles
    // are checked by BlockInside against their own texture's size.
    if (from == m_textures.end() || !from->second.renderTarget || to == m_textures.end() ||
        !BlockInside(x, y, width, height, from->second.width, from->second.height) ||
        !BlockInside(destX, destY, width, height, to->second.width, to->second.height)) {
        m_lastError = "bad region copy";
        return false;
    }
    m_cache.Touched(dest);
    ++m_regionCopies;
    return true;
}

// The target must be a render target; its size is not compared with the back buffer's.
bool HeadlessGraphicsDevice::CopyBackBufferTo(TextureHandle target)
{
    if (!IsRenderTarget(target)) {
        m_lastError = "copy target is not a render target";
        return false;
    }
    m_cache.Touched(target);
    return true;
}
