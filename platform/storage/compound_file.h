#pragma once
// Compound files on disk. The whole tree is read into memory when the file is opened; the
// file changes only when the root is committed, and then atomically (platform/util/file_io.h), so an
// interrupted save leaves the previous file whole. Paths are UTF-8.

#include <cstdint>
#include <string>

#include "platform/storage/storage.h"

namespace plat {

// Creates an empty root for the file. Nothing is written until the first commit, which writes
// the new file beside the target and renames it into place, so an existing file stays whole
// until then. Without STGM_CREATE an existing file is STG_E_FILEALREADYEXISTS; mode must give
// write access (STG_E_INVALIDFLAG); a target that could not be written later (missing or
// read-only folder, not a regular file, a name too long) is refused now.
[[nodiscard]] HRESULT CreateCompoundFile(const std::string& path, uint32_t mode, IStorage** out);

// Opens an existing file with the access of mode (results of ReadWholeFile, then of
// ReadCompoundFile).
[[nodiscard]] HRESULT OpenCompoundFile(const std::string& path, uint32_t mode, IStorage** out);

// Opens the file at path again with the access of mode, from `read`, a root that OpenCompoundFile
// read from it, without reading the file a second time: the new root starts from a copy of what
// `read` holds (stream bytes are shared until either side writes) and commits to path. A mode
// that writes needs write access to the file; STG_E_INVALIDPARAMETER when `read` is not a
// storage of ours.
[[nodiscard]] HRESULT ReopenCompoundFile(IStorage* read, const std::string& path, uint32_t mode, IStorage** out);

}  // namespace plat
