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
// than half the screen each way (a map, the battle, a list filling the
// screen) is where things are, not one of them: its own buttons and rows
// count, its area does not.
class GUI_LessonPlacement {
public:
    // The controls on screen now, but for the lesson window itself and any
    // other lesson.
    static std::vector<GRect> ScreenControls(const GUI_WindowBase* lesson);
    // What lessons have framed, whatever its size.
    static std::vector<GRect> Framed();

    // The top-left corner for a w x h lesson that wants (x, y) on a screen
    // of screenW x screenH: (x, y) kept on the screen when that is free of
    // every control and frame, else the nearest place that is. Where none
    // is, the row's place when it leaves the frames free (its author's
    // choice on a crowded screen), else the place free of the frames that
    // covers the least of the controls, else the one covering the least;
    // the nearest among equals.
    static GRect Place(int x, int y, int w, int h, const std::vector<GRect>& controls, const std::vector<GRect>& framed,
                       int screenW, int screenH);

    static bool Overlap(const GRect& a, const GRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    // More than half the screen each way.
    static bool IsBackdrop(const GRect& r, int screenW, int screenH)
    {
        return r.right - r.left > screenW / 2 && r.bottom - r.top > screenH / 2;
    }
};
