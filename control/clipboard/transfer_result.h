#pragma once
// The result codes that the copy, cut, delete and paste members of the object model answer for
// an engine transfer status.

#include <cstdint>

namespace vlk {

// Operations of a transfer, as the mapping tells them apart.
inline constexpr int32_t kTransferOperationCopy = 1;
inline constexpr int32_t kTransferOperationCut = 2;  // also delete
inline constexpr int32_t kTransferOperationPaste = 3;
inline constexpr int32_t kTransferOperationLeafContent = 4;
inline constexpr int32_t kTransferOperationAlbumLeaf = 5;

// The result of a status without a code of its own, and of a transfer that failed as a whole.
inline constexpr int32_t kTransferGeneralFailure = 0x01010001;

// 0 for success (status 1 or -98) and the statuses an operation passes over silently; else
// 0x01010000 plus the status's code for the operation, 0x01010001 for a status without one.
[[nodiscard]] int32_t MapTransferResult(int32_t status, int32_t operation);

}  // namespace vlk
