#pragma once
// Every text of one frame of the running game, laid out by the renderer and
// measured by the ink of its font's own glyph pictures (the generated font
// textures), held against the box each was given,
// the element drawing it and the screen, and against the other texts of its
// layer. A text fails when it reaches past any of those by more than a pixel
// or shares rows of pixels with another text of the same window (or of the
// screen beneath the windows) closer than a few pixels across, so that the
// two read as one; lines stacked as a paragraph's are may touch. A text
// drawn again one or two pixels off itself (a shadow) is no neighbour of its
// own. A text shown cut short (ending in "...") fails too: the game's own
// content fits whole; only a player's or a server's texts may be cut. So
// does a text drawn too small to read (shrunk to fit). And a text that
// reaches into a button it is not drawn by (a row's name over the row's
// delete button, a chosen name over Open) fails: a label drawn wholly
// inside a button is that button's.
//
// A text field of several lines in any window open (a taunt, a message)
// is checked a second time filled to its maximum length, in words of wide
// letters, with the caret at its end, as a player who typed all it takes:
// found in the windows, so a new field is checked where its window is.
#include "engine/TextLayoutRecorder.h"

#include <map>
#include <string>
#include <vector>

class TextFitCheck final : public TextLayoutRecorder {
public:
    // How far a text's ink may stray past its box (antialiasing, rounding).
    static constexpr float kSlack = 1.0f;
    // The smallest size a text is drawn at that still reads.
    static constexpr float kSmallestSize = 11.0f;
    // The least room between two texts' ink side by side: less reads as one
    // run of text (a blank of the interface font at size 12 is 3 pixels).
    static constexpr float kGap = 3.0f;

    struct Element {
        std::string kind;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct Control {
        Element element;
        const void* owner = nullptr;
        int layer = 0;
    };
    struct Recorded {
        std::string text;
        std::string font;
        Text laid;             // its text and font pointers are not kept;
                               // its lines are the glyphs' ink
        Element inside;        // the innermost element drawing it (or the screen)
        std::string elements;  // the element kinds from the layer's down, for messages
        int layer = 0;         // 0 the screen; each top-level window and tooltip one more
        bool world = false;    // follows things in a world: not held to a place
        std::vector<const void*> owners; // the elements drawing it, innermost last
    };

    // Installed from construction to destruction: cuts are heard all the
    // time, texts are laid out for it only while a frame is checked.
    TextFitCheck();
    ~TextFitCheck() override;
    TextFitCheck(const TextFitCheck&) = delete;
    TextFitCheck& operator=(const TextFitCheck&) = delete;

    // Draws one frame of the started game and returns what does not fit,
    // one line per fault, each naming `where`.
    std::vector<std::string> CheckFrame(const std::string& where);
    // The same, with every text field of several lines in the open windows
    // filled to its maximum length first and given back its text after;
    // nothing when none is open (see FieldsFilled).
    std::vector<std::string> CheckFrameWithFieldsFull(const std::string& where);
    // How many fields the last CheckFrameWithFieldsFull filled.
    int FieldsFilled() const { return m_fieldsFilled; }
    // A field's text as full as it may be: words of wide letters, some
    // reaching below the line, to `length` characters.
    static std::string FullText(int length);
    // The texts of the last frame checked.
    const std::vector<Recorded>& Texts() const { return m_texts; }
    // The first recorded text that contains `part` (null when none).
    const Recorded* Find(const std::string& part) const;
    // How many texts of the last frame checked show `name`: whole (wrapped
    // or not), cut short from a text holding it (alone or within a longer
    // text), or a part of it at least four characters long (a field
    // scrolled along it).
    int CountShowing(const std::string& name) const;
    // The buttons drawn in the last frame checked.
    const std::vector<Control>& Controls() const { return m_controls; }
    // A text a player or a server made (a file, design, fleet or ship name):
    // shown cut short to fit, it is no fault, nor is any text cut from one
    // that holds it.
    void AllowCut(const std::string& playersText) { m_playersTexts.push_back(playersText); }

    // The faults of texts already recorded, for a screen width and height.
    std::vector<std::string> Faults(const std::string& where, int screenWidth, int screenHeight) const;
    void Clear();

    void OnText(const Text& text) override;
    void OnCut(const std::string& original, const std::string& shown) override;
    void OnEnterBox(const Box& box) override;
    void OnLeaveBox() override;

private:
    struct Open {
        Element element;
        const void* owner;
        int layer;
        bool world;
    };
    bool MayBeCut(const std::string& original) const;
    // The lines' em boxes narrowed to the ink of their glyphs.
    void MeasureInk(Recorded& r);

    std::vector<Open> m_open;
    std::vector<Recorded> m_texts;
    std::vector<Control> m_controls;
    std::vector<std::string> m_playersTexts;
    std::map<std::string, std::string> m_cuts; // shown -> original
    int m_layers = 0;
    int m_fieldsFilled = 0;
};

// Adds a test failure for each fault of one frame of the started game, and
// of one more with its fields of several lines full when any is open.
void ExpectTextsFit(TextFitCheck& check, const std::string& where);
