// The control window's copy message: the selection goes to the clipboard, nothing is recorded.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "control/automation/edit/edit_controller.h"
#include "control/commands/control_message_handlers.h"
#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "platform/win/clipboard.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

// Counts the macro records the control sends out and ignores their arguments, so a record of
// whatever function raises the count.
class RecordCounter final : public IControlEventSink {
public:
    void MacroRecord(int32_t /*function*/, std::span<const int32_t> /*values*/) override { ++records; }
    int32_t records = 0;
};

class WindowCopyTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        ASSERT_TRUE(InstallEditController(EditRoot()));
        Control().SetMessageHandlers(std::make_unique<CControlMessageHandlers>(Control()));
        Control().SetEventSink(&counter_);
        // With recording on, a count of zero tells that the copy itself goes unrecorded, not that
        // recording was off.
        Control().SetMacroRecording(true);
    }
    void TearDown() override {
        // The control holds a plain pointer to counter_, so it is detached before the base class
        // tears down.
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }
    // Gives the raw bytes, or nullopt when the clipboard does not open; a nullopt never equals the
    // expected vector, so the test fails then too.
    static std::optional<std::vector<uint8_t>> ClipboardUnits() {
        if (!plat::win::OpenClipboard(0)) return std::nullopt;
        std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(plat::win::kClipboardUnicodeText);
        static_cast<void>(plat::win::CloseClipboard());
        return bytes;
    }
    RecordCounter counter_;
};

TEST_F(WindowCopyTest, TheCopyMessageCopiesTheSelectionAndRecordsNothing) {
    SetBodyText(u"abcd");
    CEditCaret& caret = EditRoot().GetCaret();
    EditRoot().SetCaretPosition(1);
    ASSERT_EQ(EditRoot().GetEditCursor().PrepareCaret(caret), 1);
    // From position 1 of "abcd" the two extending moves take in b and c.
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
    // Drops whatever the setup and the caret moves recorded.
    counter_.records = 0;
    Control().WindowProc(plat::win::Message{Window(), plat::win::WM_COPY, 0, 0});
    // UTF-16 with the low byte first: two units, then a zero unit as terminator.
    EXPECT_EQ(ClipboardUnits(), (std::vector<uint8_t>{'b', 0, 'c', 0, 0, 0}));
    EXPECT_EQ(counter_.records, 0);
}

}  // namespace
}  // namespace vlk
