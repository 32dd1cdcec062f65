#include "engine/LibFont.h"

#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GSafeFile.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "platform/DdsImage.h"

#include <algorithm>
#include <vector>

LibFont::LibFont()
{
    // The pairs are stored under LibText::GlyphIndex of the first character, so GetKerning must be
    // asked with that cell, not the raw byte.
    AddKerning('f', 'o', -1.0f);
    AddKerning('f', 'e', -1.0f);
    AddKerning('f', 'a', -1.0f);
    AddKerning('f', 'f', -2.0f);
    AddKerning('f', 'u', -1.0f);
    AddKerning('o', 'w', -1.0f);
}

bool LibFont::ReadAdvances(const std::string& datFile)
{
    std::string bytes;
    bool ok = ReadFileBytes(datFile, bytes);
    if (!ok)
        LOG_ERROR(StrFormat("Font advance file missing: %s", datFile.c_str()));
    else if (bytes.size() != kAdvanceFileSize)
        LOG_ERROR(StrFormat("Font advance file has %zu bytes, not %zu: %s", bytes.size(), kAdvanceFileSize,
                            datFile.c_str()));
    // A 1000-byte file gives 250 whole entries; the remaining 6 cells take the fallback advance.
    size_t whole = std::min(bytes.size(), kAdvanceFileSize) / 4;
    // Missing entries get a readable stand-in; absurd ones are held to a few cells.
    const int fallback = std::max(1, m_baseSize / 2);
    for (size_t i = 0; i < static_cast<size_t>(kCells); ++i) {
        if (i >= whole) {
            m_advances[i] = fallback;
            continue;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
        // The bytes are assembled explicitly, so the file reads as little-endian whatever the
        // host's byte order.
        int32_t v = static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                         (uint32_t(p[3]) << 24));
        // A negative advance reads as 0. With 32-pixel cells, anything above 128 is held to 128.
        m_advances[i] = std::clamp<int32_t>(v, 0, m_cellSize * 4);
    }
    return ok && bytes.size() == kAdvanceFileSize;
}

bool LibFont::Load(const std::string& datFile, const std::string& textureName, int baseSize, int cellSize)
{
    // The counter grows even when loading fails, so caches keyed on it (LibText's tiled-glyph
    // table) rebuild after any reload.
    ++m_loads;
    m_baseSize = std::max(1, baseSize);
    m_cellSize = std::max(1, cellSize);
    m_textureName = textureName;
    bool ok = ReadAdvances(datFile);

    D3DEngine& engine = D3DEngine::GetInstance();
    int w = 0, h = 0;
    if (!engine.FindTexture(textureName) || !engine.GetTextureSize(textureName, w, h) || w <= 0 || h <= 0) {
        LOG_ERROR(StrFormat("Font texture missing: %s", textureName.c_str()));
        // With 24-pixel cells the texture is taken as 240 × 240, so the cell coordinates still
        // span 0 to 1.
        w = h = m_cellSize * kGridSide;
        ok = false;
    }
    // For a 32-pixel cell on a 512-wide texture, du is 0.0625, so the cell in column 2 covers u
    // from 0.125 to 0.1875.
    const float du = static_cast<float>(m_cellSize) / static_cast<float>(w);
    const float dv = static_cast<float>(m_cellSize) / static_cast<float>(h);
    const float side = static_cast<float>(m_cellSize);
    for (int r = 0; r < kGridSide; ++r) {
        for (int c = 0; c < kGridSide; ++c) {
            int cell = r * kGridSide + c;
            m_cellBox[cell] = GlyphBox{0.0f, 0.0f, side, side, c * du, r * dv, (c + 1) * du, (r + 1) * dv};
        }
    }
    // Only the grid's 100 cells get boxes above; the rest keep their zeroed boxes, and every ink
    // box starts as a copy of its cell box.
    for (int cell = 0; cell < kCells; ++cell)
        m_inkBox[cell] = m_cellBox[cell];
    // ok also carries the advance file's result, so a bad advance file leaves every ink box whole
    // as well.
    if (ok)
        FindInk(w, h);
    m_texture.SetName(textureName);
    return ok;
}

void LibFont::FindInk(int width, int height)
{
    TextureData data;
    std::vector<uint8_t> rgba;
    // On any mismatch or decode failure the ink boxes stay equal to the cell boxes.
    if (!D3DEngine::GetInstance().ReadTextureData(m_textureName, data) || data.width != width ||
        data.height != height || !DecodeToRGBA(data, 0, rgba) ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return;
    const auto u = [width](int x) { return static_cast<float>(x) / static_cast<float>(width); };
    const auto v = [height](int y) { return static_cast<float>(y) / static_cast<float>(height); };
    for (int cell = 0; cell < kGridCells; ++cell) {
        const int cx = (cell % kGridSide) * m_cellSize, cy = (cell / kGridSide) * m_cellSize;
        // The box starts inverted and any inked texel widens it. The ends are exclusive, so inked
        // texels in columns 3 to 7 and rows 2 to 10 give [3, 8) × [2, 11).
        int x0 = m_cellSize, y0 = m_cellSize, x1 = 0, y1 = 0;
        // The edge tests stop the scan where a cell overhangs the texture.
        for (int y = 0; y < m_cellSize && cy + y < height; ++y) {
            const uint8_t* row = &rgba[(static_cast<size_t>(cy + y) * static_cast<size_t>(width)) * 4];
            for (int x = 0; x < m_cellSize && cx + x < width; ++x) {
                // The fourth byte of each RGBA texel is its alpha.
                if (row[static_cast<size_t>(cx + x) * 4 + 3] == 0)
                    continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
        if (x0 >= x1 || y0 >= y1)
            continue; // nothing to trim to: the cell stays whole
        // Positions are relative to the cell's corner, while the texture coordinates are absolute
        // within the texture.
        m_inkBox[cell] = GlyphBox{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                  static_cast<float>(y1), u(cx + x0),             v(cy + y0),
                                  u(cx + x1),             v(cy + y1)};
    }
}

void LibFont::AddKerning(unsigned char first, unsigned char next, float adjustment)
{
    m_kerning[LibText::GlyphIndex(first)].push_back(KerningPair{next, adjustment});
}

float LibFont::GetKerning(int cell, unsigned char next) const
{
    if (cell < 0 || cell >= kCells)
        return 0.0f;
    // The first pair that matches wins, so a repeated pair added later has no effect.
    for (const KerningPair& k : m_kerning[cell])
        if (k.next == next)
            return k.adjustment;
    return 0.0f;
}
