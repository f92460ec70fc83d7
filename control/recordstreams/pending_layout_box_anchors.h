#pragma once
// The layout-box anchors that the import of one text has reached: up to seven {slot of the
// settings' anchor table, document unit position}. The import notes an anchor once its stored
// position lies behind the paragraph it converts, and at the end of the text registers every
// noted box in the layout-box table, in the order of the box numbers.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "control/recordstreams/layout_box_anchors.h"

namespace vlk {

// Sets a layout box's anchor (box number, text store id, document position, name) in the
// document's layout-box table and marks the box as anchored: false on failure.
using LayoutBoxAnchorSink =
    std::function<bool(uint16_t boxNumber, uint16_t textId, int32_t position, const std::u16string& name)>;

class CPendingLayoutBoxAnchors {
public:
    static constexpr size_t kMaxPending = CLayoutBoxAnchors::kSlotCount;

    size_t Count() const { return count_; }
    void Clear() { count_ = 0; }

    // Notes, at document position u, every anchor of the text whose stored position lies below
    // limit (without a limit: every anchor left of the text), while fewer than seven are noted.
    void Collect(CLayoutBoxAnchors& anchors, bool footnoteText, const int32_t* limit, int32_t u);
    // Hands the noted anchors to the sink by rising box number and forgets them. Raises
    // plat::CMemoryException when the sink fails.
    void Register(const CLayoutBoxAnchors& anchors, uint16_t textId, const LayoutBoxAnchorSink& sink);

private:
    struct Pending {
        int32_t slot = -1;
        int32_t position = 0;
    };
    std::array<Pending, kMaxPending> pending_{};
    size_t count_ = 0;
};

}  // namespace vlk
