#pragma once
// The item numbers of the conversion library: what a file, a storage or a document answers
// about itself, and the blocks that a save keeps in a document.

#include <cstdint>

namespace plat::document_item {

inline constexpr uint32_t kFullPath = 0x10000001;
inline constexpr uint32_t kName = 0x10000003;
inline constexpr uint32_t kClassInformation = 0x10000009;
inline constexpr uint32_t kPassword = 0x1000000B;
inline constexpr uint32_t kDocumentInformation = 0x1000000C;
inline constexpr uint32_t kLocation = 0x1000000D;
inline constexpr uint32_t kVersionKey = 0x1000000F;     // 16 bytes; the visual-list page at byte 10
inline constexpr uint32_t kProtection = 0x10000010;     // bit 0x20: a password is set
inline constexpr uint32_t kMedia = 0x10000017;          // bit 0: copy in; bit 1: copy back
inline constexpr uint32_t kTitle = 0x31000002;
inline constexpr uint32_t kKeyword = 0x31000005;
inline constexpr uint32_t kPositionNames = 0x31000014;
inline constexpr uint32_t kPositionOrder = 0x31000015;
inline constexpr uint32_t kElementInformation = 0x40000001;

inline constexpr uint32_t kProtectionPasswordSet = 0x20;

}  // namespace plat::document_item
