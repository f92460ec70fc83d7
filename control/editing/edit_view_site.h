#pragma once
// What the editing engine asks of the panes and sheets that show its document. The panes lie
// above the engine and implement this; with no site installed every call does what "no view"
// means: nothing is shown or repainted and no settings are known.

#include <cstdint>
#include <span>
#include <string_view>

#include "control/editing/range_highlight.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace vlk {

class CTextPos;

class IEditViewSite {
public:
    virtual ~IEditViewSite() = default;

    // ---- Caret, focus and view settings ----
    // Whether the control window has the focus, or the pane caret's pane is the active one.
    virtual bool HasFocus() const { return false; }
    // Shows / hides the caret of the active sheet.
    virtual void ShowPaneCaret() {}
    virtual void HidePaneCaret() {}
    // The pane caret's extra flag (kept while the frame unit of stage 2 stands for the caret).
    virtual void SetPaneCaretExtraFlag(bool /*on*/) {}
    // The screen type of the pane manager's default view settings and of the active tile's
    // settings: 0 draft, 1 image, 2 print; -1 when there are no settings.
    static constexpr int32_t kDraftScreen = 0;
    static constexpr int32_t kImageScreen = 1;
    static constexpr int32_t kPrintScreen = 2;
    virtual int32_t DefaultScreenType() const { return -1; }
    virtual int32_t ActiveTileScreenType() const { return -1; }
    // The mark word of the active tile's draft block (0x400: comment lines shown); 0 when there
    // are no settings.
    virtual uint32_t ActiveTileDraftMarks() const { return 0; }
    // The control identifier the active tile records for its current sheet; 0 without one.
    virtual int32_t ActiveSheetId() const { return 0; }
    // The active tile's full-screen switch, which selects the second mouse-cursor shapes.
    virtual bool UsesSecondCursorShapes() const { return false; }
    // Bit 10 of the display-option word of the draft (draft view) or image block (page view).
    virtual bool ShowsHiddenParas() const { return false; }
    // The active sheet's position hint (two words); false when there is no active sheet.
    struct SheetHint {
        int32_t first = 0;
        int32_t second = 0;
    };
    virtual bool GetSheetHint(SheetHint& /*hint*/) const { return false; }
    virtual bool SetSheetHint(const SheetHint& /*hint*/) { return false; }

    // ---- Repaint requests ----
    // Redraws the whole view in a view mode (0, 2 or 3).
    virtual void RedrawView(int32_t /*viewMode*/) {}
    // Refreshes the ruler marks of the active tile after the caret moved or an edit.
    virtual void RefreshRulerMarks() {}

    // ---- Status-line slots of the active pane ----
    virtual void RemoveSlot(int32_t /*id*/) {}
    virtual void AddNumberSlot(int32_t /*id*/, int32_t /*width*/) {}
    virtual void AddLabelSlot(int32_t /*id*/, int32_t /*width*/, std::u16string_view /*text*/) {}
    virtual void SetNumberSlot(int32_t /*id*/, int32_t /*value*/) {}
    // The panes of the frame, each with its status line; the slot calls go to the selected pane
    // (-1: the active pane again).
    virtual int32_t StatusPaneCount() const { return 1; }
    virtual void SelectStatusPane(int32_t /*pane*/) {}

    // ---- Caret placement and surroundings ----
    // The pane caret made again with a size (hidden until shown), and moved to a page point.
    virtual void MakePaneCaret(int32_t /*width*/, int32_t /*height*/) {}
    virtual void MovePaneCaret(int32_t /*page*/, int32_t /*x*/, int32_t /*y*/) {}
    // The active sheet refreshes its caret where it stands.
    virtual void RefreshSheetCaret() {}
    // The pane caret's area word: the class of text area the caret stands in.
    virtual void SetPaneCaretArea(int32_t /*areaClass*/) {}
    // Scrolls a page rectangle into view (hint 1 vertical text, 2 horizontal; otherScroll: the
    // pane's other scroll).
    virtual void ScrollIntoView(int32_t /*page*/, const CALayoutRect& /*rect*/, int32_t /*hint*/, bool /*otherScroll*/) {}
    // Scrolls the active sheet so that a page rectangle in view no longer lies under a screen
    // rectangle (a host's window over the view), when the view has room for that.
    virtual void ScrollClearOf(int32_t /*page*/, const CALayoutRect& /*rect*/, const CALayoutRect& /*avoid*/) {}
    // The active tile's ruler marks follow the caret.
    virtual void MoveRulerMarks() {}
    // Repaints the pane's status line after its slots changed.
    virtual void RepaintStatusLine() {}
    // Redraws the box of a frame the caret entered or left.
    virtual void RedrawFrame(int32_t /*frame*/) {}
    // The first and last paper the pane shows: false when it shows none.
    virtual bool GetShownPapers(int32_t& /*first*/, int32_t& /*last*/) const { return false; }
    // Redraws one page of the page view.
    virtual void RedrawPage(int32_t /*page*/) {}
    // The input method beside an input field: its state saved and set back closed (held), and
    // the saved state given back.
    virtual void HoldImeState() {}
    virtual void RestoreImeState() {}
    // ---- end of caret placement and surroundings ----

    // ---- Hit-testing and geometry ----
    // The index of the first tracker of a kind (1 box edge, 4 frame handle) that the control's
    // tracker list hits at a page point; -1 when none.
    virtual int32_t FirstTrackerHit(int32_t /*x*/, int32_t /*y*/, int32_t /*kind*/) const { return -1; }
    // ---- end of hit-testing and geometry ----

    // ---- Caret movement ----
    // Finishes (commits) an input-method composition in progress before the caret moves.
    virtual void FinishComposition() {}
    // ---- end of caret movement ----

    // ---- Typing at the caret ----
    // ---- end of typing at the caret ----

    // ---- Relayout and redraw after edits ----
    // Invalidates a rectangle (page coordinates) of a page on the active sheet; an empty one
    // does nothing.
    virtual void InvalidatePageRect(int32_t /*page*/, const CALayoutRect& /*rect*/) {}
    // Invalidates a paper (rect null: the whole paper) on every tile's page sheet and the active
    // sheet.
    virtual void InvalidatePaper(int32_t /*paper*/, const CALayoutRect* /*rect*/) {}
    // The smallest and largest paper that any tile shows; false when none shows a paper.
    virtual bool GetShownPaperRange(int32_t& /*first*/, int32_t& /*last*/) const { return false; }
    // The outline rank up to which the panes show paragraphs; -1 when they show every rank.
    virtual int32_t GetRankDisplayLevel() const { return -1; }
    // Every pane and the default view show paragraphs up to a rank (-1: every rank), and the
    // document is laid out again.
    virtual void SetRankDisplayLevel(int32_t /*level*/) {}
    // The panes that show the print image switch to the draft view.
    virtual void SwitchImageToDraft() {}
    // The active pane's view options that an outline display does without are reset: its
    // draft view closes the footnote pane.
    virtual void ResetViewOptionBits() {}
    // Draft view: the draft sheet of the body text (or of text 1) redraws lines first..last
    // (last -1: to the end), or the whole text.
    virtual void RedrawDraftLines(bool /*bodyText*/, int32_t /*first*/, int32_t /*last*/, bool /*fullLines*/) {}
    virtual void RedrawDraftText(bool /*bodyText*/) {}
    // Enter at a paragraph start: the active sheet scrolls the area of the new line (page
    // coordinates) by the offset instead of repainting it; false when it does not accept.
    virtual bool ScrollAreaForParagraph(int32_t /*page*/, const CALayoutRect& /*area*/, int32_t /*offset*/) {
        return false;
    }
    // ---- end of relayout and redraw after edits ----

    // ---- Mouse tracking and caret surroundings, continued ----
public:
    // The client rectangle of the active sheet of the pane layout's first tile; false when
    // there is none.
    virtual bool GetFirstTileSheetRect(plat::gfx::Rect& /*client*/) const { return false; }
    // The sheet's auto-scroll toward a client point (its own edge test picks the direction;
    // option 8 steps by pages) and its stop.
    virtual void StartAutoScroll(plat::win::WindowHandle /*sheet*/, plat::gfx::Point /*point*/, int32_t /*option*/) {}
    virtual void StopAutoScroll(plat::win::WindowHandle /*sheet*/) {}
    // The sheet's own handling of a mouse move while it holds the capture.
    virtual void HandleCapturedMouseMove(plat::win::WindowHandle /*sheet*/, uint32_t /*messageKeys*/,
                                         plat::gfx::Point /*point*/) {}
    // How many pages the active tile's view settings show side by side; 0 when unknown.
    virtual int32_t MultiPageNumber() const { return 0; }
    // The active tile (-1: none); the caret remembers its place for each tile it leaves.
    virtual int32_t ActiveTile() const { return -1; }
    // Makes a tile (its index as ActiveTile gives it) the active one, the caret going with it;
    // false when there is no such tile or it is the active one already.
    virtual bool ActivateTile(int32_t /*tile*/) { return false; }
    // Directions of FindNeighbourTile.
    static constexpr int32_t kTileAbove = 0;
    static constexpr int32_t kTileBelow = 1;
    static constexpr int32_t kTileLeft = 2;
    static constexpr int32_t kTileRight = 3;
    static constexpr int32_t kTileNext = 4;
    static constexpr int32_t kTilePrevious = 5;
    // The tile (as ActiveTile numbers it) that lies above, below, left or right of the centre of
    // the active tile's window rectangle, or the next (previous) tile in the view's order: when
    // there is none, the last tile reached by stepping the other way, unless that is the active
    // tile. -1 when there is no such tile.
    virtual int32_t FindNeighbourTile(int32_t /*direction*/) const { return -1; }
    // The decoration flags of a page's sheet record (bits 1, 8, 2, 4: the decoration slots 10-13
    // that may be entered); false when there is no sheet record.
    virtual bool GetPageDecorationFlags(int32_t /*page*/, uint32_t& /*flags*/) const { return false; }
    // Makes the decoration of a slot (10-13) on a page; false when none was made.
    virtual bool CreatePageDecoration(int32_t /*page*/, int32_t /*slot*/) { return false; }
    // ---- end of mouse tracking and caret surroundings, continued ----

    // ---- Line and cell queries ----
    // The highlight of the caret's range being built, from start to end (in text order) with
    // its range type, drawn again after the caret was placed.
    virtual void DrawRangeFeedback(const CTextPos& /*start*/, const CTextPos& /*end*/, int32_t /*rangeType*/) {}
    // The reverse highlight of one range (owner names it): its rectangles replace the owner's
    // earlier ones, redrawn at once unless redraw is false; RemoveRangeHighlight takes them away.
    virtual void ShowRangeHighlight(const void* /*owner*/, std::span<const CHighlightRect> /*rects*/, bool /*redraw*/) {}
    virtual void RemoveRangeHighlight(const void* /*owner*/) {}
    // ---- end of line and cell queries ----

    // ---- Typing over selections and overwrite ----
    // The input method of the control window refreshes its state (its composition window and
    // conversion state follow the caret after an edit that moved text under it).
    virtual void RefreshImeContext() {}
    // ---- end of typing over selections and overwrite ----

    // ---- Word, cell and page-point moves ----
    // Whether the active tile shows its grid, with the view's snap word; none shown by default.
    virtual bool IsGridShown(int32_t& /*snapWord*/) const { return false; }
    // The grid spacing the view computes for the page-layout style of a page; false for none.
    virtual bool GetGridSpacing(int32_t /*page*/, int32_t& /*across*/, int32_t& /*down*/) const { return false; }
    // The view's grid snapping of a point of a page: the nearest grid position on each axis;
    // false (out untouched) when the active tile has no grid.
    virtual bool SnapToViewGrid(int32_t /*page*/, const CALayoutPoint& /*point*/, CALayoutPoint& /*out*/) const {
        return false;
    }
    // ---- end of word, cell and page-point moves ----

    // ---- Placement, scrolling and saved places ----
    // Scrolls the active sheet along its vertical or horizontal bar by a scroll code (0 a line
    // back, 1 a line on, 2 a page back, 3 a page on); true when its scroll position changed.
    virtual bool ScrollActiveSheet(bool /*horizontal*/, int32_t /*code*/) { return false; }
    // When the view shows two tiles: the same scroll of the active sheet of the tile that is not
    // the active one; false otherwise or when its position did not change.
    virtual bool ScrollOtherTile(bool /*horizontal*/, int32_t /*code*/) { return false; }
    // The active sheet's client rectangle; false when there is none.
    virtual bool GetActiveSheetClient(plat::gfx::Rect& /*client*/) const { return false; }
    // A client point of the active sheet as a page and a point kept on that page, and a page
    // point as a client point; false when the sheet shows no such page.
    virtual bool ClientToPage(plat::gfx::Point /*point*/, int32_t& /*page*/, CALayoutPoint& /*out*/) const {
        return false;
    }
    virtual bool PageToClient(int32_t /*page*/, const CALayoutPoint& /*point*/, plat::gfx::Point& /*out*/) const {
        return false;
    }
    // PageToClient, then the sheet's client point on the screen.
    virtual bool PageToScreen(int32_t /*page*/, const CALayoutPoint& /*point*/, plat::gfx::Point& /*out*/) const {
        return false;
    }
    // The screen point of the pane's caret where the sheet shows it; false when the pane has made
    // no caret.
    virtual bool GetPaneCaretScreenPoint(plat::gfx::Point& /*out*/) const { return false; }
    // ---- end of placement, scrolling and saved places ----
};

}  // namespace vlk
