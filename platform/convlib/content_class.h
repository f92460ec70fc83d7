#pragma once
// The class of a file that is not a compound file, told from its first bytes as a conversion
// library tells it: a UTF-16 byte-order mark is Unicode text, "{\rtf" is RTF, an HTML start
// (after an optional UTF-8 byte-order mark and white space, "<!DOCTYPE html" or "<html", without
// regard to ASCII case) is HTML, and anything else is text. Only the first kContentProbeBytes
// bytes are looked at. Every such class needs a code-set conversion.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/convlib/class_information.h"

namespace plat {

inline constexpr size_t kContentProbeBytes = 512;

// The class name of a file whose content starts with head (bytes beyond kContentProbeBytes are
// not looked at).
std::u16string_view ContentClassOf(std::span<const uint8_t> head);

// The class information that the library reports for such a file: its class name and the
// code-set conversion bit.
ClassInformation ContentClassInformation(std::span<const uint8_t> head);

// Reads the first kContentProbeBytes bytes of the file at path (fewer when it is shorter): 0 or
// the errno of the step that failed.
[[nodiscard]] int ReadContentProbe(const std::string& path, std::vector<uint8_t>& head);

}  // namespace plat
