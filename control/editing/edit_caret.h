#pragma once
// The caret of the edit root object: its position in a text, its page point and layout key, its
// state words, its kind (text caret, ruled-line cursor or none) and the caret mode that decides
// which mode object receives the keys and the mouse, which key table is loaded and which
// status flags of the control are set. The caret also keeps its memory of places (per kind of
// text, the jump-back record and the position saved with a document).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/member_table.h"
#include "control/core/shell/live_control.h"
#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_mode_object.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/textstore/text_attr_record.h"

namespace plat {
class IStream;
}

namespace kelto {
class CMacroArgs;
class CMacroValue;
}

namespace vlk {

class CEditPublic;
class CInputStyle;
class IKeisenCursorObject;
class CParaCursor;
class CTextFieldAccess;
class CTextPositionTable;
class CVireonControl;

// Bits of the caret's state word.
namespace caret_state {
inline constexpr uint32_t kHoldInputStyle = 0x01;     // the input style keeps its own size, ratios and font
inline constexpr uint32_t kBoundedColumn = 0x02;      // a field goes in only within the line's column bounds
inline constexpr uint32_t kInputReference = 0x0C;     // 0 previous character, 4 at caret, 8 none
inline constexpr uint32_t kKeisenColumnUnit = 0x30;   // 2 = unit 1, 1 = unit 2
inline constexpr uint32_t kKeisenLineUnit = 0xC0;     // same codes
inline constexpr uint32_t kMoveUnit = 0x300;          // 0 line, 1 paragraph, 2 page or box, 3 word
inline constexpr uint32_t kVisibleOff = 0x400;        // hidden through Visible = false (or mode 16)
inline constexpr uint32_t kDirectionHint = 0x6000;    // 1 vertical, 2 horizontal, 3 no scroll without focus
inline constexpr uint32_t kKeisenKind34 = 0x8000;     // ruled-line operation of kind 3 or 4
inline constexpr uint32_t kKeepPresentStyle = 0x10000;
inline constexpr uint32_t kKeepStatusLine = 0x20000;
inline constexpr uint32_t kEditPending = 0x40000;     // re-place after an edit
inline constexpr uint32_t kRefreshing = 0x80000;
inline constexpr uint32_t kPagesByPaper = 0x100000;   // point lookups count pages by paper
inline constexpr uint32_t kRectangleActive = 0x200000;
inline constexpr uint32_t kPlacementKind = 0xC00000;  // placement kind of the last placement (0-3)
inline constexpr uint32_t kFrozen = 0x1000000;        // Reposition neither hides nor shows
inline constexpr uint32_t kSavedFrozen = 0x2000000;
inline constexpr uint32_t kStopLineEdge = 0x4000000;
inline constexpr uint32_t kSheetRefresh = 0x8000000;
inline constexpr uint32_t kQuietPlacement = 0x10000000;
inline constexpr uint32_t kFreeMode = 0x20000000;
}  // namespace caret_state

// Bits of the caret's second state word.
namespace caret_state2 {
inline constexpr uint32_t kAreaReread = 0x01;
inline constexpr uint32_t kFreePosition = 0x02;       // at a page point that no character holds
inline constexpr uint32_t kStale = 0x04;              // recompute the position before use
inline constexpr uint32_t kKeptOnKindChange = 0x18;   // 0x08 and 0x10 survive a kind change
inline constexpr uint32_t kPlacing = 0x10;
inline constexpr uint32_t kAreaChanged = 0x20;        // status-line position slots to rebuild
inline constexpr uint32_t kNoEndPosition = 0x40;
inline constexpr uint32_t kKeisenItem = 0x80;
inline constexpr uint32_t kRemakeOnFocus = 0x100;
inline constexpr uint32_t kScrollWithOther = 0x400;
inline constexpr uint32_t kPointUnknown = 0x1000;     // set at construction
inline constexpr uint32_t kScaleSaved = 0x2000;       // scale the saved item on restore
inline constexpr uint32_t kExtraStop = 0x4000;
inline constexpr uint32_t kNoFeedback = 0x10000;
inline constexpr uint32_t kThickCaret = 0x20000;
inline constexpr uint32_t kNoScroll = 0x40000;         // placed without scrolling the view
inline constexpr uint32_t kPlacementDeferred = 0x80000;  // placed again where it stands when next handed out
inline constexpr uint32_t kPanesDeferred = 0x100000;      // the panes' status lines rebuilt once placed
inline constexpr uint32_t kRemakePaneCaret = 0x10000000;
}  // namespace caret_state2

// Caret errors (read by ICursor LastError).
namespace caret_error {
inline constexpr int32_t kPlacementRefused = 100;
inline constexpr int32_t kMoveRefused = 101;
inline constexpr int32_t kModeObjectFailed = 103;
inline constexpr int32_t kKeyTableFailed = 104;
}  // namespace caret_error

// Caret kinds.
namespace caret_kind {
inline constexpr int32_t kText = 0;
inline constexpr int32_t kRuledLine = 1;
inline constexpr int32_t kNone = 2;       // an object or a drag mark stands for the caret
inline constexpr int32_t kUnchosen = 3;   // at construction
}  // namespace caret_kind

// One record of the place memory: where the caret stood in a class of text.
struct CPlaceRecord {
    int32_t modeClass = 0;  // 0 text caret, 1 ruled-line cursor outside mode 2, 2 in mode 2
    int32_t item = 0;
    int32_t line = 0;
    int32_t textClass = 0;
};

// A snapshot of the caret that a jump back returns to.
struct CCaretSnapshot {
    int32_t kind = 0;  // 0 text caret, 1 ruled-line cursor outside mode 2, 2 in mode 2, 3 no caret
    CTextPos position;
    int32_t placement1 = 0;
    int32_t placement2 = 0;
};

// The jump-back record: the tile of the view that showed the caret (-1 none) and a snapshot of
// the caret.
struct CJumpBackRecord {
    int32_t tile = -1;
    CCaretSnapshot snapshot;
};

class CEditCaret final : public kelto::CAutomationObject<CEditCaret, CLiveControlDispatchPart<CEditCaret>>,
                         public IEditCaretLink {
public:
    // Starts on line 0 of the body text with caret kind 3 (none chosen) and caret mode 0;
    // clears status flags 4, 5 and 6 of the control. Links itself to the line tables of the
    // edit root's layout state for as long as it lives.
    explicit CEditCaret(CEditPublic& root);
    ~CEditCaret();

    // ---- Line table link ----
    // Before a line's items load in the caret's text (not while the area position is re-read or
    // the caret is being placed): the text's current mark goes to the caret's character index,
    // so that the layout keeps the caret's place.
    void PrepareItemLoad(CTextAccessor& text) override;
    // After a line was laid out anew: a caret with a character index takes the current mark's
    // place in its text as its index and is marked stale, to be placed again from there.
    void SyncAreaPosition() override;
    CEditCaret(const CEditCaret&) = delete;
    CEditCaret& operator=(const CEditCaret&) = delete;

    CEditPublic& GetRoot() const { return root_; }
    CVireonControl& GetControl() const;

    // ---- Caret core and function modes ----
    // The error code of the last refused operation (100-104), kept in the embedded cursor.
    void SetError(int32_t code);
    int32_t GetError() const;

    // The control window or the pane caret's pane has the focus.
    bool HasFocus() const;
    // With the focus: hide the pane caret; show it when the Visible-off bit is clear and the
    // caret is shown in the current caret mode for box class 0.
    void HideCaret();
    void ShowCaret();
    // Holds the caret hidden (Visible-off bit set, pane caret hidden) or lets it show again.
    void HoldHidden(bool hidden);

    // The caret's position and its fields.
    CTextPos& GetPosition() { return position_; }
    const CTextPos& GetPosition() const { return position_; }
    int32_t GetTextId() const { return position_.TextId; }
    int32_t GetParaIndex() const { return position_.Line; }
    int32_t GetLineInPara() const { return position_.Item; }
    int32_t GetCharIndex() const { return position_.CharIndex; }
    int32_t GetPosExtra() const { return position_.Element; }
    void CopyPos(CTextPos& out) const { out = position_; }
    // The stored key and page of the caret's line (the placement re-derives a stale one).
    const CALayoutKey& StoredLayoutKey() const { return layoutKey_; }
    void StoreLayoutKey(const CALayoutKey& key) { layoutKey_ = key; }
    // The embedded cursor over the caret's text; it keeps the caret's error code.
    CParaCursor& GetCursor() const { return *cursor_; }

    // The caret's page point and the x that vertical moves keep.
    const CALayoutPoint& GetPoint() const { return point_; }
    void SetPoint(const CALayoutPoint& point) { point_ = point; }
    int32_t GetRememberedX() const { return rememberedX_; }
    void SetRememberedX(int32_t x) { rememberedX_ = x; }

    uint32_t GetState() const { return state_; }
    void SetStateBits(uint32_t bits) { state_ |= bits; }
    void ClearStateBits(uint32_t bits) { state_ &= ~bits; }
    uint32_t GetState2() const { return state2_; }
    void SetState2Bits(uint32_t bits) { state2_ |= bits; }
    void ClearState2Bits(uint32_t bits) { state2_ &= ~bits; }

    // A range is set up: the caret's current range or the range unit of caret mode 6.
    bool HasRange() const;
    // The mode object of the current caret mode; null when the mode has none.
    IEditModeObject* GetModeObject() const { return modeObject_.get(); }

    // The caret mode (0 at construction).
    int32_t GetFunctionMode() const { return mode_; }
    // Leaves the current caret mode and enters another: 1; the current mode answers 1 and does
    // nothing. 0 with error 104 when the new mode's key table cannot be loaded (nothing changes);
    // 0 with error 103 when the new mode's object cannot be made or start (the caret stays in
    // its old mode, whose object has gone, with its key table); 0 and nothing changes when the
    // frame units or the zoom frame find no box to put the caret back into (ReturnToCaretBox).
    [[nodiscard]] int32_t SetFunctionMode(int32_t mode);
    // The caret kind (0 text caret, 1 ruled-line cursor, 2 none, 3 none chosen).
    int32_t GetCaretKind() const { return kind_; }
    // Stores the kind (nothing when unchanged); the edit root's line-query mode follows (1 for
    // kind 1). With restore the caret is placed anew for its kind at a page point (the caret's
    // own point when none is given): from the ruled-line cursor to the text caret on the item
    // nearest the point's x, from the text caret to the ruled-line cursor on the nearest half
    // cell (caret mode 2) or item, to kind 2 by the editing controller at the point. A changed
    // caret area rebuilds the position slots and the ruler marks; the position slots of every
    // pane are rebuilt. Keeps only bits 0x08 and 0x10 of the second state word.
    void SetCaretKind(int32_t kind, bool restore = false, const CALayoutPoint* point = nullptr);
    // Places the caret again where it stands (placement mode 2), hidden meanwhile and without
    // scrolling while the control lacks the focus; the placement's result.
    [[nodiscard]] int32_t RefreshCaret();
    // Clears the free position and places the caret again where it stands; hidden meanwhile
    // unless its display is frozen.
    [[nodiscard]] int32_t Reposition();
    // After a change that moved no text (the attributes of a range): the caret is placed again
    // where it stands when the edit root next hands it out (SettlePlacement), so that a change
    // far before it lays out only what the next reader asks for, not every page up to its own.
    void DeferPlacement() { state2_ |= caret_state2::kPlacementDeferred; }
    // The records under the caret changed (no unit moved): the present style (read on the
    // caret's line, which still stands as it was placed on) and the input style follow them, and
    // their changes are reported, as a placement would do; true. A deferred caret takes the input
    // style only (its placement reads the present style); true. False, with nothing done, for a
    // caret that is not a text caret placed where it stands.
    [[nodiscard]] bool FollowChangedRecords();
    bool IsPlacementDeferred() const { return (state2_ & caret_state2::kPlacementDeferred) != 0; }
    // Places a caret whose placement was deferred again where it stands (a caret that cannot
    // be placed stays); nothing otherwise.
    void SettlePlacement() {
        if (IsPlacementDeferred()) PlaceDeferred();
    }
    // After an edit that left the edit-pending bit: places the caret again, tells the sheet its
    // page, refreshes the field flags, measures the text caret's line again for the remembered x
    // and refreshes the ruler marks; the display's frozen bit takes its saved copy for the
    // placement and is cleared afterwards.
    void RestoreAfterEdit();
    // Rebuilds the status-line position slots of every pane; for a caret whose placement is
    // deferred, once it is placed.
    void RefreshAllPanes();
    // The key table that the mode loads: KeyAssign 1 takes the first of its two tables; the
    // controller's override gives 283 / 284; 0 for modes without a table.
    int32_t KeyTableOfMode(int32_t mode) const;

    // The ICursor properties kept here.
    int32_t GetShape() const { return shape_; }
    void SetShape(int32_t shape) { shape_ = shape; }
    int32_t GetDefaultRangeType() const { return defaultRangeType_; }
    void SetDefaultRangeType(int32_t type) { defaultRangeType_ = type; }
    int32_t GetRangeMode() const { return rangeMode_; }
    void SetRangeMode(int32_t mode) { rangeMode_ = mode; }
    int32_t GetMode7Enable() const { return mode7Enable_; }
    // The mode-7 object is enabled and exists.
    bool HasMode7Object() const;
    void SetMode7Enable(int32_t enable) { mode7Enable_ = enable; }
    const CTextAttrRecord& GetPresentStyle() const { return presentStyle_; }
    // The input style's pending record (the default record while there is no input style).
    const CTextAttrRecord& GetInputStyle() const;
    // The input style that follows this caret; it registers itself and leaves when it goes.
    CInputStyle* GetInputStyleSource() const { return inputSource_; }
    void SetInputStyleSource(CInputStyle* source) { inputSource_ = source; }
    // IEditSetup.HoldInputStyle.
    bool HoldsInputStyle() const { return (state_ & caret_state::kHoldInputStyle) != 0; }
    // The record typed text starts from, by the input reference: the character before the caret
    // (the one at the caret at a paragraph's start or after an item), the one at the caret, or
    // the default record.
    CTextAttrRecord ReadInputSource();
    // After an input setting changed: the caret placed again on its line, its present style and
    // its input style reloaded.
    void ReloadParagraph();

    // ---- Caret memory and reset ----
    // The jump-back record (null when none); setting deletes the current one unless suppressed
    // (bit 0x40 of the display byte).
    const CJumpBackRecord* GetJumpBackRecord() const { return jumpBack_.get(); }
    void SetJumpBackRecord(std::unique_ptr<CJumpBackRecord> record);
    void SetDisplayByte(uint8_t value) { displayByte_ = value; }
    // The text class of a layout key: kind 2 → 0; 3 and 17 → 1; kind 9 by its sub-kind 1-8 →
    // 2, 3, 4, 5, 8, 9, 6, 7; any other → kUnstoredTextClass (never stored).
    static constexpr int32_t kUnstoredTextClass = 10;
    static int32_t TextClassOf(const CALayoutKey& key);
    // Before the caret leaves its text: store the caret's item and line for the text class of
    // its key (replacing the record of that class), mark the caret area changed, clear the
    // position's page, character index, item and line and take the new text id.
    void RememberPlace(int32_t textId);
    // The remembered record of a text class; null when none.
    const CPlaceRecord* FindPlace(int32_t textClass) const;
    // Place kinds of a remembered place (a record's mode class is its kind): an item of the line,
    // an offset along the line, a half cell of the ruled-line cursor.
    static constexpr int32_t kPlaceItem = 0;
    static constexpr int32_t kPlaceOffset = 1;
    static constexpr int32_t kPlaceHalfCell = 2;
    // A place of one kind on a line of the cursor's text as another kind: an item as its
    // origin's offset along the line or its half cell; an offset as the item that holds it or as
    // its half cell (the offset made odd); a half cell v as the item that holds half position
    // 2v + 1 or as that position. The half cells are split by SplitHalfCell. false when the line
    // cannot be sought or the item has no origin (value unchanged).
    [[nodiscard]] bool ConvertPlace(int32_t storedKind, int32_t line, int32_t wantedKind, int32_t& value);
    // The remembered place of the key's text class (of the body text), converted to the wanted
    // kind through the caret's cursor: 1 with the value and line; 0 without a record or when the
    // conversion fails.
    [[nodiscard]] int32_t GetPlaceOfKey(const CALayoutKey& key, int32_t& value, int32_t& line, int32_t wantedKind);
    [[nodiscard]] int32_t GetBodyPlace(int32_t& value, int32_t& line, int32_t wantedKind);

    // Reads the caret position saved with a document (untrusted bytes): a 28-byte big-endian
    // record (two 16-bit header words, the first 0; page, character index, item, line, text id
    // as 32-bit words; two unused 16-bit words). 1 when read; 0 (nothing kept) for a bad header,
    // a position cut short or a text id beyond 16 bits. RestoreSavedPosition checks the place
    // against the text.
    [[nodiscard]] int32_t LoadSavedPosition(std::span<const uint8_t> record);
    bool HasSavedPosition() const { return savedPosition_ != nullptr; }
    void DropSavedPosition() { savedPosition_.reset(); }
    // After a load: the saved position (its item scaled first when the scale bit is set) is
    // taken when its text can be selected and the caret moves to its item and line (MoveTo
    // keeps both within the text's laid-out lines); a text that cannot be selected sets error
    // 103 and answers 0, a place the caret cannot stand on leaves the caret where it was and
    // answers 0 with error 100. Without a saved position: 1 and nothing changes. The saved
    // position is gone afterwards.
    [[nodiscard]] int32_t RestoreSavedPosition();
    // The ratio that scales the saved item (the page's text-area size over the page style's
    // measure); the restore clamps the result to the line's items. Either below 1 gives item 0.
    void SetSavedItemScale(int32_t textAreaSize, int32_t measure);
    // Clears every field of the caret's position.
    void ClearPosition();
    // Drops the jump-back record, the saved position and the mode object; back to the shape 2,
    // range type 0, the default style records, range mode off, cleared point and position;
    // status flags 4, 5 and 6 cleared; the position's key recomputed.
    void Reset();
    // Before the document's tables close: the mode object finishes and goes, and so do the
    // current range, the jump-back record, the saved place and position, the remembered places and
    // the line cursor; the caret answers no automation call until RemakeCursor.
    void ReleaseDocument();
    // After the edit root object was bound to a new document: a new line cursor over it.
    void RemakeCursor();

    // ---- Caret placement and surroundings ----
    // The movement rule word (caret_rule bits): which lines a move may reach. The controller
    // sets it; a class-library exception through a placement clears it.
    uint16_t GetRuleWord() const { return ruleWord_; }
    void SetRuleWord(uint16_t rule) { ruleWord_ = rule; }
    // Places the caret from its position (placement mode 2: again where it stands). 1, or 0
    // with error 100 when the target or its page is refused (the caret stays where it was).
    [[nodiscard]] int32_t PlaceCaret(int32_t mode);
    // Places the caret on an item of its line (a caret stop near it when the item is none) and,
    // unless keepX, remembers the x that vertical moves aim at.
    [[nodiscard]] int32_t PlaceOnLine(int32_t item, int32_t mode, bool keepX);
    // The core placement on an item of the cursor's current line, at a box-local point when one
    // is given.
    [[nodiscard]] int32_t PlaceAtLine(const CALayoutPoint* point, int32_t item, int32_t columnHalf, int32_t lineHalf,
                                      int32_t mode, int32_t flag);
    // PlaceAtLine without a point; on success the remembered x of the half cell.
    [[nodiscard]] int32_t PlaceRuledCursor(int32_t item, int32_t columnHalf, int32_t lineHalf, int32_t mode);
    // Re-derives the position when its text no longer holds it or it is stale.
    void SyncPosition();
    // Stands the caret at the end of an item of a line: 1, or 0 when the line cannot be reached.
    [[nodiscard]] int32_t SetItemAndLine(int32_t item, int32_t line);
    // A half-cell coordinate split into item and half, with the column-unit rule of the ruled-line
    // cursor at the line end.
    void SplitHalfCell(int32_t coordinate, int32_t& item, int32_t& half);
    // The caret's point for a purpose (type 1 the far side, 2 below the item, 3 below in vertical
    // text); in page coordinates outside the draft view.
    [[nodiscard]] int GetCaretPoint(CALayoutPoint& out, int32_t type, bool draft);
    // A page point in the caret box's local coordinates; unchanged in the draft view.
    CALayoutPoint PageToLocalPoint(int32_t x, int32_t y);
    // Tells the active sheet which paper (page view) or draft text (draft view) the caret is on,
    // when that changed.
    void UpdateSheetHint(int32_t page);
    // Makes the status line's position slots again for the caret's text, and fills them.
    void RebuildStatusLine();
    // Fills the position slots: page, line on the page and column.
    void UpdateStatusLine();
    void RefreshRulerMarks();
    // Lets the ruler marks follow the caret; not for placement mode 2.
    void MoveRulerMarks(int32_t mode);
    // The nearest line the caret may stand on from line n toward line from; Algorithms of the
    // movement rule: ParaStatus 1 usable, 0 not shown, -1 refused.
    int32_t FindUsablePara(int32_t from, int32_t n, bool forwardFirst);
    int32_t ParaStatus(int32_t from, int32_t m);
    [[nodiscard]] int RuleAllowsPath(int32_t from, int32_t to);
    // The control's status flags of the fields at the caret's item.
    void UpdateFieldFlags();
    const CCaretPlacementState& GetPlacementState() const { return placement_; }

private:
    // The body of SettlePlacement.
    void PlaceDeferred();
    [[nodiscard]] bool KeepItemPosition();
    // The item at a character index of the current line: the one that starts there, else the
    // one that holds it.
    int32_t ItemAtCharIndex(int32_t index);
    int32_t FindCaretItem(int32_t item);
    bool IsItemSkippable(int32_t item);
    int32_t ClampItemToLine(int32_t item);
    // The nearest caret-stop item toward the remembered x.
    int32_t NearestStopItem(int32_t item);
    [[nodiscard]] bool CheckTarget(int32_t line, int32_t item, int32_t page, const CALayoutPoint* point);
    void SetCaretPosition(int32_t item, int32_t line, int32_t page, const CALayoutKey& key, int32_t columnHalf,
                          int32_t lineHalf, int32_t mode);
    void UpdateAreaFlags(const CALayoutKey& key, int32_t page);
    // The present style: the attribute record of the character at the caret's item.
    void UpdatePresentStyle();
    [[nodiscard]] int32_t ShowAtPoint(const CALayoutPoint& origin, const CALayoutPoint& size, const CALayoutRect& area,
                                      int32_t page, int32_t mode, bool flag);
    void FlushFrameRedraw();
    // In function mode 1: the input method is held while the caret stands after a field of
    // kinds 50-52 and given back when it leaves.
    void UpdateImeAtField();

    CCaretPlacementState placement_;

public:
    // ---- end of caret placement and surroundings ----

    // ---- Hit-testing and geometry ----
    // The paper that holds the caret's page.
    int32_t GetPaperIndex();
    // 0 in the draft view or on another paper. 1 when the page point lies in the caret's box
    // and the box there is the caret's, or, local to the caret's box, lies within the lines
    // the box shows.
    [[nodiscard]] int IsPointInCaretBox(int32_t x, int32_t y, int32_t paper);
    // The caret's item ends with a field that the caret treats as the item's end (kinds 65, 66
    // and 71).
    [[nodiscard]] int LineEndsWithField(int32_t item);
    // ---- end of hit-testing and geometry ----

    // ---- Caret stops, columns and line queries ----
    // ---- end of caret stops, columns and line queries ----

    // ---- Caret movement ----
    // Selection modes of a move: 0 plain, 1 the selection left alone, 2 extend.
    static constexpr int32_t kSelectPlain = 0;
    static constexpr int32_t kSelectKeep = 1;
    static constexpr int32_t kSelectExtend = 2;
    // BeginRange's type for the caret's default range type.
    static constexpr int32_t kRangeTypeDefault = -2;
    // Error 102: the line has no layout for a character step (100 no target, 101 refused).
    static constexpr int32_t kErrorNoLineLayout = 102;

    // A key or automation move: 0 in the print view; in control function mode 6 the frame-mode
    // mover of the controller; else Move.
    [[nodiscard]] int32_t MoveCommand(int32_t code, int32_t selectionMode);
    // Runs movement code 0-41 in the move frame: refused (101) while the control holds status
    // flag 36 for every code but 0-3; the selection mode applied (range mode begins a range, a
    // plain move drops one, extend begins one); jump codes record the place for JumpBack;
    // xvlRangeStatusChanged (1, 1 or 6) when the open-range state changes. 1 when the caret
    // moved, else 0 with error 100, 101 or 102.
    [[nodiscard]] int32_t Move(int32_t code, int32_t selectionMode);
    // A move repeated count times (the arrow codes through MoveCommand), stopped at the first
    // failure. out is a long: 0 when every step moved or at least one did before a failure,
    // else the caret's error of the first step. 1 when every step moved.
    [[nodiscard]] int32_t RepeatMove(int32_t code, int32_t count, kelto::CMacroValue& out);
    // Places the caret on an item of a line (-1 keeps the caret's item, line and halves; item -1
    // takes the item at the remembered x); direction 1 searches forward for an enterable line,
    // 0 backward. 1 when placed; 0 with error 100 when the movement rule refuses the line.
    [[nodiscard]] int32_t MoveTo(int32_t item, int32_t line, int32_t columnHalf, int32_t lineHalf, int32_t mode,
                                 int32_t direction);
    // Places the caret at a character index (an index inside an in-text item: at its end); -1
    // does nothing and answers 0.
    [[nodiscard]] int32_t MoveToCharIndex(int32_t index, int32_t mode, int32_t direction);
    // MoveToCharIndex(index, 2, 0) with the caret's display frozen for the call.
    [[nodiscard]] int32_t MoveToCharIndexQuiet(int32_t index);
    // Moves the caret to the start of another text (a caret already in it stays): 0, else
    // kNoSuchText when the text cannot be selected or kTextNotEnterable when the caret cannot
    // stand at its start (the caret then stays in its own text).
    static constexpr uint32_t kNoSuchText = 0x10103E9;
    static constexpr uint32_t kTextNotEnterable = 0x10101F4;
    [[nodiscard]] uint32_t GoToText(uint16_t textId);
    // The last character index at which the caret may stand in its line.
    int32_t GetLastCaretIndex();
    // The next line after n that the caret may enter (n when none); the previous one (0 for n
    // below 1, -1 when none).
    int32_t NextUsablePara(int32_t n);
    int32_t PrevUsablePara(int32_t n);

    // The caret's current range (the selection being built); null when none.
    const CRangeUnit* GetCurrentRange() const { return currentRange_.get(); }
    // A current range that is set up and open.
    bool HasOpenRange() const;
    // Starts a range at the caret (type -2: the default range type); a current range is begun
    // again and the range list's saved ranges are released. 1; 0 in function mode 9, while the
    // document's range lock bit is set, or when range selection refuses the anchor.
    [[nodiscard]] int32_t BeginRange(int32_t type);
    // Releases the current range.
    void DropCurrentRange();
    // The range-shape bits of the caret: a range of words sets both, of paragraphs the first
    // alone, of pages or boxes the second alone; other types leave them.
    static constexpr uint8_t kRangeShapeFirst = 0x1;
    static constexpr uint8_t kRangeShapeSecond = 0x2;
    void EnterRangeShape(int32_t type);
    void ClearRangeShape() { rangeShape_ = 0; }
    uint8_t GetRangeShape() const { return rangeShape_; }
    // The range shape is kept when a range ends in control function modes 2 and 3.
    bool KeepsRangeShape() const;
    // The control's command-state flags of ranges: flag 0 those of no range (8 and 41 set; 2,
    // 9-11, 34, 35, 42 and 130 cleared); flag 1 then those of the open range or the listed ones
    // (2; 9 a box range, else 10 and 34 with 34 off on one line; 11 with listed ranges; 35, 42
    // and 130 in range selection).
    void UpdateCommandStates(int32_t flag);
    // The type of a set-up current range, else the default range type.
    int32_t GetRangeType() const;
    // Changes the current range's type (or, without one, the default type); in control function
    // mode 4 only to a type the enabled-unit mask allows (else 0, nothing changes and no event).
    // An accepted change fires xvlRangeUnitChanged with the type's unit code. 1 when a set-up
    // range took the type.
    int32_t SetRangeType(int32_t type);
    // The types a range begun from now on may take: bit n type n; 0 all.
    void SetEnabledUnits(uint16_t mask) { enabledUnits_ = mask; }
    uint16_t GetEnabledUnits() const { return enabledUnits_; }
    // Finishes the current range and puts it on the range list's pending list (IRanges Add 2);
    // 1 when it went there, else 0 and the range is released.
    int32_t EndRangePending();
    // Finishes the current range and hands it over (to be listed by the caller); null, and the
    // range released, when there was no open range or it could not be finished.
    std::unique_ptr<CRangeUnit> TakeFinishedRange();
    // ---- end of caret movement ----

    // ---- Typing at the caret ----
    // Gives every record the caret's input style, one for each typed unit.
    void FillInputRecords(std::span<CTextAttrRecord> records) const;
    // The input style's records for typed units (each unit's script may take a font of its own).
    void FillTypedRecords(std::span<const char16_t> units, std::span<CTextAttrRecord> records) const;
    // ---- end of typing at the caret ----

private:
    // Leaves the current mode: its object finishes and goes, its status flags are cleared.
    void LeaveMode();
    // Makes and starts the object of a mode; false when it cannot be made or start.
    [[nodiscard]] bool EnterModeObject(int32_t mode);
    // Recomputes the layout key of the position's line and seeks the cursor to it.
    void SeekPositionKey();
    void ClearCaretStatusFlags();

    CEditPublic& root_;
    std::unique_ptr<CParaCursor> cursor_;
    CTextPos position_;
    CALayoutPoint point_;
    int32_t rememberedX_ = 0;
    int32_t kind_ = caret_kind::kUnchosen;
    uint16_t ruleWord_ = 0;
    uint32_t state_ = kInitialState;
    int32_t shape_ = 2;
    int32_t mode_ = 0;
    int32_t defaultRangeType_ = 0;
    CTextAttrRecord presentStyle_;
    CTextAttrRecord inputStyle_;
    CInputStyle* inputSource_ = nullptr;
    int32_t rangeMode_ = 0;
    int32_t keisenCursorKind_ = 1;
    std::unique_ptr<IEditModeObject> modeObject_;
    std::unique_ptr<CTextPos> savedPosition_;
    int32_t savedScaleNumerator_ = 0;
    int32_t savedScaleDenominator_ = 0;
    uint32_t state2_ = caret_state2::kPointUnknown;
    int32_t inputMethodFlag_ = 0;
    int32_t mode7Enable_ = 0;
    CALayoutKey layoutKey_;
    std::vector<CPlaceRecord> placeMemory_;
    std::unique_ptr<CJumpBackRecord> jumpBack_;
    uint8_t displayByte_ = 0;
    // Bounds of the ruled-line cursor: first and last line, first and last half cell.
    std::array<int32_t, 4> cursorLimits_ = {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX};

    // ---- Caret movement ----
    [[nodiscard]] bool IsMoveAllowed(int32_t code) const;
    [[nodiscard]] bool PrepareMove(int32_t selectionMode, bool& openBefore);
    bool ApplySelectionMode(int32_t mode);
    void NotifyRangeChange(int32_t mode, bool openBefore);
    // The frame of a move: typing finished, the composition ended, the selection mode applied
    // before the step and the range following the caret after it, with its event. allowed false
    // refuses the step (101).
    template <class Step>
    int32_t RunSelecting(bool allowed, int32_t selectionMode, Step step);
    int32_t RunJumpMove(int32_t code);
    int32_t RunMoveInKind(int32_t code);
    int32_t RunAsTextCaret(int32_t code);
    int32_t RunMoveRoutine(int32_t code);
    // Seeks the caret's cursor to the caret's text and line; false when the line is not there.
    bool SeekCaretPara();
    // The page point of the far corner of the caret's line: its end along the line (at least one
    // unit past its start) and the bottom of the caret's item; false without a line.
    bool LineBoxCorner(CALayoutPoint& out);
    int32_t MoveToWithin(int32_t item, int32_t line, int32_t columnHalf, int32_t lineHalf, int32_t mode,
                         int32_t direction);
    int32_t PlaceAtCharIndex(int32_t index, int32_t mode, int32_t direction);
    bool IsFreeModeActive() const;
    int32_t MoveVertical(bool down);
    int32_t MoveToLineAt(int32_t line, int32_t currentLine);
    int32_t MoveToRowStart();
    int32_t MoveToTextStart();
    int32_t MoveToTextEnd();
    int32_t JumpBack();
    int32_t NoTarget();

    std::unique_ptr<CRangeUnit> currentRange_;
    uint16_t enabledUnits_ = 0;
    // ---- end of caret movement ----

    // ---- Edit root and caret modes, continued ----
public:
    // CancelRange's list: the listed ranges go to the saved list, or the pending list is emptied.
    static constexpr int32_t kCancelListed = 0;
    static constexpr int32_t kCancelPending = 1;
    // Flags of CancelRange: bit 0 reports status 7 instead of 0, bit 1 fires no event.
    static constexpr int32_t kCancelStatus7 = 1;
    static constexpr int32_t kCancelNoEvent = 2;
    // Drops the caret's current range and, by which, takes every listed range to the range
    // list's saved list or empties its pending list. When anything was dropped:
    // xvlRangeStatusChanged (1, 0 or 7; 2, 10 in control function mode 4) unless kCancelNoEvent,
    // and the command-state flags of no range. 1 when anything was dropped, else 0.
    [[nodiscard]] int32_t CancelRange(int32_t which, int32_t flags);

    // The character grid of the page-layout style of the caret's page; all 0 until computed and
    // when the page has no style.
    struct CharGrid {
        int32_t CharWidth = 0;
        int32_t LinePitch = 0;
        int32_t LineWidth = 0;  // the text area's extent along the line
        int32_t Spacing = 0;    // the style's extra character spacing as a length
    };
    void ComputeCharGrid();
    const CharGrid& GetCharGrid() const { return charGrid_; }

    // Puts the caret back into its own box on its page: the enclosing box of the caret's key,
    // else the box of the page's first body line, else of the footnote text on the page; then
    // the controller places it at its page point. 1, or 0 with error 102 when no box is found
    // (or the cursor's error when the box cannot be sought).
    [[nodiscard]] int32_t ReturnToCaretBox();
    // The key of a text's box on a page: for the body the box of the page's first line, for
    // another text the box of its first line on the page. 1, or 0 when there is none.
    [[nodiscard]] int32_t FindPageKey(uint16_t textId, int32_t page, CALayoutKey& out);
    // Seeks the box of the key on the page with the caret's cursor and, when it is another box,
    // page or text, enters it (another text at its first line); with no caret the caret goes to
    // the box's start. 1 when the box was sought.
    [[nodiscard]] int32_t MoveToBox(const CALayoutKey& key, int32_t page);

private:
    int32_t GoToPageBox(const CALayoutKey& key, int32_t page);
    void EnterBox(const CALayoutKey& key, int32_t page);
    void EnterBoxAtStart(const CALayoutKey& key, int32_t page);
    // The position at item 0 of the cursor's current line (the box's first), on the page, in the
    // cursor's text; the caret area marked changed. The place left is remembered for its tile.
    void StandAtBoxStart(int32_t page, uint16_t textId);
    // The page point that the caret is placed back at after leaving its mode: caret mode 2 its
    // half-cell origin, caret mode 6 in caret kind 1 the origin of the item after its item (its
    // own when it is the last); else the point given.
    CALayoutPoint LeavePoint(const CALayoutPoint& point);
    // In caret kind 0: the remembered x taken from the caret's item as its line is laid out now.
    void RemeasureCaretLine();
    // The control's command-state flags of a caret without ranges.
    void ResetRangeCommandStates();

    CharGrid charGrid_;
    // ---- end of edit root and caret modes, continued ----

    // ---- Mouse tracking and caret surroundings, continued ----
public:
    // Where the caret stood for a tile it was placed for before another tile became active.
    struct TilePlace {
        int32_t tile = -1;
        int32_t modeClass = 0;  // as CPlaceRecord
        int32_t item = 0;
        int32_t line = 0;
        uint16_t textId = 0;
    };
    // When the view's active tile is another than the one the caret was last placed for, the
    // caret's place is remembered for that tile, and the new one becomes the caret's.
    void TrackActiveTile();
    const TilePlace* FindTilePlace(int32_t tile) const;
    // Rebuilds the position slots of a tile's status line (-1 or the caret's tile: from the
    // caret; another tile: from the place remembered for it, the caret's place when none):
    // the page slots of a caret an object stands for, the page, line and column of the body
    // text, and the row and column of other texts (with the label "脚注" for text 1).
    void RebuildStatusLineFor(int32_t tile);
    // The caret's text lies in vertical writing (never in the draft view).
    [[nodiscard]] bool IsVerticalWriting();
    // The frame object of caret modes 3 and 5 is at stage 2 or 5 (a frame drag), in sub-mode 4.
    [[nodiscard]] bool IsFrameStage2or5() const;
    [[nodiscard]] bool IsFrameMode4() const;
    // 1 while the present style holds the attributes of a character at the caret; 2 after a
    // caret on a tag the document does not know was reported.
    static constexpr int32_t kPresentStyleUnknownTag = 2;
    int32_t GetPresentStyleState() const { return presentStyleState_; }

private:
    // The caret's item and line stored in the place memory for its text class.
    void StorePlace();
    // After the present style was recomputed from (old, oldState): in caret modes 1, 4 and 15
    // the host is told what changed (xvlPresentStyleChanged).
    void ReportStyleChange(const CTextAttrRecord& old, int32_t oldState);
    // With no style taken: a caret item ending in a tag the document does not know (kinds 74
    // and 75) fires xvlCursorOnUnknownTag with its text (present_style_tag.h) and sets the
    // present-style state to 2; false, reporting nothing, for any other item.
    bool ReportUnknownTag();
    // The kind (74 or 75) of an unknown tag whose field item starts at pos; 0 for anything else.
    uint16_t UnknownTagKindAt(int32_t pos) const;
    CTextFieldAccess* CaretFieldAccess() const;
    // In caret mode 2 of the ruled-line cursor: status flag 50 while the ruled-line table
    // refuses the cursor's position.
    void UpdateRuledPositionFlag();
    // Fills the slots for a position in the cursor's text.
    void ShowPosition(CParaCursor& cursor, const CTextPos& position);

    int32_t activeTile_ = -1;
    std::vector<TilePlace> tilePlaces_;
    int32_t presentStyleState_ = 0;
    // ---- end of mouse tracking and caret surroundings, continued ----

    // ---- Line and cell queries ----
    // After a placement (not a quiet one, none of placement mode 2, none while the second state
    // word suppresses it): the caret's range being built and the mode object draw their
    // feedback; in control function mode 5 only the mode-7 object does, when it is enabled.
    void ModeFeedback(int32_t mode, int32_t flag);
    // ---- end of line and cell queries ----

public:
    // ---- Ruled-line cursor object (caret_keisen_cursor.cpp) ----
    // The ruled-line cursor kind that the object of caret mode 2 starts its engine with (above 9
    // the newer engine).
    int32_t GetKeisenCursorKind() const { return keisenCursorKind_; }
    void SetKeisenCursorKind(int32_t kind) { keisenCursorKind_ = kind; }
    // The object of caret mode 2; null in other modes.
    IKeisenCursorObject* GetKeisenCursor() const;
    // The object exists and tracks; with requireDrag also its operation kind is 2 and the mouse
    // is dragging.
    bool IsKeisenTracking(bool requireDrag);
    // The object's begin step with the key flags (Shift 4, Control 8, middle 16); 0 without it.
    [[nodiscard]] int32_t BeginKeisenTrack(int32_t button, int32_t keyFlags);
    // The engine's settings applied to the caret; 0 without the object.
    int32_t ApplyKeisenState();
    // Commits an intermediate point: 0 without the object or when refused.
    [[nodiscard]] int32_t KeisenCommitStep(int32_t value);
    // Ends the button's operation; for button 1 and operation kind 2 the editing controller
    // completes it. 0 without the object or when refused.
    [[nodiscard]] int32_t EndKeisenTrack(int32_t button, int32_t keyFlags);
    // Cancels the operation and returns to function mode 1: 1; 0 without the object or when the
    // engine does not allow it.
    [[nodiscard]] int32_t LeaveKeisenMode();
    // The ruled-line unit codes of the state word (1 by halves, 2 whole lines or items).
    void SetKeisenUnitCodes(int32_t columnCode, int32_t lineCode);
    // The bounds of the ruled-line cursor (first and last line, first and last half cell), or
    // open in every direction.
    void SetCursorLimits(int32_t firstLine, int32_t lastLine, int32_t firstHalf, int32_t lastHalf) {
        cursorLimits_ = {firstLine, lastLine, firstHalf, lastHalf};
    }
    void OpenCursorLimits() { cursorLimits_ = {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}; }
    const std::array<int32_t, 4>& GetCursorLimits() const { return cursorLimits_; }
    // ---- end of ruled-line cursor object ----

    // ---- Ruled lines in edits and redraw ----
public:
    // A line of a ruled-line table changed under the caret without a change of length (an
    // overwrite): when the caret stands on that line of the cursor's text its item is found
    // again from its character index at the next placement.
    void NoteKeisenLineChanged(CParaCursor& cursor, int32_t line);
    // A key of the paragraph attributes of a line changed: key 36 (alignment) at a line of a
    // ruled-line table moves the cell texts, so the caret on it is found again as above.
    void NoteParaAttrChanged(CParaCursor& cursor, int32_t line, uint16_t key);

private:
    // ---- end of ruled lines in edits and redraw ----

    // ---- Typing over selections and overwrite ----
public:
    // Whether the edit about to run replaces the caret's selection. Never in control function
    // mode 9. flag 0: the control's selection-edit switch is 1, the range list is empty, the edit
    // setup's ReplaceSelected is on and the caret has an open range. flag 1: the switch is 1 and
    // an open range or a listed range exists. Otherwise the caret's ranges are cancelled
    // (CancelRange(kCancelListed, 0)) and the answer is false.
    [[nodiscard]] bool HasSelectionToReplace(int32_t flag);

private:
    // ---- end of typing over selections and overwrite ----

    // ---- Word, cell and page-point moves ----
public:
    // The caret's xvlV6Mode value.
    int32_t GetV6Mode() const { return v6Mode_; }
    void SetV6Mode(int32_t mode) { v6Mode_ = mode; }
    // The movement lock byte: bit 4 refuses vertical page-point steps, bit 8 horizontal ones.
    static constexpr uint8_t kPointLockVertical = 0x04;
    static constexpr uint8_t kPointLockHorizontal = 0x08;
    void SetPointLock(uint8_t lock) { pointLock_ = lock; }

private:
    // The caret's character index in its text (its stored index when the line cannot say).
    int32_t CaretCharIndex();
    // MoveToCharIndex to a boundary; error 100 for none (-1).
    [[nodiscard]] int32_t MoveToBoundary(int32_t index, int32_t direction);
    // 1 when the last element of an item of the current line is an input field (kinds 49-54).
    int32_t ItemEndsWithInputField(int32_t item);
    // The character index of that input field; -1 when the item does not end with one.
    int32_t InputFieldEndingItem(int32_t item);
    // The ruled-line cursor of caret mode 2 (caret kind 1) takes the cursor steps.
    bool IsRuledCursorOfMode2() const;
    // The cursor's own routine of a code (0-3 steps, 4 and 5 the first and last positions);
    // -1 for the codes that take the common routines.
    [[nodiscard]] int32_t RunRuledCursorMove(int32_t code);
    // Down (up) by the KeisenLineUnit code: 1 to the other line half, then to the next (previous)
    // usable line; 2 to that line keeping the half. Refused (101) under the rule's fixed line;
    // error 100 without a target within the cursor limits.
    [[nodiscard]] int32_t MoveGridVertical(bool down);
    // Right (left) by the KeisenColumnUnit code: 1 by column halves, 2 by items (pairs of items
    // in V6 mode 1 unless the operation kind is 3-5 or 11). Refused (101) under the rule's fixed
    // item; right steps end at the grid limit unless the controller extends the reach.
    [[nodiscard]] int32_t MoveGridHorizontal(bool right);
    // The last half cell the cursor may reach on a line: its last item index, or the cursor
    // limits' last half cell when smaller; -1 when the line cannot be reached.
    int32_t GetGridLimit(int32_t line);
    // Codes 0-3 as steps of the page point (up, down, left, right) with an option, 9-12 as the
    // point's moves to the box's edges; -1 for other codes.
    [[nodiscard]] int32_t RunPointStep(int32_t code, int32_t option);
    // The page point's step: 100 both ways for option 4 in function mode 13; with the view's
    // grid shown its spacing (snap word 1 or V6 mode 2) or 100; else the character width of
    // the caret's line and a quarter of its pitch (the whole pitch in V6 mode 2). false when
    // there is none.
    [[nodiscard]] bool GetPointStep(int32_t option, CALayoutPoint& step);
    // One step of the page point along an axis (direction -1 up or left, 1 down or right; the
    // steps swap in vertical writing). Refused (101) under the lock bit of the axis. Kept on the
    // page; at the page's edge the step carries onto the previous or next page where the
    // writing goes on (horizontal writing up and down, vertical writing left and right).
    [[nodiscard]] int32_t StepPoint(bool horizontal, int32_t direction, int32_t option);
    // Codes 9-12 of caret kind 2: the point to the end, start or middle of the box under it
    // along the line axis (y in vertical writing). Refused (101) under the horizontal lock;
    // error 100 without a box at the point (and in the draft view).
    static constexpr int32_t kBoxStart = 0;
    static constexpr int32_t kBoxEnd = 1;
    static constexpr int32_t kBoxMiddle = 2;
    [[nodiscard]] int32_t PointToBoxEdge(int32_t where);
    // The caret's page point and page set and handed to the controller's placement; the old
    // point and error 100 when it refuses.
    [[nodiscard]] int32_t PlacePagePoint(const CALayoutPoint& point, int32_t page);

    int32_t v6Mode_ = 0;
    uint8_t pointLock_ = 0;

    // ---- Grid snapping of the page point (caret_point_snap.cpp) ----
public:
    // Snap modes: the character grid of the caret's page (x down to the character width, y to
    // the vertical step, x stretched by the style's spacing within the line width), the view's
    // grid, a grid of 100, the line grid of the caret's text.
    static constexpr int32_t kSnapCharGrid = 1;
    static constexpr int32_t kSnapViewGrid = 2;
    static constexpr int32_t kSnapFixedGrid = 3;
    static constexpr int32_t kSnapLineGrid = 4;
    // The mode for a step: in function mode 13 the grid of 100 for option 4, else the line grid;
    // otherwise the character grid without the view's grid shown, with it the view's grid (snap
    // word 1) or the grid of 100; for step kinds 1 and 2 a held Alt key swaps the view's grid
    // with the other one.
    int32_t ChooseSnapMode(int32_t stepKind, int32_t option);
    // The point snapped in a mode; a grid step of 0 leaves its axis as it is.
    CALayoutPoint SnapInMode(const CALayoutPoint& point, int32_t mode);
    // The page point snapped for a step: unchanged while snapping is off; the view's grid on the
    // page point, the others in the caret box's coordinates and back, at 0 or beyond; the rule's
    // keep-line and keep-item bits put back the y and x given.
    CALayoutPoint SnapPoint(const CALayoutPoint& point, int32_t stepKind, int32_t option);
    // Set while a step has clamped the point: the next placement keeps it as it is.
    void SetSnappingOff(bool off) { snappingOff_ = off; }

private:
    bool snappingOff_ = false;

    // ---- Free zones beside a line's text (caret_free_zones.cpp) ----
public:
    // Columns are offsets along the line in the coordinates of its items' origins. The stops of
    // a line are its text's left edge, the start of each free stretch after the first that
    // frames cut it into, and its right edge.
    // The nearest stop at or before the column: 1 with it, else 0 (no such line, no stop).
    [[nodiscard]] int FreeZoneStart(int32_t line, int32_t column, int32_t& out);
    // The nearest stop after the column: 1 with it, else 0.
    [[nodiscard]] int FreeZoneEnd(int32_t line, int32_t column, int32_t& out);
    // 1 when the line's last item reaches past the column (the column is no free place), also
    // when the line cannot be read.
    int IsBeyondLastLine(int32_t line, int32_t column);
    // The cell of the free zone around the column, divided into cells of the line's character
    // width (the part after the text's end counted from there): the cell before the one that
    // holds the column, that cell, the cell after it. A column within half a cell of the zone's
    // end counts as in its last cell. Refused (0) without a character width, for a column the
    // text reaches past or that lies before the zone, and for a cell beyond the zone. 1 with the
    // cell's start and length.
    [[nodiscard]] int GetZoneBefore(int32_t column, int32_t line, int32_t& start, int32_t& length);
    [[nodiscard]] int GetZoneAround(int32_t column, int32_t line, int32_t& start, int32_t& length);
    [[nodiscard]] int GetZoneAfter(int32_t column, int32_t line, int32_t& start, int32_t& length);

private:
    int GetZoneCellOfKind(int32_t kind, int32_t column, int32_t line, int32_t& start, int32_t& length);
    // The line's stops in order; empty when the line cannot be read.
    std::vector<int32_t> LineZoneStops(int32_t line);
    // ---- end of word, cell and page-point moves ----

    // ---- Function modes and mode objects ----
public:
    // ---- end of function modes and mode objects ----

    // ---- Placement, scrolling and saved places ----
public:
    // Places the caret at a point local to its box, once the controller accepts the point: with
    // no caret (an object stands for it) the point becomes its page point; the ruled-line cursor
    // of caret mode 2 takes the half cell under it; else the line under it, at the item nearest
    // its x. After an edit the caret is first restored. 1 when placed; 0 with error 100 when
    // refused (the caret stays).
    [[nodiscard]] int32_t PlaceAtPoint(int32_t x, int32_t y, int32_t placementMode, uint32_t keyFlags);
    // MoveTo(line, paragraph, halves kept, placement mode 2, flag as its direction).
    [[nodiscard]] int32_t PlaceAt(int32_t line, int32_t paragraph, int32_t flag);
    // MoveToCharIndex(index, placement mode 2, flag).
    [[nodiscard]] int32_t PlaceAtCharIndex(int32_t index, int32_t flag);
    // Moves the caret to a point of a paper: to the line the layout finds there, else to the
    // start of the last body paragraph of that page (an earlier page's, else paragraph 0).
    [[nodiscard]] int32_t MoveToPaperPoint(int32_t x, int32_t y, int32_t paper);
    // Page scroll of the active pane (direction 0 up, 1 down; across in vertical writing) with the
    // caret taken to the edge line of the new view. 1 when the view moved; else 0 and the caret
    // kept.
    [[nodiscard]] int32_t PageScroll(int32_t direction);
    // The page keys: PageScroll in the frame of a move with its selection mode (plain drops a
    // range outside range mode, extend begins one and the range follows the caret). The page
    // scroll's answer; 0 with error 101 in control function mode 6.
    [[nodiscard]] int32_t PageScrollKey(int32_t direction, int32_t selectionMode);
    // Line scroll (0 up, 1 down, 2 left, 3 right); a caret that left the window is placed 8
    // pixels inside the edge it left. The caret's new coordinate along the scroll; 0 when the
    // view did not move or the direction is unknown.
    [[nodiscard]] int32_t LineScroll(int32_t direction);
    // Saved place around undo and redo: Save copies the caret's place (kind 1 line start, 2 item,
    // 3 free point); Restore puts the caret back there and drops the record (without one, the
    // caret is placed again where it stands).
    void SavePlace(int32_t kind);
    void RestorePlace();
    bool HasSavedPlace() const { return savedPlace_ != nullptr; }
    // Switching the place kind for a moment: Switch notes the caret's place and takes the new
    // kind (nothing when it is the same); Back returns to the noted kind, placing the caret at
    // its point (replace) or at the noted line and paragraph.
    struct CPlaceKindSwitch {
        bool switched = false;
        int32_t kind = 0;
        int32_t line = 0;
        int32_t paragraph = 0;
    };
    void SwitchPlaceKind(int32_t kind, CPlaceKindSwitch& saved);
    void SwitchPlaceKindBack(CPlaceKindSwitch& saved, bool replace);
    // The placement bracket around the caret moves of automation and jumps. Open: in range
    // mode a range is begun at the caret when none is set up (xvlRangeStatusChanged (1, 1));
    // outside it a set-up range is dropped unless in control function mode 4 ((1, 6)).
    // openBefore: whether the caret's range is open. false (and the caller must not move) only
    // in control function mode 6 when the frame unit is missing or at no stage from 2 to 6 and
    // not in sub-mode 3. Close with a nonzero flag outside range mode fires (1, 6 or 1) when
    // the open state changed; with flag 0 nothing.
    [[nodiscard]] bool OpenPlacement(bool& openBefore);
    void ClosePlacement(int32_t flag, bool openBefore);
    // Moves the caret into the box of a layout key on a page. 1 (also, doing nothing, for an
    // object standing for the caret while the rectangle unit works), or 0 with error 104 (no
    // such page), 100 (the movement rule or the controller keeps the caret on its page, the rule
    // refuses the box, the box lies outside its parent or its text cannot be entered) or 101
    // (the box lies in another text while a range or a ruled-line operation is under way).
    [[nodiscard]] int32_t GoToPage(const CALayoutKey& key, int32_t page);
    // The page of a paper that holds a point of it; when none does and the caret counts pages by
    // paper (state bit kPagesByPaper), the paper's first page; else -1.
    int32_t PageAtPoint(const CALayoutPoint& point, int32_t paper);
    // The key of the body line on a page that a point lies before: the first of the page's body
    // lines whose offset along the page (its span value) exceeds the point's y in the line's
    // box; that line's key and page. 1, or 0 with error 102 when the page has no body line (or
    // none lies below the point).
    [[nodiscard]] int32_t FindPageKeyAtOffset(const CALayoutPoint& point, int32_t page, CALayoutKey& key,
                                              int32_t& keyPage);
    // Moves the caret to the page and box under a point of a paper: with no caret into the text
    // box there that takes it (none while the frame unit is at work: the page alone); a text
    // caret into the box under the point (error 102 without one), or by the body line at the
    // point's offset when pages are counted by paper. A negative paper stores error 104 and
    // takes the caret's page. 1 when the caret went there (GoToPage), else 0 with the error.
    [[nodiscard]] int32_t GoToPointPage(const CALayoutPoint& point, int32_t paper);
    // Sends the caret into another text, at its start: 1 (also for the caret's own text, which
    // it keeps); 0 with error 101 (a range or a tracking ruled-line cursor), 104 (the text has no
    // laid-out line), 100 (the movement rule refuses its box) or 103 (no such text). The place
    // left is remembered for its text class.
    [[nodiscard]] int32_t SwitchText(uint16_t textId);
    // The ruled-line cursor of caret mode 2 is tracking an operation.
    bool IsRuledCursorTracking() const;
    // Placements in its scope do not scroll the view (nothing when off).
    class CNoScrollScope {
    public:
        CNoScrollScope(CEditCaret& caret, bool on)
            : caret_(caret), on_(on && (caret.GetState2() & caret_state2::kNoScroll) == 0) {
            if (on_) caret_.SetState2Bits(caret_state2::kNoScroll);
        }
        ~CNoScrollScope() {
            if (on_) caret_.ClearState2Bits(caret_state2::kNoScroll);
        }
        CNoScrollScope(const CNoScrollScope&) = delete;
        CNoScrollScope& operator=(const CNoScrollScope&) = delete;

    private:
        CEditCaret& caret_;
        bool on_;
    };
    // The Shape property: stores the shape and refreshes the caret; the refresh's answer.
    int32_t ApplyShape(int32_t shape);
    // Appends the caret position record of the native document (the body of the edit stream's
    // record 0x2000), the 28 bytes that LoadSavedPosition reads: record tag 0 of 20 bytes (page,
    // character index, item, line, text id as big-endian 32-bit words), end record 0xFFFF, 0.
    void AppendPositionRecord(std::vector<uint8_t>& out) const;
    // The two words of the body record stream: the paragraph (at most 32000) and the line's
    // offset in line pitches.
    void GetPositionWords(uint16_t& paragraph, uint16_t& lineOffset);
    // The two words read back become the saved position that RestoreSavedPosition applies
    // once the text is laid out: the paragraph word its line, the line word its item (the
    // record's line-in-paragraph word).
    void SetPendingPosition(uint16_t paragraph, uint16_t lineOffset);

private:
    // Places the caret at a client point of the active sheet (MoveToPaperPoint with its page
    // point); 1 when placed.
    int32_t PlaceAtClientPoint(int32_t x, int32_t y);

    struct CSavedPlace {
        int32_t kind = 0;
        CTextPos position;
        CALayoutPoint point;
    };
    std::unique_ptr<CSavedPlace> savedPlace_;

public:
    // ---- end of placement, scrolling and saved places ----

    // ---- Marks and jumps ----
public:
    // Mark and jump results (0 success).
    static constexpr uint32_t kNoMarkTable = 0x01010001;
    static constexpr uint32_t kMarkRefused = 0x0101000A;
    static constexpr uint32_t kRefusedWithRange = 0x010101F4;
    static constexpr uint32_t kMarksNotHere = 0x010101F6;
    static constexpr uint32_t kTargetUnreachable = 0x010103E9;
    static constexpr uint32_t kNoCharPosition = 0x010103EA;
    static constexpr uint32_t kBlockNotSelectable = 0x010114B4;
    // Comments and texts copied out are cut to this many units by the ICursor members.
    static constexpr size_t kMarkTextUnits = 64;

    // Marks can be set here: the document state word has none of bits 0, 1 and 29 (field mode,
    // correction mode, editing disapproved) and the control is not in function mode 4 or 5.
    [[nodiscard]] bool MarksAllowed() const;
    // Sets mark number (0-based) at the caret with a comment; AddMark makes a new mark named by
    // the comment (or moves the mark of that name). 0, kMarksNotHere, kNoCharPosition, or the
    // table's refusal (kMarkRefused for SetMark, the table's code for AddMark).
    [[nodiscard]] uint32_t SetMark(uint16_t number, std::u16string_view comment);
    [[nodiscard]] uint32_t AddMark(std::u16string_view comment);
    // 1 removed; 0 with error 103 when there is no such mark.
    [[nodiscard]] int32_t RemoveMark(uint16_t number);
    // 0, the table's code, or kNoMarkTable.
    [[nodiscard]] uint32_t RemoveMarkByComment(std::u16string_view comment);
    [[nodiscard]] uint32_t FindMarkByComment(std::u16string_view comment, uint16_t& number) const;
    // Copies at most size units of the comment; 1 when the mark exists.
    [[nodiscard]] int32_t GetMarkComment(uint16_t number, std::u16string& out, size_t size) const;
    // At most size units of the text from the mark's position to the end of its paragraph; the
    // number copied.
    int32_t GetMarkText(uint16_t number, std::u16string& out, size_t size);
    // The number of marks (0 without a table).
    int32_t GetMarkCount() const;
    // The first mark whose position is the range's end position; flag is 0. 1 when found.
    [[nodiscard]] int32_t GetMarkAt(const CRangeUnit& range, uint16_t& number, int32_t& flag) const;
    // The mark list: the first comment in the order of sortType (2 by name, else by text and
    // position), then the next ones; 1 while an entry is copied, 0 at the end.
    [[nodiscard]] int32_t GetMarkListEntry(int32_t sortType, std::u16string& out, size_t size);
    [[nodiscard]] int32_t GetMarkListComment(std::u16string& out, size_t size);
    // Jumps to mark number: 0 (also when no such mark exists), kTargetUnreachable, kMarkRefused,
    // kBlockNotSelectable or kRefusedWithRange. A failed jump returns the caret through the
    // jump-back record.
    [[nodiscard]] uint32_t JumpMark(uint16_t number);

    // The jump record of Jump.
    struct CJumpRecord {
        int32_t columnMode = 0;  // 1: the column is a display column of the row
        int32_t noScroll = 0;
        int32_t columnKind = 0;  // 0 plain, 1 standard column, 2 in a saved edit bracket, 3 recorded
        int32_t wrap = 0;        // a column past the row's end continues on the next row
    };
    // Jumps to (page, row, column), each -1 to keep the caret's; the row counts from the page's
    // first paragraph in the body text. 1 moved; 0 with the caret's error (100 a page given in a
    // text other than the body).
    [[nodiscard]] int32_t Jump(int32_t page, int32_t row, int32_t column, const CJumpRecord& record);
    // The standard column of a paragraph converted to its line: kind 3 stores it in the column
    // placement record instead of moving (-1 without a record); else the caret moves there. The
    // line, or -1.
    [[nodiscard]] int32_t JumpColumn(int32_t column, int32_t paragraph, int32_t kind);
    // The record that a kind-3 column jump fills (owned by the caller's scope).
    struct CColumnPlacement {
        bool filled = false;
        int32_t line = 0;
        int32_t paragraph = 0;
    };
    void SetColumnPlacement(CColumnPlacement* record) { columnPlacement_ = record; }
    // To another text of a page (type 1 body, 10-13 decoration slots, 20 the footnote area; page
    // -1 the caret's). 1 moved or already there; 0 with error 100 (refused, no target) or 101
    // (caret mode 6 with a range), after a beep.
    [[nodiscard]] int32_t JumpText(int32_t type, int32_t page);
    // To a page point (layout units) of a page (-1 the caret's). 1 placed; 0 when the point is
    // not on the page's layout, with error 104 (no such page), 102 (no text block there), 100
    // (the block refuses the caret) or 101 (the frame unit refuses it).
    [[nodiscard]] int32_t JumpPosition(int32_t x, int32_t y, int32_t page);
    // A jump-back record of the active tile and the caret's place; StoreJumpBack makes it the
    // caret's record (the old one freed). JumpBack (movement code 17) makes the record's tile the
    // active one again when the view still has it and returns the caret to the record's place.
    std::unique_ptr<CJumpBackRecord> TakeJumpBack() const;
    void StoreJumpBack(std::unique_ptr<CJumpBackRecord> record);
    // TakeJumpBack and StoreJumpBack: 1, or 0 when no record could be made.
    [[nodiscard]] int32_t SaveJumpBack();

private:
    CTextPositionTable* MarkTable(bool create) const;
    // The character position a mark set at the caret takes; -1 none.
    int32_t MarkPosition();
    CColumnPlacement* columnPlacement_ = nullptr;

public:
    // ---- end of marks and jumps ----

    // ---- Movement commands ----
public:
    // The movement codes' routines (Move runs them by code). Each answers 1 when the caret moved,
    // else 0 with the caret's error: 100 no target, 101 refused in this state, 102 no text or
    // column block for the move. In this engine a position's Line is the paragraph and its Item
    // the line (caret stop) within the paragraph.
    static constexpr int32_t kErrorNoColumnBlock = 102;

    // Code 9 (skip blanks) and 10: to the end of the caret's line, after its last character
    // (before a break or the text's end mark; a set-up range is kept within the line's own items
    // by MoveTo). With skipBlanks, in a ruled-line paragraph the target steps back over trailing
    // blanks while it stays beyond the caret, and a set-up range ending on the caret's line ends
    // it there. Refused (100) when the caret stands there already and its stop-at-line-edge bit
    // is off (with the bit it is placed there again).
    [[nodiscard]] int32_t MoveBottomOfLine(bool skipBlanks);
    [[nodiscard]] int32_t MoveEndOfLine();
    // Code 12: to the middle line of the paragraph's shown span.
    [[nodiscard]] int32_t MoveCenterOfLine();
    // Codes 13 and 38 (keepLine: one position further): to the end of the last paragraph of the
    // caret's paragraph group.
    [[nodiscard]] int32_t MoveEndOfParagraph(bool keepLine);
    // Code 14: to the start of the first paragraph of the caret's paragraph group.
    [[nodiscard]] int32_t MoveStartOfParagraph();
    // Codes 15 and 16: to the start of the caret's sentence (of the one before when the caret
    // stands at a start), to the start of the next one; in a ruled-line table line by line.
    [[nodiscard]] int32_t MoveStartOfSentence();
    [[nodiscard]] int32_t MoveEndOfSentence();
    // Code 18: to the start of the next enterable paragraph; 0 (no error) when there is none.
    [[nodiscard]] int32_t MoveStartOfNextLine();
    // Codes 19 and 20: to the caret's page + 1, or - 1 (never below 0: on page 0 the caret is
    // placed again there; past the last page, to the last one), keeping the caret's row on the
    // page (at most the page's last paragraph) and its line. Refused (100) outside the body text.
    [[nodiscard]] int32_t MoveNextPage();
    [[nodiscard]] int32_t MovePrevPage();
    // Codes 21 and 22: to the start of the paragraph group after (refused, 100, at the text's
    // last paragraph) or before the caret's (0 when there is none).
    [[nodiscard]] int32_t MoveNextParagraph();
    [[nodiscard]] int32_t MovePrevParagraph();
    // Codes 23 and 24: to the next word position, to the start of the word before the caret.
    [[nodiscard]] int32_t MoveNextWord();
    [[nodiscard]] int32_t MovePrevWord();
    // Codes 25 (and 41) and 26: before or after the element the caret follows; 0 at a line's
    // first element.
    [[nodiscard]] int32_t MoveStartOfField();
    [[nodiscard]] int32_t MoveEndOfField();
    // Codes 27 and 28: to the first or last paragraph of the caret's page (body text) or text
    // block (other texts); refused (100) when there is no paragraph before or after the caret's.
    [[nodiscard]] int32_t MoveSegmentStart();
    [[nodiscard]] int32_t MoveSegmentEnd();
    // Codes 29 and 30 in a table row (0 outside): the ruled-line cursor to the next cell edge
    // right or left of its half cell (passing an edge right next to it); the text caret to the
    // next cell's text start, or back to its own cell's (the previous cell's from there).
    [[nodiscard]] int32_t MoveRightKeisen();
    [[nodiscard]] int32_t MoveLeftKeisen();
    // Codes 6, 7, 8 in a table row: to the cell below (passing cells that continue the caret's),
    // before, after the caret's. Outside one: the next line's start, nothing (0), the tab step.
    [[nodiscard]] int32_t MoveDownCell();
    [[nodiscard]] int32_t MoveLeftCell();
    [[nodiscard]] int32_t MoveRightCell();
    // Field items that can take the caret: the next one at or after the caret's position, the
    // previous one before it, each placing the caret at the item's character index (the engine
    // stands it at the item's end); one the caret already stands at, or whose line it cannot
    // enter, is passed. 0 when there is none.
    [[nodiscard]] int32_t JumpFieldNext();
    [[nodiscard]] int32_t JumpFieldPrev();
    // Code 33: from right after an item that ends with an input field to right after the item at
    // the same x in the next shown line (items flagged 0x400 passed over) when that one ends with
    // an input field too; else 0.
    [[nodiscard]] int32_t JumpFieldLineEnd();
    // To the neighbouring column block of the caret's page, towards the page's first (direction
    // -1) or last (+1) paragraph, at the remembered x. Error 102 when the caret's page has no
    // text block or column block at the caret's paragraph; 100 when no other block is found.
    [[nodiscard]] int32_t MoveColumnBlock(int32_t direction);
    // To the previous (-1) or next (+1) column of a column block: the column whose x range holds
    // the remembered x (the last one when none does). Error 102 without a column block; 100 when
    // there is no such column.
    [[nodiscard]] int32_t MoveColumn(int32_t direction);
    // Makes another tile of the view the active one and the caret takes its place there: 1; 0
    // when the tile is the caret's own or has no view.
    [[nodiscard]] int32_t JumpToPane(int32_t tile);
    // Whether the caret may enter the page decoration of a slot code (10-13) on a page (-1: the
    // caret's page): allowed by the page's decoration flags or when the caret has no sheet
    // record; otherwise the host is asked (0x010103EB) and on the answer 5 the decoration is
    // made and recorded (macro function 253). Other slot codes: false.
    [[nodiscard]] bool CanEnterDecoration(int32_t slot, int32_t page = -1);

private:
    // The item at the next tab stop after the caret (the one after it when that is the caret's
    // own), or the next line's start when the stop lies past the line.
    [[nodiscard]] int32_t MoveTabStep();
    [[nodiscard]] int32_t MoveKeisenStep(bool right);
    [[nodiscard]] int32_t MoveSegmentEdge(bool forward);
    // Jump to a page of the body text with the caret's row and line.
    [[nodiscard]] int32_t JumpToPageKeepingPlace(int32_t page);
    // Codes 15 and 16 as a text caret inside the sentence search's status-flag bracket.
    [[nodiscard]] int32_t RunSentenceSearch(int32_t code);
    // The starts of the field items of the caret's text that can take the caret, in order, from
    // begin up to end (-1: the text's end).
    std::vector<int32_t> CaretFieldStarts(int32_t begin, int32_t end);

public:
    // ---- end of movement commands ----

    // ---- Steps by line, letter and character ----
public:
    // The state word's letter-counting bit: a step goes by the caret stops of letters.
    static constexpr uint32_t kLetterCounting = 0x1000;
    // The alternate-column flag: in V6 mode 3 a step goes by four lines.
    void SetAlternateColumns(bool on) { alternateColumns_ = on; }

    // Codes 2 and 3 of the text caret: one caret stop left or right in the caret's paragraph, on
    // into the previous (next) enterable paragraph at its edge unless the state word's
    // kStopLineEdge or kKeepStatusLine bit is set. 1 when moved; 0 with error 100 when there is no further stop.
    [[nodiscard]] int32_t StepLeft();
    [[nodiscard]] int32_t StepRight();
    // Codes 32 and 40 (character 0 letter, 1 character), 31 and 39: to the previous (next) line
    // that is not skipped and, for characters, starts a character; on into the enterable
    // paragraphs before (after). The caret stands as a text caret for the step; it keeps its
    // kind and place when the step fails. NextLetter by characters refuses (102) a paragraph
    // that needs layout.
    [[nodiscard]] int32_t PrevLetter(int32_t character);
    [[nodiscard]] int32_t NextLetter(int32_t character);
    // The position one caret stop before (after) a position of the caret's text, in the same
    // paragraph or the enterable paragraph next to it. 1 with out filled; 0 (out untouched) when
    // no step is possible.
    [[nodiscard]] int32_t PosBefore(const CTextPos& position, CTextPos& out);
    [[nodiscard]] int32_t PosAfter(const CTextPos& position, CTextPos& out);
    // Codes 0 and 2 of the ruled-line cursor of caret mode 2: up and left by its line and column
    // unit codes (the grid steps below). 1 when placed; 0 with error 101 under the movement rule's
    // fixed line or item, 100 without a target within the cursor's bounds.
    [[nodiscard]] int32_t KeisenStepUp();
    [[nodiscard]] int32_t KeisenStepLeft();

private:
    // The options of one left or right step, built from the caret's state.
    struct StepOptions {
        bool stopAtEdge = false;
        bool extending = false;
        bool stopParaEdge = false;
        bool letters = false;
        bool alternateColumns = false;
    };
    StepOptions MakeStepOptions() const;
    // The line a step reaches from line `from` of the cursor's current paragraph; -1 when the
    // step leaves the paragraph.
    int32_t LineLeftOf(int32_t from, const StepOptions& options);
    int32_t LineRightOf(int32_t from, const StepOptions& options);
    // The step across a paragraph's edge: the last (first) usable line of the previous (next)
    // enterable paragraph. 1 with line and item set; 0 when there is none.
    bool ParaBefore(int32_t line, int32_t& outLine, int32_t& outItem);
    bool ParaAfter(int32_t line, int32_t& outLine, int32_t& outItem);
    // Line `item` starts a character of its own (no continued line).
    bool StartsCharacter(int32_t item);
    // A letter step from the caret's place; the target line and item, false for none.
    bool FindLetterBefore(bool characters, int32_t& line, int32_t& item);
    bool FindLetterAfter(bool characters, int32_t& line, int32_t& item);
    [[nodiscard]] int32_t RunLetterStep(bool forward, int32_t character);
    [[nodiscard]] int32_t PosStep(const CTextPos& position, CTextPos& out, bool forward);

    bool alternateColumns_ = false;

public:
    // ---- end of steps by line, letter and character ----

    // ---- Cursor automation ----
public:
    // The caret's automation face (ICursor, edit_caret.members). Handlers take the call's
    // arguments and leave the member's value in the result: moves and jumps a long (0, or the
    // result code of the caret's error word), getters a long, a boolean, an array or the empty
    // value. Getters never fail.

    // Flag-word bits read and written only through ICursor.
    static constexpr uint32_t kCallByMacro = 0x02;
    static constexpr uint32_t kJumpBackDisabled = 0x40000000;
    // The flag word of a new caret: both ruled-line unit codes 2 (unit 1), placement kind 3.
    static constexpr uint32_t kInitialState = 0x00C000A0;

    // The result code of a caret error word: 1 → 0x0101000A, 3 → 500, 4 → 501, other values
    // below 100 → 502, 100 → 502, 101 → 500, 102 → 501, 103 → 0x0101000A, 104 and above →
    // 0x010101F6.
    static int32_t ErrorToResult(int32_t error);
    // Layout units of an interface coordinate (hundreds of layout units), rounded half away
    // from zero; false for a value that is not a number or whose result lies outside 32 bits.
    [[nodiscard]] static bool CoordinateToLayout(double value, int32_t& out);
    // The result of a move repeated count times (the four arrow codes as key moves): 0 when
    // every step moved, when count is 0 or below, or when a step after the first was refused;
    // the error word's code when the first step was refused. The error word is cleared first.
    // The run also ends at a step that leaves the caret's position as it was.
    int32_t RepeatMoveResult(int32_t code, int32_t count);

    // Properties.
    void GetFreeModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFreeModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShapeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutShapeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisibleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisibleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStopLineEdgeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStopLineEdgeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumnProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColumnProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOutOfDocumentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOnSelectRangeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOnSelectRangeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOnSelectRangeV6Prop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineKindProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenLinePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenColumnPositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenLinePositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenColumnPositionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenLineUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenLineUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeisenColumnUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeisenColumnUnitProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsSelectRangeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisableStageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisableStageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetV6ModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutV6ModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisableJumpBackProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisableJumpBackProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEdgeCaretProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCallByMacroProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCallByMacroProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNextRowProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNextRowPageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Methods of one engine movement each (caret_cursor_moves.h lists them with their codes).
#define KELTO_CURSOR_MOVE(name, code, repeats) void name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
#include "control/editing/caret_cursor_moves.h"
#undef KELTO_CURSOR_MOVE
    void CallEndOfParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // What is at the caret.
    void CallGetCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetCharacterType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetCharacterInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetParagraphInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallAppear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCancelSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PointFix: the caret's position becomes a point where the next field command of the edit
    // root runs (caret_point_fix.cpp); false when it cannot be kept.
    void CallPointFix(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ScreenCordinate (caret_screen_point.cpp): "X", "Y", the screen point of the pane's caret
    // (0, 0 without one), and "X2", "Y2", the screen point of the far corner of the caret's line
    // (the caret's point when the line or the sheet cannot give it).
    void CallScreenCordinate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // JumpNumbering, JumpReferNumbering, JumpReferPage, JumpFootnote: from the numbering,
    // numbering reference, page reference or footnote at the caret to its partner (the
    // document's field commands jump, by the kind of the object there); false when the caret
    // did not go there.
    void CallJumpFromField(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Field, column and pane jumps.
    void CallJumpField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallLeftColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallRightColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallNextColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallPrevColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpUpperPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpLowerPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpLeftPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpRightPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpNextPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpPrevPane(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Jumps, marks and the jump-back point.
    void PutPageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStandardColumnProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStandardColumnProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallXvlJump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallXvlV6Jump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSaveJumpBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpPoint(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallMark(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetMark(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCancelMark(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallJumpMark(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetMarkCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetMarkComment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetMarkText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetMarkList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallStartOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallEndOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The kind of text that holds the caret (GetText): 1 the body text (or no text context),
    // 20 the footnote text, 10-13 a page decoration slot, 30 a frame box whose key no longer
    // resolves, 1 any other.
    int32_t GetTextCode();

    // The caret's character class (GetCharacterType): 30 on a line flagged 0x400, 0 off a
    // valid caret line, 23 / 22 after an item that ends with a leader / variable space, else by
    // the unit at the caret: 20 a space (U+0020, U+3000), 21 another ordinary character, an
    // in-text item or the end, 9 a tab, 12 a form feed, 10 another control or break unit.
    int32_t GetCharacterType();
    // The one ordinary character at the caret; 0 when there is none.
    char16_t GetCharacterAtCaret();
    // The caret's row counted from the first line of its page (0-based).
    int32_t GetRowOnPage() { return RowOnPage(position_.Line, false); }

private:
    // The caret's row counted from the first line of its page (body text unless absolute).
    int32_t RowOnPage(int32_t line, bool absolute);
    // The absolute line of a row counted the same way; the row itself when absolute.
    int32_t RowToLine(int32_t row, bool absolute);
    // Turns range mode on (beginning a range when none is set up) or off and updates the
    // control's command states.
    void ApplyRangeMode(bool on, int32_t level);
    // 0 when moved, else the result code of the caret's error word.
    int32_t JumpResult(int32_t moved);
    // Line numbers count the ruled-line grid's rows (the caret stands as the ruled-line cursor):
    // a standard column is then computed as a text caret and the caret placed from the record.
    bool CountsGridRows() const;
    [[nodiscard]] int32_t JumpRecordedColumn(int32_t page, int32_t row, int32_t column);
    // The caret to the tile the controller finds in a direction: 0, 502 when there is none, or
    // the result code of the caret's error when the switch is refused.
    int32_t JumpNeighbourPane(int32_t direction);
    // Opens an undo step before a mark changes.
    void StoreUndoStep();
    // xvlStartOfRange / xvlEndOfRange: the caret to an end of its set-up range.
    void GoToRangeEnd(bool end);
    // Sets or clears one flag-word bit.
    void SetStateBit(uint32_t bit, bool on) { state_ = on ? state_ | bit : state_ & ~bit; }
    // Sets the ruled-line unit code of a field (2 for unit 1, else 1); reads it back the same way.
    void SetKeisenUnit(uint32_t field, int32_t unit);
    int32_t GetKeisenUnit(uint32_t field) const;

    // The disable-stage word (bits 0x1000, 0x4000, 0x2000) and the range-mode level (6 the
    // earlier selection behaviour, 8 the current one) that the two OnSelectRange puts set.
    uint16_t disableStage_ = 0;
    int32_t rangeModeLevel_ = 8;
    // 1 while Type 2 (the mode-7 cursor) is in force.
    int32_t cursorType_ = 0;

public:
    // ---- end of cursor automation ----

    // ---- Mouse gestures ----
public:
    // The range being built follows the caret: its end moves to the caret's position.
    void ExtendRangeToCaret();
    // Ends the selection: the pending ranges, then an open current range (finished unless
    // kEndNoFinish; kEndFixedEnd fixes the end of a range to the text's end) go to the range
    // list, merged with the listed ranges they overlap; a range the list refuses and any other
    // current range are released. The command states are updated unless kEndKeepStates. The last
    // admission's result (1 listed), 0 when nothing was admitted.
    static constexpr int32_t kEndKeepStates = 0x1;
    static constexpr int32_t kEndNoFinish = 0x2;
    static constexpr int32_t kEndFixedEnd = 0x4;
    int32_t EndRange(int32_t flags = 0);
    // ---- end of mouse gestures ----

    // ---- Range list operations (range_list_ops.cpp) ----
public:
    // Takes the last listed range back as the caret's current range, its ends in the order it
    // was built in, and (unless quietly) fires xvlRangeStatusChanged (1, 51). 1; 0 while the
    // caret has an open range, when the last listed range no longer resolves (it is released),
    // or with an empty list (the caret's ranges are then cancelled).
    [[nodiscard]] int32_t RestoreSelectRange(bool quietly);
    // Steps back over the last selection, in control function mode 4 only
    // (caret_back_range.cpp): a set-up current range is dropped and the caret goes to its start
    // (1); without one the last listed range comes back as current (RestoreSelectRange) and the
    // caret goes to its end (its answer). 0 in any other mode.
    [[nodiscard]] int32_t BackRange(bool quietly);
    // Refreshes every range after a change: an open current range is ended onto the list, the
    // listed ranges that no longer resolve go to the saved list, and the one ended comes back as
    // the current range when it is still the last listed. xvlRangeStatusChanged (1, or 2 in
    // control function mode 4; 2) when no open range remains.
    void ModifyRanges();
    // Hides the highlight of the current range and of every listed range.
    void HideReverseRanges();

    // ---- Automation object lifetime ----
public:
    // The caret is the ICursor automation object (member list edit_caret.members). Its edit root
    // object holds one reference (CEditCaretRelease); automation clients may hold more.
    static const kelto::MemberTableDesc kMembers;
    // Calls through the dispatch part reach the handlers only until the caret is torn down;
    // afterwards they answer nothing.
    bool IsControlLive() const { return !tornDown_ && cursor_ != nullptr; }
    // The edit root object lets the engine go: the caret unlinks itself from the line tables and
    // lets go of every engine part it holds (its range, jump-back record, saved position, mode
    // object and line cursor), so that nothing is left that reaches the edit root object, the
    // control, its layout or its panes. Engine parts added to the caret are let go here as
    // well. Runs once; the destructor runs it when the edit root object never did.
    void TearDown();

    // A new current range of the type from anchor to extent (IEdit SelectAll), the range list's
    // saved ranges released; the caret's default range type stays. 1; 0 as for BeginRange.
    [[nodiscard]] int32_t SetUpRange(int32_t type, const CTextPos& anchor, const CTextPos& extent);
    // A new current range of the type over the characters [first, last) of the caret's text,
    // the caret at its end (the text a drop of a dragged selection put in): the current range
    // dropped first, xvlRangeStatusChanged (1, 1) when it is open. 0 for a box range (type 5),
    // a type out of range, or characters that make no range.
    [[nodiscard]] int32_t SelectChars(int32_t first, int32_t last, int32_t type);

private:
    bool tornDown_ = false;
    uint8_t rangeShape_ = 0;

public:
    // ---- end of automation object lifetime ----

    // ---- Move-cursor mode (IDocument xvlMoveCursorMode) ----
public:
    // 0 off, 1 on; 2 while it is being switched off.
    static constexpr int32_t kMoveCursorOff = 0;
    static constexpr int32_t kMoveCursorOn = 1;
    static constexpr int32_t kMoveCursorLeaving = 2;
    int32_t GetMoveCursorMode() const { return moveCursorMode_; }
    void SetMoveCursorMode(int32_t mode) { moveCursorMode_ = mode; }

private:
    int32_t moveCursorMode_ = kMoveCursorOff;
};

}  // namespace vlk
