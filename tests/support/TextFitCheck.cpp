/*
 * Records every text one frame draws, with the boxes open around it, and checks that each fits.
 * The renderer reports nesting through OnEnterBox and OnLeaveBox, each laid-out text through
 * OnText and each shortened text through OnCut. OnText narrows a text's lines to the ink of its
 * font's glyph pictures and files it with its innermost box, layer and owners. CheckFrame clears
 * the records, draws one frame with texts wanted and passes them to Faults, which holds each text
 * against the screen, its box, its element, other buttons of its layer and the other texts of its
 * layer. ExpectTextsFit reports that frame, and one more with every open multi-line field filled,
 * as test failures.
 */
#include "support/TextFitCheck.h"

#include "app/GUI_GameModeBase.h"
#include "app/Game.h"
#include "engine/D3DEngine.h"
#include "engine/LibText.h"
#include "gui/GUI_TextEditWindow.h"
#include "gui/GUI_WindowManager.h"
#include "platform/DdsImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

std::string KindName(const std::type_info* kind)
{
    if (!kind)
        return "?";
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which the unique_ptr frees with std::free; when
    // demangling fails, the raw type name is shown instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(kind->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : kind->name();
}

std::string Describe(const TextLayoutRecorder::Line& l)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f - %.0f,%.0f]", l.left, l.top, l.right, l.bottom);
    return buf;
}

std::string Describe(int left, int top, int right, int bottom)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%d,%d - %d,%d]", left, top, right, bottom);
    return buf;
}

// The text as a message shows it: one line, and not too long.
std::string Quoted(const std::string& text)
{
    // A line break becomes '|', so "Save\nGame" reads "Save|Game"; past 60 characters the text
    // keeps 57 and gains "...", so it stays at 60 at most.
    std::string one;
    for (char c : text)
        one += c == '\n' ? '|' : c;
    if (one.size() > 60)
        one = one.substr(0, 57) + "...";
    return "\"" + one + "\"";
}

bool Inside(const TextLayoutRecorder::Line& l, float left, float top, float right, float bottom)
{
    // Each edge is allowed kSlack: with a slack of 1, ink starting at 99.5 still counts as inside
    // a box that starts at 100.
    const float s = TextFitCheck::kSlack;
    return l.left >= left - s && l.right <= right + s && l.top >= top - s && l.bottom <= bottom + s;
}

// One text drawn again a couple of pixels off itself: a shadow or an outline.
bool IsShadow(const TextFitCheck::Recorded& a, const TextFitCheck::Recorded& b)
{
    // The texts must be equal, and both the x and the y offsets must be within 3 pixels: one drawn
    // at (100,50) and again at (101,51) is a shadow.
    return a.text == b.text && std::fabs(a.laid.x - b.laid.x) <= 3.0f && std::fabs(a.laid.y - b.laid.y) <= 3.0f;
}

// Where each glyph's picture has ink, in texels of its cell; a glyph with
// none (or past the grid) is empty.
struct GlyphInk {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};

struct FontInk {
    std::vector<GlyphInk> glyphs;
    float texel = 1.0f; // pixels per texel at size 1
};

// Pixels fainter than this are the edge of the antialiasing, not ink.
constexpr uint8_t kInkAlpha = 64;

const FontInk& InkOf(const std::string& font)
{
    // Fonts are cached for the whole process. A font whose picture fails to load is cached with no
    // glyphs, so its failure is added only once, and MeasureInk leaves later texts in that font
    // unmeasured.
    static std::map<std::string, FontInk> fonts;
    auto it = fonts.find(font);
    if (it != fonts.end())
        return it->second;
    FontInk& ink = fonts[font];
    const LibFont* lib = LibText::GetInstance().FindFont(font);
    TextureData data;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!lib || !ReadDdsFile("data/bitmaps/fonts/" + font, data, &error) || !DecodeToRGBA(data, 0, rgba)) {
        ADD_FAILURE() << "no glyph pictures for " << font << ": " << error;
        return ink;
    }
    // Glyph g sits in column g % kGridSide and row g / kGridSide, each cell texels square, in rows
    // that are data.width texels long.
    const int cell = lib->GetCellSize(), side = data.width;
    // The scale is later multiplied by the drawn size: for a base size of 32, a text drawn at 16
    // gets half a pixel per texel.
    ink.texel = 1.0f / static_cast<float>(lib->GetBaseSize());
    ink.glyphs.resize(LibFont::kGridCells);
    for (int g = 0; g < LibFont::kGridCells; ++g) {
        GlyphInk& gi = ink.glyphs[g];
        const int cx = (g % LibFont::kGridSide) * cell, cy = (g / LibFont::kGridSide) * cell;
        // The bounds start inverted (left and top at the cell size, right and bottom at 0), so the
        // first inked texel sets all four of them.
        gi.left = gi.top = cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // This is the alpha byte of texel (cx+x, cy+y). The size check treats texels
                // beyond the decoded data as having no ink.
                const size_t at = (static_cast<size_t>(cy + y) * side + cx + x) * 4 + 3;
                if (at < rgba.size() && rgba[at] >= kInkAlpha) {
                    gi.empty = false;
                    gi.left = std::min(gi.left, x);
                    gi.top = std::min(gi.top, y);
                    gi.right = std::max(gi.right, x + 1);
                    gi.bottom = std::max(gi.bottom, y + 1);
                }
            }
    }
    return ink;
}

// The text fields of several lines that a window shows, its panes' too.
void CollectMultiLineFields(GUI_WindowBase& window, std::vector<GUI_TextEditWindow*>& out)
{
    // A hidden window is skipped along with all of its children.
    if (!window.visible)
        return;
    // The find keeps a field reached more than once to a single entry, so it is not filled twice.
    if (auto* field = dynamic_cast<GUI_TextEditWindow*>(&window);
        field && field->IsMultiLine() && std::find(out.begin(), out.end(), field) == out.end())
        out.push_back(field);
    for (GUI_WindowBase* child : window.GetChildren())
        CollectMultiLineFields(*child, out);
}

} // namespace

void TextFitCheck::MeasureInk(Recorded& r)
{
    const FontInk& ink = InkOf(r.font);
    if (ink.glyphs.empty())
        return;
    // k turns texels into pixels at this text's size.
    const float k = ink.texel * r.laid.size;
    std::vector<Line> inked;
    for (const Line& l : r.laid.lines) {
        auto glyph = [&](size_t i) -> const GlyphInk* {
            // A character past the grid, or one without ink such as a blank, gives null and adds
            // nothing to the line's ink.
            const int cell = LibText::GlyphIndex(static_cast<unsigned char>(r.text[i]));
            return cell < LibFont::kGridCells && !ink.glyphs[cell].empty ? &ink.glyphs[cell] : nullptr;
        };
        float top = 1e9f, bottom = -1e9f;
        for (size_t i = l.first; i < l.last; ++i)
            if (const GlyphInk* g = glyph(i)) {
                top = std::min(top, static_cast<float>(g->top));
                bottom = std::max(bottom, static_cast<float>(g->bottom));
            }
        // A line made only of blanks is dropped; if every line is dropped, OnText discards the
        // whole text.
        if (top > bottom)
            continue; // nothing on the line leaves a mark
        Line out = l;
        // Glyphs snap to whole pixels as the renderer places them.
        const float snappedTop = std::floor(l.top + 0.5f);
        out.top = snappedTop + top * k;
        out.bottom = snappedTop + bottom * k;
        // Left and right come from the first and last glyphs alone; if either glyph has no ink,
        // that side keeps its em-box edge.
        if (const GlyphInk* g = glyph(l.first))
            out.left = std::floor(l.left + 0.5f) + static_cast<float>(g->left) * k;
        if (const GlyphInk* g = glyph(l.last - 1))
            out.right = std::floor(l.lastX + 0.5f) + static_cast<float>(g->right) * k;
        inked.push_back(out);
    }
    r.laid.lines = std::move(inked);
}

TextFitCheck::TextFitCheck()
{
    TextLayoutRecorder::Install(this);
}

TextFitCheck::~TextFitCheck()
{
    // Only uninstalls when this check is still the active recorder, so a recorder installed later
    // is not removed.
    if (TextLayoutRecorder::Active() == this)
        TextLayoutRecorder::Install(nullptr);
}

void TextFitCheck::Clear()
{
    // The cuts and the allowed players' texts survive Clear, so cuts heard between frames still
    // count.
    m_open.clear();
    m_texts.clear();
    m_controls.clear();
    m_layers = 0;
}

void TextFitCheck::OnEnterBox(const Box& box)
{
    Open open;
    open.element.kind = KindName(box.kind);
    open.element.left = box.left;
    open.element.top = box.top;
    open.element.right = box.right;
    open.element.bottom = box.bottom;
    // A top-level box, or a box opened with none open, starts a new layer numbered from 1; a
    // nested box shares its parent's layer, and a text drawn with no box open keeps layer 0.
    open.layer = box.topLevel || m_open.empty() ? ++m_layers : m_open.back().layer;
    // Being in the world passes down to nested boxes, but not into a top-level one.
    open.world = box.world || (!box.topLevel && !m_open.empty() && m_open.back().world);
    open.owner = box.owner;
    // Buttons are recorded only while a frame is checked, only outside the world, and only with a
    // positive width and height.
    if (m_wantsTexts && box.control && !open.world && box.controlLeft < box.controlRight &&
        box.controlTop < box.controlBottom)
        m_controls.push_back(Control{Element{open.element.kind, box.controlLeft, box.controlTop, box.controlRight,
                                             box.controlBottom},
                                     box.owner, open.layer});
    m_open.push_back(open);
}

void TextFitCheck::OnLeaveBox()
{
    if (!m_open.empty())
        m_open.pop_back();
}

void TextFitCheck::OnText(const Text& text)
{
    if (text.lines.empty())
        return;
    Recorded r;
    // The strings are copied and the pointers in laid are nulled, so the record keeps no pointers
    // into the caller's strings.
    r.text = *text.text;
    r.font = text.font ? *text.font : std::string();
    r.laid = text;
    r.laid.text = nullptr;
    r.laid.font = nullptr;
    MeasureInk(r);
    if (r.laid.lines.empty())
        return;
    if (m_open.empty()) {
        const D3DEngine& engine = D3DEngine::GetInstance();
        r.inside = Element{"the screen", 0, 0, engine.GetScreenWidth(), engine.GetScreenHeight()};
        r.elements = "the screen";
    } else {
        r.inside = m_open.back().element;
        r.layer = m_open.back().layer;
        r.world = m_open.back().world;
        // owners holds every open box, outermost first, across all layers.
        for (const Open& o : m_open)
            r.owners.push_back(o.owner);
        // Box kinds are named innermost first. The loop stops after naming the first box of
        // another layer, so the message also shows what this layer sits in.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            r.elements += (r.elements.empty() ? "" : " in ") + it->element.kind;
            if (it->layer != r.layer)
                break;
        }
    }
    m_texts.push_back(std::move(r));
}

bool TextFitCheck::MayBeCut(const std::string& original) const
{
    // Empty texts are skipped, since every string contains the empty string.
    for (const std::string& text : m_playersTexts)
        if (!text.empty() && original.find(text) != std::string::npos)
            return true;
    return false;
}

void TextFitCheck::OnCut(const std::string& original, const std::string& shown)
{
    // The map is keyed by the shown text, so a later cut to the same shown text replaces its
    // original; it stops taking new entries at 10000.
    if (m_cuts.size() < 10000)
        m_cuts[shown] = original;
}

const TextFitCheck::Recorded* TextFitCheck::Find(const std::string& part) const
{
    for (const Recorded& r : m_texts)
        if (r.text.find(part) != std::string::npos)
            return &r;
    return nullptr;
}

int TextFitCheck::CountShowing(const std::string& name) const
{
    // A wrapped text's lines break at its blanks: whole is read without them.
    const auto unbroken = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }), text.end());
        return text;
    };
    const std::string wanted = unbroken(name);
    int count = 0;
    for (const Recorded& r : m_texts) {
        std::string joined = r.text;
        // joined drops only the line breaks and keeps the blanks, for the test of a part of the
        // name.
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        // A text cut from the name, alone or within this one.
        const bool cutFromIt = std::any_of(m_cuts.begin(), m_cuts.end(), [&](const auto& cut) {
            // A cut counts when its shown text, longer than 3 characters, appears in this text and
            // its original held the name.
            return cut.first.size() > 3 && r.text.find(cut.first) != std::string::npos &&
                   cut.second.find(name) != std::string::npos;
        });
        // A text counts once when any of these holds: the name with blanks and breaks ignored, a
        // cut from it, or this text of at least 4 characters lying inside the name.
        if (unbroken(r.text).find(wanted) != std::string::npos || cutFromIt ||
            (joined.size() >= 4 && name.find(joined) != std::string::npos))
            ++count;
    }
    return count;
}

std::vector<std::string> TextFitCheck::Faults(const std::string& where, int screenWidth, int screenHeight) const
{
    std::vector<std::string> faults;
    auto fault = [&](const Recorded& r, const std::string& what) {
        faults.push_back(where + ": " + Quoted(r.text) + " (" + r.elements + ") " + what);
    };
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    for (const Recorded& r : m_texts) {
        // The cut check comes before the skip for the world, so texts in the world are held to it
        // too.
        if (auto cut = m_cuts.find(r.text); cut != m_cuts.end() && !MayBeCut(cut->second))
            fault(r, "is cut short from " + Quoted(cut->second));
        if (r.world)
            continue;
        if (r.laid.size < kSmallestSize)
            fault(r, "is drawn at size " + std::to_string(static_cast<int>(r.laid.size)) + ", too small to read");
        for (const Line& l : r.laid.lines) {
            // Each text gets at most one of these per-line faults: the first line off the screen,
            // over its box or out of its element ends the loop, with the screen checked first.
            if (!Inside(l, 0.0f, 0.0f, w, h)) {
                fault(r, Describe(l) + " leaves the screen");
                break;
            }
            // A boxWidth of 0 means no box was given; a box at x 100 with width 200 allows ink
            // from 99 to 301.
            if (r.laid.boxWidth > 0.0f && (l.left < r.laid.x - kSlack || l.right > r.laid.x + r.laid.boxWidth + kSlack)) {
                fault(r, Describe(l) + " overflows its box of " + std::to_string(static_cast<int>(r.laid.boxWidth)) +
                             " from x " + std::to_string(static_cast<int>(r.laid.x)));
                break;
            }
            const Element& e = r.inside;
            if (!Inside(l, static_cast<float>(e.left), static_cast<float>(e.top), static_cast<float>(e.right),
                        static_cast<float>(e.bottom))) {
                fault(r, Describe(l) + " reaches out of its " + e.kind + " " +
                             Describe(e.left, e.top, e.right, e.bottom));
                break;
            }
        }
    }
    // Into a button from outside it.
    for (const Recorded& r : m_texts) {
        if (r.world)
            continue;
        for (const Control& c : m_controls) {
            // A text is checked only against buttons of its own layer, and never against a button
            // it or any box around it is drawn by.
            if (c.layer != r.layer || std::find(r.owners.begin(), r.owners.end(), c.owner) != r.owners.end())
                continue;
            const Element& e = c.element;
            bool into = false, wholly = true;
            for (const Line& l : r.laid.lines) {
                const float across = std::min(l.right, static_cast<float>(e.right)) - std::max(l.left, static_cast<float>(e.left));
                const float down = std::min(l.bottom, static_cast<float>(e.bottom)) - std::max(l.top, static_cast<float>(e.top));
                // A line must overlap the button by more than the slack both across and down; a
                // text lying wholly inside is the button's own label and passes.
                into = into || (across > kSlack && down > kSlack);
                wholly = wholly && Inside(l, static_cast<float>(e.left), static_cast<float>(e.top),
                                          static_cast<float>(e.right), static_cast<float>(e.bottom));
            }
            if (into && !wholly) {
                fault(r, "reaches into the " + e.kind + " " + Describe(e.left, e.top, e.right, e.bottom));
                break;
            }
        }
    }
    // Each pair of same-layer texts is compared once, and the fault is charged to the one drawn
    // earlier.
    for (size_t i = 0; i < m_texts.size(); ++i) {
        for (size_t j = i + 1; j < m_texts.size(); ++j) {
            const Recorded &a = m_texts[i], &b = m_texts[j];
            if (a.layer != b.layer || a.world || IsShadow(a, b))
                continue;
            bool covered = false;
            for (const Line& la : a.laid.lines) {
                for (const Line& lb : b.laid.lines) {
                    const float across = std::min(la.right, lb.right) - std::max(la.left, lb.left);
                    const float down = std::min(la.bottom, lb.bottom) - std::max(la.top, lb.top);
                    // Lines count as sharing rows when they overlap down by more than the slack.
                    // Across, they touch with less than kGap between them: one ending at x 200 and
                    // one starting at 202 give -2 > -3. Lines stacked like a paragraph's share no
                    // rows, so they pass.
                    if (across > -kGap && down > kSlack) {
                        fault(a, Describe(la) + (across > kSlack && down > kSlack ? " overlaps " : " touches ") +
                                     Quoted(b.text) + " (" + b.elements + ") " + Describe(lb));
                        covered = true;
                        break;
                    }
                }
                if (covered)
                    break;
            }
        }
    }
    return faults;
}

std::vector<std::string> TextFitCheck::CheckFrame(const std::string& where)
{
    Clear();
    Game& game = Game::GetInstance();
    // Events are pumped before texts are wanted, so only the frame itself is recorded.
    game.GetWindow()->PumpEvents();
    m_wantsTexts = true;
    game.Frame();
    m_wantsTexts = false;
    const D3DEngine& engine = D3DEngine::GetInstance();
    std::vector<std::string> faults = Faults(where, engine.GetScreenWidth(), engine.GetScreenHeight());
    // Boxes left open by the frame are dropped; the texts and buttons stay for Texts, Find,
    // CountShowing and Controls.
    m_open.clear();
    return faults;
}

std::string TextFitCheck::FullText(int length)
{
    std::string text;
    // A length of 12 gives "WMmwgjpy WMm", and a negative length gives the empty string.
    while (text.size() < static_cast<size_t>(std::max(0, length)))
        text += "WMmwgjpy ";
    text.resize(static_cast<size_t>(std::max(0, length)));
    return text;
}

std::vector<std::string> TextFitCheck::CheckFrameWithFieldsFull(const std::string& where)
{
    std::vector<GUI_TextEditWindow*> fields;
    const GUI_WindowManager& manager = GUI_WindowManager::GetInstance();
    for (const std::vector<GUI_WindowBase*>* list : {&manager.GetTopLevelWindows(), &manager.GetModalWindows()})
        for (GUI_WindowBase* window : *list)
            CollectMultiLineFields(*window, fields);
    m_fieldsFilled = static_cast<int>(fields.size());
    if (fields.empty())
        return {};
    // As a player leaves them: each typed full, the caret after the last letter.
    GUI_GameModeBase* mode = Game::GetInstance().GetMode();
    // Focus is saved before any field is touched and given back after the frame.
    GUI_WindowBase* const focus = mode ? mode->keyboardFocus : nullptr;
    struct Kept {
        std::string text;
        bool editing;
    };
    std::vector<Kept> kept;
    for (GUI_TextEditWindow* field : fields) {
        kept.push_back(Kept{field->GetText(), field->IsEditing()});
        field->SetText(FullText(field->GetMaxLength()));
        field->BeginEditing();
    }
    std::vector<std::string> faults = CheckFrame(where + " with its fields of several lines full");
    // Each field gets its own text back, and starts editing again if it was editing before.
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i]->SetText(kept[i].text);
        if (kept[i].editing)
            fields[i]->BeginEditing();
    }
    if (mode)
        mode->keyboardFocus = focus;
    return faults;
}

namespace {
void Report(const TextFitCheck& check, const std::string& where, const std::vector<std::string>& faults)
{
    // A frame that draws no text at all is itself a failure.
    EXPECT_FALSE(check.Texts().empty()) << where << ": no text drawn";
    // QLM_TEXTFIT_DUMP=part lists every text of the frames whose place holds part.
    if (const char* dump = std::getenv("QLM_TEXTFIT_DUMP"); dump && where.find(dump) != std::string::npos)
        for (const TextFitCheck::Recorded& r : check.Texts())
            for (const TextLayoutRecorder::Line& l : r.laid.lines)
                std::printf("%s: %s (%s, layer %d) %s\n", where.c_str(), Quoted(r.text).c_str(), r.elements.c_str(),
                            r.layer, Describe(l).c_str());
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
}
} // namespace

void ExpectTextsFit(TextFitCheck& check, const std::string& where)
{
    // The frame with the fields as they were comes last: its texts are the
    // ones the test reads on.
    const std::vector<std::string> full = check.CheckFrameWithFieldsFull(where);
    // Report reads Texts(), which still hold the full frame here: the plain frame is drawn only as
    // the next line's argument.
    if (check.FieldsFilled() > 0)
        Report(check, where + " with its fields of several lines full", full);
    Report(check, where, check.CheckFrame(where));
}
