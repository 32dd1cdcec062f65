/*
 * Wraps one shader effect that is created lazily from a file through the engine's graphics device.
 * Load records the file and clears any earlier failure, and EnsureLoaded makes the handle on first
 * need; Begin, SetFloat and End then bind the effect, set a parameter and unbind it. Every
 * instance joins a process-wide registry, so ReleaseAll can drop every handle and failure mark,
 * and each effect loads again on its next use.
 */
#include "engine/Effect.h"

#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "engine/GSafeFile.h"
#include "engine/StrFormat.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {
// Upper bound on the fragment text read when deciding m_coversQuad.
constexpr size_t kMaxShaderBytes = 1024 * 1024;

GInstanceList<Effect>& Registry()
{
    // Never destroyed: statics holding instances may outlive it at exit.
    static auto* list = new GInstanceList<Effect>();
    return *list;
}
} // namespace

Effect::Effect()
{
    Registry().Add(this);
}

Effect::~Effect()
{
    Release();
    Registry().Remove(this);
}

bool Effect::Load(const std::string& fileName)
{
    // Drops any handle from an earlier file first, so a reload never leaves the old effect alive.
    Release();
    m_fileName = fileName;
    m_failed = false;
    return EnsureLoaded();
}

bool Effect::EnsureLoaded()
{
    if (m_handle)
        return true;
    // A file that failed once is not retried every frame.
    if (m_failed || m_fileName.empty())
        return false;
    IGraphicsDevice* device = D3DEngine::GetInstance().GetDevice();
    // Without shader support the plain path draws; that is no broken file.
    if (!device || !device->SupportsShaders())
        return false;
    m_handle = device->LoadEffect(m_fileName);
    if (!m_handle) {
        m_failed = true;
        LOG_ERROR_ONCE("D3DXCreateEffectFromFile failed");
        LOG_DEBUG(StrFormat("%s: %s", m_fileName.c_str(), device->GetLastError().c_str()));
        return false;
    }
    std::string fragment;
    std::error_code ec;
    // True only when no ".vert" file sits beside the effect, the ".frag" reads within 1 MiB, and
    // its text never contains "discard".
    m_coversQuad = !std::filesystem::exists(m_fileName + ".vert", ec) &&
                   ReadWholeFile(m_fileName + ".frag", fragment, kMaxShaderBytes) &&
                   fragment.find("discard") == std::string::npos;
    return true;
}

bool Effect::Begin()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    if (!engine.HasShaders() || !engine.GetDevice())
        return false;
    if (!EnsureLoaded()) {
        LOG_ERROR_ONCE("Shder Effect faield to find technique");
        return false;
    }
    engine.UseEffect(m_handle);
    return true;
}

void Effect::End()
{
    D3DEngine::GetInstance().UseEffect(0);
}

void Effect::SetFloat(const char* name, float value)
{
    D3DEngine& engine = D3DEngine::GetInstance();
    if (!engine.HasShaders() || !name || !EnsureLoaded())
        return;
    engine.GetDevice()->SetEffectFloat(m_handle, name, value);
}

void Effect::Release()
{
    if (m_handle) {
        if (IGraphicsDevice* device = D3DEngine::GetInstance().GetDevice())
            device->DestroyEffect(m_handle);
        m_handle = 0;
    }
}

void Effect::ReleaseAll()
{
    for (Effect* e : Registry()) {
        e->Release();
        // Clearing the mark lets a file that failed before be tried again after a release of every
        // effect.
        e->m_failed = false;
    }
}
