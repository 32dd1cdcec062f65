#pragma once
#include "engine/SmartTexture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One bitmap font: a texture of 10 x 10 square glyph cells and the advance
// of each cell at the font's base size, read from its ".dat" file.
class LibFont {
public:
    static constexpr int kCells = 256;
    static constexpr int kGridSide = 10;
    static constexpr int kGridCells = kGridSide * kGridSide;
    static constexpr size_t kAdvanceFileSize = kCells * 4;

    struct KerningPair {
        unsigned char next;
        float adjustment;
    };

    LibFont();
    virtual ~LibFont() = default;
    LibFont(const LibFont&) = delete;
    LibFont& operator=(const LibFont&) = delete;

    // False when the advance file was missing or damaged (the font still
    // works with stand-in advances) or the texture is missing.
    bool Load(const std::string& datFile, const std::string& textureName, int baseSize, int cellSize);

    void AddKerning(unsigned char first, unsigned char next, float adjustment);
    float GetKerning(int cell, unsigned char next) const;

    // Grows with every Load: what was learnt of the glyphs holds until then.
    uint64_t GetLoads() const { return m_loads; }
    const std::string& GetTextureName() const { return m_textureName; }
    int GetAdvance(int cell) const { return (cell >= 0 && cell < kCells) ? m_advances[cell] : 0; }
    int GetBaseSize() const { return m_baseSize; }
    int GetCellSize() const { return m_cellSize; }
    int GetSpacing() const { return m_spacing; }
    void SetSpacing(int spacing) { m_spacing = spacing; }
    int GetLineGap() const { return m_lineGap; }
    void SetLineGap(int gap) { m_lineGap = gap; }
    // A part of a glyph cell: texels [x0, x1) x [y0, y1) counted from the
    // cell's top-left corner, and its texture coordinates.
    struct GlyphBox {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    // The whole cell.
    const GlyphBox& GetCellBox(int cell) const { return m_cellBox[cell & 255]; }
    // The smallest part of the cell that holds every texel with any alpha
    // (the whole cell when the picture could not be read or the cell is
    // empty). Drawn a texel a pixel, the rest of the cell adds nothing under
    // any blend, so a glyph at the font's own size is drawn over this alone.
    const GlyphBox& GetInkBox(int cell) const { return m_inkBox[cell & 255]; }
    SmartTexture& GetTexture() { return m_texture; }

private:
    bool ReadAdvances(const std::string& datFile);
    // Each cell's ink box from the picture's own texels.
    void FindInk(int width, int height);

    GlyphBox m_cellBox[kCells] = {};
    GlyphBox m_inkBox[kCells] = {};
    int m_advances[kCells] = {};
    std::string m_textureName;
    uint64_t m_loads = 0;
    int m_spacing = 0;
    int m_lineGap = 0;
    int m_baseSize = 12;
    int m_cellSize = 16;
    SmartTexture m_texture;
    std::array<std::vector<KerningPair>, kCells> m_kerning;
};
