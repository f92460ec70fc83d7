// Placing the caret from its position: the line and item it stands on, its size and page
// point, the pane caret, the scroll into view, and what depends on where it stands (status-line
// slots, ruler marks, area and field status flags, frames entered and left).
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_field_flags.h"
#include "control/editing/caret_geometry.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_line_search.h"
#include "control/editing/usable_line_search.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Placement mode 2: placed again where the caret stands.
constexpr int32_t kPlaceAgain = 2;
// Item kinds (codes) that the draft view keeps at most half a line wide.
constexpr int32_t kTabItem = 9;
constexpr int32_t kObjectItem = 2;
// Input fields beside which the input method is held.
constexpr uint16_t kFirstHeldField = 50;
// Both ends count: kinds 50, 51 and 52 hold the input method, 53 does not.
constexpr uint16_t kLastHeldField = 52;

}  // namespace

// ---- placing ----

int32_t CEditCaret::PlaceCaret(int32_t mode) {
    state2_ |= caret_state2::kPlacing;
    // Must run before the kind is looked at: it may move the caret to the body text or to another
    // line, and the branches below read position_ and layoutKey_ as it leaves them.
    SyncPosition();
    int32_t result = 0;
    try {
        CEditBracket work(&root_);
        CParaCursor& cursor = GetCursor();
        if (kind_ == caret_kind::kRuledLine) {
            // Starting and wanted line are the same here, so the caret stays on its line if that
            // is usable and otherwise goes to one the search finds. If the seek fails, the result
            // stays 0.
            const int32_t line = FindUsablePara(position_.Line, position_.Line, false);
            if (cursor.SeekPara(line) == line) {
                result = mode_ == caret_mode::kRuledLine
                             ? PlaceRuledCursor(position_.Item, position_.ColumnHalf, position_.LineHalf, mode)
                             : PlaceOnLine(position_.Item, mode, true);
            }
        } else if (kind_ == caret_kind::kNone) {
            // A caret of this kind stands on no line; its page point is all there is to place it
            // by, and the controller site does it.
            result = root_.ControllerSite().PlaceAtPoint(point_.X, point_.Y);
        } else if (kind_ == caret_kind::kText) {
            if ((state2_ & caret_state2::kFreePosition) != 0) {
                // A free position is kept as a page point, while PlaceAtLine takes box-local
                // coordinates, so the point is converted with the caret's present page and box.
                const CALayoutPoint local = PageToLocalPoint(point_.X, point_.Y);
                if (cursor.SeekPara(position_.Line) == position_.Line) {
                    result = PlaceAtLine(&local, position_.Item, 0, 0, mode, 0);
                }
            } else {
                const bool keep = KeepItemPosition();
                // The character index decides the line, with the old line passed along as a second
                // argument, unless KeepItemPosition says that line and item still hold.
                const int32_t sought = keep ? position_.Line : cursor.GetTable().FindPara(position_.CharIndex, position_.Line);
                const int32_t reached = FindUsablePara(position_.Line, std::max(sought, 0), false);
                if (cursor.SeekPara(reached) == reached) {
                    int32_t item = 0;
                    if (reached != sought) {
                        // The caret's own line cannot be used, so its item means nothing on the
                        // substitute. The remembered x picks the item; an x of 0 gives the first
                        // one.
                        item = rememberedX_ != 0 ? cursor.ClampLine(rememberedX_, 1) : 0;
                    } else if (keep) {
                        item = position_.Item;
                    } else {
                        item = ItemAtCharIndex(position_.CharIndex);
                        if ((state2_ & caret_state2::kNoEndPosition) != 0) item = ClampItemToLine(item);
                    }
                    if (item == -1) item = sought > reached ? 0 : cursor.GetLastLineIndex();
                    result = PlaceOnLine(item, mode, (state_ & caret_state::kQuietPlacement) != 0);
                }
            }
        }
    } catch (const plat::CException&) {
        // A rule left in force after a failure would restrict the next placement, and kPlacing
        // would claim that this one is still running.
        ruleWord_ = 0;
        state2_ &= ~caret_state2::kPlacing;
        throw;
    }
    state2_ &= ~caret_state2::kPlacing;
    return result;
}

// Turns a wanted item into one the caret can stop on, then places it there. The cursor must
// already be on the target line. With keepX the remembered x survives, as vertical moves need.
int32_t CEditCaret::PlaceOnLine(int32_t item, int32_t mode, bool keepX) {
    CParaCursor& cursor = GetCursor();
    int32_t atEnd = 0;
    int32_t element = cursor.FirstStopElement(item, atEnd);
    if (atEnd != 0) {
        // The item offers a stop only at its end, so a neighbour that is not skippable is looked
        // for and its first stop element is read anew.
        item = FindCaretItem(item);
        element = cursor.FirstStopElement(item, atEnd);
    }
    if (cursor.IsCaretStop(item, element) == 0) item = NearestStopItem(item);
    // The remembered x is measured only after a successful placement: a refused one leaves it
    // alone, and NearestStopItem above still needs the old value.
    if (PlaceAtLine(nullptr, item, 0, 0, mode, 0) == 0) return 0;
    if (!keepX) {
        CALayoutPoint origin;
        if (cursor.GetLineOrigin(item, origin, false) != 0) {
            rememberedX_ = RememberedX(origin.X, cursor.GetLineSize(item).Width);
        }
    }
    return 1;
}

// Places on the half-cell grid. No stop is searched for here, since the callers pass a cell of the
// line, and the remembered x becomes the x of the half cell itself.
int32_t CEditCaret::PlaceRuledCursor(int32_t item, int32_t columnHalf, int32_t lineHalf, int32_t mode) {
    if (PlaceAtLine(nullptr, item, columnHalf, lineHalf, mode, 0) == 0) return 0;
    CALayoutPoint origin;
    if (GetCursor().GetHalfLineOrigin(item, columnHalf, lineHalf, origin) != 0) rememberedX_ = origin.X;
    return 1;
}

// The last step shared by line, free and ruled placements: check the target, store the position,
// work out size and page point, then show. It reads the line from the cursor, so callers must seek
// first. A point is given only for a free position; otherwise the item's origin is used.
int32_t CEditCaret::PlaceAtLine(const CALayoutPoint* point, int32_t item, int32_t columnHalf, int32_t lineHalf,
                                int32_t mode, int32_t flag) {
    CParaCursor& cursor = GetCursor();
    CEditLayoutState& layout = root_.GetLayoutState();
    IEditViewSite& view = root_.ViewSite();
    const bool editPending = (state_ & caret_state::kEditPending) != 0;
    const bool frozen = (state_ & caret_state::kFrozen) != 0;
    if ((state_ & caret_state::kSheetRefresh) != 0 || (mode == kPlaceAgain && !frozen)) view.RefreshSheetCaret();

    // The target: the line's page and key, refused as the rule and the controller say.
    const int32_t line = cursor.GetCurrentPara();
    const CALayoutKey key = cursor.GetParaLayoutKey(line);
    CTextAccess& access = cursor.GetTextAccess();
    int32_t page = cursor.GetParaPage(line);
    // For a line in a header or footer box the caret keeps the page it is on instead of the page
    // the cursor reports for the line.
    if (key.Kind != 0 && access.GetBoxClass(key, page) == layout_kind::kHeaderFooter) page = position_.Page;
    // Both refusals come before position_ is written, so a refused caret keeps its old place.
    if (!CheckTarget(line, item, page, point)) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    const bool pageChanged = page != position_.Page;
    if (pageChanged && !root_.ControllerSite().AcceptsPage(page)) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    UpdateSheetHint(page);
    // Has to come before the flags, the style and the input source are updated, because
    // UpdateFieldFlags and UpdatePresentStyle read the new position_.Item.
    SetCaretPosition(item, line, page, key, columnHalf, lineHalf, mode);

    // Size and origin in box-local units (x along the line, y across it).
    const bool draft = layout.IsDraftView();
    CParaTable& table = cursor.GetTable();
    CALayoutPoint size;
    CALayoutPoint origin;
    bool ruled = false;
    if (mode_ == caret_mode::kRuledLine) {
        // The second half of a column makes the cursor a full cell wide and the first a half cell;
        // for the line it is the other way round, a half cell high when lineHalf is set.
        size = {columnHalf != 0 ? kCaretFullCell : kCaretHalfCell, lineHalf != 0 ? kCaretHalfCell : kCaretFullCell};
        static_cast<void>(cursor.GetHalfLineOrigin(item, columnHalf, lineHalf, origin));
        ruled = true;
    } else if (!draft && cursor.IsLineFlagged400(item) != 0) {
        size = {kCaretHalfCell, kCaretFullCell};
        static_cast<void>(cursor.GetLineOrigin(item, origin, false));
        // Moves to the middle of the row's width, rounded up: a width word of 5 adds 3. The shared
        // step for ruled carets below then goes back by half the caret's width.
        origin.X += (cursor.GetRowWord0(item) + 1) / 2;
        origin.Y = access.GetParaOffset(cursor.GetAreaLayout(), line);
        ruled = true;
    } else if (point != nullptr) {
        const int32_t advance = table.GetParaExtent(line, draft);
        // Without an item to measure, the caret is as tall as the line and half as wide: an extent
        // of 240 gives 120 by 240.
        size = {advance / 2, advance};
        origin = *point;
    } else {
        const CParaItemSize itemSize = cursor.GetLineSize(item);
        size = {itemSize.Width, itemSize.Thickness};
        static_cast<void>(cursor.GetLineOrigin(item, origin, false));
        CParaSpanRecord span;
        const int32_t lineHeight =
            table.GetSpanRecord(line, span) != 0 && cursor.GetAreaLayout() != nullptr
                ? cursor.GetAreaLayout()->Lines().GetLineHeightOrDefault(line)
                : itemSize.Thickness;
        // Moves from the item's origin to the lower edge of the line, or of the item in the draft
        // view. The shown point is later raised again by the caret's height.
        origin.Y += draft ? itemSize.Thickness : lineHeight;
    }

    if (!editPending) UpdateFieldFlags();
    if (kind_ == caret_kind::kText && (state_ & caret_state::kKeepPresentStyle) == 0) UpdatePresentStyle();
    // A frozen caret or a sheet refresh is no real change of place for typing, so the input source
    // is not reloaded then.
    if (kind_ == caret_kind::kText && inputSource_ != nullptr &&
        (state_ & (caret_state::kFrozen | caret_state::kSheetRefresh)) == 0) {
        inputSource_->ReloadFromCaret();
    }

    if (ruled) {
        // For the ruled cases the origin is the caret's middle. This turns it into the lower left
        // corner, with halves rounded up: a size of 5 moves it by 3.
        origin.Y += (size.Y + 1) / 2;
        origin.X -= (size.X + 1) / 2;
    } else {
        if (draft) {
            const int32_t kindWord = cursor.GetLineKind(item);
            if (kindWord == kTabItem || kindWord == kObjectItem) {
                // An extent of 241 limits such an item to 121. Narrower items keep their width.
                size.X = std::min(size.X, (table.GetParaExtent(line, true) + 1) / 2);
            }
            size.Y = table.GetParaExtent(line, true);
        }
        // The thick width replaces whatever was measured. Shape 1 asks for it in both views, shape
        // 2 only outside the draft view.
        if ((state2_ & caret_state2::kThickCaret) != 0 || shape_ == 1 || (shape_ == 2 && !draft)) {
            size.X = kThickCaretWidth;
        }
    }

    const bool vertical = !draft && key.Kind != 0 && access.IsVerticalAt(key, page, false) != 0;
    // Sizes were measured along and across the line. In vertical writing the line runs down the
    // page, so the two change places before they are used as page sizes.
    if (vertical) std::swap(size.X, size.Y);
    // point_ holds the caret's lower edge in horizontal writing, while the pane caret is given the
    // upper one in shown. GetCaretPoint subtracts the same height when it answers from point_.
    point_ = access.LocalToPage(page, key, origin.X, origin.Y, false);
    CALayoutPoint shown = point_;
    if (!vertical) shown.Y -= size.Y;

    // The area to keep in view: the caret across the whole line.
    const int32_t lineExtent = table.GetParaExtent(line, draft);
    CALayoutRect area;
    if (vertical) {
        area = {point_.X, point_.Y, point_.X + lineExtent, point_.Y + size.Y};
    } else {
        // The area starts at the top of the line and not at the caret's top, so that beside a tall
        // item the whole line is scrolled into view even if the caret is small.
        const CALayoutPoint lineTop = access.LocalToPage(page, key, origin.X, table.GetSpanOffset(line, draft), false);
        area = {point_.X, lineTop.Y, point_.X + size.X, lineTop.Y + lineExtent};
    }
    const int32_t result = ShowAtPoint(shown, size, area, page, mode, flag != 0);
    // Drawn after the caret is shown. For mode 2 ModeFeedback returns at once.
    ModeFeedback(mode, flag);
    return result;
}

// Records a position without showing the caret. If the line cannot be reached, position_ is
// untouched. The stale bit is cleared so that SyncPosition does not work on the values just set.
int32_t CEditCaret::SetItemAndLine(int32_t item, int32_t line) {
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(line) != line) return 0;
    position_.Line = line;
    position_.Item = item;
    position_.Element = cursor.GetLineItemCount(item);
    // In the rectangle unit's mode the character index is left as it was.
    if (mode_ != caret_mode::kRectangleUnit) position_.CharIndex = cursor.GetPosInLine(item, position_.Element, false);
    state2_ &= ~caret_state2::kStale;
    return 1;
}

// Splits a grid coordinate into item and half cell. The coordinate is passed by value, so a caller
// may hand in the same variable for coordinate and item, as MoveToWithin does.
void CEditCaret::SplitHalfCell(int32_t coordinate, int32_t& item, int32_t& half) {
    const HalfCell cell = SplitHalfCellCoordinate(coordinate);
    item = cell.Item;
    half = cell.Half;
    // In this column unit the half does not follow the coordinate: the caret keeps the half it
    // has, with a negative one counted as 0.
    const bool columnUnit2 = (state_ & caret_state::kKeisenColumnUnit) == 0x20;
    if (columnUnit2) {
        const int32_t kept = position_.ColumnHalf < 0 ? 0 : position_.ColumnHalf;
        // Keeping the second half can push the cell past the limit. Item 4 gives 2 * 4 + 2 = 10;
        // with a last index of 9 the item drops to 3 and the half stays 1.
        if (kept == 1 && (state_ & caret_state::kKeisenKind34) == 0 && cell.Half != 1 &&
            2 * item + 2 > GetCursor().GetLastLineIndex()) {
            --item;
        }
        half = kept;
    }
}

// ---- position bookkeeping ----

bool CEditCaret::KeepItemPosition() {
    // True means that line and item are used as they stand; false means the caller derives them
    // from the character index. An index of -1 leaves nothing to derive from.
    if (position_.CharIndex == -1 || (state2_ & caret_state2::kKeisenItem) != 0) return true;
    if ((state2_ & caret_state2::kNoEndPosition) == 0) return false;
    CParaCursor& cursor = GetCursor();
    if (ParaStatus(position_.Line, position_.Line) != 1 || cursor.SeekPara(position_.Line) != position_.Line) {
        return false;
    }
    // The stored item counts only while it still gives the stored index; after a change in the
    // text it may not, and then the index decides.
    if (cursor.GetPosInLine(position_.Item, position_.Element, false) != position_.CharIndex) return false;
    // Besides answering, this writes the clamped item back to position_, and the caller reads it
    // from there.
    position_.Item = ClampItemToLine(position_.Item);
    return true;
}

// Looks only on the cursor's current line, so the caller seeks first. Callers also have to expect
// a negative result when no item fits.
int32_t CEditCaret::ItemAtCharIndex(int32_t index) { return GetCursor().CaretItemAt(index); }

// Two sorts of item give the caret no place of their own: one flagged as item-only, and a
// continued one that has no items.
bool CEditCaret::IsItemSkippable(int32_t item) {
    CParaCursor& cursor = GetCursor();
    return cursor.IsItemOnlyLine(item) != 0 || (cursor.IsLineContinued(item) != 0 && cursor.LineHasItems(item) == 0);
}

// Searches forward from the item, then backward from the line's last one. With last item 5 and
// items 4 and 5 skippable, a search from 4 ends at 3. The backward walk stops at 0 even if that
// item is skippable too.
int32_t CEditCaret::FindCaretItem(int32_t item) {
    const int32_t last = GetCursor().GetLastLineIndex();
    int32_t i = std::max(item, 0);
    while (i <= last && IsItemSkippable(i)) ++i;
    if (i <= last) return i;
    i = last;
    while (i > 0 && IsItemSkippable(i)) --i;
    return i;
}

// Limits upward only: a negative item passes through unchanged, so -1 keeps its meaning of not
// found. On a line without a last item the limit is 0.
int32_t CEditCaret::ClampItemToLine(int32_t item) {
    return std::min(item, std::max(GetCursor().GetLastLine(false), 0));
}

// Chooses the side by the remembered x: an item left of it sends the caret forward, otherwise
// backward. If the preferred side has no stop the other is tried, and the result never exceeds the
// line's last index.
int32_t CEditCaret::NearestStopItem(int32_t item) {
    CParaCursor& cursor = GetCursor();
    CALayoutPoint origin;
    const bool forward = cursor.GetLineOrigin(item, origin, false) != 0 && origin.X < rememberedX_;
    const int32_t next = cursor.NextCaretStopLine(item, 0) + 1;
    const int32_t prev = cursor.PrevCaretStopLine(item, 0);
    if (forward && next <= cursor.GetLastLineIndex()) return next;
    if (prev >= 0) return prev;
    return std::min(next, cursor.GetLastLineIndex());
}

// Only answers and changes no part of the position; PlaceAtLine reports the refusal. The box has
// to fit its parent, the kept line or item must not change, and in four modes the controller also
// judges the point.
bool CEditCaret::CheckTarget(int32_t line, int32_t item, int32_t page, const CALayoutPoint* point) {
    CParaCursor& cursor = GetCursor();
    const CALayoutKey key = cursor.GetParaLayoutKey(line);
    if (key.Kind != 0 && cursor.GetTextAccess().BoxFitsInParent(key, page) == 0) return false;
    if ((ruleWord_ & caret_rule::kKeepLine) != 0 && line != position_.Line) return false;
    if ((ruleWord_ & caret_rule::kKeepItem) != 0 && item != position_.Item) return false;
    if (mode_ == caret_mode::kFrameUnit1 || mode_ == caret_mode::kFrameUnit2 || mode_ == caret_mode::kZoomFrame || mode_ == caret_mode::kRectangleUnit) {
        CALayoutPoint target = point != nullptr ? *point : CALayoutPoint{};
        if (point == nullptr) static_cast<void>(cursor.GetLineOrigin(item, target, false));
        // A direction held by the rule is judged by the caret's present coordinate and not by the
        // new item's.
        if ((ruleWord_ & caret_rule::kKeepLine) != 0) target.Y = point_.Y;
        if ((ruleWord_ & caret_rule::kKeepItem) != 0) target.X = point_.X;
        return root_.ControllerSite().AcceptsTargetPoint(page, target.X, target.Y);
    }
    return true;
}

void CEditCaret::SetCaretPosition(int32_t item, int32_t line, int32_t page, const CALayoutKey& key, int32_t columnHalf,
                                  int32_t lineHalf, int32_t mode) {
    // Comes before position_ is overwritten: UpdateAreaFlags compares the new box and page with
    // the old ones and stores the place that is being left.
    if (!(key == layoutKey_) || page != position_.Page) UpdateAreaFlags(key, page);
    TrackActiveTile();
    CParaCursor& cursor = GetCursor();
    static_cast<void>(cursor.SeekPara(line));
    int32_t atEnd = 0;
    const int32_t element = cursor.FirstStopElement(item, atEnd);
    position_.Line = line;
    position_.Page = page;
    position_.ColumnHalf = columnHalf;
    position_.LineHalf = lineHalf;
    position_.Item = item;
    position_.Element = element;
    // The ruled-line caret has no character index. If it later becomes a text caret, the -1 makes
    // KeepItemPosition hold on to line and item.
    position_.CharIndex = kind_ == caret_kind::kRuledLine ? -1 : cursor.GetPosInLine(item, element, true);
    if (kind_ == caret_kind::kText) {
        const bool hasEnd = cursor.GetTable().GetItemEnd(item, line) >= 0;
        // The mark survives only when the caret is placed again (mode 2) on an item without an
        // end. Otherwise it is cleared, and the next test sets it anew if a range exists and the
        // item has no end.
        if (hasEnd || mode != kPlaceAgain) {
            state2_ &= ~caret_state2::kNoEndPosition;
        }
        if (!hasEnd && HasRange()) state2_ |= caret_state2::kNoEndPosition;
        const int32_t kindWord = cursor.GetLineKind(item);
        if (cursor.IsKeisenPara() != 0 && (kindWord == 11 || kindWord == 12)) {
            // With this bit KeepItemPosition keeps the item and does not look it up by character
            // index.
            state2_ |= caret_state2::kKeisenItem;
        } else {
            state2_ &= ~caret_state2::kKeisenItem;
        }
    }
    if (key.Kind != 0) static_cast<void>(cursor.GetTextAccess().BindViewAnchor(key, page));
}

// Carries the caret over into another box: status flags, area class and the frames to redraw. It
// sets layoutKey_ but not position_.Page, which the caller writes afterwards.
void CEditCaret::UpdateAreaFlags(const CALayoutKey& key, int32_t page) {
    if (key == layoutKey_ && page == position_.Page) return;
    CVireonControl& control = GetControl();
    // The bit stays set until ShowAtPoint has run, so if several boxes are crossed before the
    // caret is shown, only the first place left is stored.
    if ((state2_ & caret_state2::kAreaChanged) == 0) StorePlace();
    placement_.FrameChange.NoteLeft();
    bool flag4 = false;
    bool flag5 = false;
    bool flag6 = false;
    int32_t areaClass = 7;
    switch (key.Kind) {
        case layout_kind::kBody: areaClass = 0; break;
        case layout_kind::kFootnote:
        case layout_kind::kFootnoteArea:
            areaClass = 1;
            flag4 = true;
            break;
        case layout_kind::kLayoutBoxFrame:
            areaClass = 0;
            flag5 = true;
            placement_.FrameChange.NoteEntered(key.Number);
            break;
        case layout_kind::kHeaderFooter: {
            flag6 = true;
            static constexpr int32_t kClassOfSubKind[] = {7, 3, 3, 6, 6, 4, 4, 5, 5};
            // The box number picks the class: 5 gives 4, while 0 or 9 lies outside the table's
            // range and gives 7.
            areaClass = key.Number >= 1 && key.Number <= 8 ? kClassOfSubKind[key.Number] : 7;
            break;
        }
        default: break;
    }
    SetStatusFlagTo(control, 4, flag4);
    SetStatusFlagTo(control, 5, flag5);
    SetStatusFlagTo(control, 6, flag6);
    // The frames keep no chains yet: a frame box is never chained.
    SetStatusFlagTo(control, 33, false);
    placement_.AreaClass = areaClass;
    root_.ViewSite().SetPaneCaretArea(areaClass);
    // A new page within the same box changes the flags but does not ask for a rebuilt status line.
    if (!(key == layoutKey_)) state2_ |= caret_state2::kAreaChanged;
    layoutKey_ = key;
}

// Sets the control's field flags for the item under the caret. Without a row the list stays empty
// and the flags are still computed and written, so those of the previous place do not linger.
void CEditCaret::UpdateFieldFlags() {
    CParaCursor& cursor = GetCursor();
    std::vector<CaretElementField> elements;
    CTextFieldAccess* fields = cursor.GetAreaLayout() != nullptr ? cursor.GetAreaLayout()->Table().FieldAccess() : nullptr;
    const CALineItem* row = cursor.GetTable().GetRow(position_.Item, cursor.GetCurrentPara(), false);
    if (fields != nullptr && row != nullptr && row->Pos >= 0) {
        const uint16_t kind = fields->GetFieldKind(row->Pos);
        // The reader's 0xFFFF is turned into kind 0 before the flags are computed.
        elements.push_back({kind == 0xFFFF ? 0 : static_cast<int32_t>(kind), false});
    }
    FieldStatusFlag flags[kFieldStatusFlagCount];
    ComputeFieldStatusFlags(elements, flags);
    CVireonControl& control = GetControl();
    for (const FieldStatusFlag& flag : flags) SetStatusFlagTo(control, flag.Flag, flag.Set);
    UpdateRuledPositionFlag();
}

// Reads the character style at the caret. State 1 means a record was read. With state 0
// presentStyle_ still holds the earlier record, so readers have to look at the state as well.
void CEditCaret::UpdatePresentStyle() {
    const CTextAttrRecord old = presentStyle_;
    const int32_t oldState = presentStyleState_;
    presentStyleState_ = 0;
    CParaCursor& cursor = GetCursor();
    const CALineItem* row = cursor.GetTable().GetRow(position_.Item, cursor.GetCurrentPara(), false);
    // A tag the document does not know takes no style: it is reported by its text instead.
    if (row != nullptr && row->Pos >= 0 && !layout_code::EndsLine(row->Code) && cursor.TestLineEnd(position_.Item) != 0 &&
        UnknownTagKindAt(row->Pos) == 0) {
        CTextStore* store = cursor.GetAreaLayout() != nullptr ? cursor.GetAreaLayout()->Table().TextStore() : nullptr;
        CTextAttrRecord record{};
        if (store != nullptr && store->GetCharAttr(row->Pos, record)) {
            presentStyle_ = record;
            presentStyleState_ = 1;
        }
    }
    // The old record and the old state go along so that the report can compare them with the new
    // ones.
    ReportStyleChange(old, oldState);
}

// ---- the line the caret may stand on ----

int32_t CEditCaret::ParaStatus(int32_t from, int32_t m) {
    // Three answers steer the line searches: 1 is a line the caret may enter, 0 one that is passed
    // over, and -1 a skipped or forbidden one, at which NextUsablePara stops.
    if (m < 0) return 0;
    CParaTable& table = GetCursor().GetTable();
    if (table.IsSkipped(m) != 0) return -1;
    if (table.IsShown(m, root_.GetLayoutState().IsDraftView()) == 0) return 0;
    return RuleAllowsPath(from, m) != 0 ? 1 : -1;
}

// Tells whether the movement rule lets the caret go from one line to another. A negative or
// skipped target is refused even without a rule; staying on the same line breaks none.
int CEditCaret::RuleAllowsPath(int32_t from, int32_t to) {
    CParaTable& table = GetCursor().GetTable();
    if (to < 0 || table.IsSkipped(to) != 0) return 0;
    if (from == to || ruleWord_ == 0) return 1;
    CAAreaLayout* area = GetCursor().GetAreaLayout();
    const bool draft = root_.GetLayoutState().IsDraftView();
    // Without an area layout each line measures 0, so the pitch rule finds no difference.
    const auto pitchOf = [&](int32_t n) { return area != nullptr ? area->Lines().GetDoublePitch(n) : 0; };
    const auto advanceOf = [&](int32_t n) { return area != nullptr ? area->Lines().GetLineAdvanceOrDefault(n) : 0; };
    const int32_t step = to > from ? 1 : -1;
    // Tests the lines between as well as the target, in either direction: from 3 to 6 it looks at
    // 4, 5 and 6, so a forbidden line cannot be jumped over.
    for (int32_t n = from + step; n != to + step; n += step) {
        if ((ruleWord_ & caret_rule::kSamePitch) != 0 && (pitchOf(n) != pitchOf(from) || advanceOf(n) != advanceOf(from))) {
            return 0;
        }
        if ((ruleWord_ & caret_rule::kShownOnly) != 0 && table.IsShown(n, draft) == 0) return 0;
        if ((ruleWord_ & caret_rule::kNoHiddenLines) != 0 && table.TestParaBit3(n) != 0) return 0;
    }
    return 1;
}

// Finds a line the caret may enter, starting at n and judging each candidate by the rule from the
// line the caret comes from. Callers test the result by seeking to it or for a negative value.
int32_t CEditCaret::FindUsablePara(int32_t from, int32_t n, bool forwardFirst) {
    // The text is laid out to line n (to its end when n lies beyond it), and further only as far
    // as the walk up reaches.
    CParaTable& table = GetCursor().GetTable();
    // Must run before the last index is read for the call below, since laying out further lines
    // can raise that index.
    static_cast<void>(table.EnsurePara(n));
    return FindUsableLine(
        from, n, forwardFirst, table.GetLastParaIndex(), [&table](int32_t m) { return table.EnsurePara(m) != 0; },
        [this, from](int32_t m) { return ParaStatus(from, m); });
}

// ---- re-deriving a stale position ----

void CEditCaret::SyncPosition() {
    CParaCursor& cursor = GetCursor();
    CEditLayoutState& layout = root_.GetLayoutState();
    CTextAccess& access = cursor.GetTextAccess();
    const uint16_t text = position_.TextId;
    const bool draft = layout.IsDraftView();
    bool reset = false;
    if (text != CTextPos::kBodyText) {
        // The caret's text can no longer hold it: it has no id or is gone, or the current view
        // cannot show it. The draft view accepts text 1 besides the body text, the page view needs
        // an area layout.
        reset = text == 0xFFFF || access.HasText(text) == 0 || (draft && text != 1) ||
                (!draft && access.GetAreaLayout(text) == nullptr);
    }
    if (reset) {
        if (cursor.SelectText(CTextPos::kBodyText) == 0) return;
        // The place the caret had in the body text, else the first body line of its page or of
        // the nearest earlier page that has one.
        int32_t line = -1;
        const CPlaceRecord* body = FindPlace(TextClassOf(CALayoutKey{layout_kind::kBody}));
        // The remembered line counts only if it can still be reached; otherwise the pages are
        // searched backward from the caret's present page.
        if (body != nullptr && cursor.SeekPara(body->line) == body->line) line = body->line;
        for (int32_t page = position_.Page; page >= 0 && line < 0; --page) line = access.GetPageFirstPara(page);
        position_.Clear();
        position_.Line = std::max(line, 0);
        // The index is unknown after the change of text, and -1 makes PlaceCaret use the line and
        // item just set.
        position_.CharIndex = -1;
        const CALayoutKey key = cursor.GetParaLayoutKey(position_.Line);
        position_.Page = std::max(cursor.GetParaPage(position_.Line), 0);
        layoutKey_ = key;
        // ShowAtPoint rebuilds the status line and ruler marks for the body text when it finds
        // this bit.
        state2_ |= caret_state2::kAreaChanged;
        state2_ &= ~caret_state2::kStale;
        return;
    }
    if ((state2_ & caret_state2::kStale) == 0) return;
    state2_ &= ~caret_state2::kStale;
    // A caret that stands at a page point has no line to derive anew.
    if (kind_ == caret_kind::kNone) return;
    if (cursor.SelectText(text) == 0) return;
    int32_t line = position_.Line;
    while (line > 0 && cursor.GetTable().IsSkipped(line) != 0) --line;
    position_.Line = line;
    const CALayoutKey key = cursor.GetParaLayoutKey(line);
    int32_t page = cursor.GetParaPage(line);
    if (key.Kind != 0 && access.GetBoxClass(key, page) == layout_kind::kHeaderFooter) page = position_.Page;
    if (key == layoutKey_ && page == position_.Page) return;
    // Into the line's box: the area flags follow and the place in the area left is kept.
    UpdateAreaFlags(key, page);
    // Set only now, because UpdateAreaFlags needs the old page to notice the change and to store
    // the place left. A negative page leaves the old one.
    if (page >= 0) position_.Page = page;
}

// ---- points ----

int CEditCaret::GetCaretPoint(CALayoutPoint& out, int32_t type, bool draft) {
    if (kind_ == caret_kind::kNone) {
        out = point_;
        return 1;
    }
    CParaCursor& cursor = GetCursor();
    const bool vertical = !draft && layoutKey_.Kind != 0 &&
                          cursor.GetTextAccess().IsVerticalAt(layoutKey_, position_.Page, false) != 0;
    // Answers from the last shown caret without measuring. That holds only if the pane caret was
    // made in the size stored in LastSize and the caller asks about the view that is in use.
    if (type == 1 && (state2_ & caret_state2::kRemakeOnFocus) == 0 && draft == root_.GetLayoutState().IsDraftView()) {
        out = point_;
        if (vertical) {
            out.X += placement_.LastSize.X;
        } else {
            out.Y -= placement_.LastSize.Y;
        }
        return 1;
    }
    if (cursor.SeekPara(position_.Line) != position_.Line) return 0;
    CALayoutPoint origin;
    const bool halfCell = mode_ == caret_mode::kRuledLine && kind_ == caret_kind::kRuledLine;
    const int found = halfCell ? cursor.GetHalfLineOrigin(position_.Item, position_.ColumnHalf, position_.LineHalf, origin)
                               : cursor.GetLineOrigin(position_.Item, origin, false);
    // On failure out is left unwritten, so callers have to test the result.
    if (found == 0) return 0;
    // Moves the point across the line by the item's thickness: for type 2 in both directions of
    // writing, for type 3 in vertical writing only.
    if (type == 2 || (type == 3 && vertical)) origin.Y += cursor.GetLineSize(position_.Item).Thickness;
    // The draft view's result stays in local coordinates; otherwise it is a point on the caret's
    // page.
    out = draft ? origin : cursor.GetTextAccess().LocalToPage(position_.Page, layoutKey_, origin.X, origin.Y, false);
    return 1;
}

// Uses the box and page the caret has now, so a stale position must be synchronised first, as
// PlaceCaret does.
CALayoutPoint CEditCaret::PageToLocalPoint(int32_t x, int32_t y) {
    return GetCursor().GetTextAccess().PageToLocal(position_.Page, layoutKey_, x, y, false);
}

// ---- showing ----

int32_t CEditCaret::ShowAtPoint(const CALayoutPoint& origin, const CALayoutPoint& size, const CALayoutRect& area,
                                int32_t page, int32_t mode, bool flag) {
    IEditViewSite& view = root_.ViewSite();
    constexpr uint32_t kRemake = caret_state2::kAreaChanged | caret_state2::kRemakeOnFocus | caret_state2::kRemakePaneCaret;
    bool remade = false;
    // The pane caret has a fixed size once made, so a new size, a new area or a pending request
    // means making it again.
    if ((state2_ & kRemake) != 0 || !(size.X == placement_.LastSize.X && size.Y == placement_.LastSize.Y)) {
        if (HasFocus()) {
            view.HidePaneCaret();
            view.MakePaneCaret(size.X, size.Y);
            placement_.LastSize = size;
            state2_ &= ~(caret_state2::kRemakeOnFocus | caret_state2::kRemakePaneCaret);
            remade = true;
        } else {
            // Without focus no pane caret is made. LastSize keeps the old size, and this bit both
            // requests the remake later and stops GetCaretPoint from using that size.
            state2_ |= caret_state2::kRemakeOnFocus;
        }
    }
    view.MovePaneCaret(page, origin.X, origin.Y);

    if ((state2_ & caret_state2::kAreaChanged) != 0) {
        RebuildStatusLine();
        RefreshRulerMarks();
    }
    // The flag overrides the request to leave the status line alone.
    if ((state_ & caret_state::kKeepStatusLine) == 0 || flag) {
        UpdateStatusLine();
        MoveRulerMarks(mode);
    }

    const int32_t hint = static_cast<int32_t>((state_ & caret_state::kDirectionHint) >> 13);
    state2_ &= ~caret_state2::kAreaReread;
    // Scrolling is left out if the placement forbids it, as the scroll moves do after moving the
    // view, or if direction hint 3 is set while the window has no focus.
    if (!(hint == 3 && !HasFocus()) && (state2_ & caret_state2::kNoScroll) == 0) {
        view.ScrollIntoView(page, area, hint, (state2_ & caret_state2::kScrollWithOther) != 0);
    }

    // Making the pane caret anew hid the old one, so it is shown again; a caret that was only
    // moved needs no such call.
    if (remade) ShowCaret();
    if ((state_ & caret_state::kEditPending) == 0) root_.RefreshViewFlags();
    state2_ &= ~caret_state2::kStale;
    FlushFrameRedraw();
    UpdateImeAtField();
    // Cleared at the end, because the remake test, the status line and the scroll above still read
    // these bits.
    state2_ &= ~(caret_state2::kAreaChanged | caret_state2::kScrollWithOther);
    return 1;
}

// Redraws the frames that UpdateAreaFlags noted as left or entered. It waits until the caret has
// been shown in its new place.
void CEditCaret::FlushFrameRedraw() {
    IEditViewSite& view = root_.ViewSite();
    placement_.FrameChange.Flush([&view](int32_t frame) { view.RedrawFrame(frame); });
}

// Holds the input method while the caret stands right after one of the held fields. It acts only
// in the control's function mode 1.
void CEditCaret::UpdateImeAtField() {
    if (GetControl().GetFunctionMode() != 1) return;
    CParaCursor& cursor = GetCursor();
    CAAreaLayout* area = cursor.GetAreaLayout();
    CTextFieldAccess* fields = area != nullptr ? area->Table().FieldAccess() : nullptr;
    const CALineItem* before =
        position_.Item > 0 ? cursor.GetTable().GetRow(position_.Item - 1, cursor.GetCurrentPara(), false) : nullptr;
    // The item before the caret decides. At item 0, or without a row or field access, the kind is
    // 0, which counts as not beside a field.
    const uint16_t kind = fields != nullptr && before != nullptr && before->Pos >= 0 ? fields->GetFieldKind(before->Pos) : 0;
    const bool besideField = kind >= kFirstHeldField && kind <= kLastHeldField;
    IEditViewSite& view = root_.ViewSite();
    // inputMethodFlag_ pairs the calls: moving between held fields does not hold twice, and the
    // state is restored only after it was held.
    if (besideField && inputMethodFlag_ == 0) {
        view.HoldImeState();
        inputMethodFlag_ = 1;
    } else if (!besideField && inputMethodFlag_ != 0) {
        view.RestoreImeState();
        inputMethodFlag_ = 0;
    }
}

// Tells the view which sheet the caret needs: in the draft view by whether the text is text 1,
// otherwise by the page's paper. An equal hint is not set again.
void CEditCaret::UpdateSheetHint(int32_t page) {
    IEditViewSite& view = root_.ViewSite();
    IEditViewSite::SheetHint hint;
    if (root_.GetLayoutState().IsDraftView()) {
        hint.first = position_.TextId == 1 ? 1 : 0;
    } else {
        hint.second = GetCursor().GetTextAccess().GetPaperOfPage(page);
    }
    IEditViewSite::SheetHint current;
    if (view.GetSheetHint(current) && current.first == hint.first && current.second == hint.second) return;
    static_cast<void>(view.SetSheetHint(hint));
}

void CEditCaret::RefreshRulerMarks() { root_.ViewSite().RefreshRulerMarks(); }

void CEditCaret::MoveRulerMarks(int32_t mode) {
    // Mode 2 puts the caret back where it already stands, so the marks need no move.
    if (mode != kPlaceAgain) root_.ViewSite().MoveRulerMarks();
}

}  // namespace vlk
