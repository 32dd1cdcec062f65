/*
 * Serves the game's online requests for challenges, messages, names and scores over HTTP, backed
 * by plain files in one data folder. The constructor creates the folders and loads the challenge
 * list and rating totals into memory. Register binds each script name to a handler. Every handler
 * runs under m_mutex, logs the request, and answers with text lines plus optional response and
 * message lines. Challenge records and ratings are rewritten to disk after each change. Users,
 * messages, blocks, scores and histories are read from their files on every request. Files are
 * uploaded only for challenge ids already in the list.
 */
#include "ChallengeServer.h"

#include "engine/GFileHelpers.h"
#include "engine/GSafeFile.h"
#include "engine/GTokenizer.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_ChallengeRecord.h"
#include "sim/SIM_ChallengeFile.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {
// Returns a value stored under the key, or an empty string when the key is absent.
std::string Param(const std::multimap<std::string, std::string>& params, const char* key)
{
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// Answer texts are one value per line: nothing a player typed may start a new one.
std::string OneLine(std::string text)
{
    // Commas and quotes also become spaces, so a value cannot split into extra fields of a comma
    // line.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == ',' || c == '"')
            c = ' ';
    return text;
}

// Gives the UTC date with the year reduced to its last two digits. AddHistory and SendMessage
// print that year after a literal 20.
void Today(int& day, int& month, int& year)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&now, &tm);
    day = tm.tm_mday;
    month = tm.tm_mon + 1;
    year = tm.tm_year % 100;
}

// A missing or unreadable file reads as empty text, so every list starts empty.
std::string ReadText(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        text.clear();
    return text;
}

// Appends by rewriting the whole file through WriteFileAtomically. Every caller runs inside a
// handler holding m_mutex, so no other append can come between the read and the write.
void AppendLine(const std::string& path, const std::string& line)
{
    WriteFileAtomically(path, ReadText(path) + line + "\n");
}
} // namespace

// Creates the folder and its three subfolders before loading, so later writes have somewhere to
// go.
ChallengeServer::ChallengeServer(std::string dataFolder) : m_folder(std::move(dataFolder))
{
    for (const char* sub : {"", "/challenges", "/thumbnails", "/history"})
        EnsureDirectoryExists(m_folder + sub);
    LoadList();
}

ChallengeServer::~ChallengeServer() = default;

// The next id is one above the highest loaded id; an id that is not a number counts as 0 through
// atoi. Each ratings line holds an id, a count, the sum of difficulty ratings and the sum of
// enjoyment ratings. Lines with an empty id are dropped.
void ChallengeServer::LoadList()
{
    m_records = SIM_ChallengeDatabase::ParseRecords(ReadText(m_folder + "/challengelist.txt"),
                                                    m_folder + "/challengelist.txt");
    for (const auto& r : m_records)
        m_nextId = std::max(m_nextId, std::atoi(r->id.c_str()) + 1);
    std::istringstream in(ReadText(m_folder + "/ratings.txt"));
    for (std::string line; std::getline(in, line);) {
        GTokenizer t(line, ',');
        const std::string id = t.NextString();
        const double n = t.NextFloat(), d = t.NextFloat(), e = t.NextFloat();
        if (!id.empty())
            m_ratings[id] = {n, d, e};
    }
}

// Rewrites both files whole from memory, the ratings in the same four comma fields that LoadList
// reads.
void ChallengeServer::SaveList() const
{
    std::string text;
    for (const auto& r : m_records)
        text += r->ToLine();
    WriteFileAtomically(m_folder + "/challengelist.txt", text);
    std::string ratings;
    for (const auto& [id, v] : m_ratings)
        ratings += id + "," + std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "\n";
    WriteFileAtomically(m_folder + "/ratings.txt", ratings);
}

// Linear search by id. The pointer stays owned by m_records and is valid only until that record is
// erased.
SIM_ChallengeRecord* ChallengeServer::Find(const std::string& id) const
{
    for (const auto& r : m_records)
        if (r->id == id)
            return r.get();
    return nullptr;
}

// Reads users.txt afresh on each call. Lines are id,name, and the first matching id wins.
std::string ChallengeServer::NameOf(const std::string& userId) const
{
    std::istringstream in(ReadText(m_folder + "/users.txt"));
    for (std::string line; std::getline(in, line);) {
        GTokenizer t(line, ',');
        if (t.NextString() == userId)
            return t.NextString();
    }
    return std::string();
}

// Runs with m_mutex held. It keeps the line in memory for GetRequests and appends it to
// requests.log.
void ChallengeServer::Log(const std::string& line)
{
    m_requests.push_back(line);
    std::ofstream out(m_folder + "/requests.log", std::ios::app);
    out << line << "\n";
}

// Returns a copy taken under the lock, so the caller can read it while requests keep arriving.
std::vector<std::string> ChallengeServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void ChallengeServer::AddHistory(const std::string& id, const std::string& name, const std::string& outcome)
{
    int d, m, y;
    Today(d, m, y);
    char date[32];
    std::snprintf(date, sizeof date, "20%02d-%02d-%02d", y, m, d);
    // Adds one "##,date,name,outcome" line to the challenge's own history file.
    AppendLine(m_folder + "/history/" + id + ".txt", "##," + std::string(date) + "," + OneLine(name) + "," + outcome);
}

// Binds a GET script path to a handler. The delay in m_delayMs is slept before the lock is taken,
// so a waiting request does not hold up the others. The body comes first, followed by a response
// line and a message line when set. Only the message is flattened by OneLine.
void ChallengeServer::Route(httplib::Server& server, const std::string& script,
                            Answer (ChallengeServer::*handler)(const Params&))
{
    server.Get("/quillomar/server/" + script, [this, handler](const httplib::Request& req, httplib::Response& res) {
        if (const int delay = m_delayMs.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::lock_guard<std::mutex> lock(m_mutex);
        Log("GET " + req.target);
        const Answer a = (this->*handler)(req.params);
        std::string body = a.body;
        if (!a.response.empty())
            body += "response," + a.response + "\n";
        if (!a.message.empty())
            body += "message," + OneLine(a.message) + "\n";
        res.set_content(body, "text/plain");
    });
}

// The body must be longer than the tag and at most kMaxUpload bytes. The first kTagBytes bytes
// hold the id, cut at the first NUL, and the rest is the file: a tag of "12" padded with NULs is
// stored as challenges/12.qlm.
bool ChallengeServer::StoreUpload(const std::string& folder, const std::string& extension, const httplib::Request& req,
                                  std::string& tag)
{
    if (req.body.size() <= kTagBytes || req.body.size() > kMaxUpload)
        return false;
    tag.assign(req.body.data(), kTagBytes);
    // find returns npos when there is no NUL, so min keeps the whole tag.
    tag.resize(std::min(tag.find('\0'), tag.size()));
    // Only a challenge this server handed out may receive files.
    if (!SIM_ChallengeFile::IsSafeChallengeId(tag) || !Find(tag))
        return false;
    return WriteFileAtomically(m_folder + "/" + folder + "/" + tag + extension, req.body.substr(kTagBytes));
}

void ChallengeServer::Register(httplib::Server& server)
{
    Route(server, "getmychaldemo.php", &ChallengeServer::GetList);
    Route(server, "getchallengehistory.php", &ChallengeServer::GetHistory);
    Route(server, "addchal136.php", &ChallengeServer::AddChallenge);
    Route(server, "delete_challenge.php", &ChallengeServer::DeleteChallenge);
    Route(server, "challenge_victory.php", &ChallengeServer::Victory);
    Route(server, "challenge_attempt.php", &ChallengeServer::Attempt);
    Route(server, "ratechallenge.php", &ChallengeServer::Rate);
    Route(server, "setusername.php", &ChallengeServer::SetUserName);
    Route(server, "getlatestpatch.php", &ChallengeServer::LatestPatch);
    Route(server, "add_survival_score.php", &ChallengeServer::AddSurvivalScore);
    Route(server, "getsurvivalscores.php", &ChallengeServer::GetSurvivalScores);
    Route(server, "sendmessage.php", &ChallengeServer::SendMessage);
    Route(server, "blockmessage.php", &ChallengeServer::BlockMessage);
    Route(server, "deletemessage.php", &ChallengeServer::DeleteMessage);
    Route(server, "getmymessages.php", &ChallengeServer::GetMyMessages);
    Route(server, "qlm_campaign_getnewchallengeid.php", &ChallengeServer::NewCampaignId);
    Route(server, "qlm_campaign_addcampaignchallenge.php", &ChallengeServer::AddCampaignChallenge);
    Route(server, "qlm_campaign_getopponentlist.php", &ChallengeServer::CampaignOpponents);

    // Plain files: news, challenge files, thumbnails.
    server.Get(R"(/quillomar/server/(news\.txt|challenges/[A-Za-z0-9_-]{1,64}\.qlm|thumbnails/[A-Za-z0-9_-]{1,64}\.jpg))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard<std::mutex> lock(m_mutex);
                   Log("GET " + req.target);
                   std::string bytes;
                   // Served byte for byte: a challenge or a picture is no text.
                   if (!ReadFileBytes(m_folder + "/" + std::string(req.matches[1]), bytes)) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(bytes, "application/octet-stream");
               });

    // Uploads: a 32-byte tag (the challenge id) and the file.
    struct Upload {
        const char* script;
        const char* folder;
        const char* extension;
    };
    // An empty folder marks the metrics upload. It keeps only the latest body in metrics.txt and
    // needs no known id.
    for (Upload u : {Upload{"postchallenge.php", "challenges", ".qlm"}, Upload{"postthumbnail.php", "thumbnails", ".jpg"},
                     Upload{"postmetrics145.php", "", ""}}) {
        server.Post(std::string("/quillomar/server/") + u.script,
                    [this, u](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        std::string tag;
                        bool ok;
                        if (*u.folder) {
                            ok = StoreUpload(u.folder, u.extension, req, tag);
                        } else {
                            // Here the tag is only for the log, so a short body is read as far as
                            // it goes.
                            tag.assign(req.body.data(), std::min(req.body.size(), kTagBytes));
                            tag.resize(std::min(tag.find('\0'), tag.size()));
                            ok = req.body.size() > kTagBytes &&
                                 WriteFileAtomically(m_folder + "/metrics.txt", req.body.substr(kTagBytes));
                        }
                        // Every upload is logged with its tag and size, whether it was accepted or
                        // not.
                        Log("POST " + req.path + " " + tag + " " + std::to_string(req.body.size()));
                        // A rejected upload answers 400 with "response,false".
                        if (!ok)
                            res.status = 400;
                        res.set_content(ok ? "response,true\n" : "response,false\n", "text/plain");
                    });
    }
}

// Sends every record, not only the caller's, and reads no parameter.
ChallengeServer::Answer ChallengeServer::GetList(const Params&)
{
    Answer a;
    for (const auto& r : m_records)
        a.body += r->ToLine();
    return a;
}

ChallengeServer::Answer ChallengeServer::GetHistory(const Params& p)
{
    Answer a;
    const std::string id = Param(p, "qlmid");
    // An unsafe or missing id gives an empty body rather than an error.
    if (SIM_ChallengeFile::IsSafeChallengeId(id))
        a.body = ReadText(m_folder + "/history/" + id + ".txt");
    return a;
}

ChallengeServer::Answer ChallengeServer::AddChallenge(const Params& p)
{
    Answer a;
    auto r = std::make_unique<SIM_ChallengeRecord>();
    r->sender = Param(p, "use");
    r->receiver = Param(p, "rec");
    r->taunt = Param(p, "tau");
    r->map = Param(p, "map");
    r->race = Param(p, "race");
    r->parentId = Param(p, "parent");
    if (r->sender.empty() || r->receiver.empty()) {
        a.response = "false";
        a.message = r->sender.empty() ? "Choose an online name first" : "Name a receiver";
        return a;
    }
    if (!r->parentId.empty() && !Find(r->parentId)) {
        a.response = "false";
        a.message = "The answered challenge is unknown";
        return a;
    }
    Today(r->day, r->month, r->year);
    // Post-increment: the id is the counter's old value, and the counter never goes back, even
    // after deletes.
    r->id = std::to_string(m_nextId++);
    a.response = r->id;
    a.message = "Challenge " + r->id + " added";
    m_records.push_back(std::move(r));
    SaveList();
    return a;
}

ChallengeServer::Answer ChallengeServer::DeleteChallenge(const Params& p)
{
    Answer a;
    a.response = "false";
    const std::string id = Param(p, "qlmid"), name = Param(p, "username");
    for (size_t i = 0; i < m_records.size(); ++i) {
        SIM_ChallengeRecord& r = *m_records[i];
        if (r.id != id)
            continue;
        // Only a non-empty name equal to the sender or the receiver may delete.
        if (name.empty() || (name != r.sender && name != r.receiver)) {
            a.message = "Only its sender or receiver may delete a challenge";
            return a;
        }
        m_records.erase(m_records.begin() + static_cast<long>(i));
        // This is the file-removing remove from <cstdio>; its result is not checked.
        std::remove((m_folder + "/challenges/" + id + ".qlm").c_str());
        SaveList();
        a.response = "true";
        return a;
    }
    a.message = "No such challenge";
    return a;
}

// Shared by Victory and Attempt. The pointer to member picks which counter to raise, then a
// history line is added and the list is saved. An unknown id answers false and changes nothing.
ChallengeServer::Answer ChallengeServer::CountFight(const Params& p, int SIM_ChallengeRecord::*counter,
                                                   const char* outcome)
{
    Answer a;
    SIM_ChallengeRecord* r = Find(Param(p, "qlmid"));
    a.response = r ? "true" : "false";
    if (r) {
        ++(r->*counter);
        AddHistory(r->id, Param(p, "username"), outcome);
        SaveList();
    }
    return a;
}

ChallengeServer::Answer ChallengeServer::Victory(const Params& p)
{
    return CountFight(p, &SIM_ChallengeRecord::timesBeaten, "Victory");
}

ChallengeServer::Answer ChallengeServer::Attempt(const Params& p)
{
    return CountFight(p, &SIM_ChallengeRecord::attempts, "Attempt");
}

ChallengeServer::Answer ChallengeServer::Rate(const Params& p)
{
    Answer a;
    SIM_ChallengeRecord* r = Find(Param(p, "qlmid"));
    const int dif = std::atoi(Param(p, "dif").c_str()), enj = std::atoi(Param(p, "enj").c_str());
    // Both ratings must be 0 to 5, and atoi turns a missing value into 0, which is accepted.
    if (!r || dif < 0 || dif > 5 || enj < 0 || enj > 5) {
        a.response = "false";
        a.message = r ? "Ratings run from 0 to 5" : "No such challenge";
        return a;
    }
    std::vector<double>& v = m_ratings[r->id];
    // resize gives a new id three zeros and leaves loaded totals as they are.
    v.resize(3, 0.0);
    v[0] += 1;
    v[1] += dif;
    v[2] += enj;
    // The record shows the means of the totals: after difficulty ratings of 2 and 5 it shows 3.5.
    r->difficulty = static_cast<float>(v[1] / v[0]);
    r->rating = static_cast<float>(v[2] / v[0]);
    SaveList();
    a.response = "true";
    return a;
}

ChallengeServer::Answer ChallengeServer::SetUserName(const Params& p)
{
    Answer a;
    const std::string id = Param(p, "id"), name = OneLine(Param(p, "username"));
    // Names over 128 characters or empty after flattening are refused.
    if (id.empty() || name.empty() || name.size() > 128) {
        a.response = "false";
        a.message = "Unusable name";
        return a;
    }
    std::string kept;
    std::istringstream in(ReadText(m_folder + "/users.txt"));
    for (std::string line; std::getline(in, line);) {
        GTokenizer t(line, ',');
        const std::string lineId = t.NextString(), lineName = t.NextString();
        // A name held by another id is refused, but an id may keep its own name.
        if (lineName == name && lineId != id) {
            a.response = "false";
            a.message = "That name is taken";
            return a;
        }
        if (lineId != id)
            kept += line + "\n";
    }
    // Every other id's line is kept, and this id is appended with its name, so a rename moves its
    // line to the end.
    WriteFileAtomically(m_folder + "/users.txt", kept + OneLine(id) + "," + name + "\n");
    a.response = "true";
    return a;
}

ChallengeServer::Answer ChallengeServer::LatestPatch(const Params& p)
{
    // "latest.txt": the newest version number, a comma and what to tell the player.
    Answer a;
    a.response = "false";
    a.message = "No patch";
    GTokenizer t(ReadText(m_folder + "/latest.txt"), ',');
    const int latest = t.NextInt();
    const std::string note = t.NextString();
    // A patch is offered only when the file's number exceeds the version the game sends; a missing
    // version counts as 0.
    if (latest > std::atoi(Param(p, "version").c_str())) {
        a.response = "true";
        a.message = note.empty() ? "Version " + std::to_string(latest) : note;
    }
    return a;
}

ChallengeServer::Answer ChallengeServer::AddSurvivalScore(const Params& p)
{
    Answer a;
    // The score arrives with the comma the game puts after it.
    const int score = std::atoi(Param(p, "s").c_str());
    const int check = std::atoi(Param(p, "c").c_str());
    // The check value must equal the score XORed with kScoreCheckKey, or nothing is stored.
    if ((score ^ kScoreCheckKey) != check) {
        a.response = "false";
        a.message = "Score refused";
        return a;
    }
    // Stored as "##,map,name,score,race", the layout GetSurvivalScores reads back.
    AppendLine(m_folder + "/scores.txt", "##," + OneLine(Param(p, "m")) + "," + OneLine(Param(p, "username")) + "," +
                                             std::to_string(score) + "," + OneLine(Param(p, "r")));
    a.response = "true";
    return a;
}

// Filters scores.txt to one map and sends the scores highest first. stable_sort keeps earlier
// submissions ahead of later equal scores.
ChallengeServer::Answer ChallengeServer::GetSurvivalScores(const Params& p)
{
    struct Row {
        std::string name, race;
        int score;
    };
    std::vector<Row> rows;
    const std::string map = Param(p, "map");
    std::istringstream in(ReadText(m_folder + "/scores.txt"));
    for (std::string line; std::getline(in, line);) {
        GTokenizer t(line, ',');
        t.NextString();
        if (t.NextString() != map)
            continue;
        Row row;
        row.name = t.NextString();
        row.score = t.NextInt();
        row.race = t.NextString();
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    Answer a;
    for (const Row& r : rows)
        a.body += "##," + r.name + "," + std::to_string(r.score) + "," + r.race + "\n";
    return a;
}

namespace {
// A stored message is the line the game reads: "##,id,date,recipient,sender,text",
// the text quoted so that its commas stay in it.
struct StoredMessage {
    int id = 0;
    std::string date, recipient, sender, text;
    bool Read(const std::string& line)
    {
        // Lines not starting with "##" are rejected, and the marker token is skipped before the
        // fields.
        if (line.compare(0, 2, "##") != 0)
            return false;
        GTokenizer t(line, ',');
        t.NextString();
        id = t.NextInt();
        date = t.NextString();
        recipient = t.NextString();
        sender = t.NextString();
        text = t.NextString();
        return true;
    }
};

// Turns line breaks into spaces and inner double quotes into single ones, then wraps the text in
// double quotes. The quotes stay balanced and the message stays on one line.
std::string QuotedText(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
        else if (c == '"')
            c = '\'';
    return "\"" + text + "\"";
}

// Looks for a "user,sender" line. The blocked text is scanned again for each message checked.
bool IsBlocked(const std::string& blockedFile, const std::string& user, const std::string& sender)
{
    std::istringstream in(blockedFile);
    for (std::string line; std::getline(in, line);) {
        GTokenizer t(line, ',');
        if (t.NextString() == user && t.NextString() == sender)
            return true;
    }
    return false;
}
} // namespace

ChallengeServer::Answer ChallengeServer::SendMessage(const Params& p)
{
    int d, m, y;
    Today(d, m, y);
    char date[32];
    std::snprintf(date, sizeof date, "20%02d-%02d-%02d", y, m, d);
    // Ids follow the file as it is now, whoever wrote it.
    const std::string all = ReadText(m_folder + "/messages.txt");
    // The new id is one above the highest stored id, or 1 for an empty file.
    int next = 1;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) {
        StoredMessage msg;
        if (msg.Read(line))
            next = std::max(next, msg.id + 1);
    }
    // Recipient and sender are flattened, while the text is quoted so that its commas stay in it.
    AppendLine(m_folder + "/messages.txt", "##," + std::to_string(next) + "," + date + "," +
                                               OneLine(Param(p, "msgto")) + "," + OneLine(Param(p, "user")) + "," +
                                               QuotedText(Param(p, "msg")));
    Answer a;
    a.response = "true";
    return a;
}

ChallengeServer::Answer ChallengeServer::BlockMessage(const Params& p)
{
    // Appends "user,blockuser". A pair already present is stored again, and any one matching line
    // hides the sender.
    AppendLine(m_folder + "/blocked.txt", OneLine(Param(p, "user")) + "," + OneLine(Param(p, "blockuser")));
    Answer a;
    a.response = "true";
    return a;
}

// Rebuilds the file without the matching line. It answers true even when nothing matched.
ChallengeServer::Answer ChallengeServer::DeleteMessage(const Params& p)
{
    const std::string user = Param(p, "user");
    const int id = std::atoi(Param(p, "msgid").c_str());
    std::string kept;
    std::istringstream in(ReadText(m_folder + "/messages.txt"));
    for (std::string line; std::getline(in, line);) {
        StoredMessage msg;
        // Only the receiver may delete a message.
        if (!(msg.Read(line) && msg.id == id && msg.recipient == user))
            kept += line + "\n";
    }
    WriteFileAtomically(m_folder + "/messages.txt", kept);
    Answer a;
    a.response = "true";
    return a;
}

ChallengeServer::Answer ChallengeServer::GetMyMessages(const Params& p)
{
    Answer a;
    const std::string user = Param(p, "username");
    const int last = std::atoi(Param(p, "lastmessageid").c_str());
    const std::string blocked = ReadText(m_folder + "/blocked.txt");
    std::istringstream in(ReadText(m_folder + "/messages.txt"));
    for (std::string line; std::getline(in, line);) {
        StoredMessage msg;
        // Sends, as stored, the messages newer than lastmessageid that are addressed to the user,
        // leaving out senders the user has blocked.
        if (msg.Read(line) && msg.id > last && msg.recipient == user && !IsBlocked(blocked, user, msg.sender))
            a.body += line + "\n";
    }
    return a;
}

ChallengeServer::Answer ChallengeServer::NewCampaignId(const Params& p)
{
    // A campaign challenge is an ordinary record whose receiver is "campaign", which
    // CampaignOpponents looks for.
    Params q = p;
    q.emplace("use", Param(p, "user"));
    q.emplace("rec", "campaign");
    return AddChallenge(q);
}

ChallengeServer::Answer ChallengeServer::AddCampaignChallenge(const Params& p)
{
    Answer a;
    // Only confirms that the id exists; nothing is stored.
    a.response = Find(Param(p, "qlm")) ? "true" : "false";
    return a;
}

ChallengeServer::Answer ChallengeServer::CampaignOpponents(const Params&)
{
    Answer a;
    for (const auto& r : m_records)
        if (r->receiver == "campaign" && FileExists(m_folder + "/challenges/" + r->id + ".qlm"))
            a.body += "##," + r->id + "\n";
    return a;
}
