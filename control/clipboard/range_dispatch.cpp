#include "control/clipboard/range_dispatch.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/clipboard/overlay_marks.h"
#include "control/clipboard/range_clear.h"
#include "control/clipboard/range_dispatch_transfer.h"
#include "control/clipboard/transfer_error.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace command = range_command;

// The set codes of the character attributes in the range numbering of the style objects.
constexpr std::array<int32_t, 27> kCharAttrCodes = {8,  25, 27, 30, 33, 36, 45, 48,  49,  54,  57,  60,  63, 66,
                                                    69, 72, 75, 78, 81, 86, 89, 92, 95, 98, 101, 114, 117};
// The paragraph attribute codes of a range: free tabs and the indents from the ruler.
constexpr int32_t kParaFreeTabs = 184;
constexpr int32_t kParaRulerIndents = 185;

bool IsCharAttrCode(int32_t code) {
    return std::find(kCharAttrCodes.begin(), kCharAttrCodes.end(), code) != kCharAttrCodes.end();
}

bool IsParaStepCode(int32_t code) {
    return code >= para_step::kRangeLineSpacingUp && code <= para_step::kRangeIndentJumpLeft;
}

// The paragraph steps over a range: line spacing, indents by a pitch, indent jumps.
int RunParaStep(CEditPublic& root, const CRangeUnit& unit, int32_t code) {
    CStyleParaCursorEx cursor(root.GetLayoutState());
    switch (code) {
        case para_step::kRangeLineSpacingUp:
        case para_step::kRangeLineSpacingDown: return cursor.StepLineSpacingInRange(unit, code);
        case para_step::kRangeIndentIn:
        case para_step::kRangeIndentOut: return cursor.StepIndentInRange(unit, code);
        default: return cursor.JumpIndentInRange(unit, code);
    }
}

bool IsTransferCode(int32_t code) { return code >= command::kCopy && code <= command::kDelete; }
bool IsClearCode(int32_t code) { return code >= command::kClearAll && code <= command::kClearFrames; }

// The clears run on ranges of characters and on rectangles.
bool IsClearable(const CRangeUnit& unit) {
    const int32_t type = unit.GetRangeType();
    return type == CRangeUnit::kTypeCharacters || type == 1 || type == CRangeUnit::kTypeRectangle;
}

// Writes the finer code into the record; the command is done exactly when it is 1.
int Answer(CRangeCommandRecord* record, int32_t code) {
    if (record != nullptr) record->result = code;
    return code == range_result::kDone ? 1 : 0;
}

int RunOverlay(CEditPublic& root, const CRangeUnit& unit, CRangeCommandRecord* record) {
    if (record == nullptr) return 0;
    COverlayParaCursor cursor(root);
    // The range is checked before the marks go in: a span that is not made of whole papers of
    // the body text, or that lies on one paper, is refused with its code.
    const int32_t refused = cursor.CheckRange(unit);
    if (refused != 0) {
        record->result = refused;
        return 0;
    }
    COverlayRequest request{record->value.value, 0};
    const int done = cursor.SetOverlayOnRange(unit, request);
    record->result = request.result;
    return done;
}

int RunCode(CEditPublic& root, const CRangeUnit& unit, int32_t code, CRangeCommandRecord* record) {
    const bool listed = IsTransferCode(code) || IsClearCode(code) || IsCharAttrCode(code) || code == kParaFreeTabs ||
                        code == kParaRulerIndents || code == command::kOverlay ||
                        CStyleParaCursor::StepKindOf(code) >= 0 || IsParaStepCode(code);
    if (!listed) return 0;
    // The clears refuse ranges of lines, paragraphs, pages and text ends whatever they hold.
    if (IsClearCode(code) && !IsClearable(unit)) return Answer(record, range_result::kWrongType);
    // A range whose ends stand together holds nothing to work on.
    if (!unit.IsOpen()) return Answer(record, range_result::kNoRange);
    if (IsTransferCode(code)) return Answer(record, TransferUnit(root, unit, code));
    if (IsClearCode(code)) {
        CRangeClearOp clear(root);
        return Answer(record, clear.Run(unit, code));
    }
    if (IsCharAttrCode(code)) {
        if (record == nullptr) return 0;
        CStyleParaCursor cursor(root.GetLayoutState());
        return cursor.SetCharAttrInRange(unit, code, record->value);
    }
    if (CStyleParaCursor::StepKindOf(code) >= 0) {
        CStyleParaCursor cursor(root.GetLayoutState());
        return cursor.StepRangeCharAttr(unit, code);
    }
    if (IsParaStepCode(code)) return RunParaStep(root, unit, code);
    if (code == kParaFreeTabs || code == kParaRulerIndents) {
        if (record == nullptr) return 0;
        CStyleParaCursorEx cursor(root.GetLayoutState());
        return cursor.SetParaAttrInRange(unit, code, record->value);
    }
    return RunOverlay(root, unit, record);
}

}  // namespace

int CRangeDispatcher::Dispatch(CEditPublic& root, const CRangeUnit& unit, int32_t code, CRangeCommandRecord* record) {
    if (!root.HasControl()) return 0;
    CEditBracket bracket(&root);
    try {
        return RunCode(root, unit, code, record);
    } catch (const CpErrorCode&) {
    } catch (const plat::CException&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

int CRangeDispatcher::RunRangeCommand(CEditPublic& root, const CRangeUnit& unit, int32_t code,
                                      CRangeCommandRecord* record) {
    return Dispatch(root, unit, code, record);
}

int CRangeDispatcher::RunListCommand(CEditPublic& root, int32_t code, CRangeCommandRecord* record) {
    if (!root.HasControl()) return 0;
    CEditBracket bracket(&root);
    root.ViewSite().FinishComposition();
    CEditRange& list = root.GetRanges();
    try {
        if (list.GetCount() == 0) {
            if (IsTransferCode(code) && record != nullptr) record->result = range_result::kNoRange;
            return 1;
        }
        if (IsTransferCode(code) && list.GetCount() > 1) {
            const std::vector<CTransferRange> ranges = CTransferOp::RangesOf(list);
            return Answer(record, TransferRangesToClipboard(root, ranges, code));
        }
        // Each range as the commands before it left it; one those took away is passed over.
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            const CRangeUnit* unit = list.GetItem(i, true);
            if (unit != nullptr && Dispatch(root, *unit, code, record) != 1) return 0;
        }
        return 1;
    } catch (const std::bad_alloc&) {
    } catch (const plat::CException&) {
    }
    return 0;
}

IRangeCommandSite& RangeDispatcher() {
    static CRangeDispatcher dispatcher;
    return dispatcher;
}

}  // namespace vlk
