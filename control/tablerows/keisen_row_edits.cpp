/*
 * Builds the edit records for the planner. Each Emit method fills the operands its kind uses,
 * leaves the others 0 and puts the record at the front, so the call made last is replayed first.
 */
#include "control/tablerows/keisen_row_edits.h"

namespace vlk {

// The count travels in Value. Dropping counts below 1 matters because the replay treats a deletion
// of 0 characters as an error.
void CKeisenRowEditList::EmitDelete(int32_t position, int32_t count) {
    if (count >= 1) PushFront({keisen_edit::kDelete, position, 0, count, 0});
}

void CKeisenRowEditList::EmitItem(int32_t position, int32_t first, int32_t end) {
    PushFront({keisen_edit::kNewCell, position, 0, first, end});
}

void CKeisenRowEditList::EmitRowEnd(int32_t position) { EmitAt(keisen_edit::kRowEnd, position); }

void CKeisenRowEditList::EmitAt(int32_t kind, int32_t position) { PushFront({kind, position, 0, 0, 0}); }

void CKeisenRowEditList::EmitBlanks(int32_t position, int32_t count) {
    if (count >= 1) PushFront({keisen_edit::kBlanks, position, 0, count, 0});
}

void CKeisenRowEditList::EmitSetFirst(int32_t position, int32_t first) {
    PushFront({keisen_edit::kSetFirst, position, 0, first, 0});
}

void CKeisenRowEditList::EmitSetEnd(int32_t position, int32_t end) {
    PushFront({keisen_edit::kSetEnd, position, 0, 0, end});
}

void CKeisenRowEditList::EmitCopy(int32_t position, int32_t source, int32_t first, int32_t end) {
    PushFront({keisen_edit::kCopyCell, position, source, first, end});
}

}  // namespace vlk
