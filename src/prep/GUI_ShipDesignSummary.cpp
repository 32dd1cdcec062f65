/*
 * Runs the designer's summary panel. It shows the design's name, its hull and seven totals, and it
 * carries a typed name through to a design file. RecalculateDesign rebuilds the designer's design
 * from the blueprint's slots, recalculates it, and calls ShowDesignTotals to refresh the strips
 * and the save button. A save goes SavePressed, then SaveConfirmed, then either the campaign's
 * refit offer or the save dialog, whose callback SaveDesignAs hands the name to WriteDesign. The
 * open panel is kept in g_summary, which the constructor sets and the destructor clears, so the
 * static paths work whether or not a panel exists. The refit offer and the campaign links are
 * installed from outside and stay null until then.
 */
#include "prep/GUI_ShipDesignSummary.h"

#include "app/APP_SaveNotice.h"
#include "app/APP_UsageMetrics.h"
#include "engine/APP_UserFolders.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_SaveFileDialog.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_TitleBar.h"
#include "gui/GUI_WindowManager.h"
#include "prep/DesignerCommon.h"
#include "prep/GUI_DesignLoader.h"
#include "prep/GUI_DesignStats.h"
#include "prep/GUI_HullPicker.h"
#include "prep/GUI_ModulePicker.h"
#include "prep/GUI_ShipBlueprint.h"
#include "prep/GUI_ShipDesignGUI.h"
#include "prep/GUI_ShipDesignSummaryStrip.h"
#include "prep/GUI_ShipSlot.h"
#include "sim/SIM_ShipDesign.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>

namespace {
GUI_ShipDesignSummary* g_summary = nullptr;

// What keeps a design from being saved (the rule of SIM_ShipDesign::IsValid),
// in the order a player puts it right: modules first, then crew, then power.
const char* SaveRefusalKey(const SIM_ShipDesign& design)
{
    // A design counts as fitted when at least one entry has a module type. The hull is checked in
    // the same test, so a design without a hull also gets the module key.
    const bool fitted = std::any_of(design.GetModules().begin(), design.GetModules().end(),
                                    [](const SIM_ShipDesign::FittedModule& m) { return m.moduleType != nullptr; });
    if (!fitted || !design.GetHull())
        return "SHIP_DESIGN_SAVE_NO_MODULE";
    if (design.GetCrewRequired() > design.GetCrewSupply())
        return "SHIP_DESIGN_SAVE_NO_CREW";
    // Reached once modules, hull and crew all pass, so power is the only rule left. Every design
    // that gets this far receives this key, valid or not.
    return "SHIP_DESIGN_SAVE_NO_POWER";
}
// Installed by SetRefitOffer. While it is null, OfferRefitFor never takes a save over.
GUI_ShipDesignSummary::RefitOffer g_refitOffer = nullptr;
// Both hooks must be set for WriteDesign to relink the campaign's fleets.
GUI_ShipDesignSummary::CampaignDesignLinks g_campaignLinks;

// Indexed by Figure, so the order must follow the enum: cost, weight, power produced, power
// consumed, crew supplied, crew used, speed.
const char* const kFigureKeys[GUI_ShipDesignSummary::FIGURE_COUNT] = {
    "SHIP_DESIGN_TOTALCOST",     "SHIP_DESIGN_TOTALWEIGHT", "SHIP_DESIGN_POWERPRODUCED", "SHIP_DESIGN_POWERCONSUMED",
    "SHIP_DESIGN_CREWSUPPLIED", "SHIP_DESIGN_CREWUSED",    "SHIP_DESIGN_MAXIMUMSPEED",
};

std::string ShipsFolder()
{
    return APP_UserFolders::GetInstance().Get(APP_UserFolders::SHIPS);
}

// Truncates toward zero after scaling, so the power check ignores differences under a hundredth:
// 10.004 and 10.009 both give 1000.
long long Hundredths(float value)
{
    return static_cast<long long>(value * 100.0f);
}
} // namespace

GUI_ShipDesignSummary* GUI_ShipDesignSummary::GetOpen()
{
    return g_summary;
}

// Deleting the previous panel runs its destructor, which clears g_summary. The new panel's
// constructor then sets it again, so at most one panel is registered.
GUI_ShipDesignSummary* GUI_ShipDesignSummary::Create()
{
    delete g_summary;
    return new GUI_ShipDesignSummary();
}

GUI_ShipDesignSummary::GUI_ShipDesignSummary() : GUI_Dialog(false)
{
    // A panel of the designer's screen: Escape goes to the screen.
    closesOnEscape = false;
    g_summary = this;
    GUI_ShipDesignGUI& designer = GUI_ShipDesignGUI::GetInstance();
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    // Placed 440 units right of the designer's origin, level with its top.
    MoveTo(designer.GetOriginX() + 440.0f, designer.GetOriginY());
    GUI_WindowManager::GetInstance().BringToFront(this);
    SetTitleKey("SHIP_DESIGN_SUMMARY_TITLE");
    SetFrameTexture("border_depth.dds");
    SetClientRect();
    m_nameLabel = GetString("SHIP_DESIGN_DESIGNNAME");
    m_hullLabel = GetString("SHIP_DESIGN_HULLNAME");

    // Under the title bar the name across the panel; below it the hull and
    // the three buttons on the left, the seven figures on the right.
    const float cl = static_cast<float>(clientLeft);
    const float cr = static_cast<float>(clientRight);
    const float mid = (cl + cr) / 2.0f;
    const float y0 = static_cast<float>(top) + GUI_TitleBar::kBarHeight;
    m_name = new GUI_TextEditWindow("", 999);
    m_name->noLeadingUnderscore = true;
    m_name->SetRect(cl + 60.0f, y0, cr - 5.0f, y0 + 20.0f);
    AddChild(m_name);

    // Figures start 24 below the title bar and step 18 each, with 2 more after weight, power
    // consumed and crew used. That sets them in groups: cost and weight, the power pair, the crew
    // pair, then speed. The last strip ends at y0 + 156.
    float y = y0 + 24.0f;
    for (int i = 0; i < FIGURE_COUNT; ++i) {
        m_strips[i] = new GUI_ShipDesignSummaryStrip(kFigureKeys[i]);
        m_strips[i]->SetRect(mid + 10.0f, y, cr - 5.0f, y + 18.0f);
        AddChild(m_strips[i]);
        y += 18.0f;
        if (i == WEIGHT || i == POWER_CONSUMED || i == CREW_USED)
            y += 2.0f;
    }
    // The buttons take the left half beside the figures, each 22 high, at 30-unit steps starting
    // 50 below the title bar.
    m_changeHull = new GUI_ButtonText("SHIP_DESIGN_CHANGEHULL", ChangeHull, 0);
    m_changeHull->SetTooltip(GetString("SHIP_DESIGN_CHANGEHULL_TOOLTIP"), 60);
    m_changeHull->SetRect(cl, y0 + 50.0f, mid - 10.0f, y0 + 72.0f);
    m_load = new GUI_ButtonText("SHIP_DESIGN_LOAD", LoadPressed, 0);
    m_load->SetTooltip(GetString("SHIP_DESIGN_LOAD_TOOLTIP"), 60);
    m_load->SetRect(cl, y0 + 80.0f, mid - 10.0f, y0 + 102.0f);
    m_save = new GUI_ButtonText("SHIP_DESIGN_SAVE", SavePressed, 0);
    m_save->SetTooltip(GetString("SHIP_DESIGN_SAVE_TOOLTIP"), 60);
    m_save->SetRect(cl, y0 + 110.0f, mid - 10.0f, y0 + 132.0f);
    AddButton(m_changeHull);
    AddButton(m_load);
    AddButton(m_save);
    SetName("SHIPDESIGN_SUMMARY");
}

GUI_ShipDesignSummary::~GUI_ShipDesignSummary()
{
    // Only the registered panel clears the pointer, so deleting any other instance leaves the open
    // one in place.
    if (g_summary == this)
        g_summary = nullptr;
}

void GUI_ShipDesignSummary::ApplyName()
{
    // Copies the field's text unchanged into both the display name and the name. Sanitising and
    // lower-casing happen only in WriteDesign.
    SIM_ShipDesign* design = GUI_ShipDesignGUI::GetInstance().GetDesign();
    if (!design)
        return;
    const std::string name = m_name->GetText();
    design->SetGuiName(name);
    design->SetName(name);
}

void GUI_ShipDesignSummary::RecalculateDesign()
{
    SIM_ShipDesign* design = GUI_ShipDesignGUI::GetInstance().GetDesign();
    if (!design)
        return;
    // The typed name goes into the design first, so a rebuild does not lose a name the player has
    // typed but not saved.
    if (g_summary)
        g_summary->ApplyName();
    // Without an open blueprint, the modules already in the design stay and only the totals are
    // recalculated. With one, the module list is rebuilt from scratch: each filled slot is added
    // under its slot index, and empty slots are skipped.
    if (GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen()) {
        design->ClearModules();
        for (const GUI_ShipSlot* slot : blueprint->GetSlots()) {
            if (slot->GetModule())
                design->AddModule(slot->GetModule(), slot->GetIndex());
        }
    }
    // Totals must be recalculated before ShowDesignTotals reads them.
    design->CalculateTotals();
    if (g_summary)
        g_summary->ShowDesignTotals();
}

void GUI_ShipDesignSummary::ShowDesignTotals()
{
    const SIM_ShipDesign* design = GUI_ShipDesignGUI::GetInstance().GetDesign();
    if (!design)
        return;
    // Each figure starts with no bar and no warning. Only the power and crew pairs get them back
    // below.
    auto set = [this](int i, const std::string& value) {
        m_strips[i]->value = value;
        m_strips[i]->barShown = false;
        m_strips[i]->warning = false;
    };
    set(COST, StrFormat("%.2f", static_cast<double>(design->GetCost())));
    set(WEIGHT, StrFormat("%.2f", static_cast<double>(design->GetWeight())));
    set(SPEED, StrFormat("%.2f", static_cast<double>(design->GetSpeed())));
    const float produced = design->GetPowerProduced();
    const float consumed = design->GetPowerConsumed();
    set(POWER_PRODUCED, StrFormat("%.2f", static_cast<double>(produced)));
    set(POWER_CONSUMED, StrFormat("%.2f", static_cast<double>(consumed)));
    const int supplied = design->GetCrewSupply();
    const int used = design->GetCrewRequired();
    set(CREW_SUPPLIED, StrFormat("%d", supplied));
    set(CREW_USED, StrFormat("%d", used));

    // Each pair is scaled to its larger member, so the larger bar is full. For example, 50
    // produced and 80 consumed give bars of 0.625 and 1.0, both red. When both are zero the
    // fraction is 0 and no bar is drawn.
    const float powerMax = std::max(produced, consumed);
    // Compared as whole hundredths, so float noise in the totals does not turn the bars red when
    // power is just balanced.
    const bool powerOver = Hundredths(consumed) > Hundredths(produced);
    for (int i : {POWER_PRODUCED, POWER_CONSUMED}) {
        const float v = i == POWER_PRODUCED ? produced : consumed;
        m_strips[i]->barShown = true;
        m_strips[i]->fraction = powerMax > 0.0f ? std::clamp(v / powerMax, 0.0f, 1.0f) : 0.0f;
        m_strips[i]->warning = powerOver;
    }
    // The same scaling is used for crew, but compared exactly as integers. When both are zero the
    // fraction stays 0 rather than dividing by zero.
    const int crewMax = std::max(supplied, used);
    for (int i : {CREW_SUPPLIED, CREW_USED}) {
        const int v = i == CREW_SUPPLIED ? supplied : used;
        m_strips[i]->barShown = true;
        m_strips[i]->fraction = crewMax > 0 ? static_cast<float>(v) / static_cast<float>(crewMax) : 0.0f;
        m_strips[i]->warning = used > supplied;
    }
    // The hull's GUI name is used as a string key. Without a hull the label is empty.
    m_hullName = design->GetHull() ? GetString(design->GetHull()->GetGuiName().c_str()) : std::string();
    if (m_name->GetText() != design->GetGuiName())
        m_name->SetText(design->GetGuiName());
    // An open module picker is rebuilt only when the hull class has changed, so routine
    // recalculations leave its list alone.
    if (GUI_ModulePicker* picker = GUI_ModulePicker::GetOpen()) {
        if (design->GetHull() && picker->hullClass != design->GetHull()->GetClass()) {
            picker->hullClass = design->GetHull()->GetClass();
            picker->BuildModuleList();
        }
    }
    // The disabled reason is set on every call, whatever the button's enabled state.
    m_save->enabled = design->IsValid();
    m_save->SetDisabledReason(SaveRefusalKey(*design));
}

void GUI_ShipDesignSummary::ChangeHull(std::intptr_t)
{
    // The second argument is true only when the designer was opened from the main menu.
    GUI_HullPicker::Open(GUI_HullPicker::DESIGNER,
                         GUI_ShipDesignGUI::GetInstance().GetReturnMode() == GUI_ShipDesignGUI::RETURN_MAIN_MENU);
}

void GUI_ShipDesignSummary::LoadPressed(std::intptr_t)
{
    OpenLoadDesignDialog();
}

void GUI_ShipDesignSummary::SavePressed(std::intptr_t)
{
    const GUI_ShipBlueprint* blueprint = GUI_ShipBlueprint::GetOpen();
    // With an open blueprint that has an empty slot, SaveConfirmed is passed to the yes/no
    // question as its callback. Otherwise it runs at once. Without a blueprint no slot check is
    // made.
    if (blueprint && blueprint->HasEmptySlot())
        AskYesNo("EMPTY_SLOTS_CONFIRM_TEXT", "EMPTY_SLOTS_CONFIRM_TITLE", SaveConfirmed, false);
    else
        SaveConfirmed(0);
}

void GUI_ShipDesignSummary::SetRefitOffer(RefitOffer offer)
{
    g_refitOffer = offer;
}

void GUI_ShipDesignSummary::SetCampaignDesignLinks(CampaignDesignLinks links)
{
    g_campaignLinks = links;
}

void GUI_ShipDesignSummary::SaveConfirmed(std::intptr_t)
{
    APP_UsageMetrics::GetInstance().SetEventFlag("savedesign");
    // A design a saved campaign builds from is offered its new version at
    // once, before any file name or overwrite question.
    if (g_summary)
        g_summary->ApplyName();
    // The refit offer is asked about the field's text. With no panel the name is empty, and
    // OfferRefitFor declines.
    if (OfferRefitFor(g_summary ? g_summary->m_name->GetText() : std::string()))
        return;
    OpenSaveDesignDialog();
}

bool GUI_ShipDesignSummary::OfferRefitFor(const std::string& typed)
{
    // Every other condition is checked before the hook runs, so a blank or whitespace-only name
    // never reaches it. The hook receives the sanitised name.
    return g_refitOffer && GUI_ShipDesignGUI::GetInstance().GetDesign() && !TrimWhitespace(typed).empty() &&
           g_refitOffer(SIM_ShipDesign::SanitiseDesignName(typed));
}

bool GUI_ShipDesignSummary::IsNameOfGamesOwnDesign(const std::string& shown)
{
    // WriteDesign stores names lower-cased, so the lowered input is compared with the name
    // directly and with the lowered display name. Designs whose file lies inside the player's
    // ships folder are skipped.
    const std::string name = ToLowerString(shown);
    const std::string folder = ShipsFolder();
    for (const SIM_ShipDesign* design : SIM_ShipDesign::GetList())
        if (!SIM_ShipDesign::IsInsideFolder(design->GetFileName(), folder) &&
            (design->GetName() == name || ToLowerString(design->GetGuiName()) == name))
            return true;
    return false;
}

void GUI_ShipDesignSummary::OpenSaveDesignDialog()
{
    if (g_summary)
        g_summary->ApplyName();
    const SIM_ShipDesign* design = GUI_ShipDesignGUI::GetInstance().GetDesign();
    GUI_SaveFileDialog* dialog =
        ShowSaveFileDialog(ShipsFolder() + "/", ".txt", "SHIPDESIGN_SAVEDESIGN", SaveDesignAs,
                           design ? design->GetGuiName() : std::string());
    // Files are named in lower case; a design picked from the list comes
    // into the field as the player wrote its name, which the design (and a
    // refit of it) keeps.
    if (GUI_FilePicker* picker = dialog->GetPicker())
        picker->SetFieldText([](const std::string& path, const std::string& name) {
            // A picked file that matches a loaded design fills in that design's display name. An
            // unknown file, or one whose design has an empty display name, keeps the picker's
            // name.
            const SIM_ShipDesign* listed = SIM_ShipDesign::FindByFileName(path);
            return listed && !listed->GetGuiName().empty() ? listed->GetGuiName() : name;
        });
    // The overwrite question must look at the file that will really be written.
    dialog->SetFileNameMapper(
        [](const std::string& name) { return ToLowerString(SIM_ShipDesign::SanitiseDesignName(name)); });
    // The game's own designs cannot be replaced, and a second design of
    // their name would stand beside them in the pickers and deployments.
    dialog->SetNameCheck([](const std::string& name) -> GUI_SaveFileDialog::Refusal {
        // The name is sanitised before the lookup, the same way WriteDesign sanitises it before
        // writing.
        if (IsNameOfGamesOwnDesign(SIM_ShipDesign::SanitiseDesignName(name)))
            return {"DESIGN_NAME_TAKEN_TEXT", "DESIGN_NAME_TAKEN_TITLE"};
        // A name a saved campaign builds from gets the refit, not the
        // overwrite question: the file is never replaced.
        if (OfferRefitFor(name)) {
            // The refit has opened its own dialog, so the save dialog is hidden and closed.
            // takenOver tells the dialog that the save is handled.
            if (GUI_SaveFileDialog* open = GUI_SaveFileDialog::GetOpen()) {
                open->visible = false;
                GUI_WindowManager::GetInstance().CloseWindow(open);
            }
            GUI_SaveFileDialog::Refusal taken;
            taken.takenOver = true;
            return taken;
        }
        // An empty refusal lets the save go ahead.
        return {};
    });
    if (dialog->GetTextField())
        dialog->GetTextField()->noLeadingUnderscore = true;
}

std::string GUI_ShipDesignSummary::SaveDesignAs(const std::string& typed)
{
    // A design a saved campaign builds from is saved as a new version
    // instead: asked for the name about to be written, whatever the name
    // field says.
    if (OfferRefitFor(typed))
        return std::string();
    // Reached only when no refit took the save. Its result is the dialog's answer.
    return WriteDesign(typed);
}

void GUI_ShipDesignSummary::SaveRefitVersion(const std::string& name)
{
    // Writes under the given name without asking the refit offer, so the proposed version name is
    // not offered a second time.
    WriteDesign(name);
}

std::string GUI_ShipDesignSummary::WriteDesign(const std::string& typed)
{
    GUI_ShipDesignGUI& designer = GUI_ShipDesignGUI::GetInstance();
    SIM_ShipDesign* design = designer.GetDesign();
    if (!design)
        return std::string();
    // The sanitised name becomes the display name, and its lower-case form becomes the design's
    // name. The path is built from it too, so the same typed text always lands on the same file.
    const std::string shown = SIM_ShipDesign::SanitiseDesignName(typed);
    const std::string path = SIM_ShipDesign::PlayerDesignFilePath(ShipsFolder(), shown);
    design->SetGuiName(shown);
    design->SetName(ToLowerString(shown));
    design->SetFileName(path);
    // The field is set to the sanitised name before writing, so a later ApplyName does not put the
    // raw text back.
    if (g_summary)
        g_summary->m_name->SetText(shown);
    // The design's names and file name have already been changed by the time Write runs. On
    // failure only the file and the modified flag stay as they were.
    if (!design->Write(path)) {
        // Nothing was saved: keep the player's work as it is, and say so.
        designer::PlaySound(designer::kSoundError);
        APP_SaveNotice::GetInstance().MarkReported();
        ShowMessage(GetString("DESIGN_SAVE_FAILED_TEXT"), "DESIGN_SAVE_FAILED_TITLE");
        return std::string();
    }
    // Cleared only after a successful write.
    designer.SetModified(false);
    // Entered from the campaign, its fleets take up what was saved. They let
    // go of the design only once the file reads back, so that none is left
    // without one.
    const bool relink = designer.GetReturnMode() == GUI_ShipDesignGUI::RETURN_CAMPAIGN &&
                        g_campaignLinks.release && g_campaignLinks.refresh &&
                        SIM_ShipDesign::ReadWorkingCopy(path) != nullptr;
    // relink is decided before the reload, because ReadWorkingCopy must first confirm that the new
    // file reads back.
    if (relink)
        g_campaignLinks.release(design->GetName());
    // Every design is freed and read again from disk. The design pointer is not used after this
    // point; the saved design is found afresh by its path.
    SIM_ShipDesign::FreeLoaded();
    SIM_ShipDesign::LoadAll();
    if (relink)
        g_campaignLinks.refresh();
    const SIM_ShipDesign* saved = SIM_ShipDesign::FindByFileName(path);
    QLM_ASSERT(saved != nullptr);
    if (saved && saved->IsInUse()) {
        // Ships on hand keep the design as it was read, so the listed one is
        // not read again; the designer shows what the file now holds.
        std::unique_ptr<SIM_ShipDesign> written = SIM_ShipDesign::ReadWorkingCopy(path);
        written->SetPlayerFlag(true);
        designer.LoadDesign(written.get());
    } else if (saved) {
        // A design with no ships in use is loaded straight from the list.
        designer.LoadDesign(saved);
    }
    return shown;
}

void GUI_ShipDesignSummary::OpenLoadDesignDialog()
{
    // Lists both the sample designs and the player's ships folder, and preselects the design being
    // edited by its file name.
    GUI_DesignLoader* loader = GUI_DesignLoader::Open({"data/sampleships/*.txt", ShipsFolder() + "/*.txt"});
    if (const SIM_ShipDesign* edited = GUI_ShipDesignGUI::GetInstance().GetDesign())
        loader->SelectFile(edited->GetFileName());
}

void GUI_ShipDesignSummary::LoadDesignByFileName(const std::string& fileName)
{
    // Only designs already loaded are found. An unknown name gets the error sound and a message,
    // and the designer is left as it is.
    const SIM_ShipDesign* design = SIM_ShipDesign::FindByFileName(fileName);
    if (!design) {
        designer::PlaySound(designer::kSoundError);
        ShowMessage(GetString("DESIGN_NOTLOADED_TEXT"), "DESIGN_NOTLOADED_TITLE");
        return;
    }
    GUI_ShipDesignGUI::GetInstance().LoadDesign(design);
}

void GUI_ShipDesignSummary::Draw()
{
    if (!visible)
        return;
    // Each strip gets a faint backing rectangle first, so the dialog, the bars and the text draw
    // over it.
    for (const GUI_ShipDesignSummaryStrip* strip : m_strips)
        designer::FillRect(strip->left, strip->top, strip->right, strip->bottom, 0x33FFFFFFu);
    GUI_Dialog::Draw();
    // The labels are placed relative to the name field. The name label sits just above its top,
    // and the hull label and hull name sit 21 below it, with the hull name 8 right of the field's
    // left edge.
    const float y0 = static_cast<float>(m_name->top);
    designer::DrawText(m_nameLabel, static_cast<float>(clientLeft), y0 - 3.0f);
    designer::DrawText(m_hullLabel, static_cast<float>(clientLeft), y0 + 21.0f);
    designer::DrawText(m_hullName, static_cast<float>(m_name->left + 8), y0 + 21.0f, 0xFF8FF2FFu);
    DrawChildren();
}
