/*
 * Answers a drawer with canned data: the kind, mode and elements given at construction come back
 * unchanged on every call, so a test knows exactly which figure the drawer works on. The partition
 * count and change settings are public, so a test can set them after construction. Element pairs a
 * position from At with fixed line values to fill the list.
 */
#pragma once
// A ruled-line operation for the drawer tests whose figure is a fixed list of elements.

#include <cstdint>
#include <utility>
#include <vector>

#include "control/tablerows/keisen_draw_operation.h"
#include "tests/control/tablerows/grid_position.h"

namespace vlk::testing {

class FakeOperation final : public IKeisenDrawOperation {
public:
    FakeOperation(int32_t kind, int32_t mode, std::vector<CKeisenLineElement> elements)
        : kind_(kind), mode_(mode), elements_(std::move(elements)) {}
    int32_t GetOperationKind() const override { return kind_; }
    int32_t GetCurrentMode() const override { return mode_; }
    int32_t GetColumnSide() const override { return 0; }
    bool IsRoundCorner() const override { return false; }
    int BuildElements(std::vector<CKeisenLineElement>& elements) override {
        // Assigns a copy, so whatever the caller's list held is replaced and a second call yields
        // the same figure.
        elements = elements_;
        return 1;
    }
    int32_t GetPartitionCount() const override { return partitions; }
    int GetDrawerPoints(std::vector<CTextPos>& points) override {
        points.clear();
        // Takes the first two elements' positions; a shorter list gives one point or none, and the
        // result is still 1.
        for (size_t i = 0; i < elements_.size() && i < 2; ++i) points.push_back(elements_[i].Position);
        return 1;
    }
    KeisenChangeSettings GetChangeSettings() const override { return change; }

    int32_t partitions = 0;
    KeisenChangeSettings change;

private:
    int32_t kind_;
    int32_t mode_;
    std::vector<CKeisenLineElement> elements_;
};

// A figure element at a grid position with a plain single line.
inline CKeisenLineElement Element(int32_t line, int32_t lineSide, int32_t column, int32_t columnSide) {
    return {At(line, lineSide, column, columnSide), 1, 0, 0};
}

}  // namespace vlk::testing
