/*
 * Checks the texture atlas and the quad batch that draws from it. The checks cover shelf packing,
 * tile bounds, pages built from named pictures, quads moved onto tiles, point-sampled text, a
 * copied render-target block, page reuse and device restore. The fixture writes four small DDS
 * pictures whose pixels encode their own coordinates into a per-process temp folder. It then
 * starts the engine singleton on a device that keeps every texture's pixels, so page contents can
 * be read back. The atlas and engine are shared singletons, so TearDown must undo the target
 * region and release the engine before the next test.
 */
#include "engine/TextureAtlas.h"

#include "engine/D3DEngine.h"
#include "engine/QuadRunBatch.h"
#include "platform/DdsImage.h"
#include "platform/HeadlessGraphicsDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

using Size = TextureAtlas::Size;
// Expected positions are written as multiples of the padding rather than fixed numbers, so the
// checks follow kPadding.
constexpr int P = TextureAtlas::kPadding;

// Keeps the pixels of every texture made, so the pages can be inspected.
class PixelKeepingDevice : public HeadlessGraphicsDevice {
public:
    // A headless device of 640 by 480 that mirrors created textures into `made` so tests can read
    // page pixels back.
    PixelKeepingDevice() : HeadlessGraphicsDevice(640, 480) {}
    // Records a copy of the data only when the base device returns a handle, so a failed creation
    // leaves `made` untouched.
    TextureHandle CreateTexture(const TextureData& data) override
    {
        const TextureHandle h = HeadlessGraphicsDevice::CreateTexture(data);
        if (h)
            made[h] = data;
        return h;
    }
    // Gives an empty texture a zero-filled single BGRA level of width * height * 4 bytes, so later
    // WriteTexture calls have rows to copy into and untouched pixels read as zero, alpha included.
    TextureHandle CreateEmptyTexture(int width, int height) override
    {
        const TextureHandle h = HeadlessGraphicsDevice::CreateEmptyTexture(width, height);
        if (h) {
            TextureData& data = made[h];
            data.width = width;
            data.height = height;
            data.levels.assign(1, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 0));
            ++emptyMade;
        }
        return h;
    }
    // Forwards first and mirrors only writes the base device accepts; `made.at` throws if the
    // texture was never recorded here.
    bool WriteTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* bgra) override
    {
        if (!HeadlessGraphicsDevice::WriteTexture(texture, x, y, width, height, bgra))
            return false;
        TextureData& data = made.at(texture);
        // Copies row by row because the block is narrower than the texture: a 4-wide block at x =
        // 2, y = 1 in a 10-wide texture starts its first row at byte (1 * 10 + 2) * 4 = 48.
        for (int row = 0; row < height; ++row)
            std::memcpy(&data.levels[0][static_cast<size_t>(((y + row) * data.width + x) * 4)],
                        bgra + static_cast<size_t>(row * width * 4), static_cast<size_t>(width * 4));
        // Counts only successful writes; the first fixture test expects one per placed picture.
        ++writes;
        return true;
    }
    // Maps each handle to its mirrored pixels; nothing here removes an entry.
    std::map<TextureHandle, TextureData> made;
    int emptyMade = 0; // pages made empty and written a picture at a time
    int writes = 0;
};

// A picture whose every pixel says where it is: B = x, G = y, R = tag.
void WritePicture(const std::string& path, int w, int h, uint8_t tag)
{
    // B and G hold the pixel's own x and y cast to a byte, so they wrap past 255, and R holds a
    // tag naming the picture. Alpha 255 keeps picture pixels apart from cleared ones.
    std::vector<uint8_t> bgra(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgra[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = tag;
            p[3] = 255;
        }
    // The temporary stream is destroyed, and the file closed, at the end of this statement, before
    // the engine loads the folder.
    std::ofstream(path, std::ios::binary) << WriteDdsBGRA(w, h, bgra.data());
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at once from sharing
        // files.
        m_folder = std::filesystem::temp_directory_path() / ("qlm_atlas_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // The hull (8 x 6) and turret (4 x 4) are small enough to be candidates. The huge picture
        // is one past the named limit, so it is never placed. The panel is one past the candidate
        // limit, so it is placed only when named.
        WritePicture((m_folder / "hull.dds").string(), 8, 6, 1);
        WritePicture((m_folder / "turret.dds").string(), 4, 4, 2);
        WritePicture((m_folder / "huge.dds").string(), TextureAtlas::kMaxNamedPieceSide + 1, 2, 3);
        WritePicture((m_folder / "panel.dds").string(), TextureAtlas::kMaxPieceSide + 1, 2, 4);
        // The raw pointer is taken before ownership moves into the engine; it stays valid until
        // Release in TearDown.
        auto device = std::make_unique<PixelKeepingDevice>();
        m_device = device.get();
        D3DEngine& engine = D3DEngine::GetInstance();
        ASSERT_TRUE(engine.Init(std::move(device)));
        // Clearing first means only this test's folder supplies pictures, whatever a previous test
        // loaded.
        engine.ClearTextureFolders();
        engine.LoadTextureFolder(m_folder.string());
    }
    void TearDown() override
    {
        // Drops any target region a test reserved, so the next Build on the shared atlas starts
        // without one.
        TextureAtlas::Shared().SetTargetRegion(0);
        D3DEngine::GetInstance().ClearTextureFolders();
        D3DEngine::GetInstance().Release();
        std::filesystem::remove_all(m_folder);
    }
    // Returns the BGRA bytes of one page pixel: [0] and [1] are the source x and y, [2] the tag
    // and [3] alpha.
    const uint8_t* PagePixel(TextureHandle page, int x, int y) const
    {
        const TextureData& d = m_device->made.at(page);
        return &d.levels[0][static_cast<size_t>((y * d.width + x) * 4)];
    }

    std::filesystem::path m_folder;
    PixelKeepingDevice* m_device = nullptr;
};

// Four vertices in the order top-left, top-right, bottom-left, bottom-right with colour ~0u; the
// default coordinates span the whole picture, 0 to 1 on both axes.
struct Quad {
    ScreenVertex v[4];
    Quad(float l, float t, float r, float b, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
        : v{{l, t, 0, 1, ~0u, u0, v0}, {r, t, 0, 1, ~0u, u1, v0}, {l, b, 0, 1, ~0u, u0, v1}, {r, b, 0, 1, ~0u, u1, v1}}
    {
    }
};

} // namespace

// Pack places sizes on pages of side 40, at most 2 pages, and reports per input a page and the
// top-left inside the padding, or page -1. The test holds only if 36 + 2P fits in 40 and 37 + 2P
// does not.
TEST(TextureAtlasPack, ShelvesTallestFirstPaddedAndBoundedByThePages)
{
    // Page of 40: a piece of 36 plus padding fills a row exactly; 37 does not fit at all.
    auto placed = TextureAtlas::Pack({{10, 10}, {36, 20}, {37, 1}, {10, 12}, {0, 5}}, 40, 2);
    EXPECT_EQ(placed[1].page, 0); // tallest first: top left, inside its padding
    EXPECT_EQ(placed[1].x, P);
    EXPECT_EQ(placed[1].y, P);
    EXPECT_EQ(placed[2].page, -1) << "wider than a page with its padding";
    EXPECT_EQ(placed[4].page, -1) << "an empty picture";
    // The next shelf starts below the tallest piece of the first one.
    EXPECT_EQ(placed[3].page, 0);
    EXPECT_EQ(placed[3].x, P);
    // The first shelf is 20 + 2P high, its tallest piece with padding on both sides, and the next
    // piece starts P further down inside its own padding.
    EXPECT_EQ(placed[3].y, 20 + 2 * P + P);
    // The 10 x 10 piece sits on the second shelf right after the 10 x 12 piece's padded width 10 +
    // 2P, plus its own left padding P.
    EXPECT_EQ(placed[0].x, 10 + 2 * P + P);
    EXPECT_EQ(placed[0].y, placed[3].y);

    // Three pieces of 36 need three pages: with two the last stays out.
    placed = TextureAtlas::Pack({{36, 36}, {36, 36}, {36, 36}}, 40, 2);
    EXPECT_EQ(placed[0].page, 0);
    EXPECT_EQ(placed[1].page, 1);
    EXPECT_EQ(placed[2].page, -1);
}

// Each corner and each axis is checked on its own, up to the slack and not
// a float past it; a coordinate that is not a number reads outside.
TEST(TextureAtlasTile, AQuadStaysInsideUpToTheEdgeSlackOnEveryCorner)
{
    // A default tile admits the whole picture plus the slack on the high side.
    TextureAtlas::Tile tile;
    EXPECT_EQ(tile.uLimit, 1.0f + TextureAtlas::kEdgeSlack);
    EXPECT_FLOAT_EQ(TextureAtlas::kEdgeSlack, 1e-4f);
    tile.uLimit = 0.5f;
    tile.vLimit = 0.25f;
    const float low = -TextureAtlas::kEdgeSlack;
    // Corners exactly at -slack and exactly at the limits must count as inside, so both bounds are
    // inclusive.
    const Quad inside(0, 0, 8, 8, low, low, tile.uLimit, tile.vLimit);
    EXPECT_TRUE(TextureAtlas::StaysInside(tile, inside.v));
    for (int corner = 0; corner < 4; ++corner) {
        for (int axis = 0; axis < 2; ++axis) {
            const float limit = axis == 0 ? tile.uLimit : tile.vLimit;
            // Each vertex coordinate is pushed one float past the low bound, one float past the
            // high bound, or to NaN, in turn. Any one of them alone must put the quad outside, and
            // NaN must not pass a comparison.
            for (const float c : {std::nextafter(low, -1.0f), std::nextafter(limit, 1.0f), std::nanf("")}) {
                Quad q = inside;
                (axis == 0 ? q.v[corner].u : q.v[corner].v) = c;
                EXPECT_FALSE(TextureAtlas::StaysInside(tile, q.v)) << "corner " << corner << " axis " << axis << " at " << c;
            }
        }
    }
}

// Build reports how many of the names it placed. Here only the hull and turret are placed: the
// huge picture exceeds even the named limit and the last name has no file.
TEST_F(TextureAtlasTest, PicturesAreCopiedWithRepeatedEdgesAndQuadsMovedOntoTheirTiles)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), turret = engine.FindTexture("turret.dds");
    const TextureHandle huge = engine.FindTexture("huge.dds");
    ASSERT_TRUE(hull && turret && huge);
    TextureAtlas& atlas = TextureAtlas::Shared();
    // Only pictures already looked up and within the candidate limit are offered, so the huge one
    // is absent.
    EXPECT_EQ(TextureAtlas::Candidates(), (std::vector<std::string>{"hull.dds", "turret.dds"}));
    ASSERT_EQ(atlas.Build({"hull.dds", "turret.dds", "huge.dds", "missing.dds"}), 2);
    ASSERT_EQ(atlas.GetPageCount(), 1);
    EXPECT_FALSE(atlas.Contains(huge));

    // The hull's quad lands on its tile: same corners, coordinates on the page.
    const Quad q(10, 10, 18, 16);
    ScreenVertex moved[4];
    const TextureHandle page = atlas.Map(hull, q.v, moved);
    ASSERT_NE(page, 0u);
    const TextureData& d = m_device->made.at(page);
    // One empty page and one padded write per picture show the page is assembled piece by piece on
    // the device.
    EXPECT_EQ(m_device->emptyMade, 1) << "the page is never held whole in memory";
    EXPECT_EQ(m_device->writes, 2) << "each picture written with its padding";
    // The page is trimmed to its contents: height is the hull's padded 6 + 2P, width the two
    // padded widths (8 + 2P) + (4 + 2P).
    EXPECT_EQ(d.height, 6 + 2 * P) << "the page is cut to what it holds";
    EXPECT_EQ(d.width, 8 + 4 + 4 * P);
    // Multiplying the moved coordinates by the page size gives texel positions; the hull's tile
    // starts at (P, P) and spans exactly 8 by 6 texels.
    const float x0 = moved[0].u * static_cast<float>(d.width), y0 = moved[0].v * static_cast<float>(d.height);
    const float x1 = moved[3].u * static_cast<float>(d.width), y1 = moved[3].v * static_cast<float>(d.height);
    EXPECT_FLOAT_EQ(x0, P);
    EXPECT_FLOAT_EQ(y0, P);
    EXPECT_FLOAT_EQ(x1 - x0, 8.0f);
    EXPECT_FLOAT_EQ(y1 - y0, 6.0f);
    // Map rewrites only u and v; positions and colour pass through unchanged.
    EXPECT_EQ(moved[3].x, q.v[3].x);
    EXPECT_EQ(moved[1].colour, q.v[1].colour);

    // Inside: the picture itself; around it its edge pixels, twice.
    EXPECT_EQ(PagePixel(page, P + 5, P + 3)[0], 5);
    EXPECT_EQ(PagePixel(page, P + 5, P + 3)[1], 3);
    EXPECT_EQ(PagePixel(page, P + 5, P + 3)[2], 1);
    // Every padding texel repeats the nearest edge pixel: diagonally off the corners it equals
    // source (0,0) and (7,5), and below the last row it keeps y = 5.
    for (int k = 1; k <= P; ++k) {
        EXPECT_EQ(PagePixel(page, P - k, P - k)[0], 0) << "top-left corner";
        EXPECT_EQ(PagePixel(page, P - k, P - k)[2], 1);
        EXPECT_EQ(PagePixel(page, P + 7 + k, P + 5 + k)[0], 7) << "bottom-right corner";
        EXPECT_EQ(PagePixel(page, P + 7 + k, P + 5 + k)[1], 5);
        EXPECT_EQ(PagePixel(page, P + 3, P + 5 + k)[1], 5) << "below the last row";
    }
    // The turret's tile starts past the hull's padding on both sides.
    ScreenVertex turretQuad[4];
    ASSERT_EQ(atlas.Map(turret, Quad(0, 0, 4, 4).v, turretQuad), page);
    // The turret begins after the hull's padded width 8 + 2P plus its own left padding P; the
    // column just left of it is turret padding, and the one before that is the hull's last padding
    // column.
    EXPECT_FLOAT_EQ(turretQuad[0].u * static_cast<float>(d.width), 8.0f + 3 * P);
    EXPECT_EQ(PagePixel(page, 8 + 3 * P - 1, P)[2], 2) << "the turret's own padding";
    EXPECT_EQ(PagePixel(page, 8 + 2 * P - 1, P)[2], 1) << "the hull's padding";

    // Coordinates beyond the picture (tiling, wrapping) keep their texture.
    EXPECT_EQ(atlas.Map(hull, Quad(0, 0, 8, 6, 0, 0, 1.01f, 1).v, moved), 0u);
    EXPECT_EQ(atlas.Map(hull, Quad(0, 0, 8, 6, -0.01f, 0, 1, 1).v, moved), 0u);
    // A sub-rectangle inside the picture still maps: u = 0.25 of 8 texels is texel 2, so it lands
    // at P + 2 on the page.
    EXPECT_NE(atlas.Map(hull, Quad(0, 0, 8, 6, 0.25f, 0.5f, 0.75f, 1).v, moved), 0u);
    EXPECT_FLOAT_EQ(moved[0].u * static_cast<float>(d.width), P + 2.0f);
}

TEST_F(TextureAtlasTest, ANamedLargePictureAndACopiedTargetBlockAreReadFromThePage)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), panel = engine.FindTexture("panel.dds");
    ASSERT_TRUE(hull && panel);
    TextureAtlas& atlas = TextureAtlas::Shared();
    // The panel is one past the candidate limit, so Candidates leaves it out, yet a Build that
    // names it places it.
    EXPECT_EQ(TextureAtlas::Candidates(), std::vector<std::string>{"hull.dds"}) << "the panel is larger";
    constexpr int kRegion = 64;
    // Reserves a 64-texel region on the page for a render-target copy; TearDown resets it to 0.
    atlas.SetTargetRegion(kRegion);
    ASSERT_EQ(atlas.Build({"hull.dds", "panel.dds"}), 2) << "named, up to the larger limit";
    EXPECT_TRUE(atlas.Contains(panel));

    const TextureHandle target = engine.CreateRenderTarget(128, 128, "rt_test");
    ASSERT_NE(target, 0u);
    ScreenVertex moved[4];
    // The quad reads target texels 2..40 across and 2..32 down, all inside the 40 x 32 block
    // copied below.
    const Quad inside(0, 0, 38, 30, 2 / 128.0f, 2 / 128.0f, 40 / 128.0f, 32 / 128.0f);
    // Before any copy the target has no block on the page, so Map returns 0.
    EXPECT_EQ(atlas.Map(target, inside.v, moved), 0u) << "nothing copied yet";
    // A width of 65 exceeds the 64 region, so the copy is refused.
    EXPECT_FALSE(atlas.CopyTarget(target, kRegion + 1, 8)) << "more than the region holds";
    ASSERT_TRUE(atlas.CopyTarget(target, 40, 32));
    EXPECT_EQ(m_device->GetRegionCopies(), 1);

    // The region is the tallest piece: first, at the page's top left.
    const TextureHandle page = atlas.Map(target, inside.v, moved);
    ASSERT_NE(page, 0u);
    EXPECT_EQ(atlas.Map(hull, Quad(0, 0, 8, 6).v, moved), page) << "one page holds all";
    ASSERT_EQ(atlas.Map(target, inside.v, moved), page);
    const TextureData& d = m_device->made.at(page);
    // The region, 64 high, is the tallest piece, so it sits at (P, P) and sets the page height to
    // 64 + 2P.
    EXPECT_EQ(d.height, kRegion + 2 * P);
    // One target texel per page texel: target texel 2 lands at P + 2 and texel 40 at P + 40.
    EXPECT_FLOAT_EQ(moved[0].u * static_cast<float>(d.width), P + 2.0f);
    EXPECT_FLOAT_EQ(moved[0].v * static_cast<float>(d.height), P + 2.0f);
    EXPECT_FLOAT_EQ(moved[3].u * static_cast<float>(d.width), P + 40.0f);
    EXPECT_FLOAT_EQ(moved[3].v * static_cast<float>(d.height), P + 32.0f);
    // The mirrored page still holds the zeros CreateEmptyTexture gave the region, alpha included.
    EXPECT_EQ(PagePixel(page, P + 10, P + 10)[3], 0) << "the region starts cleared";
    // Past the copied block the target keeps its own texture.
    EXPECT_EQ(atlas.Map(target, Quad(0, 0, 8, 8, 0, 0, 41 / 128.0f, 0.1f).v, moved), 0u);
    EXPECT_EQ(atlas.Map(target, Quad(0, 0, 8, 8, 0, 0, 0.1f, 33 / 128.0f).v, moved), 0u);
    // ForgetTarget makes the copied block unusable; Map refuses the target until another
    // CopyTarget.
    atlas.ForgetTarget();
    EXPECT_EQ(atlas.Map(target, inside.v, moved), 0u) << "after the layer the region is stale";
}

// MapTexelAligned moves point-sampled quads only when each draws its texels one to one with pixel
// edges on half pixels. The first quad is 4 pixels wide over u 2/8..6/8 (4 texels) and 3 high over
// v 1/6..4/6 (3 texels).
TEST_F(TextureAtlasTest, PointSampledQuadsMoveToThePageOnlyAtTheirOwnSizeOnTexelCentres)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), turret = engine.FindTexture("turret.dds");
    TextureAtlas& atlas = TextureAtlas::Shared();
    ASSERT_EQ(atlas.Build({"hull.dds"}), 1);
    // Two glyph cells of the 8 x 6 hull, texels 2..5 x 1..4, on half pixels
    // as text places them: pixel 10 reads texel 2's centre.
    const float u0 = 2 / 8.0f, u1 = 6 / 8.0f, v0 = 1 / 6.0f, v1 = 4 / 6.0f;
    Quad line[2] = {Quad(9.5f, 19.5f, 13.5f, 22.5f, u0, v0, u1, v1), Quad(13.5f, 19.5f, 17.5f, 22.5f, u0, v0, u1, v1)};
    ScreenVertex out[8];
    ScreenVertex mapped[4];
    // Both quads, 8 vertices, are moved in one call; the second's output must match what Map gives
    // it alone.
    const TextureHandle page = atlas.MapTexelAligned(hull, line[0].v, 8, out);
    ASSERT_NE(page, 0u);
    ASSERT_EQ(atlas.Map(hull, line[1].v, mapped), page);
    EXPECT_FLOAT_EQ(out[7].u, mapped[3].u) << "each quad moved as Map moves it";
    EXPECT_FLOAT_EQ(out[4].v, mapped[0].v);
    auto aligned = [&](const Quad& q) { return atlas.MapTexelAligned(hull, q.v, 4, out) != 0; };
    EXPECT_TRUE(aligned(Quad(-0.5f, -0.5f, 3.5f, 2.5f, u0, v0, u1, v1)));
    // Each refused case breaks one condition: a half-pixel shift on either axis, a size other than
    // the texel count, reversed u, or coordinates outside 0..1.
    EXPECT_FALSE(aligned(Quad(10.0f, 19.5f, 14.0f, 22.5f, u0, v0, u1, v1))) << "between two texels";
    EXPECT_FALSE(aligned(Quad(9.5f, 19.75f, 13.5f, 22.75f, u0, v0, u1, v1)));
    EXPECT_FALSE(aligned(Quad(9.5f, 19.5f, 14.5f, 22.5f, u0, v0, u1, v1))) << "enlarged";
    EXPECT_FALSE(aligned(Quad(9.5f, 19.5f, 13.5f, 21.5f, u0, v0, u1, v1))) << "reduced";
    EXPECT_FALSE(aligned(Quad(9.5f, 19.5f, 13.5f, 22.5f, u1, v0, u0, v1))) << "mirrored";
    EXPECT_FALSE(aligned(Quad(9.5f, 19.5f, 21.5f, 22.5f, u0 - 1.0f, v0, u1, v1))) << "outside the picture";
    // Within a thousandth of a texel still counts as on its centre.
    EXPECT_TRUE(aligned(Quad(9.5005f, 19.5f, 13.5005f, 22.5f, u0, v0, u1, v1)));
    EXPECT_FALSE(aligned(Quad(9.502f, 19.5f, 13.502f, 22.5f, u0, v0, u1, v1)));
    // Far out (past 2^22 pixels) the same rule holds.
    EXPECT_TRUE(aligned(Quad(5000000.5f, 19.5f, 5000004.5f, 22.5f, u0, v0, u1, v1)));
    EXPECT_FALSE(aligned(Quad(5000000.0f, 19.5f, 5000004.0f, 22.5f, u0, v0, u1, v1)));
    EXPECT_TRUE(aligned(Quad(-5000001.5f, 19.5f, -4999997.5f, 22.5f, u0, v0, u1, v1)));
    // Only the hull was built onto the atlas, so the turret is refused.
    EXPECT_EQ(atlas.MapTexelAligned(turret, line[0].v, 4, out), 0u) << "not on the atlas";
}

TEST_F(TextureAtlasTest, GlyphsStagedOnTheirTileGoOutAsMapTexelAlignedMovesThem)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), turret = engine.FindTexture("turret.dds");
    TextureAtlas& atlas = TextureAtlas::Shared();
    ASSERT_EQ(atlas.Build({"hull.dds"}), 1);
    const float u0 = 2 / 8.0f, u1 = 6 / 8.0f, v0 = 1 / 6.0f, v1 = 4 / 6.0f;
    Quad line[2] = {Quad(9.5f, 19.5f, 13.5f, 22.5f, u0, v0, u1, v1), Quad(13.5f, 19.5f, 17.5f, 22.5f, u0, v0, u1, v1)};
    ScreenVertex moved[8];
    const TextureHandle page = atlas.MapTexelAligned(hull, line[0].v, 8, moved);
    ASSERT_NE(page, 0u);
    // The tile is the one MapTexelAligned moves onto, and only where it does.
    const TextureAtlas::Tile* tile = atlas.TexelAlignedTile(hull, line[0].v, 8);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->page, page);
    EXPECT_EQ(tile, atlas.TileOf(hull));
    const Quad enlarged(9.5f, 19.5f, 14.5f, 22.5f, u0, v0, u1, v1);
    EXPECT_EQ(atlas.TexelAlignedTile(hull, enlarged.v, 4), nullptr);
    EXPECT_EQ(atlas.MapTexelAligned(hull, enlarged.v, 4, moved + 4), 0u);
    EXPECT_EQ(atlas.TexelAlignedTile(turret, line[0].v, 4), nullptr) << "not on the atlas";
    // A count of 3 is not a whole number of quads, so no tile is given.
    EXPECT_EQ(atlas.TexelAlignedTile(hull, line[0].v, 3), nullptr) << "not whole quads";
    // Redone because the refused call above wrote to moved + 4, and the loop below compares
    // against all 8 moved vertices.
    ASSERT_EQ(atlas.MapTexelAligned(hull, line[0].v, 8, moved), page);

    // Staged in the batch, both kinds, the glyphs go out from the page with
    // the coordinates MapTexelAligned gives, z telling their kind.
    for (const bool additive : {false, true}) {
        // Cleared each pass so the count of 1 covers only this batch's draw.
        m_device->ClearDraws();
        QuadRunBatch batch;
        batch.Begin(640, 480);
        batch.AddPointSampled(hull, additive, line[0].v, 8);
        batch.End();
        const auto& draws = m_device->GetDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].texture, page);
        ASSERT_EQ(draws[0].vertices.size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            const ScreenVertex& v = draws[0].vertices[i];
            EXPECT_EQ(v.x, moved[i].x) << i;
            EXPECT_EQ(v.y, moved[i].y) << i;
            EXPECT_EQ(v.z, additive ? 1.0f : 0.0f) << i;
            EXPECT_EQ(v.u, moved[i].u) << i;
            EXPECT_EQ(v.v, moved[i].v) << i;
            EXPECT_EQ(v.colour, moved[i].colour) << i;
        }
    }
}

// Hull and turret share a page, so interleaved quads of both stay in one draw of 16 vertices. The
// huge picture starts its own draw, and a turret quad with u up to 2 cannot be mapped, so it draws
// from the turret itself.
TEST_F(TextureAtlasTest, OverlappingQuadsOfDifferentPicturesShareOneRun)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), turret = engine.FindTexture("turret.dds");
    const TextureHandle huge = engine.FindTexture("huge.dds");
    TextureAtlas::Shared().Build(TextureAtlas::Candidates());
    QuadRunBatch batch;
    batch.Begin(640, 480);
    // Hull, turret on it, hull of a neighbour over both, its turret: one picture run.
    batch.Add(hull, false, Quad(10, 10, 50, 50).v);
    batch.Add(turret, false, Quad(20, 20, 30, 30).v);
    batch.Add(hull, false, Quad(25, 25, 70, 70).v);
    batch.Add(turret, false, Quad(40, 40, 50, 50).v);
    // A picture off the atlas over them starts its own run; so does tiling.
    batch.Add(huge, false, Quad(0, 0, 100, 100).v);
    batch.Add(turret, false, Quad(40, 40, 50, 50, 0, 0, 2, 1).v);
    batch.End();
    const auto& draws = m_device->GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_TRUE(TextureAtlas::Shared().Contains(hull));
    EXPECT_EQ(draws[0].vertexCount, 16u);
    EXPECT_NE(draws[0].texture, hull);
    EXPECT_EQ(draws[1].texture, huge);
    EXPECT_EQ(draws[2].texture, turret);
    // Staged on the tile exactly as Map moves a quad, in a run or at once.
    ScreenVertex moved[4];
    // The turret quad was the second added, so its vertices are 4..7 of the first draw.
    const TextureHandle page = TextureAtlas::Shared().Map(turret, Quad(20, 20, 30, 30).v, moved);
    ASSERT_EQ(page, draws[0].texture);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[0].vertices[static_cast<size_t>(4 + i)].u, moved[i].u);
        EXPECT_EQ(draws[0].vertices[static_cast<size_t>(4 + i)].v, moved[i].v);
    }
    m_device->ClearDraws();
    // After End, Add draws straight away; `draws` refers to the device's list, so it shows the new
    // draw.
    batch.Add(turret, true, Quad(20, 20, 30, 30).v);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, page);
    EXPECT_EQ(draws[0].blend, BlendMode::Additive);
    EXPECT_EQ(draws[0].vertices[3].u, moved[3].u);
    EXPECT_EQ(draws[0].vertices[3].x, 30.0f);
}

// AddQuadsInPicture, given quads whose coordinates stay within 0..1, must produce byte-identical
// draws to AddQuads, including where a picture off the atlas splits the runs.
TEST_F(TextureAtlasTest, QuadsKnownInsideTheirPictureAreStagedAsAddQuadsStagesThem)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), huge = engine.FindTexture("huge.dds");
    TextureAtlas::Shared().Build(TextureAtlas::Candidates());
    ASSERT_TRUE(TextureAtlas::Shared().Contains(hull));
    // Cells of a sheet (coordinates within 0..1, up to both edges), a quad
    // between them of a picture off the atlas, and more cells over it.
    std::vector<ScreenVertex> first, second;
    for (const Quad& q : {Quad(10, 10, 50, 50, 0.0f, 0.0f, 0.125f, 0.25f), Quad(30, 30, 60, 60, 0.875f, 0.75f, 1.0f, 1.0f),
                          Quad(0, 0, 40, 40, 0.5f, 0.5f, 0.625f, 0.75f)})
        first.insert(first.end(), q.v, q.v + 4);
    for (const Quad& q : {Quad(35, 35, 70, 70, 0.25f, 0.0f, 0.375f, 0.25f), Quad(5, 5, 15, 15)})
        second.insert(second.end(), q.v, q.v + 4);
    // The lambda returns the draws by value, so the first result survives the ClearDraws of the
    // second call.
    auto staged = [&](bool inPicture) {
        m_device->ClearDraws();
        QuadRunBatch batch;
        batch.Begin(640, 480);
        for (bool additive : {false, true}) {
            if (inPicture)
                batch.AddQuadsInPicture(hull, additive, first.data(), 3);
            else
                batch.AddQuads(hull, additive, first.data(), 3);
            batch.Add(huge, false, Quad(20, 20, 45, 45).v);
            if (inPicture)
                batch.AddQuadsInPicture(hull, additive, second.data(), 2);
            else
                batch.AddQuads(hull, additive, second.data(), 2);
        }
        batch.End();
        return m_device->GetDraws();
    };
    const auto plain = staged(false);
    const auto inPicture = staged(true);
    ASSERT_GE(plain.size(), 3u) << "the picture's runs on the page around those off it";
    ASSERT_EQ(inPicture.size(), plain.size());
    for (size_t d = 0; d < plain.size(); ++d) {
        EXPECT_EQ(inPicture[d].texture, plain[d].texture) << d;
        EXPECT_EQ(inPicture[d].blend, plain[d].blend) << d;
        ASSERT_EQ(inPicture[d].vertices.size(), plain[d].vertices.size()) << d;
        EXPECT_EQ(std::memcmp(inPicture[d].vertices.data(), plain[d].vertices.data(),
                              plain[d].vertices.size() * sizeof(ScreenVertex)),
                  0)
            << d;
    }
    EXPECT_NE(plain[0].texture, hull) << "drawn from the page";
}

// Quads written straight into room the batch offers must draw byte for byte like
// AddQuadsInPicture. Each cell gets its own colour so any misplaced vertex shows.
TEST_F(TextureAtlasTest, QuadsBuiltInTheBatchDrawAsAddQuadsInPictureStagesThem)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), huge = engine.FindTexture("huge.dds");
    TextureAtlas::Shared().Build(TextureAtlas::Candidates());
    std::vector<ScreenVertex> cells;
    for (const Quad& q : {Quad(10, 10, 50, 50, 0.0f, 0.0f, 0.125f, 0.25f), Quad(30, 30, 60, 60, 0.875f, 0.75f, 1.0f, 1.0f),
                          Quad(0, 0, 40, 40, 0.5f, 0.5f, 0.625f, 0.75f)})
        cells.insert(cells.end(), q.v, q.v + 4);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].colour = 0x10203040u + static_cast<uint32_t>(i);
    // A quad of the picture opens its run; the cells follow it, staged or
    // built in place.
    auto drawn = [&](bool built, bool additive) {
        m_device->ClearDraws();
        QuadRunBatch batch;
        // A batch not yet begun offers no tile.
        EXPECT_EQ(batch.TileToBuildOn(hull), nullptr) << "closed";
        batch.Begin(640, 480);
        batch.Add(hull, false, Quad(5, 5, 15, 15).v);
        if (built) {
            const TextureAtlas::Tile* tile = batch.TileToBuildOn(hull);
            EXPECT_NE(tile, nullptr);
            // RoomToBuild reserves space for 3 quads, 12 vertices, joining the hull's open run.
            // The caller must set z for the blend kind and map u and v as u0 + u * du and v0 + v *
            // dv itself.
            ScreenVertex* room = tile ? batch.RoomToBuild(*tile, additive, 3) : nullptr;
            EXPECT_NE(room, nullptr);
            if (room) {
                for (size_t i = 0; i < cells.size(); ++i) {
                    ScreenVertex v = cells[i];
                    v.z = additive ? 1.0f : 0.0f;
                    v.u = tile->u0 + v.u * tile->du;
                    v.v = tile->v0 + v.v * tile->dv;
                    room[i] = v;
                }
            }
        } else {
            batch.AddQuadsInPicture(hull, additive, cells.data(), 3);
        }
        batch.End();
        return m_device->GetDraws();
    };
    for (bool additive : {false, true}) {
        const auto staged = drawn(false, additive);
        const auto built = drawn(true, additive);
        ASSERT_EQ(built.size(), staged.size());
        ASSERT_EQ(staged.size(), 1u) << "one run of the page";
        EXPECT_EQ(built[0].texture, staged[0].texture);
        EXPECT_EQ(built[0].blend, staged[0].blend);
        ASSERT_EQ(built[0].vertices.size(), 16u);
        EXPECT_EQ(std::memcmp(built[0].vertices.data(), staged[0].vertices.data(), 16 * sizeof(ScreenVertex)), 0)
            << additive;
    }
    // Behind another state's run the cells might join an older one of
    // theirs: no room is offered, and none is taken.
    QuadRunBatch batch;
    batch.Begin(640, 480);
    batch.Add(hull, false, Quad(5, 5, 15, 15).v);
    batch.Add(huge, false, Quad(100, 100, 200, 200).v);
    const TextureAtlas::Tile* tile = batch.TileToBuildOn(hull);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(batch.RoomToBuild(*tile, false, 3), nullptr);
    // Cleared just before End so the count covers only what End sends.
    m_device->ClearDraws();
    batch.End();
    size_t vertices = 0;
    for (const auto& draw : m_device->GetDraws())
        vertices += draw.vertices.size();
    EXPECT_EQ(vertices, 8u);
}

// LookUp once, then AddOf for each placement, must match Add for both blend kinds. The sprite lies
// inside the picture (u1 = 1), so it goes onto the tile, or reads past it (u1 = 1.5), so it keeps
// the hull's own texture.
TEST_F(TextureAtlasTest, QuadsAddedWithTheirPicturesLookupsGoOutAsAddStagesThem)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    const TextureHandle hull = engine.FindTexture("hull.dds"), huge = engine.FindTexture("huge.dds");
    TextureAtlas::Shared().Build(TextureAtlas::Candidates());
    ASSERT_NE(TextureAtlas::Shared().TileOf(hull), nullptr);
    // Inside the picture (onto its tile), and reading past it (its own
    // texture); each placed three times, another picture between.
    for (float u1 : {1.0f, 1.5f}) {
        auto drawn = [&](bool lookedUp) {
            m_device->ClearDraws();
            QuadRunBatch batch;
            batch.Begin(640, 480);
            Quad sprite(0, 0, 1, 1, 0.25f, 0.0f, u1, 1.0f);
            // The lookup uses a unit quad with the same coordinates and is reused for three quads
            // at other positions, the middle one additive.
            const QuadRunBatch::Picture picture = batch.LookUp(hull, sprite.v);
            for (int k = 0; k < 3; ++k) {
                const Quad placed(10.0f + 30.0f * k, 10, 30.0f + 30.0f * k, 40, 0.25f, 0.0f, u1, 1.0f);
                if (lookedUp)
                    batch.AddOf(picture, k == 1, placed.v);
                else
                    batch.Add(hull, k == 1, placed.v);
                if (k == 1)
                    batch.Add(huge, false, Quad(35, 15, 60, 60).v);
            }
            batch.End();
            return m_device->GetDraws();
        };
        const auto added = drawn(false), lookedUp = drawn(true);
        ASSERT_EQ(lookedUp.size(), added.size()) << u1;
        ASSERT_GE(added.size(), 2u) << u1;
        for (size_t d = 0; d < added.size(); ++d) {
            EXPECT_EQ(lookedUp[d].texture, added[d].texture) << u1 << " " << d;
            EXPECT_EQ(lookedUp[d].blend, added[d].blend) << u1 << " " << d;
            ASSERT_EQ(lookedUp[d].vertices.size(), added[d].vertices.size()) << u1 << " " << d;
            EXPECT_EQ(std::memcmp(lookedUp[d].vertices.data(), added[d].vertices.data(),
                                  added[d].vertices.size() * sizeof(ScreenVertex)),
                      0)
                << u1 << " " << d;
        }
        // The first draw uses the hull's own texture exactly when u1 exceeds 1.
        EXPECT_EQ(added[0].texture == hull, u1 > 1.0f) << "past its picture the quad keeps its texture";
    }
}

// Build keeps the pages while the new names do not break the page. Every name it was built from
// must still be present, and at most kMaxUntiledNames may be added beyond them, counted from the
// build's names. A name dropped or one too many rebuilds.
TEST_F(TextureAtlasTest, PagesStayWhileTheNamesOnlyAddAFewAndAreBuiltAgainPastThat)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    TextureAtlas& atlas = TextureAtlas::Shared();
    ASSERT_EQ(atlas.Build({"hull.dds"}), 1);
    const TextureHandle page = atlas.TileOf(engine.FindTexture("hull.dds"))->page;
    const GraphicsStats before = m_device->GetStats();
    // What is learnt of a tile holds while the count of builds stays.
    const uint64_t builds = atlas.GetBuilds();
    // Every name kept, the most added: nothing is loaded or made, the turret
    // draws from its own texture.
    std::vector<std::string> names = {"turret.dds", "hull.dds"};
    // The turret plus kMaxUntiledNames - 1 names with no file make exactly the most new names
    // allowed.
    for (int i = 1; i < TextureAtlas::kMaxUntiledNames; ++i)
        names.push_back("late" + std::to_string(i) + ".dds");
    ASSERT_EQ(atlas.Build(names), 1);
    EXPECT_EQ(m_device->GetStats().texturesCreated, before.texturesCreated);
    EXPECT_EQ(m_device->GetStats().texturesDestroyed, before.texturesDestroyed);
    EXPECT_EQ(atlas.TileOf(engine.FindTexture("hull.dds"))->page, page);
    EXPECT_FALSE(atlas.Contains(engine.FindTexture("turret.dds")));
    EXPECT_EQ(atlas.GetBuilds(), builds) << "the pages kept";
    // Counted against the names the page was built from, not the last call's.
    names.push_back("one_more.dds");
    // One more name rebuilds the page: the turret is placed, the old page destroyed and the
    // counter advanced.
    ASSERT_EQ(atlas.Build(names), 2) << "one name past the most: built again, the turret with it";
    EXPECT_GT(atlas.GetBuilds(), builds);
    EXPECT_EQ(m_device->GetStats().texturesDestroyed, before.texturesDestroyed + 1) << "the old page";
    EXPECT_TRUE(atlas.Contains(engine.FindTexture("turret.dds")));
    const uint64_t rebuilt = atlas.GetBuilds();
    atlas.Release();
    EXPECT_GT(atlas.GetBuilds(), rebuilt) << "released";
    ASSERT_EQ(atlas.Build(names), 2);
    // A name left out builds again, even with none added.
    ASSERT_EQ(atlas.Build({"turret.dds"}), 1);
    EXPECT_FALSE(atlas.Contains(engine.FindTexture("hull.dds")));
}

TEST_F(TextureAtlasTest, ARestoredDeviceGetsTheAtlasBackForTheReloadedPictures)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    engine.FindTexture("hull.dds");
    TextureAtlas& atlas = TextureAtlas::Shared();
    // Only the hull has been looked up, so Candidates yields that one picture.
    ASSERT_EQ(atlas.Build(TextureAtlas::Candidates()), 1);
    // The next battle over the same pictures keeps the page.
    int created = m_device->GetStats().texturesCreated;
    ASSERT_EQ(atlas.Build(TextureAtlas::Candidates()), 1);
    EXPECT_EQ(m_device->GetStats().texturesCreated, created);
    // Each of these two builds drops a name, so each rebuilds, leaving a page that holds only the
    // hull.
    ASSERT_EQ(atlas.Build({"turret.dds"}), 1) << "the hull left out: built again";
    ASSERT_EQ(atlas.Build({"hull.dds"}), 1);
    created = m_device->GetStats().texturesCreated;
    const int destroyed = m_device->GetStats().texturesDestroyed;
    // Restore must destroy and remake both the hull picture and its page, and the atlas must map
    // the handle the engine now returns for the hull.
    ASSERT_TRUE(engine.Restore());
    EXPECT_GE(m_device->GetStats().texturesDestroyed, destroyed + 2) << "the picture and the page";
    EXPECT_EQ(m_device->GetStats().texturesCreated, created + 2) << "both made again";
    const TextureHandle reloaded = engine.FindTexture("hull.dds");
    ScreenVertex moved[4];
    EXPECT_NE(atlas.Map(reloaded, Quad(0, 0, 8, 6).v, moved), 0u);

    // Leaving the battle forgets the atlas: a restore then builds nothing.
    atlas.Clear();
    ASSERT_TRUE(engine.Restore());
    EXPECT_EQ(atlas.GetPageCount(), 0);
}
