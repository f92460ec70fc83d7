// The presentation object's answers about the ruled lines at the caret (see present_object.h):
// the line grid of the caret's table row read through a grid bound at the caret, and the
// diagonal lines and braces of the caret's text.

#include <string>

#include "common/runtime/macro_array.h"
#include "control/automation/document/caret_line_cursor.h"
#include "control/automation/document/present_object.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_search.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/object_area_context.h"
#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The grid of the caret's table row, loaded, and the half position of the caret's character
// cell; false (nothing read) when the caret is on no table row or the row cannot be read.
bool ReadCaretRow(CEditPublic& root, CKeisenLineGrid& grid, int32_t& x) {
    CEditCaret& caret = root.GetCaret();
    CTextPos position;
    caret.CopyPos(position);
    CEditLayoutState& state = root.GetLayoutState();
    const int32_t page = position.ComputePage(state);
    if (page < 0 || position.Line < 0) return false;
    const CALayoutKey key = position.GetLayoutKey(state);
    if (grid.BindAtCaret(&key, page) == 0 || grid.SetRowWhole(position.Line, true, false) == 0) return false;
    CParaCursor& cursor = *grid.GetCursor();
    if (cursor.GetCurrentPara() != position.Line || cursor.IsKeisenPara() == 0 || grid.Load() == 0) return false;
    if (caret.GetFunctionMode() == caret_mode::kRuledLine) {
        x = 2 * position.Item + position.ColumnHalf + 1;
        return true;
    }
    // Elsewhere the character's half-pitch place, rounded up to a whole cell.
    const CALineItem* item = cursor.GetTable().GetRow(position.Item, position.Line, false);
    if (item == nullptr) return false;
    int32_t pairs = 0;
    int32_t half = 0;
    cursor.GetHalfUnitPos(position.Line, item->X, pairs, half);
    x = 2 * (pairs + (half != 0 ? 1 : 0)) + 1;
    return true;
}

// One line piece of V7GetPieceOfKeisen.
void SetPieceLine(CMacroValue& slot, const KeisenPieceLine& line) {
    slot.MakeArray();
    kelto::MacroArray& values = *slot.GetArray();
    values.Slot(std::u16string(u"線種")).SetLong(line.Style);
    values.Slot(std::u16string(u"線色")).SetLong(static_cast<int32_t>(line.Color));
    values.Slot(std::u16string(u"背景色")).SetBool(line.Back != 0);
}

// The keys of the start and the end point of an object of the caret's text.
struct PointKeys {
    const char16_t* page;
    const char16_t* x;
    const char16_t* y;
    const char16_t* column;
    const char16_t* row;
};
constexpr PointKeys kStartKeys{u"始点ページ", u"始点位置Ｘ", u"始点位置Ｙ", u"始点カーソル列位置", u"始点カーソル行位置"};
constexpr PointKeys kEndKeys{u"終点ページ", u"終点位置Ｘ", u"終点位置Ｙ", u"終点カーソル列位置", u"終点カーソル行位置"};

// The page (from 1) and the line within that page (from 1) of a character of the cursor's
// text, the cell (h + 1) / 2 and half h % 2 + 1 of its half position h, and its row side.
void SetPoint(kelto::MacroArray& values, const PointKeys& keys, CParaCursor& cursor, const KeisenAnchor& anchor) {
    const int32_t line = cursor.GetTable().FindPara(anchor.Position, -1);
    const int32_t page = line >= 0 ? cursor.GetParaPage(line) : -1;
    const int32_t first = page >= 0 ? cursor.FirstParaOfPage(page) : -1;
    values.Slot(std::u16string(keys.page)).SetLong(page + 1);
    values.Slot(std::u16string(keys.x)).SetLong((anchor.X + 1) / 2);
    values.Slot(std::u16string(keys.y)).SetLong(first >= 0 ? line - first + 1 : 0);
    values.Slot(std::u16string(keys.column)).SetLong(anchor.X % 2 + 1);
    values.Slot(std::u16string(keys.row)).SetLong(anchor.Side);
}

}  // namespace

void CPresent::CallHasKeisenPiece(CMacroArgs& args, CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    CKeisenLineGrid grid(root);
    int32_t x = 0;
    if (root == nullptr || !ReadCaretRow(*root, grid, x)) return;
    const uint32_t mask = grid.GetPieceBits(x);
    if (args.GetCount() == 1 && !kelto::IsEmptyValue(*args.GetItem(0))) {
        const int32_t pair = args.GetItem(0)->ToLong();
        result.SetLong(pair >= 1 && pair <= 4 ? static_cast<int32_t>((mask >> (2 * (pair - 1))) & 3) : 0);
        return;
    }
    result.MakeArray();
    kelto::MacroArray& bits = *result.GetArray();
    for (int32_t bit = 0; bit < 8; ++bit) bits.Slot(kFirstArrayIndex + bit).SetBool((mask >> bit) & 1);
}

void CPresent::GetKeisenLineStatus(CMacroArgs&, CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    CKeisenLineGrid grid(root);
    int32_t x = 0;
    if (root == nullptr || !ReadCaretRow(*root, grid, x)) return;
    const uint32_t status = grid.GetLineStatus();
    result.MakeArray();
    kelto::MacroArray& bits = *result.GetArray();
    for (int32_t bit = 0; bit < 4; ++bit) bits.Slot(kFirstArrayIndex + bit).SetBool((status >> bit) & 1);
}

void CPresent::CallGetPieceOfKeisen(CMacroArgs&, CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    CKeisenLineGrid grid(root);
    int32_t x = 0;
    if (root == nullptr || !ReadCaretRow(*root, grid, x)) return;
    const KeisenPiece piece = grid.GetPiece(x);
    static constexpr const char16_t* kCornerKeys[] = {u"全角上面取り", u"全角下面取り", u"半角上面取り", u"半角下面取り"};
    static constexpr const char16_t* kLineKeys[] = {u"全角上", u"全角下", u"半角上", u"半角下",
                                                    u"通常左", u"通常右", u"行間左", u"行間右"};
    const KeisenPieceLine* lines[] = {&piece.RightEdge[0], &piece.RightEdge[1], &piece.LeftEdge[0],
                                      &piece.LeftEdge[1],  &piece.Horizontal[0], &piece.Horizontal[1],
                                      &piece.Horizontal[2], &piece.Horizontal[3]};
    result.MakeArray();
    kelto::MacroArray& values = *result.GetArray();
    for (size_t i = 0; i < 4; ++i) values.Slot(std::u16string(kCornerKeys[i])).SetBool(piece.Corners[i] != 0);
    for (size_t i = 0; i < 8; ++i) SetPieceLine(values.Slot(std::u16string(kLineKeys[i])), *lines[i]);
}

void CPresent::CallGetDiagonalsInText(CMacroArgs&, CMacroValue& result) { SetTextObjects(CKeisenObject::kDiagonal, result); }

void CPresent::CallGetParenthesesInText(CMacroArgs&, CMacroValue& result) { SetTextObjects(CKeisenObject::kBrace, result); }

void CPresent::SetTextObjects(uint16_t kind, CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    const CALayoutManager* manager = GetLayoutManager(control_);
    if (root == nullptr || manager == nullptr) return;
    const KeisenSearchPtr search = CreateKeisenSearch(*manager);
    CCaretLineCursor caret(*root);
    if (search == nullptr || !caret.IsPlaced()) return;
    result.MakeArray();
    kelto::MacroArray& objects = *result.GetArray();
    CKeisenObject object;
    int32_t relative = 0;
    int hit = search->FindFirst(caret.Position().TextId, 0, 0x7FFFFFFF, object, relative);
    for (; hit == 1; hit = search->FindNext(object, relative)) {
        if (object.GetKind() != kind) continue;
        CMacroValue& entry = objects.Slot(kFirstArrayIndex + static_cast<int32_t>(objects.Count()));
        entry.MakeArray();
        kelto::MacroArray& values = *entry.GetArray();
        SetPoint(values, kStartKeys, caret.Cursor(), object.GetStart());
        SetPoint(values, kEndKeys, caret.Cursor(), object.GetEnd());
        values.Slot(std::u16string(u"線種")).SetLong(static_cast<uint16_t>(object.GetLineStyle()));
        values.Slot(std::u16string(u"線色")).SetLong(static_cast<int32_t>(object.GetLineColor()));
        if (kind == CKeisenObject::kDiagonal) {
            values.Slot(std::u16string(u"始点矢印")).SetLong(object.GetStartArrow());
            values.Slot(std::u16string(u"終点矢印")).SetLong(object.GetEndArrow());
        } else {
            values.Slot(std::u16string(u"ブレス種類")).SetLong(object.GetSubType());
        }
    }
    // No object of the kind, or a search that failed: no value.
    if (objects.Count() == 0 || hit < 0) result.Clear();
}

}  // namespace vlk
