// Frames cut from a 4 x 4 cell picture, drawn only as deep as the picture's
// border shows in each edge cell.
#include "gui/GUI_FrameDrawing.h"

#include "engine/D3DEngine.h"
#include "engine/QuadRunBatch.h"
#include "engine/VisibleBoxes.h"
#include "engine/EngineTestFixture.h"
#include "support/GLTestContext.h"
#include "support/ImageCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// A side x side frame picture: a border `ring` texels deep of soft, coloured
// texels (each its own colour, so that a texel read from the wrong place
// would show), clear inside, but for what `extra` sets. Clear texels carry
// a colour of their own too.
struct FramePicture {
    int side;
    std::vector<uint8_t> bgra;
    FramePicture(int s, int ring) : side(s), bgra(static_cast<size_t>(s) * s * 4)
    {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int d = std::min({x, y, side - 1 - x, side - 1 - y});
                Set(x, y, d < ring ? static_cast<uint8_t>(std::max(1, 255 - 20 * d)) : 0);
            }
    }
    void Set(int x, int y, uint8_t alpha)
    {
        uint8_t* p = &bgra[(static_cast<size_t>(y) * side + x) * 4];
        p[0] = static_cast<uint8_t>(40 + 5 * x);
        p[1] = static_cast<uint8_t>(250 - 3 * y);
        p[2] = static_cast<uint8_t>(17 * (x + y));
        p[3] = alpha;
    }
    TextureData Data() const
    {
        TextureData data;
        data.width = data.height = side;
        data.levels.push_back(bgra);
        return data;
    }
};

class FrameDrawingTest : public EngineTest {};

} // namespace

TEST_F(FrameDrawingTest, TheScanFindsHowDeepEachSideOfAFrameShows)
{
    VisibleBoxes& boxes = VisibleBoxes::Shared();
    constexpr TextureHandle kTexture = 5;
    FramePicture frame(128, 8);
    boxes.Note(kTexture, frame.Data());
    VisibleBoxes::EdgeReach reach = boxes.FrameEdges(kTexture);
    // Eight texels of border and one of margin, of 128.
    EXPECT_FLOAT_EQ(reach.top, 9.0f / 128.0f);
    EXPECT_FLOAT_EQ(reach.bottom, 9.0f / 128.0f);
    EXPECT_FLOAT_EQ(reach.left, 9.0f / 128.0f);
    EXPECT_FLOAT_EQ(reach.right, 9.0f / 128.0f);

    // A texel deeper in the bottom edge cell, and one in the corner cells'
    // column beside the top edge (filtering at the edge's end reads it).
    frame.Set(70, 128 - 1 - 20, 1);
    frame.Set(31, 14, 1);
    boxes.Note(kTexture, frame.Data());
    reach = boxes.FrameEdges(kTexture);
    EXPECT_FLOAT_EQ(reach.bottom, 22.0f / 128.0f);
    EXPECT_FLOAT_EQ(reach.top, 16.0f / 128.0f);
    EXPECT_FLOAT_EQ(reach.left, 9.0f / 128.0f);
    // A texel 21 deep in the left edge cell.
    frame.Set(20, 40, 255);
    boxes.Note(kTexture, frame.Data());
    EXPECT_FLOAT_EQ(boxes.FrameEdges(kTexture).left, 22.0f / 128.0f);

    // Pictures that show throughout, that are too big, or are forgotten
    // keep whole cells.
    FramePicture full(64, 64);
    boxes.Note(kTexture, full.Data());
    EXPECT_FLOAT_EQ(boxes.FrameEdges(kTexture).top, 0.25f);
    FramePicture big(512, 8);
    boxes.Note(kTexture, big.Data());
    EXPECT_FLOAT_EQ(boxes.FrameEdges(kTexture).top, 0.25f);
    boxes.Note(kTexture, FramePicture(128, 8).Data());
    boxes.Forget(kTexture);
    EXPECT_FLOAT_EQ(boxes.FrameEdges(kTexture).right, 0.25f);
    EXPECT_FLOAT_EQ(boxes.FrameEdges(999).top, 0.25f);
    boxes.Clear();
}

TEST_F(FrameDrawingTest, EdgesAreDrawnOnlyAsDeepAsTheBorderShows)
{
    const TextureHandle texture = Device().CreateTexture(FramePicture(128, 8).Data());
    ASSERT_NE(texture, 0u);
    auto draw = [&](bool noted) {
        if (noted)
            VisibleBoxes::Shared().Note(texture, FramePicture(128, 8).Data());
        else
            VisibleBoxes::Shared().Forget(texture);
        Device().ClearDraws();
        Device().SetFillCounting(true);
        const double before = Device().GetStats().pixelsFilled;
        Engine().SetTexture(texture);
        DrawTexturedFrame(32.0f, 1.0f, 100.0f, 50.0f, 400.0f, 250.0f);
        return Device().GetStats().pixelsFilled - before;
    };
    const double whole = draw(false);
    EXPECT_DOUBLE_EQ(whole, 4.0 * 32 * 32 + 2.0 * (300 - 64) * 32 + 2.0 * (200 - 64) * 32);
    const double trimmed = draw(true);
    // Corners whole, edges 9 of 32 deep (a 32-pixel corner shows 32 texels).
    EXPECT_DOUBLE_EQ(trimmed, 4.0 * 32 * 32 + 2.0 * (300 - 64) * 9 + 2.0 * (200 - 64) * 9);
    const auto& draws = Device().GetDraws();
    ASSERT_EQ(draws.size(), 8u);
    // The top edge: from the frame's top, 9 pixels down, reading 9 texels.
    const auto& topEdge = draws[4].vertices;
    ASSERT_EQ(topEdge.size(), 4u);
    EXPECT_FLOAT_EQ(topEdge[0].y, 50.0f);
    EXPECT_FLOAT_EQ(topEdge[2].y, 59.0f);
    EXPECT_FLOAT_EQ(topEdge[0].v, 0.0f);
    EXPECT_FLOAT_EQ(topEdge[2].v, 9.0f / 128.0f);
    // The right edge reads the picture's last 9 columns.
    const auto& rightEdge = draws[7].vertices;
    EXPECT_FLOAT_EQ(rightEdge[0].x, 391.0f);
    EXPECT_FLOAT_EQ(rightEdge[1].x, 400.0f);
    EXPECT_FLOAT_EQ(rightEdge[0].u, 1.0f - 9.0f / 128.0f);
    EXPECT_FLOAT_EQ(rightEdge[1].u, 1.0f);
    VisibleBoxes::Shared().Clear();
}

// Through OpenGL (offscreen): the shallow edges draw the very picture the
// whole cells drew, a texel a pixel, minified and magnified, inside the
// interface's batch and out of it.
TEST(GLFrameDrawing, ShallowEdgesDrawTheSamePicture)
{
    constexpr int kWidth = 400, kHeight = 300;
    GLTestContext gl;
    ASSERT_NO_FATAL_FAILURE(gl.Open("frames", kWidth, kHeight));
    D3DEngine& engine = D3DEngine::GetInstance();
    IGraphicsDevice* device = engine.GetDevice();
    ASSERT_FALSE(device->IsHeadless());
    const FramePicture frame(128, 8);
    const TextureHandle texture = device->CreateTexture(frame.Data());
    ASSERT_NE(texture, 0u);

    auto draw = [&](bool noted, bool batched) {
        if (noted)
            VisibleBoxes::Shared().Note(texture, frame.Data());
        else
            VisibleBoxes::Shared().Forget(texture);
        engine.ClearAndBeginScene();
        device->Clear(0xFF203040u);
        device->SetFillCounting(true);
        const double before = device->GetStats().pixelsFilled;
        {
            std::optional<QuadRunBatch::InterfaceScope> scope;
            if (batched)
                scope.emplace();
            engine.SetNormalBlend();
            engine.SetTexture(texture);
            DrawTexturedFrame(32.0f, 1.0f, 10.0f, 10.0f, 190.0f, 140.0f);   // a texel a pixel
            DrawTexturedFrame(22.0f, 0.8f, 210.0f, 10.0f, 390.0f, 54.0f);   // minified, no side edges
            DrawTexturedFrame(50.0f, 1.0f, 10.0f, 150.0f, 250.0f, 290.0f);  // magnified
            DrawTexturedFrame(13.0f, 0.6f, 263.0f, 97.0f, 377.0f, 281.0f);  // odd sizes
        }
        engine.EndScene();
        const double filled = device->GetStats().pixelsFilled - before;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(device->ReadPixels(0, 0, 0, kWidth, kHeight, rgba));
        return std::make_pair(rgba, filled);
    };
    for (bool batched : {false, true}) {
        const auto [whole, wholeFill] = draw(false, batched);
        const auto [trimmed, trimmedFill] = draw(true, batched);
        ASSERT_EQ(whole.size(), static_cast<size_t>(kWidth) * kHeight * 4);
        ASSERT_EQ(whole.size(), trimmed.size());
        const PixelsAlike alike = ComparePixels(whole, trimmed, 0x20, 0x30, 0x40);
        EXPECT_EQ(alike.differ, 0) << (batched ? "in the batch" : "drawn at once");
        EXPECT_GT(alike.shown, 5000) << "the frames show";
        EXPECT_LT(trimmedFill, 0.6 * wholeFill);
    }
    VisibleBoxes::Shared().Forget(texture);
    device->DestroyTexture(texture);
    gl.Close();
}
