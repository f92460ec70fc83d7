// The copy, cut and delete of one range: the range taken in and checked, the transfer
// document written, the range removed (or marked deleted in correction mode), all in one undo
// step that is rolled back when a step fails.
#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "control/clipboard/paste_property.h"
#include "control/clipboard/span_delete.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_op_checks.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace code = transfer_code;


// Ranges are ordered by text first and by start within a text. The ends are not compared, so two
// ranges with the same start count as equal.
bool TextOrder(const CTransferRange& a, const CTransferRange& b) {
    return a.textId != b.textId ? a.textId < b.textId : a.start < b.start;
}

// The range within its text, its ends in order: ranges to the text end and of the whole text
// reach the last unit before the end mark. -98 for an empty range, -90 for a rectangle or an
// unknown type.
CTransferRange LoadRange(const CTransferRange& requested, CTextStore& text) {
    if (requested.type < 0 || requested.type > 7 || requested.type == 5) throw CpErrorCode(code::kBadStructure);
    // The last unit of a text is its end mark. With a count of 10 the greatest allowed end is 9,
    // and unit 9 itself stays outside every range.
    const int32_t textEnd = text.GetCount() - 1;
    CTransferRange range = requested;
    if (range.type == 7) range.start = 0;
    if (range.type == 6 || range.type == 7) range.end = textEnd;
    // Ends given in reverse are refused, not swapped. A text that holds just its end mark gives 0
    // to 0 even for type 7, and so counts as empty.
    if (range.start < 0 || range.end > textEnd || range.start >= range.end) throw CpErrorCode(code::kEmptyRange);
    return range;
}

}  // namespace

CTransferRange CTransferOp::RangeOf(const CRangeUnit& unit) {
    CTransferRange range;
    range.type = unit.GetRangeType();
    range.textId = static_cast<uint16_t>(unit.GetStartPos().TextId);
    range.start = unit.GetStartPos().CharIndex;
    range.end = unit.GetEndPos().CharIndex;
    return range;
}

// Null items are skipped, so the result can be shorter than the list. An empty result is refused
// later by LoadRanges.
std::vector<CTransferRange> CTransferOp::RangesOf(const CEditRange& list) {
    std::vector<CTransferRange> ranges;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (const CRangeUnit* unit = list.GetItem(i)) ranges.push_back(RangeOf(*unit));
    }
    return ranges;
}

// Failure is raised as CpErrorCode, never returned as null, so a caller needs a catch or
// TransferCodeOf around it.
CTextStore& CTransferOp::TextOf(uint16_t textId) const {
    CDocTextStores* stores = editRoot_ != nullptr ? editRoot_->GetTextStores() : nullptr;
    CTextStore* text = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, text) || text == nullptr) throw CpErrorCode(code::kNoMemory);
    return *text;
}

// Uses editRoot_ unchecked: the callers test it for null before they come here.
bool CTransferOp::IsCorrectionMode() const {
    return (editRoot_->DocumentSite().StateWord() & IEditDocumentSite::kCorrectionModeBit) != 0;
}

// Checks every range before the caller changes anything, so a refusal here leaves the document as
// it was. The checked ranges come back in the order requested, which is the order the transfer
// document is written from.
std::vector<CTransferRange> CTransferOp::LoadRanges(std::span<const CTransferRange> requested, bool deletes) const {
    if (requested.empty()) throw CpErrorCode(code::kEmptyRange);
    std::vector<CTransferRange> ranges;
    ranges.reserve(requested.size());
    for (const CTransferRange& asked : requested) {
        CTextStore& text = TextOf(asked.textId);
        const CTransferRange range = LoadRange(asked, text);
        transfer_check::CheckMarkFieldEnds(text, range.start, range.end);
        if (range.textId == CDocTextStores::kBodyStoreId) {
            transfer_check::CheckStructureCodes(text, range.start, range.end, range.type);
        }
        if (deletes) transfer_check::CheckDeletable(text, range.start, range.end);
        ranges.push_back(range);
    }
    // Just this copy is sorted, for the overlap test; the returned ranges keep their order.
    std::vector<CTransferRange> ordered = ranges;
    std::sort(ordered.begin(), ordered.end(), TextOrder);
    for (size_t i = 1; i < ordered.size(); ++i) {
        // Once sorted by start, comparing neighbours is enough to find an overlap. 2 to 5 and 5 to
        // 8 may touch, since 5 is not below 5; 2 to 6 and 5 to 8 are refused.
        if (ordered[i].textId == ordered[i - 1].textId && ordered[i].start < ordered[i - 1].end) {
            throw CpErrorCode(code::kBadStructure);
        }
    }
    return ranges;
}

// Expects ranges that have passed LoadRanges, so that they do not overlap. `travelling` holds the
// frames noted while the document was written; it is null for a plain delete, and then no frame
// limit is set.
void CTransferOp::RemoveRanges(std::span<const CTransferRange> ranges, const std::vector<uint32_t>* travelling,
                               bool correction) {
    // From the last to the first, so that the ranges still to go keep their places.
    std::vector<CTransferRange> ordered(ranges.begin(), ranges.end());
    // Sorting through reverse iterators leaves the vector descending. With 2 to 5 and 10 to 12,
    // the second goes first; were 2 to 5 removed first, the other would have moved to 7 to 9.
    std::sort(ordered.rbegin(), ordered.rend(), TextOrder);
    CSpanDeleter deleter(*editRoot_, true);
    if (travelling != nullptr) deleter.LimitFramesTo(*travelling);
    for (const CTransferRange& range : ordered) {
        if (correction) {
            deleter.MarkSpanDeleted(range.textId, range.start, range.end);
        } else {
            static_cast<void>(deleter.RemoveRange(range.textId, range.start, range.end));
        }
    }
    // A removed field that asks for an update, or a removed footnote reference, changes what
    // other places show: the whole view is drawn again.
    if (deleter.NeedsWholeRedraw()) editRoot_->RedrawView(0);
    // The caret goes where the first range of its text began.
    CEditCaret& caret = editRoot_->GetCaret();
    // Walking the descending vector backwards meets the lowest start first. No range before it was
    // removed, so that start is still a valid place. If no range lies in the caret's text, no move
    // is asked for.
    const auto first = std::find_if(ordered.rbegin(), ordered.rend(),
                                    [&caret](const CTransferRange& range) { return range.textId == caret.GetTextId(); });
    if (first != ordered.rend()) static_cast<void>(caret.MoveToCharIndex(first->start, 0, 0));
}

// Call this only after StoreUndoStep has opened a step for the operation; otherwise the replay
// would reach into what earlier operations recorded.
void CTransferOp::UndoOpenStep() {
    if (CUndoJournal* journal = editRoot_->GetControl().GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
}

int32_t CTransferOp::TransferRange(const CTransferRange& range, int32_t request, CTransferContent* content) {
    return TransferRanges(std::span<const CTransferRange>(&range, 1), request, content);
}

// The document is written first and the ranges are removed after it, because the writing reads the
// units that the removal takes away. The caller's content is assigned last, so a failure leaves it
// untouched. It may be null: the document is still written, and a cut still uses its frame list.
int32_t CTransferOp::TransferRanges(std::span<const CTransferRange> requested, int32_t request,
                                    CTransferContent* content) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    // The range test and the two flags below rely on copy being the lowest request and delete the
    // highest; a value between them both copies and deletes.
    if (request < kRequestCopy || request > kRequestDelete) return code::kBadStructure;
    const bool copies = request != kRequestDelete;
    const bool deletes = request != kRequestCopy;
    // Declared outside the lambda so that it is still readable once TransferCodeOf has turned an
    // exception into a code.
    bool changing = false;
    const int32_t result = TransferCodeOf([&] {
        const bool correction = IsCorrectionMode();
        for (const CTransferRange& range : requested) {
            // This holds for a plain copy too: in correction mode one range that is not of
            // characters refuses the whole request.
            if (correction && !IsCharacterRange(range.type)) throw CpErrorCode(code::kCorrectionRange);
        }
        const std::vector<CTransferRange> ranges = LoadRanges(requested, deletes);
        CTransferContent written;
        if (copies) WriteTransferDocument(ranges, deletes, correction, code::kOk, written);
        if (deletes) {
            // The flag is set after the step is stored. If storing it throws, nothing of this
            // operation is recorded yet and no undo may run.
            if (CUndoJournal* journal = editRoot_->GetControl().GetUndoJournal()) journal->StoreUndoStep();
            changing = true;
            RemoveRanges(ranges, copies ? &written.frames : nullptr, correction);
        }
        if (copies && content != nullptr) *content = std::move(written);
        return code::kOk;
    });
    if (result != code::kOk && changing) UndoOpenStep();
    return result;
}

// Renders without changing the document. Whether the range could be deleted is found out
// separately and handed to the document as its edit state, so a range that may not be deleted can
// still be rendered.
int32_t CTransferOp::RenderRange(const CTransferRange& requested, CTransferContent& content) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    return TransferCodeOf([&] {
        // Loaded with `deletes` false, as the deletable check would otherwise throw here and end
        // the rendering.
        const std::vector<CTransferRange> ranges = LoadRanges(std::span<const CTransferRange>(&requested, 1), false);
        const CTransferRange& range = ranges.front();
        int16_t editState = code::kOk;
        // Only a refusal by code becomes the edit state; other exceptions leave this block and end
        // the rendering.
        try {
            transfer_check::CheckDeletable(TextOf(range.textId), range.start, range.end);
        } catch (const CpErrorCode& refused) {
            editState = static_cast<int16_t>(refused.Code());
        }
        CTransferContent written;
        WriteTransferDocument(ranges, false, IsCorrectionMode(), editState, written);
        content = std::move(written);
        return code::kOk;
    });
}

// Gives the shown text without the end mark. An unknown text and a memory shortage both give an
// empty string, just as an empty text does.
std::u16string CTransferOp::GetStoreText(uint16_t textId) {
    try {
        CTextStore& text = TextOf(textId);
        return ShownText(text, 0, text.GetCount() - 1);
    } catch (const CpErrorCode&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

// Deletes in an undo step of its own. The redraw is left to the caller: `updateNeeded` carries
// what RemoveRanges would act on itself. It is set last, so it stays false on failure.
int32_t CTransferOp::DeleteChars(uint16_t textId, int32_t start, int32_t end, int32_t& removed, bool& updateNeeded) {
    removed = 0;
    updateNeeded = false;
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    bool changing = false;
    try {
        CTextStore& text = TextOf(textId);
        // Type 0 takes both ends as given; an empty or reversed span comes back as the empty-range
        // code before any step is opened.
        const CTransferRange range = LoadRange({0, textId, start, end}, text);
        transfer_check::CheckDeletable(text, range.start, range.end);
        if (CUndoJournal* journal = editRoot_->GetControl().GetUndoJournal()) journal->StoreUndoStep();
        changing = true;
        CSpanDeleter deleter(*editRoot_, true);
        removed = deleter.RemoveRange(textId, range.start, range.end);
        updateNeeded = deleter.NeedsWholeRedraw();
        return code::kOk;
    } catch (const CpErrorCode& failure) {
        if (changing) UndoOpenStep();
        // The step has been taken back, so a count already stored must not reach the caller.
        removed = 0;
        return failure.Code();
    } catch (const std::bad_alloc&) {
        if (changing) UndoOpenStep();
        removed = 0;
        return code::kNoMemory;
    }
}

}  // namespace vlk
