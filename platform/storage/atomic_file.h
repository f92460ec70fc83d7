#pragma once
// Whole-file reads and crash-safe whole-file replacement, with storage result codes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

namespace plat {

// Reads the whole file. STG_E_FILENOTFOUND, STG_E_PATHNOTFOUND, STG_E_ACCESSDENIED or
// STG_E_READFAULT on failure; with forWriting, also fails when the file cannot be written.
HRESULT ReadWholeFile(const std::string& path, bool forWriting, std::vector<uint8_t>* bytes);

// Replaces the file with bytes so that a crash leaves either the old or the new file: writes a
// temporary file in the same folder, flushes it, renames it over the target and flushes the
// folder. The new file keeps the permission bits of the file it replaces.
HRESULT WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace plat
