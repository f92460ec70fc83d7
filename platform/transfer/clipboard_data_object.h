#pragma once
// A data object over the bytes of the process clipboard: what the OLE clipboard gives when the
// data there was put by bytes (another program, a host's text) or flushed. Formats are offered as
// global memory, storage and stream; which one can be made is decided by the bytes when asked.

#include "platform/com/ole_interfaces.h"

namespace plat {

// A new data object over the process clipboard, with one reference for the caller.
[[nodiscard]] IDataObject* NewProcessClipboardData();

}  // namespace plat
