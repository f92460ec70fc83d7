#pragma once
// The table of one document's frames, indexed by frame index; a deleted frame leaves an empty
// slot, so an index stays valid for its frame's whole life. The table owns its frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/frames/doc_frame.h"
#include "control/shell/core/vireon_control.h"

namespace vlk {

class CDocFrameTable {
public:
    explicit CDocFrameTable(CVireonControl* control) : control_(control) {}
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
    // The text store of a frame's text; -1 for a bad index and for frames without a text.
    int32_t GetFrameTextStoreId(int32_t index) const;
    // Deletes every frame and empties the table.
    void Reset() { frames_.clear(); }

private:
    CVireonControl* control_;
    std::vector<std::unique_ptr<CDocFrame>> frames_;
};

}  // namespace vlk
