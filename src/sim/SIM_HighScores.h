#pragma once
#include "sim/SIM_ScenarioScore.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GIniFile;

// Per-scenario wins and honour (sc.dat) and the player's unlock points and
// unlocked items (unl.dat), both in the user folder.
class SIM_HighScores {
public:
    // What the scores need to know of a scenario; kind 0 battle, 1 survival,
    // 2 tutorial.
    struct ScenarioInfo {
        std::string name;
        int kind = 0;
        std::string unlockedAfter;
        // The fleet cost limit, the most honour a win there can have (a win's
        // honour is the budget left); below 0 when not known.
        int costLimit = -1;
    };
    using ScenarioProvider = std::function<std::vector<ScenarioInfo>()>;

    // What the files keep, read and written alike: far more than any install
    // offers, so that only a damaged or hostile file meets them, and what
    // the game writes always reads back whole.
    static constexpr size_t kMaxScenarioRecords = 100000; // sc.dat sections
    static constexpr size_t kMaxScenarioName = 255;       // bytes of a stored name
    static constexpr size_t kMaxUnlockedItems = 10000;    // lines of unl.dat's [unlocks]
    static constexpr size_t kMaxWinRecords = 1000;        // unl.dat's [won ...] records

    // The shared scores, read from the user folder at the first call unless
    // StartShared read them first.
    static SIM_HighScores& GetInstance();
    // The game's start: the shared scores read once from folder, seeded from
    // the provider's scenarios.
    static SIM_HighScores& StartShared(const std::string& folder, ScenarioProvider provider);

    // Scores kept in folder/sc.dat and folder/unl.dat; loads them at once.
    explicit SIM_HighScores(const std::string& folder);
    virtual ~SIM_HighScores();
    SIM_HighScores(const SIM_HighScores&) = delete;
    SIM_HighScores& operator=(const SIM_HighScores&) = delete;

    void Reload(const std::string& folder);
    void Load();
    // Past kMaxScenarioRecords, the records a later start can best do
    // without are left out of the file (told): empty ones first, then those
    // of scenarios the game does not offer, the oldest first; never one used
    // in this run.
    bool SaveHighScores() const;
    // At most kMaxUnlockedItems items and the newest kMaxWinRecords wins.
    bool SaveUnlocks() const;

    // The record of a scenario, created (and sc.dat saved) when missing.
    // Characters that would break the file's section line ('[', ']', line
    // ends) are stored as '_', and a name is kept to kMaxScenarioName bytes;
    // lookups apply the same rule.
    SIM_ScenarioScore* GetScenarioRecord(const std::string& name);
    const std::vector<std::unique_ptr<SIM_ScenarioScore>>& GetRecords() const { return m_records; }

    bool IsUnlocked(const std::string& item) const;
    bool AnyScenarioBeaten() const;
    // By scenario name, through the provider; an unknown scenario is available.
    bool IsScenarioAvailable(const std::string& scenarioName) const;
    // By the name of the scenario it is unlocked after: needs a win on easy.
    bool IsAvailableAfter(const std::string& unlockedAfter) const;

    // False (and nothing spent) when the cost is negative, exceeds the
    // points, the item is already unlocked or its name cannot be stored. A
    // list at kMaxUnlockedItems makes room by leaving out its oldest item
    // the game does not offer (told), or refuses.
    bool SpendUnlockPoints(int cost, const std::string& item);

    // A win at a difficulty (0..2): its beaten flag, and when it earns, the
    // honour (the budget left) beyond the best one as points. unl.dat goes
    // first, holding the points and the win, then sc.dat: a stop between
    // them is finished at the next load from unl.dat, so a win and its
    // points are kept both or neither, and never paid twice. The points
    // earned; while unl.dat cannot take them they stay in memory, and sc.dat
    // keeps the earlier honour with the win's as owed ("owed_honor_easy"):
    // the next load pays it into unl.dat, unless unl.dat holds the win by
    // then. unl.dat keeps one "[won <scenario>]" section per scenario, with
    // a difficulty and honour pair for each difficulty won.
    int32_t RecordWin(const std::string& scenarioName, int difficulty, bool earns, int64_t honour);

    int GetPoints() const { return m_points; }
    // Adds (or with a negative amount removes, never below 0) points and
    // saves unl.dat.
    void AddPoints(int amount);
    const std::vector<std::string>& GetUnlockedItems() const { return m_unlocked; }
    // Tells in one line, with the count and the first, the unlocked items
    // that no race, hull or module of the content loaded now is named: they
    // stay in the list and the file, since the mod that had them may come
    // back. Call once the content is loaded.
    void TellItemsNotOffered() const;

    // The scenario list used to seed a missing sc.dat.
    void SetScenarioProvider(ScenarioProvider provider) { m_provider = std::move(provider); }

    static std::string StorableScenarioName(const std::string& name);
    // An item's name as unl.dat keeps it: a bare key line that reads back
    // unchanged, shorter than a key the reader cuts, and a name, not a path
    // or a text holding control characters (an escape sequence).
    static bool IsStorableItemName(const std::string& item);

    std::string ScoresPath() const { return m_folder + "/sc.dat"; }
    std::string UnlocksPath() const { return m_folder + "/unl.dat"; }

private:
    SIM_HighScores() = default;
    const SIM_ScenarioScore* FindRecord(const std::string& storedName) const;
    void LoadScores(const std::string& text);
    // Fresh records for every scenario, written to sc.dat when save is set.
    void SeedScores(bool save);
    void LoadUnlocks();
    // Wins unl.dat holds that sc.dat lacks (a stop between the two saves).
    // True when a damaged record was left out.
    bool FinishWins(const std::vector<GIniFile>& wins);
    int32_t SavedHonour(const SIM_ScenarioScore& record, int difficulty) const;
    // The best honour of the record's wins whose points unl.dat has not
    // taken: sc.dat keeps it as owed, paid at the next load.
    int32_t OwedHonour(const SIM_ScenarioScore& record, int difficulty) const;
    // Pays the wins sc.dat keeps as owed that unl.dat does not hold.
    void PayOwedWins();
    // The most honour a win of each known scenario can have (stored names).
    std::unordered_map<std::string, int32_t> HonourBounds() const;
    // Which records sc.dat keeps: every one with a name, up to its cap.
    std::vector<bool> RecordsToWrite() const;

    std::vector<std::unique_ptr<SIM_ScenarioScore>> m_records;
    std::vector<std::string> m_unlocked;
    // Wins whose sc.dat save has not gone in yet, paid in unl.dat or not.
    struct Win {
        std::string scenario;
        int difficulty = 0;
        int32_t honour = 0;
        int32_t earlierHonour = 0; // what sc.dat keeps until unl.dat has the points
        bool paid = false;         // unl.dat holds the points and the win
    };
    mutable std::vector<Win> m_unsavedWins;
    // Wins sc.dat keeps as owed their points, read at this load.
    std::vector<Win> m_owedWins;
    // Records asked for in this run (stored names): never left out.
    std::unordered_set<std::string> m_used;
    // What was last told of records or wins left out, so that each save at a
    // cap does not say it again.
    mutable size_t m_toldRecordsLeftOut = 0;
    mutable size_t m_toldWinsLeftOut = 0;
    int32_t m_points = 0;
    // sc.dat was told as damaged (empty, no record) at this load: the wins
    // unl.dat puts back are no stop between the two saves.
    bool m_scoresToldDamaged = false;
    // Records of sc.dat whose lines a NUL byte cut, told as such when read:
    // a win unl.dat puts back into one is no news of a stopped save.
    std::unordered_set<std::string> m_nulCutRecords;
    std::string m_folder;
    ScenarioProvider m_provider;
};
