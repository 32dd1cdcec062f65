#pragma once
#include "sim/SIM_ChallengeReportSink.h"

#include <memory>
#include <string>
#include <vector>

class OnlineJob;

// Sends a challenge battle's attempt and victory to the game's server beside
// the frame: a battle never waits for the network, and without a server
// nothing is tried. What the server counted is counted in the local list as
// well (TakeCounted), so the challenge's row shows the fight without a
// refresh. Main thread only.
class ChallengeServerReports : public SIM_ChallengeReportSink {
public:
    static ChallengeServerReports& GetInstance();
    void ReportAttempt(const std::string& challengeId) override;
    void ReportVictory(const std::string& challengeId) override;

    // Counts every report the server has taken since the last call in the
    // challenge list (SIM_ChallengeDatabase::CountFight) and lets go of the
    // finished ones. True when a record changed. The list screen calls it
    // before it takes in a refreshed list, so a list fetched after the
    // server counted a fight never counts it twice.
    bool TakeCounted();
    // Reports still waiting for the server's answer.
    size_t GetPendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        std::shared_ptr<OnlineJob> job;
        std::string challengeId;
        bool won = false;
    };
    void Send(const std::string& challengeId, bool won);

    std::vector<Pending> m_pending;
};
