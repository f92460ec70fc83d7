/*
 * Runs modal progress dialogs without a user and checks how they end. Messages are posted before
 * RunModal, whose loop then finds them waiting and returns the dialog's result. A small subclass
 * supplies an end of its own, to tell a normal end from a cancel.
 */
#include "platform/win/progress_dialog.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/win/windows.h"

namespace plat::win {
namespace {

class ProgressDialogTest : public ::testing::Test {
protected:
    void TearDown() override { ResetWindows(); }
};

// A dialog that ends with 1 on a message of its own.
class EndingDialog : public ProgressDialog {
public:
    static constexpr uint32_t kEnd = 0x8001;

private:
    bool OnMessage(const Message& message) override {
        // Answering false leaves the message to the base class, which is how the cancel button
        // still works here.
        if (message.message != kEnd) return false;
        EndDialog(1);
        return true;
    }
};

TEST_F(ProgressDialogTest, TheDialogEndsByItsOwnMessageByCancelOrWhenNoInputCanCome) {
    struct Case {
        const char* name;
        uint32_t message;
        uintptr_t wParam;
        int32_t result;
    };
    const Case cases[] = {
        {"its own end", EndingDialog::kEnd, 0, 1},
        {"the cancel button", WM_COMMAND, kProgressCancelId, kProgressCancelled},
        {"nothing queued", 0, 0, kProgressCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndingDialog dialog;
        ASSERT_TRUE(dialog.Create(0, u"ファイルの読込"));
        EXPECT_FALSE(IsWindowVisible(dialog.GetHandle()));
        ASSERT_NE(GetDlgItem(dialog.GetHandle(), kProgressMeterId), 0u);
        ASSERT_NE(GetDlgItem(dialog.GetHandle(), kProgressTextId), 0u);
        if (c.message != 0) { ASSERT_TRUE(PostMessage(dialog.GetHandle(), c.message, c.wParam, 0)); }
        EXPECT_EQ(dialog.RunModal(), c.result);
    }
}

// The dialog's loop meets the quit first, so it has to pass it on with its exit code for the outer
// loop to end too.
TEST_F(ProgressDialogTest, AQuitEndsTheDialogAndReachesTheMainLoop) {
    EndingDialog dialog;
    ASSERT_TRUE(dialog.Create(0, u""));
    PostQuitMessage(3);
    EXPECT_EQ(dialog.RunModal(), kProgressCancelled);
    Message message;
    while (PeekMessage(message, true) && message.message != WM_QUIT) {
    }
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(ProgressDialogTest, TheMeterStaysBetweenNoneAndAll) {
    ProgressDialog dialog;
    // The meter keeps 0 to 100, so -5 becomes 0 and 250 becomes 100. No window is needed for this.
    for (const auto& [given, kept] : {std::pair{-5, 0}, std::pair{40, 40}, std::pair{250, 100}}) {
        dialog.SetMeterPosition(given);
        EXPECT_EQ(dialog.MeterPosition(), kept);
    }
}

}  // namespace
}  // namespace plat::win
