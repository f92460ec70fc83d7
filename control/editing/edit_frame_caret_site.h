#pragma once
// The caret's side of the frame controller (IFrameCaretSite) over a control's edit root object:
// the anchor checks and the anchoring of a new frame at the caret, the check, move and relayout
// of a frame's anchor elsewhere in the text, and the frame selection handed to the editing
// controller. It keeps only the control, so that it outlives edit root
// objects and documents: each call finds the control's edit root object afresh and answers
// "no caret" without one.

#include <cstdint>

#include "control/frameobjects/frame_caret_site.h"

namespace vlk {

class CEditParaCursor;
class CEditPublic;
class CVireonControl;

// Whether the item's line of the cursor's current paragraph may take a frame's anchor: not when
// one of its elements is a frame-text field (kind 71).
bool CanAnchorInLine(CEditParaCursor& cursor, int32_t item);
// The anchor check of every path that anchors a frame in a line (at the caret, under a point,
// for an anchor type change), for the item's line of the cursor's current paragraph, in this
// order: the paragraph refuses anchors (its flag bit 3); the box of the line does not take the
// type (paragraph anchors: the body, footnotes and layout boxes; page anchors: the body;
// character anchors: those and headers and footers); CanAnchorInLine refuses. Then a line
// without elements, or with a calculation field (kind 7) among them, is accepted; any other
// line must start at a caret stop. 0 when accepted, else the refusal code
// (CEditFrameCaretSite).
uint32_t CheckAnchorPlacement(CEditParaCursor& cursor, int32_t type, int32_t item);

class CEditFrameCaretSite final : public IFrameCaretSite {
public:
    // The refusal codes of the caret checks.
    static constexpr uint32_t kNoCaret = 0x0101000A;
    static constexpr uint32_t kNoParagraph = 0x01011388;
    static constexpr uint32_t kParagraphRefusesAnchors = 0x01011389;
    static constexpr uint32_t kParagraphAnchorOutOfBox = 0x0101138C;
    static constexpr uint32_t kCharacterAnchorOutOfBox = 0x0101138D;
    static constexpr uint32_t kLineRefusesAnchor = 0x0101138E;
    static constexpr uint32_t kPageAnchorOutOfBody = 0x0101138F;

    explicit CEditFrameCaretSite(CVireonControl& control) : control_(control) {}

    // No caret; the caret's line cannot be reached; else CheckAnchorPlacement at the caret's
    // line. 0: accepted.
    uint32_t CheckAnchorAtCaret(int32_t type) override;
    // The editing mouse's placement in the box (CEditMouse::PlaceCaretInBox).
    [[nodiscard]] bool PlaceCaretInBox(int32_t page, const CALayoutPoint& point, const CALayoutKey& box) override;
    // When the check accepts: the anchor goes in at the caret's character index (type 0 and
    // 2) or at the start of the caret's line (type 1), the text is laid out again from there and
    // the caret goes back onto its index. Other types are refused, so that no frame stays
    // without an anchor.
    [[nodiscard]] bool AnchorAtCaret(int32_t frame, int32_t type) override;
    // The checks of CheckAnchorAtCaret for the line under the point in the box's text.
    uint32_t CheckAnchorAtPoint(int32_t type, int32_t page, const CALayoutPoint& point, const CALayoutKey& box) override;
    // The line under the point as LineInBoxAtPagePoint finds it, its extent across the box
    // turned into page coordinates.
    [[nodiscard]] bool LineBandAtPoint(int32_t page, const CALayoutPoint& point, const CALayoutKey& box,
                                       bool paragraphEnd, CFrameLineBand& out) override;
    // The anchor is found where the layout placed the frame from (else by its frame index in
    // that text) and removed with the frame's boxes; the line under the point is then checked for
    // the frame's type and takes the anchor at its start; refused there, the anchor goes back to
    // its index.
    [[nodiscard]] bool MoveAnchorToPoint(int32_t frame, int32_t type, int32_t page, const CALayoutPoint& point,
                                         const CALayoutKey& box) override;
    // Lays out from the anchor line to the end of the text.
    [[nodiscard]] bool RelayoutAnchor(int32_t frame, bool rebuild) override;
    // The editing controller marks the frame (IEditControllerSite::MarkFrameOnPage).
    [[nodiscard]] bool MarkFrameOnPage(int32_t frame, bool toggle) override;
    // CaretLineHasRoom over the edit root object; false without one.
    [[nodiscard]] bool CaretLineHasRoom() override;
    // CEditPublic::SyncViewState of the edit root object.
    void SyncViewState() override;
    // The kind of the layout key of the caret's paragraph.
    int32_t CaretBoxKind() override;

private:
    // The control's edit root object while it works on a document; null otherwise.
    CEditPublic* Root() const;
    // The cursor on the line that holds the frame's anchor: the anchor's character index, or -1
    // when the layout holds no box of the frame or its text has no such anchor.
    static int32_t SeekFrameAnchor(CEditPublic& root, int32_t frame);

    CVireonControl& control_;
};

}  // namespace vlk
