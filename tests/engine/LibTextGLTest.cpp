// Text drawn for real through OpenGL (offscreen), with the fonts the
// generator draws.
#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "engine/QuadRunBatch.h"
#include "support/GLTestContext.h"
#include "support/GameText.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {
// The offscreen framebuffer's size; Scan clamps every rectangle to it and steps rows kWidth pixels
// long.
constexpr int kWidth = 400;
constexpr int kHeight = 200;

struct Region {
    int lit = 0;      // pixels brighter than the background
    // The brightest red and green seen in the region, used to tell white text from red-tinted
    // text.
    int maxRed = 0;
    int maxGreen = 0;
};

// Scans the half-open rectangle [x0,x1) by [y0,y1), clamped to the framebuffer; a pixel is lit
// when any of R, G or B is over 8, and alpha is not looked at. Scan(rgba, 10, 10, 20, 20) visits
// 10 x 10 = 100 pixels.
Region Scan(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1)
{
    Region r;
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
            // Four bytes a pixel, row after row; the size_t cast keeps the offset out of int
            // arithmetic.
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (p[0] > 8 || p[1] > 8 || p[2] > 8)
                ++r.lit;
            r.maxRed = std::max<int>(r.maxRed, p[0]);
            r.maxGreen = std::max<int>(r.maxGreen, p[1]);
        }
    }
    return r;
}
} // namespace

class GLTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The GL context opens first and must not be headless, so pixels are really drawn; the
        // text system then opens on the temporary folder.
        ASSERT_NO_FATAL_FAILURE(m_gl.Open("text", kWidth, kHeight));
        ASSERT_FALSE(D3DEngine::GetInstance().GetDevice()->IsHeadless());
        ASSERT_NO_FATAL_FAILURE(m_text.Open(m_files.Path()));
    }
    void TearDown() override
    {
        // Closed in the reverse order of SetUp, the text before the GL context it draws with.
        m_text.Close();
        m_gl.Close();
    }

    TempDir m_files;
    GLTestContext m_gl;
    GameText m_text;
};

TEST_F(GLTextTest, BothFontsLightPixelsOnlyWhereTheTextIs)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    LibText& text = LibText::GetInstance();
    engine.ClearAndBeginScene();

    text.SetFont("zekton16.dds", 16);
    const std::string small = "Fleet Ready 42%";
    // Each width is measured after its SetFont, at that font and size, and bounds the scan
    // rectangle of its line below.
    int smallWidth = text.GetTextWidth(small);
    text.SetText(TEXT_ALIGN_LEFT, small, 20, 20, 0xFFFFFFFFu, 0);
    text.Render();

    text.SetFont("cwfont20.dds", 20);
    const std::string title = "Quillomar";
    int titleWidth = text.GetTextWidth(title);
    text.SetText(TEXT_ALIGN_LEFT, title, 20, 100, 0xFFFF0000u, 0);
    text.Render();
    engine.EndScene();

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(engine.GetDevice()->ReadPixels(0, 0, 0, kWidth, kHeight, rgba));
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth) * kHeight * 4);

    ASSERT_GT(smallWidth, 60);
    // The scan boxes are 20 pixels high for the 16-point line and 26 for the 20-point title.
    Region line1 = Scan(rgba, 20, 20, 20 + smallWidth, 20 + 20);
    // More than two lit pixels per pixel of width shows glyphs were drawn, not a stray line.
    EXPECT_GT(line1.lit, smallWidth * 2);
    EXPECT_GT(line1.maxGreen, 200); // white text

    Region line2 = Scan(rgba, 20, 100, 20 + titleWidth, 100 + 26);
    EXPECT_GT(line2.lit, titleWidth * 2);
    EXPECT_GT(line2.maxRed, 200); // tinted by the vertex colour
    EXPECT_LE(line2.maxGreen, 8);

    // Nothing anywhere else.
    EXPECT_EQ(Scan(rgba, 0, 0, kWidth, 16).lit, 0);
    // Bands above, between and below the two lines, and everything from 8 pixels past the wider
    // line's end, must stay dark.
    EXPECT_EQ(Scan(rgba, 0, 46, kWidth, 96).lit, 0);
    EXPECT_EQ(Scan(rgba, 0, 130, kWidth, kHeight).lit, 0);
    EXPECT_EQ(Scan(rgba, 20 + std::max(smallWidth, titleWidth) + 8, 0, kWidth, kHeight).lit, 0);
    // Setting QLM_TEXT_DUMP saves the frame to that file for a look by eye.
    if (const char* dump = getenv("QLM_TEXT_DUMP"))
        engine.SaveScreenshot(dump);
    EXPECT_EQ(Scan(rgba, 0, 0, 16, kHeight).lit, 0);

    // The fill rule: exactly the pixels 10..19 of a rectangle (10,10)-(20,20).
    engine.ClearAndBeginScene();
    // The rectangle's right and bottom edges are exclusive: exactly 10 x 10 = 100 pixels light,
    // and the 40 x 40 scan shows none lit around them.
    engine.FillRect(GRect{10, 10, 20, 20}, 0xFFFFFFFFu);
    engine.EndScene();
    ASSERT_TRUE(engine.GetDevice()->ReadPixels(0, 0, 0, kWidth, kHeight, rgba));
    EXPECT_EQ(Scan(rgba, 10, 10, 20, 20).lit, 100);
    EXPECT_EQ(Scan(rgba, 0, 0, 40, 40).lit, 100);
}

// Glyphs at their font's own size are drawn over their ink only: the very
// picture of the whole cells, at a fraction of the fill, drawn at once and
// through the interface's batch.
TEST_F(GLTextTest, GlyphsDrawnOverTheirInkShowTheSamePicture)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    IGraphicsDevice* device = engine.GetDevice();
    LibText& text = LibText::GetInstance();
    std::string every;
    // Every printable ASCII character from 33 to 126, 94 in all, split into two lines at 47.
    for (int c = 33; c < 127; ++c)
        every += static_cast<char>(c);
    const std::string first = every.substr(0, 47), second = every.substr(47);
    // Draws one scene with ink trimming on or off, through the batch or not, and returns its
    // pixels with the fill the device counted between the two stats readings; trimming is left on
    // afterwards.
    auto draw = [&](bool trim, bool batched) {
        text.SetInkTrimming(trim);
        engine.ClearAndBeginScene();
        // The background 0xFF102030 is the colour ComparePixels is given below as the one to tell
        // apart from text.
        device->Clear(0xFF102030u);
        device->SetFillCounting(true);
        const double before = device->GetStats().pixelsFilled;
        {
            // The scope exists only when batched and ends at the closing brace, before EndScene.
            std::optional<QuadRunBatch::InterfaceScope> scope;
            if (batched)
                scope.emplace();
            text.SetFont("zekton16.dds", 16);
            text.SetText(TEXT_ALIGN_LEFT, first, 3, 4, 0xFFFFFFFFu, 0);
            // The second line adds a line break, bytes 0x80 and 0xA3 from past ASCII, and a colour
            // with alpha 0xC0.
            text.SetText(TEXT_ALIGN_LEFT, second + "\n\x80\xA3 Fleet 42%", 3, 26, 0xC0FF8040u, 0);
            text.Render();
            text.SetFont("cwfont20.dds", 20);
            text.SetText(TEXT_ALIGN_LEFT, first, 2, 80, 0xFFFFFFFFu, 0);
            text.SetText(TEXT_ALIGN_LEFT, second, 2, 110, 0xFF40FF80u, 0);
            text.Render();
            // Another size draws whole cells either way.
            text.SetFont("zekton16.dds", 12);
            text.SetText(TEXT_ALIGN_LEFT, first, 5, 150, 0xFFFFFFFFu, 0);
            text.Render();
        }
        engine.EndScene();
        text.SetInkTrimming(true);
        const double filled = device->GetStats().pixelsFilled - before;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(device->ReadPixels(0, 0, 0, kWidth, kHeight, rgba));
        return std::make_pair(rgba, filled);
    };
    for (bool batched : {false, true}) {
        const auto [whole, wholeFill] = draw(false, batched);
        const auto [inked, inkedFill] = draw(true, batched);
        ASSERT_EQ(whole.size(), static_cast<size_t>(kWidth) * kHeight * 4);
        ASSERT_EQ(whole.size(), inked.size());
        // differ must be zero for the same picture, and shown over 4000 so two blank frames cannot
        // pass.
        const PixelsAlike alike = ComparePixels(whole, inked, 0x10, 0x20, 0x30);
        EXPECT_EQ(alike.differ, 0) << (batched ? "in the batch" : "drawn at once");
        EXPECT_GT(alike.shown, 4000) << "the texts show";
        // Trimmed glyphs fill under 70% of the whole-cell fill while giving the same pixels.
        EXPECT_LT(inkedFill, 0.7 * wholeFill);
    }
}
