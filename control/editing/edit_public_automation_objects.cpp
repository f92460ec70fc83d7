// The IEdit members that select, highlight and convert positions.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/one_based_number.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Caret move codes: to the text's start and end.
constexpr int32_t kMoveTextStart = 4;
constexpr int32_t kMoveTextEnd = 5;
// xvlRangeStatusChanged of an open range.
constexpr int32_t kRangeEventType = 1;
constexpr int32_t kRangeOpened = 1;

}  // namespace

int32_t CEditPublic::SelectWholeText(int32_t selectType) {
    CEditCaret& caret = GetCaret();
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    const int32_t type = selectType == 2 ? CRangeUnit::kTypeToTextEnd : CRangeUnit::kTypeWholeText;
    CTextPos anchor = caret.GetPosition();
    if (type == CRangeUnit::kTypeWholeText && caret.Move(kMoveTextStart, CEditCaret::kSelectPlain) != 0) {
        anchor = caret.GetPosition();
    }
    static_cast<void>(caret.Move(kMoveTextEnd, CEditCaret::kSelectPlain));
    if (caret.SetUpRange(type, anchor, caret.GetPosition()) != 0 && caret.HasOpenRange()) {
        GetControl().FireRangeStatusChanged(kRangeEventType, kRangeOpened);
    }
    return 1;
}

int32_t CEditPublic::RelativeLineToAbsoluteLine(int32_t relativeLine, int32_t page) {
    const std::optional<int32_t> line = ZeroBasedIndex(relativeLine);
    const std::optional<int32_t> pageIndex = ZeroBasedIndex(page);
    CParaCursor cursor(GetLayoutState());
    if (!line || !pageIndex || cursor.SelectText(CTextPos::kBodyText) == 0) return 0;
    const int32_t absolute = cursor.PageRelativeToAbsolute(*line, *pageIndex);
    return absolute < 0 || absolute == INT32_MAX ? 0 : absolute + 1;
}

// The highlight is shown through the range highlight object of the view, which this engine does
// not make: showing one fails (0); removing one succeeds whether one was shown or not.
void CEditPublic::Hilight(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(args.GetItem(0)->ToBool() ? 0 : 1);
}

void CEditPublic::SelectAll(CMacroArgs& args, CMacroValue& result) {
    const int32_t selectType = args.GetItem(0)->ToShort();
    static_cast<void>(args.GetItem(1)->ToBool());
    result.SetBool(SelectWholeText(selectType));
}

void CEditPublic::RelativeLineToAbsoluteLine(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(RelativeLineToAbsoluteLine(LongArg(args, 0), LongArg(args, 1)));
}

// The page point of element Column of line Line of page Page in the caret's text (the ruled-line
// cursor's half cell in caret mode 2), in hundredths: "X方向位置", "Y方向位置" and "ページ番号"
// (the Page argument).
void CEditPublic::GetPosition(CMacroArgs& args, CMacroValue& result) {
    const int32_t line = LongArg(args, 0);
    const int32_t column = LongArg(args, 1);
    const int32_t page = LongArg(args, 2);
    static_cast<void>(LongArg(args, 3));
    CEditCaret& caret = GetCaret();
    CParaCursor cursor(GetLayoutState());
    const std::optional<int32_t> lineIndex = ZeroBasedIndex(line);
    const std::optional<int32_t> element = ZeroBasedIndex(column);
    const std::optional<int32_t> pageIndex = ZeroBasedIndex(page);
    // A number below 0 names no place: the point stays (0, 0).
    CALayoutPoint point;
    if (lineIndex && element && pageIndex && cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) != 0) {
        const int32_t absolute = cursor.PageRelativeToAbsolute(*lineIndex, *pageIndex);
        if (absolute >= 0 && cursor.SeekPara(absolute) == absolute) {
            const int32_t item = std::max(*element, 0);
            const bool halfCells = caret.GetFunctionMode() == 2 && caret.GetCaretKind() == caret_kind::kRuledLine;
            const int found = halfCells ? cursor.GetHalfLineOrigin(item, 0, 0, point)
                                        : cursor.GetLineOrigin(item, point, false);
            CALayoutRect rect{point.X, point.Y, point.X, point.Y};
            if (found != 0 && cursor.GetBoxRect(rect) != 0) point = {rect.Left, rect.Top};
        }
    }
    result.MakeArray();
    kelto::MacroArray& elements = *result.GetArray();
    elements.Slot(std::u16string(u"X方向位置")).SetDouble(point.X * 0.01);
    elements.Slot(std::u16string(u"Y方向位置")).SetDouble(point.Y * 0.01);
    elements.Slot(std::u16string(u"ページ番号")).SetLong(page);
}

}  // namespace vlk
