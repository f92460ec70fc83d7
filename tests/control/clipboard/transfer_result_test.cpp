/*
 * Runs a table of status and operation pairs through MapTransferResult and compares each returned
 * code with the expected one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "control/clipboard/transfer_result.h"

namespace vlk::testing {
namespace {

TEST(TransferResultTest, StatusesMapByOperation) {
    struct Case {
        int32_t status;
        int32_t operation;
        int32_t result;
    };
    // The operation matters as well as the status: -91 gives 0x0101012C for copy, 0x0101015F for
    // cut and 0 for paste, while operation 9 gives 0x01010001, the same code as statuses 0 and 7.
    const Case cases[] = {
        {1, kTransferOperationPaste, 0},
        {-98, kTransferOperationCut, 0},
        {-7, kTransferOperationCopy, 0x0101000A},
        {-146, kTransferOperationAlbumLeaf, 0x01012726},
        {-91, kTransferOperationCopy, 0x0101012C},
        {-91, kTransferOperationCut, 0x0101015F},
        {-91, kTransferOperationPaste, 0},
        {-111, kTransferOperationPaste, 0},
        {-111, kTransferOperationAlbumLeaf, 0x01012274},
        {-112, kTransferOperationPaste, 0x01010191},
        {-129, kTransferOperationCopy, 0},
        {-100, kTransferOperationPaste, 0x01010001},
        {0, kTransferOperationCopy, 0x01010001},
        {7, kTransferOperationPaste, 0x01010001},
        {-91, 9, 0x01010001},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the streamed status and operation
        // tell which row failed.
        EXPECT_EQ(MapTransferResult(c.status, c.operation), c.result) << c.status << " op " << c.operation;
    }
}

}  // namespace
}  // namespace vlk::testing
