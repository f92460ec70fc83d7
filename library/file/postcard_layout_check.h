#pragma once
// After a document has been opened: a postcard document (its automatic layout areas report a
// status from 1 to 47) is offered the postcard tool box; without the postcard component the user
// is told and the document's automatic layout areas are switched off.

#include <cstdint>

namespace klib {

inline constexpr int32_t kPostcardComponentMissing = 0x1032348;

// `mode` is how the document was opened (2: a temporary-file open).
void CheckPostcardLayoutAreas(int32_t mode);

}  // namespace klib
