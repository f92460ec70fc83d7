// The caret's jumps: to a page, row and column, to a standard column, to another text of a page,
// to a page point and to a mark; the placement bracket around them and the jump-back record.

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/caret_modes.h"
#include "control/editing/decoration_slots.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/point_restriction.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/layout_paper_page.h"
#include "control/textstore/text_position_table.h"

namespace vlk {

namespace {

constexpr int32_t kJumpRangeEvent = 1;
constexpr int32_t kJumpRangeOpened = 1;
constexpr int32_t kJumpRangeClosed = 6;
constexpr int32_t kJumpControlRangeMode = 4;
constexpr int32_t kJumpControlFrameMode = 6;
constexpr int32_t kJumpPointSubMode = 3;
constexpr int32_t kJumpErrorNoBlock = 102;
constexpr int32_t kJumpErrorBadPage = 104;
// The footnote text (the first text of kind 1).
constexpr uint16_t kJumpFootnoteText = 1;
constexpr int32_t kJumpBodyType = 1;
constexpr int32_t kJumpFirstDecoration = 10;
// The draft view refuses types 10 to 19. In other views only 10 to 13 are looked up, as slots 0 to
// 3; 14 to 19 find no key and end in the same error.
constexpr int32_t kJumpLastDraftRefused = 19;
constexpr int32_t kJumpFootnoteType = 20;
constexpr int32_t kJumpSavedBracketColumn = 2;
constexpr int32_t kJumpRecordedColumn = 3;

// The first header or footer box of a decoration slot among the objects, depth first.
const CALayoutObject* FindDecoration(const CALayoutObjectList& list, int32_t slot) {
    // A slot covers two area numbers, and a box with either one matches. The search goes down
    // through children but not through attached objects, and the result stays owned by its list.
    for (const std::unique_ptr<CALayoutObject>& object : list) {
        if (object == nullptr) continue;
        const CALayoutKey& key = object->GetKey();
        if (key.Kind == layout_kind::kHeaderFooter &&
            (key.Number == kDecorationSlotAreas[slot][0] || key.Number == kDecorationSlotAreas[slot][1])) {
            return object.get();
        }
        if (object->HasChildren() != 0) {
            if (const CALayoutObject* found = FindDecoration(object->GetChildren(), slot)) return found;
        }
    }
    return nullptr;
}

}  // namespace

// ---- the placement bracket ----

bool CEditCaret::OpenPlacement(bool& openBefore) {
    // Returns false, with no range touched, when the control is in function mode 6 and the
    // controller is neither in stages 2 to 6 nor in sub mode 3. Callers turn that into their own
    // refusal and must not go on to move the caret.
    CVireonControl& control = GetControl();
    if (control.GetFunctionMode() == kJumpControlFrameMode) {
        IEditControllerSite& controller = root_.ControllerSite();
        const int32_t stage = controller.FrameStage();
        if (!((stage >= 2 && stage <= 6) || controller.FrameSubMode() == kJumpPointSubMode)) return false;
    }
    // In range mode a range is begun if none is current, and the event is fired only when
    // BeginRange succeeds. Outside it, a current range is dropped before the caret moves, except
    // in function mode 4.
    if (rangeMode_ != 0) {
        if (currentRange_ == nullptr && BeginRange(kRangeTypeDefault) != 0) {
            control.FireRangeStatusChanged(kJumpRangeEvent, kJumpRangeOpened);
        }
    } else if (HasRange() && currentRange_ != nullptr && control.GetFunctionMode() != kJumpControlRangeMode) {
        DropCurrentRange();
        control.FireRangeStatusChanged(kJumpRangeEvent, kJumpRangeClosed);
    }
    // Taken after the changes above, so ClosePlacement compares against the state the bracket set
    // up, not the one it met.
    openBefore = HasOpenRange();
    return true;
}

// Reports a range that was opened or closed between the two bracket calls. With flag 0 or in range
// mode it fires nothing.
void CEditCaret::ClosePlacement(int32_t flag, bool openBefore) {
    if (flag == 0 || rangeMode_ != 0) return;
    const bool open = HasOpenRange();
    if (open == openBefore) return;
    GetControl().FireRangeStatusChanged(kJumpRangeEvent, open ? kJumpRangeOpened : kJumpRangeClosed);
}

// All checks run before MoveToBox, so a refusal leaves the caret's position alone and only sets an
// error. JumpMark reads that error afterwards to tell a page that cannot be reached from a refused
// box.
int32_t CEditCaret::GoToPage(const CALayoutKey& key, int32_t page) {
    CTextAccess& access = GetCursor().GetTextAccess();
    if (page < 0 || access.PaginateTo(page) == 0) {
        SetError(kJumpErrorBadPage);
        return 0;
    }
    // The point restriction and the controller are asked only when the page changes; a jump within
    // the caret's own page skips both.
    if (page != position_.Page &&
        (!CPointRestriction::AcceptsPage(*this, page) || !root_.ControllerSite().AcceptsPage(page))) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    // An object that stands for the caret while the rectangle unit works keeps its place.
    if (kind_ == caret_kind::kNone && (state_ & caret_state::kRectangleActive) != 0) return 1;
    // A key of kind 0 names no box, so the box checks and the area lookup are skipped and the key
    // goes straight to MoveToBox.
    if (key.Kind != 0 && (!CPointRestriction::AcceptsBox(*this, key, page) || access.BoxFitsInParent(key, page) == 0)) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    const CAAreaLayout* area = key.Kind != 0 ? access.GetBoxAreaLayout(key, page) : nullptr;
    // Areas are compared by address with that of the caret's text. Leaving it for another is
    // refused while a range exists or the ruled cursor is tracking.
    if (area != nullptr && area != access.GetAreaLayout(position_.TextId) && (HasRange() || IsRuledCursorTracking())) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    if (MoveToBox(key, page) == 0) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    return 1;
}

// ---- the jump-back record ----

void CEditCaret::StoreJumpBack(std::unique_ptr<CJumpBackRecord> record) { SetJumpBackRecord(std::move(record)); }

// When no record can be taken, 0 is returned and the record stored earlier stays in place.
int32_t CEditCaret::SaveJumpBack() {
    std::unique_ptr<CJumpBackRecord> record = TakeJumpBack();
    if (record == nullptr) return 0;
    StoreJumpBack(std::move(record));
    return 1;
}

// ---- page, row and column ----

int32_t CEditCaret::Jump(int32_t page, int32_t row, int32_t column, const CJumpRecord& record) {
    // A negative page, row or column means "keep the caret's". Only the body text has
    // page-relative rows; in other texts the row is the paragraph index itself, and naming a page
    // is refused before the bracket opens.
    const bool body = position_.TextId == CTextPos::kBodyText;
    if (!body && page >= 0) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    bool openBefore = false;
    if (!OpenPlacement(openBefore)) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    // Taken before anything moves, so it holds the starting place, but stored only after success.
    // A failed jump thus leaves the earlier record usable.
    std::unique_ptr<CJumpBackRecord> back = TakeJumpBack();
    CParaCursor& cursor = GetCursor();
    CTextAccess& access = cursor.GetTextAccess();
    int32_t paragraph = position_.Line;
    int32_t targetPage = page >= 0 ? page : position_.Page;
    if (body) {
        // A page the layout does not reach is replaced by its last page (the page count is the
        // index of the last page the pagination reached).
        if (access.PaginateTo(targetPage) == 0) {
            targetPage = std::max(access.GetLayoutManager().GetPageCount(), 0);
        }
        // The default row is the caret's, counted from the first paragraph of its own page.
        const int32_t ownFirst = cursor.FirstParaOfPage(position_.Page);
        // With the caret in paragraph 42 and its page starting at 40, the default row is 2, which
        // is then looked up on the target page. A negative first paragraph counts as 0, and so
        // does a negative difference.
        const int32_t relative = row >= 0 ? row : std::max(position_.Line - std::max(ownFirst, 0), 0);
        paragraph = cursor.PageRelativeToAbsolute(relative, targetPage);
    } else if (row >= 0) {
        paragraph = row;
    }
    if (paragraph < 0) {
        SetError(caret_error::kPlacementRefused);
        ClosePlacement(0, openBefore);
        return 0;
    }
    if (record.noScroll == 0 && body) static_cast<void>(access.PaginateTo(targetPage));
    // The scope object lives until the function returns, so it covers whichever of the moves below
    // is taken.
    const CNoScrollScope noScroll(*this, record.noScroll != 0);
    // The caret's own column is reused only when the paragraph stays the same; for another
    // paragraph -1 leaves the choice to MoveTo.
    int32_t target = column >= 0 ? column : (paragraph == position_.Line ? position_.Item : -1);
    int32_t result = 0;
    // A column kind other than 0 hands the move to JumpColumn, and the columnMode and wrap
    // settings are not looked at.
    if (record.columnKind != 0) {
        result = JumpColumn(target, paragraph, record.columnKind) >= 0 ? 1 : 0;
    } else {
        // In column mode 1, a positive column that has no element in the paragraph becomes -1
        // instead of being passed on.
        if (record.columnMode == 1 && target > 0 && cursor.ColumnToElement(target, paragraph) < 0) target = -1;
        // Wrapping sends a column past the paragraph's last index to column 0 of the next usable
        // paragraph, such as column 12 where the last index is 9. If NextUsablePara gives the same
        // paragraph back, the column stays as it was.
        if (record.wrap != 0 && target >= 0 && cursor.SeekPara(paragraph) == paragraph &&
            target > cursor.GetLastLineIndex()) {
            const int32_t next = NextUsablePara(paragraph);
            if (next != paragraph) {
                paragraph = next;
                target = 0;
            }
        }
        result = MoveTo(target, paragraph, -1, -1, 0, 1);
    }
    if (result != 0) StoreJumpBack(std::move(back));
    ClosePlacement(0, openBefore);
    return result;
}

// Returns the column on success and -1 on failure, which is why Jump tests for >= 0: column 0 is a
// valid result.
int32_t CEditCaret::JumpColumn(int32_t column, int32_t paragraph, int32_t kind) {
    int32_t line = column;
    if (line < 0 || GetCursor().ColumnToElement(line, paragraph) < 0) return -1;
    if (kind == kJumpRecordedColumn) {
        // This kind only notes the place in columnPlacement_ and does not move the caret; without
        // a record to fill it fails.
        if (columnPlacement_ == nullptr) return -1;
        columnPlacement_->filled = true;
        columnPlacement_->line = line;
        columnPlacement_->paragraph = paragraph;
        return line;
    }
    if (kind == kJumpSavedBracketColumn) {
        // The bracket object stays alive until the return, so the whole move runs inside it.
        CEditBracket work(&root_);
        return MoveTo(line, paragraph, -1, -1, 0, 1) != 0 ? line : -1;
    }
    return MoveTo(line, paragraph, -1, -1, 0, 1) != 0 ? line : -1;
}

// ---- another text of a page ----

int32_t CEditCaret::JumpText(int32_t type, int32_t page) {
    // Returns 1 when the caret moved or already stood in the wanted box. The refusals made here
    // beep and set an error, while a failure of GoToPage or MoveTo just returns 0.
    CVireonControl& control = GetControl();
    const auto refuse = [&](int32_t error) {
        control.Beep();
        SetError(error);
        return 0;
    };
    if (root_.IsDraftView() && type >= kJumpFirstDecoration && type <= kJumpLastDraftRefused) {
        return refuse(caret_error::kPlacementRefused);
    }
    const int32_t targetPage = page >= 0 ? page : position_.Page;
    CALayoutKey key;
    bool found = false;
    if (type == kJumpBodyType) {
        found = FindPageKey(CTextPos::kBodyText, targetPage, key) != 0;
    } else if (type == kJumpFootnoteType) {
        found = FindPageKey(kJumpFootnoteText, targetPage, key) != 0;
    } else if (type >= kJumpFirstDecoration && type < kJumpFirstDecoration + 4) {
        CALayoutManager& manager = GetCursor().GetTextAccess().GetLayoutManager();
        CALayoutPage* record = targetPage >= 0 ? manager.GetPage(targetPage) : nullptr;
        const int32_t slot = type - kJumpFirstDecoration;
        // A missing page record yields three null lists, so nothing is found. From each list only
        // the first matching box is considered; if it is not editable, the next list is tried.
        for (CALayoutObjectList* list : {record != nullptr ? &record->FirstList : nullptr,
                                         record != nullptr ? &record->MainList : nullptr,
                                         record != nullptr ? &record->LastList : nullptr}) {
            const CALayoutObject* box = list != nullptr ? FindDecoration(*list, slot) : nullptr;
            if (box != nullptr && root_.ControllerSite().IsBoxEditable(box->GetKey().Kind, box->GetKey().Number)) {
                key = box->GetKey();
                found = true;
                break;
            }
        }
    }
    if (!found) return refuse(caret_error::kPlacementRefused);
    // This check precedes the range handling, so a jump to the box the caret is already in leaves
    // an existing range untouched.
    if (key == layoutKey_ && targetPage == position_.Page) return 1;
    if (mode_ == caret_mode::kRange && HasRange()) return refuse(caret_error::kMoveRefused);
    // From here on the range is given up, even if the move below fails; only range mode with an
    // existing range was refused above.
    if (rangeMode_ != 0) rangeMode_ = 0;
    static_cast<void>(CancelRange(kCancelListed, 0));
    std::unique_ptr<CJumpBackRecord> back = TakeJumpBack();
    if (GoToPage(key, targetPage) == 0) return 0;
    // A negative first paragraph is replaced by 0, and column -1 leaves the place within it to
    // MoveTo.
    const int32_t first = GetCursor().GetTextAccess().GetBoxFirstPara(key, targetPage);
    if (MoveTo(-1, std::max(first, 0), -1, -1, 0, 1) == 0) return 0;
    StoreJumpBack(std::move(back));
    return 1;
}

// ---- a page point ----

int32_t CEditCaret::JumpPosition(int32_t x, int32_t y, int32_t page) {
    // The page must be paginated before the point can be hit-tested. After that there are two
    // ways: a caret of kind kNone is placed by page coordinates without a bracket, any other caret
    // enters the box first and is then placed by box-local coordinates.
    const int32_t targetPage = page >= 0 ? page : position_.Page;
    CTextAccess& access = GetCursor().GetTextAccess();
    if (targetPage < 0 || access.PaginateTo(targetPage) == 0) {
        SetError(kJumpErrorBadPage);
        return 0;
    }
    CALayoutKey key;
    if (BoxKeyAtPoint(access, targetPage, x, y, key) == 0) {
        SetError(kJumpErrorNoBlock);
        return 0;
    }
    if (kind_ == caret_kind::kNone) {
        if (PlacePagePoint({x, y}, targetPage) != 0) return 1;
        if (mode_ == caret_mode::kFrameUnit2) SetError(caret_error::kMoveRefused);
        return 0;
    }
    bool openBefore = false;
    if (!OpenPlacement(openBefore)) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    int32_t result = 0;
    if (GoToPage(key, targetPage) != 0) {
        const CALayoutPoint local = access.PageToLocal(targetPage, key, x, y, false);
        result = PlaceAtPoint(local.X, local.Y, 0, 0);
    }
    ClosePlacement(0, openBefore);
    return result;
}

// ---- a mark ----

uint32_t CEditCaret::JumpMark(uint16_t number) {
    // Returns 0 after a completed jump and also when there is no table or no place for the number;
    // other outcomes have their own codes.
    const CTextPositionTable* table = MarkTable(false);
    int32_t storeId = TextMark::kNoStore;
    int32_t position = -1;
    if (table == nullptr || !table->GetMarkPlace(number, storeId, position)) return 0;
    if (storeId < 0 || position < 0) return kTargetUnreachable;
    const uint16_t textId = static_cast<uint16_t>(storeId);
    // In the draft view only the body and the footnote text are shown.
    if (root_.IsDraftView() && textId != CTextPos::kBodyText && textId != kJumpFootnoteText) return kTargetUnreachable;
    bool openBefore = false;
    if (!OpenPlacement(openBefore)) return kRefusedWithRange;
    // Only a mark in another text ends the range. Within the same text, range mode and the listed
    // ranges are left to the placement bracket.
    if (textId != position_.TextId) {
        if (mode_ == caret_mode::kRange && HasRange()) {
            ClosePlacement(0, openBefore);
            return kRefusedWithRange;
        }
        rangeMode_ = 0;
        static_cast<void>(CancelRange(kCancelListed, 0));
    }
    const int32_t page = position_.Page;
    std::unique_ptr<CJumpBackRecord> back = TakeJumpBack();
    uint32_t result = 0;
    // The mark is looked up with a separate cursor rather than the one from GetCursor().
    CParaCursor cursor(root_.GetLayoutState());
    CALayoutKey key;
    int32_t keyPage = -1;
    // The order matters: the text must be selected before the character is sought, and the
    // paragraph key is read only once the position is known not to lie before the paragraph's
    // start.
    const bool found = cursor.SelectText(textId) != 0 && cursor.SeekCharIndex(position) >= 0 &&
                       position >= cursor.GetParaStart() &&
                       cursor.GetParaKeyOf(cursor.GetCurrentPara(), key, keyPage) != 0;
    if (!found) {
        result = kTargetUnreachable;
    } else if (GoToPage(key, keyPage >= 0 ? keyPage : std::max(page, 0)) == 0) {
        result = GetError() == kJumpErrorBadPage ? kMarkRefused : kBlockNotSelectable;
    } else if (MoveToCharIndex(position, 0, 1) == 0) {
        result = kTargetUnreachable;
    }
    // A failed jump returns the caret through the record taken before it.
    const bool failed = result != 0;
    // Unlike in Jump and JumpText, the record is stored after a failure too, because JumpBack on
    // the next line needs it.
    StoreJumpBack(std::move(back));
    if (failed) static_cast<void>(JumpBack());
    ClosePlacement(0, openBefore);
    return result;
}

}  // namespace vlk
