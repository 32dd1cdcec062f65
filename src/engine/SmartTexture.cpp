/*
 * Keeps a texture named by a string tied to the engine's current handle for that name. Every
 * instance joins a process-wide registry when it is constructed and leaves it when destroyed, so
 * RefreshAll, InvalidateAll and ForgetHandleEverywhere can reach all of them. Invalidate drops the
 * handle and marks a named instance stale, and the next GetHandle or Bind looks the name up again.
 */
#include "engine/GInstanceList.h"
#include "engine/SmartTexture.h"

#include "engine/D3DEngine.h"

#include <algorithm>
#include <vector>

namespace {
GInstanceList<SmartTexture>& Registry()
{
    // Never destroyed: statics holding instances may outlive it at exit.
    static auto* list = new GInstanceList<SmartTexture>();
    return *list;
}
} // namespace

SmartTexture::SmartTexture()
{
    Registry().Add(this);
}

SmartTexture::SmartTexture(const std::string& name) : SmartTexture()
{
    SetName(name);
}

SmartTexture::SmartTexture(const SmartTexture& other)
    : m_name(other.m_name), m_texture(other.m_texture), m_stale(other.m_stale)
{
    Registry().Add(this);
}

// Assignment leaves the registry alone, since this instance joined it in its own constructor.
SmartTexture& SmartTexture::operator=(const SmartTexture& other)
{
    m_name = other.m_name;
    m_texture = other.m_texture;
    m_stale = other.m_stale;
    return *this;
}

SmartTexture::~SmartTexture()
{
    Registry().Remove(this);
}

void SmartTexture::SetName(const std::string& name)
{
    m_name = name;
    Resolve();
}

void SmartTexture::Resolve()
{
    m_stale = false;
    // An empty name never reaches the engine's lookup and resolves to handle 0.
    m_texture = m_name.empty() ? 0 : D3DEngine::GetInstance().FindTexture(m_name);
}

TextureHandle SmartTexture::GetHandle()
{
    if (m_stale)
        Resolve();
    return m_texture;
}

void SmartTexture::Bind()
{
    D3DEngine& engine = D3DEngine::GetInstance();
    TextureHandle t = GetHandle();
    if (t) {
        engine.SetTexture(t);
    } else {
        engine.SetTexture(0);
        engine.ClearTextureCache();
    }
}

void SmartTexture::Refresh()
{
    Resolve();
}

void SmartTexture::Invalidate()
{
    m_texture = 0;
    // An unnamed instance is never marked stale, so GetHandle keeps returning 0 without a lookup.
    m_stale = !m_name.empty();
}

void SmartTexture::ForgetHandle(TextureHandle handle)
{
    // A zero handle matches nothing, so instances still holding 0 are left as they are.
    if (handle && m_texture == handle)
        Invalidate();
}

void SmartTexture::RefreshAll()
{
    for (SmartTexture* t : Registry())
        t->Refresh();
}

void SmartTexture::InvalidateAll()
{
    for (SmartTexture* t : Registry())
        t->Invalidate();
}

void SmartTexture::ForgetHandleEverywhere(TextureHandle handle)
{
    for (SmartTexture* t : Registry())
        t->ForgetHandle(handle);
}
