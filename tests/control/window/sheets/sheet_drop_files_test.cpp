// Files dropped on a sheet from the shell: the sheet takes them while the document may be
// edited, moves the caret to the drop point in the editing mode and lets the control window
// report them to the host; in function modes 9 and 11 the drop is let go.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/window/sheets/sheet_drop_files.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/drop_files.h"
#include "platform/win/window_object.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

// The dropped files' count and point as the host hears them.
class DropSink final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kDropFiles || values.size() < 4) return;
        fired.push_back(std::to_string(values[0].ToLong()) + " " + std::to_string(values[2].ToLong()) + " " +
                        std::to_string(values[3].ToLong()));
    }
    std::vector<std::string> fired;
};

class SheetDropFilesTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetSampleParagraphs(10);
        PumpMessages();
        sheet_ = Control().GetActiveSheet();
        ASSERT_NE(sheet_, 0u);
        Control().SetEventSink(&sink_);
    }
    void TearDown() override {
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }
    // The middle of the active sheet, on the screen and in its client area.
    plat::gfx::Point Middle() const {
        const auto client = plat::win::GetClientRect(sheet_);
        return {client->right / 2, client->bottom / 2};
    }
    int32_t CaretIndex() { return EditRoot().GetCaret().GetPosition().CharIndex; }

    plat::win::WindowHandle sheet_ = 0;
    DropSink sink_;
};

TEST_F(SheetDropFilesTest, ADropOnTheTextMovesTheCaretAndReachesTheHost) {
    EXPECT_TRUE(plat::win::AcceptsDroppedFiles(sheet_));
    EXPECT_TRUE(plat::win::AcceptsDroppedFiles(Window())) << "beside the sheets too";
    ASSERT_EQ(CaretIndex(), 0);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    const plat::gfx::Point middle = Middle();
    EXPECT_EQ(plat::win::DropFilesAt(Window(), *plat::win::ClientToScreen(sheet_, middle), {u"a.png"}), sheet_);
    EXPECT_EQ(sink_.fired, (std::vector<std::string>{"1 " + std::to_string(middle.x) + " " + std::to_string(middle.y)}));
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_GT(CaretIndex(), 0) << "the caret went to the drop point";
}

TEST_F(SheetDropFilesTest, InModesNineAndElevenTheDropIsLetGo) {
    for (const int32_t mode : {9, 11}) {
        ASSERT_EQ(Control().SetFunctionMode(mode), 1) << mode;
        const plat::win::DropHandle drop = plat::win::CreateDrop({u"a.png"}, Middle());
        static_cast<void>(plat::win::SendMessage(sheet_, plat::win::WM_DROPFILES, drop, 0));
        EXPECT_EQ(plat::win::DragQueryFileCount(drop), 0u) << "ended: " << mode;
        EXPECT_EQ(Control().GetFunctionMode(), mode);
    }
    EXPECT_TRUE(sink_.fired.empty());
    EXPECT_EQ(CaretIndex(), 0);
}

TEST_F(SheetDropFilesTest, WhileEditingIsDisapprovedTheSheetsTakeNoFiles) {
    SetSheetsAcceptFiles(Control(), false);
    EXPECT_FALSE(plat::win::AcceptsDroppedFiles(sheet_));
    // The control window takes the drop: the host hears of it at the control's point, the caret
    // stays.
    const plat::gfx::Point screen = *plat::win::ClientToScreen(sheet_, Middle());
    EXPECT_EQ(plat::win::DropFilesAt(Window(), screen, {u"a.png"}), Window());
    const plat::gfx::Point inControl = *plat::win::ScreenToClient(Window(), screen);
    EXPECT_EQ(sink_.fired, (std::vector<std::string>{"1 " + std::to_string(inControl.x) + " " + std::to_string(inControl.y)}));
    EXPECT_EQ(CaretIndex(), 0);
    SetSheetsAcceptFiles(Control(), true);
    EXPECT_TRUE(plat::win::AcceptsDroppedFiles(sheet_));
}

}  // namespace
}  // namespace vlk
