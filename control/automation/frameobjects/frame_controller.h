#pragma once
// The frame controller of a document: the services the frame objects and the editing engine
// use on frames in the page layout (redraw, lay out again, take off the layout), and the
// figure commands that keep the figure manager, the frame table and the page layout in step.
// One per document; it borrows the control, the frame table and the layout manager.

#include <cstdint>
#include <span>

#include "control/automation/frameobjects/figure_editor.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CALayoutManager;
class CALayoutObject;
class CDocFrameTable;
class CVireonControl;

// One figure that a command adds or removes.
struct CFigureStep {
    int32_t figure = -1;     // its index in the figure manager
    int32_t frame = -1;      // its frame's index in the frame table
    int32_t done = 0;        // 1 once the frame was placed or removed
    int32_t checkTarget = 0;  // 1 when the figure must lie on its target to be placed
    int32_t noScroll = 0;     // 1 when the view must not move to the figure
};

// Where the caret stands, for the drawing-object queries: its page and its box's key.
struct CFigureCaret {
    int32_t page = -1;
    CALayoutKey key;
};

class CFrameController {
public:
    CFrameController(CVireonControl& control, CDocFrameTable& frames, CALayoutManager& layout)
        : control_(control), frames_(frames), layout_(layout) {}
    CFrameController(const CFrameController&) = delete;
    CFrameController& operator=(const CFrameController&) = delete;

    CVireonControl& GetControl() const { return control_; }
    CDocFrameTable& GetFrameTable() const { return frames_; }
    CALayoutManager& GetLayoutManager() const { return layout_; }
    CFigureEditor& GetFigureEditor() { return editor_; }

    // ---- services on frames ----
    // Draws the frame's rectangle on its page again.
    void RedrawFrame(int32_t frame);
    // Gives the frame's box its place anew after its order, layer or settings changed: 1, or 0
    // when the frame has no box on the pages.
    int RelayoutFrame(int32_t frame);
    // Takes the frame's boxes off the page layout: 1, or 0 when it had none.
    int TakeFrameOffLayout(int32_t frame);
    // 1 when a figure box of the frame stands on a laid-out page.
    int IsFigurePlaced(int32_t frame) const;

    // ---- the pending drop key ----
    // The box that the figures of the command in progress go into; all zero outside one. Kept
    // per document, so that documents run commands on separate threads.
    const CALayoutKey& GetPendingDropKey() const { return pendingDropKey_; }
    void SetPendingDropKey(const CALayoutKey& key) { pendingDropKey_ = key; }
    void ClearPendingDropKey() { pendingDropKey_ = {}; }

    // ---- targets ----
    // The box that the figure editor's figures go into for a figure at the point (its
    // top-left corner), on the editor's page: for modes 1 and 2 the box of the pending drop key
    // when it names a body column, else the body column under the point; for other modes the
    // object of the mode's kind and the target number. Null when there is none.
    CALayoutObject* FindFigureTarget(int32_t x, int32_t y) const;
    // 1 when the rectangle, moved by the figure manager's origin, touches the inner rectangle
    // of the target on the editor's page (edges inclusive); 0 when it lies wholly outside or
    // there is no target.
    int FiguresFitTarget(const CALayoutRect& rect) const;

    // ---- order and layer of figure frames ----
    // From the last to the first: the lowest order value; a frame in front of the text goes
    // behind it, its box to the other layer's list; laid out again and redrawn.
    void SendFiguresToBack(std::span<const int32_t> frames);
    // From the first to the last: the highest order value; a frame behind the text comes in
    // front of it, its box to the other layer's list; laid out again and redrawn.
    void BringFiguresToFront(std::span<const int32_t> frames);
    // The lowest order value without a layer change; laid out again and redrawn.
    void SendFiguresToBackKeepLayer(std::span<const int32_t> frames);
    // The frames of the figures (by figure index) to the front, journaled as one order bracket
    // (records 59, 58 and 100 around the order changes); their boxes sorted again and redrawn.
    // 1, or 0 when a figure has no frame or the journal failed (nothing changed then).
    int SetFiguresToFront(std::span<const int32_t> figures);
    // Every figure's frame, in figure order, to the front, laid out again.
    void BringAllFiguresToFront();

    // ---- queries ----
    // Type 1: the document holds a figure; 2: a figure box stands on the caret's page; 3: the
    // caret's box holds a figure box. 0 for other types, without a caret or a figure manager.
    int ExistDrawingObject(int32_t type, const CFigureCaret* caret) const;

private:
    // The order value and layer change shared by the order commands; then laid out and redrawn.
    void MoveFigureInOrder(int32_t frame, bool front, bool switchLayer);

    CVireonControl& control_;
    CDocFrameTable& frames_;
    CALayoutManager& layout_;
    CFigureEditor editor_;
    CALayoutKey pendingDropKey_{};
};

}  // namespace vlk
