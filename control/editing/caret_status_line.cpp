// The position slots of the pane's status line: page, line on the page and column of the caret
// in the body text.
#include <string_view>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

// Slot ids and widths.
constexpr int32_t kPageSlot = 20;
constexpr int32_t kPageLabelSlot = 21;
constexpr int32_t kLineSlot = 22;
constexpr int32_t kLineLabelSlot = 23;
constexpr int32_t kColumnSlot = 24;
constexpr int32_t kColumnLabelSlot = 25;
constexpr int32_t kOtherTextSlot = 35;
constexpr int32_t kNumberWidth = 25;
constexpr int32_t kPageLabelWidth = 40;
constexpr int32_t kLabelWidth = 20;
// Strings 152-155.
constexpr std::u16string_view kPageLabel = u"\uFF8D\uFF9F\uFF70\uFF7C\uFF9E";  // ﾍﾟｰｼﾞ
constexpr std::u16string_view kLineLabel = u"\u884C";                           // 行
constexpr std::u16string_view kHalfCellLabel = u"\u5217";                       // 列
constexpr std::u16string_view kCharLabel = u"\u5B57";                           // 字

}  // namespace

void CEditCaret::RebuildStatusLine() {
    IEditViewSite& view = root_.ViewSite();
    for (const int32_t slot : {kPageSlot, kPageLabelSlot, kLineSlot, kLineLabelSlot, kColumnSlot, kColumnLabelSlot,
                               kOtherTextSlot}) {
        view.RemoveSlot(slot);
    }
    if (kind_ != caret_kind::kNone && position_.TextId == CTextPos::kBodyText) {
        const bool halfCells = kind_ == caret_kind::kRuledLine && mode_ != 2;
        view.AddNumberSlot(kPageSlot, kNumberWidth);
        view.AddLabelSlot(kPageLabelSlot, kPageLabelWidth, kPageLabel);
        view.AddNumberSlot(kLineSlot, kNumberWidth);
        view.AddLabelSlot(kLineLabelSlot, kLabelWidth, kLineLabel);
        view.AddNumberSlot(kColumnSlot, kNumberWidth);
        view.AddLabelSlot(kColumnLabelSlot, kLabelWidth, halfCells ? kHalfCellLabel : kCharLabel);
        ShowBodyPosition();
    }
    view.RepaintStatusLine();
}

void CEditCaret::UpdateStatusLine() {
    if (kind_ != caret_kind::kNone && position_.TextId == CTextPos::kBodyText) ShowBodyPosition();
}

void CEditCaret::ShowBodyPosition() {
    IEditViewSite& view = root_.ViewSite();
    CParaCursor& cursor = GetCursor();
    view.SetNumberSlot(kPageSlot, position_.Page + 1);
    const int32_t firstOfPage = cursor.FirstParaOfPage(position_.Page);
    view.SetNumberSlot(kLineSlot, position_.Line - (firstOfPage >= 0 ? firstOfPage : 0) + 1);
    // Items before the caret's item that are not continued, or have elements.
    int32_t column = 0;
    if (cursor.SeekPara(position_.Line) == position_.Line) {
        for (int32_t i = 0; i < position_.Item; ++i) {
            if (cursor.IsLineContinued(i) == 0 || cursor.LineHasItems(i) != 0) ++column;
        }
    }
    if (kind_ == caret_kind::kRuledLine && mode_ != 2) column = (column - 1) / 2;
    view.SetNumberSlot(kColumnSlot, column + 1);
}

}  // namespace vlk
