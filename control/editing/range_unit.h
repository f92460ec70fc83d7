#pragma once
// A selected range of one text as the caret builds it: where the selection began (the anchor),
// its other end (the extent, normally the caret) and the pair put in text order. So far the
// unit keeps its ends as they are given (the character rule of range type 0) for every type;
// the snapping of the other types to lines, paragraphs, pages and text ends is not there yet.

#include <cstdint>

#include "control/editing/range_face.h"
#include "control/editing/text_pos.h"

namespace vlk {

class CRangeUnit {
public:
    // Range types: 0 characters, 1 units of the boundary search, 2 lines, 3 paragraphs, 4 pages
    // or boxes, 5 a rectangle, 6 from the anchor's line to the text end, 7 the whole text.
    static constexpr int32_t kTypeCharacters = 0;
    static constexpr int32_t kTypeRectangle = 5;
    static constexpr int32_t kTypeToTextEnd = 6;
    static constexpr int32_t kTypeWholeText = 7;

    // State: 0 not set up, 1 set up.
    static constexpr int32_t kNotSetUp = 0;
    static constexpr int32_t kSetUp = 1;

    // Starts the range at the anchor with the extent at the same place: the unit is set up and
    // open when the two ends make a range (they do not while they stand together).
    void Begin(int32_t type, const CTextPos& anchor, const CTextPos& extent);
    // The extent moved (the caret moved while the range is built): the ends are put in order
    // again. Ranges to the text end and of the whole text never change.
    void Extend(const CTextPos& extent);

    int32_t GetRangeType() const { return type_; }
    int32_t GetState() const { return state_; }
    // Set up and still open (its ends make a range).
    bool IsOpen() const { return state_ == kSetUp && open_; }
    const CTextPos& GetAnchor() const { return anchor_; }
    const CTextPos& GetExtent() const { return extent_; }
    // The ends in text order (valid while open).
    const CTextPos& GetStartPos() const { return start_; }
    const CTextPos& GetEndPos() const { return end_; }
    // The extent lies before the anchor.
    bool IsReversed() const { return reversed_; }

    // The unit's automation face (its IRange object), kept apart from the range's value: a
    // const unit of a list still hands out and keeps its face.
    CRangeFaceSlot& Face() const { return face_; }

private:
    void Normalize();

    int32_t type_ = kTypeCharacters;
    int32_t state_ = kNotSetUp;
    bool open_ = false;
    bool reversed_ = false;
    CTextPos anchor_;
    CTextPos extent_;
    CTextPos start_;
    CTextPos end_;
    mutable CRangeFaceSlot face_;
};

}  // namespace vlk
