/*
 * Pools particle emitter groups by name so that a finished effect can be restarted instead of
 * rebuilt. One function-local pool owns every group through `all`, while `active` and `spare` hold
 * raw pointers into it: groups in play and finished groups waiting for reuse. AcquireEmmiterGroup
 * restarts a spare of the same name or makes a new group. ReleaseFinishedEmmiterGroups hands
 * groups with no active emitter to Release, which keeps them as spares or frees them past the
 * caps. A freed group is deleted inside its own Release, so nothing may touch it afterwards.
 */
#include "battle/GUI_ParticleEmmiterGroup.h"

#include <algorithm>
#include <vector>

#include "battle/GUI_Map.h"
#include "battle/GUI_ParticleEmmiter.h"
#include "engine/GInstanceList.h"

namespace {

struct GroupPool {
    std::vector<std::unique_ptr<GUI_ParticleEmmiterGroup>> all;
    GInstanceList<GUI_ParticleEmmiterGroup> active;
    GInstanceList<GUI_ParticleEmmiterGroup> spare;
    bool reuse = true;
};

GroupPool& Pool()
{
    static GroupPool pool;
    return pool;
}

} // namespace

GUI_ParticleEmmiterGroup::GUI_ParticleEmmiterGroup(const std::string& groupName)
    : name(groupName)
{
    layer = 2;
    minZoom = 0.0f;
    maxZoom = 0.0f;
    lodAlpha = 1.0f;
}

GUI_ParticleEmmiterGroup::~GUI_ParticleEmmiterGroup() = default;

// Takes ownership either way: the first empty slot keeps the emitter and links it to this group;
// with every slot taken it is deleted and false returned, so the caller must not use it after a
// false.
bool GUI_ParticleEmmiterGroup::AddEmmiter(GUI_ParticleEmmiter* emitter)
{
    for (auto& slot : emitters) {
        if (!slot) {
            slot.reset(emitter);
            emitter->group = this;
            return true;
        }
    }
    delete emitter;
    return false;
}

bool GUI_ParticleEmmiterGroup::IsEmpty() const
{
    return std::none_of(std::begin(emitters), std::end(emitters), [](const auto& e) { return e != nullptr; });
}

// A hidden group (off screen within visibleCheckRadius, or outside the zoom window) still updates
// its emitters so that their particles age and end. The `active` flag set here is what
// ReleaseFinishedEmmiterGroups reads.
void GUI_ParticleEmmiterGroup::Draw()
{
    bool visible = true;
    if (visibleCheckRadius > 0.0f && GUI_Map::GetInstance().IsOffScreen(centreX, centreY, visibleCheckRadius))
        visible = false;
    // The zoom window: a maximum of 0 means none.
    if (ZoomScale < minZoom || (maxZoom > 0.0f && ZoomScale > maxZoom))
        visible = false;
    else if (visible && (minZoom > 0.0f || maxZoom > 0.0f))
        UpdateLodAlpha();
    active = 0;
    for (auto& emitter : emitters) {
        if (!emitter)
            continue;
        if (visible) {
            // The level-of-detail fade applies only when a zoom window is set; otherwise full
            // alpha, so a stale lodAlpha never dims the group.
            emitter->alphaScale = (minZoom > 0.0f || maxZoom > 0.0f) ? lodAlpha : 1.0f;
            emitter->Draw();
        } else {
            emitter->Update();
        }
        if (emitter->IsActive())
            active = 1;
    }
}

void GUI_ParticleEmmiterGroup::Restart(float x, float y, float biasX, float biasY)
{
    centreX = x;
    centreY = y;
    for (auto& emitter : emitters)
        if (emitter)
            emitter->Restart(x, y, biasX, biasY);
    active = 1;
    GroupPool& pool = Pool();
    pool.spare.Remove(this);
    pool.active.Add(this);
}

void GUI_ParticleEmmiterGroup::Release()
{
    GroupPool& pool = Pool();
    pool.active.Remove(this);
    if (parent)
        parent->RemoveFromParent(this);
    // Already a spare: adding it again would list it twice.
    if (pool.spare.Contains(this))
        return;
    // A group is kept while the spare list is under its cap, or while its name has fewer spares
    // than the per-config count; it is freed only when both limits are reached.
    if (static_cast<int>(pool.spare.size()) < kMaxSpareGroups ||
        CountSpareEmmiterGroups(name, kSparesKeptPerConfig) < kSparesKeptPerConfig) {
        pool.spare.Add(this);
        return;
    }
    // A climax of many deaths leaves far more finished groups than later
    // explosions take up: past the cap they are freed, not hoarded.
    auto it = std::find_if(pool.all.begin(), pool.all.end(), [this](const auto& g) { return g.get() == this; });
    if (it == pool.all.end())
        return;
    // Swapping with the back makes removal constant time; `all` keeps no order.
    std::swap(*it, pool.all.back());
    pool.all.pop_back(); // deletes this: nothing may follow
}

GUI_ParticleEmmiterGroup* AcquireEmmiterGroup(const std::string& name, float x, float y, float biasX, float biasY)
{
    GroupPool& pool = Pool();
    if (pool.reuse) {
        // The first spare with a matching name is reused; it moves from spare to active in
        // Restart.
        for (GUI_ParticleEmmiterGroup* group : pool.spare) {
            if (group->GetName() == name) {
                group->Restart(x, y, biasX, biasY);
                return group;
            }
        }
    }
    // A new group has no emitters yet; the caller adds them with AddEmmiter.
    pool.all.push_back(std::make_unique<GUI_ParticleEmmiterGroup>(name));
    GUI_ParticleEmmiterGroup* group = pool.all.back().get();
    group->centreX = x;
    group->centreY = y;
    pool.active.Add(group);
    return group;
}

void ReleaseFinishedEmmiterGroups()
{
    GroupPool& pool = Pool();
    // Release edits the active list: walk a copy of the finished ones.
    std::vector<GUI_ParticleEmmiterGroup*> finished;
    for (GUI_ParticleEmmiterGroup* group : pool.active)
        if (!group->IsActive())
            finished.push_back(group);
    for (GUI_ParticleEmmiterGroup* group : finished)
        group->Release();
}

void DrawOrphanEmmiterGroups()
{
    for (GUI_ParticleEmmiterGroup* group : Pool().active)
        if (!group->GetParent())
            group->Draw();
}

// Stops counting at atMost, so the result is the number of matching spares capped at atMost; an
// atMost of zero or less gives 0.
int CountSpareEmmiterGroups(const std::string& name, int atMost)
{
    int count = 0;
    for (const GUI_ParticleEmmiterGroup* group : Pool().spare)
        if (count >= atMost || (group->GetName() == name && ++count >= atMost))
            break;
    return count;
}

int CountActiveEmmiterGroups()
{
    return static_cast<int>(Pool().active.size());
}

int CountAllEmmiterGroups()
{
    return static_cast<int>(Pool().all.size());
}

// Each group's object plus each of its emitters with their particle blocks; `emitters`, when
// given, receives the emitter count.
size_t EmmiterGroupMemoryBytes(size_t* emitters)
{
    size_t bytes = 0, count = 0;
    for (const auto& group : Pool().all) {
        bytes += sizeof(GUI_ParticleEmmiterGroup);
        for (int i = 0; i < GUI_ParticleEmmiterGroup::kSlots; ++i)
            if (const GUI_ParticleEmmiter* emitter = group->GetEmmiter(i)) {
                bytes += emitter->GetMemoryBytes();
                ++count;
            }
    }
    if (emitters)
        *emitters = count;
    return bytes;
}

void SetEmmiterGroupReuse(bool on)
{
    Pool().reuse = on;
}

bool IsEmmiterGroupReuseOn()
{
    return Pool().reuse;
}

// Release edits the active list, so a copy is walked; spares stay pooled.
void ClearEmmiterGroupLists()
{
    GroupPool& pool = Pool();
    std::vector<GUI_ParticleEmmiterGroup*> active = pool.active.Items();
    for (GUI_ParticleEmmiterGroup* group : active)
        group->Release();
    pool.active.Clear();
}

void DeleteAllEmmiterGroups()
{
    GroupPool& pool = Pool();
    // The lists are emptied before `all` destroys the groups, so they hold no pointers to freed
    // groups; reuse is switched back on.
    pool.active.Clear();
    pool.spare.Clear();
    pool.all.clear();
    pool.reuse = true;
}
