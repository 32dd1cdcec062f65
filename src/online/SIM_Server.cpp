/*
 * Builds the game's requests to its web server: each method forms a script path with
 * percent-encoded query values, opens a link on the client (a test's own or the game's), downloads
 * or posts, and closes the link. Short answers go through FetchAnswer into a numbered temporary
 * file that is read and then removed, and ReadAnswer picks out their response and message lines.
 * AskTrue and AddChallenge keep the message under m_answerMutex for GetLastMessage to hand out.
 * Files that other code reads (challenges, lists, news, scores, thumbnails) are downloaded to
 * their place under the user folder; a challenge goes first into a side file and is checked before
 * it is renamed into place. The player's name and id come from SetIdentity when set, else from the
 * stored name file and the usage-metrics id.
 */
#include "online/SIM_Server.h"

#include "app/Game.h"

#include "engine/GDebugLog.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "engine/TextHelpers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <signal.h>
#include <unistd.h>
#include "engine/APP_UserFolders.h"
#include "engine/GFileHelpers.h"
#include "engine/GHttpClient.h"
#include "engine/GSafeFile.h"
#include "engine/GSystem.h"
#include "engine/StrFormat.h"
#include "sim/SIM_ChallengeFile.h"
#include "app/APP_UsageMetrics.h"
#include "online/SIM_ChallengeDatabase.h"
#include "sim/SIM_Options.h"
#include "engine/GHashTable.h"

#include <vector>

#include <filesystem>

namespace {
std::string Enc(const std::string& text)
{
    return PercentEncode(text);
}

// Downloads a path into target through a private file beside it, so that
// only a whole answer replaces what target held.
bool DownloadReplacing(GHttpClient& client, const std::string& target, const std::string& path,
                       GHttpClient::Kind kind, long* answered = nullptr)
{
    // A target with no slash gets no folder made. Otherwise its folder is created before the link
    // opens.
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos)
        EnsureDirectoryExists(target.substr(0, slash));
    // When no link opens, the download is not tried and CloseLink is not called.
    if (!client.OpenLink()) {
        LOG_DEBUG("Error - GetInternet()->OpenLink() failed");
        return false;
    }
    const bool ok = client.DownloadToFile(target, path, kind, answered);
    // The link is closed on both outcomes. answered, when given, carries the client's status back
    // to callers such as DownloadNews.
    client.CloseLink();
    return ok;
}
} // namespace

SIM_Server& SIM_Server::GetInstance()
{
    // Built once, on first use, with no client of its own, so its requests go through the game's
    // GetInternet client.
    static SIM_Server instance;
    return instance;
}

SIM_Server::SIM_Server(GHttpClient* client) : m_client(client)
{
}

std::string SIM_Server::GetUserFolder() const
{
    // The game's path is looked up on each call rather than kept.
    return m_userFolder.empty() ? Game::GetInstance().GetUserPath(Game::USER) : m_userFolder;
}

bool SIM_Server::HasUserName() const
{
    // The name file is read each time the question is asked; no name is cached here.
    return !StoredUserName().empty();
}

const char* SIM_Server::PostNeedsNameReason() const
{
    return HasUserName() ? nullptr : "ONLINE_POST_NO_NAME";
}

std::string SIM_Server::StoredUserName() const
{
    const std::string path = GetUserFolder() + "/web/qlmcdu";
    std::string text;
    // A folder, FIFO or device in the file's place is refused (and told) by
    // the reader without being waited on.
    if (!ReadWholeFile(path, text, kMaxSettingsFileBytes))
        return std::string();
    std::string note;
    const std::string name = TakeUserName(text, &note);
    // The name is written alone, so anything after it was not the game's: the
    // name still serves, and the line says what was taken. What was left out
    // is kept aside before a new name is written over it. Read whenever the
    // name is asked for: told once a run.
    if (note.empty())
        return name;
    // There are two forms of the line: one for when nothing usable came before the cut, and one
    // naming the name kept and its length.
    const std::string line = name.empty() ? StrFormat("%s: %s, no online name", path.c_str(), note.c_str())
                                          : StrFormat("%s: %s; the online name taken is \"%s\" (%zu characters)",
                                                      path.c_str(), note.c_str(), name.c_str(), name.size());
    // Empty text has no content to show as damaged, so it goes to the plain error log. Any other
    // text is reported against its path.
    if (text.empty())
        LOG_ERROR_ONCE(line);
    else
        LOG_DAMAGED_ONCE(path, line);
    return name;
}

std::string SIM_Server::TakeUserName(const std::string& text, std::string* note)
{
    // The first line: it ends at a line end, and a NUL or any other control
    // character ends it too, since it could not travel in a request or a
    // challenge file.
    size_t end = 0;
    // Walks to the first control character or to kMaxStoredUserName, whichever comes first. For
    // "Ann\nBob", end stops at 3, giving "Ann" and a note of 4 bytes left out.
    while (end < text.size() && end < kMaxStoredUserName) {
        if (IsControlCharacter(static_cast<unsigned char>(text[end])))
            break;
        ++end;
    }
    if (note) {
        note->clear();
        // An empty file gets a note too, so StoredUserName tells it once instead of returning an
        // empty name silently.
        if (text.empty()) {
            *note = "empty (damaged)";
        } else if (end < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[end]);
            const size_t rest = text.size() - end;
            // The cap and a control character can meet: when end equals kMaxStoredUserName, a
            // control byte there is told as that byte, and only a printable one is told as a cut.
            // 300 letters give 255 kept and "45 more cut off".
            if (end == kMaxStoredUserName && !IsControlCharacter(c))
                *note = StrFormat("longer than %zu characters (%zu more cut off)", kMaxStoredUserName, rest);
            else if (c == '\n' || c == '\r')
                *note = StrFormat("a line end after the name (%zu bytes from it on left out)", rest);
            else
                *note = StrFormat("%s after the name (%zu bytes from it on left out)", ControlCharacterName(c).c_str(),
                                  rest);
        }
    }
    // Every byte before end is kept as it stands, spaces included; only control characters and the
    // cap end the name.
    return text.substr(0, end);
}

std::string SIM_Server::GetUserName() const
{
    // A name the campaign set for its requests wins over the stored one.
    if (!m_userName.empty())
        return m_userName;
    // Without a set name the stored file is read again; its note reaches the log at most once per
    // run.
    return StoredUserName();
}

bool SIM_Server::SaveUserName(const std::string& name) const
{
    // The web folder is made first so the atomic write has a place for its file. Only the write's
    // result is returned.
    EnsureDirectoryExists(GetUserFolder() + "/web");
    return WriteFileAtomically(GetUserFolder() + "/web/qlmcdu", name);
}

bool SIM_Server::IsUsableUserName(const std::string& name)
{
    // Sizes count bytes, so the 128 limit applies to bytes, not to characters.
    return !name.empty() && name.size() <= kMaxUserName;
}

bool SIM_Server::IsOnline()
{
    return Client().IsOnline();
}

bool SIM_Server::GetSurvivalScores(const std::string& mapName, const std::string& userId)
{
    // When offline, no request is built and the high-score file is left as it was.
    if (!Client().IsOnline())
        return false;
    const std::string path = "/quillomar/server/getsurvivalscores.php?&username=" + PercentEncode(GetUserName()) +
                             "&id=" + PercentEncode(userId) + "&map=" + PercentEncode(mapName);
    return DownloadReplacing(Client(), GetHighScoresPath(), path, GHttpClient::Kind::SCORES);
}

GHttpClient& SIM_Server::Client()
{
    // A client given at construction wins; the game's shared one is used only when none was given.
    return m_client ? *m_client : GetInternet();
}

bool SIM_Server::PostMetrics(const std::string& metricsFile, const std::string& installId)
{
    GHttpClient& client = Client();
    // Posts open with OpenPostLink rather than OpenLink. If it fails, nothing is sent and no link
    // is closed.
    if (!client.OpenPostLink())
        return false;
    bool ok = client.PostFile(kMetricsPath, metricsFile, installId, kMetricsTimeoutMs);
    client.CloseLink();
    if (!ok)
        LOG_DEBUG("SIM_SERVER: metrics upload failed");
    return ok;
}

bool SIM_Server::Request(const std::string& path, bool wantTrue, const char* what)
{
    if (!Client().IsOnline()) {
        LOG_DEBUG(std::string("SIM_SERVER: no server, not sent: ") + what);
        return false;
    }
    std::string answer;
    // Without wantTrue no answer text is asked for, so FetchAnswer only downloads and drops the
    // file. Success then means only that the answer came.
    bool ok = FetchAnswer(path, wantTrue ? &answer : nullptr);
    // With wantTrue, a whole answer is not enough: its response value must equal "true".
    if (wantTrue)
        ok = ok && ReadResponse(answer) == "true";
    if (!ok)
        LOG_DEBUG(std::string("SIM_SERVER: not taken: ") + what);
    return ok;
}

bool SIM_Server::RateChallenge(const std::string& challengeId, int difficulty, int enjoyment)
{
    // The player's online name and id are sent once online play keeps them.
    return AskTrue(StrFormat("/quillomar/server/ratechallenge.php?&rater=%s&username=%s&qlmid=%s&dif=%d&enj=%d",
                             PercentEncode(GetUserId()).c_str(), PercentEncode(GetUserName()).c_str(),
                             PercentEncode(challengeId).c_str(), difficulty, enjoyment),
                   "rating");
}

bool SIM_Server::SendMessage(const std::string& recipient, const std::string& text)
{
    // Request without wantTrue: true once the server's answer arrived, whatever it says.
    return Request(StrFormat("/quillomar/server/sendmessage.php?&user=%s&id=%s&msgto=%s&msg=%s",
                             PercentEncode(GetUserName()).c_str(), PercentEncode(GetUserId()).c_str(),
                             PercentEncode(recipient).c_str(), PercentEncode(text).c_str()),
                   false, "message");
}

// --- Campaign opponents -----------------------------------------------------

void SIM_Server::SetIdentity(const std::string& userName, const std::string& installId)
{
    // Both values stay until set again. An empty value lets GetUserName and GetUserId fall back to
    // the stored name and the usage-metrics id.
    m_userName = userName;
    m_installId = installId;
}

std::string SIM_Server::CampaignListPath()
{
    // Before the user folders exist there is no list path, and GetCampaignOpponentList returns
    // false.
    if (!APP_UserFolders::GetInstance().IsCreated())
        return std::string();
    return APP_UserFolders::GetInstance().Get(APP_UserFolders::USER) + "/web/camp_chall.txt";
}

bool SIM_Server::GetCampaignOpponentList(const std::string& race, int minCost, int maxCost)
{
    const std::string target = CampaignListPath();
    if (target.empty())
        return false;
    EnsureDirectoryExists(target.substr(0, target.rfind('/')));
    GHttpClient& client = Client();
    // If the link does not open, false is returned before any request, and CloseLink is not
    // called.
    if (!client.OpenLink())
        return false;
    const std::string path =
        StrFormat("/quillomar/server/qlm_campaign_getopponentlist.php?&username=%s&id=%s&playerrace=%s&mincost=%d"
                  "&maxcost=%d",
                  PercentEncode(GetUserName()).c_str(), PercentEncode(GetUserId()).c_str(), PercentEncode(race).c_str(),
                  minCost, maxCost);
    const bool ok = client.DownloadToFile(target, path, GHttpClient::Kind::OPPONENTS);
    client.CloseLink();
    return ok;
}

bool SIM_Server::DownloadChallenge(const std::string& challengeId, std::string* why)
{
    // Where the reader looks, unless a test gave a folder of its own.
    const std::string target = m_userFolder.empty() ? SIM_ChallengeFile::ChallengePath(challengeId)
                                                    : ChallengePathIn(m_userFolder, challengeId);
    // An empty target means the id was refused as a file name, so no path is formed from it.
    if (target.empty()) {
        if (why)
            *why = "its id is no file name";
        return false;
    }
    EnsureDirectoryExists(target.substr(0, target.rfind('/')));
    GHttpClient& client = Client();
    // This download opens its connection with OpenDirect, not OpenLink. A failure is reported as
    // no connection, and nothing is written.
    if (!client.OpenDirect()) {
        LOG_DEBUG("SIM_SERVER: Internet Connect Failed");
        if (why)
            *why = "no connection to the server";
        return false;
    }
    // Into a file of its own first: only a whole answer whose header reads
    // becomes the challenge the game treats as on disk.
    const std::string part = target + kDownloadSuffix;
    const std::string path = "/quillomar/server/challenges/" + challengeId + ".qlm";
    long answered = 0;
    std::string reason;
    // answered receives the HTTP status and stays 0 when no answer came. The code below uses that
    // to tell a missing answer from a refused one.
    const bool downloaded = client.DownloadToFile(part, path, GHttpClient::Kind::CHALLENGE, &answered);
    client.CloseLink();
    std::string bytes;
    std::vector<std::string> packages;
    std::string broken;
    // The checks run in order, and the first that fails sets reason. The file replaces target only
    // when it downloaded, reads within kMaxFileBytes, parses into packages, and GSafeFile allows
    // the replacement.
    if (!downloaded)
        // The client has told why (too large, not written) where it knew.
        reason = answered == 200 ? "the server's answer was not taken whole"
                                 : StrFormat("the server answered %ld", answered);
    else if (!ReadFileBytes(part, bytes, SIM_ChallengeFile::kMaxFileBytes))
        reason = "the downloaded file cannot be read";
    else if (!SIM_ChallengeFile::ReadPackages(bytes, packages, &broken))
        reason = StrFormat("it is no challenge file (%zu bytes; its %s)", bytes.size(), broken.c_str());
    else if (std::string kept = GSafeFile::ReasonNotToReplace(target); !kept.empty())
        reason = "the file there is not replaced, " + kept;
    else if (std::rename(part.c_str(), target.c_str()) != 0)
        reason = std::string("it cannot be put in place, ") + std::strerror(errno);
    // Runs on every path. After a successful rename nothing is left under this name; after a
    // failure it drops the side file, and target keeps its earlier contents.
    std::remove(part.c_str());
    if (reason.empty())
        return true;
    // A status of 0 means no answer at all. The specific reason is replaced by a general one, and
    // only the debug log hears of it.
    if (answered == 0) {
        LOG_DEBUG("SIM_SERVER: Download QLM file failed, no answer");
        reason = "the server did not answer";
    } else if (!why) {
        LOG_ERROR(StrFormat("SIM_SERVER: Download QLM file failed, %s into %s: %s", path.c_str(), target.c_str(),
                            reason.c_str()));
    }
    if (why)
        *why = reason;
    return false;
}

std::string SIM_Server::ChallengePathIn(const std::string& userFolder, const std::string& challengeId)
{
    // The id becomes part of a path, so an id IsSafeChallengeId rejects yields an empty path,
    // which callers treat as a failure.
    if (!SIM_ChallengeFile::IsSafeChallengeId(challengeId))
        return std::string();
    return userFolder + "/web/challenges/" + challengeId + ".qlm";
}

std::string SIM_Server::MakeTempFileName()
{
    // The mutex and the counter are shared by every caller in the process, so two threads never
    // draw the same number.
    static std::mutex mutex;
    static unsigned counter = 0;
    std::lock_guard<std::mutex> lock(mutex);
    // Before the user folder exists (tools, tests) the system's temporary folder serves.
    std::string folder;
    if (APP_UserFolders::GetInstance().IsCreated()) {
        folder = APP_UserFolders::GetInstance().Get(APP_UserFolders::USER) + "/web";
        EnsureDirectoryExists(folder);
    } else {
        std::error_code ec;
        folder = std::filesystem::temp_directory_path(ec).string();
        // With no temporary folder the name is empty, and FetchAnswer then fails before any
        // request.
        if (ec || folder.empty())
            return std::string();
    }
    // Process id plus counter keeps names apart across processes and calls: process 4321's third
    // call gives "tmp4321_2.html".
    return StrFormat("%s/tmp%d_%u.html", folder.c_str(), static_cast<int>(getpid()), counter++);
}

bool SIM_Server::IsDownloadLeftover(const std::string& path)
{
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    const std::string folder = p.parent_path().filename().string();
    const std::string above = p.parent_path().parent_path().filename().string();
    // In web/challenges, the leftovers are the server list awaiting a merge and
    // "<id>.qlm.download" files whose id is safe and not empty.
    if (folder == "challenges" && above == "web") {
        const std::string challenge = std::string(".qlm") + kDownloadSuffix;
        return name == std::string(SIM_ChallengeDatabase::kListFile) + SIM_ChallengeDatabase::kServerSuffix ||
               (name.size() > challenge.size() && name.ends_with(challenge) &&
                SIM_ChallengeFile::IsSafeChallengeId(name.substr(0, name.size() - challenge.size())));
    }
    // Any other leftover must sit directly in a "web" folder.
    if (folder != "web")
        return false;
    // MakeTempFileName's names: one of a game still running is its answer.
    int pid = 0;
    unsigned count = 0;
    int used = 0;
    // %n records how much sscanf consumed, so trailing text fails the match. Formatting the parsed
    // values again must give back the same name, which rejects "tmp012_3.html" or "tmp+12_3.html"
    // even though sscanf accepts them. A pid of 0 or less is refused, because kill would then
    // address process groups.
    if (std::sscanf(name.c_str(), "tmp%d_%u.html%n", &pid, &count, &used) != 2 ||
        static_cast<size_t>(used) != name.size() || pid <= 0 || name != StrFormat("tmp%d_%u.html", pid, count))
        return false;
    // Signal 0 only checks that the process exists. The file counts as a leftover only when no
    // such process exists (ESRCH). A live process, or one kill may not signal, keeps its file.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

std::string SIM_Server::ReadResponse(const std::string& answer)
{
    std::string response, message;
    // The message half of the answer is read and dropped.
    ReadAnswer(answer, response, message);
    return response;
}

void SIM_Server::ReadAnswer(const std::string& answer, std::string& response, std::string& message)
{
    GHttpClient::ReadAnswer(answer, response, message);
}

bool SIM_Server::FetchAnswer(const std::string& path, std::string* answer, GHttpClient::Kind kind)
{
    // Without a temporary name no request is made.
    const std::string temp = MakeTempFileName();
    if (temp.empty())
        return false;
    GHttpClient& client = Client();
    // If the link does not open, false is returned before DownloadToFile is called.
    if (!client.OpenLink())
        return false;
    const bool ok = client.DownloadToFile(temp, path, kind);
    client.CloseLink();
    // The file is read only after a successful download, and only when the caller wants its text.
    // With answer null, a whole answer alone counts as success.
    const bool read = ok && (!answer || ReadWholeFile(temp, *answer));
    // The file is removed whether or not it was read, so answer files do not pile up in web.
    std::remove(temp.c_str());
    return read;
}

bool SIM_Server::GetNewCampaignChallengeId(std::string& id)
{
    std::string answer;
    if (!FetchAnswer(StrFormat("/quillomar/server/qlm_campaign_getnewchallengeid.php?&user=%s&id=%s",
                               PercentEncode(GetUserName()).c_str(), PercentEncode(GetUserId()).c_str()),
                     &answer))
        return false;
    const std::string value = ReadResponse(answer);
    // A missing value, "false" or a value unfit for a path leaves id untouched.
    if (value.empty() || value == "false" || !SIM_ChallengeFile::IsSafeChallengeId(value))
        return false;
    id = value;
    return true;
}

bool SIM_Server::AddCampaignChallenge(const std::string& challengeId)
{
    // Only the arrival of a whole answer is checked; its response is never read.
    return FetchAnswer(StrFormat("/quillomar/server/qlm_campaign_addcampaignchallenge.php?&username=%s&id=%s&qlm=%s",
                                 PercentEncode(GetUserName()).c_str(), PercentEncode(GetUserId()).c_str(),
                                 PercentEncode(challengeId).c_str()),
                       nullptr);
}

bool SIM_Server::PostChallenge(const std::string& localFile, const std::string& tag)
{
    GHttpClient& client = Client();
    if (!client.OpenPostLink())
        return false;
    const bool ok = client.PostFile("/quillomar/server/postchallenge.php", localFile, tag);
    client.CloseLink();
    return ok;
}

// --- Challenges, messages, scores -------------------------------------------

std::string SIM_Server::GetUserId() const
{
    // As with the name, an id given to SetIdentity wins.
    return m_installId.empty() ? APP_UsageMetrics::GetInstance().GetId() : m_installId;
}

std::string SIM_Server::GetRequestParam() const
{
    // Read under m_answerMutex, the same lock AddChallenge and AskTrue take when they write.
    std::lock_guard<std::mutex> lock(m_answerMutex);
    return m_newChallengeId;
}

std::string SIM_Server::GetLastMessage() const
{
    std::lock_guard<std::mutex> lock(m_answerMutex);
    return m_lastMessage;
}

bool SIM_Server::AskTrue(const std::string& path, const char* what)
{
    if (!Client().IsOnline()) {
        LOG_DEBUG(std::string("SIM_SERVER: no server, not sent: ") + what);
        return false;
    }
    std::string answer, response, message;
    // The answer is parsed even when the fetch failed, in which case it is empty. A message is
    // kept only from an answer that came, and an empty message leaves the last one as it was.
    const bool came = FetchAnswer(path, &answer);
    ReadAnswer(answer, response, message);
    if (came && !message.empty()) {
        std::lock_guard<std::mutex> lock(m_answerMutex);
        m_lastMessage = message;
    }
    const bool ok = came && response == "true";
    if (!ok)
        LOG_DEBUG(std::string("SIM_SERVER: not taken: ") + what);
    return ok;
}


bool SIM_Server::GetChallengeList(const std::string& target)
{
    if (!Client().IsOnline())
        return false;
    return DownloadReplacing(Client(), target, kChallengeListPath, GHttpClient::Kind::LIST);
}

bool SIM_Server::GetChallengeHistory(const std::string& challengeId, std::string& text)
{
    // text is cleared first, so an offline call leaves the caller's buffer empty rather than
    // holding an earlier history.
    text.clear();
    if (!Client().IsOnline())
        return false;
    return FetchAnswer("/quillomar/server/getchallengehistory.php?&qlmid=" + Enc(challengeId), &text,
                       GHttpClient::Kind::HISTORY);
}

bool SIM_Server::AddChallenge(const std::string& receiver, const std::string& taunt, const std::string& map,
                              const std::string& parentId)
{
    const std::string race = SIM_Options::GetInstance().GetRaceName();
    const std::string path =
        StrFormat("/quillomar/server/addchal136.php?&sen=%s&use=%s&rec=%s&tau=%s&map=%s&race=%s&parent=%s",
                  Enc(GetUserId()).c_str(), Enc(GetUserName()).c_str(), Enc(receiver).c_str(), Enc(taunt).c_str(),
                  Enc(map).c_str(), Enc(race).c_str(), Enc(parentId).c_str());
    // When offline, the request is never sent, and the last message becomes the no-server string.
    if (!Client().IsOnline()) {
        std::lock_guard<std::mutex> lock(m_answerMutex);
        m_lastMessage = GetString("ONLINE_NO_SERVER");
        return false;
    }
    std::string answer, response, message;
    // Without a whole answer, the no-answer string replaces the last message.
    if (!FetchAnswer(path, &answer)) {
        std::lock_guard<std::mutex> lock(m_answerMutex);
        m_lastMessage = GetString("ONLINE_NO_ANSWER");
        return false;
    }
    ReadAnswer(answer, response, message);
    std::lock_guard<std::mutex> lock(m_answerMutex);
    // The server's message, when it sent one, is kept whether or not the challenge was taken.
    if (!message.empty())
        m_lastMessage = message;
    // The id names files here and on the server: an empty or odd one is no id.
    if (response == "false" || !SIM_ChallengeFile::IsSafeChallengeId(response)) {
        LOG_DEBUG("Failed to post challenge");
        // A refusal with no message still leaves the player a message to read.
        if (message.empty())
            m_lastMessage = GetString("ONLINE_NO_ANSWER");
        return false;
    }
    // Only an accepted id replaces the one GetRequestParam hands out.
    m_newChallengeId = response;
    return true;
}

bool SIM_Server::DeleteChallenge(const std::string& challengeId)
{
    return AskTrue(StrFormat("/quillomar/server/delete_challenge.php?&userid=%s&username=%s&qlmid=%s",
                             Enc(GetUserId()).c_str(), Enc(GetUserName()).c_str(), Enc(challengeId).c_str()),
                   "delete challenge");
}

bool SIM_Server::ReportChallengeVictory(const std::string& challengeId)
{
    return AskTrue(StrFormat("/quillomar/server/challenge_victory.php?&userid=%s&username=%s&qlmid=%s",
                             Enc(GetUserId()).c_str(), Enc(GetUserName()).c_str(), Enc(challengeId).c_str()),
                   "challenge victory");
}

bool SIM_Server::ReportChallengeAttempt(const std::string& challengeId)
{
    return AskTrue(StrFormat("/quillomar/server/challenge_attempt.php?&userid=%s&username=%s&qlmid=%s",
                             Enc(GetUserId()).c_str(), Enc(GetUserName()).c_str(), Enc(challengeId).c_str()),
                   "challenge attempt");
}

bool SIM_Server::SetUserName(const std::string& name)
{
    // These checks match IsUsableUserName, so a name it refuses is logged and never sent.
    if (name.empty()) {
        LOG_ERROR("SIM_SERVER: Attempt to apply blank username");
        return false;
    }
    if (name.size() > kMaxUserName) {
        LOG_ERROR("SIM_SERVER: Attempt to register username > 128 characters");
        return false;
    }
    return AskTrue(StrFormat("/quillomar/server/setusername.php?&id=%s&username=%s", Enc(GetUserId()).c_str(),
                             Enc(name).c_str()),
                   "user name");
}

bool SIM_Server::GetLatestPatch(int version)
{
    return AskTrue(StrFormat("/quillomar/server/getlatestpatch.php?&id=%s&username=%s&version=%d",
                             Enc(GetUserId()).c_str(), Enc(GetUserName()).c_str(), version),
                   "latest patch");
}

bool SIM_Server::DownloadNews(const std::string& target)
{
    if (!Client().IsOnline())
        return false;
    long answered = 0;
    // Any failure other than a 404 returns false. A 404 writes an empty target, which then reads
    // as no news.
    if (DownloadReplacing(Client(), target, "/quillomar/server/news.txt", GHttpClient::Kind::NEWS, &answered))
        return true;
    // A server without a news file has no news today: an answer, not a failure.
    return answered == 404 && WriteFileAtomically(target, "");
}

bool SIM_Server::AddSurvivalScore(int score, const std::string& map, const std::string& race)
{
    // The check value is the score XORed with kScoreCheckKey: a score of 100 sends c=1479 (0x64 ^
    // 0x5A3 = 0x5C7).
    return AskTrue(StrFormat("/quillomar/server/add_survival_score.php?&userid=%s&username=%s&m=%s&r=%s&s=%d,&c=%d",
                             Enc(GetUserId()).c_str(), Enc(GetUserName()).c_str(), Enc(map).c_str(),
                             Enc(race).c_str(), score, score ^ kScoreCheckKey),
                   "survival score");
}

bool SIM_Server::BlockMessageSender(const std::string& sender)
{
    // Request without wantTrue: true once a whole answer came, whatever the server decided.
    return Request(StrFormat("/quillomar/server/blockmessage.php?&user=%s&id=%s&blockuser=%s",
                             Enc(GetUserName()).c_str(), Enc(GetUserId()).c_str(), Enc(sender).c_str()),
                   false, "block sender");
}

bool SIM_Server::DeleteMessage(int messageId)
{
    // As with BlockMessageSender, success means only that the request was answered.
    return Request(StrFormat("/quillomar/server/deletemessage.php?&user=%s&id=%s&msgid=%d", Enc(GetUserName()).c_str(),
                             Enc(GetUserId()).c_str(), messageId),
                   false, "delete message");
}

bool SIM_Server::GetMyMessages(int lastMessageId, const std::string& target)
{
    // When offline, false is returned without touching target. Otherwise the answer for
    // lastMessageId replaces target through DownloadReplacing.
    return Client().IsOnline() &&
           DownloadReplacing(Client(), target,
                             StrFormat("/quillomar/server/getmymessages.php?&username=%s&id=%s&lastmessageid=%d",
                                       Enc(GetUserName()).c_str(), Enc(GetUserId()).c_str(), lastMessageId),
                             GHttpClient::Kind::MESSAGES);
}

std::string SIM_Server::ThumbnailPath(const std::string& userFolder, const std::string& challengeId)
{
    if (!SIM_ChallengeFile::IsSafeChallengeId(challengeId))
        return std::string();
    return userFolder + "/web/challengedata/" + challengeId + ".jpg";
}

bool SIM_Server::DownloadThumbnail(const std::string& challengeId)
{
    const std::string target = ThumbnailPath(GetUserFolder(), challengeId);
    if (target.empty())
        return false;
    EnsureDirectoryExists(target.substr(0, target.rfind('/')));
    GHttpClient& client = Client();
    // When offline, or when no post link opens, false is returned with nothing written. IsOnline
    // is asked before the link is opened.
    if (!client.IsOnline() || !client.OpenPostLink()) {
        LOG_DEBUG("SIM_SERVER: Internet Connect Failed");
        return false;
    }
    const std::string path = "/quillomar/server/thumbnails/" + challengeId + ".jpg";
    // UrlExists is asked first, so a challenge without a thumbnail downloads nothing. Both calls
    // run on the one open link, which is closed after either outcome.
    const bool ok = client.UrlExists(path) && client.DownloadToFile(target, path, GHttpClient::Kind::THUMBNAIL);
    client.CloseLink();
    return ok;
}

bool SIM_Server::PostThumbnail(const std::string& localFile, const std::string& tag)
{
    GHttpClient& client = Client();
    if (!client.OpenPostLink())
        return false;
    // Same shape as PostChallenge, sent to the thumbnail script.
    const bool ok = client.PostFile("/quillomar/server/postthumbnail.php", localFile, tag);
    client.CloseLink();
    return ok;
}
