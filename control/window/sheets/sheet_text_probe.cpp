// The text under the pointer for the sheet's cursor rules: the text position of a client point,
// the border and field test, and the block test.

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_line_search.h"
#include "control/editing/para_table.h"
#include "control/editing/point_position.h"
#include "control/editing/text_access.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/sheets/sheet_cursor.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"

namespace vlk {

namespace {

constexpr uint16_t kNoField = 0xFFFF;
constexpr uint16_t kLinkTargetKey = 1;
constexpr uint16_t kLinkAnchorKey = 2;
// Ruled grids of this many positions or more are not searched for a border.
constexpr size_t kLongestTestedGrid = 512;
// The grid bits a border under the point may carry: the lines through and on top of the line,
// or, between two lines, the ones through and under the upper line.
constexpr uint16_t kOnLineBits = keisen_flag::kUpperVertical | keisen_flag::kTopLine;
constexpr uint16_t kBetweenLinesBits = keisen_flag::kLowerVertical | keisen_flag::kBottomLine;
constexpr uint16_t kVerticalBits = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;

// The item of the cursor's current line under a text point: in the draft view the nearest one
// as the caret takes it, else the one whose extent holds the point.
int32_t ItemAtTextPoint(CParaCursor& cursor, int32_t line, int32_t x, bool draft) {
    if (draft) return cursor.ClampLine(x, coordinate_mode::kBefore);
    return LineAtCoordinate(cursor.GetTable(), line, x, coordinate_mode::kInside);
}

// The ruled-line border at the probed position: its orientation when the grid position nearest
// the point carries one within a pixel of the pointer; 0 otherwise.
int32_t BorderOrientationAt(CParaCursor& cursor, const PointTextPos& at) {
    const int32_t line = at.position.Line;
    if (cursor.SeekPara(line) != line || cursor.IsKeisenPara() == 0) return 0;
    CAAreaLayout* area = cursor.GetAreaLayoutOf(line);
    const CALayoutLine* row = area != nullptr ? area->GetLine(line) : nullptr;
    CTextStore* store = area != nullptr ? area->Table().TextStore() : nullptr;
    std::vector<uint16_t> grid;
    if (row == nullptr || store == nullptr || !ReadLineGridFlags(*store, row->StartPos(), -1, grid) ||
        grid.size() >= kLongestTestedGrid) {
        return 0;
    }
    const int32_t index = at.column * 2 + at.halfColumn;
    if (index < 0 || static_cast<size_t>(index) >= grid.size()) return 0;
    const uint16_t bits = grid[static_cast<size_t>(index)] & (at.betweenLines ? kBetweenLinesBits : kOnLineBits);
    if ((bits & kVerticalBits) != 0) {
        const int32_t x = area->Lines().HalfPitchToOffset(line, index);
        return std::abs(int64_t{at.local.X} - x) <= at.pixel.X ? PointerTextAnswer::kAcrossWriting : 0;
    }
    if (bits == 0) return 0;
    CParaTable& table = cursor.GetTable();
    const bool draft = cursor.GetState().IsDraftView();
    const int64_t top = table.GetSpanOffset(line, draft);
    const int64_t y = at.betweenLines ? top + table.GetParaExtent(line, draft) : top;
    return std::abs(at.local.Y - y) <= at.pixel.Y ? PointerTextAnswer::kAlongWriting : 0;
}

// The field answer at the probed position: the field of the item's last element; a field with a
// link target answers 72 with its link text while hyperlinks are offered, else nothing.
bool FieldAnswerAt(CParaCursor& cursor, const PointTextPos& at, bool allowsLinks, PointerTextAnswer& out) {
    if (cursor.SeekPara(at.position.Line) != at.position.Line) return false;
    CTextFieldAccess* fields = cursor.GetTextAccessor() != nullptr ? cursor.GetTextAccessor()->GetFieldAccess() : nullptr;
    const int32_t last = cursor.LastElementOfItem(at.position.Item);
    if (fields == nullptr || last < 0 || !fields->IsFieldAt(last)) return false;
    const uint16_t kind = fields->GetFieldKind(last);
    if (kind == kNoField) return false;
    const std::u16string target =
        kind == PointerTextAnswer::kLinkFieldKind ? fields->ReadParamText(last, kLinkTargetKey).value_or(u"") : std::u16string();
    if (target.empty()) {
        out.fieldKind = kind;
    } else {
        if (!allowsLinks) return false;
        out.fieldKind = PointerTextAnswer::kLinkFieldKind;
        const std::u16string anchor = fields->ReadParamText(last, kLinkAnchorKey).value_or(u"");
        out.linkText = anchor.empty() ? target : target + u"#" + anchor;
        out.linkTarget = target;
        out.linkAnchor = anchor;
    }
    out.kind = PointerTextAnswer::kField;
    return true;
}

}  // namespace

int CTileSheet::TextPosAtPoint(CParaCursor& cursor, plat::gfx::Point point, PointTextPos& out, bool full) {
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr) return 0;
    IEditViewSite& view = root->ViewSite();
    int32_t page = -1;
    int32_t nextPage = -1;
    CALayoutPoint at;
    CALayoutPoint next;  // one pixel further on both axes
    const auto oneFurther = [](int32_t v) { return v < std::numeric_limits<int32_t>::max() ? v + 1 : v - 1; };
    if (!view.ClientToPage(point, page, at) || page < 0 ||
        !view.ClientToPage({oneFurther(point.x), oneFurther(point.y)}, nextPage, next)) {
        return 0;
    }
    const int32_t saved = cursor.GetCurrentPara();
    const bool draft = root->IsDraftView();
    CTextAccess& access = cursor.GetTextAccess();
    CALayoutKey key;
    CALayoutPoint local = at;
    CALayoutPoint nextLocal = next;
    int32_t line = -1;
    int32_t firstLine = 0;
    int32_t item = 0;
    if (draft) {
        if (cursor.SelectText(CTextPos::kBodyText) != 0) line = LineAtTextPoint(cursor, at, item);
    } else if (BoxKeyAtPoint(access, page, at.X, at.Y, key) != 0) {
        line = LineInBoxAtPagePoint(cursor, page, key, at, local);
        nextLocal = access.PageToLocal(page, key, next.X, next.Y, false);
        firstLine = access.GetBoxFirstPara(key, page);
    }
    if (line < 0) {
        if (saved >= 0) static_cast<void>(cursor.SeekPara(saved));
        return 0;
    }
    out = PointTextPos{};
    out.local = local;
    // One pixel's extent in the text's units: at least one unit.
    const auto extent = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(std::abs(int64_t{a} - b), 1, std::numeric_limits<int32_t>::max()));
    };
    out.pixel = {extent(nextLocal.X, local.X), extent(nextLocal.Y, local.Y)};
    CParaTable& table = cursor.GetTable();
    const int64_t top = table.GetSpanOffset(line, draft);
    if (local.Y < top + out.pixel.Y && line > firstLine) {
        --line;
        out.betweenLines = true;
    } else {
        out.betweenLines = local.Y >= top + table.GetParaExtent(line, draft);
    }
    if (cursor.SeekPara(line) != line) {
        if (saved >= 0) static_cast<void>(cursor.SeekPara(saved));
        return 0;
    }
    item = ItemAtTextPoint(cursor, line, local.X, draft);
    const CALineItem* row = table.GetRow(item, line, false);
    out.position.TextId = draft ? CTextPos::kBodyText : TextIdOfBox(access, key, page);
    out.position.Page = page;
    out.position.Line = line;
    out.position.Item = item;
    out.position.CharIndex = row != nullptr && row->Pos >= 0 ? row->Pos : cursor.GetParaStart();
    if (full) {
        const int32_t half = cursor.NearestHalfCell(local.X);
        out.column = half / 2;
        out.halfColumn = half % 2;
    } else {
        out.betweenLines = false;
    }
    if (saved >= 0) static_cast<void>(cursor.SeekPara(saved));
    return 1;
}

PointerTextAnswer CTileSheet::BorderOrFieldAt(plat::gfx::Point point) {
    constexpr int32_t kNoTestFlags[] = {1, 129};
    constexpr int32_t kNoBorderFlag = 3;
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr) return {};
    for (const int32_t flag : kNoTestFlags) {
        if (control->TestStatusFlag(flag)) return {};
    }
    CParaCursor probe(root->GetLayoutState());
    PointTextPos at;
    if (TextPosAtPoint(probe, point, at, true) == 0) return {};
    PointerTextAnswer answer;
    answer.position = at.position;
    if (!control->TestStatusFlag(kNoBorderFlag)) answer.orientation = BorderOrientationAt(probe, at);
    if (answer.orientation != 0) {
        answer.kind = PointerTextAnswer::kBorder;
        return answer;
    }
    try {
        if (FieldAnswerAt(probe, at, AllowsHyperlinks(*control), answer)) return answer;
    } catch (const std::bad_alloc&) {
        // A link text that cannot be built drops the field answer.
    }
    return {};
}

bool CTileSheet::IsOverSelectedBlock(plat::gfx::Point point) {
    const CVireonControl* control = GetControl();
    CEditPublic* root = control != nullptr ? FindEditRoot(*control) : nullptr;
    if (root == nullptr || control->GetKeyAssign() != 1) return false;
    const int32_t mode = control->GetFunctionMode();
    if (mode != 1 && mode != 4 && mode != 7 && mode != 11 && mode != 14) return false;
    std::vector<MarkHit> hits;
    const MarkHit* best = HitTestMarks(point, hits) ? BestMarkHit(hits) : nullptr;
    if (best == nullptr || best->code != kHitBlock) return false;
    const CEditCaret& caret = root->GetCaret();
    if (caret.GetRangeMode() != 0) return false;
    const int32_t listed = root->GetRanges().GetCount();
    return (caret.HasOpenRange() && listed == 0) || listed == 1;
}

}  // namespace vlk
