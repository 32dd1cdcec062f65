/*
 * Finds a place for a fixed-size panel by scoring a small grid of candidate positions. Stops
 * gives, for each axis, the sides worth trying. Find tries every x with every y and keeps the
 * least cost, compared as a tuple: first the keepClear rectangles touched, then the area over
 * avoid rectangles, then the squared distance from the wanted place clamped into the room.
 */
#include "gui/GUI_ClearPlace.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

int64_t OverlapArea(const GRect& a, const GRect& b)
{
    // Touching edges give 0. (0,0,10,10) and (5,5,20,20) overlap by 25; the product is taken in 64
    // bits.
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Where a side may stand along one axis: the wanted place, both ends of the
// room, and flush against either side of each thing kept clear of.
std::vector<int> Stops(int wanted, int size, int low, int high, const std::vector<const GRect*>& things, bool across)
{
    // A panel wider than the room makes last equal low, so every stop is low.
    const int last = std::max(low, high - size);
    std::vector<int> stops{std::clamp(wanted, low, last), low, last};
    for (const GRect* t : things) {
        const int from = across ? t->left : t->top, to = across ? t->right : t->bottom;
        stops.push_back(std::clamp(to, low, last));
        // A thing from 100 to 150 and a panel 40 wide give stops 150 and 60, with the panel flush
        // on its far and near side.
        stops.push_back(std::clamp(from - size, low, last));
    }
    std::sort(stops.begin(), stops.end());
    // Each position is tried once.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

} // namespace

GRect GUI_ClearPlace::Find() const
{
    std::vector<const GRect*> things;
    for (const std::vector<GRect>* list : {&keepClear, &avoid})
        for (const GRect& r : *list)
            things.push_back(&r);
    const std::vector<int> xs = Stops(wantedLeft, width, room.left, room.right, things, true);
    const std::vector<int> ys = Stops(wantedTop, height, room.top, room.bottom, things, false);
    const int x0 = std::clamp(wantedLeft, room.left, std::max(room.left, room.right - width));
    const int y0 = std::clamp(wantedTop, room.top, std::max(room.top, room.bottom - height));
    GRect best{x0, y0, x0 + width, y0 + height};
    // !found lets the first candidate win over this zero start; ties keep the earlier, smaller x
    // and then y, since the stops are sorted.
    std::tuple<int, int64_t, int64_t> bestCost{0, 0, 0};
    bool found = false;
    for (int x : xs)
        for (int y : ys) {
            const GRect place{x, y, x + width, y + height};
            int covered = 0;
            for (const GRect& r : keepClear)
                covered += OverlapArea(place, r) > 0 ? 1 : 0;
            int64_t stoodOn = 0;
            for (const GRect& r : avoid)
                stoodOn += OverlapArea(place, r);
            const int64_t dx = x - x0, dy = y - y0;
            const auto cost = std::make_tuple(covered, stoodOn, dx * dx + dy * dy);
            if (!found || cost < bestCost) {
                found = true;
                bestCost = cost;
                best = place;
            }
        }
    return best;
}
