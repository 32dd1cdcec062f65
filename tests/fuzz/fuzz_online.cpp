// Mutated server answers and the player files kept from them; the first byte
// picks the reader: the challenge list (as an answer and as the player's
// file), a challenge's history, the survival high scores, an answer's
// response and message, the messages (as the seen file and as a download,
// merged and saved back), the news date file.
#include "FuzzFiles.h"

#include "engine/TextHelpers.h"
#include "frontend/GUI_HighScoreTable.h"
#include "online/GUI_ChallengeDetailsHistory.h"
#include "online/OnlineCalendar.h"
#include "online/SIM_ChallengeDatabase.h"
#include "online/SIM_ChallengeRecord.h"
#include "online/SIM_OnlineMessageManager.h"
#include "online/SIM_Server.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
    case 0: {
        for (const auto& r : SIM_ChallengeDatabase::ParseRecords(text, "fuzz"))
            if (!r)
                abort();
        // As the player's list file: one record per id, each written as a line it reads back.
        static SIM_ChallengeDatabase list;
        const std::string file = FuzzFile("list/" + std::string(SIM_ChallengeDatabase::kListFile), data + 1, size - 1);
        list.SetFolder(file.substr(0, file.rfind('/')));
        list.Load();
        std::set<std::string> ids;
        for (const SIM_ChallengeRecord* r : list.GetRecords())
            if (!ids.insert(r->id).second || !SIM_ChallengeRecord::IsWellFormed(r->ToLine()))
                abort();
        if (list.GetRecords().size() > SIM_ChallengeDatabase::kMaxRecords)
            abort();
        break;
    }
    case 1:
        GUI_ChallengeDetailsHistory::ParseHistory(text);
        break;
    case 2:
        for (const GUI_HighScoreTable::Record& r : GUI_HighScoreTable::ParseRecords(text))
            if (r.name.find('\n') != std::string::npos)
                abort();
        break;
    case 3: {
        std::string response, message;
        SIM_Server::ReadAnswer(text, response, message);
        if (SIM_Server::ReadResponse(text) != response)
            abort();
        break;
    }
    case 4: {
        const std::string seen = FuzzFile("oldmessages.txt", data + 1, size - 1);
        SIM_OnlineMessageManager messages(seen);
        messages.MergeDownload(text);
        std::set<int> ids;
        const auto control = [](const std::string& field) {
            return std::any_of(field.begin(), field.end(),
                               [](char c) { return IsControlCharacter(static_cast<unsigned char>(c)); });
        };
        for (const SIM_OnlineMessageRecord* r : messages.GetAll()) {
            if (!ids.insert(r->id).second || r->id > messages.GetHighestId())
                abort();
            // No NUL, escape or line break reaches the inbox or the seen file.
            if (control(r->sender) || control(r->text) || control(r->date) || control(r->field3))
                abort();
        }
        break;
    }
    case 5: {
        OnlineCalendar::Date date{};
        OnlineCalendar::ReadDate(FuzzFile("newsdate.ini", data + 1, size - 1), "newsdate", date);
        break;
    }
    }
    return 0;
}
