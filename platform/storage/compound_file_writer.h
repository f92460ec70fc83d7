#pragma once
// Writes an element tree as a compound file (version 3, 512-byte sectors) through libgsf, as an
// image in memory or into a file.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/com/hresult.h"
#include "platform/storage/element_tree.h"
#include "platform/util/file_io.h"

namespace plat {

// Hands the image to take (valid during the call) and answers its result; STG_E_WRITEFAULT when
// the writer fails, STG_E_INSUFFICIENTMEMORY. Names are valid element names (element_name.h),
// so each has a UTF-8 form.
using CompoundImageSink = std::function<HRESULT(std::span<const uint8_t> image)>;
[[nodiscard]] HRESULT WriteCompoundFile(const ElementNode& root, const CompoundImageSink& take);
// The same written into the file replacement as it is made, no image of it held in memory; a
// failed write gives its storage result. The caller commits the replacement.
[[nodiscard]] HRESULT WriteCompoundFile(const ElementNode& root, FileReplacement& file);

}  // namespace plat
