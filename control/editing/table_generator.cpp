// The shared part of the generated tables (see table_generator.h).

#include "control/editing/table_generator.h"

#include <algorithm>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

int32_t CTableGenerator::TestAt(CEditPublic& edit, const CTextPos& position) {
    // Both tests must hold: the position's text is the body text, and its layout key is of the
    // body kind.
    const bool inBody = position.TextId == CTextPos::kBodyText &&
                        position.GetLayoutKey(edit.GetLayoutState()).Kind == layout_kind::kBody;
    return inBody ? 0 : kNotInBody;
}

int32_t CTableGenerator::FindMarker(CParaCursor& cursor, uint16_t kind, int32_t from) {
    // The lines are laid out as the search reaches them.
    int32_t isLast = 0;
    for (int32_t n = std::max(from, 0); cursor.GetTable().IsPastEnd(n, isLast) == 0; ++n) {
        if (cursor.GetItemParagraphKind(n) == kind) return n;
    }
    return -1;
}

void CTableGenerator::SetTableFlag(bool on) {
    CVireonControl& control = edit_.GetControl();
    const uint32_t flags = control.GetDocumentStateFlags();
    // Only this table kind's bit changes; the other document state bits are written back as read.
    control.SetDocumentStateFlags(on ? flags | kinds_.stateBit : flags & ~kinds_.stateBit);
}

void CTableGenerator::StoreUndoStep() {
    if (CUndoJournal* journal = edit_.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

void CTableGenerator::Finish(CParaCursor& cursor, int32_t firstLine) {
    if (cursor.SeekPara(firstLine) >= 0) static_cast<void>(cursor.RelayoutParas(firstLine, -2));
    static_cast<void>(edit_.GetCaret().Reposition());
    edit_.RedrawView(0);
}

bool CTableGenerator::DeleteLines(CParaCursor& cursor, int32_t first, int32_t last) {
    // Each seek must land on exactly the line asked for, and both ends are read before anything is
    // deleted. With the first line starting at 40 and the last at 90 with length 12, the range is
    // 40 to 102 and 62 units go.
    if (cursor.SeekPara(first) != first) return false;
    const int32_t from = cursor.GetParaStart();
    if (cursor.SeekPara(last) != last) return false;
    const int32_t to = cursor.GetParaStart() + cursor.GetParaLength();
    return from >= 0 && to > from && cursor.DeleteChars(from, to - from, true) > 0;
}

bool CTableGenerator::HasTable() {
    CParaCursor cursor(edit_.GetLayoutState());
    return cursor.SelectText(CTextPos::kBodyText) != 0 && FindMarker(cursor, kinds_.start, 0) >= 0;
}

bool CTableGenerator::FindTablePlace(CParaCursor& cursor, int32_t& at, int32_t& firstLine) {
    CEditCaret& caret = edit_.GetCaret();
    if (edit_.GetEditCursor().PrepareCaret(caret) == 0) return false;
    return FindTablePlaceAt(cursor, caret.GetPosition(), at, firstLine);
}

bool CTableGenerator::FindTablePlaceAt(CParaCursor& cursor, const CTextPos& place, int32_t& at, int32_t& firstLine) {
    // Set afresh on each call, so a false return with refusal 0 means the place was allowed but
    // could not be reached.
    refusal_ = TestAt(edit_, place);
    if (refusal_ != 0) return false;
    if (cursor.SelectText(CTextPos::kBodyText) == 0 || cursor.SeekCharIndex(std::max(place.CharIndex, 0)) < 0) {
        return false;
    }
    // Moving from the caret's line to the first line of its group keeps the table from splitting
    // the group.
    firstLine = cursor.GetGroupFirstPara();
    if (cursor.SeekPara(firstLine) != firstLine) return false;
    at = cursor.GetParaStart();
    return at >= 0;
}

int32_t CTableGenerator::EncloseInMarkers(CParaCursor& cursor, int32_t at, int32_t length) {
    // The end marker goes before the paragraph the table stands in front of, the start marker
    // before the table's first line.
    int32_t count = 0;
    // The end marker goes in first, while at + length still points just behind the lines; a start
    // marker put in earlier would have shifted that place. For lines at 100 of length 50, the end
    // marker goes in at 150 and the start marker at 100.
    if (cursor.SeekCharIndex(at + length) < 0 ||
        cursor.InsertItemParagraph(kinds_.end, 0, 0, nullptr, 0, &count) == 0) {
        static_cast<void>(cursor.DeleteChars(at, length, true));
        return -1;
    }
    const int32_t inserted = length + count;
    if (cursor.SeekCharIndex(at) < 0 || cursor.InsertItemParagraph(kinds_.start, 0, 0, nullptr, 0, &count) == 0) {
        // By now the end marker stands behind the lines, so its units are taken out with them.
        static_cast<void>(cursor.DeleteChars(at, inserted, true));
        return -1;
    }
    SetTableFlag(true);
    return inserted + count;
}

int32_t CTableGenerator::DeleteTable() {
    try {
        CParaCursor cursor(edit_.GetLayoutState());
        if (cursor.SelectText(CTextPos::kBodyText) == 0) return 1;
        const int32_t startLine = FindMarker(cursor, kinds_.start, 0);
        if (startLine < 0) {
            // Without a start marker there is no table, so the state bit is cleared to match and
            // the call counts as done.
            SetTableFlag(false);
            return 1;
        }
        const int32_t endLine = FindMarker(cursor, kinds_.end, startLine + 1);
        // Leaving before the undo step is opened means a table without its end marker causes
        // neither a change nor an empty step.
        if (endLine < 0) return 0;
        StoreUndoStep();
        if (!DeleteLines(cursor, startLine, endLine)) return 0;
        SetTableFlag(false);
        Finish(cursor, std::max(startLine - 1, 0));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
