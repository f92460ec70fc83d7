#pragma once
// Writes an element tree as a compound file (version 3, 512-byte sectors): the large streams, the
// mini stream, the directory (each storage's children a balanced red-black tree), the mini
// allocation table, the allocation table and its extension, one after another, so that the file
// goes out as it is made and the stream bytes are handed on without a copy.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/com/hresult.h"
#include "platform/storage/element_tree.h"
#include "platform/util/file_io.h"

namespace plat {

// Takes the file's bytes piece after piece, in order; a failure ends the writing with its result.
using CompoundBytesSink = std::function<HRESULT(std::span<const uint8_t> bytes)>;
// The sink's first failure; STG_E_MEDIUMFULL for a tree too large for the format,
// STG_E_INSUFFICIENTMEMORY. Names are valid element names (element_name.h).
[[nodiscard]] HRESULT WriteCompoundFile(const ElementNode& root, const CompoundBytesSink& put);
// The same into the file replacement from its start; a failed write gives its storage result.
// The caller commits the replacement.
[[nodiscard]] HRESULT WriteCompoundFile(const ElementNode& root, FileReplacement& file);

}  // namespace plat
