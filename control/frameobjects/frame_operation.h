#pragma once
// A frame operation: one move or resize of the selected frames by pointer, keys or automation.
// It takes the frames of the frame selection with their rectangles on the pages, follows the
// steps of the pointer (begin, track, end) or a size given outright, and applies the new places
// and sizes to the frame table as one undo step.

#include <cstdint>
#include <memory>
#include <vector>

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
    enum Kind : int32_t { kCreation = 0, kMove = 1, kResize = 2, kDuplicateSeveral = 3 };
    // The handles by operation number: the edge middles 4 left, 5 top, 6 right, 7 bottom; the
    // corners 8 top left, 9 top right, 10 bottom left, 11 bottom right.
    static constexpr int32_t kFirstHandle = 4;
    static constexpr int32_t kLastHandle = 11;
    // A step with no selected frame that is laid out, or a size below one layout unit.
    static constexpr int32_t kNoFrameError = 0x010113BD;
    static constexpr int32_t kBadSizeError = 0x01010001;
    // A step out of order: Begin on a begun operation, Track or End before Begin; also a move
    // over a layout box that a moved frame reaches through its chain.
    static constexpr int32_t kWrongState = 0x01010001;
    // A move ended without the frames ever standing where they could be anchored.
    static constexpr int32_t kNoAcceptedPlace = 0x010113EE;
    // The guidance messages the operation fires on its start (xvlOperationGuidance): a move in
    // the frame unit's operation sub-mode, any other move and a duplicate; a resize keeping
    // proportions, any other resize. 0 fires when it ends and when it goes.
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
    };

    CFrameOperation(CFrameController& controller, int32_t kind);
    // Fires guidance 0 once the operation has started.
    ~CFrameOperation();
    CFrameOperation(const CFrameOperation&) = delete;
    CFrameOperation& operator=(const CFrameOperation&) = delete;

    int32_t GetKind() const { return kind_; }
    // Takes the selected frames that are laid out, with their rectangles; nothing moved yet.
    void Reset();
    // Fires the start's guidance message: the move message of the operation sub-mode when
    // `inOperation`, the other one otherwise; a resize's by its proportional word.
    void OnStart(bool inOperation);
    // The steps of the pointer: Begin keeps the point the movement counts from, Track and End
    // give every frame its rectangle for the point reached (a resize moves the edges of the
    // handle; an edge stops the minimum size short of the opposite one). A move shifts the
    // frames only to places where the box under the pointer takes their anchor type and holds
    // them (LocateMovedFramesBox); elsewhere they stay at the last accepted place. 0,
    // kNoFrameError when no frame is taken, kWrongState out of order or over a box of a moved
    // frame's chain, kNoAcceptedPlace for a move ended with no place ever accepted. End fires
    // guidance 0.
    int32_t Begin(const CFrameStepPoint& at, uint32_t keyFlags);
    int32_t Track(const CFrameStepPoint& at, uint32_t keyFlags);
    int32_t End(const CFrameStepPoint& at, uint32_t keyFlags);
    // The frames get the size (layout units), raised to the minimum size: about their centre
    // when symmetric, else from their top left corner. 0, kNoFrameError, or kBadSizeError for a
    // size below 1. Fires guidance 0.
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
    int32_t GetSymmetric() const { return symmetric_; }

    // Writes the new places and sizes into the frame table (one undo step) and lays the frames
    // out again. 1 when a frame changed, 0 when nothing did; a resize that would change the
    // extent along the lines of a layout box whose text overflows changes nothing (the
    // controller's CheckZoomRect tells the host).
    int32_t Apply();

private:
    int32_t Follow(const CFrameStepPoint& at);
    // A move's step: the frames at the offset when a box takes them there, else at the last
    // accepted one.
    int32_t FollowMove(const CFrameStepPoint& at, int64_t dx, int64_t dy);
    void MoveItems(int64_t dx, int64_t dy);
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
    // A move: the first frame's anchor type, and the last offset at which the frames stood where
    // they could be anchored (none yet when `accepted_` is false).
    std::vector<int32_t> moved_;  // the moved frames, in the order of the items
    int16_t anchorType_ = 0;
    bool accepted_ = false;
    int64_t acceptedDx_ = 0;
    int64_t acceptedDy_ = 0;
};

// A new operation of the kind for the controller's selection: moves and resizes (a duplicate
// follows the pointer as a move; its copies are made by the editing controller's frame unit);
// null for the creation of frames, which has no operation.
std::unique_ptr<CFrameOperation> MakeFrameOperation(CFrameController& controller, int32_t kind);

}  // namespace vlk
