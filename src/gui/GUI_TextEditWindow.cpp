#include "gui/GUI_TextEditWindow.h"

#include "app/GUI_GameModeBase.h"
#include "engine/D3DEngine.h"
#include "engine/LibFont.h"
#include "engine/LibText.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
GUI_TextEditWindow::ModeProvider g_modeProvider = nullptr;
constexpr float kFontSize = 16.0f;
// The band behind a selected text: the interface's blue, opaque.
constexpr uint32_t kSelectionFill = 0xFF3A6EA5u;
} // namespace

void GUI_TextEditWindow::SetModeProvider(ModeProvider provider)
{
    g_modeProvider = provider;
}

GUI_GameModeBase* GUI_TextEditWindow::CurrentMode()
{
    return g_modeProvider ? g_modeProvider() : nullptr;
}

GUI_TextEditWindow::GUI_TextEditWindow(const std::string& text, int maxLength, const IClock* clock)
    : m_caretTimer(clock), m_maxLength(std::max(0, maxLength))
{
    SetText(text);
}

GUI_TextEditWindow::~GUI_TextEditWindow()
{
    EndEditing();
}

void GUI_TextEditWindow::SetText(const std::string& text)
{
    m_text = text;
    ForgetRefusals();
    ++m_revision;
    // A text from outside (a file name, a saved setting) obeys the limit too.
    if (m_maxLength > 0 && m_text.size() > static_cast<size_t>(m_maxLength))
        m_text.resize(static_cast<size_t>(m_maxLength));
    m_cursor = static_cast<int>(m_text.size());
    EndEditing();
}

void GUI_TextEditWindow::EndEditing()
{
    // Only our own claim is dropped: another field may hold the keyboard now.
    if (GUI_GameModeBase* mode = CurrentMode()) {
        if (mode->keyboardFocus == this)
            mode->keyboardFocus = nullptr;
    }
    m_editing = false;
    m_allSelected = false;
}

void GUI_TextEditWindow::SelectAll()
{
    m_allSelected = !m_text.empty();
    m_cursor = static_cast<int>(m_text.size());
}

void GUI_TextEditWindow::Propose(const std::string& text)
{
    SetText(text);
    BeginEditing();
    SelectAll();
}

bool GUI_TextEditWindow::ReplaceSelection()
{
    if (!IsAllSelected())
        return false;
    m_allSelected = false;
    m_text.clear();
    // A key refused while the text was selected stands before the new text.
    for (Refusal& r : m_refusals)
        r.at = 0;
    ++m_revision;
    m_cursor = 0;
    return true;
}

void GUI_TextEditWindow::BeginEditing()
{
    m_editing = true;
    m_caretTimer.Start();
    m_caretOn = true;
    m_cursor = static_cast<int>(m_text.size());
    if (GUI_GameModeBase* mode = CurrentMode())
        mode->keyboardFocus = this;
}

bool GUI_TextEditWindow::OnLeftClick(float x, float y)
{
    if (!enabled || !visible)
        return false;
    if (!Contains(x, y)) {
        EndEditing();
        return false;
    }
    // The lines as the player saw them, before the cursor moves.
    LayOut();
    BeginEditing();
    m_allSelected = false; // the click places the caret

    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", kFontSize);
    // The glyphs of the lines shown, measured as they are drawn; the last
    // line shown takes clicks a little below its letters.
    const float lineHeight = LineHeight();
    const size_t shownEnd = std::min(m_lines.size(), m_firstLine + static_cast<size_t>(GetLinesHeld()));
    m_cursor = static_cast<int>(m_text.size());
    for (size_t l = m_firstLine; l < shownEnd; ++l) {
        const float rowTop = TextY() + lineHeight * static_cast<float>(l - m_firstLine);
        const float rowBottom = rowTop + (l + 1 < shownEnd ? lineHeight : kFontSize + 4.0f);
        if (y < rowTop || y >= rowBottom)
            continue;
        const std::string line = m_text.substr(m_lines[l].begin, m_lines[l].end - m_lines[l].begin);
        for (size_t i = 0; i < line.size(); ++i) {
            if (std::isspace(static_cast<unsigned char>(line[i])))
                continue;
            const float x0 = TextX() + static_cast<float>(lib.GetTextWidth(line.substr(0, i)));
            const float x1 = TextX() + static_cast<float>(lib.GetTextWidth(line.substr(0, i + 1)));
            if (x >= x0 && x < x1) {
                m_cursor = static_cast<int>(m_lines[l].begin + i);
                break;
            }
        }
        break;
    }
    return true;
}

bool GUI_TextEditWindow::IsTypable(char c)
{
    // Letters, digits and a little punctuation: the fonts have no other
    // glyphs, and file names are built from these texts.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case ' ': case '-': case '_': case ',': case '.': case '\'': case '!': case '?': case '(': case ')':
        return true;
    default:
        return false;
    }
}

void GUI_TextEditWindow::OnTypedChar(char c)
{
    if (!enabled)
        return;
    if (c == '?' && noQuestionMark) {
        NoteRefused(c);
        return;
    }
    InsertChar(c);
}

void GUI_TextEditWindow::NoteRefused(char c)
{
    if (c == 0)
        return;
    m_refusals.push_back(Refusal{c, static_cast<size_t>(std::clamp(m_cursor, 0, static_cast<int>(m_text.size())))});
    if (m_refused.find(c) == std::string::npos)
        m_refused += c;
}

void GUI_TextEditWindow::ForgetRefusals()
{
    m_refusals.clear();
    m_refused.clear();
}

void GUI_TextEditWindow::MoveRefusals(size_t at, int change)
{
    if (m_refusals.empty())
        return;
    if (m_text.empty()) {
        ForgetRefusals();
        return;
    }
    std::vector<Refusal> kept;
    for (Refusal r : m_refusals) {
        if (change > 0) {
            // Typed at the refusal's place, the new character comes after it.
            if (r.at > at)
                ++r.at;
        } else if (r.at == at + 1) {
            continue; // the character it was typed after is gone
        } else if (r.at > at + 1) {
            --r.at;
        }
        kept.push_back(r);
    }
    m_refusals = std::move(kept);
    m_refused.clear();
    for (const Refusal& r : m_refusals)
        if (m_refused.find(r.c) == std::string::npos)
            m_refused += r.c;
}

void GUI_TextEditWindow::InsertChar(char c)
{
    if (!IsTypable(c)) {
        NoteRefused(c);
        return;
    }
    // A refused first '_' leaves the selected text as it was.
    if (c == '_' && noLeadingUnderscore && IsAllSelected())
        return;
    ReplaceSelection();
    if (m_text.size() >= static_cast<size_t>(m_maxLength))
        return;
    if (c == '_' && m_cursor == 0 && noLeadingUnderscore)
        return;
    m_cursor = std::clamp(m_cursor, 0, static_cast<int>(m_text.size()));
    m_text.insert(static_cast<size_t>(m_cursor), 1, c);
    MoveRefusals(static_cast<size_t>(m_cursor), 1);
    ++m_revision;
    ++m_cursor;
}

void GUI_TextEditWindow::OnKeyDown(int key)
{
    if (!enabled)
        return;
    m_cursor = std::clamp(m_cursor, 0, static_cast<int>(m_text.size()));
    switch (key) {
    case KEY_BACK:
        if (ReplaceSelection()) {
            ForgetRefusals(); // the whole text erased
            return;
        }
        if (m_cursor > 0) {
            m_text.erase(static_cast<size_t>(m_cursor - 1), 1);
            MoveRefusals(static_cast<size_t>(m_cursor - 1), -1);
            ++m_revision;
            --m_cursor;
        }
        return;
    case KEY_RETURN:
        EndEditing();
        if (onEnter)
            onEnter(onEnterArgument);
        return;
    case KEY_HOME:
        m_allSelected = false;
        if (m_editing)
            m_cursor = 0;
        return;
    case KEY_LEFT:
        // Left lets a selection go at its start, as other programs do.
        if (IsAllSelected())
            m_cursor = 0;
        else if (m_cursor > 0)
            --m_cursor;
        m_allSelected = false;
        return;
    case KEY_RIGHT:
        if (!IsAllSelected() && m_cursor < static_cast<int>(m_text.size()))
            ++m_cursor;
        m_allSelected = false;
        return;
    case KEY_END:
        m_allSelected = false;
        if (m_editing)
            m_cursor = static_cast<int>(m_text.size());
        return;
    case KEY_UP:
    case KEY_DOWN:
        m_allSelected = false;
        MoveLine(key == KEY_UP ? -1 : 1);
        return;
    default:
        // Characters come as typed text (OnTypedChar), whatever the keys and
        // the frame timing were.
        break;
    }
}

const std::string& GUI_TextEditWindow::GetShownText()
{
    LayOut();
    return m_shown;
}

size_t GUI_TextEditWindow::GetShownFrom()
{
    LayOut();
    return m_shownFrom;
}

float GUI_TextEditWindow::LineHeight()
{
    const LibFont* font = LibText::GetInstance().GetCurrentFont();
    return kFontSize + (font ? static_cast<float>(font->GetLineGap()) : 0.0f);
}

int GUI_TextEditWindow::GetLinesHeld() const
{
    if (!IsMultiLine())
        return 1;
    LibText::GetInstance().SetFont("zekton16.dds", kFontSize);
    // The caret of line n (from 0) stands from top + n x the line height
    // down one line height (see Draw).
    return std::max(1, static_cast<int>(static_cast<float>(height) / LineHeight()));
}

void GUI_TextEditWindow::LayOut()
{
    const int cursor = std::clamp(m_cursor, 0, static_cast<int>(m_text.size()));
    if (m_laidRevision == m_revision && m_laidCursor == cursor && m_laidWidth == width && m_laidHeight == height)
        return;
    m_laidRevision = m_revision;
    m_laidCursor = cursor;
    m_laidWidth = width;
    m_laidHeight = height;
    LibText::GetInstance().SetFont("zekton16.dds", kFontSize);
    const float room = static_cast<float>(width - 16);
    if (IsMultiLine())
        LayOutLines(room);
    else
        LayOutOneLine(room);
}

void GUI_TextEditWindow::BreakLines(float room)
{
    const LibText& lib = LibText::GetInstance();
    auto fits = [&](size_t from, size_t to) {
        return static_cast<float>(lib.GetTextWidth(m_text.substr(from, to - from))) <= room;
    };
    const size_t size = m_text.size();
    m_lines.clear();
    size_t begin = 0;
    for (;;) {
        // Up to the next line end of the text itself.
        const size_t stop = std::min(m_text.find('\n', begin), size);
        size_t end = stop, next = stop;
        if (stop > begin && !fits(begin, stop)) {
            // The most that fits, at least one character.
            size_t fit = begin + 1;
            while (fit < stop && fits(begin, fit + 1))
                ++fit;
            const size_t blank = m_text.rfind(' ', fit);
            if (blank != std::string::npos && blank > begin) {
                // Broken at the last blank that fits; the blanks there hang
                // past the line's end, into the box's margin.
                end = blank;
                while (end > begin && m_text[end - 1] == ' ')
                    --end;
                next = blank;
                while (next < stop && m_text[next] == ' ')
                    ++next;
            } else {
                end = next = fit;
            }
        }
        m_lines.push_back(Line{begin, end});
        if (next < stop)
            begin = next;
        else if (stop < size)
            begin = stop + 1; // a line end of the text starts a line, empty or not
        else
            break;
    }
}

void GUI_TextEditWindow::LayOutLines(float room)
{
    const LibText& lib = LibText::GetInstance();
    BreakLines(room);
    const auto cursor = static_cast<size_t>(m_laidCursor);
    size_t line = 0;
    while (line + 1 < m_lines.size() && m_lines[line + 1].begin <= cursor)
        ++line;
    m_cursorLine = line;
    // The caret's line stays in view, the lines moving only as far as it
    // needs; a text cut back to what the box holds shows from its top.
    const size_t held = static_cast<size_t>(GetLinesHeld());
    size_t first = std::min(m_firstLine, line);
    if (line >= first + held)
        first = line + 1 - held;
    first = std::min(first, m_lines.size() > held ? m_lines.size() - held : 0);
    m_firstLine = first;
    const size_t last = std::min(m_lines.size(), first + held);
    m_shown.clear();
    for (size_t l = first; l < last; ++l) {
        if (l > first)
            m_shown += '\n';
        m_shown.append(m_text, m_lines[l].begin, m_lines[l].end - m_lines[l].begin);
    }
    m_shownFrom = m_lines[first].begin;
    // Blanks hanging at a line's end take the caret no further than the box's edge.
    const Line& at = m_lines[line];
    m_caretX = std::min(room, static_cast<float>(lib.GetTextWidth(m_text.substr(at.begin, cursor - at.begin))));
    m_caretY = LineHeight() * static_cast<float>(line - first);
    if (m_text.empty())
        m_caretY = 2.0f;
}

void GUI_TextEditWindow::MoveLine(int step)
{
    if (!IsMultiLine())
        return;
    m_cursor = std::clamp(m_cursor, 0, static_cast<int>(m_text.size()));
    LayOut();
    const size_t from = m_cursorLine;
    if (step < 0 && from == 0) {
        m_cursor = 0;
        return;
    }
    if (step > 0 && from + 1 >= m_lines.size()) {
        m_cursor = static_cast<int>(m_text.size());
        return;
    }
    const LibText& lib = LibText::GetInstance();
    auto across = [&](size_t begin, size_t at) {
        return static_cast<float>(lib.GetTextWidth(m_text.substr(begin, at - begin)));
    };
    const float x = across(m_lines[from].begin, static_cast<size_t>(m_cursor));
    const Line& to = step < 0 ? m_lines[from - 1] : m_lines[from + 1];
    size_t best = to.begin;
    for (size_t i = to.begin + 1; i <= to.end; ++i)
        if (std::fabs(across(to.begin, i) - x) < std::fabs(across(to.begin, best) - x))
            best = i;
    m_cursor = static_cast<int>(best);
}

void GUI_TextEditWindow::LayOutOneLine(float room)
{
    const LibText& lib = LibText::GetInstance();
    const size_t size = m_text.size();
    const auto cursor = static_cast<size_t>(m_laidCursor);
    auto fits = [&](size_t from, size_t to) {
        return static_cast<float>(lib.GetTextWidth(m_text.substr(from, to - from))) <= room;
    };
    size_t from = 0, to = size;
    if (!fits(0, size)) {
        // The cursor stays in view; the text moves only as far as it must.
        from = std::min(m_shownFrom, cursor);
        while (from < cursor && !fits(from, cursor))
            ++from;
        to = cursor;
        while (to < size && fits(from, to + 1))
            ++to;
        // At the end of the text the box fills from its right.
        while (to == size && from > 0 && fits(from - 1, to))
            --from;
    }
    m_shownFrom = from;
    m_shown = m_text.substr(from, to - from);
    m_lines.assign(1, Line{from, to});
    m_firstLine = m_cursorLine = 0;
    m_caretX = cursor > from ? static_cast<float>(lib.GetTextWidth(m_text.substr(from, cursor - from))) : 0.0f;
    // An empty field's caret stands at the box's top, as it always did.
    m_caretY = m_text.empty() ? 2.0f : 0.0f;
}

void GUI_TextEditWindow::Draw()
{
    if (!visible)
        return;
    D3DEngine& engine = D3DEngine::GetInstance();
    const GRect box{left, top, right, bottom};
    engine.FillRect(box, 0xFF202020u);
    engine.DrawRectFrame(box, 0xFF808080u);
    LayOut();
    LibText& lib = LibText::GetInstance();
    lib.SetFont("zekton16.dds", kFontSize);
    if (enabled && IsAllSelected() && !m_shown.empty()) {
        // The selection is the text's own width on a lit band, inside the box.
        const int textRight = static_cast<int>(TextX()) + lib.GetTextWidth(m_shown.substr(0, m_shown.find('\n')));
        const GRect band{static_cast<int>(TextX()) - 2, top + 2, std::min(textRight + 2, right - 2),
                         std::min(bottom - 2, top + 20)};
        engine.FillRect(band, kSelectionFill);
    }
    // A field that takes no typing still shows what it holds, greyed.
    lib.SetText(TEXT_ALIGN_LEFT, m_shown, TextX(), TextY(), enabled ? kTextColour : kDisabledTextColour, 0.0f);
    lib.Render(-1);
    if (!m_editing || !enabled)
        return;
    m_caretTimer.Update();
    if (m_caretTimer.GetTotalMs() > kBlinkMs) {
        m_caretTimer.Start();
        m_caretOn = !m_caretOn;
    }
    if (!m_caretOn)
        return;
    const float x = TextX() + m_caretX;
    const float y = TextY() + m_caretY;
    // Over the last line a box holds, the caret stops short of the frame.
    const GRect caret{static_cast<int>(x + 2.0f), static_cast<int>(y + 2.0f), static_cast<int>(x + 4.0f),
                      std::min(static_cast<int>(y + 18.0f), bottom - 1)};
    engine.FillRect(caret, 0xFFFFFFFFu);
}
