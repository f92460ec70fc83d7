#pragma once
// The companion files of a version-3 document: "name.atr" and "name.ctl" beside "name.xxx". The
// "ctl" file begins with "v0" or "V0" and a format byte ("2", or "3" when the document file holds
// the password too); at byte 4096 it keeps the document's password, 8 bytes of code page 932,
// zero-padded (all zero: none), each byte's bits rotated left by its position modulo 8.
//
// The files are read directly, a few bytes at fixed offsets; nothing in them is trusted beyond
// what is read.

#include <array>
#include <cstdint>
#include <string_view>

namespace vlk {

// Bytes of a stored password, and its offset in the "ctl" file and (format "3") the document.
inline constexpr size_t kCompanionPasswordBytes = 8;
inline constexpr uint64_t kCompanionPasswordOffset = 4096;

// Whether both companion files of the document at path (a local path) exist and can be opened.
[[nodiscard]] bool HasCompanionFiles(std::u16string_view path);

// Checks a password against the one the companion files keep: 0 when it matches; 11 for a
// password of 9 bytes or more in code page 932 (or one that does not fit it); 36 without a path
// or "ctl" file (the caller counts this as success); 34 for a "ctl" file whose header is not one
// of a version-3 document; 35 for a wrong password (an empty one given where one is kept counts
// as wrong, and so does a non-empty one where none is kept); 14 for format "3" when the document
// itself cannot be read; 5 when a file cannot be read.
[[nodiscard]] uint16_t CheckCompanionPassword(std::u16string_view path, std::u16string_view password);

// The stored form of a password (bytes beyond the password zero) and back.
[[nodiscard]] std::array<uint8_t, kCompanionPasswordBytes> ScrambleCompanionPassword(std::string_view password);
[[nodiscard]] std::array<uint8_t, kCompanionPasswordBytes> UnscrambleCompanionPassword(
    const std::array<uint8_t, kCompanionPasswordBytes>& stored);

}  // namespace vlk
