#pragma once
// The control's feedback marks: transient shapes drawn over the sheets (rubber bands, table
// outlines, highlights, frame handles, zoom rectangles) without changing the document. A mark
// belongs to the sheet window with its control identifier in every tile; the list keeps the
// live marks in creation order and a suppressed flag that sheet painting sets while it draws.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/view/feedback/mark_sheets.h"
#include "control/view/feedback/tracker.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CPaneManager;
class CTileSheet;
struct DeviceContext;

// What a mark answered at a point, with the mark.
struct MarkHit : TrackHit {
    CATracker* mark = nullptr;
};
// The hit the editing controller acts on: a handle before a selected block; null for neither.
const MarkHit* BestMarkHit(const std::vector<MarkHit>& hits);

// The control's list of feedback marks.
class CATrackerList {
public:
    // The marks draw on the sheets given (null: they draw nothing).
    explicit CATrackerList(CPaneManager* paneManager, std::unique_ptr<IMarkSheets> sheets = nullptr);
    ~CATrackerList();

    // A new mark of a kind of tracker_kinds.h for the sheet window with that identifier,
    // appended to the list with the list's suppressed flag; null for kind 6 (made by the window
    // layer), another kind outside 1-9 or when memory ran out.
    [[nodiscard]] CATracker* Create(int32_t windowId, int32_t kind);
    // Appends a mark of a kind that draws itself (made by a higher layer) with the list's
    // suppressed flag; null (the mark deleted) for null or when memory ran out.
    [[nodiscard]] CATracker* Adopt(std::unique_ptr<CATracker> mark);
    // Deletes the mark and removes it: 1 when found, 0 for null or a mark of another list. A
    // shown mark is hidden first, so that its pixels do not stay on the sheets.
    int Remove(CATracker* mark);
    // Whether the mark is one of the list's.
    bool Holds(const CATracker* mark) const;
    // The first mark of the kind; null for kind 0 or when there is none.
    CATracker* FindKind(int32_t kind) const;
    // Stores the flag in the list and in every mark; returns the number of marks.
    int32_t SetSuppressed(int32_t flag);
    bool IsSuppressed() const { return suppressed_ != 0; }
    // Paints every mark whose window identifier is sheetId (the sheet's control id) on the
    // sheet (PaintOnSheet).
    void PaintAll(const DeviceContext* dc, const CTileSheet* sheet, int32_t sheetId, const plat::gfx::Rect& clip);
    // Asks every mark for the sheet with that identifier whether it holds the point (on a page)
    // and appends each hit; true when any mark was hit.
    bool HitTestAt(int32_t sheetId, const CTrackPos& point, std::vector<MarkHit>& hits) const;
    // The handle the best hit of those marks is at the point; a hit of code 0 when it is none.
    MarkHit HandleHitAt(int32_t sheetId, const CTrackPos& point) const;
    size_t Count() const { return marks_.size(); }
    IMarkSheets* GetSheets() const { return sheets_.get(); }

private:
    CPaneManager* paneManager_;
    std::unique_ptr<IMarkSheets> sheets_;
    int32_t suppressed_ = 0;
    std::vector<std::unique_ptr<CATracker>> marks_;
};

}  // namespace vlk
