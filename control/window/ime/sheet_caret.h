#pragma once
// The insertion caret in the active sheet of the active tile: the record of where the editing
// engine put it and how it looks, and the operations that keep the window caret in step with it
// (create with the right shape and size, move, hide and show around drawing, destroy). The
// record belongs to the active-tile record (`CActiveTileInfo`); when that record has a custom
// caret, every operation goes to the custom caret instead of the system caret.
//
// Hiding and showing are not counted: `Hide` on a hidden caret and `Show` on a shown one do
// nothing, so callers pair them by the `shown` flag alone.

#include <cstdint>

namespace vlk {

class CActiveTileInfo;
class CTileSheet;

class CSheetCaret {
public:
    // Caret shapes.
    static constexpr int32_t kShapeBlock = 0;
    static constexpr int32_t kShapeHorizontalBar = 1;  // bar for horizontal text: 2 points wide
    static constexpr int32_t kShapeVerticalBar = 2;    // bar for vertical text: 2 points high
    // Scroll directions of the last scroll made to show the caret.
    static constexpr int32_t kScrollNone = 0;
    static constexpr int32_t kScrollForward = 1;
    static constexpr int32_t kScrollBackward = 2;

    // A zeroed record kept by `owner`. A copy (a saved record of the history) belongs to the
    // same keeper.
    explicit CSheetCaret(CActiveTileInfo& owner) : owner_(&owner) {}

    // Stores the shape and the requested size (document units) and makes the window caret in
    // the active sheet anew: 1; 0 when there is no active tile or its active sheet is not a
    // `CTileSheet` (the stored shape and size stay for a later `Refresh`).
    [[nodiscard]] int32_t SetShape(int32_t shape, int32_t width, int32_t height);
    // Makes the window caret of a size (device points) in `sheet`: the custom caret is handed
    // the sheet and the size, else a solid system caret is made (hidden).
    void Create(CTileSheet& sheet, int32_t width, int32_t height);
    // Hides the caret in the active sheet when it was made and shown; clears `shown`.
    void Hide();
    // Shows the caret in the active sheet when it was made and is hidden, unless
    // `caretSuppressed` is 1; sets `shown`.
    void Show();
    // Moves the caret to a device point of `sheet`; the system caret moves only while the
    // control has the focus.
    void SetPos(CTileSheet& sheet, int32_t x, int32_t y);
    // Hides and destroys the window caret when it was made (the system caret only while the
    // focus lies at or above the active tile); clears `created`.
    void Destroy();
    // Makes the caret again at the stored shape and size and moves it to `docX`, `docY` of the
    // sheet's current page, shown: after a change of zoom or view settings. Nothing unless the
    // caret was made and the active tile has an active sheet that knows its current page.
    void Refresh();

    int32_t shape = 0;
    int32_t docX = 0;  // caret point in document units of the sheet's current page
    int32_t docY = 0;
    int32_t created = 0;
    int32_t shown = 0;
    int32_t reqWidth = 0;  // size asked for, document units
    int32_t reqHeight = 0;
    int32_t devWidth = 0;  // size of the window caret, device points
    int32_t devHeight = 0;
    int32_t devX = 0;  // position of the window caret, device points
    int32_t devY = 0;
    int32_t vScrollDir = kScrollNone;  // the last scroll made to show the caret
    int32_t hScrollDir = kScrollNone;
    int32_t lastPage = 0;  // the page the last scroll-into-view showed the caret on

private:
    CTileSheet* ActiveSheet() const;

    CActiveTileInfo* owner_;  // not owned; never null
};

}  // namespace vlk
