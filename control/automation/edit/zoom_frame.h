#pragma once
// The zoom frame: the object of caret mode 11 (control function mode 12). The user drags a frame
// that keeps the pane's proportions (start kind 1) or moves a frame of fixed size (a start with
// a rectangle); on release the pane zooms so that the frame fills it, and cancelling restores
// the zoom the pane had at the start.

#include <cstdint>
#include <memory>

#include "control/automation/edit/mode_object.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CATracker;
class CATrackerList;
class CEditCaret;
class CEditPublic;

// Where a corner of the frame lies: page and paper index (paper 0 in the draft screen type).
struct CZoomTrackPoint {
    int32_t Page = -1;
    int32_t Paper = -1;
    friend bool operator==(const CZoomTrackPoint&, const CZoomTrackPoint&) = default;
};

// What the zoom frame asks of the pane it zooms.
class IZoomFramePane {
public:
    virtual ~IZoomFramePane() = default;
    // Whether the pane is still the control's active pane.
    virtual bool IsActivePane() const = 0;
    // The client size as the pane adjusts it.
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // Whether the pane shows the draft screen type.
    virtual bool IsDraft() const = 0;
    // The zoom percentage of the current screen type, and its setter.
    virtual uint32_t Zoom() const = 0;
    virtual void SetZoom(uint32_t zoom) = 0;
    // The zoom kind: the draft zoom-kind word in the draft screen type, else the
    // zoom kind of the current screen type; and its setter.
    virtual int32_t ZoomKind() const = 0;
    virtual void SetZoomKind(int32_t code) = 0;
    // Zooms so that the page rectangle (at the track point) fills the pane.
    virtual void ZoomToRect(const CALayoutRect& rect, const CZoomTrackPoint& place) = 0;
    // Redraws the pane's child window 401 (the sheet).
    virtual void RedrawSheet() = 0;
    // The control's feedback marks and the sheet's window identifier the frame's mark is for;
    // null when the pane has no mark list.
    virtual CATrackerList* Trackers() = 0;
    virtual int32_t SheetId() const = 0;
};

class CZoomFrame final : public CModeObject {
public:
    enum State : int32_t { kIdle = 0, kWaitFirstPress = 1, kDragging = 2, kMovingFixed = 3 };
    static constexpr int32_t kTrackerKind = 9;
    // The status flag that marks the time from start to confirm or cancel.
    static constexpr int32_t kZoomingFlag = 129;

    // Fields zero, state 0, no pane.
    explicit CZoomFrame(CEditPublic& root) : root_(root) {}
    ~CZoomFrame() override;
    CZoomFrame(const CZoomFrame&) = delete;
    CZoomFrame& operator=(const CZoomFrame&) = delete;

    // The caret's mode switch made the object; the pane starts it (Start below).
    [[nodiscard]] bool Start(int32_t /*stage*/) override { return true; }
    // Leaving the mode while zooming: the zoom is cancelled (restored, flag 129 cleared).
    void Finish() override;
    // After the caret was placed: the frame follows the caret's point.
    void DrawFeedback(int32_t keyFlags) override;
    int32_t State() const override { return state_; }
    // 33016 confirms (then the control returns to mode 1 unless a first press is awaited),
    // 33021 ends the mode (EndObjectMode).
    [[nodiscard]] int32_t RunCommand(uint32_t command) override;

    // Starts zooming the pane (the pane's zoom-by-frame command). Kind 1: waits for the first
    // press (state 1), the minimum size zoom × W / 800 by zoom × H / 800; 1 when state 1 was
    // entered. Other kinds: moves a frame of the rectangle's fixed size from the track point
    // (state 3), the caret at the rectangle's centre; 0 without a rectangle and a track point
    // (state 0). In both the maximum size is zoom × W / 25 by zoom × H / 25 and status flag 129
    // is set until the zoom is confirmed or cancelled; a refused start leaves it clear (unless a
    // zoom was under way). 0 without a pane.
    [[nodiscard]] int32_t StartZoom(IZoomFramePane* pane, int32_t kind, const CZoomTrackPoint* place = nullptr,
                                    const CALayoutRect* rect = nullptr);
    // States 2 and 3: the frame moves to the caret's point (the pane no longer active: cancel).
    void Follow(CEditCaret& caret);
    // The first press (state 1 → 2, the first corner at the caret's point) or the release
    // (states 2 and 3: the pane zooms to the frame, state 0, xvlPointStatusChanged (1)).
    void Confirm(CEditCaret& caret);
    // State 0, the pane's zoom and zoom kind as they were at the start, the sheet redrawn,
    // flag 129 cleared, xvlPointStatusChanged (0).
    void Cancel();
    // The state machine: 1 for the same state; refused (0): 1 from a state other than 0, 2 from
    // a state other than 1, 3 from a state other than 0. Fires xvlGuidance (0 only when a mark
    // was shown, 2, 3, 4 for states 0-3); entering 2 and 3 shows the frame's mark, 0 removes it.
    [[nodiscard]] int32_t SetState(int32_t state);
    // Hides the frame's mark and removes it from the mark list.
    void RemoveTracker();
    // The mark takes the rectangle between the corners on their papers and shows.
    void ShowTracker();

    // The frame's size limits.
    int32_t MinWidth() const { return minWidth_; }
    int32_t MinHeight() const { return minHeight_; }
    int32_t MaxWidth() const { return maxWidth_; }
    int32_t MaxHeight() const { return maxHeight_; }
    bool HasTracker() const { return tracker_ != nullptr; }

    // The second corner of a drag from the first corner to a point: each extent clamped to its
    // limits, then the larger relative extent sets the other in the minimum size's
    // proportions; the corner lies on the point's side of the first corner.
    static CALayoutPoint DragCorner(const CALayoutPoint& first, const CALayoutPoint& point, int32_t minWidth,
                                    int32_t minHeight, int32_t maxWidth, int32_t maxHeight);

private:
    void RefuseStart();
    // The caret's point and its place (paper 0 in the draft screen type).
    CZoomTrackPoint CaretPlace(const CEditCaret& caret) const;

    CEditPublic& root_;
    IZoomFramePane* pane_ = nullptr;
    CATracker* tracker_ = nullptr;
    int32_t state_ = kIdle;
    CALayoutPoint first_;
    CZoomTrackPoint firstPlace_;
    CALayoutPoint second_;
    CZoomTrackPoint secondPlace_;
    int32_t minWidth_ = 0;
    int32_t minHeight_ = 0;
    uint32_t zoom_ = 0;
    int32_t savedZoomKind_ = 0;
    int32_t draft_ = 0;
    int32_t maxWidth_ = 0;
    int32_t maxHeight_ = 0;
};

// The zoom-frame confirmation (its command, the first press and the release in control function
// mode 12): the zoom frame confirms; once it is idle again (zoomed, or cancelled by a pane
// change) the control returns to mode 1 and the caret is refreshed, while after the first press
// the mode stays for the drag. 1; 0 without a zoom frame.
int32_t ConfirmZoomFrame(CEditPublic& root);
// Ends the zoom-frame mode (its command, a pane change, a press in another pane): the zoom frame
// cancels, the control returns to mode 1 and the caret is refreshed. 1; 0 without a zoom frame.
int32_t EndObjectMode(CEditPublic& root);

}  // namespace vlk
