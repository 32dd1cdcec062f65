#pragma once
#include "engine/GRect.h"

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
        // While a modal dialog is up, the controls of the screen beneath it:
        // they take no click until it closes, so a lesson about the dialog
        // may stand over them rather than over the dialog itself.
        std::vector<GRect> beneath;
    };
    // What a lesson keeps free, from the most to the least: each tier holds
    // the one after it and more.
    struct Tiers {
        std::vector<GRect> all;         // everything, the panels too
        std::vector<GRect> hard;        // all but the panels
        std::vector<GRect> dialogs;     // hard but the larger named windows' bare parts
        std::vector<GRect> overBeneath; // dialogs but the controls beneath a modal dialog
        std::vector<GRect> strict;      // controls, spoken elements and frames
    };
    static Tiers TiersOf(const Screen& screen);
    // What is on screen now, but for the lesson window itself and any
    // other lesson.
    static Screen ScreenNow(const GUI_WindowBase* lesson);

    // The top-left corner for a w x h lesson that wants (x, y) on a screen
    // of screenW x screenH, kept on the screen: the nearest place (the
    // wanted one first) free of everything; where none is, the nearest free
    // of all but the panels; where none is, the nearest free of every
    // control, frame, small spoken element and modal dialog (over the bare
    // part of a larger named window), then the same over a dialog's bare
    // part too (first clear of the controls beneath a modal dialog, then
    // over them rather than over the dialog); where none is, among the places that leave the frames
    // free (if any do) and cover no part of a spoken element that the
    // wanted one leaves free, the one over the fewest controls, then the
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

    static bool Overlap(const GRect& a, const GRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    // More than three quarters of the screen each way.
    static bool IsBackdrop(const GRect& r, int screenW, int screenH)
    {
        return (r.right - r.left) * 4 > screenW * 3 && (r.bottom - r.top) * 4 > screenH * 3;
    }
};
