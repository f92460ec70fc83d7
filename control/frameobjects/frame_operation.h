#pragma once
// A frame operation: one move, duplicate, drop or resize of frames by pointer, keys or
// automation. It takes the frames of the frame selection (a drop: the frames it was given) with
// their rectangles on the pages, follows the steps of the pointer (begin, track, end) or a size
// given outright, refuses the places where the frames cannot be anchored, and applies the new
// places and sizes to the frame table as one undo step.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frameobjects/frame_tracker.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CFrameController;

// Where a step of an operation lies: a point on a page (layout units).
struct CFrameStepPoint {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Page = -1;
};

class CFrameOperation {
public:
    enum Kind : int32_t { kCreation = 0, kMove = 1, kResize = 2, kDuplicate = 3, kDrop = 4 };
    // The handles by operation number: the edge middles 4 left, 5 top, 6 right, 7 bottom; the
    // corners 8 top left, 9 top right, 10 bottom left, 11 bottom right.
    static constexpr int32_t kFirstHandle = 4;
    static constexpr int32_t kLastHandle = 11;
    // The keys of a step (the frame unit's key flags): Shift keeps a move's or duplicate's larger
    // component only; Control held grows a resized frame about its centre. Whether a resize keeps
    // the frame's proportions is its proportional word, which the frame unit sets for an
    // embedded object resized by a corner, by an edge in its operation sub-mode, or begun with
    // Shift (CFrameController::KeepsProportionsForHandle); no key frees the proportions on the
    // way.
    static constexpr uint32_t kAxisKey = 4;
    static constexpr uint32_t kCentreKey = 8;
    // A step with no selected frame that is laid out, or a size below one layout unit.
    static constexpr int32_t kNoFrameError = 0x010113BD;
    static constexpr int32_t kBadSizeError = 0x01010001;
    // A step out of order: Begin on a begun operation, Track or End before Begin; also a move
    // over a layout box that a moved frame reaches through its chain, a duplicate of a
    // character-anchored frame, a duplicate's step on another page, a move's point on another
    // page and a drop that finds no place.
    static constexpr int32_t kWrongState = CFrameTracker::kWrongState;
    // The frames end outside the box that takes their anchor.
    static constexpr int32_t kOutsideAnchorBox = 0x010113EC;
    // The line under a moved character-anchored frame refuses its anchor.
    static constexpr int32_t kCharacterAnchorRefused = 0x010113ED;
    // A move ended without the frames ever standing where they could be anchored.
    static constexpr int32_t kNoAcceptedPlace = 0x010113EE;
    // A duplicate's copies would leave the box (or page) of the frames, or their steps overflow.
    static constexpr int32_t kCopiesDoNotFit = 0x01011400;
    // A resized frame that stood outside its box at the start does not fit it at the end, or a
    // size given outright does not fit it.
    static constexpr int32_t kResizeDoesNotFit = 0x0101141E;
    // The guidance messages the operation fires on its start (xvlOperationGuidance): a move in
    // the frame unit's operation sub-mode (and a duplicate), any other move; a resize keeping
    // proportions, any other resize. 0 fires when it ends and when it goes; a drop fires none.
    static constexpr int32_t kMoveInOperationGuidance = 21;
    static constexpr int32_t kMoveGuidance = 24;
    static constexpr int32_t kProportionalResizeGuidance = 3;
    static constexpr int32_t kResizeGuidance = 2;

    struct Item {
        int32_t Frame = -1;
        CALayoutRect From;  // the rectangle on the page when the operation took the frame
        CALayoutRect To;    // the rectangle the operation gives it
        // A size given outright (ResizeTo): the frame table's width and height; 0 when the size
        // follows the rectangle.
        int32_t Width = 0;
        int32_t Height = 0;
        // The rectangle the steps move: From, or for a drop the frame's rectangle relative to
        // the drop point.
        CALayoutRect Start;
    };

    CFrameOperation(CFrameController& controller, int32_t kind);
    // Fires guidance 0 once the operation has started.
    ~CFrameOperation();
    CFrameOperation(const CFrameOperation&) = delete;
    CFrameOperation& operator=(const CFrameOperation&) = delete;

    int32_t GetKind() const { return kind_; }
    // Takes the selected frames that are laid out, with their rectangles; nothing moved yet. A
    // drop keeps the frames it was given.
    void Reset();
    // A drop's frames (laid out where they were pasted) with their rectangles relative to the
    // drop point (the frames' union offset by where the drag holds it); frames not laid out, and
    // inverted rectangles, are left out.
    void SetDropFrames(const std::vector<int32_t>& frames, const std::vector<CALayoutRect>& relative);
    // Fires the start's guidance message: the move message of the operation sub-mode when
    // `inOperation`, the other one otherwise; a resize's by its proportional word; a drop none.
    void OnStart(bool inOperation);
    // The steps of the pointer: Begin keeps the point the movement counts from, Track and End
    // give every frame its rectangle for the point reached. A move (and a drop) shifts the
    // frames only to places where a box under the pointer takes their anchor type, pushed back
    // inside it at its edges (LocateMovedFramesBox); a character-anchored frame stands in the
    // line under the pointer; elsewhere they stay at the last accepted place. A duplicate
    // follows within the box of its frames. A resize moves the edges of the handle within the
    // box (an edge stops the minimum size short of the opposite one), about the centre while
    // kCentreKey is held. 0, kNoFrameError when no frame is taken, or the refusal: kWrongState
    // out of order, over a box of a moved frame's chain, on another page, or for a duplicate of
    // character-anchored frames; the frame trackers' codes where a duplicate's frames do not
    // stand in their box. End also: kNoAcceptedPlace for a move ended with no place ever
    // accepted, kNoUsableParagraph on a page of marked paragraphs only, kCharacterAnchorRefused,
    // kOutsideAnchorBox (a drop: CFrameTracker::kOutsideAnchorBox), kCopiesDoNotFit and
    // kResizeDoesNotFit. End fires guidance 0.
    int32_t Begin(const CFrameStepPoint& at, uint32_t keyFlags);
    int32_t Track(const CFrameStepPoint& at, uint32_t keyFlags);
    int32_t End(const CFrameStepPoint& at, uint32_t keyFlags);
    // The frames get the size (layout units), raised to the minimum size: about their centre
    // when symmetric, else from their top left corner. 0, kNoFrameError, kBadSizeError for a
    // size below 1, or kResizeDoesNotFit when a frame would leave its box. Fires guidance 0.
    int32_t ResizeTo(int32_t width, int32_t height, bool symmetric);
    // Whether any frame has a rectangle other than its own.
    bool HasChange() const;
    const std::vector<Item>& Items() const { return items_; }
    bool HasBegun() const { return begun_; }
    // No step makes a frame smaller than this (layout units; 1 by 1 unless set).
    void SetMinimumSize(int32_t width, int32_t height);
    int32_t GetMinWidth() const { return minWidth_; }
    int32_t GetMinHeight() const { return minHeight_; }

    // The step between the copies of a duplicate: the first frame's movement, less what its
    // centring alignments hold in place (a centred horizontal alignment keeps the horizontal
    // component at 0, for a paragraph-anchored frame in vertical writing the vertical one; a
    // centred vertical alignment of a page-anchored frame the vertical one).
    CALayoutPoint CopyStep() const;
    // The copies a duplicate's End checks: copy k, k steps away, must stay in the frames' box.
    void SetCopyCount(int32_t count) { copyCount_ = count < 1 ? 1 : count; }

    // The handle of a resize (operation number 4-11; another value leaves it).
    int32_t GetHandle() const { return handle_; }
    void SetHandle(int32_t number);
    // The words the frame unit sets: proportional resize (each frame keeps its proportions: by a
    // corner the extent that changed the more leads, by an edge the other follows about the
    // middle) and a drag by keys.
    int32_t GetProportional() const { return proportional_; }
    void SetProportional(int32_t value) { proportional_ = value; }
    int32_t GetDrag() const { return drag_; }
    void SetDrag(int32_t value) { drag_ = value; }
    // Whether the last step grew the frames about their centre.
    int32_t GetSymmetric() const { return symmetric_; }

    // Writes the new places and sizes into the frame table (one undo step; a drop's in the
    // paste's) and lays the frames
    // out again: the offsets that put each frame at its rectangle (a character-anchored frame's
    // anchor moved into the line it was moved to; a paragraph-anchored frame's into the line
    // under its corner when it was taken above its own, CFrameController::PlaceFrameAtRect). No
    // step is taken while it applies. 1 when a frame changed, 0 when nothing did; a
    // resize that would change the extent along the lines of a layout box whose text overflows
    // changes nothing (the controller's CheckZoomRect tells the host).
    int32_t Apply();

private:
    int32_t BeginSteps(const CFrameStepPoint& at);
    int32_t Follow(const CFrameStepPoint& at, uint32_t keyFlags);
    // A move's and a drop's step: the frames at the point where a box takes them, else at the
    // last accepted place.
    int32_t FollowMove(const CFrameStepPoint& at);
    // Tries the boxes under the point for the frames at the offset; 0 with the frames placed.
    int32_t PlaceOverBoxes(const CFrameStepPoint& at);
    // A character-anchored frame in the line under the point of the box: its rectangle there,
    // across the line by its base position; past the box's far edge along the lines, after the
    // text on its paragraph's last line.
    bool PlaceInLine(const CFrameStepPoint& at, const CFrameAnchorBox& box);
    int32_t FollowDuplicate(const CFrameStepPoint& at);
    // The end checks of a move, drop or duplicate at the accepted place.
    int32_t EndChecks() const;
    // The offset of the point from the origin, with the axis key only its larger component.
    void SetOffset(const CFrameStepPoint& at);
    void MoveItems(int64_t dx, int64_t dy);
    // The tracked rectangles moved together back inside the limit (by their bounds).
    void KeepInside(const CALayoutRect& limit);
    CALayoutRect TrackedBounds() const;
    void FireGuidance(int32_t message);
    CALayoutRect Resized(const CALayoutRect& from, int32_t dx, int32_t dy) const;

    CFrameController& controller_;
    int32_t kind_;
    std::vector<Item> items_;
    CFrameStepPoint anchor_;
    bool begun_ = false;
    int32_t handle_ = kLastHandle;
    int32_t proportional_ = 0;
    int32_t drag_ = 0;
    int32_t symmetric_ = 0;
    int32_t minWidth_ = 1;
    int32_t minHeight_ = 1;
    bool started_ = false;
    bool axis_ = false;
    int32_t copyCount_ = 1;
    // The moved frames, in the order of the items; the first one's anchor type and
    // character-frame base position; the box of their anchor and its limit.
    std::vector<int32_t> moved_;
    int16_t anchorType_ = 0;
    int16_t charFrameBase_ = 0;
    CFrameAnchorBox box_;
    // A resize: its frame stood inside its box at the start.
    bool fits_ = true;
    // The offset of the current step, and the last one (with its box) at which the frames stood
    // where they could be anchored (none yet when `accepted_` is false).
    int64_t dx_ = 0;
    int64_t dy_ = 0;
    bool accepted_ = false;
    int64_t acceptedDx_ = 0;
    int64_t acceptedDy_ = 0;
    CFrameAnchorBox acceptedBox_;
    CALayoutPoint acceptedPoint_{};
    // A frame in a line: the start of the line the last step put it in.
    CALayoutPoint linePoint_{};
};

// A new operation of the kind for the controller's selection: moves, duplicates, drops and
// resizes; null for the creation of frames, which has no operation.
std::unique_ptr<CFrameOperation> MakeFrameOperation(CFrameController& controller, int32_t kind);

}  // namespace vlk
