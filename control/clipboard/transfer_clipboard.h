#pragma once
// A copy's transfer content offered on the clipboard through the clipboard's data source: the
// transfer document under the object format of its range type, the two text forms, and RTF on
// request.

#include <cstdint>

namespace vlk {

struct CTransferContent;

// The window `owner` becomes the clipboard's owner. 1; -7 when memory runs out or the transfer
// document cannot be opened again, -3 when the clipboard is held open elsewhere. The clipboard
// changes only on success.
[[nodiscard]] int32_t PutTransferOnClipboard(const CTransferContent& content, int32_t rangeType, uint32_t owner);

}  // namespace vlk
