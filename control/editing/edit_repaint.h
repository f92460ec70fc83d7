#pragma once
// The repaint requests of the editing engine: lines and items of a text turned into rectangles
// of pages and handed to the view (IEditViewSite) at once or through the edit root object's
// pending-redraw list. Only what a pane shows is asked for; with no view nothing is. In the
// draft view lines go to the draft sheet's line redraw.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CEditPublic;
class CParaCursor;
class IEditViewSite;

class CEditRepaint {
public:
    // The extra reach of a widened item rectangle, in layout units.
    static constexpr int32_t kWidenUnits = 500;

    explicit CEditRepaint(CParaCursor& cursor);

    // Lines a..b (b -1: to the end of the text) as one rectangle per box on a page (a box
    // repeated on every page of its paper, kind 9, also on the paper's further pages): straight
    // to the view with immediate, else onto the pending-redraw list. The walk ends after the last
    // shown page.
    void RedrawParas(int32_t a, int32_t b, bool fullLines, bool immediate);
    // RedrawParas onto the pending-redraw list, then the list flushed.
    void RedrawLines(int32_t a, int32_t b, bool fullLines);
    // Items first..last of line n, straight to the view; with widen, or when the range reaches the
    // line's last item in the body text, the rectangle reaches 500 units further along the line.
    void RedrawLineRange(int32_t n, int32_t firstItem, int32_t lastItem, bool widen);
    // Every shown paper from the paper on (the whole draft sheet in the draft view).
    void RedrawPapersFrom(int32_t paper);
    // The rectangle of line n in page coordinates and its page; with fullLine united with the
    // rectangles of its items, without it grown by half its height above and below when the
    // line holds raised or lowered characters. false when the line has no box.
    bool LineRect(int32_t n, bool fullLine, int32_t& page, CALayoutRect& out);
    // The rectangle of items first..last of line n in page coordinates; false when none.
    bool ItemsRect(int32_t n, int32_t firstItem, int32_t lastItem, bool widen, int32_t& page, CALayoutRect& out);
    // The first and last page that the view shows; false when it shows none (draft view: none).
    bool ShownPages(int32_t& firstPage, int32_t& lastPage);
    // Enter at a paragraph start: the active sheet scrolls the new line's area instead of
    // repainting it. true when it accepted.
    bool ScrollForNewParagraph(int32_t n);

private:
    // A box-local band (u along the line, v on the page axis) of line n in page coordinates.
    bool LocalToPageRect(int32_t n, int32_t u0, int32_t u1, int32_t v0, int32_t v1, int32_t& page, CALayoutRect& out);
    // The line's band on the page axis (box-local): its top and its extent.
    bool LineBand(int32_t n, int32_t& top, int32_t& extent);

    CParaCursor& cursor_;
    CEditPublic* root_;
    IEditViewSite* view_;
    bool draft_;
};

// The union of two rectangles; an empty one gives the other.
CALayoutRect UniteRects(const CALayoutRect& a, const CALayoutRect& b);

}  // namespace vlk
