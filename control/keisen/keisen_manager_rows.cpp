// The ruled-line manager around whole rows of a table: the bracket of a row insertion, which
// moves the anchors at the edge where the rows went in, and the removal of rows, whose objects
// go or move out first.
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"

namespace vlk {

namespace {

bool InRange(int32_t p, int32_t first, int32_t last) { return first <= p && p <= last; }

}  // namespace

// On kOpened the cursor stays attached and the caller must detach it after its last use. A bracket
// that is already open, or a list without objects, gives kNothingToDo before any field changes, so
// a nested call can't overwrite the range of the outer one.
CKeisenManager::BracketStart CKeisenManager::StartParaBracket(const KeisenLayoutKey& key, int32_t page, int32_t para,
                                                               int32_t count) {
    if (editOpen_ || !HasObjects()) return BracketStart::kNothingToDo;
    lastError_ = 0;
    if (Attach(key, page, para) == 0) return BracketStart::kFailed;
    editFirstPara_ = para;
    // The range is inclusive: para 4 with count 3 gives 4..6.
    editLastPara_ = para + count - 1;
    // Without a laid-out paragraph there are no positions to work from. That counts as nothing to
    // do rather than as a failure, and the cursor is released here because the callers return at
    // once.
    if (cursor_->NeedsLayout(para) || !ParaRange(para, firstParaStart_, firstParaEnd_)) {
        Detach();
        return BracketStart::kNothingToDo;
    }
    return BracketStart::kOpened;
}

// Records the edge and leaves the objects alone; EndParaEdit moves the anchors. An after of 0 puts
// the edge at the first paragraph's start, any other value at its end.
int CKeisenManager::BeginParaEdit(const KeisenLayoutKey& key, int32_t page, int32_t para, int32_t after, int32_t count) {
    const BracketStart start = StartParaBracket(key, page, para, count);
    if (start != BracketStart::kOpened) return start == BracketStart::kFailed ? 0 : 1;
    editText_ = cursor_->GetTextId();
    if (after == 0) {
        editKind_ = 1;
        // Both ends begin equal, so the inserted length, later read as editEnd_ - editStart_,
        // starts at zero.
        editStart_ = editEnd_ = firstParaStart_ + 1;
    } else {
        editKind_ = 0;
        edgeInsert_ = true;
        editStart_ = editEnd_ = firstParaEnd_ + 2;
    }
    editOpen_ = true;
    // From here to EndParaEdit the bracket lives only in the stored fields and needs no cursor.
    Detach();
    return 1;
}

int CKeisenManager::EndParaEdit() {
    if (!editOpen_) return 1;
    // Closed before the list work, so a failing read or write below still leaves no open bracket
    // behind.
    editOpen_ = false;
    // The edge rule holds only inside the bracket, whatever follows.
    const bool bottom = editKind_ == 0;
    edgeInsert_ = false;
    if (!HasObjects()) return 1;
    bool changed = false;
    const int result = bottom ? FixAnchorsAtParaBottom(changed) : FixAnchorsAtParaStart(changed);
    MarkModified(changed);
    return result;
}

// Moves what was anchored exactly at the old paragraph start by the inserted length. With
// firstParaStart_ 100, editStart_ 101 and editEnd_ 121, at is 100 and moved is 120. Start, end and
// free tip are tested separately, because an object may touch the edge with just one of them.
int CKeisenManager::FixAnchorsAtParaStart(bool& changed) {
    const int32_t at = firstParaStart_;
    const int32_t moved = firstParaStart_ + (editEnd_ - editStart_);
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(editText_, index);
    if (found < 0) return 0;
    for (CKeisenObject object; found == 1 && index < GetObjectCount(); ++index) {
        if (GetObject(index, object) == 0) return 0;
        // The objects of a text are stored in order of start position, so the first start beyond
        // the edge ends the walk.
        if (object.GetTextId() != editText_ || object.GetStartPos() > at) break;
        if (object.GetEndPos() < at) continue;
        // The tip is stored relative to the start, so its absolute place has to be taken before
        // the start moves. With start 100, offset 30 and moved 120, the tip at 130 gets the new
        // offset 10.
        const int32_t oldTip = object.GetStartPos() + object.GetTipOffset();
        // Taken before the anchors change: a brace counts as vertical only while its start and end
        // differ, and moving one of them can alter that.
        const bool freeTip = object.IsVerticalFreeBrace();
        bool change = false;
        if (object.GetStartPos() == at) {
            object.SetStartPos(moved);
            if (freeTip) object.SetTipOffset(oldTip - moved);  // the tip keeps its place
            change = true;
        }
        if (object.GetEndPos() == at) {
            object.SetEndPos(moved);
            change = true;
        }
        if (freeTip && oldTip == at) {
            // Measured from the start as it stands now. A tip at 100 that goes to 120 gets offset
            // 40 from a start left at 80, but 0 from a start that moved to 120 as well.
            object.SetTipOffset(moved - object.GetStartPos());
            change = true;
        }
        if (change) {
            if (SetObject(index, object) == 0) return 0;
            changed = true;
        }
    }
    return batch.Close();
}

// Moves bottom-side anchors of the first paragraph to the position just past its end and keeps
// their side. For a paragraph 100..119 a bottom anchor at 105 goes to 120, while a top anchor at
// 105 stays.
int CKeisenManager::FixAnchorsAtParaBottom(bool& changed) {
    const int32_t target = firstParaEnd_ + 1;
    const auto onBottomEdge = [&](int32_t p, int32_t side) {
        return InRange(p, firstParaStart_, firstParaEnd_) && side == CKeisenObject::kBottomSide;
    };
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(editText_, index);
    if (found < 0) return 0;
    for (CKeisenObject object; found == 1 && index < GetObjectCount(); ++index) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != editText_ || object.GetStartPos() > firstParaEnd_) break;
        if (object.GetEndPos() < firstParaStart_) continue;
        const int32_t oldStart = object.GetStartPos();
        const int32_t oldTip = oldStart + object.GetTipOffset();
        const bool freeTip = object.IsVerticalFreeBrace();
        bool change = false;
        if (onBottomEdge(oldStart, object.GetStartSide())) {
            object.SetStartPos(target);
            // Keeps the tip's absolute place: start 105 with offset 10 means a tip at 115, which
            // is offset -5 from 120.
            if (freeTip) object.SetTipOffset(object.GetTipOffset() + oldStart - target);
            change = true;
        }
        if (onBottomEdge(object.GetEndPos(), object.GetEndSide())) {
            object.SetEndPos(target);
            change = true;
        }
        // A free brace keeps its tip's side in the end mark, so the tip follows the same
        // bottom-edge rule as the anchors.
        if (freeTip && onBottomEdge(oldTip, static_cast<int16_t>(object.GetEndMark()))) {
            object.SetTipOffset(target - object.GetStartPos());
            change = true;
        }
        if (change) {
            if (SetObject(index, object) == 0) return 0;
            changed = true;
        }
    }
    return batch.Close();
}

// Adjusts the objects before the rows go, while the old positions can still be looked up. When the
// bracket was opened it stays open on return, and CloseEdit ends it without moving anchors.
int CKeisenManager::BeginParaRemoval(const KeisenLayoutKey& key, int32_t page, int32_t para, int32_t after, int32_t count) {
    const BracketStart start = StartParaBracket(key, page, para, count);
    if (start != BracketStart::kOpened) return start == BracketStart::kFailed ? 0 : 1;
    // The last paragraph may lie beyond what is laid out; the range then ends at the last visible
    // one, and failing that at the first paragraph.
    if (cursor_->NeedsLayout(editLastPara_)) editLastPara_ = cursor_->GetLastVisiblePara();
    if (!ParaRange(editLastPara_, lastParaStart_, lastParaEnd_)) {
        lastParaStart_ = firstParaStart_;
        lastParaEnd_ = firstParaEnd_;
    }
    editOpen_ = true;
    editText_ = cursor_->GetTextId();
    editKind_ = after == 0 ? 1 : 0;
    bool changed = false;
    const int result = editKind_ == 1 ? RemoveParaObjects(false, changed) : RemoveFollowingParaObjects(changed);
    MarkModified(changed);
    Detach();
    return result;
}

int CKeisenManager::CloseEdit() {
    editOpen_ = false;
    edgeInsert_ = false;
    return 1;
}

// Works on the range one paragraph further down. Paragraphs 4..6 become 5..7 when 7 is shown, and
// 5..6 when it is not.
int CKeisenManager::RemoveFollowingParaObjects(bool& changed) {
    const int32_t following = editLastPara_ + 1;
    int32_t followingStart = 0;
    int32_t followingEnd = 0;
    const bool hasFollowing = !cursor_->NeedsLayout(following) && cursor_->IsParaShown(following) &&
                              ParaRange(following, followingStart, followingEnd);
    // With a single paragraph and none after it, the shifted range would be empty.
    if (editFirstPara_ == editLastPara_ && !hasFollowing) return 1;
    ++editFirstPara_;
    if (!ParaRange(editFirstPara_, firstParaStart_, firstParaEnd_)) return 1;
    if (hasFollowing) {
        ++editLastPara_;
        lastParaStart_ = followingStart;
        lastParaEnd_ = followingEnd;
    }
    return RemoveParaObjects(true, changed);
}

// Objects wholly inside the range are removed; those that reach in from outside are cut back to
// target, the end of the paragraph before the range. With keepBottomLines, an object that ends on
// the last paragraph's bottom edge is also cut back instead of removed at once.
int CKeisenManager::RemoveParaObjects(bool keepBottomLines, bool& changed) {
    int32_t target = firstParaEnd_;
    int32_t beforeStart = 0;
    if (editFirstPara_ > 0 && cursor_->IsParaShown(editFirstPara_ - 1)) {
        static_cast<void>(ParaRange(editFirstPara_ - 1, beforeStart, target));  // keeps the first paragraph's end otherwise
    }
    const int32_t first = firstParaStart_;
    const int32_t last = lastParaEnd_;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(editText_, index);
    if (found < 0) return 0;
    for (CKeisenObject object; found == 1 && index < GetObjectCount();) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != editText_) break;
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        GetObjectEnds(object, upper, lower);
        if (lower.GetPosition() < first) {
            ++index;
            continue;
        }
        if (upper.GetPosition() > last) break;
        const bool upperIn = InRange(upper.GetPosition(), first, last);
        const bool lowerIn = InRange(lower.GetPosition(), first, last);
        bool inside = upperIn && lowerIn;
        if (keepBottomLines && InRange(lower.GetPosition(), lastParaStart_, lastParaEnd_) &&
            lower.GetSide() == CKeisenObject::kBottomSide) {
            inside = false;
        }
        bool change = false;
        if (!inside) {
            if (lowerIn) {
                object.SetEndPos(target);
                change = true;
            }
            // Has to come before the start moves, since the tip's place is computed from the
            // start. A tip inside the range loses its place, so the brace falls back to type 0.
            if (object.IsVerticalFreeBrace() && InRange(object.GetStartPos() + object.GetTipOffset(), first, last)) {
                object.ClearBraceType();
                change = true;
            }
            if (keepBottomLines && upperIn && upper.GetSide() == CKeisenObject::kBottomSide) {
                object.SetStartPos(target);
                change = true;
            }
            // The flag now means that the object goes: after the cuts above, its anchors may have
            // collapsed onto one side of the first paragraph.
            inside = object.IsEmptyWithin(firstParaStart_, firstParaEnd_);
        }
        if (inside) {
            if (RemoveObject(index) == 0) return 0;
            changed = true;
            // The next object has moved into this index, so the index must not advance.
            continue;
        }
        if (change) {
            if (SetObject(index, object) == 0) return 0;
            changed = true;
        }
        ++index;
    }
    return batch.Close();
}

}  // namespace vlk
