#pragma once
#include "engine/GRect.h"

#include <vector>

class GUI_WindowBase;

// Where a lesson stands: at its row's place when that leaves every control
// of the screen free, else at the free place nearest to it, so that a lesson
// never hides what it talks about nor what the player presses next. The
// controls are read from what is on screen when the lesson opens: the
// screen's buttons and windows, every window's buttons and inner windows,
// and the frames lessons have put around controls. A window that spans more
// than three quarters of the screen each way (a map, the battle) is where
// things are, not one of them: its buttons and panels count, its area does
// not, nor do the things that move with its view (planets).
class GUI_LessonPlacement {
public:
    struct Screen {
        // Buttons, fields, rows, tabs, and every window no larger than the
        // lesson or holding no control of its own.
        std::vector<GRect> controls;
        // What a lesson may speak of: every named element, and the larger
        // windows inside (or being) a modal dialog.
        std::vector<GRect> spoken;
        // The other larger windows holding controls, on the screen itself.
        std::vector<GRect> panels;
        // What lessons have framed, whatever its size.
        std::vector<GRect> framed;
    };
    // What is on screen now, but for the lesson window itself and any
    // other lesson.
    static Screen ScreenNow(const GUI_WindowBase* lesson);

    // The top-left corner for a w x h lesson that wants (x, y) on a screen
    // of screenW x screenH, kept on the screen: the nearest place (the
    // wanted one first) free of everything; where none is, the nearest free
    // of all but the panels; where none is, among the places that leave the
    // frames free (if any do) and cover no part of a spoken element that the
    // wanted one leaves free, the one over the fewest controls, then the
    // least of them, then the nearest.
    static GRect Place(int x, int y, int w, int h, const Screen& screen, int screenW, int screenH);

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
