/*
 * Makes the modal open-file dialog: a file picker across the top of the client area, with a
 * filename box and an Open button under it. g_openDialog names the one open dialog.
 * ShowOpenFileDialog closes any earlier one before making the new one, and the destructor clears
 * the pointer only while it still names this dialog. The Open button passes the dialog's address,
 * and OnOpen checks it against g_openDialog before it reads the picker's path. It then closes the
 * dialog and only afterwards calls the callback.
 */
#include "gui/GUI_OpenFileDialog.h"

#include "engine/D3DEngine.h"
#include "engine/GHashTable.h"
#include "engine/LibText.h"
#include "gui/GUI_ButtonText.h"
#include "gui/GUI_FilePicker.h"
#include "gui/GUI_WindowManager.h"

namespace {
GUI_OpenFileDialog* g_openDialog = nullptr;
constexpr uint32_t kLabelFill = 0xC0000000u;
} // namespace

GUI_OpenFileDialog::GUI_OpenFileDialog(const std::string& mask, const char* titleKey, Callback callback)
    : GUI_Dialog(true), m_callback(std::move(callback))
{
    SetSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    Centre();
    SetTitleKey(titleKey);
    SetClientRect();

    m_picker = new GUI_FilePicker(mask);
    m_picker->SetRect(static_cast<float>(clientLeft), static_cast<float>(clientTop), static_cast<float>(clientRight),
                      static_cast<float>(clientTop + kPickerHeight));
    m_picker->Layout();
    AddChild(m_picker);
    AddChildElement(m_picker);

    // The box and Open sit from 12 to 34 pixels below the picker. Open takes the last 120 pixels
    // of the client width, and the box runs from 100 pixels in to 130 short of the right edge.
    // Both are kept as offsets from the dialog's corner.
    const int pickerBottom = m_picker->bottom;
    m_labelLeft = clientLeft + 100 - left;
    m_labelTop = pickerBottom + 12 - top;
    m_labelRight = clientRight - 130 - left;
    m_labelBottom = pickerBottom + 34 - top;
    m_labelText = GetString("FILEOPEN_FILENAME");

    // The button's argument is the dialog's own address, which OnOpen compares with g_openDialog,
    // so a button that outlives its dialog does nothing.
    m_openButton = new GUI_ButtonText("FILE_OPEN", OnOpen, reinterpret_cast<std::intptr_t>(this));
    m_openButton->SetTooltip(GetString("FILE_OPEN_TOOLTIP"), 60);
    m_openButton->SetRect(static_cast<float>(clientRight - 120), static_cast<float>(pickerBottom + 12),
                          static_cast<float>(clientRight), static_cast<float>(pickerBottom + 34));
    AddButton(m_openButton);
    AddChildElement(m_openButton);

    GUI_WindowManager::GetInstance().AddModal(this);
    g_openDialog = this;
}

GUI_OpenFileDialog::~GUI_OpenFileDialog()
{
    if (g_openDialog == this)
        g_openDialog = nullptr;
}

GUI_OpenFileDialog* GUI_OpenFileDialog::GetOpen()
{
    return g_openDialog;
}

void GUI_OpenFileDialog::Draw()
{
    if (!visible)
        return;
    GUI_Dialog::Draw();
    DrawChildren();
    const GRect label{left + m_labelLeft, top + m_labelTop, left + m_labelRight, top + m_labelBottom};
    D3DEngine::GetInstance().FillRect(label, kLabelFill);
    LibText& text = LibText::GetInstance();
    text.SetFont("zekton16.dds", 16.0f);
    // The "file name" caption is drawn in the 100-pixel gap left of the box, on the box's top
    // line.
    text.SetText(TEXT_ALIGN_LEFT, m_labelText, static_cast<float>(clientLeft + 10), static_cast<float>(label.top),
                 0xFFFFFFFFu, 0.0f);
    if (m_picker) {
        // The chosen name stays in its box, clear of Open: a longer one the
        // player typed ends in "...". Fitted when the choice changes.
        const int room = label.right - label.left - 20;
        // FitText to one line runs only when the picker's choice differs from the last name
        // fitted, not on every frame.
        if (m_picker->GetSelectedName() != m_fittedFrom) {
            m_fittedFrom = m_picker->GetSelectedName();
            m_shownName = text.FitText(m_fittedFrom, room, 1);
        }
        text.SetText(TEXT_ALIGN_LEFT, m_shownName, static_cast<float>(label.left + 10), static_cast<float>(label.top),
                     0xFFFFFFFFu, static_cast<float>(room));
    }
    text.Render();
}

void GUI_OpenFileDialog::OnOpen(std::intptr_t dialog)
{
    GUI_OpenFileDialog* open = g_openDialog;
    GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    // A second click in the same frame, or a stale button, finds nothing.
    if (!open || reinterpret_cast<std::intptr_t>(open) != dialog || manager.IsQueuedForDelete(open))
        return;
    // A dialog without a picker gives an empty path and so opens nothing.
    const std::string path = open->m_picker ? open->m_picker->GetSelectedPath() : std::string();
    if (path.empty())
        return; // nothing listed, nothing to open
    // The callback is copied first, so it is still held once the dialog has closed.
    const Callback callback = open->m_callback;
    // Closed first, through the manager: we are inside this dialog's own
    // click, and the callback may open a dialog of its own.
    g_openDialog = nullptr;
    open->visible = false;
    manager.CloseWindow(open);
    // An empty callback is skipped, and the dialog closes all the same.
    if (callback)
        callback(path);
}

GUI_OpenFileDialog* ShowOpenFileDialog(const std::string& mask, const char* titleKey,
                                       GUI_OpenFileDialog::Callback callback)
{
    // The pointer is not cleared here, because the new dialog's constructor takes it.
    if (GUI_OpenFileDialog* old = GUI_OpenFileDialog::GetOpen()) {
        old->visible = false;
        GUI_WindowManager::GetInstance().CloseWindow(old);
    }
    return new GUI_OpenFileDialog(mask, titleKey, std::move(callback));
}
