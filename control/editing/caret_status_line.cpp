// The position slots of the pane's status line: the page of a caret an object stands for; the
// page, line on the page and column of the caret in the body text; the row and column in the
// other texts. A tile that the caret is not placed for shows the place remembered for it.
#include <algorithm>

#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_status_slots.h"
#include "control/editing/para_cursor.h"

namespace vlk {

namespace {

constexpr uint16_t kFootnoteText = 1;

// The items before an item of the cursor's current line that are not continued, or have
// elements.
int32_t ColumnOfItem(CParaCursor& cursor, int32_t item) {
    int32_t column = 0;
    for (int32_t i = 0; i < item; ++i) {
        if (cursor.IsLineContinued(i) == 0 || cursor.LineHasItems(i) != 0) ++column;
    }
    return column;
}

}  // namespace

void CEditCaret::RebuildStatusLine() { RebuildStatusLineFor(-1); }

void CEditCaret::RebuildStatusLineFor(int32_t tile) {
    IEditViewSite& view = root_.ViewSite();
    CTextPos position = position_;
    CParaCursor cursor(root_.GetLayoutState());
    bool selected = cursor.SelectText(position.TextId) != 0;
    const TilePlace* place = tile >= 0 && tile != activeTile_ ? FindTilePlace(tile) : nullptr;
    if (place != nullptr && cursor.SelectText(place->textId) != 0) {
        position.TextId = place->textId;
        position.Line = place->line;
        position.Item = place->item;
        position.Page = std::max(cursor.GetParaPage(place->line), 0);
        selected = true;
    }
    ClearPositionSlots(view);
    const bool halfCells = kind_ == caret_kind::kRuledLine && mode_ != caret_mode::kRuledLine;
    if (kind_ == caret_kind::kNone) {
        BuildPageSlots(view);
        ShowPage(view, position.Page);
    } else if (selected) {
        if (position.TextId == CTextPos::kBodyText) {
            BuildPageSlots(view);
            BuildPositionSlots(view, halfCells);
        } else if (position.TextId == kFootnoteText) {
            BuildFootnoteSlots(view, kind_ != caret_kind::kText);
        } else {
            BuildPositionSlots(view, halfCells);
        }
        ShowPosition(cursor, position);
    }
    view.RepaintStatusLine();
}

void CEditCaret::UpdateStatusLine() {
    if (kind_ == caret_kind::kNone) {
        ShowPage(root_.ViewSite(), position_.Page);
    } else {
        ShowPosition(GetCursor(), position_);
    }
}

void CEditCaret::ShowPosition(CParaCursor& cursor, const CTextPos& position) {
    IEditViewSite& view = root_.ViewSite();
    int32_t row = position.Line;
    if (position.TextId == CTextPos::kBodyText) {
        ShowPage(view, position.Page);
        const int32_t firstOfPage = cursor.FirstParaOfPage(position.Page);
        row -= firstOfPage >= 0 ? firstOfPage : 0;
    }
    const int32_t column = cursor.SeekPara(position.Line) == position.Line ? ColumnOfItem(cursor, position.Item) : 0;
    ShowCaretRowColumn(view, row, column, kind_ == caret_kind::kRuledLine && mode_ != caret_mode::kRuledLine);
}

}  // namespace vlk
