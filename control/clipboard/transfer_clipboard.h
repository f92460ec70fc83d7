#pragma once
// A copy's transfer content offered on the clipboard through the clipboard's data source: the
// transfer document under the object format of its range type, the two text forms, and RTF on
// request (frames offer their object alone).

#include <cstdint>
#include <memory>

#include "control/fileio/format_transfer.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

struct CTransferContent;

// The window `owner` becomes the clipboard's owner; the RTF writer (null: RTF of the plain text)
// writes the transfer document's RTF when it is asked for. 1; -7 when memory runs out or the
// transfer document cannot be opened again, -3 when the clipboard is held open elsewhere. The
// clipboard changes only on success; `placed` (when given) then holds the data object put there.
[[nodiscard]] int32_t PutTransferOnClipboard(const CTransferContent& content, int32_t rangeType, uint32_t owner,
                                             std::unique_ptr<IRtfExport> rtfWriter = nullptr,
                                             plat::ComPtr<plat::IDataObject>* placed = nullptr);

}  // namespace vlk
