/*
 * Turns an engine transfer status and an operation number into one result code. Success is
 * answered first, then the statuses that have the same code for every operation, then those with a
 * code per operation, and whatever remains gets the general failure.
 */
#include "control/clipboard/transfer_result.h"

#include <array>
#include <cstddef>

namespace vlk {

namespace {

constexpr int32_t kResultBase = 0x01010000;
constexpr uint16_t kNoCodeOfItsOwn = 0x0001;

// Statuses with one code for every operation.
struct CommonCode {
    int32_t status;
    uint16_t code;
};
constexpr std::array<CommonCode, 7> kCommonCodes{{
    {-148, 0x1451}, {-147, 0x01A5}, {-146, 0x2726}, {-130, 0x1464}, {-28, 0x0959}, {-27, 0x01A6}, {-7, 0x000A},
}};

// Statuses whose code depends on the operation: the codes of operations 1 to 5.
struct OperationCodes {
    int32_t status;
    std::array<uint16_t, 5> codes;
};
// The column is the operation less 1, and a 0 means the operation passes over the status silently.
// Status -97 gives 0x01012266 for operation 4 but 0 for operation 3.
constexpr std::array<OperationCodes, 28> kOperationCodes{{
    // The copy and cut checks.
    {-99, {0x0132, 0x0132, 0, 0, 0}},
    {-97, {0x0130, 0x0163, 0, 0x2266, 0}},
    {-96, {0x012F, 0x0162, 0, 0x2265, 0}},
    {-95, {0x012E, 0x0161, 0, 0x2264, 0}},
    {-94, {0x012D, 0x0160, 0, 0x2263, 0}},
    {-93, {0x0131, 0x0131, 0, 0, 0}},
    {-92, {0x015E, 0x015E, 0, 0x015E, 0}},
    {-91, {0x012C, 0x015F, 0, 0x2262, 0}},
    // The paste checks.
    {-129, {0, 0, 0x01A1, 0, 0x01A1}},
    {-128, {0, 0, 0x01A0, 0, 0}},
    {-127, {0, 0, 0x019F, 0, 0}},
    {-126, {0, 0, 0x019E, 0, 0}},
    {-125, {0, 0, 0x019D, 0, 0x0927}},
    {-124, {0, 0, 0x019B, 0, 0}},
    {-123, {0, 0, 0x019A, 0, 0x2271}},
    {-122, {0, 0, 0x019C, 0, 0}},
    {-121, {0, 0, 0x0193, 0, 0x226C}},
    {-120, {0, 0, 0x0199, 0, 0x0199}},
    {-118, {0, 0, 0x0197, 0, 0x2270}},
    {-117, {0, 0, 0x0196, 0, 0x226F}},
    {-116, {0, 0, 0x0195, 0, 0x226E}},
    {-115, {0, 0, 0x0194, 0, 0x226D}},
    {-114, {0, 0, 0x0193, 0, 0x226C}},
    {-113, {0, 0, 0x0192, 0, 0x226B}},
    {-112, {0, 0, 0x0191, 0, 0x226A}},
    {-111, {0, 0, 0, 0, 0x2274}},
    {-110, {0, 0, 0x01A2, 0, 0}},
    {-109, {0, 0, 0x01A3, 0, 0x01A3}},
}};

// Code 0 must stay 0; with the base added it would read as a failure.
int32_t ResultOf(uint16_t code) { return code == 0 ? 0 : kResultBase + code; }

}  // namespace

int32_t MapTransferResult(int32_t status, int32_t operation) {
    if (status == 1 || status == -98) return 0;
    // Searched before the operation is looked at, so -7 gives 0x0101000A even for an unknown
    // operation.
    for (const CommonCode& common : kCommonCodes) {
        if (common.status == status) return ResultOf(common.code);
    }
    // Keeps the column index within 0 to 4.
    if (operation >= kTransferOperationCopy && operation <= kTransferOperationAlbumLeaf) {
        for (const OperationCodes& row : kOperationCodes) {
            if (row.status == status) return ResultOf(row.codes[static_cast<size_t>(operation - 1)]);
        }
    }
    // Reached by a status in neither table, such as -2, and by an operation outside 1 to 5.
    return ResultOf(kNoCodeOfItsOwn);
}

}  // namespace vlk
