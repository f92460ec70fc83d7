#pragma once
// Reads a script file named on the command line. Only a regular file is read (a FIFO, device or
// folder is refused without waiting on it), and at most kMaxScriptBytes of it: a larger file is
// refused rather than read in part.

#include <cstddef>
#include <string>

namespace khost::script {

inline constexpr size_t kMaxScriptBytes = size_t{1} << 20;
inline constexpr const char* kMaxScriptSizeText = "1 MiB";

// The file's bytes into `bytes`; false with the reason in `error` when it cannot be read, is not
// a regular file or is larger than kMaxScriptBytes.
[[nodiscard]] bool ReadScriptFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace khost::script
