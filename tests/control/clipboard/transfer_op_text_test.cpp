#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/clipboard/transfer_op.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_engine.h"
#include "control/keisen/keisen_transfer.h"
#include "tests/control/keisen/keisen_manager_fixture.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

using test::ByteStream;
using test::Diagonal;

class TransferOpTextTest : public test::KeisenManagerFixture {
protected:
    TransferOpTextTest() {
        const std::u16string text = test::Letters(60);
        const std::vector<CTextAttrRecord> records = test::NumberedRecords(60);
        EXPECT_EQ(document.Body().InsertCharsWithAttrs(0, 60, text.data(), records.data()), 60);
        Add(Diagonal(0, 5, 8));    // before the copied range
        Add(Diagonal(0, 12, 15));  // inside it
        document.Journal().StoreUndoStep();
    }

    std::vector<std::pair<int32_t, int32_t>> Anchors() {
        std::vector<std::pair<int32_t, int32_t>> anchors;
        for (int32_t i = 0; i < manager.GetObjectCount(); ++i) anchors.emplace_back(At(i).GetStartPos(), At(i).GetEndPos());
        return anchors;
    }

    CTransferOp operation{GetEditRoot(document.control)};
};

// The copied text keeps its records and the objects inside it; pasted, the objects go where the
// text went while the objects after the paste place move on; undo takes both away again.
TEST_F(TransferOpTextTest, CopiedTextIsPastedWithItsObjects) {
    ByteStream data;
    ASSERT_EQ(operation.CopyText(&manager, 0, 10, 20, &data), engine_result::kOk);
    EXPECT_EQ(manager.GetTransfer()->GetMode(), CKeisenTransfer::kModeIdle);
    data.position = 0;
    ASSERT_EQ(operation.PasteText(&manager, 0, 2, &data), engine_result::kOk);

    EXPECT_EQ(test::TextOf(document.Body()), test::Letters(2) + test::Letters(10, 10) + test::Letters(58, 2));
    EXPECT_EQ(test::RecordsOf(document.Body())[2], test::NumberedRecord(10));
    EXPECT_EQ(Anchors(), (std::vector<std::pair<int32_t, int32_t>>{{4, 7}, {15, 18}, {22, 25}}));

    document.Journal().StoreUndoStep();
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(test::TextOf(document.Body()), test::Letters(60));
    EXPECT_EQ(Anchors(), (std::vector<std::pair<int32_t, int32_t>>{{5, 8}, {12, 15}}));
}

// Data that is no segment stream, or a damaged object block, inserts nothing.
TEST_F(TransferOpTextTest, DamagedDataPastesNothing) {
    ByteStream garbage(std::vector<uint8_t>(64, 0x5A));
    EXPECT_EQ(operation.PasteText(&manager, 0, 2, &garbage), engine_result::kBadData);

    ByteStream data;
    ASSERT_EQ(operation.CopyText(&manager, 0, 10, 20, &data), engine_result::kOk);
    // The object block claims far more records than the data holds.
    std::vector<uint8_t> bytes = data.bytes;
    const std::vector<uint8_t> header = {0, 1, 0, 0, 0, 1, 0, 36};
    const auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(at, bytes.end());
    at[2] = 0x7F;
    ByteStream damaged(bytes);
    EXPECT_EQ(operation.PasteText(&manager, 0, 2, &damaged), engine_result::kBadData);
    EXPECT_EQ(test::TextOf(document.Body()), test::Letters(60));
    EXPECT_EQ(Anchors(), (std::vector<std::pair<int32_t, int32_t>>{{5, 8}, {12, 15}}));
    EXPECT_EQ(manager.GetTransfer()->CountPending(0), 0);

    EXPECT_EQ(operation.CopyText(&manager, 0, 50, 70, &data), engine_result::kInvalidArgument);
    EXPECT_EQ(operation.PasteText(&manager, 0, 61, &data), engine_result::kInvalidArgument);
}

}  // namespace
}  // namespace vlk
