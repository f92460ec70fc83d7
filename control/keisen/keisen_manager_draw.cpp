// The ruled-line manager's drawing of diagonals and braces, their erasure, and the change or
// removal of the objects in a rectangle. A new object replaces every object of its kind with the
// same ends; each change is laid out again and shown.
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"

namespace vlk {

namespace {

// Draws, erases, restyles and removes ruled-line objects so that list, layout and views change
// together. Drawing first removes the objects of the same kind with the same ends, then files the
// new one at the index that keeps the list order, lays out again and shows it. Rectangle
// operations order their corners first and then repeat a range search within a list batch. A
// changed flag is carried through the steps, so that work done before a failure can still reach
// MarkModified.
CKeisenObject MakeObject(uint32_t textId, uint16_t kind, const CKeisenGridPoint& a, const CKeisenGridPoint& b,
                         const KeisenLineAttributes& looks, const KeisenShapeBlock& shape) {
    CKeisenObject object;
    object.SetTextId(textId);
    object.SetKind(kind);
    object.SetStart(a.GetPosition(), static_cast<int16_t>(a.GetSide()), a.GetX());
    object.SetEnd(b.GetPosition(), static_cast<int16_t>(b.GetSide()), b.GetX());
    object.SetLineAttributes(looks);
    object.SetShapeBlock(shape);
    return object;
}

// A stored anchor matches at any position within the paragraph's range, not just at the same
// character, provided the side agrees.
bool OnParaSide(const CKeisenGridPoint& para, const CKeisenGridPoint& end) {
    return para.ClassifyPosition(end) == CKeisenGridPoint::kInRange && end.GetSide() == para.GetSide();
}

}  // namespace

int CKeisenManager::DrawLine(uint32_t textId, CKeisenGridPoint a, CKeisenGridPoint b, const KeisenLineAttributes& looks,
                             KeisenShapeBlock shape) {
    // The search needs ordered ends, but NormalizeLine derives the line's direction from the order
    // in which a and b were drawn. Copies are ordered here so that a and b stay as drawn until
    // then.
    CKeisenGridPoint upper = a;
    CKeisenGridPoint lower = b;
    OrderEnds(upper, lower);
    bool changed = false;
    int result = RemoveIdentical(textId, upper, lower, kKindLines, changed);
    if (result != 0) {
        NormalizeLine(a, b, shape);
        result = InsertDrawn(MakeObject(textId, CKeisenObject::kDiagonal, a, b, looks, shape), changed);
    }
    MarkModified(changed);
    return result;
}

int CKeisenManager::DrawBrace(uint32_t textId, CKeisenGridPoint a, CKeisenGridPoint b, const CKeisenGridPoint* tip,
                              const KeisenLineAttributes& looks, KeisenShapeBlock shape) {
    // Normalizing comes before the search because stored braces have snapped ends; comparing the
    // raw ends could miss the brace to be replaced.
    NormalizeBrace(a, b, tip, shape);
    bool changed = false;
    int result = RemoveIdentical(textId, a, b, kKindBraces, changed);
    if (result != 0) result = InsertDrawn(MakeObject(textId, CKeisenObject::kBrace, a, b, looks, shape), changed);
    MarkModified(changed);
    return result;
}

int CKeisenManager::InsertDrawn(const CKeisenObject& object, bool& changed) {
    int32_t index = 0;
    if (FindInsertIndex(object, index) == 0 || InsertObject(index, object) == 0) return 0;
    // Set before Relayout, so the insertion counts as a modification even when the layout fails.
    changed = true;
    if (Relayout() == 0) return 0;
    DrawInViews(index);
    return 1;
}

int CKeisenManager::EraseIdentical(uint32_t textId, CKeisenGridPoint a, CKeisenGridPoint b, int32_t kind) {
    if (kind == kKindBraces) {
        KeisenShapeBlock shape;
        // Applies the same snapping as DrawBrace so that the ends compare equal. The shape is
        // discarded, and no tip is needed because FindIdentical compares only ends.
        NormalizeBrace(a, b, nullptr, shape);
    } else {
        OrderEnds(a, b);
    }
    bool changed = false;
    const int result = RemoveIdentical(textId, a, b, kind, changed);
    MarkModified(changed);
    return result;
}

int CKeisenManager::RemoveShown(int32_t index) {
    // The views need the object still at its index, so it is erased there before the list drops
    // it.
    EraseFromViews(index);
    return RemoveObject(index) != 0 && Relayout() != 0 ? 1 : 0;
}

int CKeisenManager::RemoveIdentical(uint32_t textId, const CKeisenGridPoint& a, const CKeisenGridPoint& b,
                                    int32_t kindMask, bool& changed) {
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    int found = FindFirstOfText(textId, index);
    while (found == 1) {
        found = FindIdentical(textId, a, b, index, kindMask);
        if (found != 1) break;
        if (RemoveShown(index) == 0) return 0;
        changed = true;  // the next candidate now stands at the same index
    }
    // Close stands first so that it also runs after a read failure; found is 0 after a normal end
    // and -1 after a failure.
    return batch.Close() != 0 && found == 0 ? 1 : 0;
}

int CKeisenManager::FindIdentical(uint32_t textId, const CKeisenGridPoint& a, const CKeisenGridPoint& b, int32_t& index,
                                  int32_t kindMask) {
    const bool oneRow = a.IsSameRow(b);
    for (; index < GetObjectCount(); ++index) {
        CKeisenObject object;
        if (GetObject(index, object) == 0) return -1;
        if (object.GetTextId() < textId) continue;
        if (object.GetTextId() > textId) return 0;
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        GetObjectEnds(object, upper, lower);
        // Objects are ordered by upper position, so none further on can start in a's row.
        if (upper.GetPosition() > a.GetLast()) return 0;
        // The kind value doubles as its bit in the mask.
        if (lower.GetPosition() < a.GetFirst() || (object.GetKind() & kindMask) == 0) continue;
        if (!OnParaSide(a, upper) || !OnParaSide(b, lower)) continue;
        // On a single row the ends are compared from left to right: a stored pair with x 9 and 5
        // is matched as 5 and 9.
        if (oneRow && upper.IsRightOf(lower)) upper.SwapX(lower);
        if (upper.GetX() == a.GetX() && lower.GetX() == b.GetX()) return 1;
    }
    return 0;
}

int CKeisenManager::ChangeAttributes(uint32_t textId, CKeisenGridPoint c1, CKeisenGridPoint c2,
                                     const KeisenLineAttributes& looks, bool style, bool color) {
    bool rowsSwapped = false;
    bool xSwapped = false;
    OrderCorners(c1, c2, rowsSwapped, xSwapped);
    // A line given a back colour keeps its own line colour.
    const bool setColor = color && looks.BackColor == 0;
    CKeisenListBatch batch(*this);
    bool changed = false;
    int found = 0;
    int32_t index = 0;
    // A changed object still lies in the rectangle, so the index must step past it or the search
    // would find it again.
    for (; (found = FindInRange(textId, c1, c2, index, kKindsBoth, 1, false)) == 1; ++index) {
        if (!style && !setColor) continue;
        CKeisenObject object;
        if (GetObject(index, object) == 0) return 0;
        if (style) object.SetLineStyle(looks.LineStyle);
        if (setColor) object.SetLineColor(looks.LineColor);
        // Erased while the list still holds the old look, then drawn again with the new one.
        EraseFromViews(index);
        if (SetObject(index, object) == 0) {
            MarkModified(changed);
            return 0;
        }
        DrawInViews(index);
        changed = true;
    }
    const int closed = batch.Close();
    MarkModified(changed);
    if (found < 0 || closed == 0) return 0;
    // One layout pass serves all the changed objects, and none is made when nothing changed.
    return changed ? Relayout() : 1;
}

int CKeisenManager::DeleteInRange(uint32_t textId, CKeisenGridPoint c1, CKeisenGridPoint c2) {
    return RemoveAllInRange(textId, c1, c2, 1, &CKeisenManager::RemoveShown);
}

// The remove argument decides whether views and layout follow each removal, as with RemoveShown,
// or only the list changes, as with RemoveObject.
int CKeisenManager::RemoveAllInRange(uint32_t textId, CKeisenGridPoint c1, CKeisenGridPoint c2, int32_t searchMode,
                                     int (CKeisenManager::*remove)(int32_t)) {
    if (!HasObjects()) return 1;
    bool rowsSwapped = false;
    bool xSwapped = false;
    OrderCorners(c1, c2, rowsSwapped, xSwapped);
    CKeisenListBatch batch(*this);
    bool changed = false;
    int found = 0;
    int32_t index = 0;
    // The index is not advanced, since after a removal the next candidate stands at the same
    // place.
    while ((found = FindInRange(textId, c1, c2, index, kKindsBoth, searchMode, false)) == 1) {
        if ((this->*remove)(index) == 0) {
            // Objects removed before the failure stay gone, so the modification is still recorded.
            MarkModified(changed);
            return 0;
        }
        changed = true;
    }
    const int closed = batch.Close();
    MarkModified(changed);
    return found == 0 && closed != 0 ? 1 : 0;
}

}  // namespace vlk
