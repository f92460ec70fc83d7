// The rectangle unit as the managers of IEdit hand it out: started over the item the caret stands
// for, and its width setting written back into that item.

#include <algorithm>
#include <memory>

#include "control/automation/edit/rect_unit.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos_geometry.h"
#include "control/fieldhandlers/even_spacing_handler.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Measures the item at the caret, turns it into a rectangle on the page and later passes the
// edited width to a field handler. StartAtCaret has MeasureItem choose a handler by kind, looks up
// the page origins of the item and its line, and gives the finished geometry to SetUp. Reflect
// builds a handler of the unit's kind again from the stored positions and hands it the width
// settings. In those settings -1 marks the relative or absolute width as not in force.
constexpr uint16_t kCharacterFieldKind = 49;
// The least width of a variable space or a field's rectangle, in layout units.
constexpr int32_t kLeastItemWidth = 10;

// A start below 0 means nothing was measured, and StartAtCaret gives up on it.
struct MeasuredItem {
    int32_t start = -1;
    CRectWidths widths;
};

// Kinds without a case here, kRangeEvenSpacing among them, keep start at -1, so StartAtCaret
// cannot start them.
MeasuredItem MeasureItem(CEditPublic& root, int32_t kind, const CTextPos& position) {
    MeasuredItem item;
    switch (kind) {
        case CRectUnit::kEvenSpacing: {
            CEvenSpacingHandler handler(root);
            item.start = handler.GetWidth(position, item.widths);
            break;
        }
        case CRectUnit::kVariableSpace: {
            CVariableSpaceHandler handler(root, position);
            item.start = handler.GetWidth(position, item.widths);
            break;
        }
        case CRectUnit::kField: {
            CTypedFieldHandler handler(root, position, kCharacterFieldKind);
            item.start = handler.GetFieldWidth(position, item.widths);
            break;
        }
        default: break;
    }
    return item;
}

}  // namespace

int32_t CRectUnit::StartAtCaret(int32_t kind) {
    CEditPublic& root = Root();
    CEditCaret& caret = root.GetCaret();
    CTextPos position;
    caret.CopyPos(position);
    const MeasuredItem item = MeasureItem(root, kind, position);
    if (item.start < 0) return 0;
    // The item's start on the caret's line.
    CParaCursor cursor(root.GetLayoutState());
    // The seek has to land on the caret's own line, because the lookups below all go through this
    // cursor.
    if (cursor.SelectText(position.TextId) == 0 || cursor.SeekPara(position.Line) != position.Line) return 0;
    CTextPos itemPos = position;
    itemPos.CharIndex = item.start;
    // A negative answer from FindLine becomes 0, the value lineStart uses for the line's
    // beginning.
    itemPos.Item = std::max(cursor.FindLine(item.start, true, false), 0);
    CTextPos lineStart = position;
    lineStart.Item = 0;
    CALayoutPoint from;
    CALayoutPoint areaStart;
    if (GetPageOrigin(itemPos, cursor, from) == 0 || GetPageOrigin(lineStart, cursor, areaStart) == 0) return 0;
    // The grid is computed before it is read; the minimum width, height and area end below derive
    // from it.
    caret.ComputeCharGrid();
    const CEditCaret::CharGrid& grid = caret.GetCharGrid();
    CRectGeometry geometry;
    geometry.Vertical = caret.IsVerticalWriting();
    // Half a character width, rounded up and never below 1: a CharWidth of 25 gives 13, and 0
    // gives 1.
    geometry.Half = std::max(1, (grid.CharWidth + 1) / 2);
    switch (kind) {
        case kEvenSpacing: geometry.MinWidth = geometry.Half; break;
        case kVariableSpace:
            // With a relative width the minimum grows with the character width: a CharWidth of 419
            // gives 21, while 100 gives 5 and is raised to 10.
            geometry.MinWidth =
                item.widths.pitch == -1 ? kLeastItemWidth : std::max(kLeastItemWidth, (grid.CharWidth + 1) / 20);
            break;
        default: geometry.MinWidth = std::max(kLeastItemWidth, geometry.Half); break;
    }
    geometry.RelWidth = item.widths.pitch;
    geometry.AbsWidth = item.widths.absolute;
    // An absolute width wins; otherwise the relative one is scaled by Half.
    geometry.Width = item.widths.absolute != -1 ? item.widths.absolute : ScaleTenths(item.widths.pitch, geometry.Half);
    geometry.Height = grid.LinePitch;
    geometry.Left = from.X;
    geometry.Top = from.Y;
    geometry.AreaStart = geometry.Vertical ? areaStart.Y : areaStart.X;
    geometry.AreaEnd = plat::SaturateInt32(static_cast<int64_t>(geometry.AreaStart) + grid.LineWidth);
    // A zero CharWidth yields no capacity instead of a division by zero.
    geometry.LineCapacity = grid.CharWidth > 0 ? grid.LineWidth / grid.CharWidth : 0;
    const int64_t start = geometry.Vertical ? geometry.Top : geometry.Left;
    // The minimum is applied after the cut at the area's end, so it may reach past that end. With
    // AreaEnd 1000, Width 300 and MinWidth 50, a start of 900 ends at 1000, but a start of 980
    // ends at 1030.
    const int64_t farEdge =
        std::max(std::min<int64_t>(start + geometry.Width, geometry.AreaEnd), start + geometry.MinWidth);
    // In vertical writing the width runs down the page and the line height runs leftwards, so
    // Right is smaller than Left.
    if (geometry.Vertical) {
        geometry.Right = plat::SaturateInt32(static_cast<int64_t>(geometry.Left) - geometry.Height);
        geometry.Bottom = plat::SaturateInt32(farEdge);
    } else {
        geometry.Right = plat::SaturateInt32(farEdge);
        geometry.Bottom = plat::SaturateInt32(static_cast<int64_t>(geometry.Top) + geometry.Height);
    }
    return SetUp(kind, geometry, position, position);
}

int32_t CRectUnit::Reflect() {
    if (state_ == kNotSetUp) return 0;
    CEditPublic& root = Root();
    // The undo step is stored before a handler changes the document; its result does not stop the
    // change.
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    switch (kind_) {
        case kRangeEvenSpacing: {
            // The characters the unit was started over, as a range of their own: each piece one
            // run of the unit's width.
            const std::unique_ptr<CRangeUnit> range = CRangeUnit::Make(root);
            // The span is given one TextId, so both ends must lie in the same text.
            if (range == nullptr || startPos_.TextId != endPos_.TextId ||
                range->BeginSpan(CRangeUnit::kTypeCharacters, startPos_.TextId, startPos_.CharIndex,
                                 endPos_.CharIndex) == 0) {
                return 0;
            }
            CEvenSpacingHandler handler(root, *range);
            return handler.ApplyToRange({relWidth_, absWidth_}) != 0 ? 1 : 0;
        }
        case kEvenSpacing: {
            CEvenSpacingHandler handler(root, startPos_);
            return handler.ApplyRectWidth({relWidth_, absWidth_});
        }
        case kVariableSpace: {
            CVariableSpaceHandler handler(root, startPos_);
            return handler.ApplyRectWidth({relWidth_, absWidth_});
        }
        case kField: {
            CTypedFieldHandler handler(root, startPos_, kCharacterFieldKind);
            // This handler takes a single relative number, so without a relative setting the
            // current width is converted using half_.
            return handler.SetWidthFromRect(relWidth_ != -1 ? relWidth_ : ToTenths(width_, half_));
        }
        default: return 0;
    }
}

}  // namespace vlk
