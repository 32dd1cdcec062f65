/*
 * Owns one graphics device and a cache of its state: blend mode, stage-0 texture, flat colour,
 * sampler and effect. The cached state decides whether a draw may join QuadRunBatch or must go
 * straight to the device. Textures are looked up by exact name in m_textures, then searched for in
 * the registered folders and loaded. A name that fails is remembered, so repeated misses touch
 * neither the disk nor the log. A frame runs ClearAndBeginScene, the drawing, EndScene, then Flip.
 * Release drops the device and everything made on it, while Restore drops the resources but keeps
 * the device and resets its state.
 */
#include "engine/D3DEngine.h"

#include "engine/CTexturedSprite.h"
#include "engine/Effect.h"
#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/GSafeFile.h"
#include "engine/GTexture9.h"
#include "engine/GVertexBuffer.h"
#include "engine/QuadRunBatch.h"
#include "engine/SmartTexture.h"
#include "engine/TextLayoutRecorder.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "engine/TextureAtlas.h"
#include "engine/VisibleBoxes.h"
#include "platform/DdsImage.h"
#include "platform/ImageEncode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace {

// SaveTextureToFile reads only the render target registered under this name.
constexpr const char* kScreenshotSource = "rt_offscreen2";
constexpr int kMaxFolderDepth = 16; // guards against symlink loops

// Only position and colour vary; the other vertex fields are fixed as shown, so these vertices
// carry no texture coordinates.
ScreenVertex MakeVertex(float x, float y, uint32_t colour)
{
    return ScreenVertex{x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
}

// Steady clock in milliseconds: only differences between two calls mean anything.
double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string LowerExtension(const std::string& name)
{
    // Everything from the last dot on, lower-cased: "Sky.DDS" gives ".dds", and a name without a
    // dot gives an empty string.
    size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// A name is a file name, never a path into another folder.
bool IsPlainFileName(const std::string& name)
{
    // With no separator and neither dot entry, folder + "/" + name stays one entry inside folder.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// Depth first, each folder before its subfolders. The given folder is added whether or not it
// exists. A folder at depth 16 is added but not entered, so at most 17 levels are taken.
void AddFolderTree(std::vector<std::string>& folders, const std::string& folder, int depth)
{
    folders.push_back(folder);
    if (depth >= kMaxFolderDepth)
        return;
    GFileList subs(false);
    subs.FindFolders(folder + "/*");
    for (const std::string& sub : subs.names) {
        // Names starting with a dot are skipped, which covers "." and "..".
        if (sub.empty() || sub[0] == '.')
            continue;
        AddFolderTree(folders, folder + "/" + sub, depth + 1);
    }
}
} // namespace

// The function-local static is built once. Storing its address lets GetInstance return without
// calling here again.
D3DEngine& D3DEngine::Make()
{
    static D3DEngine instance;
    s_instance = &instance;
    return instance;
}

D3DEngine::~D3DEngine()
{
    // Other singletons may already be gone here: only our own resources.
    m_textures.clear();
    m_device.reset();
    if (m_drawLog)
        fclose(m_drawLog);
}

bool D3DEngine::Init(int width, int height, bool windowed)
{
    // With no factory registered there is no way to make a device.
    if (!m_factory)
        return false;
    LOG_DEBUG("Initialising 3D Engine");
    std::unique_ptr<IGraphicsDevice> device = m_factory(width, height, windowed);
    if (!device) {
        LOG_ERROR("CreateDevice failed again");
        return false;
    }
    return Init(std::move(device), windowed);
}

// Any existing device goes through a full Release first, which drops textures, the atlas and the
// draw log.
bool D3DEngine::Init(std::unique_ptr<IGraphicsDevice> device, bool windowed)
{
    if (!device)
        return false;
    if (m_device)
        Release();
    m_device = std::move(device);
    LOG_DEBUG(StrFormat("About to Create 3D Device with width: %d and height : %d", m_device->GetBackBufferWidth(),
                        m_device->GetBackBufferHeight()));
    CheckCaps();
    // The screen size comes from the device's back buffer, not from the width and height that were
    // asked for.
    m_screenWidth = m_device->GetBackBufferWidth();
    m_screenHeight = m_device->GetBackBufferHeight();
    m_sceneOpen = false;
    m_windowed = windowed;
    SetDefaultRenderStates();
    LOG_DEBUG("Finished initialising 3D Engine");
    return true;
}

void D3DEngine::CheckCaps()
{
    LOG_DEBUG("Checking For Shader Support");
    m_shaders = m_device && m_device->SupportsShaders();
    LOG_DEBUG(m_shaders ? "hal_caps.PixelShaderVersion >= D3DPS_VERSION(2, 0)"
                        : "hal_caps.PixelShaderVersion < D3DPS_VERSION(2, 0)");
}

// Each device call is paired with the cached field it matches, so the caches and the device agree
// afterwards. m_effect is not touched here.
void D3DEngine::SetDefaultRenderStates()
{
    if (!m_device)
        return;
    m_device->SetAlphaTest(true);
    m_device->SetFlatColour(false);
    m_flatColour = false;
    m_device->SetTexture(0, 0);
    m_currentTexture = 0;
    m_device->SetSampler(0, TextureFilter::Linear, TextureAddress::Clamp);
    m_plainSamplerOff = false;
    m_device->SetSampler(1, TextureFilter::Linear, TextureAddress::Clamp);
    m_device->SetAlphaBlend(true);
    m_device->SetBlendMode(BlendMode::Normal);
    m_additive = 0;
}

void D3DEngine::ClearAndBeginScene(bool clear)
{
    if (!m_device) {
        LogResult("Begin Scene");
        return;
    }
    m_sceneOpen = true;
    // The flag and the device must agree, or a frame that ended additive would
    // draw the next one additive while the flag claims normal.
    m_additive = 0;
    m_device->SetBlendMode(BlendMode::Normal);
    // Skipping the clear only marks it pending; EndScene drops a pending clear that was never
    // needed.
    m_clearPending = !clear;
    if (clear)
        m_device->Clear(0xFF000000u);
}

void D3DEngine::ClearPendingBackBuffer()
{
    // The flag is cleared before the clear itself, so a scene clears at most once.
    if (!m_clearPending || !m_device)
        return;
    m_clearPending = false;
    m_device->Clear(0xFF000000u);
}

void D3DEngine::EndScene()
{
    // The frame rate comes from the time between consecutive EndScene calls: 16 ms apart gives
    // 62.5.
    if (m_frameTiming) {
        double now = NowMs();
        if (now > m_lastEndMs)
            m_fps = static_cast<float>(1000.0 / (now - m_lastEndMs));
        m_lastEndMs = now;
    }
    // An EndScene without an open scene is logged through LogResult.
    if (!m_sceneOpen)
        LogResult("End Scene");
    m_sceneOpen = false;
    m_clearPending = false;
}

void D3DEngine::Flip()
{
    if (!m_device) {
        LogResult("Flip");
        return;
    }
    // The hook and the screenshot both run before Present, so each sees the finished frame.
    if (m_beforePresent)
        m_beforePresent();
    if (m_screenshotPending) {
        // The flag is cleared before saving, so a failed save is not tried again at the next Flip.
        m_screenshotPending = false;
        SaveScreenshot(m_screenshotFile);
    }
    m_device->Present();
}

void D3DEngine::RequestScreenshot(const std::string& file)
{
    m_screenshotFile = file;
    m_screenshotPending = true;
}

void D3DEngine::SetAdditiveBlend()
{
    // No call goes out when the mode is already set. Without a device the cached mode stays as it
    // was.
    if (m_additive == 1 || !m_device)
        return;
    // While changes are deferred only the cache moves; ApplyState sends the mode later.
    if (!m_deferState)
        m_device->SetBlendMode(BlendMode::Additive);
    m_additive = 1;
}

void D3DEngine::SetPremultipliedBlend()
{
    if (m_additive == 2 || !m_device)
        return;
    if (!m_deferState)
        m_device->SetBlendMode(BlendMode::Premultiplied);
    m_additive = 2;
}

void D3DEngine::SetNormalBlend()
{
    if (m_additive == 0 || !m_device)
        return;
    if (!m_deferState)
        m_device->SetBlendMode(BlendMode::Normal);
    m_additive = 0;
}

void D3DEngine::SetFlatColour(bool on)
{
    if (!m_device)
        return;
    // Each device state change here comes after QuadRunBatch::BeforeDirectDraw, as every direct
    // draw in this file does.
    QuadRunBatch::BeforeDirectDraw();
    m_device->SetFlatColour(on);
    m_flatColour = on;
}

void D3DEngine::SetSampler(int stage, TextureFilter filter, TextureAddress address)
{
    if (!m_device)
        return;
    QuadRunBatch::BeforeDirectDraw();
    m_device->SetSampler(stage, filter, address);
    // Only stage 0 feeds IsPlainState. Any filter other than Linear, or any address other than
    // Clamp, takes a quad out of the batch.
    if (stage == 0)
        m_plainSamplerOff = filter != TextureFilter::Linear || address != TextureAddress::Clamp;
}

void D3DEngine::UseEffect(EffectHandle effect)
{
    if (!m_device)
        return;
    QuadRunBatch::BeforeDirectDraw();
    m_device->SetEffect(effect);
    m_effect = effect;
}

void D3DEngine::SetDeferStateChanges(bool on)
{
    m_deferState = on;
    // Ending deferral puts the noted texture and blend on the device at once.
    if (!on)
        ApplyState();
}

void D3DEngine::ApplyState()
{
    // The device skips what it already has.
    if (!m_device)
        return;
    m_device->SetTexture(0, m_currentTexture);
    // Both values are sent whether or not they changed.
    m_device->SetBlendMode(m_additive == 2   ? BlendMode::Premultiplied
                           : m_additive == 1 ? BlendMode::Additive
                                             : BlendMode::Normal);
}

void D3DEngine::SetTexture(TextureHandle texture)
{
    // A handle equal to the cached one is skipped; ClearTextureCache forces the next bind.
    if (!m_device || texture == m_currentTexture)
        return;
    if (!m_deferState)
        m_device->SetTexture(0, texture);
    m_currentTexture = texture;
}

void D3DEngine::SetTextureByName(const std::string& name)
{
    TextureHandle t = FindTexture(name);
    if (!t)
        LOG_ERROR_ONCE(StrFormat("Failed to locate texture: %s", name.c_str()));
    // A missing name binds 0 rather than leaving the previous texture bound, and it is logged
    // once.
    SetTexture(t);
}

void D3DEngine::SetViewport(int left, int top, int right, int bottom)
{
    if (!m_device)
        return;
    QuadRunBatch::BeforeDirectDraw();
    m_device->SetViewport(left, top, right, bottom);
}

void D3DEngine::DrawUntextured(PrimitiveType type, const ScreenVertex* v, size_t count)
{
    if (!m_device)
        return;
    QuadRunBatch& batch = QuadRunBatch::Shared();
    // Filled rectangles and outlines join the interface's runs.
    if (batch.TakesDirectQuads() && IsPlainState()) {
        if (type == PrimitiveType::TriangleStrip && count == 4) {
            TextLayoutRecorder::NotePicture(v, count);
            batch.Add(0, IsAdditive(), v);
            return;
        }
        if (type == PrimitiveType::LineList) {
            TextLayoutRecorder::NotePicture(v, count, TextLayoutRecorder::Shapes::LINES);
            // Vertices are taken in pairs: with 5 vertices, lines start at 0 and 2, and vertex 4
            // is dropped.
            for (size_t i = 0; i + 2 <= count; i += 2)
                batch.AddLine(IsAdditive(), v + i);
            return;
        }
    }
    SetTexture(0);
    DrawPrimitives(type, v, count);
}

void D3DEngine::FillQuads(const ScreenVertex* quads, size_t count)
{
    // Fewer than four vertices make no quad.
    if (!m_device || count < 4)
        return;
    // The recorder and the direct draw take only whole quads: 10 vertices give 8.
    TextLayoutRecorder::NotePicture(quads, count - count % 4, TextLayoutRecorder::Shapes::QUADS);
    QuadRunBatch& batch = QuadRunBatch::Shared();
    if (batch.TakesDirectQuads() && IsPlainState()) {
        batch.AddFilled(IsAdditive(), quads, count);
        return;
    }
    SetTexture(0);
    QuadRunBatch::BeforeDirectDraw();
    m_device->DrawQuads(quads, count - count % 4);
}

void D3DEngine::DrawPrimitives(PrimitiveType type, const ScreenVertex* vertices, size_t count)
{
    if (!m_device)
        return;
    // Line lists are recorded as lines, triangle lists as triangles, and every other type as one
    // shape.
    TextLayoutRecorder::NotePicture(vertices, count,
                                    type == PrimitiveType::LineList       ? TextLayoutRecorder::Shapes::LINES
                                    : type == PrimitiveType::TriangleList ? TextLayoutRecorder::Shapes::TRIANGLES
                                                                          : TextLayoutRecorder::Shapes::ONE);
    QuadRunBatch::BeforeDirectDraw();
    m_device->DrawPrimitives(type, vertices, count);
}

void D3DEngine::FillRect(const GRect& rect, uint32_t colour)
{
    // Every corner moves by -0.5 on both axes: {10, 20, 30, 40} spans (9.5, 19.5) to (29.5, 39.5).
    float l = static_cast<float>(rect.left) - 0.5f, t = static_cast<float>(rect.top) - 0.5f;
    float r = static_cast<float>(rect.right) - 0.5f, b = static_cast<float>(rect.bottom) - 0.5f;
    // Top-left, top-right, bottom-left, bottom-right is the strip order that gives two triangles.
    const ScreenVertex v[4] = {MakeVertex(l, t, colour), MakeVertex(r, t, colour), MakeVertex(l, b, colour),
                               MakeVertex(r, b, colour)};
    DrawUntextured(PrimitiveType::TriangleStrip, v, 4);
}

void D3DEngine::DrawRectFrame(const GRect& rect, uint32_t colour)
{
    float l = static_cast<float>(rect.left) - 0.5f, t = static_cast<float>(rect.top) - 0.5f;
    float r = static_cast<float>(rect.right) - 0.5f, b = static_cast<float>(rect.bottom) - 0.5f;
    // Four separate segments: top, right, bottom, left.
    const ScreenVertex v[8] = {MakeVertex(l, t, colour), MakeVertex(r, t, colour), MakeVertex(r, t, colour),
                               MakeVertex(r, b, colour), MakeVertex(r, b, colour), MakeVertex(l, b, colour),
                               MakeVertex(l, b, colour), MakeVertex(l, t, colour)};
    DrawUntextured(PrimitiveType::LineList, v, 8);
}

void D3DEngine::DrawLine(float x1, float y1, float x2, float y2, uint32_t colour)
{
    const ScreenVertex v[2] = {MakeVertex(x1, y1, colour), MakeVertex(x2, y2, colour)};
    DrawUntextured(PrimitiveType::LineList, v, 2);
}

void D3DEngine::DrawThickLine(float x1, float y1, float x2, float y2, float width, uint32_t colour)
{
    float dx = x2 - x1, dy = y2 - y1;
    float len = std::sqrt(dx * dx + dy * dy);
    // The negated tests also reject NaN lengths and widths.
    if (!(len > 0.0f) || !(width > 0.0f))
        return; // no direction to widen along
    // Half the width goes to each side along the perpendicular. From (0,0) to (10,0) with width 4,
    // nx is 0 and ny is 2, giving corners (0,2), (0,-2), (10,2) and (10,-2).
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const ScreenVertex v[4] = {MakeVertex(x1 + nx, y1 + ny, colour), MakeVertex(x1 - nx, y1 - ny, colour),
                               MakeVertex(x2 + nx, y2 + ny, colour), MakeVertex(x2 - nx, y2 - ny, colour)};
    DrawUntextured(PrimitiveType::TriangleStrip, v, 4);
}

void D3DEngine::ReleaseResources()
{
    TextureAtlas::Shared().Release();
    m_textures.clear();
    // The missing-name set is emptied because a new device or folder may load those names. m_told
    // is kept, so failures stay logged once per run.
    m_notInFolders.clear();
    ForgetTexturedSprites();
    SmartTexture::InvalidateAll();
    GVertexBuffer::ReleaseAll();
    Effect::ReleaseAll();
    // Zeroing the cached effect and texture makes the next use issue a real bind.
    m_effect = 0;
    m_currentTexture = 0;
}

bool D3DEngine::Restore()
{
    // Resources go first, so a failed Restore still leaves nothing made on the old device.
    ReleaseResources();
    LOG_DEBUG("D3DEngine Restore called");
    if (!m_device) {
        LogResult("Restore");
        return false;
    }
    // Target 0 puts drawing back on the back buffer, whose size may have changed.
    m_device->SetRenderTarget(0);
    m_renderTarget = 0;
    m_screenWidth = m_device->GetBackBufferWidth();
    m_screenHeight = m_device->GetBackBufferHeight();
    m_sceneOpen = false;
    LOG_DEBUG("D3DEngine Restore worked ok");
    SetDefaultRenderStates();
    // The atlas's pages went with every other texture: its pictures load again now.
    TextureAtlas::Shared().Rebuild();
    return true;
}

void D3DEngine::Release()
{
    LOG_DEBUG("releasing D3D engine");
    ReleaseResources();
    // Unlike Restore, the atlas is cleared, not rebuilt, because no device is left to rebuild it
    // on.
    TextureAtlas::Shared().Clear();
    m_device.reset();
    m_sceneOpen = false;
    m_screenshotPending = false;
    // The next start may log to another folder: the draw log follows it there.
    if (m_drawLog) {
        fclose(m_drawLog);
        m_drawLog = nullptr;
    }
    m_drawLogRefused = false;
    LOG_DEBUG("D3D released");
}

void D3DEngine::LogResult(const std::string& context)
{
    std::string reason = m_device ? m_device->GetLastError() : std::string("no graphics device");
    // Each distinct message reaches the log once.
    LOG_ERROR_ONCE(reason.empty() ? context : context + ": " + reason);
}

void D3DEngine::DrawLog(const std::string& text)
{
    // The file opens on first use under the log folder's debug subfolder. Errors from creating the
    // folder are ignored. With no log folder yet it tries again on the next call, and a refusal
    // stops further tries.
    if (!m_drawLog && !m_drawLogRefused) {
        std::string folder = GDebugLog::GetInstance().GetFolder();
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder + "/debug", ec);
            m_drawLog = OpenLogFile(folder + "/debug/drawdebug.txt", false, &m_drawLogRefused);
        }
    }
    if (m_drawLog) {
        // Each line is flushed as written. Only this copy is escaped; the debug log gets the text
        // unchanged.
        fprintf(m_drawLog, "%s\n", EscapeControlCharacters(text).c_str());
        fflush(m_drawLog);
    }
    LOG_DEBUG(text);
}

void D3DEngine::EnumDisplayModes()
{
    m_displayModes.clear();
    // Without a provider the list stays empty.
    if (m_modeProvider)
        m_displayModes = m_modeProvider();
}

void D3DEngine::LoadTextureFolder(const std::string& folder)
{
    // Adds to the folders already registered. Earlier misses are forgotten because the new tree
    // may hold them.
    AddFolderTree(m_folders, folder, 0);
    m_notInFolders.clear();
}

void D3DEngine::ClearTextureFolders()
{
    m_folders.clear();
    m_notInFolders.clear();
}

GTexture9* D3DEngine::FindLoaded(const std::string& name) const
{
    // A linear search that returns the first exact match, render targets included.
    for (const auto& t : m_textures)
        if (t->GetName() == name)
            return t.get();
    return nullptr;
}

TextureHandle D3DEngine::FindTexture(const std::string& name)
{
    // A name already in the list is returned whether it is a picture or a render target.
    if (GTexture9* t = FindLoaded(name))
        return t->GetHandle();
    // Without a device (a headless battle, a tool) nothing is drawn, so a
    // texture is neither loaded nor missed.
    if (!m_device)
        return 0;
    if (!LoadTextureByName(name))
        return 0;
    GTexture9* t = FindLoaded(name);
    return t ? t->GetHandle() : 0;
}

bool D3DEngine::LoadTextureByName(const std::string& name)
{
    if (name.empty()) {
        LOG_ERROR("Attempt to create blank texture");
        return false;
    }
    if (m_notInFolders.count(name))
        return false;
    // Folders are tried in registration order. The first one holding a file of that name decides,
    // even when its load fails, and later folders are not tried.
    for (const std::string& folder : m_folders)
        if (FindFileInFolder(folder, name)) {
            if (FindLoaded(name))
                return true;
            // The file is there but would not load: told by LoadTextureFile.
            m_notInFolders.insert(name);
            return false;
        }
    m_notInFolders.insert(name);
    // The "missing " and "unreadable " prefixes keep the two kinds of failure apart in one set.
    if (m_told.insert("missing " + name).second)
        LOG_ERROR(StrFormat("Failed to create texture: %s ", name.c_str()));
    return false;
}

bool D3DEngine::FindFileInFolder(const std::string& folder, const std::string& name)
{
    if (!IsPlainFileName(name))
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder + "/" + name, ec))
        return false;
    LoadTextureFile(folder, name);
    return true;
}

bool D3DEngine::ReadTextureFile(const std::string& path, TextureData& data, std::string* error) const
{
    // The extension test ignores case. Other formats are capped at the device's largest texture
    // side, or at kMaxImageSide without a device.
    return LowerExtension(path) == ".dds"
               ? ReadDdsFile(path, data, error)
               : ReadImageFile(path, data, error, m_device ? m_device->GetMaxTextureSide() : kMaxImageSide);
}

bool D3DEngine::ReadTextureData(const std::string& name, TextureData& data) const
{
    // The same search as loading by name, so the file read is the one loaded.
    if (!IsPlainFileName(name))
        return false;
    // The missing-name set is not consulted, and no device is needed.
    for (const std::string& folder : m_folders) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder + "/" + name, ec))
            return ReadTextureFile(folder + "/" + name, data, nullptr);
    }
    return false;
}

std::vector<std::string> D3DEngine::GetLoadedTextureNames() const
{
    std::vector<std::string> names;
    // The list only grows at its end, so this is load order.
    for (const auto& t : m_textures)
        if (!t->IsRenderTarget())
            names.push_back(t->GetName());
    return names;
}

bool D3DEngine::LoadTextureFile(const std::string& folder, const std::string& name)
{
    std::string path = folder + "/" + name;
    TextureData data;
    std::string error;
    bool read = ReadTextureFile(path, data, &error);
    TextureHandle handle = (read && m_device) ? m_device->CreateTexture(data) : 0;
    if (!handle) {
        // The reader's reason comes first; only without one is the device asked for its last
        // error.
        if (error.empty() && m_device)
            error = m_device->GetLastError();
        // The error line keeps its fixed form; the reason goes to the debug log.
        if (m_told.insert("unreadable " + path).second) {
            LOG_ERROR(StrFormat("Error creating texture:[%s]", path.c_str()));
            LOG_DEBUG(error);
        }
        return false;
    }
    // The false marks a picture, as opposed to the true that CreateRenderTarget passes.
    m_textures.push_back(std::make_unique<GTexture9>(m_device.get(), handle, name, false));
    // Compressed pictures would have to be decoded: they count as neither
    // opaque nor trimmable.
    m_textures.back()->SetOpaque(VisibleBoxes::Shared().Note(handle, data).opaque);
    return true;
}

bool D3DEngine::IsTextureOpaque(const std::string& name) const
{
    const GTexture9* t = FindLoaded(name);
    return t && t->IsOpaque();
}

bool D3DEngine::GetTextureSize(const std::string& name, int& width, int& height)
{
    GTexture9* t = FindLoaded(name);
    if (!t)
        return false;
    width = t->GetWidth();
    height = t->GetHeight();
    return true;
}

bool D3DEngine::UnloadTexture(const std::string& name)
{
    // Only the first picture of that name is removed. The loop returns at once because erase
    // invalidates the iterator.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if ((*it)->GetName() != name || (*it)->IsRenderTarget())
            continue;
        const TextureHandle old = (*it)->GetHandle();
        m_textures.erase(it);
        // Sprites and smart textures drop the handle. The cache is reset so a later SetTexture
        // with an equal value is not skipped.
        SmartTexture::ForgetHandleEverywhere(old);
        CTexturedSprite::ForgetHandleEverywhere(old);
        if (m_currentTexture == old)
            m_currentTexture = 0;
        return true;
    }
    return false;
}

TextureHandle D3DEngine::CreateRenderTarget(int width, int height, const std::string& name)
{
    LOG_DEBUG(StrFormat("Initialising Render target of %d X %d %s", width, height, name.c_str()));
    if (!m_device || width <= 0 || height <= 0) {
        LOG_ERROR(StrFormat("Error creating texture:[%s]", name.c_str()));
        return 0;
    }
    // Re-creating a target under its name replaces it, so lookups never find the old one.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if ((*it)->GetName() == name) {
            TextureHandle old = (*it)->GetHandle();
            m_textures.erase(it);
            SmartTexture::ForgetHandleEverywhere(old);
            CTexturedSprite::ForgetHandleEverywhere(old);
            if (m_currentTexture == old)
                m_currentTexture = 0;
            break;
        }
    }
    TextureHandle handle = m_device->CreateRenderTarget(width, height);
    if (!handle) {
        LOG_ERROR(StrFormat("Error creating texture:[%s]", name.c_str()));
        LOG_DEBUG(m_device->GetLastError());
        return 0;
    }
    m_textures.push_back(std::make_unique<GTexture9>(m_device.get(), handle, name, true));
    return handle;
}

TextureHandle D3DEngine::FindRenderTarget(const std::string& name) const
{
    GTexture9* t = FindLoaded(name);
    // A picture holding the name gives 0.
    return (t && t->IsRenderTarget()) ? t->GetHandle() : 0;
}

bool D3DEngine::SetRenderTarget(const std::string& name)
{
    if (!m_device)
        return false;
    TextureHandle target = 0;
    // An empty name selects handle 0. An unknown name fails and leaves the current target as it
    // was.
    if (!name.empty()) {
        target = FindRenderTarget(name);
        if (!target) {
            LOG_ERROR_ONCE(StrFormat("Failed to locate texture: %s", name.c_str()));
            return false;
        }
    }
    return SetRenderTargetHandle(target);
}

bool D3DEngine::SetRenderTargetHandle(TextureHandle target)
{
    if (!m_device)
        return false;
    QuadRunBatch::BeforeDirectDraw();
    if (!m_device->SetRenderTarget(target))
        return false;
    // The recorded target changes only once the device has accepted it.
    m_renderTarget = target;
    return true;
}

bool D3DEngine::SaveTextureToFile(const std::string& file, const GRect* sourceRect)
{
    GTexture9* t = FindLoaded(kScreenshotSource);
    if (!t || !t->IsRenderTarget() || !m_device) {
        LOG_ERROR("Failed to find image texture for saving");
        return false;
    }
    QuadRunBatch::BeforeDirectDraw();
    GRect r{0, 0, t->GetWidth(), t->GetHeight()};
    if (sourceRect) {
        // Left and top are clamped into the texture, and right and bottom to at least left and
        // top. On 800x600, {-10, 50, 900, 40} becomes {0, 50, 800, 50}, which has no height and so
        // fails.
        r.left = std::clamp(sourceRect->left, 0, t->GetWidth());
        r.top = std::clamp(sourceRect->top, 0, t->GetHeight());
        r.right = std::clamp(sourceRect->right, r.left, t->GetWidth());
        r.bottom = std::clamp(sourceRect->bottom, r.top, t->GetHeight());
    }
    std::vector<uint8_t> rgba;
    std::string bytes;
    bool encoded = r.Width() > 0 && r.Height() > 0 &&
                   m_device->ReadPixels(t->GetHandle(), r.left, r.top, r.Width(), r.Height(), rgba) &&
                   EncodeImage(ImageFileType::Jpeg, r.Width(), r.Height(), rgba, bytes, 90);
    if (!encoded) {
        LOG_ERROR("Error saving image");
        return false;
    }
    return WriteFileAtomically(file, bytes);
}

bool D3DEngine::SaveScreenshot(const std::string& file)
{
    QuadRunBatch::BeforeDirectDraw();
    std::vector<uint8_t> rgba;
    int w = m_device ? m_device->GetBackBufferWidth() : 0;
    int h = m_device ? m_device->GetBackBufferHeight() : 0;
    // Handle 0 reads the back buffer at its full size. Flip calls this before Present.
    if (!m_device || !m_device->ReadPixels(0, 0, 0, w, h, rgba)) {
        LOG_ERROR("Error getting backbuffer");
        return false;
    }
    std::string bytes;
    if (!EncodeImage(ImageFileType::Bmp, w, h, rgba, bytes)) {
        LOG_ERROR("Error saving screenshot");
        return false;
    }
    return WriteFileAtomically(file, bytes);
}

void D3DEngine::RefreshSmartTextures()
{
    // These three only pass the call on, adding a debug line for the sprites.
    SmartTexture::RefreshAll();
}

void D3DEngine::ForgetTexturedSprites()
{
    LOG_DEBUG("forgetting textured sprites");
    CTexturedSprite::ForgetAll();
}

void D3DEngine::RefreshTexturedSprites()
{
    LOG_DEBUG("refreshing textured sprites");
    CTexturedSprite::RefreshAll();
}
