#pragma once
// What the frame controller asks of the caret, which lies above it: whether and how a new frame
// is anchored at the caret, the anchor of a frame checked, moved and laid out again at a place of
// the text other than the caret's, and the selection of a frame on its page in the frame
// function mode. The editing engine implements it; without one installed there is no caret.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

// A line of a box's text as a frame standing in it sees it.
struct CFrameLineBand {
    CALayoutRect Band;
    // Where the line's base line lies across it: 0 at its end edge (bottom), 1 centred, 2 at its
    // start edge (top).
    int32_t BaselineMode = 0;
};

class IFrameCaretSite {
public:
    virtual ~IFrameCaretSite() = default;

    // 0 when a frame of the anchor type (0 character, 1 paragraph, 2 page) may be anchored at
    // the caret; else the user-level code that refuses it.
    virtual uint32_t CheckAnchorAtCaret(int32_t type) = 0;
    // Places the caret at the page point in the text of the box with the key (the anchor box a
    // frame tracker found): false when the caret cannot go there.
    [[nodiscard]] virtual bool PlaceCaretInBox(int32_t page, const CALayoutPoint& point, const CALayoutKey& box) = 0;
    // Anchors the frame at the caret by the anchor type and lays the text out again: true when
    // the anchor went in.
    [[nodiscard]] virtual bool AnchorAtCaret(int32_t frame, int32_t type) = 0;
    // 0 when an anchor of the type may go into the line under the page point in the text of the
    // box with the key (the caret stays where it is); else the code that refuses it, the code of
    // an unreachable paragraph when no line lies there.
    virtual uint32_t CheckAnchorAtPoint(int32_t type, int32_t page, const CALayoutPoint& point, const CALayoutKey& box) = 0;
    // The line under the page point in the text of the box with the key (with `paragraphEnd`
    // the last line of its paragraph instead, when that line stands in the same box on the
    // page): its band, a page rectangle across the box from the line's one edge to its other
    // (its top to its bottom; in vertical writing its left to its right), and its base line
    // mode. false when no line lies there.
    [[nodiscard]] virtual bool LineBandAtPoint(int32_t page, const CALayoutPoint& point, const CALayoutKey& box,
                                               bool paragraphEnd, CFrameLineBand& out) = 0;
    // Moves the frame's anchor to the start of the line under the page point in the text of the
    // box with the key, for the anchor type (0-2): the frame's boxes are taken off the layout,
    // the anchor leaves its place and goes in there, the texts are laid out again and the caret
    // keeps its place in its text. false when the anchor cannot be found or the line refuses
    // it; the anchor then stays (or goes back) where it was.
    [[nodiscard]] virtual bool MoveAnchorToPoint(int32_t frame, int32_t type, int32_t page, const CALayoutPoint& point,
                                                 const CALayoutKey& box) = 0;
    // Lays the text out again from the line that holds the frame's anchor, the frame's boxes
    // taken off the layout first when asked (so that they are made anew): false when the anchor
    // line cannot be reached.
    [[nodiscard]] virtual bool RelayoutAnchor(int32_t frame, bool rebuild) = 0;
    // Marks the frame on its page in the frame function mode, the mode entered when needed:
    // with toggle a selected frame leaves the selection and another joins it, without it the
    // frame is selected alone. false when the frame is not laid out.
    [[nodiscard]] virtual bool MarkFrameOnPage(int32_t frame, bool toggle) = 0;
    // Whether the caret's line has room left before the limit of its box for a frame anchored
    // there; false when the line is not laid out.
    [[nodiscard]] virtual bool CaretLineHasRoom() = 0;
    // After a frame's text format changed: the caret's position and view state are read anew.
    // Nothing without a caret.
    virtual void SyncViewState() {}
    // The layout kind (layout_kind) of the box the caret's paragraph stands in; 0 when the
    // caret's line cannot be reached.
    virtual int32_t CaretBoxKind() { return 0; }
};

}  // namespace vlk
