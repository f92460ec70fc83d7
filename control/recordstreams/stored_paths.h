#pragma once
// File paths as the record streams store them: code page 932 text, zero-terminated in a fixed
// block, relative to the folder of the document when the file lies there.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vlk {

// The UTF-16 path of a stored block (its bytes up to the first NUL): a relative path is taken
// against the folder of documentPath. An empty block gives an empty path; nullopt when the
// bytes are not code page 932.
std::optional<std::u16string> DecodeStoredPath(std::span<const uint8_t> block, std::u16string_view documentPath);

// The stored block of a path: relative when it lies in the folder of documentPath, the rest of
// the block zero. False when the path has no code page 932 form or does not fit with its NUL.
[[nodiscard]] bool EncodeStoredPath(std::u16string_view path, std::u16string_view documentPath,
                                    std::span<uint8_t> block);

}  // namespace vlk
