#include "engine/TextLayoutRecorder.h"

void TextLayoutRecorder::Scope::Enter(TextLayoutRecorder* r, const void* owner, const std::type_info& kind, int l, int t,
                                      int rt, int b, bool topLevel, bool world, const int* control)
{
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
    if (control) {
        box.control = true;
        box.controlLeft = control[0];
        box.controlTop = control[1];
        box.controlRight = control[2];
        box.controlBottom = control[3];
    }
    r->OnEnterBox(box);
}
