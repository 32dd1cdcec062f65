/*
 * Keeps every constructed unlockable in one process-wide list, so RefreshAll can recompute each
 * item's locked flag at once. The locked state comes from an installed query when there is one.
 * Otherwise it comes from the high-score unlock record, but only once the user folder exists. With
 * neither, a lockable item ends up locked. Init must get a non-null owner.
 */
#include "sim/SIM_Unlockable.h"

#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GInstanceList.h"
#include "sim/SIM_HighScores.h"

#include <algorithm>

namespace {
GInstanceList<SIM_Unlockable>& AllUnlockables()
{
    static GInstanceList<SIM_Unlockable> list;
    return list;
}

SIM_Unlockable::UnlockedQuery& Query()
{
    static SIM_Unlockable::UnlockedQuery query;
    return query;
}
} // namespace

SIM_Unlockable::SIM_Unlockable()
{
    AllUnlockables().Add(this);
}

SIM_Unlockable::~SIM_Unlockable()
{
    AllUnlockables().Remove(this);
}

void SIM_Unlockable::Init(const std::string& name, int kind, const void* owner)
{
    QLM_ASSERT(owner != nullptr);
    m_name = name;
    m_kind = kind;
    m_owner = owner;
}

void SIM_Unlockable::RefreshLocked()
{
    // Items that are not lockable keep whatever locked flag they already hold.
    if (!m_lockable)
        return;
    const UnlockedQuery& query = Query();
    bool unlocked = false;
    // An installed query replaces the high-score lookup entirely.
    if (query)
        unlocked = query(m_name);
    else if (APP_UserFolders::GetInstance().IsCreated()) // never touch a user folder that was not set up
        unlocked = SIM_HighScores::GetInstance().IsUnlocked(m_name);
    m_locked = !unlocked;
}

const std::vector<SIM_Unlockable*>& SIM_Unlockable::GetList()
{
    return AllUnlockables().Items();
}

void SIM_Unlockable::RefreshAll()
{
    for (SIM_Unlockable* u : AllUnlockables())
        u->RefreshLocked();
}

void SIM_Unlockable::SetUnlockedQuery(UnlockedQuery query)
{
    Query() = std::move(query);
}
