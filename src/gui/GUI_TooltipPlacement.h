#pragma once
#include "engine/GRect.h"

#include <vector>

// Where a tooltip stands: beside the control it speaks of, never over it,
// and clear of the controls around it where the screen leaves room. The
// places tried, in this order: below the control, above it, to its right,
// to its left; on each side the one nearest the control's edge (its frame
// kNear to kFar pixels off it), then nearest the side's middle, the frame
// overlapping the control along that side. First a place clear of every control
// and lesson button; where none is, one clear of the lessons' buttons (what
// the player must press to go on); where none is, any place beside the
// control. Only a control too large to leave room beside it on the screen
// gets its tooltip at the pointer, over it.
class GUI_TooltipPlacement {
public:
    // The frame drawn round a tooltip's text box reaches this far out: its
    // 8 pixels and the pixel its edge blends into.
    static constexpr int kFrame = 9;
    // Room between the frame and the control, least and most.
    static constexpr int kNear = 4;
    static constexpr int kFar = 48;

    struct Controls {
        std::vector<GRect> lessons; // the buttons of open lessons
        std::vector<GRect> others;  // every other control shown
    };
    // The controls on screen now: every shown button of the screen and its
    // windows (as far as its skin reaches), and every shown pane that holds no control of its own (a
    // row, an icon, a strip), but for one that spans most of the screen (a
    // map) and what moves with a world view (a planet); but for `owner`, the tooltip's own control, and what
    // holds it. `out` is emptied first; its room is kept.
    static void ControlsNow(const GRect& owner, Controls& out);

    // The text box (w x h, without its frame) for a tooltip of `owner` on a
    // screen of screenW x screenH; (pointerX, pointerY) is used only where no
    // side has room.
    static GRect Place(const GRect& owner, int w, int h, const Controls& controls, int screenW, int screenH,
                       int pointerX, int pointerY);

    // A control too big or a screen too small leaves no side with room.
    static bool HasRoomBeside(const GRect& owner, int w, int h, int screenW, int screenH);

    static bool Overlap(const GRect& a, const GRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
};
