#pragma once
// The table of one document's frames, indexed by frame index; a deleted frame leaves an empty
// slot, so an index stays valid for its frame's whole life. The table owns its frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frames/doc_frame.h"
#include "control/frames/figure_manager.h"
#include "control/shell/core/vireon_control.h"
#include "control/styles/frame_box_source.h"

namespace vlk {

class CVireClientDoc;
class IFrameLayout;

// A walk over the frames of a table: start it with index -1.
struct FrameIterator {
    int32_t index = -1;
    CDocFrame* frame = nullptr;
};

class CDocFrameTable final : public IFrameBoxSource {
public:
    explicit CDocFrameTable(CVireonControl* control) : control_(control) {}
    ~CDocFrameTable() { DeleteAllFrames(); }
    CDocFrameTable(const CDocFrameTable&) = delete;
    CDocFrameTable& operator=(const CDocFrameTable&) = delete;

    CVireonControl* GetControl() const { return control_; }

    // The frame at an index (bit 31 ignored), or null.
    CDocFrame* GetFrame(int32_t index) const;
    // Whether the index lies in the table and its slot holds a frame.
    bool IsValidIndex(int32_t index) const;
    // Gives a new frame the first empty slot (or a new one at the end); its index, -1 when the
    // table cannot grow.
    [[nodiscard]] int32_t RegisterFrame(std::unique_ptr<CDocFrame> frame);
    // Takes the frame out of its slot, which stays empty; null for a bad index.
    [[nodiscard]] std::unique_ptr<CDocFrame> RemoveFrame(int32_t index);
    // The text store of a frame's text; -1 for a bad index and for frames without a text.
    int32_t GetFrameTextStoreId(int32_t index) const;
    // The box record of a layout box (null for other kinds and for a bad index) and the size
    // of a frame ({0, 0} for a bad index).
    CFrameTextFormat* GetFrameBoxRecord(int32_t index) const override;
    FrameBoxSize GetFrameSize(int32_t index) const override;

    // Live counts of the frames the table holds, by class.
    int32_t GetBoxFrameCount() const { return boxFrames_; }
    int32_t GetLayoutBoxCount() const { return layoutBoxes_; }

    // The wrap outline of frame index (CDocFrame::GetOutline); 0 when there is no such frame.
    [[nodiscard]] int32_t GetFrameOutline(int32_t index, FrameOutlineInfo& out) const;
    // The wrap kind of frame index; 0 when there is no such frame.
    int32_t GetFrameWrapKind(int32_t index) const;
    // The part of rect left free beside frame index's wrap region, rect given in the box's text
    // coordinates: side non-zero for horizontal text (shifted by the left and top inner margins
    // for the query), 0 for vertical text (turned by the frame's height and shifted by the
    // right and top inner margins). 1 with out; 0 (out unchanged) when there is no such frame
    // or the frame cannot tell.
    [[nodiscard]] int32_t GetWrapRect(int32_t index, int32_t side, FrameRect& out, const FrameRect& rect) const;
    // Asks the ruled-line library ("DspWkKzr") to prepare the drawing of frame index's wrap
    // outline on canvas within rect, when the frame wraps and has an outline. Returns index
    // when the outline was drawn; 0 otherwise: the graphics interface that would draw the
    // library's result belongs to display, and no canvas is accepted without it.
    [[nodiscard]] int32_t DrawFrameOutline(int32_t index, plat::ModuleWord canvas, const FrameRect& rect) const;
    // Moves the iterator to the next slot after its index that holds a frame whose flag word has
    // one of the mask bits (any frame for mask 0), stores the frame and returns 1. At the end
    // returns 0 with the index past the last slot and the frame null, and keeps returning 0.
    [[nodiscard]] int32_t NextFrame(FrameIterator& iterator, uint32_t mask) const;
    // Deletes every frame and empties the table, which stays usable.
    void DeleteAllFrames() { frames_.clear(); }

    // The document's figure manager, made on first use; null when it cannot be made.
    CFigureManager* GetFigureManager();
    // The control's OLE container document and the page layout of the document (borrowed; null
    // while there is none).
    void SetClientDocument(CVireClientDoc* document) { clientDocument_ = document; }
    void SetLayout(IFrameLayout* layout) { layout_ = layout; }

    // For a new document: deletes every frame without journaling, every item of the OLE
    // container document and the figures of the figure manager (those that exist). True; false
    // when the figure manager cannot be reset.
    [[nodiscard]] bool ResetFrameTable();
    // Lets the panes draw the frame at frameIndex again where it was laid out: the rectangle of
    // its layout object on the paper of its page. Nothing without a layout, or for a frame that
    // is not laid out or has no layout object.
    void RedrawFrame(int32_t frameIndex) const;

    // ---- Box frames (boxes) ----
    // ---- end Box frames ----

    // ---- Link records of embedded frames (links) ----
    // ---- end Link records of embedded frames ----

    // ---- Frame streams (streams) ----
    // ---- end Frame streams ----

    // ---- Frame saves, insertion loads and paste hints (saves) ----
    // ---- end Frame saves, insertion loads and paste hints ----

    // ---- Figure frames and figure data (figframes) ----
    // ---- end Figure frames and figure data ----

    // ---- Figure manager and figure library (figlib) ----
    // ---- end Figure manager and figure library ----

    // ---- Frames in the page layout (pagelayout) ----
    // What the page layout reports: the frame stands on page `page`, anchored in a box of
    // layout kind `kind` (2 for a page or a column) of frame `anchor`, with the anchor box's
    // and its own absolute rectangle. Nothing for a bad index.
    void SetPlacedRect(int32_t index, int32_t page, int32_t kind, int32_t anchor, const FrameRect& anchorRect,
                       const FrameRect& rect);
    // The frame stands on no page.
    void ClearPlacement(int32_t index);
    // Whether the frame lies in vertical writing; kept with the placement, not an edit.
    void SetFrameVertical(int32_t index, int32_t vertical);
    // The page the layout last placed the frame on; -1 when on none or for a bad index.
    int32_t GetPlacedPage(int32_t index) const;
    // 1 for a figure frame; 0 for other frames and bad indexes.
    int32_t IsFigureFrame(int32_t index) const;
    // ---- end Frames in the page layout ----

private:
    friend class CBoxDocFrame;
    friend class CLayoutBoxDocFrame;

    CVireonControl* control_;
    std::vector<std::unique_ptr<CDocFrame>> frames_;
    int32_t boxFrames_ = 0;
    int32_t layoutBoxes_ = 0;
    std::unique_ptr<CFigureManager> figureManager_;
    CVireClientDoc* clientDocument_ = nullptr;
    IFrameLayout* layout_ = nullptr;
};

}  // namespace vlk
