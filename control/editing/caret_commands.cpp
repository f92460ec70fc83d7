// Movement commands over the structure of a text: the field items that take the caret, the
// column blocks and columns of a page, and the switch to another tile of the view.
#include <algorithm>
#include <iterator>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_field_flags.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The body column that shows a line of the cursor's text on its page; null in another text,
// for a line without a box, and for a box that is no body column.
CALayoutObject* BodyColumnOf(CParaCursor& cursor, int32_t line) {
    CAAreaLayout* area = cursor.GetAreaLayout();
    if (area == nullptr) return nullptr;
    CALayoutObject* box = cursor.GetTextAccess().FindParaBox(area, line);
    return box != nullptr && box->Kind() == layout_kind::kBody ? box : nullptr;
}

// A body column that belongs to a set of two or more columns; its set is named by its last
// column.
CALayoutObject* ColumnSetOf(CALayoutObject* column) {
    return column != nullptr && column->GetColumnCount() > 0 ? column->GetLastColumnBox() : nullptr;
}

// The columns of a set in order, from its last column back along the chain.
std::vector<CALayoutObject*> ColumnsOfSet(CALayoutObject* last) {
    std::vector<CALayoutObject*> columns;
    for (CALayoutObject* o = last; o != nullptr; o = o->GetPrev()) {
        if (o->Kind() != layout_kind::kBody) continue;
        if (o->GetLastColumnBox() != last) break;
        columns.push_back(o);
        if (o->GetColumnIndex() == 0) break;
    }
    std::reverse(columns.begin(), columns.end());
    return columns;
}

// The page decoration slots 10-13 and the bit of the page's decoration flags that allows each.
constexpr int32_t kFirstDecorationSlot = 10;
constexpr uint32_t kDecorationSlotBits[] = {0x1, 0x8, 0x2, 0x4};
// The question whether to make a missing decoration, its button set and the answer that makes it.
constexpr uint32_t kMakeDecorationQuestion = 0x010103EB;
constexpr int32_t kYesNoButtons = 1;
constexpr int32_t kAnswerYes = 5;
// The macro step of a decoration made on entry.
constexpr int32_t kMakeDecorationFunction = 253;

}  // namespace

std::vector<int32_t> CEditCaret::CaretFieldStarts(int32_t begin, int32_t end) {
    std::vector<int32_t> starts;
    CParaCursor& cursor = GetCursor();
    CAAreaLayout* area = cursor.GetAreaLayout();
    CTextFieldAccess* fields = area != nullptr ? area->Table().FieldAccess() : nullptr;
    if (fields == nullptr) return starts;
    for (int32_t pos = std::max(begin, 0); fields->NextFieldAt(pos, -1) != 0 && pos >= 0;) {
        if (end >= 0 && pos >= end) break;
        if (IsInputFieldKind(fields->GetFieldKind(pos))) starts.push_back(pos);
        ++pos;
    }
    return starts;
}

int32_t CEditCaret::JumpFieldNext() {
    const int32_t index = CaretCharIndex();
    if (index < 0) return 0;
    for (const int32_t start : CaretFieldStarts(index, -1)) {
        // The caret stands at the field's end: a field it already stands after is passed, and so
        // is one whose line the caret cannot enter.
        if (MoveToCharIndex(start, 0, 1) != 0 && CaretCharIndex() != index) return 1;
    }
    return 0;
}

int32_t CEditCaret::JumpFieldPrev() {
    const int32_t index = CaretCharIndex();
    if (index < 0) return 0;
    const std::vector<int32_t> starts = CaretFieldStarts(0, index);
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        if (MoveToCharIndex(*start, 0, 0) != 0 && CaretCharIndex() != index) return 1;
    }
    return 0;
}

int32_t CEditCaret::MoveColumnBlock(int32_t direction) {
    CParaCursor& cursor = GetCursor();
    const int32_t line = position_.Line;
    CALayoutObject* own = ColumnSetOf(BodyColumnOf(cursor, line));
    if (own == nullptr) {
        SetError(kErrorNoColumnBlock);
        return 0;
    }
    const int32_t page = cursor.GetParaPage(line);
    const int32_t first = cursor.FirstParaOfPage(page);
    const int32_t last = cursor.LastParaOfPage(page);
    if (first < 0 || last < first) return NoTarget();
    const int32_t step = direction < 0 ? -1 : 1;
    for (int32_t n = line + step; n >= first && n <= last; n += step) {
        CALayoutObject* column = BodyColumnOf(cursor, n);
        if (column == nullptr || column->GetLastColumnBox() == own) continue;
        // Another block: the caret enters its line at the remembered x.
        if (MoveTo(-1, n, -1, -1, 0, step > 0 ? 1 : 0) != 0) return 1;
    }
    static_cast<void>(SeekCaretPara());
    return NoTarget();
}

int32_t CEditCaret::MoveColumn(int32_t direction) {
    CParaCursor& cursor = GetCursor();
    const int32_t line = position_.Line;
    CALayoutObject* own = BodyColumnOf(cursor, line);
    if (ColumnSetOf(own) == nullptr) {
        SetError(kErrorNoColumnBlock);
        return 0;
    }
    // The remembered x on the page.
    const int32_t x = own->GetAbsoluteRect().Left + rememberedX_;
    // The first line beyond the caret's column that starts another column.
    const int32_t step = direction < 0 ? -1 : 1;
    // Lines past the laid-out part are laid out as the walk reaches them.
    CParaTable& table = cursor.GetTable();
    CALayoutObject* target = nullptr;
    for (int32_t n = line + step; n >= 0 && target == nullptr && table.EnsurePara(n) != 0; n += step) {
        CALayoutObject* column = BodyColumnOf(cursor, n);
        if (column != nullptr && column != own && column->GetColumnCount() > 0) target = column;
    }
    if (target == nullptr) {
        static_cast<void>(SeekCaretPara());
        return NoTarget();
    }
    // The column of that row whose x range holds the remembered x, else its last one.
    const std::vector<CALayoutObject*> columns = ColumnsOfSet(target->GetLastColumnBox());
    if (columns.empty()) return NoTarget();
    CALayoutObject* chosen = columns.back();
    for (CALayoutObject* column : columns) {
        const CALayoutRect rect = column->GetAbsoluteRect();
        if (rect.Left <= x && x < rect.Right) {
            chosen = column;
            break;
        }
    }
    return MoveTo(-1, chosen->GetFirstLine(), -1, -1, 0, step > 0 ? 1 : 0);
}

int32_t CEditCaret::JumpToPane(int32_t tile) {
    const int32_t own = root_.ViewSite().ActiveTile();
    if (tile < 0 || tile == own) return 0;
    std::unique_ptr<CJumpBackRecord> record = TakeJumpBack();
    HideCaret();
    if (!root_.ViewSite().ActivateTile(tile)) {
        ShowCaret();
        return 0;
    }
    // The caret takes the place it had in that tile; without one, or when that place is gone,
    // it is placed again where it stands.
    TrackActiveTile();
    const TilePlace* place = FindTilePlace(tile);
    bool placed = false;
    if (place != nullptr) {
        const uint16_t textId = position_.TextId;
        position_.TextId = place->textId;
        if (place->textId == textId || GetCursor().SelectText(place->textId) != 0) {
            placed = MoveTo(place->item, place->line, -1, -1, 0, 1) != 0;
        }
        if (!placed) {
            position_.TextId = textId;
            static_cast<void>(SeekCaretPara());
        }
    }
    if (!placed) static_cast<void>(RefreshCaret());
    ShowCaret();
    SetJumpBackRecord(std::move(record));
    return 1;
}

bool CEditCaret::CanEnterDecoration(int32_t slot, int32_t page) {
    const int32_t index = slot - kFirstDecorationSlot;
    if (index < 0 || index >= static_cast<int32_t>(std::size(kDecorationSlotBits))) return false;
    if (page < 0) page = position_.Page;
    IEditViewSite& site = root_.ViewSite();
    uint32_t flags = 0;
    if (!site.GetPageDecorationFlags(page, flags) || (flags & kDecorationSlotBits[index]) != 0) return true;
    CVireonControl& control = GetControl();
    if (control.FireInquireInstruction(kMakeDecorationQuestion, kYesNoButtons) != kAnswerYes) return false;
    if (!site.CreatePageDecoration(page, slot)) return false;
    const CVireonControl::PlacedMacroArg values[] = {{32, {3, 3, {}}}, {1, {3, 53, {}}}};
    static_cast<void>(control.FireMacroRecordPlaced(kMakeDecorationFunction, 33, values));
    return true;
}

}  // namespace vlk
