#pragma once
// A private copy of the selected frame ids that a command walks while the live selection may
// change under it: filled once, read by cursor or index, tested for one kind and ordered by the
// frames' stacking positions.

#include <cstdint>
#include <vector>

namespace vlk {

class CFrameController;

class CFrameSelectionSnapshot {
public:
    explicit CFrameSelectionSnapshot(CFrameController& owner) : owner_(owner) {}

    // With copy set, takes the live selection's ids in selection order; either way the cursor
    // goes back to the start. 1; 0 when the copy cannot be made (the copy is then empty).
    [[nodiscard]] bool Fill(bool copy);
    // The id at the cursor with the cursor moved on; false when not filled or at the end.
    [[nodiscard]] bool Next(int32_t& id);
    // The copied id at an index; -1 when not filled or outside the copy.
    int32_t GetAt(int32_t index) const;
    // The copied ids when filled, else the live selection's count.
    int32_t GetCount() const;
    // Every copied frame has the kind (-1: the first copied frame's kind); true for no frames.
    bool AllOfKind(int32_t kind) const;
    // Orders the copy by the frames' stacking positions, bottom first (or top first when
    // descending); frames on one position keep their order.
    void SortByStackOrder(bool descending);

private:
    CFrameController& owner_;
    std::vector<int32_t> ids_;
    int32_t cursor_ = 0;
    bool filled_ = false;
};

}  // namespace vlk
