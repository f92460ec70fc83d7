#pragma once
// The control's active-tile record: the active tile, the caret record that travels with it
// (CSheetCaret, control/window/ime/sheet_caret.h), a history of saved caret records, the caret
// code's scrolling words, the custom caret that stands in for the window caret while it exists,
// and the flag that keeps the caret from showing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

class CCustomCaret;
class CSheetCaret;
class CTileChild;
class CVireonControl;

class CActiveTileInfo {
public:
    // The caret record starts zeroed; no tile, no history, no custom caret.
    CActiveTileInfo();
    // Hides the caret when it is shown; lets the record, the history and the custom caret go.
    virtual ~CActiveTileInfo();
    CActiveTileInfo(const CActiveTileInfo&) = delete;
    CActiveTileInfo& operator=(const CActiveTileInfo&) = delete;

    // The caret record (always there).
    CSheetCaret& GetCaret() { return *caret_; }
    const CSheetCaret& GetCaret() const { return *caret_; }

    // The active tile (not owned); null before the first tile.
    CTileChild* GetActiveTile() const { return activeTile_; }
    // Stores the tile and nothing more.
    void SetActiveTile(CTileChild* tile) { activeTile_ = tile; }
    // A tile going away: the record forgets it when it is the active one.
    void ForgetTile(const CTileChild* tile);
    // Moves the caret to `tile`: the caret is taken off the old tile (hidden and destroyed), the
    // tile is stored and the caret is made again in it with the record's shape and size.
    void SwitchToTile(CTileChild* tile);
    // Places the caret of the new active tile at a saved record's position: the 352 x 352
    // rectangle there is brought into view while the scrolling mode is 3 (so only the caret
    // point is recorded), and the caret is shown when the saved record says it was shown.
    void RestoreCaret(const CSheetCaret& saved);

    // Appends a copy of the caret record to the history; null when memory runs out.
    CSheetCaret* PushHistory();
    // Removes the last history entry (nothing when empty).
    void PopHistory();
    size_t GetHistorySize() const { return history_.size(); }

    // The caret code's words: the scrolling mode (3 while a restore or re-creation only records
    // the caret point) and the page-snap mode.
    int32_t GetScrollMode() const { return scrollMode_; }
    void SetScrollMode(int32_t mode) { scrollMode_ = mode; }
    int32_t GetPageSnapMode() const { return pageSnapMode_; }
    void SetPageSnapMode(int32_t mode) { pageSnapMode_ = mode; }
    // While not 0 the window caret is neither shown nor hidden; while 1 showing does nothing.
    int32_t GetCaretSuppressed() const { return caretSuppressed_; }
    void SetCaretSuppressed(int32_t value) { caretSuppressed_ = value; }

    // Zeroes the caret record's two scroll-direction words.
    void ClearCaretExtras();
    // The caret record's shown flag.
    bool IsCaretShown() const;
    // The caret position in screen coordinates, through the active tile's active sheet when it
    // is a CTileSheet; (0, 0) otherwise.
    plat::gfx::Point GetCaretScreenPoint() const;
    // Brings a rectangle of the active sheet's document coordinates into view. When a corner
    // lies outside the sheet's client area the rectangle becomes a band centred on the caret
    // across the window (on x in vertical writing, on y in horizontal), 500 units in from each
    // edge. Nothing without an active sheet.
    void BringRectIntoView(int32_t x, int32_t y, int32_t width, int32_t height);

    // Scrolls so that the rectangle (x, y, width, height) of the active sheet, widened to at
    // least 353 units each way, is in view, moves the caret to (x, y) and records it; `origin`
    // (when given) is the rectangle's corner instead of (x, y). The caret record, or null
    // without an active tile or active sheet.
    CSheetCaret* ScrollRectIntoView(int32_t x, int32_t y, int32_t width, int32_t height,
                                    const plat::gfx::Point* origin);
    // Makes the window caret again in the active sheet when the control's window has the focus,
    // and places it at the recorded caret point without scrolling. The result of
    // ScrollRectIntoView, or null when nothing was done.
    CSheetCaret* RecreateCaret();

    // The custom caret (owned); null while the window caret serves.
    CCustomCaret* GetCustomCaret() const { return customCaret_.get(); }
    // Makes the custom caret for the active tile's active sheet with the caret record's size and
    // position, blinking on the control's window (timer 3584) when `control` is given; it is shown
    // when the window caret was (which is hidden first). 1 when made, 0 when it already exists,
    // there is no active tile, or memory runs out.
    int32_t CreateCustomCaret(CVireonControl* control);
    // Detaches the custom caret, lets the window caret come back, then stops and deletes it.
    void DestroyCustomCaret();
    // The blink step: inverts a visible custom caret once.
    void ToggleCustomCaret();

    // The custom caret's blink timer on the control's window.
    static constexpr uintptr_t kCustomCaretTimer = 3584;

private:
    std::unique_ptr<CSheetCaret> caret_;
    CTileChild* activeTile_ = nullptr;
    std::vector<std::unique_ptr<CSheetCaret>> history_;
    int32_t scrollMode_ = 0;
    int32_t pageSnapMode_ = 0;
    std::unique_ptr<CCustomCaret> customCaret_;
    int32_t caretSuppressed_ = 0;
};

}  // namespace vlk
