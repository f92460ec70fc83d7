#pragma once
// Frame trackers: point by point, where frames go while the user drags. A tracker computes the
// rectangles (page coordinates of the laid-out page) and the box that will hold the anchor, and
// refuses places where the frame cannot be anchored; it draws nothing. The frame unit calls
// Reset, OnStart, Begin, any number of Move and End, then hands the tracker to the frame
// controller, which applies the result and deletes it. CFrameCreateTracker makes new frames.

#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CALayoutManager;
class CALayoutObject;
class CFrameController;
class CFrameSetup;

// The spans of one extent from the fixed coordinate a to the moving coordinate b with the
// minimum extent c: forward (b < a: min(b, a - c)..a, else a..max(b, a + c)); backward (the
// same, but b == a gives a - c..a); centred (a - d..a + d with d = max(|b - a|, c / 2)).
struct CFrameSpan {
    int32_t From = 0;
    int32_t To = 0;
};
CFrameSpan ForwardSpan(int32_t a, int32_t b, int32_t c);
CFrameSpan BackwardSpan(int32_t a, int32_t b, int32_t c);
CFrameSpan CenteredSpan(int32_t a, int32_t b, int32_t c);

// The box that holds the anchor of a frame of the anchor type (0 character, 1 paragraph, 2 page)
// placed at a point of the page: its key, inner rectangle and writing direction, and the limit
// the frames must stay in (the page for a page anchor, the box otherwise).
struct CFrameAnchorBox {
    CALayoutKey Key{};
    CALayoutRect Inner{};
    CALayoutRect Limit{};
    bool Vertical = false;
};
// Whether the body text the page shows holds marked paragraphs only (the line flag of bit 3, the
// paragraphs that refuse anchors): such a page takes no frame. False for a page not laid out.
bool PageHoldsOnlyMarkedParagraphs(const CALayoutManager& layout, int32_t page);
// 0 with the box, or the refusal: kOutsidePage, kNoParagraphBox, kNoCharacterBox, and
// kOutsideAnchorBox for a paragraph or character anchor at a point outside the box found.
int32_t LocateFrameAnchorBox(CALayoutManager& layout, int16_t anchorType, int32_t page, const CALayoutPoint& at,
                             CFrameAnchorBox& out);

// The anchor search of a move: the box that takes the moved frames at the point, with room for
// their bounds (the frames are then pushed inside its limit). Page anchors: the page under the
// point. Paragraph and character anchors: from the object under the point outward, the first
// box that takes the anchor type and has that room; the boxes of the moved frames (and what lies
// inside them) are passed over, embedded-object and merge-field boxes stand for their parent,
// and a layout box that a moved frame reaches through its chain refuses with kWrongState. 0 with
// the box, or the refusal (kOutsidePage, kNoParagraphBox, kNoCharacterBox).
int32_t LocateMovedFramesBox(CFrameController& controller, int16_t anchorType, int32_t page, const CALayoutPoint& at,
                             const std::vector<int32_t>& moved, const CALayoutRect& bounds, CFrameAnchorBox& out);

class CFrameTracker {
public:
    enum State : int32_t { kReset = 1, kTracking = 2, kEnded = 3 };
    // Anchor types (0-based, as stored).
    static constexpr int16_t kCharacterAnchor = 0;
    static constexpr int16_t kParagraphAnchor = 1;
    static constexpr int16_t kPageAnchor = 2;
    // The refusal codes.
    static constexpr int32_t kWrongState = 0x01010001;
    static constexpr int32_t kOutsideAnchorBox = 0x0101138A;
    static constexpr int32_t kOutsidePage = 0x0101138B;
    static constexpr int32_t kNoParagraphBox = 0x0101138C;
    static constexpr int32_t kNoCharacterBox = 0x0101138D;
    static constexpr int32_t kLineRefusesAnchor = 0x0101138E;
    static constexpr int32_t kNoUsableParagraph = 0x01011420;

    explicit CFrameTracker(CFrameController& controller);
    virtual ~CFrameTracker() = default;
    CFrameTracker(const CFrameTracker&) = delete;
    CFrameTracker& operator=(const CFrameTracker&) = delete;

    // State 1, no rectangles or ids, the flags cleared.
    virtual void Reset();
    // Fires the tracker's guidance message (nothing in the base).
    virtual void OnStart() {}
    // Clamps a point into the limit rectangle.
    virtual CALayoutPoint ClampPoint(const CALayoutPoint& point) const;
    // Finds the anchor box for the current point: the limit and anchor box rectangles. 0 or a
    // refusal code.
    virtual int32_t Locate() = 0;
    // Sets the first rectangle from a point, each extent spanned forward from the current point.
    virtual void ApplyPoint(const CALayoutPoint& point);
    virtual bool IsUnchanged() const { return false; }
    // The steps (point, page, axis-constraint key, copy key): 0 or a refusal code. Begin needs
    // state 1 and gives state 2; End gives state 3.
    virtual int32_t Begin(const CALayoutPoint& point, int32_t page, bool axis, bool copy);
    virtual int32_t Move(const CALayoutPoint& point, int32_t page, bool axis, bool copy);
    virtual int32_t End(const CALayoutPoint& point, int32_t page, bool axis, bool copy);

    int32_t GetState() const { return state_; }
    int32_t GetPage() const { return page_; }
    const std::vector<CALayoutRect>& GetRects() const { return rects_; }
    const CALayoutRect& GetBounds() const { return bounds_; }
    const CALayoutRect& GetLimit() const { return limit_; }
    const CALayoutPoint& GetCurrentPoint() const { return current_; }
    const CALayoutPoint& GetCenter() const { return center_; }
    // The key of the box that will hold the anchor (kind 0 before Locate found one).
    const CALayoutKey& GetAnchorBox() const { return anchorKey_; }
    int16_t GetAnchorType() const { return anchorType_; }
    int32_t GetMinWidth() const { return minWidth_; }
    int32_t GetMinHeight() const { return minHeight_; }
    void SetMinimumSize(int32_t width, int32_t height);
    bool IsVertical() const { return vertical_; }

protected:
    // The union of the rectangles.
    void ComputeBounds();
    // Anchor box search of the anchor type at the current point: sets the anchor key, the
    // anchor box and limit rectangles and the vertical flag. 0 or a refusal code, also
    // kNoUsableParagraph for a body box on a page of marked paragraphs only.
    int32_t LocateAnchorBox();

    CFrameController& controller_;
    int32_t state_ = kReset;
    CALayoutRect limit_{};
    int32_t page_ = -1;
    int32_t minWidth_ = 0;
    int32_t minHeight_ = 0;
    CALayoutPoint current_{};
    CALayoutRect bounds_{};
    CALayoutRect anchorRect_{};
    std::vector<CALayoutRect> rects_;
    CALayoutPoint center_{};
    int16_t anchorType_ = kParagraphAnchor;
    int16_t hAlign_ = 0;
    int16_t vAlign_ = 0;
    int16_t charFrameBase_ = 0;
    int16_t pageFrameBase_ = 0;
    std::vector<int32_t> ids_;
    bool vertical_ = false;
    CALayoutKey anchorKey_{};
    bool axisConstraint_ = false;
    bool copy_ = false;
};

// The tracker of a frame being made (operations 2, 3 and 5): the settings come from the frame
// setup at Reset; the single rectangle runs from the begin point over the minimum size and
// follows the pointer, centred on the anchor box where the setup's alignment centres.
class CFrameCreateTracker final : public CFrameTracker {
public:
    // The guidance message of a creation.
    static constexpr int32_t kGuidance = 28;

    CFrameCreateTracker(CFrameController& controller, const CFrameSetup& setup);
    // Fires guidance 0.
    ~CFrameCreateTracker() override;

    void Reset() override;
    void OnStart() override;
    int32_t Locate() override;
    void ApplyPoint(const CALayoutPoint& point) override;
    int32_t Begin(const CALayoutPoint& point, int32_t page, bool axis, bool copy) override;
    int32_t Move(const CALayoutPoint& point, int32_t page, bool axis, bool copy) override;
    int32_t End(const CALayoutPoint& point, int32_t page, bool axis, bool copy) override;

private:
    int32_t Follow(const CALayoutPoint& point, int32_t page);
    // The extents follow the centring alignments.
    bool CentersAlongLines() const;
    bool CentersAcrossLines() const;

    const CFrameSetup& setup_;
};

}  // namespace vlk
