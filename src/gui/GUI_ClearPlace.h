#pragma once
#include "engine/GRect.h"

#include <vector>

// Where a panel of a fixed size stands in a room beside things it must not
// hide: the place nearest the one it wants (that one first) that covers
// none of them; where the room leaves no such place, the one over the fewest
// of what matters most (`keepClear`), then over the least of what may be
// stood on at a pinch (`avoid`, a map's zones), then the nearest.
struct GUI_ClearPlace {
    GRect room;
    int width = 0;
    int height = 0;
    int wantedLeft = 0;
    int wantedTop = 0;
    std::vector<GRect> keepClear;
    std::vector<GRect> avoid;

    GRect Find() const;
};
