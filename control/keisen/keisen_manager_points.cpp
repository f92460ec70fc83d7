// The ruled-line manager's grid points: between caret places and points, the ends of stored
// objects, the ordering of drawn points, and the rectangle search over the object list.
#include <algorithm>
#include <utility>

#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr int32_t kTopSide = CKeisenObject::kTopSide;
constexpr int32_t kBottomSide = CKeisenObject::kBottomSide;
// By the formula in PointFromPos, 511 is the first half of column 255: 2 * 255 + 0 + 1.
constexpr int32_t kMaxX = 511;  // the right end of a row in half cells

// A point taken from a stored anchor: row -1, its position as the whole row range.
CKeisenGridPoint AnchorPoint(int32_t position, int32_t side, int32_t x) {
    return CKeisenGridPoint(-1, position, position, position, x, side);
}

// A diagonal whose upper end takes the end x: the line runs from upper right to lower left.
bool IsMirroredLine(const CKeisenObject& object) {
    // The kind is tested too because braces use the same shape numbers for their orientation.
    return object.GetKind() == CKeisenObject::kDiagonal && (object.GetShape() == 1 || object.GetShape() == 3);
}

// The end arrow is in the low byte of EndMark, so the high byte is carried over unchanged while
// the two arrows trade places.
void SwapArrows(KeisenShapeBlock& shape) {
    const uint8_t start = shape.Mark;
    shape.Mark = plat::LowByte(shape.EndMark);
    shape.EndMark = plat::JoinBytes(start, plat::HighByte(shape.EndMark));
}

bool IsHorizontalBraceShape(uint8_t orientation) { return orientation == 1 || orientation == 3; }

// The position class of a point against a range, with the corrections for a corner's own
// paragraph: a top-edge point in the bottom-edge corner c1's paragraph lies before the range, a
// bottom-edge point in the top-edge corner c2's paragraph after it.
int RowClass(const CKeisenGridPoint& end, const CKeisenGridPoint& c1, const CKeisenGridPoint& c2) {
    // Positions alone cannot tell the two edges of one paragraph apart, so the sides decide at the
    // borders. If the range begins at a paragraph's bottom edge, an end on that paragraph's top
    // edge is outside although its position matches.
    if (c1.ClassifyPosition(end) == CKeisenGridPoint::kInRange && end.GetSide() == kTopSide && c1.GetSide() == kBottomSide) {
        return CKeisenGridPoint::kBelowRange;
    }
    if (c2.ClassifyPosition(end) == CKeisenGridPoint::kInRange && end.GetSide() == kBottomSide && c2.GetSide() == kTopSide) {
        return CKeisenGridPoint::kAboveRange;
    }
    return end.ClassifyPositionIn(c1.GetFirst(), c2.GetLast());
}

}  // namespace

int CKeisenManager::PointFromPos(const KeisenTextPos& pos, CKeisenGridPoint& point, uint32_t& textId) {
    if (AttachAt(pos) == 0) return 0;
    textId = cursor_->GetTextId();
    if (cursor_->SeekPara(pos.Para) < 0) {
        Detach();
        lastError_ = kErrorCannotAttach;
        return 0;
    }
    int32_t first = cursor_->GetParaStart();
    int32_t last = -1;
    int32_t position = -1;
    // A paragraph with no start in the text gets -1 for its position and both ends of its range.
    if (first < 0) {
        first = -1;
    } else {
        // An empty paragraph still covers its own start: start 40 with length 0 gives 40 to 40,
        // with length 10 it gives 40 to 49. A column behind the text takes the last of these
        // positions.
        last = std::max(first, first + cursor_->GetParaLength() - 1);
        position = cursor_->GetPosAtColumn(pos.Column, pos.Half);
        if (position < 0 || position > last) position = last;
    }
    // x counts half cells from 1, so column 3 with half 1 gives 1 + 6 + 1 = 8.
    point.Set(pos.Para, position, first, last, pos.Half + 2 * pos.Column + 1, pos.BottomSide != 0 ? kBottomSide : kTopSide);
    Detach();
    return 1;
}

// The reverse of PointFromPos. A point knows neither page nor text, so these come from the
// reference place, and pos is left untouched until the paragraph has been found.
int CKeisenManager::PosFromPoint(KeisenTextPos& pos, const CKeisenGridPoint& point, const KeisenTextPos& reference) {
    if (AttachAt(reference) == 0) return 0;
    const int32_t para = cursor_->SeekCharIndex(point.GetPosition());
    Detach();
    if (para < 0) {
        lastError_ = kErrorCannotAttach;
        return 0;
    }
    // An x below 1 is taken as the first half cell. Otherwise x 8 gives column 7 / 2 = 3 and half
    // 7 % 2 = 1.
    const int32_t x = std::max(point.GetX(), 1);
    pos = reference;
    pos.Para = para;
    pos.Column = (x - 1) / 2;
    pos.Half = (x - 1) % 2;
    pos.BottomSide = point.GetSide() != kTopSide ? 1 : 0;
    return 1;
}

void CKeisenManager::GetObjectEnds(const CKeisenObject& object, CKeisenGridPoint& upper, CKeisenGridPoint& lower) {
    // A diagonal with a shape above 3 leaves both points as the caller passed them.
    if (object.GetKind() == CKeisenObject::kDiagonal && object.GetShape() > 3) return;
    const bool mirrored = IsMirroredLine(object);
    // Start and end are stored in row order, so mirroring exchanges the x values alone. Start x 5
    // and end x 21 with shape 1 put the upper end at 21 and the lower at 5.
    upper = AnchorPoint(object.GetStartPos(), object.GetStartSide(), mirrored ? object.GetEndX() : object.GetStartX());
    lower = AnchorPoint(object.GetEndPos(), object.GetEndSide(), mirrored ? object.GetStartX() : object.GetEndX());
}

void CKeisenManager::GetDrawnEnds(const CKeisenObject& object, CKeisenGridPoint& first, CKeisenGridPoint& second,
                                  CKeisenGridPoint& tip) {
    const int32_t startPos = object.GetStartPos();
    const int32_t endPos = object.GetEndPos();
    const int32_t startSide = object.GetStartSide();
    const int32_t endSide = object.GetEndSide();
    const int32_t startX = object.GetStartX();
    const int32_t endX = object.GetEndX();
    const uint8_t shape = object.GetShape();
    if (shape > 3) return;
    if (object.GetKind() == CKeisenObject::kBrace) {
        first = AnchorPoint(startPos, startSide, startX);
        second = AnchorPoint(endPos, endSide, endX);
        if (object.IsFreeBrace()) {
            // The offset's unit depends on the orientation: half cells along the row for a
            // horizontal brace, text positions for a vertical one, whose EndMark then holds the
            // tip's side. NormalizeBrace stores them in the same way.
            tip = IsHorizontalBraceShape(shape) ? AnchorPoint(startPos, startSide, startX + object.GetTipOffset())
                                                : AnchorPoint(startPos + object.GetTipOffset(), object.GetEndMark(), startX);
        }
        return;
    }
    // A diagonal: bit 0 mirrors the x values, bit 1 starts the drawing at the lower end.
    const bool mirrored = (shape & 1) != 0;
    CKeisenGridPoint upper = AnchorPoint(startPos, startSide, mirrored ? endX : startX);
    CKeisenGridPoint lower = AnchorPoint(endPos, endSide, mirrored ? startX : endX);
    // Undoes the row ordering to recover the direction of drawing. Shape 3 with start x 5 and end
    // x 21 gives a first end at the lower row with x 5 and a second at the upper row with x 21.
    if ((shape & 2) != 0) std::swap(upper, lower);
    first = upper;
    second = lower;
}

// Rows and x are ordered separately, so the results are the upper left and lower right corners of
// the rectangle and need not be the two points passed in. Row 9, x 5 and row 4, x 21 become row 4,
// x 5 and row 9, x 21, with rowsSwapped alone set.
void CKeisenManager::OrderCorners(CKeisenGridPoint& a, CKeisenGridPoint& b, bool& rowsSwapped, bool& xSwapped) {
    rowsSwapped = a.IsBelow(b);
    if (rowsSwapped) a.SwapRows(b);
    xSwapped = a.IsRightOf(b);
    if (xSwapped) {
        a.SwapX(b);
        // on one row each position stays with its x
        if (a.IsSameRow(b)) a.SwapRows(b);
    }
}

void CKeisenManager::OrderEnds(CKeisenGridPoint& a, CKeisenGridPoint& b) {
    // Whole points are exchanged here, so each end keeps its own x, unlike in OrderCorners.
    if (a.IsBelow(b) || (a.IsSameRow(b) && a.IsRightOf(b))) std::swap(a, b);
}

void CKeisenManager::NormalizeLine(CKeisenGridPoint& a, CKeisenGridPoint& b, KeisenShapeBlock& shape) {
    bool rowsSwapped = false;
    bool xSwapped = false;
    OrderCorners(a, b, rowsSwapped, xSwapped);
    // A straight line has no slope for the shape to describe, so a reversed direction is kept by
    // exchanging the arrows instead.
    if (a.IsSameRow(b) || a.IsSameX(b)) {
        shape.Shape = 0;
        if (rowsSwapped || xSwapped) SwapArrows(shape);
        return;
    }
    // A slanted line keeps its arrows with the drawn ends and records the direction in the shape:
    // bit 1 means it was drawn from the lower end, bit 0 that it runs from upper right to lower
    // left. GetDrawnEnds reads these bits back.
    shape.Shape = rowsSwapped ? (xSwapped ? 2 : 3) : (xSwapped ? 1 : 0);
}

void CKeisenManager::NormalizeBrace(CKeisenGridPoint& a, CKeisenGridPoint& b, const CKeisenGridPoint* tip,
                                   KeisenShapeBlock& shape) {
    const int64_t rows = a.RowDistance(b);
    const int64_t columns = a.XDistance(b);
    if (rows != 0 && columns != 0) {
        // Rows count double because a column is two units of x. With 10 units across, 3 rows give
        // 6 < 10 and a horizontal brace, while 5 rows give a vertical one.
        if (2 * rows < columns) {
            // The orientation has to be read before the ends are brought onto one row, which
            // erases the difference it rests on. Ends that already share a row or x skip this
            // block and keep the shape passed in.
            shape.Shape = b.IsBelow(a) ? 1 : 3;
            b.AssignRow(a);
        } else {
            shape.Shape = b.IsRightOf(a) ? 0 : 2;
            b.AssignX(a);
        }
    }
    bool rowsSwapped = false;
    bool xSwapped = false;
    OrderCorners(a, b, rowsSwapped, xSwapped);
    if (shape.Mark != CKeisenObject::kFreeBrace || tip == nullptr) return;
    if (IsHorizontalBraceShape(shape.Shape)) {
        // The tip must lie strictly between the ends. With ends at x 5 and 21, a tip at 13 is
        // stored as offset 8.
        if (tip->IsRightOf(a) && tip->IsLeftOf(b)) {
            shape.TipOffset = tip->GetX() - a.GetX();
            shape.EndMark = static_cast<uint16_t>(a.GetSide());
            return;
        }
    } else if (tip->IsBelow(a) && tip->IsAbove(b)) {
        shape.TipOffset = tip->GetPosition() - a.GetPosition();
        shape.EndMark = static_cast<uint16_t>(tip->GetSide());
        return;
    }
    // A tip at or beyond an end cannot be kept, so the brace becomes a plain one.
    shape.Mark = 0;
}

// Steps from index to the next object in the rectangle, with 1 for a hit, 0 for none and -1 for a
// failed read. The corners must already be in order, c1 upper left and c2 lower right.
int CKeisenManager::FindInRange(uint32_t textId, const CKeisenGridPoint& c1, const CKeisenGridPoint& c2, int32_t& index,
                                int32_t kindMask, int32_t mode, bool wholeRows) {
    const int32_t count = GetObjectCount();
    if (count == 0 || index > count) {
        index = count;
        return 0;
    }
    for (index = std::max(index, 0); index < count; ++index) {
        CKeisenObject object;
        if (GetObject(index, object) == 0) return -1;
        if ((object.GetKind() & kindMask) == 0 || object.GetTextId() < textId) continue;
        if (object.GetTextId() > textId) return 0;
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        GetObjectEnds(object, upper, lower);
        const int lowerRows = RowClass(lower, c1, c2);
        if (lowerRows == CKeisenGridPoint::kBelowRange) continue;
        // The search stops on the plain position test, because later objects start no earlier. The
        // edge-corrected test below merely skips, as another object in the same last paragraph may
        // start on its top edge.
        if (upper.ClassifyPositionIn(c1.GetFirst(), c2.GetLast()) == CKeisenGridPoint::kAboveRange) return 0;
        const int upperRows = RowClass(upper, c1, c2);
        if (upperRows == CKeisenGridPoint::kAboveRange) continue;
        const bool upperIn = upperRows == CKeisenGridPoint::kInRange &&
                             upper.ClassifyXIn(c1.GetX(), c2.GetX()) == CKeisenGridPoint::kInRange;
        const bool lowerIn = lowerRows == CKeisenGridPoint::kInRange &&
                             lower.ClassifyXIn(c1.GetX(), c2.GetX()) == CKeisenGridPoint::kInRange;
        // Mode 2 asks for both ends inside. Otherwise one end is enough, and wholeRows accepts an
        // object that just passes through: one from 10 to 50 is a hit for the range 20 to 30 with
        // neither end in it.
        if (mode == 2 ? upperIn && lowerIn : wholeRows || upperIn || lowerIn) return 1;
    }
    return 0;
}

// Takes the full width from 0 to kMaxX and both edges, so the positions from and to, themselves
// included, decide. The corners' row of 0 plays no part, since FindInRange compares positions and
// x.
int CKeisenManager::SearchRange(uint32_t textId, int32_t from, int32_t to, int32_t& index, int32_t kindMask, int32_t mode) {
    const CKeisenGridPoint upperLeft(0, 0, from, from, 0, kTopSide);
    const CKeisenGridPoint lowerRight(0, 0, to, to, kMaxX, kBottomSide);
    return FindInRange(textId, upperLeft, lowerRight, index, kindMask, mode, true);
}

}  // namespace vlk
