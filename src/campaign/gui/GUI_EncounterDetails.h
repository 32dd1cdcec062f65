#pragma once
#include "engine/GLifetime.h"
#include "engine/GRect.h"
#include "gui/GUI_Dialog.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_OneOpen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SIM_CampaignEncounter;
class GUI_Tooltip;
class GUI_CampaignFacility;

// The window beside a planet the map has zoomed in on: its loyalty and
// threat (with their tooltip), one row per facility, then the anomalies of
// the planet's battles. One at a time; it is rebuilt, not refreshed. It is
// part of the map's close view, a plain window: a dialog opened over the
// map (a fleet's window) stands in front of it and takes the clicks there.
class GUI_EncounterDetails : public GUI_Dialog, public GUI_OneOpen<GUI_EncounterDetails> {
public:
    static constexpr int kWidth = 350;
    static constexpr int kRowHeight = 75;
    static constexpr int kPlanetClearance = 256 + 40;

    // askedAt: the window manager's moment when the zoom that opens it
    // began (GUI_WindowBase::opensAsOf); 0, now.
    explicit GUI_EncounterDetails(SIM_CampaignEncounter* encounter, uint64_t askedAt = 0);
    ~GUI_EncounterDetails() override;

    void Draw() override;
    void Update() override;
    bool IsModal() const override { return false; }
    // Loyalty and threat as they are now.
    void OnSubjectChanged() override;

    SIM_CampaignEncounter* GetEncounter() const { return m_encounter.Get(); }
    const std::string& GetLoyaltyText() const { return m_loyalty; }
    const std::string& GetThreatText() const { return m_threat; }
    const std::vector<GUI_CampaignFacility*>& GetFacilityPanels() const { return m_facilities; }
    const std::vector<std::string>& GetAnomalyTexts() const { return m_anomalies; }
    // The loyalty and threat panel, whose tooltip explains them.
    GRect GetSummaryRect() const;
    // Where the anomalies' list starts, below the facility rows.
    int GetAnomalyTop() const { return m_anomalyTop; }
    GUI_Tooltip* GetSummaryTooltip() const { return m_tooltip.get(); }
    // The loyalty as the summary shows it, with the garrison's share when there is one.
    static std::string LoyaltyText(float loyalty, float garrison);
    // Left edge of the window on a screen of that width.
    static int LeftFor(int screenWidth);
    // Where the window stands, or will once the map's zoom onto a planet
    // ends: the column from LeftFor to the screen's right edge. A dialog
    // opened meanwhile (a fleet's window from its row) keeps clear of it.
    // False while the map is on no planet nor going to one.
    static bool ColumnInUse(int& left);

private:
    GWatch<SIM_CampaignEncounter> m_encounter;
    std::string m_loyaltyLabel;
    std::string m_threatLabel;
    std::string m_loyalty;
    std::string m_threat;
    std::vector<GUI_CampaignFacility*> m_facilities; // child windows
    std::vector<std::string> m_anomalies;
    int m_anomalyTop = 0;
    std::unique_ptr<GUI_Tooltip> m_tooltip;
    GUI_Interlace m_interlace;
};

void ShowEncounterDetails(SIM_CampaignEncounter* encounter, uint64_t askedAt = 0);
void CloseEncounterDetails();
