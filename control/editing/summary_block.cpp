// The summary block (see summary_block.h).

#include "control/editing/summary_block.h"

#include <algorithm>
#include <new>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"

namespace vlk {

namespace {

// The title as one line of plain text: line ends, control units and the text's end mark would
// break the block's structure.
std::u16string TitleLine(std::u16string_view title) {
    std::u16string line(title);
    for (char16_t& unit : line) {
        // Units are replaced one for one, so the length is kept: "A", a line end and "B" become "A
        // B".
        if (unit < 0x20 || unit >= 0xFFFE) unit = u' ';
    }
    // Added after the loop, which would have turned it into a space. An empty title still gives a
    // line of one unit.
    line.push_back(u'\n');
    return line;
}

}  // namespace

bool CSummaryBlock::FindPlace(CParaCursor& cursor, int32_t& at, int32_t& firstLine) {
    CEditCaret& caret = Edit().GetCaret();
    // The caret has to be prepared before its position is read as the fallback place.
    if (Edit().GetEditCursor().PrepareCaret(caret) == 0) return false;
    const CRangeUnit* first = Edit().GetRanges().GetItem(0, true);
    CTextPos place = first != nullptr ? first->GetStartPos() : caret.GetPosition();
    return FindTablePlaceAt(cursor, place, at, firstLine);
}

CSummaryBlock::Result CSummaryBlock::Insert(std::u16string_view title) {
    CEditCaret& caret = Edit().GetCaret();
    Result result = Result::kFailed;
    try {
        CParaCursor cursor(Edit().GetLayoutState());
        int32_t at = 0;
        int32_t firstLine = 0;
        // The place is worked out before CancelRange, since FindPlace reads the listed ranges that
        // the call drops. The results are returned after it, so the selection goes in those cases
        // too.
        const bool placed = FindPlace(cursor, at, firstLine);
        static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
        if ((Edit().GetControl().GetDocumentStateFlags() & Kinds().stateBit) != 0) return Result::kExists;
        if (!placed) return GetRefusal() != 0 ? Result::kNotInBody : Result::kFailed;
        caret.HideCaret();
        // Stored before the first change, so that the title and both markers are undone together.
        StoreUndoStep();
        const std::u16string line = TitleLine(title);
        const auto length = static_cast<int32_t>(line.size());
        if (cursor.InsertChars(at, length, line.data(), true) == length && EncloseInMarkers(cursor, at, length) >= 0) {
            // The block takes three lines: with firstLine 4 the start marker is on 4, the title on
            // 5 and the end marker on 6. Hence the layout of 4 to 6 and the caret on 5.
            if (cursor.SeekPara(firstLine) >= 0) static_cast<void>(cursor.RelayoutParas(firstLine, firstLine + 2));
            static_cast<void>(caret.PlaceAt(0, firstLine + 1, 1));
            Edit().RedrawView(0);
            result = Result::kDone;
        }
        caret.ShowCaret();
    } catch (const std::bad_alloc&) {
        caret.ShowCaret();
    }
    return result;
}

CSummaryBlock::Result CSummaryBlock::Delete(int32_t type) {
    try {
        CParaCursor cursor(Edit().GetLayoutState());
        if (cursor.SelectText(CTextPos::kBodyText) == 0) return Result::kFailed;
        const int32_t startLine = FindMarker(cursor, Kinds().start, 0);
        if (startLine < 0) return Result::kNoBlock;
        const int32_t endLine = FindMarker(cursor, Kinds().end, startLine + 1);
        if (endLine < 0) return Result::kNoEnd;
        const bool inner = type == 2;
        const int32_t first = inner ? startLine + 1 : startLine;
        const int32_t last = inner ? endLine - 1 : endLine;
        // This happens for type 2 when the markers are adjacent. Leaving before StoreUndoStep
        // avoids an undo step without a change.
        if (last < first) return Result::kDone;  // nothing between the markers

        CEditCaret& caret = Edit().GetCaret();
        // The caret's place is read before the deletion, because the comparison with first and
        // last below needs the old line numbers.
        const bool caretInBody = caret.GetTextId() == CTextPos::kBodyText;
        const int32_t caretLine = caret.GetLineInPara();
        int32_t caretPara = caret.GetParaIndex();
        StoreUndoStep();
        if (!DeleteLines(cursor, first, last)) return Result::kFailed;
        // Type 2 leaves both markers standing, so the block still exists and its state bit stays
        // set.
        if (!inner) SetTableFlag(false);
        // The paragraphs that now meet where the block stood.
        const int32_t before = std::max(first - 1, 0);
        if (cursor.SeekPara(before) >= 0) static_cast<void>(cursor.RelayoutParas(before, first));
        // The caret keeps its line: behind the removed paragraphs it moves back with them, inside
        // them it goes to where they stood.
        if (caretInBody) {
            const int32_t removedParas = last - first + 1;
            const bool inside = caretPara >= first && caretPara <= last;
            if (caretPara > last) caretPara -= removedParas;
            if (inside) caretPara = first;
            if (caret.PlaceAt(inside ? 0 : caretLine, caretPara, 1) == 0) static_cast<void>(caret.Reposition());
        } else {
            // A caret in another text is not renumbered, as the lines were removed from the body.
            static_cast<void>(caret.Reposition());
        }
        Edit().RedrawView(0);
        return Result::kDone;
    } catch (const std::bad_alloc&) {
        return Result::kFailed;
    }
}

}  // namespace vlk
