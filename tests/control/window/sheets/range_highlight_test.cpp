// The selected range shown in reverse video on the print-image sheet: the caret's range hands
// its rectangles to the feedback mark of kind 6, the sheet's paint inverts them, and the
// highlight goes with the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_rects.h"
#include "control/editing/range_unit.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/sheets/range_highlight_mark.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/window_dc.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

constexpr int32_t kMoveRight = 3;

// The fixture judges the highlight by comparing whole snapshots of the sheet, so anything else
// that changes between two of them, such as the caret, has to be kept out.
class RangeHighlightTest : public testing::PaneFixture {
protected:
    CVireSheet& Sheet() { return *dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet()); }
    // The sheet painted whole, as client pixels.
    std::vector<uint32_t> PaintedWords() {
        EXPECT_EQ(Sheet().Paint(nullptr, nullptr, 1, 0), 1);
        auto dc = plat::win::WindowDC::Get(Sheet().GetHandle());
        dc->GetSurface().surface->Flush();
        const gfx::SurfaceView view = dc->GetSurface();
        const auto client = plat::win::GetClientRect(Sheet().GetHandle());
        std::vector<uint32_t> words;
        for (int32_t y = 0; y < client->bottom; ++y) {
            // The client area starts at view.offset inside the surface, so both coordinates are
            // shifted; the mask keeps the 24 colour bits, leaving the top byte out of the
            // comparisons.
            const uint32_t* row = view.surface->Row(view.offset.y + y);
            for (int32_t x = 0; x < client->right; ++x) words.push_back(row[view.offset.x + x] & 0xFFFFFF);
        }
        return words;
    }
    // Null when there is no tracker list, and also when the lookup yields no mark of this type,
    // since dynamic_cast passes a null pointer through.
    CRangeHighlightMark* Mark() {
        CATrackerList* marks = GetTrackerList(&Control());
        return marks != nullptr ? dynamic_cast<CRangeHighlightMark*>(marks->FindKind(CRangeHighlightMark::kKind)) : nullptr;
    }
};

TEST_F(RangeHighlightTest, TheSelectionIsInvertedOnTheSheetAndGoesWithTheRange) {
    CEditCaret& caret = EditRoot().GetCaret();
    ASSERT_EQ(caret.SetFunctionMode(1), 1);
    ASSERT_EQ(caret.MoveTo(0, 0, -1, -1, 0, 1), 1);
    PumpMessages();
    // Hidden again after each PumpMessages and before each snapshot, so that caret pixels do not
    // count as differences.
    caret.HideCaret();
    const std::vector<uint32_t> plain = PaintedWords();

    for (int i = 0; i < 4; ++i) ASSERT_EQ(caret.Move(kMoveRight, CEditCaret::kSelectExtend), 1);
    ASSERT_TRUE(caret.HasOpenRange());
    ASSERT_NE(Mark(), nullptr);
    EXPECT_EQ(Mark()->RectCount(), 1u);
    PumpMessages();
    caret.HideCaret();
    const std::vector<uint32_t> selected = PaintedWords();
    // The loop below indexes both snapshots with one i, so they must be equally long.
    ASSERT_EQ(selected.size(), plain.size());
    size_t inverted = 0;
    size_t other = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A changed pixel must be the exact 24-bit complement: white 0xFFFFFF has to become
        // 0x000000, and any other new value counts as other.
        if (selected[i] == plain[i]) continue;
        (selected[i] == (~plain[i] & 0xFFFFFF) ? inverted : other)++;
    }
    EXPECT_GT(inverted, 100u) << "four characters in reverse video";
    EXPECT_EQ(other, 0u);

    // Listed, the range stays highlighted; cancelled, the highlight goes.
    EXPECT_EQ(caret.EndRange(), 1);
    EXPECT_EQ(Mark()->RectCount(), 1u);
    ASSERT_EQ(caret.CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent), 1);
    // The mark is still dereferenced here: cancelling empties its rectangles but leaves it in the
    // list.
    EXPECT_EQ(Mark()->RectCount(), 0u);
    PumpMessages();
    caret.HideCaret();
    EXPECT_EQ(PaintedWords(), plain);
}

}  // namespace
}  // namespace vlk
