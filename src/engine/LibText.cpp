/*
 * Lays out and draws text from one process-wide instance. SetFont picks a loaded font and size.
 * SetText turns a string into four staged vertices per glyph, a span per glyph and chunks of
 * consecutive glyphs. Render sends the staged glyphs to the shared QuadRunBatch, or through its
 * own vertex buffer with point sampling when the batch does not take direct quads. Measuring,
 * wrapping and fitting walk lines with the same advance, kerning and tab rules as SetText, so
 * measured and drawn widths agree. SetFont draws staged glyphs itself before it changes fonts.
 */
#include "engine/LibText.h"

#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/QuadRunBatch.h"
#include "engine/StrFormat.h"
#include "engine/TextLayoutRecorder.h"
#include "engine/TextureAtlas.h"

#include <algorithm>
#include <cmath>

namespace {
unsigned char Displayed(unsigned char c)
{
    // Byte 0x92 is measured and drawn as an apostrophe; every reader goes through here, so both
    // agree.
    return c == 0x92 ? '\'' : c;
}

float NextTabStop(float x)
{
    // The stop is always strictly ahead: with stop T, both 2T and 2.5T move to 3T.
    return (std::floor(x / LibText::kTabStop) + 1.0f) * LibText::kTabStop;
}
} // namespace

LibText& LibText::GetInstance()
{
    static LibText instance;
    return instance;
}

void LibText::Init()
{
    // Clears the staged vertices on every call, but initialises the vertex buffer only once.
    for (auto& v : m_vertices)
        v = ScreenVertex{0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    m_count = 0;
    if (!m_initialised)
        m_buffer.Init(kMaxVertices, true);
    m_initialised = true;
}

void LibText::Shutdown()
{
    m_count = 0;
    m_chunks.clear();
    m_font = nullptr;
    m_fontName.clear();
    // Fonts are dropped here, so the current-font pointer and the tiled-glyph cache must go with
    // them.
    m_size = 12.0f;
    m_fixedWidth = false;
    m_fonts.clear();
    // A font made later may take a dropped one's address.
    m_tiledGlyphs.clear();
    m_tiled = nullptr;
}

LibFont* LibText::CreateFont(const std::string& datFile, const std::string& textureName, int baseSize, int cellSize)
{
    if (!m_initialised)
        Init();
    auto font = std::make_unique<LibFont>();
    font->Load(datFile, textureName, baseSize, cellSize);
    m_fonts.push_back(std::move(font));
    return m_fonts.back().get();
}

void LibText::CreateGameFonts()
{
    CreateFont("data/fonts/cwfont20.dds.dat", "cwfont20.dds", 20, 32)->SetSpacing(2);
    CreateFont("data/fonts/zekton16.dds.dat", "zekton16.dds", 16, 24)->SetSpacing(1);
}

LibFont* LibText::FindFont(const std::string& textureName) const
{
    // When two fonts share a texture name, the first one created is found.
    for (const auto& f : m_fonts)
        if (f->GetTextureName() == textureName)
            return f.get();
    return nullptr;
}

void LibText::SetFont(const std::string& textureName, float size)
{
    // The size must match exactly for the call to be skipped.
    if (m_font && textureName == m_fontName && size == m_size)
        return;
    LibFont* font = FindFont(textureName);
    // A missing font leaves the current font and size as they were.
    if (!font) {
        LOG_ERROR_ONCE(StrFormat("missing font: %s", textureName.c_str()));
        return;
    }
    // Staged glyphs belong to the old font's texture: draw them before switching.
    if (font != m_font && m_count > 0)
        Render(-1);
    m_font = font;
    m_fontName = textureName;
    m_size = size;
}

int LibText::GlyphIndex(unsigned char c)
{
    // Cells start at '!', so 'A' (65) is cell 32. Three bytes are sent to fixed cells 92 to 94,
    // and any byte below '!' falls to cell 0.
    if (c == 0x80)
        return 94;
    if (c == 0xA3)
        return 92;
    if (c == '%')
        return 93;
    int cell = static_cast<int>(c) - 33;
    return (cell < 0 || cell > 255) ? 0 : cell;
}

float LibText::GetCharWidth(unsigned char c) const
{
    if (!m_font)
        return 0.0f;
    c = Displayed(c);
    // A space or NUL is a quarter of the size, so size 20 gives 5.
    if (c == ' ' || c == 0)
        return m_size * 0.25f;
    const float scale = m_size / static_cast<float>(m_font->GetBaseSize());
    // At size 16 on a base-20 font with an advance of 14 and spacing 2, the scale is 0.8, so the
    // width is 11.2 + 1.6 = 12.8. Fixed width uses three quarters of the size.
    float advance = m_fixedWidth ? m_size / 12.0f * 9.0f : static_cast<float>(m_font->GetAdvance(GlyphIndex(c))) * scale;
    return advance + static_cast<float>(m_font->GetSpacing()) * scale;
}

float LibText::Advance(const std::string& text, size_t i) const
{
    unsigned char c = Displayed(static_cast<unsigned char>(text[i]));
    float w = GetCharWidth(c);
    // Kerning pairs each glyph with the next displayed character; the last character and blanks
    // get none.
    if (c != ' ' && c != 0 && i + 1 < text.size()) {
        const float scale = m_size / static_cast<float>(m_font->GetBaseSize());
        w += m_font->GetKerning(GlyphIndex(c), Displayed(static_cast<unsigned char>(text[i + 1]))) * scale;
    }
    return w;
}

float LibText::LineWidth(const std::string& text, size_t begin, size_t end) const
{
    float x = 0.0f;
    for (size_t i = begin; i < end; ++i)
        x = text[i] == '\t' ? NextTabStop(x) : x + Advance(text, i);
    return x;
}

int LibText::GetTextWidth(const std::string& text) const
{
    if (!m_font) {
        LOG_ERROR_ONCE("Text Not Initialised");
        return 0;
    }
    // Kerning is counted so that measured and drawn widths agree; a text of
    // several lines measures as its widest line.
    float widest = 0.0f;
    size_t begin = 0;
    // Using <= gives a text ending in a newline an empty last line, and makes an empty text
    // measure one empty line.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        widest = std::max(widest, LineWidth(text, begin, end));
        begin = end + 1;
    }
    return static_cast<int>(widest);
}

int LibText::MeasureText(const std::string& text, float size)
{
    // The size is swapped only while measuring, and an over-long text is still measured after the
    // log line.
    if (text.size() > kMaxChunkChars)
        LOG_ERROR_ONCE("Text too long in one chunk (max 2048)");
    float old = m_size;
    m_size = size;
    int w = GetTextWidth(text);
    m_size = old;
    return w;
}

void LibText::WrapText(const std::string& text, int width, std::string& out) const
{
    out.clear();
    if (!m_font) {
        LOG_ERROR_ONCE("Text Not Initialised");
        return;
    }
    const float limit = static_cast<float>(width);
    std::string line, word;
    // Words are split only at spaces, so runs of spaces collapse into one. A newline ends the
    // line, and the output has no newline after its last line.
    auto fits = [&](const std::string& s) { return LineWidth(s, 0, s.size()) <= limit; };
    auto endLine = [&]() {
        out += line;
        out += '\n';
        line.clear();
    };
    auto addWord = [&]() {
        if (word.empty())
            return;
        if (!line.empty() && fits(line + ' ' + word)) {
            line += ' ';
            line += word;
        } else {
            if (!line.empty())
                endLine();
            // A word wider than the line is cut where it stops fitting, a
            // path after its last slash that fits (a slice holds at least
            // one character, so this always ends).
            while (!fits(word)) {
                size_t n = 1;
                // The slice holds at least one character even when that character alone is too
                // wide.
                while (n < word.size() && fits(word.substr(0, n + 1)))
                    ++n;
                // Cutting "data/fonts/x.dds" where 14 characters fit finds the slash at 10 and
                // takes "data/fonts/". A slash at position 0 is ignored, since it would leave a
                // slice of only that slash.
                if (const size_t slash = word.rfind('/', n - 1); slash != std::string::npos && slash > 0)
                    n = slash + 1;
                line = word.substr(0, n);
                endLine();
                word.erase(0, n);
                if (word.empty())
                    return;
            }
            // What remains of the word starts the next line.
            line = word;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            addWord();
        } else if (c == '\n') {
            addWord();
            endLine();
        } else {
            word += c;
        }
    }
    addWord();
    out += line;
}

std::string LibText::GetWrappedText(const std::string& text, int width) const
{
    std::string out;
    WrapText(text, width, out);
    return out;
}

int LibText::GetWrappedTextHeight(const std::string& text, int width) const
{
    if (!m_font) {
        LOG_ERROR_ONCE("Text Not Initialised");
        return 0;
    }
    std::string wrapped;
    WrapText(text, width, wrapped);
    // Three lines at size 16 with a gap of 2 give 54.
    int lines = 1 + static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
    return static_cast<int>(static_cast<float>(lines) * (m_size + static_cast<float>(m_font->GetLineGap())));
}

float LibText::SizeToFit(const std::string& text, int width, float maxSize, float minSize)
{
    if (!m_font)
        return minSize;
    const std::string font = m_fontName;
    float size = maxSize;
    SetFont(font, size);
    // The size shrinks in steps of 1 and never below minSize. The font is left set at the returned
    // size, which may still be too wide.
    while (size > minSize && GetTextWidth(text) > width) {
        size = std::max(minSize, size - 1.0f);
        SetFont(font, size);
    }
    return size;
}

float LibText::FitLine(std::string& text, int width, float maxSize, float minSize)
{
    const float size = SizeToFit(text, width, maxSize, minSize);
    // When even the smallest size is too wide, the text is cut to one line with dots.
    if (GetTextWidth(text) > width)
        text = FitText(text, width, 1);
    return size;
}

std::string LibText::FitText(const std::string& text, int width, int maxLines) const
{
    if (maxLines <= 0)
        return std::string();
    if (!m_font)
        return text; // nothing to measure with
    const float limit = static_cast<float>(width);
    auto fits = [&](const std::string& s) { return LineWidth(s, 0, s.size()) <= limit; };
    // The longest start of s that fits with "..." after it (a few halvings,
    // so even a very long word costs little).
    bool shortened = false;
    auto withDots = [&](const std::string& s) {
        shortened = true;
        // lo ends as the longest prefix that fits with the dots. It can be 0, giving "..." alone.
        size_t lo = 0, hi = s.size();
        while (lo < hi) {
            const size_t mid = (lo + hi + 1) / 2;
            if (fits(s.substr(0, mid) + "..."))
                lo = mid;
            else
                hi = mid - 1;
        }
        return s.substr(0, lo) + "...";
    };
    std::vector<std::string> lines;
    std::string line;
    bool cut = false;
    auto endLine = [&]() {
        // Once maxLines lines are kept, the pending line is not added and the whole layout counts
        // as cut.
        if (lines.size() == static_cast<size_t>(maxLines)) {
            cut = true;
            return;
        }
        lines.push_back(line);
        line.clear();
    };
    size_t pos = 0;
    // Spaces and newlines both separate words, and empty words from repeated separators are
    // skipped.
    while (pos <= text.size() && !cut) {
        const size_t end = std::min(text.find_first_of(" \n", pos), text.size());
        const std::string word = text.substr(pos, end - pos);
        const bool newline = end < text.size() && text[end] == '\n';
        pos = end + 1;
        if (!word.empty()) {
            if (line.empty() ? fits(word) : fits(line + ' ' + word)) {
                line += line.empty() ? word : ' ' + word;
            } else {
                if (!line.empty())
                    endLine();
                if (cut)
                    break;
                // A word too wide for a line of its own is cut with dots.
                line = fits(word) ? word : withDots(word);
            }
        }
        if (newline)
            endLine();
    }
    if (!cut && !line.empty())
        endLine();
    if (cut && !lines.empty())
        lines.back() = withDots(lines.back());
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\n" : "") + lines[i];
    // The recorder hears only of texts that got dots.
    if (TextLayoutRecorder* recorder = TextLayoutRecorder::Active(); recorder && shortened)
        recorder->OnCut(text, out);
    return out;
}

void LibText::StageGlyph(int cell, float x, float y, float side, bool inked, uint32_t colour)
{
    // Glyphs snap to whole pixels so that point-sampled cells stay crisp.
    const float l = std::floor(x + 0.5f) - 0.5f, t = std::floor(y + 0.5f) - 0.5f;
    // The box read into locals first: stores into the staged vertices could
    // otherwise alias the font's tables.
    const LibFont& font = *m_font;
    float x0 = l, y0 = t, x1 = l + side, y1 = t + side;
    const LibFont::GlyphBox& box = inked ? font.GetInkBox(cell) : font.GetCellBox(cell);
    const float u0 = box.u0, v0 = box.v0, u1 = box.u1, v1 = box.v1;
    // An inked glyph draws only its ink box, offset from the same corner with that box's own
    // texture coordinates.
    if (inked) {
        x0 = l + box.x0;
        y0 = t + box.y0;
        x1 = l + box.x1;
        y1 = t + box.y1;
    }
    // Only inked glyphs within kTiledReach of the origin can be marked, and only when their ink
    // passes InkOnTile.
    const bool onTile = inked && m_tiled && std::abs(l) <= kTiledReach && std::abs(t) <= kTiledReach &&
                        InkOnTile(*m_tiled, cell);
    // There is one span per quad. It covers the whole cell side even for an inked glyph, and
    // Render groups glyphs into runs by these spans.
    m_cells[m_count / 4] = CellSpan{l, t, l + side, onTile};
    ScreenVertex* v = &m_vertices[m_count];
    m_count += 4;
    v[0] = ScreenVertex{x0, y0, 0.0f, 1.0f, colour, u0, v0};
    v[1] = ScreenVertex{x1, y0, 0.0f, 1.0f, colour, u1, v0};
    v[2] = ScreenVertex{x0, y1, 0.0f, 1.0f, colour, u0, v1};
    v[3] = ScreenVertex{x1, y1, 0.0f, 1.0f, colour, u1, v1};
}

LibText::TiledGlyphs& LibText::TiledGlyphsOf(LibFont& font)
{
    const TextureHandle texture = font.GetTexture().GetHandle();
    const uint64_t builds = TextureAtlas::Shared().GetBuilds();
    auto found = std::find_if(m_tiledGlyphs.begin(), m_tiledGlyphs.end(),
                              [&font](const TiledGlyphs& t) { return t.font == &font; });
    if (found == m_tiledGlyphs.end()) {
        m_tiledGlyphs.emplace_back();
        found = m_tiledGlyphs.end() - 1;
    }
    TiledGlyphs& tiled = *found;
    // The cached answers are dropped when the font reloads, its texture handle changes, or the
    // atlas is rebuilt.
    if (tiled.font != &font || tiled.loads != font.GetLoads() || tiled.texture != texture ||
        tiled.atlasBuilds != builds) {
        tiled = TiledGlyphs{&font, font.GetLoads(), texture, builds, {}};
    }
    // Glyphs staged against another tile lose their marks.
    if (m_markedTexture != texture || m_markedBuilds != builds) {
        // With the marks cleared, Render sends those glyphs down the point-sampled path instead of
        // the tile path.
        for (size_t i = 0; i < m_count / 4; ++i)
            m_cells[i].onTile = false;
        m_markedTexture = texture;
        m_markedBuilds = builds;
    }
    return tiled;
}

bool LibText::InkOnTile(TiledGlyphs& tiled, int cell) const
{
    int8_t& known = tiled.known[static_cast<size_t>(cell & 255)];
    if (known != 0)
        return known > 0;
    // 0 means not yet known, -1 means no, and 1 means yes. Setting -1 first makes every early
    // return a cached no.
    known = -1;
    const TextureAtlas& atlas = TextureAtlas::Shared();
    const TextureAtlas::Tile* tile = atlas.TileOf(tiled.texture);
    if (!tile || !(tile->width <= 1024.0f && tile->height <= 1024.0f))
        return false;
    // Placed at a whole pixel within kTiledReach, the ink box's quad passes
    // TexelAlignedTile's tests as it does at the origin when its sides are
    // whole texels (the quad's sides are then exactly the box's) and its
    // corner's texel coordinates lie within 1e-4 of whole ones: the test's
    // three roundings (of values under 8192) move them by at most 6e-4
    // more, inside its slack of 1e-3.
    const LibFont::GlyphBox& box = tiled.font->GetInkBox(cell);
    auto whole = [](float c) { return std::abs(c) <= 1024.0f && c == std::floor(c); };
    auto nearlyWhole = [](float uv, float size) {
        const double texel = static_cast<double>(uv) * static_cast<double>(size);
        return std::abs(texel - std::round(texel)) <= 1e-4;
    };
    if (!whole(box.x0) || !whole(box.y0) || !whole(box.x1) || !whole(box.y1) || !nearlyWhole(box.u0, tile->width) ||
        !nearlyWhole(box.v0, tile->height))
        return false;
    // These are the corners StageGlyph gives an inked glyph whose pen is at 0, where its corner
    // lands at -0.5.
    const float x0 = box.x0 - 0.5f, y0 = box.y0 - 0.5f, x1 = box.x1 - 0.5f, y1 = box.y1 - 0.5f;
    const ScreenVertex quad[4] = {{x0, y0, 0.0f, 1.0f, 0u, box.u0, box.v0},
                                  {x1, y0, 0.0f, 1.0f, 0u, box.u1, box.v0},
                                  {x0, y1, 0.0f, 1.0f, 0u, box.u0, box.v1},
                                  {x1, y1, 0.0f, 1.0f, 0u, box.u1, box.v1}};
    // The test must find the very tile this texture sits on.
    if (atlas.TexelAlignedTile(tiled.texture, quad, 4) != tile)
        return false;
    known = 1;
    return true;
}

void LibText::SetText(int alignment, const std::string& text, float x, float y, uint32_t colour, float boxWidth)
{
    // Chunks describe only the latest call, while vertices build up across calls until Render.
    m_chunks.clear();
    if (!m_font) {
        LOG_ERROR_ONCE("TextNotInitialised");
        return;
    }
    // Four vertices per byte is an upper bound. A text too long even for an empty stage still
    // stops at the capacity check below.
    if (m_count + text.size() * 4 > kMaxVertices && m_count > 0)
        Render(-1);

    auto lineStart = [&](size_t begin) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        float start = x;
        if (alignment == TEXT_ALIGN_RIGHT)
            start = x + boxWidth - LineWidth(text, begin, end);
        else if (alignment == TEXT_ALIGN_CENTRE)
            start = x + boxWidth * 0.5f - LineWidth(text, begin, end) * 0.5f;
        // Centred at x 100 in a 200-wide box, a 50-wide line starts at 175. Starts are truncated
        // toward zero.
        return std::trunc(start);
    };
    const float lineHeight = m_size + static_cast<float>(m_font->GetLineGap());
    if (TextLayoutRecorder* recorder = TextLayoutRecorder::Active(); recorder && recorder->WantsTexts())
        Record(*recorder, alignment, text, x, y, colour, boxWidth);
    float penX = lineStart(0), penY = std::trunc(y);
    bool inChunk = false;
    // At size 16 on a base-20 font with 32-pixel cells, the side is 25.6. The side equals the cell
    // size only when the size equals the base size.
    const float side = m_size * static_cast<float>(m_font->GetCellSize()) / static_cast<float>(m_font->GetBaseSize());
    // A texel a pixel: the cell's empty part need not be drawn.
    const bool inked = m_inkTrimming && side == static_cast<float>(m_font->GetCellSize());
    m_tiled = inked ? &TiledGlyphsOf(*m_font) : nullptr;

    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = Displayed(static_cast<unsigned char>(text[i]));
        // Newlines, tabs, spaces and NULs stage nothing and end the current chunk.
        if (c == '\n') {
            penX = lineStart(i + 1);
            penY += lineHeight;
            inChunk = false;
            continue;
        }
        if (c == '\t') {
            penX = NextTabStop(penX);
            inChunk = false;
            continue;
        }
        if (c == ' ' || c == 0) {
            penX += m_size * 0.25f;
            inChunk = false;
            continue;
        }
        // Staging stops at the first glyph that does not fit; the rest of the text is not staged.
        if (m_count + 4 > kMaxVertices) {
            LOG_ERROR_ONCE("ERROR - Text exceeds max characters");
            break;
        }
        int cell = GlyphIndex(c);
        // Cells past the grid have no picture; they only take their advance.
        if (cell < LibFont::kGridCells)
            StageGlyph(cell, penX, penY, side, inked, colour);
        if (!inChunk) {
            m_chunks.emplace_back(penX, penY, colour);
            inChunk = true;
        }
        // The chunk's text takes the displayed byte, so 0x92 is stored as an apostrophe.
        m_chunks.back().text += static_cast<char>(c);
        // The pen moves by the advance with kerning, as LineWidth measures it.
        penX += Advance(text, i);
    }
}

void LibText::Record(TextLayoutRecorder& recorder, int alignment, const std::string& text, float x, float y,
                     uint32_t colour, float boxWidth) const
{
    TextLayoutRecorder::Text laid;
    laid.text = &text;
    laid.font = &m_fontName;
    laid.alignment = alignment;
    laid.x = x;
    laid.y = y;
    laid.boxWidth = boxWidth;
    laid.size = m_size;
    laid.colour = colour;
    const float lineHeight = m_size + static_cast<float>(m_font->GetLineGap());
    // The renderer's spacing after the last glyph is no part of the line.
    const float trailing = static_cast<float>(m_font->GetSpacing()) * m_size / static_cast<float>(m_font->GetBaseSize());
    // Blanks are trimmed at both ends of each line. A line of only blanks is not recorded, but
    // still moves the top down by one line.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == 0; };
    float top = std::trunc(y);
    for (size_t begin = 0; begin <= text.size(); top += lineHeight) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        size_t first = begin, last = end;
        while (first < last && blank(text[first]))
            ++first;
        while (last > first && blank(text[last - 1]))
            --last;
        if (first < last) {
            const float full = LineWidth(text, begin, end);
            float start = x;
            if (alignment == TEXT_ALIGN_RIGHT)
                start = x + boxWidth - full;
            else if (alignment == TEXT_ALIGN_CENTRE)
                start = x + boxWidth * 0.5f - full * 0.5f;
            start = std::trunc(start);
            TextLayoutRecorder::Line line;
            // left skips the leading blanks' width. lastX is the pen position where the last
            // non-blank glyph starts.
            line.left = start + LineWidth(text, begin, first);
            line.right = start + LineWidth(text, begin, last) - trailing;
            line.top = top;
            line.bottom = top + m_size;
            line.first = first;
            line.last = last;
            line.lastX = start + LineWidth(text, begin, last - 1);
            laid.lines.push_back(line);
        }
        begin = end + 1;
    }
    recorder.OnText(laid);
}

void LibText::Render(int maxChars)
{
    // Nothing staged is nothing to draw, font or not: the interface tail
    // flushes every frame, also before any screen has set a font.
    if (m_count == 0)
        return;
    if (!m_font) {
        LOG_ERROR_ONCE("TextNotInitialised");
        return;
    }
    size_t count = m_count;
    // With 10 glyphs staged and maxChars 3, 12 vertices are drawn and the other 28 are dropped,
    // because the count is emptied below. Render(-1) draws everything.
    if (maxChars >= 0)
        count = std::min(count, static_cast<size_t>(maxChars) * 4);
    m_count = 0;
    D3DEngine& engine = D3DEngine::GetInstance();
    // Without a device the stage is still emptied.
    if (count == 0 || !engine.GetDevice())
        return;
    QuadRunBatch& batch = QuadRunBatch::Shared();
    if (batch.TakesDirectQuads() && engine.IsPlainState()) {
        // Each line's glyphs go in together: one overlap test a line.
        const TextureHandle texture = m_font->GetTexture().GetHandle();
        // The glyphs' marks hold while the tile they were learnt for does.
        const TextureAtlas& atlas = TextureAtlas::Shared();
        const TextureAtlas::Tile* tile =
            texture == m_markedTexture && atlas.GetBuilds() == m_markedBuilds ? atlas.TileOf(texture) : nullptr;
        const float gap = m_size;
        size_t first = 0;
        bool onTile = true;
        for (size_t next = 4; next <= count; next += 4) {
            onTile = onTile && m_cells[next / 4 - 1].onTile;
            // A glyph joins the run when it shares the run's top, starts within one size of the
            // previous glyph's right edge, and is not left of the run's first glyph. At size 16
            // with a previous right of 120, a glyph at 130 joins and one at 140 starts a new run.
            if (next < count && m_cells[next / 4].top == m_cells[first / 4].top &&
                m_cells[next / 4].left <= m_cells[next / 4 - 1].right + gap &&
                m_cells[next / 4].left >= m_cells[first / 4].left)
                continue;
            // A run goes to the tile path only when every glyph in it is marked.
            if (tile && onTile)
                batch.AddOnTile(texture, *tile, engine.IsAdditive(), &m_vertices[first], next - first);
            else
                batch.AddPointSampled(texture, engine.IsAdditive(), &m_vertices[first], next - first);
            first = next;
            onTile = true;
        }
        return;
    }
    if (!m_initialised) {
        m_buffer.Init(kMaxVertices, true);
        m_initialised = true;
    }
    // Glyphs are drawn point-sampled, and sampler 0 is left on linear filtering afterwards.
    engine.SetSampler(0, TextureFilter::Point, TextureAddress::Clamp);
    m_font->GetTexture().Bind();
    // The buffer copies the staged vertices and draws them with the font texture bound just above.
    m_buffer.AddVertices(m_vertices.data(), count);
    m_buffer.FlushKeepTexture();
    engine.SetSampler(0, TextureFilter::Linear, TextureAddress::Clamp);
}
