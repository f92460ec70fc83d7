// The cursor a sheet shows: frame handles, the text I-beams of headers, footers and vertical
// writing, and the function modes with cursors of their own.

#include <gtest/gtest.h>

#include "control/window/sheets/sheet_cursor.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;

TEST(SheetCursorTest, HandlesAndTextAreasHaveTheirCursors) {
    struct HandleCase {
        int32_t code;
        uint32_t cursor;
    };
    // Each of the eight single bits from 1 to 128 has a cursor, and two bits share each cursor. 3
    // joins two bits and 256 lies past the last one, so both give 0, as 0 itself does.
    const HandleCase handles[] = {{1, 104}, {4, 104}, {2, 106}, {8, 106}, {16, 105}, {128, 105},
                                  {32, 103}, {64, 103}, {3, 0},   {0, 0},   {256, 0}};
    for (const HandleCase& c : handles) EXPECT_EQ(HandleCursorId(c.code), c.cursor) << c.code;
    struct TextCase {
        int32_t kind;
        int32_t subKind;
        bool vertical;
        uint32_t cursor;
    };
    // Within kind 9 the sub-kind comes first: 1 and 2 give 120, 5 and 6 give 121, with the
    // vertical flag off or on. Otherwise the flag alone chooses between 109 and the plain I-beam,
    // so sub-kind 5 of kind 2 still gives 109.
    const TextCase texts[] = {
        {9, 1, false, 120}, {9, 2, true, 120}, {9, 5, false, 121}, {9, 6, true, 121}, {9, 3, true, 109},
        {9, 0, false, win::IDC_IBEAM}, {2, 1, false, win::IDC_IBEAM}, {2, 5, true, 109}, {4, 0, true, 109},
    };
    for (const TextCase& c : texts) {
        EXPECT_EQ(TextIBeamCursorId(c.kind, c.subKind, c.vertical), c.cursor) << c.kind << "/" << c.subKind;
    }
}

class SheetCursorModeTest : public testing::PaneFixture {};

TEST_F(SheetCursorModeTest, AFreeMoveShowsTheCursorOfTheFunctionMode) {
    CTileSheet* sheet = FirstTile().GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    // SendMessage returns after the sheet has handled the move, so the cursor can be read at once.
    // The point stays the same, which leaves the mode and the capture as the only differences.
    const auto move = [sheet] {
        static_cast<void>(win::SendMessage(sheet->GetHandle(), win::WM_MOUSEMOVE, 0, win::PackPointParam({200, 120})));
        return win::CursorId(win::GetCursor());
    };
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    EXPECT_EQ(move(), 107U);
    ASSERT_EQ(Control().SetFunctionMode(13), 1);
    EXPECT_EQ(move(), win::IDC_ARROW);
    // Another window's capture leaves the cursor as it is.
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    // Mode 5 would give 107 on a free move, so the arrow left over from mode 13 proves that the
    // sheet set nothing.
    static_cast<void>(win::SetCapture(Window()));
    EXPECT_EQ(move(), win::IDC_ARROW);
    static_cast<void>(win::ReleaseCapture());
}

}  // namespace
}  // namespace vlk
