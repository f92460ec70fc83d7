#pragma once
// The table of one document's frames, indexed by frame index; a deleted frame leaves an empty
// slot, so an index stays valid for its frame's whole life. The table owns its frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frames/doc_frame.h"
#include "control/shell/core/vireon_control.h"
#include "control/styles/frame_box_source.h"

namespace vlk {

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
    // Moves the iterator to the next slot after its index that holds a frame whose flag word has
    // one of the mask bits (any frame for mask 0), stores the frame and returns 1. At the end
    // returns 0 with the index past the last slot and the frame null, and keeps returning 0.
    [[nodiscard]] int32_t NextFrame(FrameIterator& iterator, uint32_t mask) const;
    // Deletes every frame and empties the table, which stays usable.
    void DeleteAllFrames() { frames_.clear(); }

private:
    CVireonControl* control_;
    std::vector<std::unique_ptr<CDocFrame>> frames_;
};

}  // namespace vlk
