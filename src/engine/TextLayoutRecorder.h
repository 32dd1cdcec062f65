#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

struct ScreenVertex;

// Where each text of a frame went, for the checks that every text fits its
// box and keeps off its neighbours, and where the pictures went, for the
// lessons that must keep off what a screen shows. None is installed in most
// frames: the text renderer, the sprites, the filled shapes and the element
// scopes look for one and find nothing, so a frame pays one test of a
// pointer per text, picture and element drawn.
class TextLayoutRecorder {
public:
    // One line of a laid-out text: from its first glyph's pen to its last
    // glyph's advance across, and the font's em box down (the line advance
    // without the gap). The glyphs are text[first, last); the last one's pen
    // is at lastX, so a check can measure the glyphs' own pictures.
    struct Line {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        size_t first = 0;
        size_t last = 0;
        float lastX = 0.0f;
    };
    struct Text {
        const std::string* text = nullptr;
        const std::string* font = nullptr; // the font's texture name
        int alignment = 0;
        float x = 0.0f;
        float y = 0.0f;
        float boxWidth = 0.0f; // the width the caller gave (0: none)
        float size = 0.0f;
        uint32_t colour = 0;
        std::vector<Line> lines; // blank lines left out
    };
    // What is being drawn while its scope is open: an element's rectangle
    // and kind. A top-level element starts a layer of its own (a window over
    // the screen, the tooltips over everything). Texts that follow things in
    // a world (ship names, damage figures) are in a layer marked as such:
    // they go where their ships go, over each other and off the screen.
    struct Box {
        const void* owner = nullptr;
        const std::type_info* kind = nullptr;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool topLevel = false;
        bool world = false;
        // A control the player presses (a button): no text of another
        // element may reach into where it takes clicks (its own rectangle,
        // which may be smaller than its text's box).
        bool control = false;
        int controlLeft = 0;
        int controlTop = 0;
        int controlRight = 0;
        int controlBottom = 0;
    };

    virtual ~TextLayoutRecorder() = default;
    // Texts are laid out for the recorder only while it wants them (a check
    // of one frame); the cuts below it hears all the time.
    bool WantsTexts() const { return m_wantsTexts; }
    virtual void OnText(const Text& text) = 0;
    // A text shortened to fit (and shown as `shown`, its end replaced by
    // "..."), whenever that is done: windows fit their texts when they open.
    virtual void OnCut(const std::string& original, const std::string& shown) = 0;
    virtual void OnEnterBox(const Box& box) = 0;
    virtual void OnLeaveBox() = 0;
    // A picture drawn on the screen (a sprite, a filled shape, one line of
    // a drawing of lines), as the box its corners span; heard only by a
    // recorder that wants pictures.
    bool WantsPictures() const { return m_wantsPictures; }
    virtual void OnPicture(float left, float top, float right, float bottom, bool line)
    {
        (void)left, (void)top, (void)right, (void)bottom, (void)line;
    }
    // A frame drawn around a box (its border only, the inside left as it
    // was); heard as a picture of the whole box unless told otherwise.
    virtual void OnFrame(float left, float top, float right, float bottom)
    {
        OnPicture(left, top, right, bottom, false);
    }
    // See NoteFigure; heard as a picture unless told otherwise.
    virtual void OnFigure(float left, float top, float right, float bottom)
    {
        OnPicture(left, top, right, bottom, false);
    }
    // What is drawn between these is the ground a screen stands on (a
    // window's panel and frame, the battle's field, a map's backdrop), not a
    // figure of its own.
    virtual void OnEnterGround() {}
    virtual void OnLeaveGround() {}

    static TextLayoutRecorder* Active() { return s_active; }
    // Null turns recording off. The game installs one only for the frame a
    // lesson is placed in (over any a test has installed).
    static void Install(TextLayoutRecorder* recorder) { s_active = recorder; }

    // How vertices make pictures: one shape of them all, quads of four,
    // triangles of three (the pieces of a drawing, such as a graph's thick
    // lines) or lines of two.
    enum class Shapes { ONE, QUADS, TRIANGLES, LINES };
    // Tells a recorder that wants pictures of those drawn with these vertices.
    static void NotePicture(const ScreenVertex* vertices, size_t count, Shapes shapes = Shapes::ONE)
    {
        if (TextLayoutRecorder* r = s_active; r && r->m_wantsPictures) [[unlikely]]
            r->ReportPictures(vertices, count, shapes);
    }

    // The same for a frame drawn in pieces, as the box it goes round.
    static void NoteFrame(float left, float top, float right, float bottom)
    {
        if (TextLayoutRecorder* r = s_active; r && r->m_wantsPictures) [[unlikely]]
            r->OnFrame(left, top, right, bottom);
    }

    // A figure no picture drawn shows as one: a title painted into its
    // backdrop, or a ship on its way to this box (waiting or sliding in),
    // told where it will stand so that nothing is placed there first. A
    // figure whatever its size.
    static void NoteFigure(float left, float top, float right, float bottom)
    {
        if (TextLayoutRecorder* r = s_active; r && r->m_wantsPictures) [[unlikely]]
            r->OnFigure(left, top, right, bottom);
    }

    // What is drawn while it is open is ground (see OnEnterGround).
    class Ground {
    public:
        Ground()
        {
            if (TextLayoutRecorder* r = s_active) {
                m_recorder = r;
                r->OnEnterGround();
            }
        }
        ~Ground()
        {
            if (m_recorder)
                m_recorder->OnLeaveGround();
        }
        Ground(const Ground&) = delete;
        Ground& operator=(const Ground&) = delete;

    private:
        TextLayoutRecorder* m_recorder = nullptr;
    };

    // Tells the recorder, if any, that what is drawn until the scope closes
    // belongs to the element.
    class Scope {
    public:
        // An element that draws beyond its rectangle (a button's skin is
        // taller than where it takes clicks) names the box its texts have
        // through GetTextBox.
        template <typename T>
        Scope(const T& element, bool topLevel = false, bool control = false)
        {
            if (TextLayoutRecorder* r = s_active) {
                const int hit[4] = {element.left, element.top, element.right, element.bottom};
                if constexpr (requires { element.GetTextBox(); }) {
                    const auto box = element.GetTextBox();
                    Enter(r, &element, typeid(element), box.left, box.top, box.right, box.bottom, topLevel, false,
                          control ? hit : nullptr);
                } else {
                    Enter(r, &element, typeid(element), element.left, element.top, element.right, element.bottom,
                          topLevel, false, control ? hit : nullptr);
                }
            }
        }
        // A layer with no element of its own (the tooltips; world is set for
        // texts that follow things in a world).
        Scope(const std::type_info& kind, int left, int top, int right, int bottom, bool world = false)
        {
            if (TextLayoutRecorder* r = s_active)
                Enter(r, nullptr, kind, left, top, right, bottom, true, world);
        }
        ~Scope()
        {
            if (m_recorder)
                m_recorder->OnLeaveBox();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void Enter(TextLayoutRecorder* r, const void* owner, const std::type_info& kind, int l, int t, int rt, int b,
                   bool topLevel, bool world = false, const int* control = nullptr);

        TextLayoutRecorder* m_recorder = nullptr;
    };

protected:
    bool m_wantsTexts = false;
    bool m_wantsPictures = false;

private:
    void ReportPictures(const ScreenVertex* vertices, size_t count, Shapes shapes);

    static inline TextLayoutRecorder* s_active = nullptr;
};
