#pragma once
// A control's document in a compound file on disk: the file made or opened around the control's
// SaveToStorage and LoadFromStorage. Results are the raw engine codes: 1, the code of the save
// or the load, -20 when the file cannot be made or opened, -3 when its commit fails.

#include <cstdint>
#include <string>

#include "control/core/shell/vireon_control.h"

namespace vlk {

// Writes the document into a new compound file at path. The file on disk changes only when the
// whole save succeeded, and then at once: a file that was there before stays whole until then.
[[nodiscard]] int32_t SaveDocumentFile(CVireonControl& control, const std::string& path, int32_t formatCode,
                                       uint32_t flags);
// Reads the document from the compound file at path, opened for reading.
[[nodiscard]] int32_t LoadDocumentFile(CVireonControl& control, const std::string& path, int32_t formatCode,
                                       uint32_t flags);

}  // namespace vlk
