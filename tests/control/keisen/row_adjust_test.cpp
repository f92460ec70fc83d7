// The row adjuster collects table rows by position and fits them from the last to the first,
// each once, through its engine.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/keisen/rows/row_adjust.h"

namespace vlk {
namespace {

// Stands in for the engine and logs each call in a vector the test owns. The adjuster takes
// ownership of the fitter, so the test reads the log through its own vector, which must outlive
// the fitter.
class RecordingFitter final : public IKeisenRowFitter {
public:
    explicit RecordingFitter(std::vector<std::pair<int32_t, int32_t>>& fitted, int32_t failAt = -1)
        : fitted_(fitted), failAt_(failAt) {}
    int FitRowAt(int32_t position, int32_t charsPerLine) override {
        // Logged before the result is chosen, so a row that fails is recorded too.
        fitted_.emplace_back(position, charsPerLine);
        return position == failAt_ ? 0 : 1;
    }

private:
    std::vector<std::pair<int32_t, int32_t>>& fitted_;
    int32_t failAt_;
};

TEST(RowAdjustTest, FitsTheNotedRowsFromTheLastOnce) {
    std::vector<std::pair<int32_t, int32_t>> fitted;
    CKeisenRowAdjust adjust(std::make_unique<RecordingFitter>(fitted));
    EXPECT_EQ(adjust.AddLine(10), 0) << "no characters per line yet";
    adjust.SetCharsPerLine(30);
    // Position 10 comes twice but is kept once, which leaves three rows pending.
    for (const int32_t position : {10, 50, 10, 20}) EXPECT_EQ(adjust.AddLine(position), 1);
    EXPECT_EQ(adjust.AddLine(-1), 0);
    EXPECT_EQ(adjust.PendingCount(), 3);
    EXPECT_EQ(adjust.Apply(), 1);
    EXPECT_EQ(fitted, (std::vector<std::pair<int32_t, int32_t>>{{50, 30}, {20, 30}, {10, 30}}));
    EXPECT_EQ(adjust.PendingCount(), 0);
    EXPECT_EQ(adjust.Apply(), 1) << "nothing left to fit";
}

TEST(RowAdjustTest, ReportsARowThatCannotBeFittedAndFitsTheRest) {
    std::vector<std::pair<int32_t, int32_t>> fitted;
    CKeisenRowAdjust adjust(std::make_unique<RecordingFitter>(fitted, 20));
    adjust.SetCharsPerLine(8);
    for (const int32_t position : {10, 20, 30}) ASSERT_EQ(adjust.AddLine(position), 1);
    EXPECT_EQ(adjust.Apply(), 0);
    // The failure at 20 comes second, after 30, and row 10 is still fitted; only the result of
    // Apply tells of it.
    EXPECT_EQ(fitted.size(), 3u);

    CKeisenRowAdjust withoutEngine;
    // With the width set, the missing engine is the only reason left for AddLine to refuse.
    withoutEngine.SetCharsPerLine(8);
    EXPECT_EQ(withoutEngine.AddLine(10), 0);
}

}  // namespace
}  // namespace vlk
