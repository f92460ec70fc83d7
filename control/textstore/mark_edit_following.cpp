// The mark table following the changes of the texts: marks move with inserts, deletes,
// replacements and appends (journaled), and are cut, pasted and copied with ranges of text.
#include <cstdint>
#include <vector>

#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// A position after a deletion of [pos, pos + n): inside it becomes pos, after it moves back.
int32_t AfterDelete(int32_t position, int32_t pos, int32_t n) {
    // With pos 10 and n 5, position 12 becomes 10, 15 also becomes 10 and 20 becomes 15.
    if (position < pos) return position;
    return position < pos + n ? pos : position - n;
}

// The same for marks kept apart from the journal (the current mark, the copy marks).
void FollowDelete(TextMark& mark, uint16_t storeId, int32_t pos, int32_t n) {
    if (mark.storeId == storeId) mark.position = AfterDelete(mark.position, pos, n);
}

void FollowInsert(TextMark& mark, uint16_t storeId, int32_t pos, int32_t n) {
    // A mark exactly at the insertion point moves behind the new text.
    if (mark.storeId == storeId && mark.position >= pos) mark.position += n;
}

}  // namespace

// The table's own marks move through Place, while the current mark and the copy marks are written
// directly, since they stay out of the journal.
void CTextPositionTable::OnInsert(uint16_t storeId, int32_t pos, int32_t n) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId == storeId && mark.position >= pos) Place(id, mark, storeId, mark.position + n);
    });
    FollowInsert(currentMark_, storeId, pos, n);
    ForEachMark(copyMarks_, [&](uint16_t, TextMark& mark) { FollowInsert(mark, storeId, pos, n); });
}

// Marks of the table inside the deleted range are destroyed, but the current mark and the copy
// marks survive and collapse to pos. The walk must therefore tolerate the visited mark going away.
void CTextPositionTable::OnDelete(uint16_t storeId, int32_t pos, int32_t n) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId != storeId || mark.position < pos) return;
        if (mark.position < pos + n) {
            Destroy(id);
        } else {
            Place(id, mark, storeId, mark.position - n);
        }
    });
    FollowDelete(currentMark_, storeId, pos, n);
    ForEachMark(copyMarks_, [&](uint16_t, TextMark& mark) { FollowDelete(mark, storeId, pos, n); });
}

void CTextPositionTable::OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) {
    const int32_t oldEnd = pos + nOld;
    // For 5 elements at 10 replaced by 8 the shift is 3: a mark at 12 is destroyed and one at 15
    // goes to 18. With nOld 0 no mark counts as inside, and the result is that of a plain
    // insertion.
    const int32_t shift = nNew - nOld;
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId != storeId || mark.position < pos) return;
        if (mark.position < oldEnd) {
            Destroy(id);
        } else {
            Place(id, mark, storeId, mark.position + shift);
        }
    });
    // The marks kept apart from the journal: inside the replaced run they go to its start.
    const auto follow = [&](TextMark& mark) {
        if (mark.storeId == storeId && mark.position >= pos) {
            mark.position = mark.position < oldEnd ? pos : mark.position + shift;
        }
    };
    follow(currentMark_);
    ForEachMark(copyMarks_, [&](uint16_t, TextMark& mark) { follow(mark); });
}

// The offset is where the old store's text begins in the new one. Copy marks are left as they are.
void CTextPositionTable::OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId == oldStoreId) Place(id, mark, newStoreId, mark.position + offset);
    });
    if (currentMark_.storeId == oldStoreId) {
        currentMark_.storeId = newStoreId;
        currentMark_.position += offset;
    }
}

// The current mark is not destroyed with the others but set to no store and position -1.
void CTextPositionTable::ResetStore(uint16_t storeId) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId == storeId) Destroy(id);
    });
    if (currentMark_.storeId == storeId) SetCurrentMarkPlace(TextMark::kNoStore, -1);
}

void CTextPositionTable::ShiftRange(uint16_t storeId, int32_t from, int32_t n, int32_t to) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId == storeId && mark.position >= from && mark.position < from + n) {
            // Distances within the range are kept: moving from 10 to 30 takes a mark at 13 to 33.
            // Marks already at the destination stay there.
            Place(id, mark, storeId, to + (mark.position - from));
        }
    });
}

// Unlike ShiftRange, this drops the distances, and the marks of the range all end up on the single
// position to.
void CTextPositionTable::GatherRange(uint16_t storeId, int32_t from, int32_t n, int32_t to) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId == storeId && mark.position >= from && mark.position < from + n) Place(id, mark, storeId, to);
    });
}

void CTextPositionTable::DetachRange(uint16_t storeId, int32_t pos, int32_t n) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (mark.storeId != storeId || mark.position < pos || mark.position >= pos + n) return;
        // The mark keeps its position from the old text while it belongs to no store, and
        // ReattachDetached later counts from that value.
        Place(id, mark, TextMark::kNoStore, mark.position);
        mark.flags |= TextMark::kDetached;
    });
}

// The offset is the distance between the old and new places: text cut at 40 and put back at 100
// needs 60, taking a mark from 45 to 105. The flag alone selects the marks, so ranges needing
// different offsets cannot be detached at the same time.
void CTextPositionTable::ReattachDetached(uint16_t storeId, int32_t offset) {
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if ((mark.flags & TextMark::kDetached) == 0) return;
        Place(id, mark, storeId, mark.position + offset);
        mark.flags &= ~TextMark::kDetached;
    });
}

void CTextPositionTable::DropTemporaryRange(int32_t pos, int32_t n) {
    constexpr uint32_t kTemporaryUnwritten = TextMark::kTemporaryMark | TextMark::kMarkWritten;
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        // Comparing both bits at once picks marks that are temporary and not yet written. The
        // store is not checked, because CopyRangeMarks creates such marks without one.
        if ((mark.flags & kTemporaryUnwritten) != TextMark::kTemporaryMark || mark.position < pos) return;
        if (mark.position < pos + n) {
            Destroy(id);
        } else {
            mark.position -= n;
        }
    });
}

bool CTextPositionTable::CopyRangeMarks(uint16_t storeId, int32_t from, int32_t to) {
    // The range includes to itself, and a negative value means no upper limit.
    if (to < 0) to = INT32_MAX;
    uint32_t nextId = 0;
    if (marks_.GetCount() > 0) {
        uint16_t highest = 0;
        marks_.GetObjectAt(marks_.GetCount() - 1, &highest);
        // The last entry has the highest identifier, so copies are numbered behind it and gaps
        // lower down stay unused. The wider type keeps the increment from wrapping to 0 before the
        // check against kMaxMarkId.
        nextId = uint32_t{highest} + 1;
    }
    std::vector<uint16_t> made;
    bool ok = true;
    ForEachMark(marks_, [&](uint16_t id, TextMark& mark) {
        if (!ok || mark.storeId != storeId || mark.position < from || mark.position > to) return;
        std::u16string_view name = mark.name.View();
        // The copy takes the name without the suffix generated for the original's identifier.
        if ((mark.flags & TextMark::kGeneratedName) != 0) name = StripGeneratedSuffix(name, id);
        TextMark* copy = nullptr;
        if (nextId <= kMaxMarkId) {
            try {
                // Positions become relative to the start of the range, so with from 100 a mark at
                // 130 gives a copy at 30. Having no store also keeps the new copies from matching
                // if the walk reaches them.
                copy = Create(static_cast<uint16_t>(nextId), TextMark::kNoStore, mark.position - from,
                              CWString(name), TextMark::kTemporaryMark);
            } catch (const plat::CException&) {
                copy = nullptr;
            }
        }
        if (copy == nullptr) {
            ok = false;
            return;
        }
        made.push_back(static_cast<uint16_t>(nextId++));
    });
    if (!ok) {
        // Either the whole range is copied or nothing: copies made before the failure are taken
        // out again.
        for (const uint16_t id : made) Destroy(id);
    }
    return ok;
}

void CTextPositionTable::AssignTemporaryMarks(uint16_t storeId) {
    constexpr uint32_t kTemporaryUnwritten = TextMark::kTemporaryMark | TextMark::kMarkWritten;
    ForEachMark(marks_, [&](uint16_t, TextMark& mark) {
        // The positions are already relative to the copied range, so only the store is filled in.
        if ((mark.flags & kTemporaryUnwritten) == TextMark::kTemporaryMark) mark.storeId = storeId;
    });
}

}  // namespace vlk
