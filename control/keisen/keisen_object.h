#pragma once
// One ruled-line object: a diagonal line (kind 1) or a brace (kind 2) drawn over a text and
// anchored to it by two points of its ruled-line grid. An anchor is (character position, side,
// x): the position ties it to the text so that it follows edits, the side (1 top edge, 2 bottom
// edge of the position's line) and x (2 x column + half + 1, in half cells) place it on the grid.
// The object is a plain value; the object list keeps its fields as a fixed little-endian record.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/util/word_packing.h"

namespace vlk {

// p moved by n, held inside the positions a text can have.
inline int32_t MovedTextPosition(int32_t p, int64_t n) {
    return static_cast<int32_t>(std::clamp<int64_t>(p + n, 0, std::numeric_limits<int32_t>::max()));
}

// The tip offset, shape, mark and end mark of an object, copied in one piece by the code that
// makes objects and the transfer code.
struct KeisenShapeBlock {
    int32_t TipOffset = 0;  // free brace: tip - start, in positions (vertical) or half cells
    uint8_t Shape = 0;      // diagonal: direction 0-3; brace: orientation 0-3
    uint8_t Mark = 0;       // diagonal: start arrow; brace: brace type 0-2
    uint16_t EndMark = 0;   // diagonal: end arrow in the low byte; free brace: side of the tip

    friend bool operator==(const KeisenShapeBlock&, const KeisenShapeBlock&) = default;
};

// One anchor of an object, or the tip of a free brace.
struct KeisenAnchor {
    int32_t Position = 0;
    int16_t Side = 1;
    int32_t X = 0;

    friend bool operator==(const KeisenAnchor&, const KeisenAnchor&) = default;
};

// The drawing attributes stored in one call.
struct KeisenLineAttributes {
    int16_t LineStyle = 0;
    uint32_t LineColor = 0;
    uint32_t BackColor = 0;

    friend bool operator==(const KeisenLineAttributes&, const KeisenLineAttributes&) = default;
};

class CKeisenObject {
public:
    static constexpr uint16_t kDiagonal = 1;
    static constexpr uint16_t kBrace = 2;
    static constexpr uint8_t kFreeBrace = 2;  // brace type with a free tip
    static constexpr uint8_t kMirrorBit = 0x01;  // diagonal shape: the line rises left to right
    static constexpr int16_t kTopSide = 1;
    static constexpr int16_t kBottomSide = 2;

    // Bytes of the stored record: the fields in order, little-endian.
    static constexpr uint32_t kRecordSize = 44;

    // A diagonal of text 0 with both anchors at (0, top, 0), no arrows and no colours.
    CKeisenObject() = default;

    // Stores 1 for any kind but 1 and 2.
    void SetKind(uint16_t kind) { kind_ = kind == kDiagonal || kind == kBrace ? kind : kDiagonal; }
    uint16_t GetKind() const { return kind_; }
    void SetTextId(uint32_t textId) { textId_ = textId; }
    uint32_t GetTextId() const { return textId_; }

    void SetStart(int32_t position, int16_t side, int32_t x);
    void SetEnd(int32_t position, int16_t side, int32_t x);
    void GetStart(int32_t& position, int16_t& side, int32_t& x) const;
    void GetEnd(int32_t& position, int16_t& side, int32_t& x) const;
    KeisenAnchor GetStart() const { return {startPos_, startSide_, startX_}; }
    KeisenAnchor GetEnd() const { return {endPos_, endSide_, endX_}; }
    void SetStartPos(int32_t position) { startPos_ = position; }
    int32_t GetStartPos() const { return startPos_; }
    void SetEndPos(int32_t position) { endPos_ = position; }
    int32_t GetEndPos() const { return endPos_; }
    void SetStartX(int32_t x) { startX_ = x; }
    int32_t GetStartX() const { return startX_; }
    void SetEndX(int32_t x) { endX_ = x; }
    int32_t GetEndX() const { return endX_; }
    void SetStartSide(int16_t side) { startSide_ = side; }
    int16_t GetStartSide() const { return startSide_; }
    void SetEndSide(int16_t side) { endSide_ = side; }
    int16_t GetEndSide() const { return endSide_; }

    void SetShape(uint8_t shape) { shape_.Shape = shape; }
    uint8_t GetShape() const { return shape_.Shape; }
    // The mark byte read as a diagonal's start arrow.
    void SetStartArrow(uint8_t arrow) { shape_.Mark = arrow; }
    uint8_t GetStartArrow() const { return shape_.Mark; }
    // The mark byte read as a brace's type.
    void SetSubType(uint8_t braceType) { shape_.Mark = braceType; }
    uint8_t GetSubType() const { return shape_.Mark; }
    bool IsFreeBrace() const { return shape_.Mark == kFreeBrace; }
    void ClearBraceType() { shape_.Mark = 0; }
    // The low byte of the end mark; setting it keeps the high byte.
    void SetEndArrow(uint8_t arrow) { shape_.EndMark = plat::JoinBytes(arrow, plat::HighByte(shape_.EndMark)); }
    uint8_t GetEndArrow() const { return plat::LowByte(shape_.EndMark); }
    void SetEndMark(uint16_t endMark) { shape_.EndMark = endMark; }
    uint16_t GetEndMark() const { return shape_.EndMark; }
    void SetShapeBlock(const KeisenShapeBlock& block) { shape_ = block; }
    const KeisenShapeBlock& GetShapeBlock() const { return shape_; }
    void SetTipOffset(int32_t offset) { shape_.TipOffset = offset; }
    int32_t GetTipOffset() const { return shape_.TipOffset; }
    // The tip offset and the tip's side (the end-mark word).
    void GetTip(int32_t& offset, int16_t& side) const;
    // Where the tip of a free brace lies: a vertical brace's at start position + offset on the
    // tip's side at start x; a horizontal brace's at the start position and side, start x +
    // offset.
    void GetTipPoint(int32_t& position, int16_t& side, int32_t& x) const;

    void SetLineStyle(int16_t style) { attributes_.LineStyle = style; }
    int16_t GetLineStyle() const { return attributes_.LineStyle; }
    void SetLineColor(uint32_t color) { attributes_.LineColor = color; }
    uint32_t GetLineColor() const { return attributes_.LineColor; }
    void SetBackColor(uint32_t color) { attributes_.BackColor = color; }
    uint32_t GetBackColor() const { return attributes_.BackColor; }
    void SetLineAttributes(const KeisenLineAttributes& attributes) { attributes_ = attributes; }
    const KeisenLineAttributes& GetLineAttributes() const { return attributes_; }

    // A brace whose anchors lie at different positions.
    bool IsVerticalBrace() const { return kind_ == kBrace && startPos_ != endPos_; }
    bool IsVerticalFreeBrace() const { return IsVerticalBrace() && IsFreeBrace(); }
    bool IsHorizontalFreeBrace() const { return kind_ == kBrace && IsFreeBrace() && startPos_ == endPos_; }
    // Both anchors at one place: nothing is left to draw.
    bool IsEmpty() const;
    // Both anchors on one side inside first..last, and a vertical brace or equal x values: what
    // is left of the object after the run first..last went.
    bool IsEmptyWithin(int32_t first, int32_t last) const;

    // Moves the anchors along their rows when the columns of a line change: a diagonal whose x
    // values cross is mirrored, a vertical brace moves only as a whole, a free horizontal brace
    // whose x values cross loses its tip; the x values end in order.
    void ShiftX(int32_t startDelta, int32_t endDelta);

    // Field by field, little-endian; out and bytes hold kRecordSize bytes.
    void ToRecord(std::span<uint8_t, kRecordSize> out) const;
    static CKeisenObject FromRecord(std::span<const uint8_t, kRecordSize> bytes);

    friend bool operator==(const CKeisenObject&, const CKeisenObject&) = default;

private:
    uint32_t textId_ = 0;
    KeisenShapeBlock shape_;
    int32_t startPos_ = 0;
    int32_t endPos_ = 0;
    int32_t startX_ = 0;
    int32_t endX_ = 0;
    int16_t startSide_ = kTopSide;
    int16_t endSide_ = kTopSide;
    uint16_t kind_ = kDiagonal;
    KeisenLineAttributes attributes_;
};

}  // namespace vlk
