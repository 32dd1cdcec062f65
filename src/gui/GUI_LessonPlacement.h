#pragma once
#include "engine/GRect.h"
#include "engine/TextLayoutRecorder.h"

#include <string>
#include <typeinfo>
#include <vector>

class GUI_WindowBase;

// Where a lesson stands: at its row's place when that leaves every control
// of the screen free, else at the free place nearest to it, so that a lesson
// never hides what it talks about nor what the player presses next. The
// controls are read from what is on screen when the lesson opens: the
// screen's buttons and windows, every window's buttons and inner windows,
// the figures a window draws on its own face (`GUI_DrawnFigures`), and the
// frames lessons have put around controls. A window that spans more
// than three quarters of the screen each way (a map, the battle) is where
// things are, not one of them: its buttons and panels count, its area does
// not, nor do the things that move with its view (planets).
class GUI_LessonPlacement {
public:
    struct Screen {
        // Buttons, fields, rows, tabs, and every window no larger than the
        // lesson or holding no control of its own.
        std::vector<GRect> controls;
        // What a lesson may speak of: every named element no larger than
        // the lesson or holding no control of its own, and every drawn
        // figure.
        std::vector<GRect> spoken;
        // The larger named windows holding controls: their bare parts are
        // where a lesson goes when no place leaves them free.
        std::vector<GRect> spokenAreas;
        // The larger windows inside (or being) a modal dialog: the dialog the
        // player deals with now, covered only after the named windows.
        std::vector<GRect> dialogAreas;
        // The other larger windows holding controls, on the screen itself.
        std::vector<GRect> panels;
        // What lessons have framed, whatever its size.
        std::vector<GRect> framed;
        // While a modal dialog is up, the controls of the screen beneath it
        // that it leaves in sight: they take no click until it closes, yet
        // they show, so a lesson keeps off them as off any other.
        std::vector<GRect> beneath;
        // What the last frame drew that a player reads (see Drawn): every
        // line of text and every figure, wherever it stands.
        std::vector<GRect> drawn;
    };
    // What a lesson keeps free, from the most to the least: each tier holds
    // the one after it and more.
    struct Tiers {
        std::vector<GRect> all;     // everything, the panels too
        std::vector<GRect> hard;    // all but the panels
        std::vector<GRect> dialogs; // hard but the larger named windows' bare parts
        std::vector<GRect> strict;  // what is shown: controls, spoken elements, frames, texts and figures
    };
    static Tiers TiersOf(const Screen& screen);
    // What is on screen now, but for the lesson window itself and any
    // other lesson; with what `drawn` heard of the frame drawn last, when
    // given, its texts and figures too, and the controls that a window
    // drawn over them hides left out.
    class Drawn;
    static Screen ScreenNow(const GUI_WindowBase* lesson, const Drawn* drawn = nullptr);

    // The top-left corner for a w x h lesson that wants (x, y) on a screen
    // of screenW x screenH, kept on the screen: the nearest place (the
    // wanted one first) free of everything; where none is, the nearest free
    // of all but the panels; where none is, the nearest free of every
    // control, text, figure, frame, small spoken element and modal dialog
    // (over the bare part of a larger named window), then the same over a
    // dialog's bare part too; where none is, among the places that leave
    // the frames free (if any do) and cover no part of a spoken element that
    // the wanted one leaves free, the one over the fewest controls, then the
    // least of them, then the nearest.
    static GRect Place(int x, int y, int w, int h, const Screen& screen, int screenW, int screenH);
    // The same for a lesson that may take other shapes (its text wrapped
    // narrower or wider), the first its own: the first shape wherever it
    // finds a free place; else the shape whose free place is nearest (both
    // measured from the first shape's centre); on a crowded screen, of all
    // shapes, the place over the fewest controls. The returned rectangle
    // gives the shape taken.
    struct Shape {
        int w = 0;
        int h = 0;
    };
    static GRect Place(int x, int y, const std::vector<Shape>& shapes, const Screen& screen, int screenW,
                       int screenH);

    // Listens to one frame's drawing (see TextLayoutRecorder) for what a
    // player reads on the screen: the lines of every text and every
    // picture that is a figure, not ground. Ground is what a screen's
    // figures stand on: what is drawn inside TextLayoutRecorder::Ground (a
    // dialog's panel and frame, the battle's field), a picture spanning
    // three quarters of the screen each way (a backdrop, a dimming veil),
    // and a shape spanning three quarters of the window (or screen) it is
    // drawn in, across or down, where that window is larger than a lesson
    // (its panel, its frame, its rows' bands). A line is a figure wherever
    // it goes (a graph's), but in the ground (a grid). What a later window's panel
    // covers whole is hidden and left out. It passes everything on to the
    // recorder it was installed over.
    class Drawn final : public TextLayoutRecorder {
    public:
        Drawn() = default;
        ~Drawn() override { Stop(); }
        Drawn(const Drawn&) = delete;
        Drawn& operator=(const Drawn&) = delete;
        // Starts listening from the next thing drawn, on a screen of that
        // size, for a lesson of that size (what counts as a larger window).
        void Listen(int screenW, int screenH, int lessonW, int lessonH);
        // Stops listening (the recorder installed before is back); what was
        // heard stays.
        void Stop();
        bool IsListening() const { return m_listening; }
        // Texts and figures heard since Listen, less those hidden and those
        // of lessons.
        std::vector<GRect> Shown() const;
        // The same, each with what it is and the kind of element that drew
        // it ("text in GUI_ModuleDetails"), for a person reading a test's
        // report.
        struct Source {
            GRect rect;
            std::string what;
        };
        std::vector<Source> ShownWithSources() const;
        // The windows drawn whose panel hides what lies under them, in the
        // order drawn.
        const std::vector<GRect>& Panels() const { return m_panels; }

        void OnText(const Text& text) override;
        void OnCut(const std::string& original, const std::string& shown) override;
        void OnEnterBox(const Box& box) override;
        void OnLeaveBox() override;
        void OnPicture(float left, float top, float right, float bottom, bool line) override;
        // A frame round something larger than a lesson (LargerThanLesson) is
        // a panel's border, ground; round less (a bar, a box of figures), a
        // figure.
        void OnFrame(float left, float top, float right, float bottom) override;
        // A figure whatever its size, in the ground or not.
        void OnFigure(float left, float top, float right, float bottom) override;
        void OnEnterGround() override;
        void OnLeaveGround() override;

    private:
        struct Item {
            GRect rect;
            size_t order; // how many windows' panels had been drawn before it
            const char* what;
            const std::type_info* in; // the element drawing it (null: the screen)
        };
        struct Open {
            GRect rect;
            const std::type_info* kind = nullptr;
            bool topLevel = false;
            bool painted = false; // its panel covers it
        };
        void Add(GRect r, const char* what);
        // A picture of that box: a figure, or ground (see above).
        void Hear(float left, float top, float right, float bottom, bool line, const char* what);
        bool Forwards() const { return m_previous && m_previous != this; }

        TextLayoutRecorder* m_previous = nullptr;
        bool m_listening = false;
        int m_screenW = 0, m_screenH = 0;
        int m_lessonW = 0, m_lessonH = 0;
        int m_ground = 0;
        bool m_pastLesson = false;
        std::vector<Open> m_open;
        std::vector<Item> m_items;
        std::vector<GRect> m_panels;
    };

    static bool Overlap(const GRect& a, const GRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    // Covering more than a lesson of that size, or reaching past it either
    // way (a tall, narrow list): a window or frame of that size is a panel
    // whose bare part a lesson may stand on, not a control to keep free.
    static bool LargerThanLesson(int w, int h, int lessonW, int lessonH)
    {
        return static_cast<long long>(w) * h > static_cast<long long>(lessonW) * lessonH || w > lessonW ||
               h > lessonH;
    }
    // More than three quarters of the screen each way.
    static bool IsBackdrop(const GRect& r, int screenW, int screenH)
    {
        return (r.right - r.left) * 4 > screenW * 3 && (r.bottom - r.top) * 4 > screenH * 3;
    }
};
