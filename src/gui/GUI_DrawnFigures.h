#pragma once
#include "engine/GRect.h"

#include <vector>

// A window that draws figures of its own (a points box, a list of values)
// on its face rather than as buttons or inner windows. Lessons are placed
// clear of controls and inner windows; these boxes are read as the same, so
// that a lesson does not hide the figure it talks about.
class GUI_DrawnFigures {
public:
    // Screen rectangles of what the window draws now and a player reads.
    virtual void ListFigures(std::vector<GRect>& figures) const = 0;

protected:
    ~GUI_DrawnFigures() = default;
};
