// Frames copied into a transfer storage and pasted again at the caret keep the arrangement they
// had: the union of their rectangles starts at the caret's point, each one where it stood
// against the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/editing/edit_caret.h"
#include "tests/control/automation/edit/frame_operation_fixture.h"

namespace vlk::testing {
namespace {

class FrameStorageInsertionTest : public FrameOperationFixture {};

TEST_F(FrameStorageInsertionTest, PastedFramesKeepTheirArrangementAtTheCaret) {
    const int32_t first = AddParagraphBox({600, 400});
    const int32_t second = AddParagraphBox({4000, 2500});
    const CALayoutRect firstAt = RectOf(first);
    const CALayoutRect secondAt = RectOf(second);
    CTransferContent copied;
    {
        const std::vector<int32_t> frames{first, second};
        CTransferOp operation(&EditRoot());
        ASSERT_EQ(operation.TransferFrames(frames, CTransferOp::kRequestCopy, &copied), transfer_code::kOk);
    }
    ASSERT_GE(EditRoot().GetCaret().MoveToCharIndex(0, 0, 0), 0);
    ASSERT_EQ(PasteTransferDocument(&EditRoot(), copied.document), transfer_code::kOk);
    IEditRootLink::CaretBox caret;
    ASSERT_TRUE(EditRoot().GetCaretBox(caret));
    std::vector<int32_t> pasted;
    FrameIterator it;
    while (Frames().NextFrameWithState(it, 0) != 0) {
        if (it.index != first && it.index != second) pasted.push_back(it.index);
    }
    ASSERT_EQ(pasted.size(), 2u);
    CALayoutRect one = RectOf(pasted[0]);
    CALayoutRect two = RectOf(pasted[1]);
    if (two.Left < one.Left) std::swap(one, two);
    EXPECT_EQ(one.Left, caret.x);
    EXPECT_EQ(std::min(one.Top, two.Top), caret.y);
    EXPECT_EQ(two.Left - one.Left, secondAt.Left - firstAt.Left);
    EXPECT_EQ(two.Top - one.Top, secondAt.Top - firstAt.Top);
    EXPECT_EQ(RectOf(first), firstAt) << "the originals stay";
}

}  // namespace
}  // namespace vlk::testing
