/*
 * Lists the files matching one mask or a mask list as rows behind a scroll bar, and deletes a
 * listed file only after a yes answer. Rescan fills m_files from the masks, leaving out names that
 * start with the hidden prefix. Layout then sizes the scroll bar and the row count from the
 * window's rectangle, and BuildRows makes row windows for the visible slice and selects its top
 * row. Draw rebuilds the rows whenever the scroll bar reports a change. A delete keeps one picker
 * and one path in file-level state: RequestDelete records them, and ConfirmRequestedDelete takes
 * them, deletes the file, rescans and lays out again.
 */
#include "gui/GUI_FilePicker.h"

#include "engine/GDebugLog.h"
#include "engine/GFileList.h"
#include "engine/StrFormat.h"
#include "gui/GUI_FilePickerItem.h"
#include "gui/GUI_FrameDrawing.h"
#include "gui/GUI_PreloadedTextures.h"
#include "gui/GUI_ScrollingWindow.h"
#include "gui/GUI_TextEditWindow.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The delete question outlives nothing: the picker forgets it when it goes.
GUI_FilePicker* g_deletePicker = nullptr;
// The path the open delete question is about, kept with g_deletePicker and cleared together with
// it.
std::string g_deletePath;

// The folder with its trailing slash: "saves/a.sav" gives "saves/", and a path without a slash
// gives an empty folder.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// False when the path cannot be examined, as for a missing file; true only for a regular file or a
// link itself.
bool IsPlainFile(const std::string& path)
{
    struct stat st;
    // lstat: a link is removed as a link, never followed out of the folder.
    return lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

} // namespace

// The files are read here, but no rows exist until Layout runs, because Layout needs the scroll
// bar and the window's rectangle.
GUI_FilePicker::GUI_FilePicker(const std::string& mask) : m_mask(mask)
{
    Rescan();
    m_scrollBar = new GUI_ScrollingWindow();
    AddChild(m_scrollBar);
}

GUI_FilePicker::~GUI_FilePicker()
{
    // A pending delete aimed at this picker is dropped, so a later yes answer finds no picker and
    // does nothing.
    if (g_deletePicker == this) {
        g_deletePicker = nullptr;
        g_deletePath.clear();
    }
    m_rows.clear(); // the child windows go with the base
    m_linkedField = nullptr;
}

// For example, "saves/my.game.sav" gives "my": the cut comes at the first dot, not the last.
std::string GUI_FilePicker::NameFromPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

// Once a mask list is set it replaces the single mask, even when the list is empty; an empty list
// lists nothing.
std::vector<std::string> GUI_FilePicker::Masks() const
{
    return m_useMaskList ? m_maskList : std::vector<std::string>{m_mask};
}

void GUI_FilePicker::SetMaskList(const std::vector<std::string>& masks)
{
    m_maskList = masks;
    m_useMaskList = true;
    Rescan();
}

// Files are taken from each mask in turn and no duplicates are removed; the result is only listed
// here, and Layout turns it into rows.
void GUI_FilePicker::Rescan()
{
    m_files.clear();
    for (const std::string& mask : Masks()) {
        GFileList list;
        list.FindFiles(mask);
        for (const std::string& path : list.names) {
            const size_t slash = path.rfind('/');
            const size_t name = slash == std::string::npos ? 0 : slash + 1;
            // The prefix is tested at the start of the file name, after the last slash: a prefix
            // "~" hides "saves/~tmp.sav" but not "~dir/a.sav".
            if (m_hiddenPrefix.empty() || path.compare(name, m_hiddenPrefix.size(), m_hiddenPrefix) != 0)
                m_files.push_back(path);
        }
    }
    dirty = true;
}

void GUI_FilePicker::HideNamesStartingWith(const std::string& prefix)
{
    // The list is laid out again, which lights its top row: a picker that
    // had none lit (the save dialog's) keeps none, or the lit row would not
    // be the name the dialog saves under.
    const bool noneLit =
        std::none_of(m_rows.begin(), m_rows.end(), [](const GUI_FilePickerItem* row) { return row->selected; });
    // Saved before Rescan and Layout replace the selection with the new top row.
    const std::string path = m_selectedPath, name = m_selectedName;
    m_hiddenPrefix = prefix;
    Rescan();
    Layout();
    // DeselectAll sets only the path, so the name is put back by hand.
    if (noneLit && !m_rows.empty()) {
        DeselectAll(path);
        m_selectedName = name;
    }
}

void GUI_FilePicker::Layout()
{
    if (!m_scrollBar)
        return;
    RemoveChildElement(m_scrollBar);
    m_scrollBar->SetRect(static_cast<float>(right - kScrollBarWidth), static_cast<float>(top),
                         static_cast<float>(right), static_cast<float>(bottom));
    AddChildElement(m_scrollBar);
    // The window's height less a 2-pixel inset, in 24-pixel pitches: a height of 242 gives 10
    // rows, and 25 files then give a scroll maximum of 15.
    m_visibleRows = std::max(0, (height - 2) / kRowPitch);
    const int fileCount = static_cast<int>(m_files.size());
    m_scrollBar->maximum = std::max(0, fileCount - m_visibleRows);
    // After files went, the old position may point past the end.
    m_scrollBar->position = std::clamp(m_scrollBar->position, 0, m_scrollBar->maximum);
    m_scrollBar->contentSize = static_cast<float>(fileCount);
    m_scrollBar->visibleSize = static_cast<float>(m_visibleRows);
    BuildRows();
}

// The member list is emptied before the rows are deleted, so it never holds a row that is already
// gone.
void GUI_FilePicker::DeleteRows()
{
    std::vector<GUI_FilePickerItem*> rows;
    rows.swap(m_rows);
    for (GUI_FilePickerItem* row : rows)
        delete row;
}

// Row n sits at top + 2 + 24n and is 22 high, which leaves a 2-pixel gap between rows; row 3, for
// example, starts at top + 74. Rows end 2 pixels short of the scroll bar.
void GUI_FilePicker::BuildRows()
{
    DeleteRows();
    const int first = m_scrollBar ? m_scrollBar->position : 0;
    const int rowRight = (m_scrollBar ? m_scrollBar->left : right) - 2;
    for (int n = 0; n < m_visibleRows; ++n) {
        const size_t index = static_cast<size_t>(first) + static_cast<size_t>(n);
        if (first < 0 || index >= m_files.size())
            break;
        auto* row = new GUI_FilePickerItem(this, m_files[index]);
        const int rowTop = top + 2 + kRowPitch * n;
        row->SetRect(static_cast<float>(left + 2), static_cast<float>(rowTop), static_cast<float>(rowRight),
                     static_cast<float>(rowTop + kRowHeight));
        AddChild(row);
        AddChildElement(row);
        m_rows.push_back(row);
    }
    if (m_rows.empty()) {
        // Nothing listed: no stale selection of a file that is gone.
        m_selectedPath.clear();
        m_selectedName.clear();
        return;
    }
    // Every rebuild, including one after a scroll, selects the top visible row, so scrolling
    // changes the selection.
    m_rows.front()->selected = true;
    m_selectedPath = m_rows.front()->GetPath();
    m_selectedName = m_rows.front()->GetName();
}

// Only the path is set here; the name comes from SelectName, which a row click calls right after
// this.
void GUI_FilePicker::DeselectAll(const std::string& path)
{
    m_selectedPath = path;
    for (GUI_FilePickerItem* row : m_rows)
        row->selected = false;
}

// The field text reads m_selectedPath, so DeselectAll must run first to store the clicked row's
// path.
void GUI_FilePicker::SelectName(const std::string& name)
{
    m_selectedName = name;
    // A picked file's name is proposed as the name to save under.
    if (m_linkedField)
        m_linkedField->Propose(m_fieldText ? m_fieldText(m_selectedPath, name) : name);
}

void GUI_FilePicker::Draw()
{
    if (!visible)
        return;
    // When the scroll moved since the last frame, the rows are rebuilt here, so the new slice is
    // drawn in the same frame.
    if (m_scrollBar && m_scrollBar->changed) {
        m_scrollBar->changed = false;
        BuildRows();
    }
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    const float r = static_cast<float>(right), b = static_cast<float>(bottom);
    DrawPreloadedFrame(GUI_PreloadedTextures::kDialogClient, 32.0f, 1.0f, l, t, r, b);
    m_interlace.Draw(GRect{left, top, right, bottom});
    DrawChildren();
}

bool GUI_FilePicker::DeleteListedFile(const std::string& path)
{
    // Only what we listed, only straight inside one of our mask folders.
    if (std::find(m_files.begin(), m_files.end(), path) == m_files.end())
        return false;
    const std::string folder = FolderOf(path);
    const std::string file = path.substr(folder.size());
    // Refuses a path that ends in a slash or climbs out of its folder: "saves/../x" fails the
    // "/../" test, and "../x" fails the prefix test.
    if (file.empty() || file == "." || file == ".." || path.find("/../") != std::string::npos ||
        path.rfind("../", 0) == 0)
        return false;
    // The folder must equal a mask's folder exactly, so a file in a subfolder of a mask folder is
    // refused.
    bool ours = false;
    for (const std::string& mask : Masks())
        ours = ours || FolderOf(mask) == folder;
    if (!ours || !IsPlainFile(path)) {
        LOG_ERROR(StrFormat("Refused to delete [%s]", path.c_str()));
        return false;
    }
    // This is the C library's file removal from cstdio; a nonzero result means the file is still
    // there.
    if (std::remove(path.c_str()) != 0) {
        LOG_ERROR(StrFormat("Failed to delete [%s]", path.c_str()));
        return false;
    }
    return true;
}

// Only one request is held for the whole program, and a second request replaces the first.
void GUI_FilePicker::RequestDelete(const std::string& path)
{
    g_deletePicker = this;
    g_deletePath = path;
}

GUI_FilePicker* GUI_FilePicker::GetDeleteRequestPicker()
{
    return g_deletePicker;
}

// The held state is cleared before the delete, so a repeated yes answer does nothing.
void GUI_FilePicker::ConfirmRequestedDelete()
{
    GUI_FilePicker* picker = g_deletePicker;
    const std::string path = g_deletePath;
    g_deletePicker = nullptr;
    g_deletePath.clear();
    if (!picker)
        return;
    picker->DeleteListedFile(path);
    // Reread either way: a file that could not go stays in the list.
    picker->Rescan();
    picker->Layout();
}

// Only rows that are built now are searched, so a file scrolled out of view gives null. When two
// files share a name with different extensions, the first row wins.
const GUI_FilePickerItem* GUI_FilePicker::FindRow(const std::string& name) const
{
    for (const GUI_FilePickerItem* row : m_rows)
        if (row->GetName() == name)
            return row;
    return nullptr;
}
