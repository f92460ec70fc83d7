#include "control/clipboard/range_clear.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/frame_anchor_scan.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/caret_field_flags.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/keisen/keisen_search.h"
#include "control/layout/pages/object_area_context.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The document state bits that decide what a clear may do: none or correction mode clear with
// spaces, field mode clears only the texts of input fields, editing disapproved clears nothing.
constexpr uint32_t kClearStateBits = IEditDocumentSite::kFieldModeBit | IEditDocumentSite::kCorrectionModeBit |
                                     IEditDocumentSite::kDisapproveEditingBit;
constexpr int32_t kNotBuilt = 0;

int32_t GridXOfHalf(int32_t half) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{half} + 1, std::numeric_limits<int32_t>::max()));
}


// Runs one clear: its code, or the failure's code after the transfer's changes are rolled back.
// A refusal before the rollback point is set changes nothing, so the rollback is a no-op then.
template <class Clear>
int32_t ChangeRolledBack(CTransferOp& transfer, Clear&& clear) {
    const int32_t code = TransferCodeOf(std::forward<Clear>(clear));
    if (code == transfer_code::kOk) {
        transfer.DropRollbackPoint();
    } else {
        static_cast<void>(transfer.RollBack());
    }
    return code;
}

}  // namespace

CRangeClearOp::CRangeClearOp(CEditPublic& root) : CParaCursor(root.GetLayoutState()), root_(root) {}

int32_t CRangeClearOp::CountColumns(int32_t pos, int32_t units) {
    std::vector<char16_t> codes(static_cast<size_t>(units));
    if (ReadChars(pos, units, codes.data()) != units) return 0;
    int32_t columns = 0;
    for (int32_t k = 0; k < units; ++k) {
        switch (ClassifyUnitForOverwrite(codes[static_cast<size_t>(k)])) {
            case kWidthFull: columns += 2; break;
            // A tab is as wide as the layout made it (one column when it is not laid out).
            case kWidthTab: columns += std::max(ElementColumns(pos + k, 1), 1); break;
            default: ++columns; break;
        }
    }
    return columns;
}

bool CRangeClearOp::CollectRuns(int32_t start, int32_t end, int32_t code, std::vector<ClearedRun>& runs,
                                std::vector<KeisenRowRegion>& regions) {
    const bool clearsText = code != range_command::kClearRuledLines;
    const bool clearsLines = code != range_command::kClearText;
    const size_t firstRun = runs.size();
    for (int32_t at = start; at < end;) {
        if (SeekCharIndex(at) < 0) return false;
        const int32_t lineStart = GetParaStart();
        const int32_t lineLength = GetParaLength();
        if (lineStart < 0 || lineLength < 1) return false;
        const int32_t lineEnd = std::min(end, lineStart + lineLength);
        // Lines of ruled-line tables keep their cells' text: a table is cleared through its
        // ruled lines.
        if (IsKeisenPara() != 0) {
            if (clearsLines) {
                const KeisenHalfSpan halves = CoveredHalves(SelectedText(), lineStart, lineStart + lineLength, at, lineEnd);
                if (!halves.IsEmpty()) {
                    runs.push_back({lineStart, 0, 0, true, halves});
                    regions.push_back(RegionOver(lineStart, lineLength, halves));
                }
            }
        } else {
            if (clearsLines) regions.push_back(PlainLineRegion(lineStart, lineLength, at, lineEnd));
            const bool walked = !clearsText || char_attr_span::WalkChars(*this, at, lineEnd, [&](int32_t pos, int32_t units) {
                runs.push_back({pos, units, 0, false, {}});
                return true;
            });
            if (!walked) return false;
        }
        at = std::max(lineEnd, at + 1);
    }
    // The widths as they stand, before the first deletion moves anything.
    for (auto run = runs.begin() + static_cast<std::ptrdiff_t>(firstRun); run != runs.end(); ++run) {
        if (run->rowLines) continue;
        run->columns = CountColumns(run->pos, run->units);
        if (run->columns <= 0) return false;
    }
    return true;
}

bool CRangeClearOp::ClearRowLines(const ClearedRun& run) {
    std::vector<char16_t> grid;
    // A row without a whole grid item shows no lines, so it has none to lose.
    if (ClearedRowGrid(SelectedText(), run.pos, run.halves, grid) <= 0) return true;
    return SeekCharIndex(run.pos) >= 0 && GetParaStart() == run.pos &&
           SetParaAttrValue(kLineGridItemKey, static_cast<int32_t>(grid.size()), grid.data(), false) == 1;
}

KeisenRowRegion CRangeClearOp::RegionOver(int32_t lineStart, int32_t lineLength, KeisenHalfSpan halves) {
    // Over half position p the grid's x is p + 1; the span's right edge belongs to it.
    return {lineStart, lineStart + lineLength - 1, GridXOfHalf(halves.First), GridXOfHalf(halves.End)};
}

KeisenRowRegion CRangeClearOp::PlainLineRegion(int32_t lineStart, int32_t lineLength, int32_t from, int32_t to) {
    const int32_t before = ColumnsOfChars(lineStart, from);
    // A range that runs to the line's end clears the line's width beyond its text too.
    const int32_t end = to >= lineStart + lineLength ? std::numeric_limits<int32_t>::max() : before + ColumnsOfChars(from, to);
    return RegionOver(lineStart, lineLength, {before, end});
}

int32_t CRangeClearOp::ColumnsOfChars(int32_t from, int32_t to) {
    int64_t columns = 0;
    static_cast<void>(char_attr_span::WalkChars(*this, from, to, [&](int32_t pos, int32_t units) {
        columns += CountColumns(pos, units);
        return true;
    }));  // the walk stops only when the visit does
    return static_cast<int32_t>(std::min<int64_t>(columns, std::numeric_limits<int32_t>::max() / 2));
}

bool CRangeClearOp::HoldsObjects(std::vector<KeisenRowRegion>& regions) {
    if (regions.empty()) return false;
    std::sort(regions.begin(), regions.end(), [](const KeisenRowRegion& a, const KeisenRowRegion& b) { return a.First < b.First; });
    const KeisenSearchPtr search = CreateKeisenSearch(root_.GetLayoutManager());
    // A search that cannot read the list counts as a hit: the removal then reports the failure.
    return search != nullptr && search->FindInRegions(SelectedText().GetId(), regions) != 0;
}

void CRangeClearOp::ClearObjects(const std::vector<KeisenRowRegion>& regions) {
    // A document without a ruled-line manager holds no objects to lose.
    const KeisenSearchPtr search = CreateKeisenSearch(root_.GetLayoutManager());
    if (search == nullptr) return;
    int32_t removed = 0;
    if (search->DeleteInRegions(SelectedText().GetId(), regions, removed) == 0) {
        throw CpErrorCode(transfer_code::kNoMemory);
    }
}

bool CRangeClearOp::DeleteAndFill(const ClearedRun& run) {
    if (SeekCharIndex(run.pos) < 0 || DeleteChars(run.pos, run.units, false) != run.units) return false;
    int32_t padded = 0;
    return InsertPadSpaces(run.pos, run.columns, padded) > 0;
}

CTextStore& CRangeClearOp::SelectedText() {
    CTextAccessor* accessor = GetTextAccessor();
    CTextStore* store = accessor != nullptr ? accessor->GetTextStore() : nullptr;
    if (store == nullptr) throw CpErrorCode(transfer_code::kNotTransferable);
    return *store;
}

void CRangeClearOp::Finish(int32_t start) {
    if (SeekCharIndex(start) >= 0) static_cast<void>(RelayoutParas(GetCurrentPara(), -2));  // a failed layout keeps the change
    static_cast<void>(root_.GetCaret().MoveToCharIndex(start, 0, 0));
    root_.RedrawView(0);
}

int32_t CRangeClearOp::SpansOf(const CRangeUnit& range, std::vector<CTransferRange>& spans) {
    if (IsCharacterRange(range.GetRangeType())) {
        spans.push_back(CTransferOp::RangeOf(range));
        return transfer_code::kOk;
    }
    if (range.GetRangeType() != CRangeUnit::kTypeRectangle) return transfer_code::kBadStructure;
    CBlockRange block;
    if (const int32_t taken = BlockRangeOf(root_, range, block); taken != transfer_code::kOk) return taken;
    try {
        spans = BlockRowSpans(block, LoadBlockRows(root_, block));
    } catch (const CpErrorCode& failure) {
        return failure.Code();
    }
    return spans.empty() ? transfer_code::kEmptyRange : transfer_code::kOk;
}

int32_t CRangeClearOp::BeginSpans(const CRangeUnit& range, CTransferOp& transfer, std::vector<CTransferRange>& spans) {
    if (const int32_t taken = SpansOf(range, spans); taken != transfer_code::kOk) return taken;
    for (const CTransferRange& span : spans) {
        if (const int32_t accepted = transfer.BeginClear(span); accepted != transfer_code::kOk) return accepted;
    }
    return SelectText(spans.front().textId) != 0 ? transfer_code::kOk : transfer_code::kNotTransferable;
}

std::vector<CRangeClearOp::FrameAnchor> CRangeClearOp::CollectAnchors(int32_t start, int32_t end) {
    std::vector<FrameAnchor> anchors;
    CStoreUnitCursor cursor(SelectedText(), CStoreUnitCursor::Direction::kForward);
    for (int32_t pos = start; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) {
            throw CpErrorCode(transfer_code::kBadStructure);
        }
        if (const frame_anchor_scan::Anchor anchor = frame_anchor_scan::ReadAnchor(cursor, pos, element); anchor.found) {
            // The anchor goes with its parameters, or a lone parameter would be left behind.
            if (anchor.damaged || pos + anchor.length > end) throw CpErrorCode(transfer_code::kBadStructure);
            anchors.push_back({pos, anchor.length, static_cast<int32_t>(anchor.frame)});
        }
        pos += element.length;
    }
    return anchors;
}

bool CRangeClearOp::ClearFrame(const FrameAnchor& anchor) {
    return SeekCharIndex(anchor.pos) >= 0 && DeleteUnits(anchor.pos, anchor.length, false) == anchor.length &&
           root_.ControllerSite().DeleteFrame(anchor.frame);
}

void CRangeClearOp::ClearFrames(const std::vector<FrameAnchor>& anchors) {
    // From the last anchor to the first, so that the ones still to go keep their places.
    for (auto anchor = anchors.rbegin(); anchor != anchors.rend(); ++anchor) {
        if (!ClearFrame(*anchor)) throw CpErrorCode(transfer_code::kNoMemory);
    }
}

int32_t CRangeClearOp::AddFrameAnchors(int32_t start, int32_t end, std::vector<ClearedRun>& runs) {
    const std::vector<FrameAnchor> anchors = CollectAnchors(start, end);
    for (const FrameAnchor& anchor : anchors) {
        if (!root_.ControllerSite().CanDeleteFrame(anchor.frame)) return kNotBuilt;
        std::erase_if(runs, [&](const ClearedRun& run) {
            return !run.rowLines && run.pos >= anchor.pos && run.pos < anchor.pos + anchor.length;
        });
        runs.push_back({anchor.pos, anchor.length, 0, false, {}, anchor.frame});
    }
    std::stable_sort(runs.begin(), runs.end(), [](const ClearedRun& a, const ClearedRun& b) { return a.pos < b.pos; });
    return transfer_code::kOk;
}

bool CRangeClearOp::ClearRun(const ClearedRun& run) {
    if (run.frame >= 0) return ClearFrame({run.pos, run.units, run.frame});
    return run.rowLines ? ClearRowLines(run) : DeleteAndFill(run);
}

int32_t CRangeClearOp::RunFrameClear(const CRangeUnit& range) {
    if (!IsCharacterRange(range.GetRangeType())) return transfer_code::kBadStructure;
    CTransferOp transfer(&root_);
    const CTransferRange span = CTransferOp::RangeOf(range);
    if (const int32_t accepted = transfer.BeginClear(span); accepted != transfer_code::kOk) return accepted;
    if (SelectText(span.textId) == 0) return transfer_code::kNotTransferable;
    return ChangeRolledBack(transfer, [&] {
        const std::vector<FrameAnchor> anchors = CollectAnchors(span.start, span.end);
        // A range without frames is cleared already: no undo step is stored for it.
        if (anchors.empty()) return transfer_code::kOk;
        // A frame the frame controller keeps cannot be cleared: nothing is done.
        for (const FrameAnchor& anchor : anchors) {
            if (!root_.ControllerSite().CanDeleteFrame(anchor.frame)) return kNotBuilt;
        }
        if (CUndoJournal* journal = root_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
        transfer.SetRollbackPoint();
        ClearFrames(anchors);
        Finish(span.start);
        return transfer_code::kOk;
    });
}

std::vector<CRangeClearOp::InputField> CRangeClearOp::CollectInputFields(int32_t start, int32_t end) {
    std::vector<InputField> found;
    CTextAccessor* accessor = GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    if (fields == nullptr) throw CpErrorCode(transfer_code::kNotTransferable);
    for (int32_t pos = start; pos < end && fields->NextFieldAt(pos, end - 1) != 0; ++pos) {
        if (!IsInputFieldKind(fields->GetFieldKind(pos)) || (GetElementFlags(pos) & kElementPassable) == 0) continue;
        const int32_t param = fields->SkipFieldHeader(pos);
        InputField field{pos, 0, 0};
        if (param < 0 || fields->GetParamFlags(param, field.flags) == 0) throw CpErrorCode(transfer_code::kBadStructure);
        field.key = fields->GetParamKey(param);
        // A field whose text is empty already has nothing to lose.
        if (fields->GetParamTextLength(pos, field.key) > 0) found.push_back(field);
    }
    return found;
}

int32_t CRangeClearOp::RunFieldClear(const CRangeUnit& range) {
    CTransferOp transfer(&root_);
    std::vector<CTransferRange> spans;
    if (const int32_t begun = BeginSpans(range, transfer, spans); begun != transfer_code::kOk) return begun;
    return ChangeRolledBack(transfer, [&] {
        std::vector<InputField> fields;
        for (const CTransferRange& span : spans) {
            const std::vector<InputField> found = CollectInputFields(span.start, span.end);
            fields.insert(fields.end(), found.begin(), found.end());
        }
        if (fields.empty()) return transfer_code::kOk;
        if (CUndoJournal* journal = root_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
        transfer.SetRollbackPoint();
        // From the last field to the first, so that the ones still to go keep their places.
        for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
            int32_t change = 0;
            if (SetFieldParamText(field->pos, u"", 0, field->key, field->flags, change, false) == 0) {
                throw CpErrorCode(transfer_code::kNoMemory);
            }
        }
        Finish(spans.front().start);
        return transfer_code::kOk;
    });
}

int32_t CRangeClearOp::Run(const CRangeUnit& range, int32_t code) {
    // Renumbering needs no hold while a box's contents go: a clear takes characters, frames and
    // ruled lines but never a numbering field, and numbers are computed when next read.
    if (code == kClearBoxContents) code = range_command::kClearAll;
    if (code != range_command::kClearAll && code != range_command::kClearText &&
        code != range_command::kClearRuledLines && code != range_command::kClearFrames) {
        return transfer_code::kBadStructure;
    }
    const uint32_t state = root_.DocumentSite().StateWord() & kClearStateBits;
    if ((state & IEditDocumentSite::kDisapproveEditingBit) != 0) return range_result::kRefusedByState;
    // In field mode a clear of the text empties the input fields of the range, and nothing else.
    if ((state & IEditDocumentSite::kFieldModeBit) != 0) {
        return code == range_command::kClearAll || code == range_command::kClearText ? RunFieldClear(range)
                                                                                      : transfer_code::kOk;
    }
    if (code == range_command::kClearFrames) return RunFrameClear(range);

    CTransferOp transfer(&root_);
    std::vector<CTransferRange> spans;
    if (const int32_t begun = BeginSpans(range, transfer, spans); begun != transfer_code::kOk) return begun;
    return ChangeRolledBack(transfer, [&] {
        std::vector<ClearedRun> runs;
        std::vector<KeisenRowRegion> regions;
        for (const CTransferRange& span : spans) {
            if (!CollectRuns(span.start, span.end, code, runs, regions)) return transfer_code::kNotTransferable;
        }
        const bool holdsObjects = HoldsObjects(regions);
        for (const CTransferRange& span : spans) {
            if (code != range_command::kClearAll) break;
            if (const int32_t added = AddFrameAnchors(span.start, span.end, runs); added != transfer_code::kOk) {
                return added;
            }
        }
        // Ruled lines over a range without table rows, diagonals or braces are cleared already:
        // no undo step.
        if (runs.empty() && !holdsObjects && code == range_command::kClearRuledLines) return transfer_code::kOk;
        if (CUndoJournal* journal = root_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
        transfer.SetRollbackPoint();
        if (holdsObjects) ClearObjects(regions);
        // From the last run to the first, so that the runs still to go keep their places.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (!ClearRun(*run)) throw CpErrorCode(transfer_code::kNoMemory);
        }
        Finish(spans.front().start);
        return transfer_code::kOk;
    });
}

}  // namespace vlk
