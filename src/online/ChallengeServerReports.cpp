#include "online/ChallengeServerReports.h"

#include "online/OnlineJob.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_Server.h"

#include <algorithm>

ChallengeServerReports& ChallengeServerReports::GetInstance()
{
    static ChallengeServerReports instance;
    return instance;
}

void ChallengeServerReports::ReportAttempt(const std::string& challengeId)
{
    Send(challengeId, false);
}

void ChallengeServerReports::ReportVictory(const std::string& challengeId)
{
    Send(challengeId, true);
}

void ChallengeServerReports::Send(const std::string& challengeId, bool won)
{
    std::shared_ptr<OnlineJob> job = OnlineJob::Start([challengeId, won](SIM_Server& server, std::string&) {
        return won ? server.ReportChallengeVictory(challengeId) : server.ReportChallengeAttempt(challengeId);
    });
    // Without a server the job has failed at once: nothing was counted.
    if (job && !job->IsDone())
        m_pending.push_back({std::move(job), challengeId, won});
}

bool ChallengeServerReports::TakeCounted()
{
    bool changed = false;
    // Each as soon as it is answered: a report held back behind a slower one
    // could meet a list that already counts it.
    for (Pending& p : m_pending) {
        if (!p.job->IsDone())
            continue;
        // Only what the server said it counted ("response,true").
        if (p.job->Succeeded())
            changed = SIM_ChallengeDatabase::GetInstance().CountFight(p.challengeId, p.won) || changed;
        p.job.reset();
    }
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [](const Pending& p) { return !p.job; }),
                    m_pending.end());
    return changed;
}
