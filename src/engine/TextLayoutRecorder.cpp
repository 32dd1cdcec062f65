/*
 * Turns an element's scope and the vertices of a draw into what a recorder hears. Scope::Enter
 * builds a Box from the given rectangle and, for a control, its click rectangle, then hands it to
 * OnEnterBox. ReportPictures splits a vertex run into shapes and reports each shape's bounding box
 * through OnPicture.
 */
#include "engine/TextLayoutRecorder.h"

#include "platform/IGraphicsDevice.h"

#include <algorithm>

void TextLayoutRecorder::Scope::Enter(TextLayoutRecorder* r, const void* owner, const std::type_info& kind, int l, int t,
                                      int rt, int b, bool topLevel, bool world, const int* control)
{
    // Kept so that the Scope's destructor calls OnLeaveBox on this same recorder.
    m_recorder = r;
    Box box;
    box.owner = owner;
    box.kind = &kind;
    box.left = l;
    box.top = t;
    box.right = rt;
    box.bottom = b;
    box.topLevel = topLevel;
    box.world = world;
    // control holds the click rectangle as left, top, right, bottom; null leaves the box marked as
    // no control.
    if (control) {
        box.control = true;
        box.controlLeft = control[0];
        box.controlTop = control[1];
        box.controlRight = control[2];
        box.controlBottom = control[3];
    }
    r->OnEnterBox(box);
}

void TextLayoutRecorder::ReportPictures(const ScreenVertex* vertices, size_t count, Shapes shapes)
{
    if (!vertices)
        return;
    const auto report = [this](const ScreenVertex* v, size_t n, bool line) {
        if (n == 0)
            return;
        float left = v[0].x, top = v[0].y, right = left, bottom = top;
        for (size_t i = 1; i < n; ++i) {
            left = std::min(left, v[i].x);
            right = std::max(right, v[i].x);
            top = std::min(top, v[i].y);
            bottom = std::max(bottom, v[i].y);
        }
        OnPicture(left, top, right, bottom, line);
    };
    switch (shapes) {
    case Shapes::ONE: report(vertices, count, false); break;
    case Shapes::QUADS:
        // Vertices left over after the last whole group are not reported: ten vertices as quads
        // give two pictures, and the last two are dropped.
        for (size_t i = 0; i + 4 <= count; i += 4)
            report(vertices + i, 4, false);
        break;
    case Shapes::TRIANGLES:
        for (size_t i = 0; i + 3 <= count; i += 3)
            report(vertices + i, 3, false);
        break;
    case Shapes::LINES:
        for (size_t i = 0; i + 2 <= count; i += 2)
            report(vertices + i, 2, true);
        break;
    }
}
