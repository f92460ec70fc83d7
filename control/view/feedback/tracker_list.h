#pragma once
// The control's feedback marks: transient shapes drawn over the sheets (rubber bands, table
// outlines, highlights, frame handles, zoom rectangles) without changing the document. A mark
// belongs to the sheet window with its control identifier in every tile; the list keeps the
// live marks in creation order and a suppressed flag that sheet painting sets while it draws.
// A mark of the base class keeps its kind and shown state and draws nothing; the kinds that
// draw (the range highlight) are marks of their own classes that the list adopts.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/runtime_class.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CPaneManager;
class CTileSheet;
struct DeviceContext;

// One feedback mark.
class CATracker : public plat::CObject {
public:
    CATracker(CPaneManager* paneManager, int32_t windowId, int32_t kind);

    CPaneManager* GetPaneManager() const { return paneManager_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetWindowId() const { return windowId_; }
    bool IsShown() const { return shown_ != 0; }
    bool IsSuppressed() const { return suppressed_ != 0; }
    void SetSuppressed(int32_t flag) { suppressed_ = flag; }

    // When not shown, draws the mark (on the given sheet only, or on every tile's sheet of the
    // mark's identifier when null) and marks it shown.
    virtual void Show(const CTileSheet* sheet = nullptr);
    // When shown, draws the mark again, which erases it, and clears the shown flag.
    virtual void Hide(const CTileSheet* sheet = nullptr);
    // Sheet painting: when shown and not suppressed, draws the mark on the sheet's device within
    // clip (client pixels). 0 when nothing was drawn.
    virtual int32_t PaintOnSheet(const CTileSheet* sheet, const DeviceContext* dc, const plat::gfx::Rect& clip);

private:
    CPaneManager* paneManager_;
    int32_t windowId_;
    int32_t kind_;
    int32_t shown_ = 0;
    int32_t suppressed_ = 0;
};

// The control's list of feedback marks.
class CATrackerList {
public:
    explicit CATrackerList(CPaneManager* paneManager) : paneManager_(paneManager) {}

    // A new mark of kind 1-9 for the sheet window with that identifier, appended to the list
    // with the list's suppressed flag; null for another kind or when memory ran out.
    [[nodiscard]] CATracker* Create(int32_t windowId, int32_t kind);
    // Appends a mark of a kind that draws itself (made by a higher layer) with the list's
    // suppressed flag; null (the mark deleted) for null or when memory ran out.
    [[nodiscard]] CATracker* Adopt(std::unique_ptr<CATracker> mark);
    // Deletes the mark (without erasing it: its owner hides it first) and removes it: 1 when
    // found, 0 for null or a mark of another list.
    int Remove(CATracker* mark);
    // The first mark of the kind; null for kind 0 or when there is none.
    CATracker* FindKind(int32_t kind) const;
    // Stores the flag in the list and in every mark; returns the number of marks.
    int32_t SetSuppressed(int32_t flag);
    bool IsSuppressed() const { return suppressed_ != 0; }
    // Paints every mark whose window identifier is sheetId (the sheet's control id) on the
    // sheet (PaintOnSheet).
    void PaintAll(const DeviceContext* dc, const CTileSheet* sheet, int32_t sheetId, const plat::gfx::Rect& clip);
    size_t Count() const { return marks_.size(); }

private:
    CPaneManager* paneManager_;
    int32_t suppressed_ = 0;
    std::vector<std::unique_ptr<CATracker>> marks_;
};

}  // namespace vlk
