#pragma once
// What the frame table asks of the page layout and the editing engine, which lie above it:
// where a frame was laid out, the invalidation of a rectangle on a paper, the layout objects of
// frames, and the frame that holds the caret. The document answers through this interface; it
// is given to the frame table when both exist. The operations that have a body answer as a
// layout that lays out no frame.

#include <cstdint>

#include "control/frames/frame_outer_rect.h"

namespace vlk {

class IFrameLayout {
public:
    // The page the frame at frameIndex lies on; -1 when it is not laid out.
    virtual int32_t GetFramePage(int32_t frameIndex) = 0;
    // The paper that holds the page; negative when none does.
    virtual int32_t PageToPaper(int32_t page) = 0;
    // The absolute rectangle of the frame's layout object; false when it has none.
    [[nodiscard]] virtual bool GetFrameObjectRect(int32_t frameIndex, FrameRect& out) = 0;
    // Lets the panes that show the paper draw the rectangle again.
    virtual void InvalidatePaperRect(int32_t paper, const FrameRect& rect) = 0;

    // Creates and inserts the layout objects of a frame, linking it into its chain and pages.
    virtual void AddFrame(int32_t /*frameIndex*/) {}
    // Removes and deletes the layout objects of a frame from all pages.
    virtual void RemoveFrame(int32_t /*frameIndex*/) {}
    // Invalidates the frame's layout object and places it again.
    virtual void RefreshFrame(int32_t /*frameIndex*/) {}
    // Places the listed frames again; 0 (after those found) when one has no layout object.
    [[nodiscard]] virtual int32_t ReplaceFrames(const int32_t* /*frameIndices*/, int32_t count) { return count == 0 ? 1 : 0; }
    // The frame that holds the caret; -1 when none does.
    virtual int32_t GetCaretFrame() { return -1; }

protected:
    ~IFrameLayout() = default;
};

}  // namespace vlk
