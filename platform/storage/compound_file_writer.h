#pragma once
// Writes an element tree as a compound-file image (version 3, 512-byte sectors) through libgsf.

#include <cstdint>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/storage/element_tree.h"

namespace plat {

// S_OK with the image; STG_E_WRITEFAULT when the writer fails, STG_E_INSUFFICIENTMEMORY.
// Names are valid element names (element_name.h), so each has a UTF-8 form.
[[nodiscard]] HRESULT WriteCompoundFile(const ElementNode& root, std::vector<uint8_t>* image);

}  // namespace plat
