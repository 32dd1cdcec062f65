/*
 * Runs the hull editor screen. A single instance builds its buttons and six sub-editors on the
 * first entry or render, shows one hull picture, and routes input to whichever sub-editor is
 * current. SetHull loads the sprite, damage and hulk textures, derives the view scale, and makes
 * every sub-editor read its own section from the hull's file. Save reads the file again, asks each
 * sub-editor for its section text and item flag, and passes them to HullFileRewriter so that only
 * those sections change. Enter and Leave add and remove the sub-editor panels from the window
 * manager, and StartAfresh rebuilds the sub-editors for a new game.
 */
#include "editors/GUI_HullEditor.h"

#include "app/Game.h"
#include "editors/GUI_DamageEditor.h"
#include "editors/GUI_EngineEditor.h"
#include "editors/GUI_ExplosionEditor.h"
#include "editors/GUI_HulkEditor.h"
#include "editors/GUI_LightEditor.h"
#include "editors/GUI_ModuleEditor.h"
#include "editors/HullFileRewriter.h"
#include "engine/CInput.h"
#include "engine/D3DEngine.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/GIniFile.h"
#include "engine/GSafeFile.h"
#include "engine/LibText.h"
#include "engine/StrFormat.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_ContentSave.h"
#include "gui/GUI_Message.h"
#include "gui/GUI_WindowManager.h"
#include "platform/KeyCodes.h"
#include "prep/GUI_HullPicker.h"
#include "sim/SIM_ShipHull.h"

#include <algorithm>

namespace {
// Both tables follow the SubEditor enum order: index 0 is HULKS and index 5 is EXPLOSIONS.
const char* const kSelectorKeys[GUI_HullEditor::kSubEditorCount] = {
    "HULLEDITOR_HULKEMMITER", "HULLEDITOR_MODULES",     "HULLEDITOR_DAMAGE",
    "HULLEDITOR_EDITLIGHTS",  "HULLEDITOR_EDITENGINES", "HULLEDITOR_EXPLOSIONS",
};
const char* const kCaptions[GUI_HullEditor::kSubEditorCount] = {
    "Placing Hulk Emitters", "Editing Modules", "Editing Damage", "Editing Lights", "Editing Engines", "Editing Explosions",
};
// The hull picture is centred on this point, in screen pixels.
constexpr float kPictureCentreX = 456.0f;
constexpr float kPictureCentreY = 356.0f;
// Tried first by PickDefaultHull before falling back to the first hull in the list.
const char* const kDefaultHull = "Imperial Imperator Cruiser hull";

void GoToMainMenu(std::intptr_t)
{
    Game::GetInstance().SetMode(15);
}
void OpenPicker(std::intptr_t)
{
    GUI_HullPicker::Open(GUI_HullPicker::HULL_EDITOR, true);
}
void SaveHull(std::intptr_t)
{
    GUI_HullEditor::GetInstance().Save();
}
void ViewMode(std::intptr_t mode)
{
    GUI_HullEditor::GetInstance().SetViewMode(static_cast<int>(mode));
}
void Select(std::intptr_t index)
{
    GUI_HullEditor::GetInstance().SelectSubEditor(static_cast<int>(index));
}
} // namespace

GUI_HullEditor& GUI_HullEditor::GetInstance()
{
    // A function-local static, built on the first call and shared for the rest of the process.
    static GUI_HullEditor instance;
    return instance;
}

GUI_HullEditor::~GUI_HullEditor() = default;

const char* GUI_HullEditor::SelectorKey(int index)
{
    return index >= 0 && index < kSubEditorCount ? kSelectorKeys[index] : "";
}

GUI_EditorBase* GUI_HullEditor::GetSubEditor(int index) const
{
    return index >= 0 && index < kSubEditorCount ? m_editors[index].get() : nullptr;
}

void GUI_HullEditor::Build()
{
    // Build runs only once, even though both Enter and Render call it.
    if (m_built)
        return;
    m_built = true;
    m_backdrop.SetTexture("menu_backdrop.jpg");
    const float h = static_cast<float>(D3DEngine::GetInstance().GetScreenHeight());
    // Each button is placed by its corners in screen pixels and added to m_buttons.
    auto add = [this](const char* key, GUI_Callback cb, std::intptr_t arg, float l, float t, float r, float b) {
        auto* button = new GUI_ButtonText(key, cb, arg);
        button->SetRect(l, t, r, b);
        m_buttons.AddButton(button);
    };
    // The main-menu button sits 32 to 12 pixels above the bottom of the screen, whatever the
    // screen height.
    add("CHOOSESCENARIO_MAINMENU", GoToMainMenu, 0, 32, h - 32, 232, h - 12);
    add("HULLEDITOR_LOADHULL", OpenPicker, 0, 32, 32, 232, 54);
    add("HULLEDITOR_SAVE", SaveHull, 0, 242, 32, 442, 54);
    MakeSubEditors();
    add("HULLEDITOR_SPRITE", ViewMode, 0, 10, 200, 180, 220);
    add("HULLEDITOR_DAMAGE", ViewMode, 1, 10, 230, 180, 250);
    add("HULLEDITOR_HULK", ViewMode, 2, 10, 260, 180, 280);
    // Selector buttons are 30 pixels apart, starting at y 350; index 5, for example, spans 500 to
    // 520, and each passes its sub-editor index as the argument.
    for (int i = 0; i < kSubEditorCount; ++i)
        add(kSelectorKeys[i], Select, i, 10, 350.0f + 30.0f * i, 180, 370.0f + 30.0f * i);
    for (CTexturedSprite& view : m_views)
        view.SetSize(512.0f, 512.0f);
    PickDefaultHull();
    SelectSubEditor(m_current);
}

void GUI_HullEditor::MakeSubEditors()
{
    // Each slot is filled at its enum index. Replacing a unique_ptr destroys the editor it held,
    // which is why StartAfresh takes the panels out of the window manager first.
    m_editors[DAMAGE] = std::make_unique<GUI_DamageEditor>();
    m_editors[LIGHTS] = std::make_unique<GUI_LightEditor>();
    m_editors[MODULES] = std::make_unique<GUI_ModuleEditor>();
    m_editors[HULKS] = std::make_unique<GUI_HulkEditor>();
    m_editors[ENGINES] = std::make_unique<GUI_EngineEditor>();
    m_editors[EXPLOSIONS] = std::make_unique<GUI_ExplosionEditor>();
}

void GUI_HullEditor::StartAfresh()
{
    if (!m_built)
        return;
    // The screen outlives a game; a new game's editor opens as the first one
    // did: new sub-editors (their defaults as at start), the first of them,
    // the sprite view and the default hull, read when it is entered.
    ShowPanels(false);
    MakeSubEditors();
    // Clearing the hull lets Enter pick the default hull again.
    m_hull = nullptr;
    m_viewMode = 0;
    m_current = 0;
    m_status.clear();
    SelectSubEditor(m_current);
}

void GUI_HullEditor::PickDefaultHull()
{
    // Content without that hull still opens on one, and says nothing of it:
    // the fallback is the rule, not a fault.
    SIM_ShipHull* hull = SIM_ShipHull::Find(kDefaultHull, false);
    // Falls back to the first listed hull when no hull has the default name.
    if (!hull && !SIM_ShipHull::GetList().empty())
        hull = SIM_ShipHull::GetList().front();
    // Cleared first so that with an empty hull list no stale hull is kept.
    m_hull = nullptr;
    if (hull)
        SetHull(hull);
}

bool GUI_HullEditor::SetHull(SIM_ShipHull* hull)
{
    QLM_ASSERT(hull != nullptr);
    if (!hull)
        return false;
    m_hull = hull;
    m_views[0].SetTexture(hull->GetSprite());
    m_views[1].SetTexture(hull->GetDamageTexture());
    m_views[2].SetTexture(hull->GetHulkTexture());
    // The scale fits the hull's width to the 512-pixel view: a hull 256 wide gets 2, and a width
    // of 0 or less keeps 1.
    m_scale = hull->GetWidth() > 0.0f ? 512.0f / hull->GetWidth() : 1.0f;
    m_viewMode = 0;
    m_status.clear();
    for (auto& editor : m_editors) {
        // Every sub-editor replaces what it held with its section from this hull's file.
        if (editor)
            editor->ReadSection(*hull);
    }
    // The caption and the panel shown always agree.
    SelectSubEditor(0);
    return true;
}

bool GUI_HullEditor::EditHull(const std::string& path)
{
    GIniFile config;
    // The hull is found by the "name" value of the file's "config" section.
    config.Load("config", path.c_str());
    const std::string name = config.GetString("name");
    SIM_ShipHull* hull = SIM_ShipHull::Find(name);
    QLM_ASSERT(hull != nullptr);
    // Returns false, with nothing changed, when no loaded hull has that name.
    return hull ? SetHull(hull) : false;
}

void GUI_HullEditor::SelectSubEditor(int index)
{
    if (index < 0 || index >= kSubEditorCount)
        return;
    m_current = index;
    // Only the chosen sub-editor is made visible and every other one is hidden; their Draw and
    // click handlers check visible.
    for (int i = 0; i < kSubEditorCount; ++i) {
        if (m_editors[i])
            m_editors[i]->visible = i == index;
    }
}

std::string GUI_HullEditor::BuildSavedText(const std::string& source) const
{
    std::vector<HullFileRewriter::Section> sections;
    // One section comes from each existing sub-editor, with hasItems telling the rewriter whether
    // that section holds anything.
    for (const auto& editor : m_editors) {
        if (!editor)
            continue;
        HullFileRewriter::Section s;
        s.name = editor->SectionName();
        editor->WriteSection(s.text);
        s.hasItems = editor->HasItems();
        sections.push_back(std::move(s));
    }
    return HullFileRewriter::Rewrite(source, sections);
}

bool GUI_HullEditor::Save()
{
    if (!m_hull)
        return false;
    const std::string path = m_hull->GetFileName();
    std::string source;
    // The current text is read first; if it cannot be read, nothing is written and the message
    // names the file.
    if (!ReadWholeFile(path, source)) {
        LOG_ERROR(StrFormat("Hull file [%s] could not be read; not saved", path.c_str()));
        m_status = "Not saved";
        std::string text = GetString("HULLEDITOR_UNREADABLE");
        ReplaceSubstring(text, "<FILE>", path);
        ShowMessage(text, "CONTENT_NOT_SAVED_TITLE");
        return false;
    }
    // The hull file is written where the game reads it, replaced by one
    // rename (never missing, whatever fails), the old one kept beside it.
    std::string notes;
    // Notes from the sub-editors are joined by blank lines and placed after the read-at-start
    // message.
    for (const auto& editor : m_editors) {
        const std::string note = editor ? editor->SaveNotes() : std::string();
        if (!note.empty())
            notes += (notes.empty() ? "" : "\n\n") + note;
    }
    notes = GetString("HULLEDITOR_READ_AT_START") + (notes.empty() ? "" : "\n\n" + notes);
    const bool saved = GUI_ContentSave::SaveAndTell(path, BuildSavedText(source), notes).saved;
    // Render shows this status next to the Save button.
    m_status = saved ? "Saved" : "Not saved";
    return saved;
}

void GUI_HullEditor::ShowPanels(bool shown)
{
    GUI_WindowManager& windows = GUI_WindowManager::GetInstance();
    for (auto& editor : m_editors) {
        if (!editor)
            continue;
        if (shown) {
            // The IsInTopLevelList checks keep a panel from being added twice or removed when it
            // is not listed.
            if (!editor->IsInTopLevelList())
                windows.AddWindow(editor.get());
        } else if (editor->IsInTopLevelList()) {
            windows.RemoveWindow(editor.get());
        }
    }
}

void GUI_HullEditor::Enter()
{
    Build();
    // The hull list may have been freed and loaded again since the last visit.
    const auto& hulls = SIM_ShipHull::GetList();
    // The stored pointer is checked against the current list before use, and a hull no longer in
    // it is replaced by the default.
    if (!m_hull || std::find(hulls.begin(), hulls.end(), m_hull) == hulls.end())
        PickDefaultHull();
    ShowPanels(true);
    // Reapplies visibility once the panels are listed, so only the current one shows.
    SelectSubEditor(m_current);
    D3DEngine& engine = D3DEngine::GetInstance();
    m_backdrop.SetSize(static_cast<float>(engine.GetScreenWidth()), static_cast<float>(engine.GetScreenHeight()));
    for (CTexturedSprite& view : m_views)
        view.PlaceCentred(kPictureCentreX, kPictureCentreY);
}

void GUI_HullEditor::Leave()
{
    // The panels are ours: no other screen shows them.
    ShowPanels(false);
    keyboardFocus = nullptr;
}

void GUI_HullEditor::Update()
{
    GUI_WindowManager::GetInstance().UpdateWindows();
    // While a modal window is open, the screen's own buttons are not updated and their hover is
    // cleared.
    if (!GUI_WindowManager::GetInstance().IsModalOpen())
        m_buttons.Update();
    else
        m_buttons.ClearHover();
}

void GUI_HullEditor::Render()
{
    Build();
    D3DEngine& engine = D3DEngine::GetInstance();
    m_backdrop.PlaceCentred(engine.GetScreenWidth() * 0.5f, engine.GetScreenHeight() * 0.5f);
    m_backdrop.Draw();
    LibText& text = LibText::GetInstance();
    // Caption and status are drawn only when that font is loaded.
    if (text.FindFont("cwfont20.dds")) {
        text.SetFont("cwfont20.dds", 20.0f);
        text.SetText(TEXT_ALIGN_CENTRE, kCaptions[m_current], 200.0f, 70.0f, 0xFFFFFFFFu, 512.0f);
        if (!m_status.empty())
            text.SetText(TEXT_ALIGN_LEFT, m_status, 452.0f, 32.0f, 0xFFFFFFFFu, 0.0f);
        text.Render();
    }
    m_buttons.DrawButtons();
    // The dark fill goes under the picture and the white frame is drawn after it, so the frame
    // stays on top of the picture's edge.
    const GRect grown{192, 92, 720, 720};
    engine.FillRect(grown, 0xFF200000u);
    GUI_EditorBase* current = m_editors[m_current].get();
    // Engine glows lie under the hull; everything else over it.
    if (current && m_current == ENGINES)
        current->DrawItems();
    if (m_hull) {
        m_views[m_viewMode].PlaceCentred(kPictureCentreX, kPictureCentreY);
        m_views[m_viewMode].Draw();
    }
    engine.DrawRectFrame(grown, 0xFFFFFFFFu);
    if (current && m_current != ENGINES)
        current->DrawItems();
}

void GUI_HullEditor::OnKeyDown(int code)
{
    // A control with keyboard focus takes every key, and both the sub-editor and Escape handling
    // are skipped.
    if (keyboardFocus) {
        keyboardFocus->OnKeyDown(code);
        return;
    }
    if (GUI_EditorBase* current = GetSubEditor(m_current))
        current->OnEditorKey(code);
    if (code == KEY_ESCAPE) {
        // Escape closes the topmost modal first, and leaves for mode 15 only when none was open.
        if (!GUI_WindowManager::GetInstance().CloseTopModal())
            Game::GetInstance().SetMode(15);
    }
}

void GUI_HullEditor::OnLeftClick()
{
    // Clicks go to windows first, then are swallowed while a modal is open, then go to the screen
    // buttons; only a click none of these took reaches the sub-editor's view handler.
    if (GUI_WindowManager::GetInstance().DispatchClick())
        return;
    if (GUI_WindowManager::GetInstance().IsModalOpen())
        return;
    if (m_buttons.ClickButtons())
        return;
    const CInput& input = CInput::GetInstance();
    if (GUI_EditorBase* current = GetSubEditor(m_current))
        current->OnViewLeftClick(input.GetMouseX(), input.GetMouseY());
}

void GUI_HullEditor::OnRightClick()
{
    // Windows get the right click first, and only a click they did not take reaches the current
    // sub-editor.
    if (GUI_WindowManager::GetInstance().DispatchRightClick())
        return;
    const CInput& input = CInput::GetInstance();
    if (GUI_EditorBase* current = GetSubEditor(m_current))
        current->OnViewRightClick(input.GetMouseX(), input.GetMouseY());
}

void GUI_HullEditor::OnWheelUp()
{
    // The wheel goes only to windows; the sub-editors never see it.
    GUI_WindowManager::GetInstance().DispatchWheelUp();
}

void GUI_HullEditor::OnWheelDown()
{
    GUI_WindowManager::GetInstance().DispatchWheelDown();
}

void GUI_HullEditor::ListOwnControls(std::vector<const GUIButtonList*>& lists) const
{
    // Only the screen's own button list is reported; the sub-editor panels are windows of their
    // own.
    lists.push_back(&m_buttons);
}
