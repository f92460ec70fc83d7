// The ruled-line manager following the characters of a text: insertions and deletions move the
// anchors of the text's objects, and a run of positions can be moved onto one position.
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_list.h"

namespace vlk {

// The difference of the two counts decides the direction: 5 characters becoming 2 is a deletion of
// 3, and 2 becoming 5 an insertion of 3. Equal counts leave the anchors alone and report success.
// The limit matters to a deletion alone, where anchors must stay below it.
int CKeisenManager::TextChanged(uint32_t textId, int32_t position, int32_t oldCount, int32_t newCount, int32_t limit) {
    if (oldCount < newCount) return ShiftForInsert(textId, position, newCount - oldCount);
    if (newCount < oldCount) return ShiftForDelete(textId, position, oldCount - newCount, limit);
    return 1;
}

int CKeisenManager::ShiftForInsert(uint32_t textId, int32_t position, int32_t count) {
    // The end of an open edit follows the text before the early return, so it is kept current even
    // when there are no objects.
    if (editOpen_ && editText_ == textId && MovesOnInsert(editEnd_, position)) editEnd_ = MovedTextPosition(editEnd_, count);
    if (!HasObjects() || count <= 0) return 1;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(textId, index);
    if (found < 0) return 0;
    for (CKeisenObject object; found == 1 && index < GetObjectCount(); ++index) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != textId) break;
        // An object that ends before the insertion is unaffected, but a later one with a higher
        // start may still be reached, so the walk goes on.
        if (object.GetEndPos() < position) continue;
        if (MovesOnInsert(object.GetStartPos(), position)) {
            // The list is in start order: this object and every later one of the text move as a
            // whole, written back as one run.
            if (list_->ShiftTextFrom(textId, index, count) == 0) return ListFailed();
            break;
        }
        bool changed = false;
        // The start stayed in front of the insertion, so the object spans it: moving the end alone
        // stretches the object over the new characters.
        if (MovesOnInsert(object.GetEndPos(), position)) {
            object.SetEndPos(MovedTextPosition(object.GetEndPos(), count));
            changed = true;
        }
        if (object.IsVerticalFreeBrace()) {
            // The start stays: the tip keeps its own place in the text.
            const int32_t tip = MovedTextPosition(object.GetStartPos(), object.GetTipOffset());
            // The tip is stored as an offset from the start, so a tip that moves while the start
            // stays needs a new offset. With start 10 and offset 5, a tip carried from 15 to 18
            // gives offset 8.
            if (MovesOnInsert(tip, position)) {
                object.SetTipOffset(MovedTextPosition(tip, count) - object.GetStartPos());
                changed = true;
            }
        }
        if (changed && SetObject(index, object) == 0) return 0;
    }
    return batch.Close();
}

int CKeisenManager::ShiftForDelete(uint32_t textId, int32_t position, int32_t count, int32_t limit) {
    // The open edit's end obeys the same rule as the anchors. Whether it moved is of no interest
    // here, as there is no object to write back.
    if (editOpen_ && editText_ == textId) static_cast<void>(ApplyDeleteRule(editEnd_, position, count, limit));
    if (!HasObjects()) return 1;
    // An emptied text keeps no objects, wherever their anchors were.
    if (limit <= 0) return RemoveTextObjects(textId);
    if (count <= 0) return 1;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(textId, index);
    if (found < 0) return 0;
    // The index is not advanced in the loop header, because after a removal the next object stands
    // at the same index and would be skipped.
    for (CKeisenObject object; found == 1 && index < GetObjectCount();) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != textId) break;
        if (object.GetEndPos() < position) {
            ++index;
            continue;
        }
        int32_t start = object.GetStartPos();
        // A start that moves carries the tip along, since the tip's offset counts from it. The tip
        // is therefore tested separately just when the start stayed.
        bool changed = ApplyDeleteRule(start, position, count, limit);
        if (changed) {
            object.SetStartPos(start);
        } else if (object.IsVerticalFreeBrace()) {
            int32_t tip = MovedTextPosition(start, object.GetTipOffset());
            // With start 10 and offset 6, deleting 3 characters at 12 takes the tip from 16 to 13
            // and the offset to 3. Deleting 5 at 10 drops a tip at 12 onto the start when
            // edgeInsert_ is off, and the brace loses its type.
            if (ApplyDeleteRule(tip, position, count, limit)) {
                changed = true;
                if (tip == start) {
                    object.ClearBraceType();  // the tip has no room left: a plain brace
                } else {
                    object.SetTipOffset(tip - start);
                }
            }
        }
        int32_t end = object.GetEndPos();
        if (ApplyDeleteRule(end, position, count, limit)) {
            object.SetEndPos(end);
            changed = true;
        }
        // Start and end can both fall onto the place of the deletion, so emptiness is tested after
        // both have been adjusted and before anything is written back.
        if (object.IsEmpty()) {
            if (RemoveObject(index) == 0) return 0;
            continue;
        }
        if (changed && SetObject(index, object) == 0) return 0;
        ++index;
    }
    return batch.Close();
}

// Moves anchor p for n characters deleted at s and tells whether it changed. For s 10 and n 4, p
// 12 becomes 10, or 9 with edgeInsert_, and p 20 becomes 16. An anchor exactly at 10 stays, unless
// edgeInsert_ pulls it to 9.
bool CKeisenManager::ApplyDeleteRule(int32_t& p, int32_t s, int32_t n, int32_t limit) const {
    bool changed = false;
    if (s < p || (edgeInsert_ && s == p)) {
        // The sum is formed in 64 bits so that a large s plus n cannot overflow. The subtraction
        // below then runs when p is at least s + n, and its result is not less than s.
        if (int64_t{p} < int64_t{s} + n) {
            p = edgeInsert_ && s != 0 ? s - 1 : s;
        } else {
            p -= n;
        }
        changed = true;
    }
    // The clamp applies even to an anchor the deletion did not touch. With a limit of 8, an anchor
    // at 8 or beyond ends at 7.
    if (p >= limit) {
        p = limit - 1;
        changed = true;
    }
    return changed;
}

// The run is half open: first belongs to it, limit does not. Anchors on the bottom side stay where
// they are unless allSides is set; the tip of a vertical free brace is moved without regard to
// sides.
int CKeisenManager::MoveAnchorsToPos(uint32_t textId, int32_t first, int32_t limit, int32_t target, bool allSides) {
    if (!HasObjects()) return 1;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(textId, index);
    if (found < 0) return 0;
    const auto inRun = [&](int32_t p) { return first <= p && p < limit; };
    for (CKeisenObject object; found == 1 && index < GetObjectCount();) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != textId || object.GetStartPos() > limit) break;
        if (object.GetEndPos() < first) {
            ++index;
            continue;
        }
        // The old start is kept because the start may be overwritten before the tip is looked at,
        // and the tip's old place can be computed from the old start alone.
        const int32_t oldStart = object.GetStartPos();
        bool changed = false;
        if (inRun(oldStart) && (allSides || object.GetStartSide() != CKeisenObject::kBottomSide)) {
            object.SetStartPos(target);
            changed = true;
        }
        if (inRun(object.GetEndPos()) && (allSides || object.GetEndSide() != CKeisenObject::kBottomSide)) {
            object.SetEndPos(target);
            changed = true;
        }
        if (object.IsVerticalFreeBrace() && inRun(MovedTextPosition(oldStart, object.GetTipOffset()))) {
            if (oldStart == target) {
                object.ClearBraceType();
            } else {
                // With start 4, offset 6 and a run from 8 to 12, the tip at 10 moves to target 8
                // and the offset becomes 4.
                object.SetTipOffset(target - object.GetStartPos());
            }
            changed = true;
        }
        if (object.IsEmpty()) {
            if (RemoveObject(index) == 0) return 0;
            continue;
        }
        if (changed && SetObject(index, object) == 0) return 0;
        ++index;
    }
    return batch.Close();
}

}  // namespace vlk
