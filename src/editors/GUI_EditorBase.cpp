/*
 * Provides the panel that every hull sub-editor builds on. Each panel registers with the window
 * manager when it is constructed, and draws a translucent backdrop, its frame, its buttons and
 * then its children. It also offers helpers that subclasses use to lay out button columns, read
 * one section's raw values from the hull file, and name the items whose places fall outside the
 * spans the hull reader takes. The view click and key handlers decline by default, so a subclass
 * only takes input it overrides. View drags run through the private GUI_Drag, which calls
 * StepDrag; StepViewDrag has to run once a frame to feed it the pointer.
 */
#include "editors/GUI_EditorBase.h"

#include "engine/CInput.h"

#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/StrFormat.h"
#include "engine/GIniFile.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_Interlace.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_WindowManager.h"

#include <algorithm>

GUI_EditorBase::GUI_EditorBase()
{
    // The panel is 300 by 512, with its top left corner at (724, 100), beside the view.
    SetRect(kPanelLeft, kPanelTop, kPanelLeft + 300.0f, kPanelTop + 512.0f);
    GUI_WindowManager::GetInstance().AddWindow(this);
    GUI_WindowManager::GetInstance().BringToFront(this);
}

void GUI_EditorBase::Draw()
{
    if (!visible)
        return;
    D3DEngine::GetInstance().FillRect(GRect{left, top, right, bottom}, 0xC0101820u);
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 32.0f, 1.0f, static_cast<float>(left),
                       static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom));
    // A static local, so every editor's Draw shares this one instance.
    static GUI_Interlace interlace;
    interlace.Draw(GRect{left, top, right, bottom});
    DrawButtons();
    DrawChildren();
}

bool GUI_EditorBase::OnViewLeftClick(float, float)
{
    // Returning false tells the caller the click was not used here.
    return false;
}

bool GUI_EditorBase::OnViewRightClick(float, float)
{
    return false;
}

void GUI_EditorBase::OnEditorKey(int) {}

GUI_ButtonText* GUI_EditorBase::AddPanelButton(const char* key, GUI_Callback callback, float l, float t, float r,
                                               float b)
{
    // The button's callback receives this panel as an integer, which subclasses cast back to reach
    // the editor.
    auto* button = new GUI_ButtonText(key, callback, reinterpret_cast<std::intptr_t>(this));
    // The requested width (r - l) is passed through WidthToFit, and the result replaces r. The
    // rectangle is then shifted by the panel's corner as it stands now, so the button is placed in
    // screen coordinates at this moment.
    r = l + static_cast<float>(button->WidthToFit(static_cast<int>(r - l)));
    button->SetRect(static_cast<float>(left) + l, static_cast<float>(top) + t, static_cast<float>(left) + r,
                    static_cast<float>(top) + b);
    AddButton(button);
    return button;
}

void GUI_EditorBase::EvenColumn(size_t first)
{
    // Two passes are needed: the first finds the widest button from `first` on, and the second
    // widens the rest to match while keeping each left edge. For example, widths of 120 and 150
    // both become 150.
    int widest = 0;
    for (size_t i = first; i < m_buttons.size(); ++i)
        widest = std::max(widest, m_buttons[i]->right - m_buttons[i]->left);
    for (size_t i = first; i < m_buttons.size(); ++i) {
        GUI_ButtonBase& b = *m_buttons[i];
        b.SetRect(static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.left + widest),
                  static_cast<float>(b.bottom));
    }
}

void GUI_EditorBase::DrawLabel(const std::string& text, float x, float y, float size) const
{
    LibText& lib = LibText::GetInstance();
    // When the font is not found, the label is silently not drawn.
    if (!lib.FindFont("zekton16.dds"))
        return;
    lib.SetFont("zekton16.dds", size);
    lib.SetText(TEXT_ALIGN_LEFT, text, x, y, 0xFFFFFFFFu, 0.0f);
    lib.Render();
}

std::vector<std::string> GUI_EditorBase::ReadRawValues(const std::string& fileName, const char* section)
{
    std::vector<std::string> values;
    GIniFile ini;
    ini.Load(section, fileName.c_str());
    for (size_t i = 0; i < ini.GetEntryCount(); ++i) {
        // Empty values are dropped, so an index in the result need not match the entry's index in
        // the file.
        if (!ini.GetValueAt(i).empty())
            values.push_back(ini.GetValueAt(i));
    }
    return values;
}

std::vector<std::string> GUI_EditorBase::SplitFields(const std::string& value, char separator)
{
    return SplitTrimmedFields(value, separator);
}

float GUI_EditorBase::ToFloat(const std::string& field)
{
    return ParseLeadingFloat(field.c_str());
}

bool GUI_EditorBase::InView(float x, float y)
{
    // The range is half-open: x = 712 or y = 712 is outside the view.
    return x >= kViewLeft && x < kViewRight && y >= kViewTop && y < kViewBottom;
}

float GUI_EditorBase::Hold(float value, SIM_ShipHull::Span span)
{
    return std::clamp(value, span.low, span.high);
}

std::string GUI_EditorBase::ItemName(const char* key, size_t index)
{
    // For example, the key's string followed by " 2" for index 2.
    return std::string(GetString(key)) + " " + std::to_string(index);
}

std::string GUI_EditorBase::OffHullNotes() const
{
    std::vector<Place> places;
    ListPlaces(places);
    std::string notes;
    std::vector<std::string> named;
    for (const Place& place : places) {
        // An item with two places off (a rectangle's corners) is named once.
        if (place.Taken() || std::find(named.begin(), named.end(), place.what) != named.end())
            continue;
        named.push_back(place.what);
        std::string line = GetString("HULLEDITOR_OFF_HULL");
        ReplaceSubstring(line, "<ITEM>", place.what);
        ReplaceSubstring(line, "<PLACE>", StrFormat("%.2f,%.2f", place.x, place.y));
        // Notes are joined by single spaces, with none before the first.
        notes += (notes.empty() ? "" : " ") + line;
    }
    return notes;
}

void GUI_EditorBase::StepViewDrag()
{
    const CInput& input = CInput::GetInstance();
    // Passes whether the view drag still holds, so StepDrag can follow the pointer or end the
    // drag.
    StepDrag(input.GetMouseX(), input.GetMouseY(), m_viewDrag.Hold());
}
