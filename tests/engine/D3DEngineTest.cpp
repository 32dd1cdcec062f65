/*
 * Drives the engine against the fixture's recording device and checks its state, stats and draws.
 * Blend and texture binds reach the device only when they change, and fills and frames sit on
 * half-pixel edges. Textures are found by exact name across folders, with each missing name logged
 * once a run, and are dropped by Restore or UnloadTexture and reloaded on next use. Render targets
 * are kept by name, images are saved, modes come from a provider, and the engine starts through a
 * device factory. Effects run only with shaders, and the draw log refuses links and fifos.
 */
#include "EngineTestFixture.h"

#include "engine/CTexturedSprite.h"
#include "engine/Effect.h"
#include "engine/GVertexBuffer.h"
#include "engine/SmartTexture.h"
#include "support/HostileLogPlace.h"

#include <cmath>

using D3DEngineTest = EngineTest;

TEST_F(D3DEngineTest, BlendChangesReachTheDeviceOnlyWhenTheyChange)
{
    // Stats are zeroed first so only the calls below count. Each mode is set twice but changes the
    // device once, so the totals are 1 and then 2.
    Device().ResetStats();
    Engine().SetAdditiveBlend();
    Engine().SetAdditiveBlend();
    EXPECT_EQ(Device().GetStats().blendChanges, 1);
    EXPECT_EQ(Device().GetState().Blend(), BlendMode::Additive);
    Engine().SetNormalBlend();
    Engine().SetNormalBlend();
    EXPECT_EQ(Device().GetStats().blendChanges, 2);
    EXPECT_EQ(Device().GetState().Blend(), BlendMode::Normal);
}

TEST_F(D3DEngineTest, NewSceneStartsWithNormalBlendOnTheDeviceToo)
{
    Engine().SetAdditiveBlend();
    // Additive was set before the scene, so finding Normal on the device shows ClearAndBeginScene
    // resets the device's blend and not just the engine's flag.
    Engine().ClearAndBeginScene();
    EXPECT_TRUE(Engine().IsSceneOpen());
    EXPECT_FALSE(Engine().IsAdditive());
    EXPECT_EQ(Device().GetState().Blend(), BlendMode::Normal);
    EXPECT_EQ(Device().GetLastClearColour(), 0xFF000000u);
    Engine().EndScene();
    EXPECT_FALSE(Engine().IsSceneOpen());
    Engine().Flip();
    EXPECT_EQ(Device().GetStats().presents, 1);
}

TEST_F(D3DEngineTest, FillRectCoversWholePixels)
{
    // A texture is bound first so that handle 0 on the draw shows FillRect unbinds whatever was
    // bound.
    Engine().SetTexture(7); // whatever was bound goes
    Device().ClearDraws();
    Engine().FillRect(GRect{10, 10, 20, 20}, 0x80FF0000u);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    const auto& d = Device().GetDraws()[0];
    EXPECT_EQ(d.texture, 0u);
    ASSERT_EQ(d.vertexCount, 4u);
    // Corners sit half a pixel before the rect's edges: left 10 becomes 9.5 and right 20 becomes
    // 19.5. The expected order is top-left, top-right, bottom-left, bottom-right.
    const float xs[4] = {9.5f, 19.5f, 9.5f, 19.5f}, ys[4] = {9.5f, 9.5f, 19.5f, 19.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(d.vertices[i].x, xs[i]);
        EXPECT_FLOAT_EQ(d.vertices[i].y, ys[i]);
        EXPECT_EQ(d.vertices[i].colour, 0x80FF0000u);
    }
}

TEST_F(D3DEngineTest, FramesAndLines)
{
    Device().ClearDraws();
    Engine().DrawRectFrame(GRect{0, 0, 10, 5}, 0xFFFFFFFFu);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_EQ(Device().GetDraws()[0].type, PrimitiveType::LineList);
    // The frame is four separate lines of two vertices each, so eight vertices. The second
    // vertex's x of 9.5 is the right edge 10 less half a pixel.
    EXPECT_EQ(Device().GetDraws()[0].vertexCount, 8u);
    EXPECT_FLOAT_EQ(Device().GetDraws()[0].vertices[1].x, 9.5f);

    Engine().DrawThickLine(0, 0, 10, 0, 4.0f, 0xFFFFFFFFu);
    ASSERT_EQ(Device().GetDraws().size(), 2u);
    const auto& strip = Device().GetDraws()[1];
    EXPECT_EQ(strip.type, PrimitiveType::TriangleStrip);
    // For a horizontal line the first two strip vertices lie across it, so their y distance equals
    // the width, 4.
    EXPECT_FLOAT_EQ(std::fabs(strip.vertices[0].y - strip.vertices[1].y), 4.0f);
    // A line with no length has no direction to widen along: nothing, and no NaNs.
    Engine().DrawThickLine(5, 5, 5, 5, 3.0f, 0xFFFFFFFFu);
    EXPECT_EQ(Device().GetDraws().size(), 2u);
}

// A sprite drawing a missing picture asks for it every frame: the log tells
// each name once a run, yet the picture is found when a folder that holds it
// is added, or once its file is there after the device came back.
TEST_F(D3DEngineTest, MissingTextureIsToldOncePerNameAndFoundWhenItComes)
{
    // Folder a holds neither name, so each lookup gives 0. Three frames asking for the same name
    // still log it only once.
    Engine().LoadTextureFolder(FilesPath("a"));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Engine().FindTexture("nothere.dds"), 0u);
    EXPECT_EQ(Engine().FindTexture("elsewhere.dds"), 0u);
    EXPECT_EQ(ErrorCount("Failed to create texture: nothere.dds "), 1);
    EXPECT_EQ(ErrorCount("Failed to create texture: elsewhere.dds "), 1);

    // Adding a folder that holds the name is a change, so the next lookup finds it while the other
    // name stays missing.
    WriteTexture("b/nothere.dds", 4, 4);
    Engine().LoadTextureFolder(FilesPath("b"));
    EXPECT_NE(Engine().FindTexture("nothere.dds"), 0u);
    EXPECT_EQ(Engine().FindTexture("elsewhere.dds"), 0u);
    WriteTexture("a/elsewhere.dds", 4, 4);
    // A file written into an already loaded folder is not found until something changes. Restore
    // below is such a change, and the name is not logged a second time.
    EXPECT_EQ(Engine().FindTexture("elsewhere.dds"), 0u) << "searched again before anything changed";
    ASSERT_TRUE(Engine().Restore());
    EXPECT_NE(Engine().FindTexture("elsewhere.dds"), 0u);
    EXPECT_EQ(ErrorCount("Failed to create texture: elsewhere.dds "), 1);

    Engine().ClearTextureFolders();
    // Clearing the folders does not reset which names were already told, so two lookups of a new
    // name log one error.
    EXPECT_EQ(Engine().FindTexture("gone.dds"), 0u);
    EXPECT_EQ(Engine().FindTexture("gone.dds"), 0u);
    EXPECT_EQ(ErrorCount("Failed to create texture: gone.dds "), 1) << "once a run, whatever the folders";

    // An empty name gets its own message instead of the missing-texture one.
    EXPECT_EQ(Engine().FindTexture(""), 0u);
    EXPECT_EQ(ErrorCount("Attempt to create blank texture"), 1);
}

TEST_F(D3DEngineTest, FirstFolderWinsAndAFolderComesBeforeItsSubFolders)
{
    // Different sizes show which copy wins: 4x4 in a, 8x8 in a/sub, 16x16 in b.
    WriteTexture("a/sub/tex.dds", 8, 8);
    WriteTexture("a/tex.dds", 4, 4);
    WriteTexture("b/tex.dds", 16, 16);
    WriteTexture("b/only_b.dds", 2, 2);
    WriteTexture("a/.hidden/hid.dds", 2, 2);
    WriteTexture("a/sub/deep.dds", 32, 32);
    Engine().LoadTextureFolder(FilesPath("a"));
    Engine().LoadTextureFolder(FilesPath("b"));
    // The list is a, then its sub-folder a/sub, then b. a/.hidden is not listed, which is why
    // hid.dds is not found.
    ASSERT_EQ(Engine().GetTextureFolders().size(), 3u);
    EXPECT_EQ(Engine().GetTextureFolders()[1], FilesPath("a/sub"));

    int w = 0, h = 0;
    ASSERT_NE(Engine().FindTexture("tex.dds"), 0u);
    ASSERT_TRUE(Engine().GetTextureSize("tex.dds", w, h));
    // A width of 4 shows that a's own tex.dds beats both a/sub's copy and b's.
    EXPECT_EQ(w, 4);
    ASSERT_NE(Engine().FindTexture("deep.dds"), 0u);
    ASSERT_NE(Engine().FindTexture("only_b.dds"), 0u);
    EXPECT_EQ(Engine().FindTexture("hid.dds"), 0u);
    // Exact names only: other case, or a path, finds nothing.
    EXPECT_EQ(Engine().FindTexture("TEX.dds"), 0u);
    EXPECT_EQ(Engine().FindTexture("sub/deep.dds"), 0u);
    // Loaded once: a second lookup does not load again.
    size_t loaded = Device().GetTextureCount();
    Engine().FindTexture("tex.dds");
    EXPECT_EQ(Device().GetTextureCount(), loaded);
}

TEST_F(D3DEngineTest, DamagedTextureFileIsLoggedAndGivesNoTexture)
{
    // The file exists but is not a valid texture. Both lookups give 0, and the error naming the
    // path and source file appears once.
    m_files.Write("bad.dds", "DDS not really");
    Engine().LoadTextureFolder(FilesPath());
    EXPECT_EQ(Engine().FindTexture("bad.dds"), 0u);
    EXPECT_EQ(Engine().FindTexture("bad.dds"), 0u);
    // The message keeps its fixed form, told once; the reason goes to the debug log.
    EXPECT_EQ(ErrorCount("Error creating texture:[" + FilesPath("bad.dds") + "]:D3DEngine.cpp "), 1);
}

TEST_F(D3DEngineTest, TextureBindsAreCached)
{
    WriteTexture("t.dds", 4, 4);
    Engine().LoadTextureFolder(FilesPath());
    TextureHandle t = Engine().FindTexture("t.dds");
    Device().ResetStats();
    // Two binds by handle and one by name of the same texture reach the device as one bind.
    Engine().SetTexture(t);
    Engine().SetTexture(t);
    Engine().SetTextureByName("t.dds");
    EXPECT_EQ(Device().GetStats().textureBinds, 1);
    // A name that cannot be located logs an error and leaves no texture bound.
    Engine().SetTextureByName("gone.dds");
    EXPECT_EQ(ErrorCount("Failed to locate texture: gone.dds"), 1);
    EXPECT_EQ(Engine().GetCurrentTexture(), 0u);
}

TEST_F(D3DEngineTest, RestoreDropsEverythingAndItComesBackOnUse)
{
    WriteTexture("ship.dds", 8, 8);
    Engine().LoadTextureFolder(FilesPath());
    // The sprite, the name-kept SmartTexture, the render target and the four staged vertices are
    // each state that Restore must drop.
    CTexturedSprite sprite;
    sprite.SetSize(10, 10);
    sprite.SetTexture("ship.dds");
    SmartTexture smart("ship.dds");
    ASSERT_NE(sprite.GetResolvedTexture(), 0u);
    Engine().CreateRenderTarget(64, 64, "rt_offscreen");
    GVertexBuffer vb;
    vb.Init(400, true);
    BaseSprite quad;
    vb.AddVertices(quad.m_vertices, 4);

    // Restoring twice shows the drop can be repeated, and a Restore on an already emptied engine
    // still succeeds.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Engine().Restore());
        EXPECT_EQ(Device().GetTextureCount(), 0u);
        EXPECT_EQ(Engine().GetTextureCount(), 0u);
        EXPECT_EQ(sprite.GetResolvedTexture(), 0u);
        EXPECT_EQ(vb.GetStagedCount(), 0u);
        EXPECT_EQ(Engine().FindRenderTarget("rt_offscreen"), 0u);
    }

    Device().ClearDraws();
    sprite.PlaceCentred(50, 50);
    // The draw reloads the sprite's texture on use. The SmartTexture then resolves to the same
    // handle, not a second copy.
    sprite.Draw();
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_NE(Device().GetDraws()[0].texture, 0u);
    EXPECT_EQ(Device().GetDraws()[0].texture, sprite.GetResolvedTexture());
    EXPECT_EQ(smart.GetHandle(), sprite.GetResolvedTexture());
    // The vertex buffer emptied by Restore takes a texture and vertices again and flushes as the
    // second draw. The render target can be made again under its old name.
    vb.SetTexture("ship.dds");
    vb.AddVertices(quad.m_vertices, 4);
    vb.Flush();
    EXPECT_EQ(Device().GetDraws().size(), 2u);
    EXPECT_NE(Engine().CreateRenderTarget(64, 64, "rt_offscreen"), 0u);
}

TEST_F(D3DEngineTest, AnUnloadedPictureLeavesTheDeviceAndComesBackAtItsNextDraw)
{
    WriteTexture("title.dds", 8, 8);
    WriteTexture("ship.dds", 8, 8);
    Engine().LoadTextureFolder(FilesPath());
    CTexturedSprite title;
    title.SetSize(10, 10);
    title.SetTexture("title.dds");
    SmartTexture smart("title.dds");
    CTexturedSprite ship;
    ship.SetTexture("ship.dds");
    const TextureHandle target = Engine().CreateRenderTarget(16, 16, "rt_kept");
    ASSERT_NE(title.GetResolvedTexture(), 0u);
    // Three because the render target counts among the engine's textures beside the two pictures.
    ASSERT_EQ(Engine().GetTextureCount(), 3u);
    const size_t onDevice = Device().GetTextureCount();

    // Unloading takes one texture off both the engine and the device. Only the sprite using
    // title.dds loses its resolved handle.
    EXPECT_TRUE(Engine().UnloadTexture("title.dds"));
    EXPECT_EQ(Engine().GetTextureCount(), 2u);
    EXPECT_EQ(Device().GetTextureCount(), onDevice - 1);
    EXPECT_EQ(title.GetResolvedTexture(), 0u);
    EXPECT_NE(ship.GetResolvedTexture(), 0u);
    // Not loaded (any more), or a render target: nothing goes.
    EXPECT_FALSE(Engine().UnloadTexture("title.dds"));
    // A render target is not unloaded by name and stays findable as the same handle.
    EXPECT_FALSE(Engine().UnloadTexture("rt_kept"));
    EXPECT_EQ(Engine().FindRenderTarget("rt_kept"), target);
    EXPECT_EQ(Device().GetTextureCount(), onDevice - 1);

    Device().ClearDraws();
    title.PlaceCentred(50, 50);
    // The title's next draw loads it again, bringing the count back to 3.
    title.Draw();
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_NE(Device().GetDraws()[0].texture, 0u);
    EXPECT_EQ(Device().GetDraws()[0].texture, title.GetResolvedTexture());
    // The handle kept by name finds the picture loaded again, not a third copy.
    EXPECT_EQ(smart.GetHandle(), title.GetResolvedTexture());
    EXPECT_EQ(Engine().GetTextureCount(), 3u);
}

TEST_F(D3DEngineTest, RenderTargetsByName)
{
    // A 32x16 target is found by name and marked on the device as a render target. An empty name
    // is accepted by SetRenderTarget, and an unknown name is refused.
    TextureHandle a = Engine().CreateRenderTarget(32, 16, "rt_a");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(Engine().FindRenderTarget("rt_a"), a);
    EXPECT_TRUE(Device().IsRenderTarget(a));
    EXPECT_TRUE(Engine().SetRenderTarget("rt_a"));
    EXPECT_EQ(Device().GetState().Target(), a);
    EXPECT_TRUE(Engine().SetRenderTarget(""));
    EXPECT_FALSE(Engine().SetRenderTarget("rt_none"));
    // Made again under the same name: the old one goes, lookups see the new one.
    TextureHandle b = Engine().CreateRenderTarget(64, 64, "rt_a");
    EXPECT_NE(b, a);
    EXPECT_EQ(Engine().FindRenderTarget("rt_a"), b);
    EXPECT_EQ(Engine().GetTextureCount(), 1u);
    // A zero width makes no target and gives handle 0.
    EXPECT_EQ(Engine().CreateRenderTarget(0, 10, "rt_bad"), 0u);
}

TEST_F(D3DEngineTest, ScreenshotsAndSavedImages)
{
    std::string shot = FilesPath("shot.bmp");
    // The requested screenshot is written during Flip. It must exceed the 54-byte BMP header and
    // start with the BMP signature.
    Engine().RequestScreenshot(shot);
    Engine().Flip();
    std::string bmp = m_files.Read("shot.bmp");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");

    // With no render target there is nothing to save. After one exists, the 20x10 part is written
    // as a JPEG, checked by its FF D8 start marker.
    EXPECT_FALSE(Engine().SaveTextureToFile(FilesPath("x.jpg")));
    EXPECT_EQ(ErrorCount("Failed to find image texture for saving"), 1);
    Engine().CreateRenderTarget(40, 30, "rt_offscreen2");
    GRect part{10, 10, 30, 20};
    ASSERT_TRUE(Engine().SaveTextureToFile(FilesPath("x.jpg"), &part));
    std::string jpg = m_files.Read("x.jpg");
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
    // A picture made but not written is told once, by the writer, with the
    // file and the reason.
    EXPECT_FALSE(Engine().SaveScreenshot(FilesPath("no/such/folder/s.bmp")));
    EXPECT_EQ(ErrorCount("Cannot save " + FilesPath("no/such/folder/s.bmp") + ": No such file or directory"), 1);
    EXPECT_EQ(ErrorCount("Error saving screenshot"), 0);
}

TEST_F(D3DEngineTest, DisplayModesComeFromTheProvider)
{
    // Before a provider is set the mode list stays empty. After it, the provider's modes come back
    // in order.
    Engine().EnumDisplayModes();
    EXPECT_TRUE(Engine().GetDisplayModes().empty());
    Engine().SetDisplayModeProvider([] { return std::vector<DisplayMode>{{1024, 768, 60}, {1920, 1080, 60}}; });
    Engine().EnumDisplayModes();
    ASSERT_EQ(Engine().GetDisplayModes().size(), 2u);
    EXPECT_EQ(Engine().GetDisplayModes()[1].width, 1920);
    Engine().SetDisplayModeProvider(nullptr);
}

TEST_F(D3DEngineTest, InitThroughTheFactoryAndLifeWithoutADevice)
{
    // The engine is released and Init is given no factory, so there is no device. The calls below
    // must all return harmlessly, and Restore reports false.
    Engine().Release();
    Engine().SetDeviceFactory(nullptr);
    EXPECT_FALSE(Engine().Init(640, 480, true));
    // Everything stays callable with no device at all.
    Engine().FillRect(GRect{0, 0, 5, 5}, 0xFFFFFFFFu);
    Engine().ClearAndBeginScene();
    Engine().Flip();
    EXPECT_EQ(Engine().FindTexture("x.dds"), 0u);
    EXPECT_FALSE(Engine().Restore());

    HeadlessGraphicsDevice* made = nullptr;
    // The factory records the device it builds, so the test can check that Init installs that very
    // device with the size it was given.
    Engine().SetDeviceFactory([&](int w, int h, bool) {
        auto d = std::make_unique<HeadlessGraphicsDevice>(w, h);
        made = d.get();
        return d;
    });
    ASSERT_TRUE(Engine().Init(640, 480, true));
    EXPECT_EQ(Engine().GetDevice(), made);
    EXPECT_EQ(Engine().GetScreenWidth(), 640);
    EXPECT_EQ(Engine().GetScreenHeight(), 480);
    Engine().SetDeviceFactory(nullptr);
}

TEST_F(D3DEngineTest, EffectWithoutShadersDoesNothing)
{
    // The default fixture runs without shaders, so even with a .frag file present Begin fails and
    // no effect reaches the device.
    m_files.Write("glow.frag", "void main() {}\n");
    Effect e;
    e.Load(FilesPath("glow"));
    EXPECT_FALSE(e.Begin());
    e.SetFloat("strength", 1.0f);
    EXPECT_EQ(Device().GetState().Effect(), 0u);
}

class D3DEngineShaderTest : public EngineTest {
protected:
    // Shaders are on for these tests only.
    bool UseShaders() const override { return true; }
};

TEST_F(D3DEngineShaderTest, EffectLoadsAndComesBackAfterRestore)
{
    m_files.Write("glow.frag", "void main() {}\n");
    Effect e;
    ASSERT_TRUE(e.Load(FilesPath("glow")));
    ASSERT_TRUE(e.Begin());
    EXPECT_NE(Device().GetState().Effect(), 0u);
    e.End();
    // Restore unloads the effect, but Begin loads it again, and the float set afterwards reads
    // back from the effect now on the device.
    ASSERT_TRUE(Engine().Restore());
    EXPECT_FALSE(e.IsLoaded());
    ASSERT_TRUE(e.Begin());
    e.SetFloat("strength", 0.5f);
    float v = 0;
    EXPECT_TRUE(Device().GetEffectFloat(Device().GetState().Effect(), "strength", v));
    EXPECT_FLOAT_EQ(v, 0.5f);

    Effect missing;
    // A base name with no file fails both Load and Begin and logs once.
    EXPECT_FALSE(missing.Load(FilesPath("none")));
    EXPECT_FALSE(missing.Begin());
    EXPECT_EQ(ErrorCount("D3DXCreateEffectFromFile failed:Effect.cpp "), 1);
}

TEST_F(D3DEngineTest, DrawLogGoesBesideTheDebugLog)
{
    // Each call adds one line to debug/drawdebug.txt under the log folder.
    Engine().DrawLog("batch of 12 quads");
    Engine().DrawLog("second line");
    EXPECT_EQ(m_logDir.Read("debug/drawdebug.txt"), "batch of 12 quads\nsecond line\n");
}

TEST_F(D3DEngineTest, ADrawLogThatIsALinkOrAFifoIsRefusedOnceAndDrawingGoesOn)
{
    const std::string path = m_logDir.File("debug/drawdebug.txt");
    for (HostileLogPlace::Form form : HostileLogPlace::kForms) {
        SCOPED_TRACE(HostileLogPlace::Name(form));
        // Release makes the next DrawLog open the file afresh, so each hostile form is met at
        // open. The file must stay untouched, and "Log refused" must appear on stderr exactly
        // once: first and last find agree and are not npos.
        Engine().Release(); // the draw log follows the next start
        HostileLogPlace hostile;
        hostile.Make(path, form);
        testing::internal::CaptureStderr();
        Engine().DrawLog("batch \x1b[2J");
        Engine().DrawLog("second line");
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(hostile.Untouched());
        EXPECT_EQ(terminal.find("Log refused"), terminal.rfind("Log refused")) << terminal;
        EXPECT_NE(terminal.find("Log refused"), std::string::npos) << terminal;
        std::filesystem::remove_all(path);
    }
    Engine().Release();
    Engine().DrawLog("batch \x1b[2J");
    // Once the path is a plain file again, the escape byte is written as a readable marker instead
    // of raw.
    EXPECT_EQ(m_logDir.Read("debug/drawdebug.txt"), "batch <control character 27>[2J\n");
}

TEST_F(D3DEngineTest, AnOversizedBackdropIsRefusedWithOneLine)
{
    // A PNG signature and a header claiming 16000 x 16000 pixels.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0\0\0\0\0", 33);
    // The header alone is enough for the load to refuse before reading pixels. One newline in the
    // error log shows the refusal is a single line.
    m_files.Write("backdrop_huge.png", png);
    EXPECT_FALSE(Engine().LoadTextureFile(FilesPath(), "backdrop_huge.png"));
    EXPECT_EQ(ErrorCount("Error creating texture:[" + FilesPath("backdrop_huge.png") + "]"), 1);
    EXPECT_EQ(ErrorCount("\n"), 1);
}
