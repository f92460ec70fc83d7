// The copy and delete of a box range: its rows measured on the display lines, their characters
// checked as character ranges, the rows written one after another with the blanks that keep
// them in the band, and "PasteProperty" of a rectangle; a delete removes the rows' characters in
// one undo step.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// Half columns of display columns: a half-width character counts 2.
constexpr int32_t kHalfColumnsPerColumn = 2;

// Narrows a row's measure to 16 bits; a value outside 0 to 65535 throws kBadStructure instead of
// wrapping. With two half columns to a column, a row 32767 columns wide gives 65534 and fits,
// while 32768 columns give 65536 and fail the copy.
uint16_t Units16(int32_t value) {
    if (value < 0 || value > 0xFFFF) throw CpErrorCode(code::kBadStructure);
    return static_cast<uint16_t>(value);
}

// Runs a block operation: the code it returns, or the code it throws after `undo` put the
// document back when it had begun to change it.
template <class Operation, class Undo>
int32_t RunBlockOperation(Operation operation, Undo undo) {
    // The operation sets `changing` itself, just before its first change to the document.
    // `returned` is needed because TransferCodeOf turns a throw into a code too, so the result
    // alone does not tell a returned code from a thrown one.
    bool changing = false;
    bool returned = false;
    const int32_t result = TransferCodeOf([&] {
        const int32_t answer = operation(changing);
        returned = true;
        return answer;
    });
    if (!returned && changing) undo();
    return result;
}

}  // namespace

// Returns the checked character ranges of the rows, or throws the code of the first check that
// fails. An empty result is no error here: a copy can still consist of blanks alone, and
// TransferBlock itself refuses an empty delete.
std::vector<CTransferRange> CTransferOp::LoadBlockSpans(const CBlockRange& range, std::span<const CBlockRow> rows,
                                                        bool deletes) const {
    // A ruled-line table goes nowhere in correction mode, not even as a copy.
    if (IsCorrectionMode() && std::ranges::any_of(rows, &CBlockRow::ruled)) {
        throw CpErrorCode(code::kCorrectionItem);
    }
    if (const int32_t widths = CheckRowColumns(rows); widths != code::kOk) throw CpErrorCode(widths);
    std::vector<CTransferRange> spans = BlockRowSpans(range, rows);
    if (!spans.empty()) spans = LoadRanges(spans, deletes);
    return spans;
}

// Hands WriteDocument two callbacks that share `written` and `rowFrames` by reference.
// WriteDocument runs copyRows first, which fills both, and describe later, which moves them into
// the property; describing before copying would record no rows.
void CTransferOp::WriteBlockDocument(const CBlockRange& range, std::span<const CBlockRow> rows, int16_t editState,
                                     CTransferContent& content) {
    std::vector<CPastePropertyRow> written;
    // The frames anchored in each row, row by row: they travel with the row's run.
    std::vector<uint32_t> rowFrames;
    const auto copyRows = [&](CTransferCopier& copier, CTextStore& target) {
        CTextStore& source = TextOf(range.textId);
        for (const CBlockRow& row : rows) {
            // The three counts taken before the row is written let its share be read off
            // afterwards as differences. If the target grows from 11 units to 19, textUnits is 8,
            // with the blanks on both sides included.
            const int32_t before = target.GetCount();
            const size_t plainBefore = copier.PlainText().size();
            const size_t framesBefore = copier.Notes().frameIndexes.size();
            copier.AppendToTarget(std::u16string(static_cast<size_t>(row.leadingFill), u' '));
            // A row without characters in the band still gets its two fills and its entry, so
            // `written` keeps one entry for each row, in row order.
            if (row.HasCopy()) copier.CopySpan(source, row.copyStart, row.endChar, true);
            copier.AppendToTarget(std::u16string(static_cast<size_t>(row.trailingFill), u' '));
            copier.EndPlainTextRow(plainBefore);
            CPastePropertyRow entry;
            // Measured from the left edge of the band, not from where the row's own text starts: a
            // band starting at column 4 and a row ending at column 14 give 10 columns, stored as
            // 20. An end left of the band would be negative and throws in Units16.
            entry.width = Units16((row.endColumn - range.startColumn) * kHalfColumnsPerColumn);
            entry.textUnits = Units16(target.GetCount() - before);
            entry.crossesRules = row.ruled;
            const std::vector<uint32_t>& frames = copier.Notes().frameIndexes;
            entry.frameCount = Units16(static_cast<int32_t>(frames.size() - framesBefore));
            // The copier's frame list grows over the whole copy, so the tail from framesBefore on
            // belongs to this row. frameCount tells a reader how many entries of the flat
            // rowFrames list to take for each row.
            rowFrames.insert(rowFrames.end(), frames.begin() + static_cast<std::ptrdiff_t>(framesBefore), frames.end());
            written.push_back(entry);
        }
    };
    const auto describe = [&](const CTransferWalkNotes&, CPasteProperty& property) {
        property.rangeType = paste_property::kRectangle;
        property.rows = written;
        property.rowFrames = rowFrames;
        for (const CPastePropertyRow& row : written) property.widestRow = std::max(property.widestRow, row.width);
    };
    // With `deletes` off, WriteDocument lets the frames that the frame table holds travel without
    // asking whether they may be deleted. The footnotes go as one span, although the block is made
    // of many rows.
    const WriteOptions options{.deletes = false, .correction = IsCorrectionMode(), .notesOneByOne = false};
    WriteDocument(copyRows, describe, options, editState, content);
}

// Runs the checks of a delete without deleting and returns their verdict as a code. Only
// CpErrorCode is caught here; other exceptions pass on to the caller.
int32_t CTransferOp::BlockCutState(const CBlockRange& range, std::span<const CBlockRow> rows) const {
    if (IsCorrectionMode()) return code::kCorrectionRange;
    try {
        static_cast<void>(LoadBlockSpans(range, rows, true));
        return code::kOk;
    } catch (const CpErrorCode& failure) {
        return failure.Code();
    }
}

// Takes a copy or a delete; other requests are refused before the document is read. A copy with a
// null `content` still does all its work and can fail, but its result is dropped.
int32_t CTransferOp::TransferBlock(const CBlockRange& range, int32_t request, CTransferContent* content) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    if (request != kRequestCopy && request != kRequestDelete) return code::kBadStructure;
    const bool deletes = request == kRequestDelete;
    return RunBlockOperation(
        [&](bool& changing) {
            if (deletes && IsCorrectionMode()) throw CpErrorCode(code::kCorrectionRange);
            const std::vector<CBlockRow> rows = LoadBlockRows(*editRoot_, range);
            const std::vector<CTransferRange> spans = LoadBlockSpans(range, rows, deletes);
            if (!deletes) {
                // Built in a local and moved out only when complete, so a copy that fails halfway
                // leaves the caller's content as it was.
                CTransferContent written;
                WriteBlockDocument(range, rows, code::kOk, written);
                if (content != nullptr) *content = std::move(written);
                return code::kOk;
            }
            if (spans.empty()) throw CpErrorCode(code::kEmptyRange);
            // The order matters: all checks come first, then the undo step is stored, then
            // `changing` is set, then the text is removed. A removal that throws partway is undone
            // through UndoOpenStep, while a failed check never triggers an undo.
            if (CUndoJournal* journal = editRoot_->GetControl().GetUndoJournal()) journal->StoreUndoStep();
            changing = true;
            RemoveRanges(spans, nullptr, false);
            return code::kOk;
        },
        [this] { UndoOpenStep(); });
}

// The rows are loaded outside BlockCutState's own try block, so a failure there becomes a code in
// RunBlockOperation. Nothing is changed, hence the empty undo.
int32_t CTransferOp::CheckBlockCut(const CBlockRange& range) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    return RunBlockOperation(
        [&](bool&) { return BlockCutState(range, LoadBlockRows(*editRoot_, range)); },
        [] {});
}

int32_t CTransferOp::RenderBlock(const CBlockRange& range, CTransferContent& content) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    return RunBlockOperation(
        [&](bool&) {
            const std::vector<CBlockRow> rows = LoadBlockRows(*editRoot_, range);
            static_cast<void>(LoadBlockSpans(range, rows, false));
            // The first LoadBlockSpans call must pass or the rendering fails; this second round,
            // with the delete checks, only supplies a code. A block that may be copied but not cut
            // is therefore still rendered, and its property carries the reason as editState.
            const auto editState = static_cast<int16_t>(BlockCutState(range, rows));
            CTransferContent written;
            WriteBlockDocument(range, rows, editState, written);
            content = std::move(written);
            return code::kOk;
        },
        [] {});
}

}  // namespace vlk
