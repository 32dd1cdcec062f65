#include "EngineTestFixture.h"

#include "engine/GSafeFile.h"
#include "engine/LibText.h"
#include "engine/QuadRunBatch.h"
#include "engine/TextureAtlas.h"
#include "platform/DdsImage.h"
#include "support/GameText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {
int32_t AdvanceIn(const std::string& dat, int cell)
{
    const auto* p = reinterpret_cast<const unsigned char*>(dat.data()) + cell * 4;
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
}
} // namespace

class LibTextTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(m_text.Open(FilesPath()));
        m_cw = ReadDat("cwfont20.dds.dat");
        m_zk = ReadDat("zekton16.dds.dat");
    }
    void TearDown() override
    {
        m_text.Close();
        EngineTest::TearDown();
    }
    std::string ReadDat(const std::string& name) { return m_files.Read("data/fonts/" + name); }
    LibText& Text() { return LibText::GetInstance(); }

    GameText m_text;
    std::string m_cw, m_zk;
};

TEST_F(LibTextTest, GeneratedFilesHaveTheLayoutTheReaderExpects)
{
    ASSERT_EQ(m_cw.size(), 1024u);
    ASSERT_EQ(m_zk.size(), 1024u);
    for (int cell : {0, 32, 64, 92, 93, 94})
        EXPECT_GT(AdvanceIn(m_zk, cell), 0) << cell;
    EXPECT_EQ(AdvanceIn(m_zk, 120), 0);
    // 'W' is wider than 'i'.
    EXPECT_GT(AdvanceIn(m_cw, 'W' - 33), AdvanceIn(m_cw, 'i' - 33));
    int w = 0, h = 0;
    ASSERT_NE(Engine().FindTexture("zekton16.dds"), 0u);
    ASSERT_TRUE(Engine().GetTextureSize("zekton16.dds", w, h));
    EXPECT_EQ(w, 240);
    ASSERT_NE(Engine().FindTexture("cwfont20.dds"), 0u);
    ASSERT_TRUE(Engine().GetTextureSize("cwfont20.dds", w, h));
    EXPECT_EQ(w, 320);
}

TEST_F(LibTextTest, CharacterAdvances)
{
    Text().SetFont("cwfont20.dds", 20);
    EXPECT_FLOAT_EQ(Text().GetCharWidth('A'), static_cast<float>(AdvanceIn(m_cw, 32) + 2));
    Text().SetFont("zekton16.dds", 12);
    EXPECT_FLOAT_EQ(Text().GetCharWidth(' '), 3.0f);
    EXPECT_FLOAT_EQ(Text().GetCharWidth('A'), (AdvanceIn(m_zk, 32) + 1) * 12.0f / 16.0f);
    Text().SetFixedWidth(true);
    EXPECT_FLOAT_EQ(Text().GetCharWidth('A'), 9.0f + 12.0f / 16.0f);
    Text().SetFixedWidth(false);
    EXPECT_EQ(Text().GetTextWidth("AA"),
              static_cast<int>(2 * (AdvanceIn(m_zk, 32) + 1) * 12.0f / 16.0f));
}

TEST_F(LibTextTest, CharactersToCells)
{
    EXPECT_EQ(LibText::GlyphIndex('!'), 0);
    EXPECT_EQ(LibText::GlyphIndex('A'), 32);
    EXPECT_EQ(LibText::GlyphIndex('%'), 93);
    EXPECT_EQ(LibText::GlyphIndex(0x80), 94);
    EXPECT_EQ(LibText::GlyphIndex(0xA3), 92);
    EXPECT_EQ(LibText::GlyphIndex(' '), 0);
    EXPECT_EQ(LibText::GlyphIndex(0xFF), 222);

    // Away from the font's own size a glyph reads its whole cell.
    Text().SetFont("zekton16.dds", 12);
    Text().SetText(TEXT_ALIGN_LEFT, "%", 0, 0, 0xFFFFFFFFu, 0);
    ASSERT_EQ(Text().GetStagedVertexCount(), 4u);
    const ScreenVertex* v = Text().GetStagedVertices();
    EXPECT_FLOAT_EQ(v[0].u, 3 * 24.0f / 240.0f);
    EXPECT_FLOAT_EQ(v[0].v, 9 * 24.0f / 240.0f);
    EXPECT_FLOAT_EQ(v[3].u, 4 * 24.0f / 240.0f);
    EXPECT_FLOAT_EQ(v[3].x - v[0].x, 18.0f);
    Text().Render();
    // Characters past the grid take their advance but draw nothing.
    Text().Render();
    Text().SetText(TEXT_ALIGN_LEFT, "\xC8", 0, 0, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Text().GetStagedVertexCount(), 0u);
}

// At the font's own size (a texel a pixel) a glyph is drawn over the part
// of its cell that holds ink, each pixel on the texel it read before.
TEST_F(LibTextTest, AtItsOwnSizeAGlyphIsDrawnOverItsInkOnly)
{
    const LibFont* font = Text().FindFont("zekton16.dds");
    ASSERT_NE(font, nullptr);
    TextureData data;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Engine().ReadTextureData("zekton16.dds", data));
    ASSERT_TRUE(DecodeToRGBA(data, 0, rgba));
    auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * 240 + x) * 4 + 3]; };
    Text().SetFont("zekton16.dds", 16);
    for (const char c : std::string("%.AgW")) {
        const int cell = LibText::GlyphIndex(static_cast<unsigned char>(c));
        Text().SetText(TEXT_ALIGN_LEFT, std::string(1, c), 10, 20, 0xFFFFFFFFu, 0);
        ASSERT_EQ(Text().GetStagedVertexCount(), 4u) << c;
        const ScreenVertex* v = Text().GetStagedVertices();
        // The cell's top-left corner lies at (9.5, 19.5); the quad within it.
        const float x0 = v[0].x - 9.5f, y0 = v[0].y - 19.5f, x1 = v[3].x - 9.5f, y1 = v[3].y - 19.5f;
        EXPECT_GE(x0, 0.0f) << c;
        EXPECT_GE(y0, 0.0f) << c;
        EXPECT_LE(x1, 24.0f) << c;
        EXPECT_LE(y1, 24.0f) << c;
        EXPECT_LT((x1 - x0) * (y1 - y0), 0.6f * 24 * 24) << c << ": most of a cell is empty";
        EXPECT_EQ(x0, std::floor(x0)) << c;
        // A texel a pixel, on the texels the whole cell put there.
        const int cx = cell % 10 * 24, cy = cell / 10 * 24;
        EXPECT_FLOAT_EQ(v[0].u * 240.0f, static_cast<float>(cx) + x0) << c;
        EXPECT_FLOAT_EQ(v[0].v * 240.0f, static_cast<float>(cy) + y0) << c;
        EXPECT_FLOAT_EQ(v[3].u * 240.0f, static_cast<float>(cx) + x1) << c;
        EXPECT_FLOAT_EQ(v[3].v * 240.0f, static_cast<float>(cy) + y1) << c;
        // Every texel of the cell outside the quad is clear; each side of the
        // quad holds ink.
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                const uint8_t a = alpha(cx + x, cy + y);
                if (!inside) {
                    EXPECT_EQ(a, 0) << c << " at " << x << ", " << y;
                }
                left |= a && x == static_cast<int>(x0);
                right |= a && x == static_cast<int>(x1) - 1;
                top |= a && y == static_cast<int>(y0);
                bottom |= a && y == static_cast<int>(y1) - 1;
            }
        EXPECT_TRUE(left && right && top && bottom) << c;
        Text().Render();
    }
    // Turned off, the whole cell.
    Text().SetInkTrimming(false);
    Text().SetText(TEXT_ALIGN_LEFT, "A", 10, 20, 0xFFFFFFFFu, 0);
    Text().SetInkTrimming(true);
    const ScreenVertex* v = Text().GetStagedVertices();
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[3].x - v[0].x, 24.0f);
    EXPECT_FLOAT_EQ(v[0].u, 2 * 24.0f / 240.0f);
    Text().Render();
}

TEST_F(LibTextTest, KerningIsScaledAndCounted)
{
    Text().SetFont("cwfont20.dds", 20);
    float f = Text().GetCharWidth('f'), o = Text().GetCharWidth('o');
    EXPECT_EQ(Text().GetTextWidth("fo"), static_cast<int>(f + o - 1.0f));
    EXPECT_EQ(Text().GetTextWidth("ff"), static_cast<int>(2 * f - 2.0f));
    // Where the glyphs' cells go (whole cells, not their ink).
    Text().SetInkTrimming(false);
    Text().SetText(TEXT_ALIGN_LEFT, "fo", 0, 0, 0xFFFFFFFFu, 0);
    Text().SetInkTrimming(true);
    ASSERT_EQ(Text().GetChunks().size(), 1u);
    const ScreenVertex* v = Text().GetStagedVertices();
    EXPECT_FLOAT_EQ(v[4].x + 0.5f, std::floor(f - 1.0f + 0.5f));
    Text().Render();
    Text().SetFont("cwfont20.dds", 40);
    EXPECT_EQ(Text().GetTextWidth("fo"), static_cast<int>(2 * f + 2 * o - 2.0f));
}

TEST_F(LibTextTest, TabsSpacesAndChunks)
{
    Text().SetFont("zekton16.dds", 12);
    Text().SetText(TEXT_ALIGN_LEFT, "a\tb", 0, 0, 0xFF00FF00u, 0);
    ASSERT_EQ(Text().GetChunks().size(), 2u);
    EXPECT_FLOAT_EQ(Text().GetChunks()[1].x, 80.0f);
    EXPECT_EQ(Text().GetChunks()[1].text, "b");
    EXPECT_EQ(Text().GetChunks()[1].colour, 0xFF00FF00u);
    Text().Render();

    Text().SetText(TEXT_ALIGN_LEFT, "one two  three", 10, 20, 0xFFFFFFFFu, 0);
    ASSERT_EQ(Text().GetChunks().size(), 3u);
    EXPECT_EQ(Text().GetChunks()[2].text, "three");
    float expected = 10.0f + static_cast<float>(Text().GetTextWidth("one two  "));
    EXPECT_NEAR(Text().GetChunks()[2].x, expected, 1.0f);
    // Code 0x92 is drawn as an apostrophe.
    Text().Render();
    Text().SetText(TEXT_ALIGN_LEFT, "it\x92s", 0, 0, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Text().GetChunks()[0].text, "it's");
    Text().Render();
}

TEST_F(LibTextTest, Alignment)
{
    Text().SetFont("zekton16.dds", 16);
    int w = Text().GetTextWidth("Fleet");
    Text().SetText(TEXT_ALIGN_RIGHT, "Fleet", 100, 0, 0xFFFFFFFFu, 200);
    EXPECT_FLOAT_EQ(Text().GetChunks()[0].x, std::trunc(300.0f - Text().GetTextWidth("Fleet")));
    Text().SetText(TEXT_ALIGN_CENTRE, "Fleet", 100, 0, 0xFFFFFFFFu, 200);
    EXPECT_NEAR(Text().GetChunks()[0].x, 200.0f - w * 0.5f, 1.0f);
    Text().Render();
}

TEST_F(LibTextTest, WrappingKeepsEveryLineInsideTheWidth)
{
    Text().SetFont("zekton16.dds", 16);
    std::string text = "The enemy fleet approaches from the far side of the wormhole with three cruisers";
    const int width = 150;
    std::string wrapped = Text().GetWrappedText(text, width);
    std::istringstream lines(wrapped);
    std::string line, rejoined;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(Text().GetTextWidth(line), width) << line;
        rejoined += (rejoined.empty() ? "" : " ") + line;
        ++count;
    }
    EXPECT_GT(count, 2);
    EXPECT_EQ(rejoined, text);
    EXPECT_EQ(Text().GetWrappedTextHeight(text, width), count * 16);
    Text().GetCurrentFont()->SetLineGap(2);
    EXPECT_EQ(Text().GetWrappedTextHeight(text, width), count * 18);
    Text().GetCurrentFont()->SetLineGap(0);

    // A word wider than the line is cut; nothing is lost and it ends.
    std::string longWord(60, 'W');
    std::string cut = Text().GetWrappedText("a " + longWord, 40);
    std::string letters;
    for (char c : cut)
        if (c != '\n' && c != ' ')
            letters += c;
    EXPECT_EQ(letters, "a" + longWord);
    EXPECT_FALSE(Text().GetWrappedText(longWord, 0).empty());
    // A path wider than the line breaks after a slash, each piece as long
    // as fits; a piece without a slash that fits is cut where it must.
    const std::string path = "/home/cora/.local/share/quillomar/campaigns/first/fleets/fleet3.txt";
    const int pathWidth = 200;
    const std::string broken = Text().GetWrappedText(path, pathWidth);
    std::istringstream pieces(broken);
    std::string piece, joined;
    std::vector<std::string> all;
    while (std::getline(pieces, piece)) {
        EXPECT_LE(Text().GetTextWidth(piece), pathWidth) << piece;
        joined += piece;
        all.push_back(piece);
    }
    EXPECT_EQ(joined, path);
    ASSERT_GT(all.size(), 1u);
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        EXPECT_EQ(all[i].back(), '/') << "broken mid-word: " << all[i];
        // The next piece's first folder would not have fitted on this line.
        const std::string next = all[i + 1].substr(0, all[i + 1].find('/') + 1);
        EXPECT_GT(Text().GetTextWidth(all[i] + next), pathWidth) << all[i] << " | " << next;
    }
    // A leading slash alone is no line of its own.
    EXPECT_NE(Text().GetWrappedText("/" + longWord, 40).substr(0, 2), "/\n");
    // Line breaks in the text are kept.
    EXPECT_EQ(Text().GetWrappedText("ab\ncd", 500), "ab\ncd");
}

TEST_F(LibTextTest, FittedTextBreaksOnlyAtBlanksAndEndsWhatDoesNotFitInDots)
{
    Text().SetFont("zekton16.dds", 16);
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    // A word exactly as wide as the box stays whole; one pixel less and it
    // is shortened with dots, never broken onto a second line.
    const int federation = Text().GetTextWidth("federation");
    EXPECT_EQ(Text().FitText("federation", federation, 2), "federation");
    const std::string shortened = Text().FitText("federation", federation - 1, 2);
    EXPECT_EQ(shortened.find('\n'), std::string::npos);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    EXPECT_EQ(std::string("federation").rfind(shortened.substr(0, shortened.size() - 3), 0), 0u);
    EXPECT_LE(Text().GetTextWidth(shortened), federation - 1);

    // Words move to the next line whole; past the last line the text is cut.
    const int twoWords = Text().GetTextWidth("alpha beta");
    EXPECT_EQ(Text().FitText("alpha beta gamma", twoWords, 2), "alpha beta\ngamma");
    const std::string one = Text().FitText("alpha beta gamma", twoWords, 1);
    ASSERT_EQ(lines(one).size(), 1u);
    EXPECT_EQ(one.substr(one.size() - 3), "...");
    EXPECT_LE(Text().GetTextWidth(one), twoWords);
    EXPECT_EQ(Text().FitText("ab\ncd", 500, 2), "ab\ncd");
    EXPECT_EQ(Text().FitText("ab\ncd", 500, 0), "");

    // A server's 5,000-character line, with and without blanks: one line of the box.
    std::string words;
    while (words.size() < 5000)
        words += "spam ";
    for (const std::string& text : {words, std::string(5000, 'W')}) {
        const std::vector<std::string> fitted = lines(Text().FitText(text, 300, 1));
        ASSERT_EQ(fitted.size(), 1u);
        EXPECT_LE(Text().GetTextWidth(fitted[0]), 300);
        EXPECT_EQ(fitted[0].substr(fitted[0].size() - 3), "...");
    }
    const std::vector<std::string> three = lines(Text().FitText(words, 300, 3));
    ASSERT_EQ(three.size(), 3u);
    for (const std::string& line : three)
        EXPECT_LE(Text().GetTextWidth(line), 300) << line;
}

TEST_F(LibTextTest, OneLineShrinksToTheLargestSizeThatFitsThenIsCutAtTheFloor)
{
    const std::string name = "Federation Support Frigate";
    auto widthAt = [&](float size) {
        Text().SetFont("zekton16.dds", size);
        return Text().GetTextWidth(name);
    };
    // Exactly as wide as the text at 16: kept at 16, whole.
    const int full = widthAt(16.0f);
    std::string kept = name;
    EXPECT_EQ(Text().FitLine(kept, full, 16.0f, 11.0f), 16.0f);
    EXPECT_EQ(kept, name);
    // A pixel less: the largest whole size below 16 at which it fits, and
    // the font left there.
    const float size = Text().SizeToFit(name, full - 1, 16.0f, 11.0f);
    ASSERT_LT(size, 16.0f);
    ASSERT_GE(size, 11.0f);
    EXPECT_EQ(Text().GetTextWidth(name), widthAt(size));
    EXPECT_LE(widthAt(size), full - 1);
    EXPECT_GT(widthAt(size + 1.0f), full - 1);
    // As wide as it is at the floor: drawn there, whole; a pixel less and
    // it is cut with dots at the floor, within the width.
    const int floor = widthAt(11.0f);
    Text().SetFont("zekton16.dds", 16.0f);
    std::string atFloor = name;
    EXPECT_EQ(Text().FitLine(atFloor, floor, 16.0f, 11.0f), 11.0f);
    EXPECT_EQ(atFloor, name);
    std::string cut = name;
    Text().SetFont("zekton16.dds", 16.0f);
    EXPECT_EQ(Text().FitLine(cut, floor - 1, 16.0f, 11.0f), 11.0f);
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(name.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
    EXPECT_LE(Text().GetTextWidth(cut), floor - 1);
}

TEST_F(LibTextTest, TooMuchTextIsCutAndLogged)
{
    Text().SetFont("zekton16.dds", 16);
    std::string many(1200, 'x');
    Text().SetText(TEXT_ALIGN_LEFT, many, 0, 0, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Text().GetStagedVertexCount(), LibText::kMaxVertices);
    EXPECT_EQ(ErrorCount("ERROR - Text exceeds max characters"), 1);
    // Staged text that would overflow with the next one is drawn first.
    Device().ClearDraws();
    Text().SetText(TEXT_ALIGN_LEFT, "abc", 0, 0, 0xFFFFFFFFu, 0);
    EXPECT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_EQ(Text().GetStagedVertexCount(), 12u);
    Text().Render();
    EXPECT_EQ(Text().MeasureText(std::string(2100, 'i'), 16) > 0, true);
    EXPECT_EQ(ErrorCount("Text too long in one chunk (max 2048)"), 1);
}

TEST_F(LibTextTest, RenderDrawsOnceWithPointSamplingAndRestoresLinear)
{
    Text().SetFont("zekton16.dds", 16);
    Text().SetText(TEXT_ALIGN_LEFT, "Hello", 10, 10, 0xFFFFFFFFu, 0);
    Text().SetText(TEXT_ALIGN_LEFT, "World", 10, 30, 0xFFFFFFFFu, 0);
    Device().ResetStats();
    Device().ClearDraws();
    Text().Render(7);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_EQ(Device().GetDraws()[0].vertexCount, 28u);
    EXPECT_EQ(Device().GetDraws()[0].texture, Engine().FindTexture("zekton16.dds"));
    EXPECT_EQ(Device().GetState().SamplerState(0).filter, TextureFilter::Linear);
    EXPECT_EQ(Text().GetStagedVertexCount(), 0u);
    // Glyph quads are cells scaled to the point size.
    Text().SetFont("zekton16.dds", 32);
    Text().SetText(TEXT_ALIGN_LEFT, "H", 0, 0, 0xFFFFFFFFu, 0);
    const ScreenVertex* v = Text().GetStagedVertices();
    EXPECT_FLOAT_EQ(v[3].x - v[0].x, 48.0f);
    Text().Render();
}

TEST_F(LibTextTest, SwitchingFontDrawsStagedGlyphsWithTheirOwnTexture)
{
    Text().SetFont("zekton16.dds", 16);
    Text().SetText(TEXT_ALIGN_LEFT, "abc", 0, 0, 0xFFFFFFFFu, 0);
    Device().ClearDraws();
    Text().SetFont("cwfont20.dds", 20);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_EQ(Device().GetDraws()[0].texture, Engine().FindTexture("zekton16.dds"));
}

TEST_F(LibTextTest, MissingFontsAndFilesAreSurvived)
{
    Text().SetFont("zekton16.dds", 16);
    Text().SetFont("nofont.dds", 20);
    EXPECT_EQ(ErrorCount("missing font: nofont.dds"), 1);
    EXPECT_EQ(Text().GetCurrentFont()->GetTextureName(), "zekton16.dds");
    EXPECT_FLOAT_EQ(Text().GetSize(), 16.0f);

    // A short advance file: logged, the missing entries get a stand-in.
    m_files.Write("data/fonts/short.dat", std::string(40, '\x05'));
    LibFont* f = Text().CreateFont("data/fonts/short.dat", "zekton16.dds", 16, 24);
    EXPECT_EQ(ErrorCount("Font advance file has 40 bytes"), 1);
    EXPECT_EQ(f->GetAdvance(0), 96); // held to four cells
    EXPECT_EQ(f->GetAdvance(200), 8);
    EXPECT_EQ(f->GetAdvance(-1), 0);
    EXPECT_EQ(f->GetAdvance(256), 0);

    Text().Shutdown();
    EXPECT_EQ(Text().GetTextWidth("abc"), 0);
    EXPECT_EQ(ErrorCount("Text Not Initialised"), 1);
    // Without a font: said once however often it is tried, and an empty
    // flush (the interface tail's, every frame) is no error at all.
    for (int frame = 0; frame < 3; ++frame) {
        Text().SetText(TEXT_ALIGN_LEFT, "abc", 0, 0, 0xFFFFFFFFu, 0);
        Text().Render();
    }
    EXPECT_EQ(ErrorCount("TextNotInitialised"), 1);
}

TEST_F(LibTextTest, FontsComeBackAfterRestore)
{
    Text().SetFont("zekton16.dds", 16);
    ASSERT_TRUE(Engine().Restore());
    EXPECT_EQ(Device().GetTextureCount(), 0u);
    Text().SetText(TEXT_ALIGN_LEFT, "Again", 0, 0, 0xFFFFFFFFu, 0);
    Device().ClearDraws();
    Text().Render();
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_NE(Device().GetDraws()[0].texture, 0u);
    EXPECT_EQ(Device().GetDraws()[0].texture, Engine().FindTexture("zekton16.dds"));
}

// Glyphs at their font's own size learnt once to sit on the font's atlas
// tile go out through the interface's batch exactly as the batch's own
// tests of every quad stage them, wherever they are put (on whole pixels or
// not, near the origin or far from it); what was learnt goes with the
// atlas's pages, a new load of the font and a restored device.
TEST_F(LibTextTest, GlyphsLearntOnTheAtlasTileGoOutAsTheBatchTestsThem)
{
    TextureAtlas& atlas = TextureAtlas::Shared();
    std::string every;
    for (int c = 33; c < 127; ++c)
        every += static_cast<char>(c);
    struct Place {
        float x, y;
    };
    // The last ones cross the reach within which the marks are learnt, or lie past it.
    const Place places[] = {{3, 4},         {10.4f, 20.6f}, {-30, 40},      {200.5f, 300.5f}, {-4000.2f, 90},
                            {3990, 4000.7f}, {4060, 50},     {4100, -4200}, {1e6f, 70},     {1e7f, 80},    {-30, -1.2e7f}};
    // Pieces of eight glyphs, two a scope with a filled rectangle between
    // them touching the first's box: each scope's draws hold every vertex.
    auto draws = [&](bool throughText) {
        std::vector<HeadlessGraphicsDevice::DrawRecord> all;
        const TextureHandle texture = Text().GetCurrentFont()->GetTexture().GetHandle();
        auto stage = [&](const std::string& piece, float x, float y) {
            Text().SetText(TEXT_ALIGN_LEFT, piece, x, y, 0xFFC08040u, 0);
            if (throughText) {
                Text().Render();
                return;
            }
            const std::vector<ScreenVertex> staged(Text().GetStagedVertices(),
                                                   Text().GetStagedVertices() + Text().GetStagedVertexCount());
            Text().Render(0);
            QuadRunBatch::Shared().AddPointSampled(texture, false, staged.data(), staged.size());
        };
        size_t at = 0;
        for (const Place& place : places)
            for (size_t first = 0; first < every.size(); first += 16, ++at) {
                Device().ClearDraws();
                {
                    QuadRunBatch::InterfaceScope scope;
                    const float x = place.x + static_cast<float>(at % 3) * 7.25f, y = place.y;
                    stage(every.substr(first, 8), x, y);
                    const int bottom = static_cast<int>(std::floor(y + 0.5f)) + 24;
                    Engine().FillRect(GRect{static_cast<int>(x), bottom, static_cast<int>(x) + 40, bottom + 10},
                                      0xFF203040u);
                    if (first + 8 < every.size())
                        stage(every.substr(first + 8, 8), x + 5, y + 3);
                }
                all.insert(all.end(), Device().GetDraws().begin(), Device().GetDraws().end());
            }
        return all;
    };
    auto expectSame = [&](const char* when) {
        Text().SetFont("zekton16.dds", 16);
        const auto learnt = draws(true), tested = draws(false);
        const TextureHandle texture = Text().GetCurrentFont()->GetTexture().GetHandle();
        size_t onPages = 0;
        EXPECT_EQ(learnt.size(), tested.size()) << when;
        for (size_t i = 0; i < std::min(learnt.size(), tested.size()); ++i) {
            const auto &a = learnt[i], &b = tested[i];
            EXPECT_EQ(a.texture, b.texture) << when << ", draw " << i;
            EXPECT_EQ(a.vertexCount, b.vertexCount) << when << ", draw " << i;
            EXPECT_EQ(a.vertices.size(), a.vertexCount) << "every vertex recorded";
            for (size_t k = 0; k < std::min(a.vertices.size(), b.vertices.size()); ++k) {
                const ScreenVertex &v = a.vertices[k], &w = b.vertices[k];
                EXPECT_TRUE(v.x == w.x && v.y == w.y && v.z == w.z && v.u == w.u && v.v == w.v && v.colour == w.colour)
                    << when << ", draw " << i << ", vertex " << k;
            }
            onPages += a.texture != texture && a.texture != 0;
        }
        return onPages;
    };

    ASSERT_EQ(atlas.Build({"zekton16.dds"}), 1);
    EXPECT_GT(expectSame("on the atlas"), 0u) << "glyphs join the page";
    // Learnt, then the pages go: the glyphs draw from the font's texture.
    const uint64_t builds = atlas.GetBuilds();
    atlas.Release();
    EXPECT_GT(atlas.GetBuilds(), builds);
    EXPECT_EQ(expectSame("without pages"), 0u);
    // Built again with another picture first: the tile moves.
    ASSERT_EQ(atlas.Build({"cwfont20.dds", "zekton16.dds"}), 2);
    EXPECT_GT(expectSame("on new pages"), 0u);
    // Glyphs staged before a build lose their marks; those staged after
    // it are learnt for the new tile.
    const TextureHandle texture = Text().GetCurrentFont()->GetTexture().GetHandle();
    Text().SetText(TEXT_ALIGN_LEFT, every.substr(0, 8), 10, 10, 0xFFFFFFFFu, 0);
    const std::vector<ScreenVertex> before(Text().GetStagedVertices(),
                                           Text().GetStagedVertices() + Text().GetStagedVertexCount());
    atlas.Release();
    ASSERT_EQ(atlas.Build({"zekton16.dds"}), 1);
    Text().SetText(TEXT_ALIGN_LEFT, every.substr(8, 8), 10, 40, 0xFFFFFFFFu, 0);
    const std::vector<ScreenVertex> both(Text().GetStagedVertices(),
                                         Text().GetStagedVertices() + Text().GetStagedVertexCount());
    Device().ClearDraws();
    {
        QuadRunBatch::InterfaceScope scope;
        Text().Render();
    }
    const std::vector<HeadlessGraphicsDevice::DrawRecord> rendered = Device().GetDraws();
    Device().ClearDraws();
    {
        QuadRunBatch::InterfaceScope scope;
        QuadRunBatch::Shared().AddPointSampled(texture, false, both.data(), before.size());
        QuadRunBatch::Shared().AddPointSampled(texture, false, both.data() + before.size(), both.size() - before.size());
    }
    ASSERT_EQ(rendered.size(), 1u);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_NE(rendered[0].texture, texture);
    EXPECT_EQ(rendered[0].texture, Device().GetDraws()[0].texture);
    ASSERT_EQ(rendered[0].vertices.size(), 64u);
    ASSERT_EQ(Device().GetDraws()[0].vertices.size(), 64u);
    for (size_t k = 0; k < 64; ++k) {
        EXPECT_EQ(rendered[0].vertices[k].u, Device().GetDraws()[0].vertices[k].u) << k;
        EXPECT_EQ(rendered[0].vertices[k].v, Device().GetDraws()[0].vertices[k].v) << k;
    }
    // The font loaded again over cells of another size, and back: its
    // glyphs are learnt again each time.
    LibFont* font = Text().FindFont("zekton16.dds");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->Load("data/fonts/zekton16.dds.dat", "zekton16.dds", 16, 25));
    expectSame("cells of 25");
    EXPECT_TRUE(font->Load("data/fonts/zekton16.dds.dat", "zekton16.dds", 16, 24));
    EXPECT_GT(expectSame("cells of 24 again"), 0u);
    // A restored device: textures and pages come back, the glyphs on them.
    ASSERT_TRUE(Engine().Restore());
    EXPECT_GT(expectSame("after a restore"), 0u);
    atlas.Clear();
}
