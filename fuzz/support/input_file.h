#pragma once
// The fuzzer's bytes as a file for the targets that read files by name: written into a file of
// the target's temporary folder, replacing the last input, and the path as the control's file
// names take it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fuzz_support {

// A local path as a file name of the control (the temporary folders' paths are ASCII).
inline std::u16string WidePath(const std::filesystem::path& path) {
    const std::string local = path.string();
    return std::u16string(local.begin(), local.end());
}

// The bytes written into the file; none when they cannot be.
inline std::optional<std::u16string> WriteInputFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return std::nullopt;
    return WidePath(path);
}

}  // namespace fuzz_support
