#pragma once
// A style file of the conversion library (auxiliary type 24) read or written whole through the
// auxiliary file code: the owner moves the part of the style kind (IAuxFileOwner::LoadStyles,
// SaveStyles) with the file's storage; the named page setups are kind 1, page styles kind 2,
// text styles kind 3.

#include <cstdint>
#include <string_view>

#include "control/fileio/auxiliary_format_handlers.h"

namespace vlk {

class CAuxFile;

// File result codes (0 success). A read checks the password (empty: none) against the file's;
// a write makes the file when it is missing and commits only what the owner wrote whole.
[[nodiscard]] uint16_t ReadStyleFile(IAuxFileOwner& owner, std::u16string_view path, std::u16string_view password,
                                     uint32_t styleKind);
[[nodiscard]] uint16_t WriteStyleFile(IAuxFileOwner& owner, std::u16string_view path, std::u16string_view password,
                                      uint32_t styleKind);
// The same through a file object the caller keeps: after a read the file stays open (locked)
// until the caller closes it.
[[nodiscard]] uint16_t ReadStyleFile(CAuxFile& file, IAuxFileOwner& owner, std::u16string_view path,
                                     std::u16string_view password, uint32_t styleKind);
[[nodiscard]] uint16_t WriteStyleFile(CAuxFile& file, IAuxFileOwner& owner, std::u16string_view path,
                                      std::u16string_view password, uint32_t styleKind);

}  // namespace vlk
