#pragma once
#include <cstdint>
#include <memory>

// How often something that windows show (the running campaign, a ship's
// orders) has changed. Its owner notes every change; a window that shows it
// follows the count (GUI_WindowBase::FollowChanges) and is told once
// (OnSubjectChanged) before it is next updated, drawn, clicked or given a
// key, however the change was made. Windows hold a weak token, never the
// count: once its owner is gone they hear nothing more.
class GChangeCount {
public:
    GChangeCount() = default;
    GChangeCount(const GChangeCount&) = delete;
    GChangeCount& operator=(const GChangeCount&) = delete;

    void Note() noexcept { ++*m_count; }
    uint64_t Get() const noexcept { return *m_count; }
    std::weak_ptr<const uint64_t> Token() const { return m_count; }

private:
    std::shared_ptr<uint64_t> m_count = std::make_shared<uint64_t>(0);
};
