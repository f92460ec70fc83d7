#pragma once
// Whole-file reads with a size bound and atomic whole-file writes, for small files the system
// keeps (settings, registry). Paths are local UTF-8 paths.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The bytes of a regular file; nullopt when it cannot be opened, is not a regular file (a
// FIFO or device would block or never end) or holds more than maxBytes.
std::optional<std::string> ReadFileBounded(const std::string& path, size_t maxBytes);

// Replaces the file with bytes: writes a temporary file beside it (mode 0600), flushes it to
// disk and renames it over the target, so that readers see the old or the new file, never a
// part. Creates the missing folders above it (mode 0700). False on any failure, leaving the
// old file as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace plat
