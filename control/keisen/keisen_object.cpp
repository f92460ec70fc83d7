/*
 * Implements the part of the object that is more than plain access: reading anchors and tip, the
 * tests for an object with nothing left to draw, the sideways shift and the stored record. The tip
 * is kept as an offset from the start anchor, so code that moves only the start moves the tip too
 * unless it corrects the offset. ToRecord and FromRecord mirror each other field by field and must
 * change together, along with kRecordSize.
 */
#include "control/keisen/keisen_object.h"

#include <utility>

#include "platform/util/byte_order.h"

namespace vlk {

void CKeisenObject::SetStart(int32_t position, int16_t side, int32_t x) {
    startPos_ = position;
    startSide_ = side;
    startX_ = x;
}

void CKeisenObject::SetEnd(int32_t position, int16_t side, int32_t x) {
    endPos_ = position;
    endSide_ = side;
    endX_ = x;
}

void CKeisenObject::GetStart(int32_t& position, int16_t& side, int32_t& x) const {
    position = startPos_;
    side = startSide_;
    x = startX_;
}

void CKeisenObject::GetEnd(int32_t& position, int16_t& side, int32_t& x) const {
    position = endPos_;
    side = endSide_;
    x = endX_;
}

void CKeisenObject::GetTip(int32_t& offset, int16_t& side) const {
    offset = shape_.TipOffset;
    side = static_cast<int16_t>(shape_.EndMark);
}

// Does not test for a free tip: anything but a vertical brace takes the second branch, so the
// caller has to know that the object is a free brace.
void CKeisenObject::GetTipPoint(int32_t& position, int16_t& side, int32_t& x) const {
    // Wrapping sums: a stored offset is untrusted, and a tip off the text is the caller's to test.
    if (IsVerticalBrace()) {
        position = static_cast<int32_t>(static_cast<uint32_t>(startPos_) + static_cast<uint32_t>(shape_.TipOffset));
        side = static_cast<int16_t>(shape_.EndMark);
        x = startX_;
    } else {
        position = startPos_;
        side = startSide_;
        x = static_cast<int32_t>(static_cast<uint32_t>(startX_) + static_cast<uint32_t>(shape_.TipOffset));
    }
}

// FromRecord stores the kind word as read, so the kind can be neither of the two; such an object
// is never empty here.
bool CKeisenObject::IsEmpty() const {
    return startPos_ == endPos_ && startSide_ == endSide_ && startX_ == endX_ && (kind_ == kDiagonal || kind_ == kBrace);
}

// Unlike IsEmpty, the positions may differ. For 100..119, a vertical brace with top anchors at 100
// and 110 is empty, but a diagonal with x values 3 and 7 is not.
bool CKeisenObject::IsEmptyWithin(int32_t first, int32_t last) const {
    const auto inside = [&](int32_t p) { return first <= p && p <= last; };
    return startSide_ == endSide_ && inside(startPos_) && inside(endPos_) && (IsVerticalBrace() || startX_ == endX_);
}

void CKeisenObject::ShiftX(int32_t startDelta, int32_t endDelta) {
    const auto moved = [](int32_t x, int32_t delta) {
        return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(delta));
    };
    startX_ = moved(startX_, startDelta);
    endX_ = moved(endX_, endDelta);
    if (kind_ == kDiagonal) {
        // With x values 3 and 9 and an end delta of -8, the ends become 3 and 1: the direction
        // flips here and the final swap stores 1 and 3.
        if (startX_ > endX_) shape_.Shape ^= kMirrorBit;
        if (startX_ == endX_) shape_.Shape = 0;
    } else if (IsVerticalBrace() && startDelta != endDelta) {
        // A vertical brace moves only as a whole.
        startX_ = moved(startX_, -startDelta);
        endX_ = moved(endX_, -endDelta);
    } else if (startX_ > endX_ && IsFreeBrace()) {
        ClearBraceType();
    }
    // Last, because the tests above recognise a crossing by the values still being out of order.
    if (startX_ > endX_) std::swap(startX_, endX_);
}

// The widths add up to kRecordSize: 4 for the text id, 8 for the shape block, 16 for positions and
// x values, 8 for sides, kind and line style, 8 for the colours, 44 in all.
void CKeisenObject::ToRecord(std::span<uint8_t, kRecordSize> out) const {
    plat::ByteWriter<plat::ByteOrder::kLittle> writer(out);
    writer.Write(textId_);
    writer.Write(shape_.TipOffset);
    writer.Write(shape_.Shape);
    writer.Write(shape_.Mark);
    writer.Write(shape_.EndMark);
    writer.Write(startPos_);
    writer.Write(endPos_);
    writer.Write(startX_);
    writer.Write(endX_);
    writer.Write(startSide_);
    writer.Write(endSide_);
    writer.Write(kind_);
    writer.Write(attributes_.LineStyle);
    writer.Write(attributes_.LineColor);
    writer.Write(attributes_.BackColor);
}

// Takes the values as they are, without range checks; the kind does not pass through SetKind.
CKeisenObject CKeisenObject::FromRecord(std::span<const uint8_t, kRecordSize> bytes) {
    plat::ByteReader<plat::ByteOrder::kLittle> reader(bytes);
    CKeisenObject object;
    object.textId_ = reader.U32();
    object.shape_.TipOffset = reader.I32();
    object.shape_.Shape = reader.U8();
    object.shape_.Mark = reader.U8();
    object.shape_.EndMark = reader.U16();
    object.startPos_ = reader.I32();
    object.endPos_ = reader.I32();
    object.startX_ = reader.I32();
    object.endX_ = reader.I32();
    object.startSide_ = reader.I16();
    object.endSide_ = reader.I16();
    object.kind_ = reader.U16();
    object.attributes_.LineStyle = reader.I16();
    object.attributes_.LineColor = reader.U32();
    object.attributes_.BackColor = reader.U32();
    return object;
}

}  // namespace vlk
