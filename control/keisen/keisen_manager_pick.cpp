// The ruled-line manager's objects at a position: picking one end (stepping through the objects
// that end there), asking whether any ends there, deleting them, and deleting the objects of a
// rectangle of rows.
#include <algorithm>

#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"

namespace vlk {

namespace {

// An end on the point's line, edge and x.
bool EndAtPoint(const CKeisenGridPoint& point, const CKeisenGridPoint& end) {
    // The point carries its paragraph's whole position range while a stored end has a single
    // position, so an end matches wherever in the paragraph it is anchored, provided edge and x
    // agree.
    return point.ClassifyPosition(end) == CKeisenGridPoint::kInRange && end.GetSide() == point.GetSide() &&
           end.GetX() == point.GetX();
}

// An end on the point's line at its x, on either edge.
bool EndAtColumn(const CKeisenGridPoint& point, const CKeisenGridPoint& end) {
    return point.ClassifyPosition(end) == CKeisenGridPoint::kInRange && end.GetX() == point.GetX();
}

}  // namespace

// Searches from index onward and leaves it on the hit, so a caller can step on by passing the next
// index. The result is 1 for a hit, 0 for none and -1 when an object cannot be read.
int CKeisenManager::FindEndAtPoint(uint32_t textId, const CKeisenGridPoint& point, int32_t kindMask, int32_t& index) {
    const int32_t count = GetObjectCount();
    if (count == 0) {
        index = 0;
        return 0;
    }
    if (index > count) {
        index = count - 1;
        return 0;
    }
    for (index = std::max(index, 0); index < count; ++index) {
        CKeisenObject object;
        if (GetObject(index, object) == 0) return -1;
        // The objects are ordered by text id, so smaller ids are passed over and the first larger
        // one ends the search.
        if ((object.GetKind() & kindMask) == 0 || object.GetTextId() < textId) continue;
        if (object.GetTextId() > textId) return 0;
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        GetObjectEnds(object, upper, lower);
        if (lower.GetPosition() < point.GetFirst()) continue;
        // Within a text the objects are in start order: once one starts behind the paragraph,
        // later ones cannot end in it. An object that ends before the paragraph is merely skipped,
        // as a later one may still reach it.
        if (upper.GetPosition() > point.GetLast()) return 0;
        if (EndAtPoint(point, upper) || EndAtPoint(point, lower)) return 1;
    }
    return 0;
}

// Compares x and paragraph but not the edge, so it relies on index naming an object that
// FindEndAtPoint has already matched.
int CKeisenManager::DescribePick(int32_t index, const CKeisenGridPoint& picked, CKeisenGridPoint& otherEnd,
                                 KeisenShapeBlock& shape, CKeisenGridPoint& tip) {
    CKeisenObject object;
    if (GetObject(index, object) == 0) return 0;
    CKeisenGridPoint first;
    CKeisenGridPoint second;
    GetDrawnEnds(object, first, second, tip);
    shape = KeisenShapeBlock{};
    shape.Shape = object.GetShape();
    if (object.GetKind() == CKeisenObject::kBrace) shape.Mark = object.GetSubType();
    const bool line = object.GetKind() == CKeisenObject::kDiagonal;
    if (EndAtColumn(picked, first)) {
        // seen from its drawn start the line runs backwards: its arrows change ends
        otherEnd = second;
        if (line) {
            shape.Mark = object.GetEndArrow();
            shape.EndMark = object.GetStartArrow();
        }
    }
    // This is a second test and not an alternative: when both ends lie in the picked paragraph at
    // the same x, as on a vertical line within one row, this branch wins and the other end is the
    // drawn start.
    if (EndAtColumn(picked, second)) {
        otherEnd = first;
        if (line) {
            shape.Mark = object.GetStartArrow();
            shape.EndMark = object.GetEndArrow();
        }
    }
    return 1;
}

int CKeisenManager::PickObject(const KeisenTextPos& pos, int32_t kindMask, int32_t& index, KeisenTextPos& otherEnd,
                               KeisenShapeBlock& shape, KeisenTextPos& tip) {
    if (!HasObjects()) return 0;
    CKeisenGridPoint point;
    uint32_t textId = 0;
    if (PointFromPos(pos, point, textId) == 0) return 0;
    CKeisenListBatch batch(*this);
    const int found = FindEndAtPoint(textId, point, kindMask, index);
    // Starts as true so that finding nothing is not mistaken for a failed description.
    bool described = true;
    if (found == 1) {
        CKeisenGridPoint other;
        CKeisenGridPoint tipPoint;
        described = DescribePick(index, point, other, shape, tipPoint) != 0 && PosFromPoint(otherEnd, other, pos) != 0;
        CKeisenObject object;
        // The tip is written for a free brace alone; for other objects the caller's value stays as
        // it was.
        if (described && GetObject(index, object) != 0 && object.GetKind() == CKeisenObject::kBrace && object.IsFreeBrace()) {
            described = PosFromPoint(tip, tipPoint, pos) != 0;
        }
    }
    const int closed = batch.Close();
    // A failed search, description or close turns the result into -1, while 1 and 0 keep their
    // meaning of found and not found.
    return found >= 0 && described && closed != 0 ? found : -1;
}

bool CKeisenManager::HasObjectEndAt(const KeisenTextPos& pos) {
    if (!HasObjects()) return false;
    CKeisenGridPoint point;
    uint32_t textId = 0;
    if (PointFromPos(pos, point, textId) == 0) return false;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const bool hit = FindFirstOfText(textId, index) == 1 && FindEndAtPoint(textId, point, kKindsBoth, index) == 1;
    // Close stands on the left so that the batch is closed whether or not there was a hit. A
    // failed close is reported as no object.
    return batch.Close() != 0 && hit;
}

int CKeisenManager::DeleteAtPosition(const KeisenTextPos& pos, int32_t kindMask) {
    if (!HasObjects()) return 1;
    CKeisenGridPoint point;
    uint32_t textId = 0;
    if (PointFromPos(pos, point, textId) == 0) return 0;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    int found = FindFirstOfText(textId, index);
    // The span must be set before the layout lookup, which reads its first paragraph, and it also
    // tells the redraw at the end what to repaint.
    SetDirtySpan(pos.Para);
    if (FindLayoutObject(pos) == 0) return 0;
    bool changed = false;
    bool removed = true;
    // The index is kept after a removal, since the next object then stands there. The loop ends
    // when no further object ends at the point, or when a search or removal fails.
    while (found >= 0 && removed && (found = FindEndAtPoint(textId, point, kindMask, index)) == 1) {
        removed = RemoveShown(index) != 0;
        changed = changed || removed;
    }
    const int closed = batch.Close();
    // Deletions made before a failure are still in the list, so the modified mark is set ahead of
    // the error return.
    MarkModified(changed);
    if (found < 0 || !removed || closed == 0) return 0;
    RedrawDirtySpan(pos);
    return 1;
}

// The first corner is on a top edge and the second on a bottom edge, so both border rows belong to
// the rectangle with both of their edges. Objects go through RemoveObject, not through the
// RemoveShown used for a deletion at a position.
int CKeisenManager::DeleteInRegion(uint32_t textId, int32_t row1, int32_t pos1, int32_t x1, int32_t row2, int32_t pos2,
                                   int32_t x2) {
    return RemoveAllInRange(textId, CKeisenGridPoint(row1, -1, pos1, pos1, x1, CKeisenObject::kTopSide),
                            CKeisenGridPoint(row2, -1, pos2, pos2, x2, CKeisenObject::kBottomSide), 2,
                            &CKeisenManager::RemoveObject);
}

}  // namespace vlk
