/*
 * One file row: it draws its frame, its fitted name and a delete button, selects itself when
 * clicked and starts the delete question. A click goes to the delete button first; otherwise the
 * row calls its picker's DeselectAll and then SelectName, and lights itself. The file-level
 * g_hovered remembers the row under the pointer, so the mouse-over sound plays once each time the
 * pointer enters a row. The delete button carries the row's address; AskDelete records the path
 * with the picker before asking, and DoDelete passes the yes answer to the picker.
 */
#include "gui/GUI_FilePickerItem.h"

#include "app/GUI_Sounds.h"
#include "engine/CInput.h"
#include "engine/GDebugLog.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "engine/TextHelpers.h"
#include "gui/GUI_ConfirmDialog.h"
#include "gui/GUI_Cursor.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_IconButton.h"
#include "gui/GUI_PreloadedTextures.h"

#include <algorithm>

namespace {
GUI_FilePickerItem* g_hovered = nullptr;
constexpr int kClickSound = 0;
constexpr int kMouseOverSound = 2;
} // namespace

GUI_FilePickerItem::GUI_FilePickerItem(GUI_FilePicker* picker, const std::string& path)
    : m_path(path), m_name(GUI_FilePicker::NameFromPath(path)), m_picker(picker)
{
    // The row's own address is the button's argument, and AskDelete turns it back into the row, so
    // the row must still exist when the button fires.
    m_deleteButton = new GUI_IconButton(AskDelete, reinterpret_cast<std::intptr_t>(this), "gui_file_delete.dds",
                                        "gui_file_delete_h.dds");
    m_deleteButton->SetTooltip(GetString("FILEPICKER_DELETE_TOOLTIP"), 60);
    AddButton(m_deleteButton);
}

GUI_FilePickerItem::~GUI_FilePickerItem()
{
    // A deleted row stops counting as hovered, so the next row the pointer enters plays its sound.
    if (g_hovered == this)
        g_hovered = nullptr;
}

GUI_FilePickerItem* GUI_FilePickerItem::GetHovered()
{
    return g_hovered;
}

// Placed again before each click test and each draw, so the button follows the row's current
// rectangle: from 22 to 4 pixels left of the right edge, and 2 pixels lower than the row.
void GUI_FilePickerItem::PlaceDeleteButton()
{
    m_deleteButton->SetRect(static_cast<float>(right - kDeleteWidth), static_cast<float>(top + 2), static_cast<float>(right - 4),
                            static_cast<float>(bottom + 2));
}

int GUI_FilePickerItem::NameRoom() const
{
    // For a row from 0 to 300: 300 - 22 - 4 - 10 = 264 pixels for the name; a very narrow row
    // gives 0, not a negative width.
    return std::max(0, right - kDeleteWidth - kNameGap - (left + kNameInset));
}

bool GUI_FilePickerItem::OnLeftClick(float x, float y)
{
    if (!visible || !Contains(x, y))
        return false;
    PlaceDeleteButton();
    if (ClickButtons())
        return true;
    AssertFail(m_picker != nullptr, "GUI_FilePicker", __LINE__);
    if (!m_picker)
        return true;
    // DeselectAll comes first because SelectName's field text reads the path it stores.
    m_picker->DeselectAll(m_path);
    m_picker->SelectName(m_name);
    selected = true;
    GUI_Sounds::GetInstance().PlayGuiSound(kClickSound);
    return true;
}

void GUI_FilePickerItem::Update()
{
    GUI_WindowBase::Update();
    if (HasPointer())
        GUI_Cursor::GetInstance().SetHand();
}

void GUI_FilePickerItem::Draw()
{
    if (!visible)
        return;
    const bool mouseOver = HasPointer();
    DrawListRow(selected, mouseOver, 0.2f, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                static_cast<float>(bottom));
    PlaceDeleteButton();
    DrawButtons();
    // The sound plays when the pointer enters a row it was not on before; staying on the row plays
    // nothing more.
    if (mouseOver && g_hovered != this) {
        g_hovered = this;
        GUI_Sounds::GetInstance().PlayGuiSound(kMouseOverSound);
    } else if (!mouseOver && g_hovered == this) {
        // Coming back to the same row is worth a sound again.
        g_hovered = nullptr;
    }
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // The name keeps clear of the delete button; a name the player typed
    // longer than that ends in "...". Fitted again only when the row's width
    // changes, not every frame.
    const int room = NameRoom();
    if (room != m_shownRoom) {
        m_shownRoom = room;
        m_shownName = text.FitText(m_name, room, 1);
    }
    text.SetText(TEXT_ALIGN_LEFT, m_shownName, static_cast<float>(left + kNameInset), static_cast<float>(top),
                 0xFFFFFFFFu, static_cast<float>(room));
    text.Render();
}

void GUI_FilePickerItem::AskDelete(std::intptr_t row)
{
    auto* item = reinterpret_cast<GUI_FilePickerItem*>(row);
    if (!item || !item->m_picker)
        return;
    // Recorded before the question opens, because the yes answer acts only on what the picker
    // recorded.
    item->m_picker->RequestDelete(item->m_path);
    AskYesNoText(DeleteQuestion(item->m_name), "FILEPICKER_CONFIRM_DELETE_TITLE", DoDelete, false);
}

std::string GUI_FilePickerItem::DeleteQuestion(const std::string& name)
{
    std::string question = GetString("FILEPICKER_CONFIRM_DELETE_TEXT");
    // A text holding <FILE> gets the name there in double quotes; a text without <FILE> is left as
    // it is.
    ReplaceSubstring(question, "<FILE>", "\"" + name + "\"");
    return question;
}

void GUI_FilePickerItem::DoDelete(std::intptr_t)
{
    // The argument is ignored, because the target was stored by RequestDelete.
    GUI_FilePicker::ConfirmRequestedDelete();
}
