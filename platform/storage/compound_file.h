#pragma once
// Compound files on disk. The whole tree is read into memory when the file is opened; the
// file changes only when the root is committed, and then atomically (platform/util/file_io.h), so an
// interrupted save leaves the previous file whole. Paths are UTF-8.

#include <cstdint>
#include <string>

#include "platform/storage/storage.h"

namespace plat {

// Creates the file and writes it empty at once. Without STGM_CREATE an existing file is
// STG_E_FILEALREADYEXISTS; mode must give write access (STG_E_INVALIDFLAG).
HRESULT CreateCompoundFile(const std::string& path, uint32_t mode, IStorage** out);

// Opens an existing file with the access of mode (results of ReadWholeFile, then of
// ReadCompoundFile).
HRESULT OpenCompoundFile(const std::string& path, uint32_t mode, IStorage** out);

}  // namespace plat
