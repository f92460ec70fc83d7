#pragma once
// The Japanese text that the document demo imports: a UTF-8 file named on the command line,
// or a few paragraphs of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {
class CTextStore;
}

namespace khost::demo {

// The largest text file the demo reads.
inline constexpr size_t kMaxSampleFileBytes = size_t{16} << 20;

// A short newsletter notice: a title line and four paragraphs, each ending in a line feed.
std::u16string_view EmbeddedSampleText();

// The text of a UTF-8 file of at most kMaxSampleFileBytes, without a leading byte-order mark
// (ill-formed sequences become U+FFFD). False with a message when the file cannot be read.
[[nodiscard]] bool ReadSampleFile(const std::string& path, std::u16string& text, std::string& error);

// Imports the text into the store at pos through the plain-text import of clipboard text (the
// import drops the control units a text store reserves); the number of units inserted.
[[nodiscard]] int32_t ImportSampleText(std::u16string_view text, vlk::CTextStore& store, int32_t pos);

}  // namespace khost::demo
