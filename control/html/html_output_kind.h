#pragma once
// The kind of an HTML output location, by the file name and the document's storage: 2 for a
// "file:" URL or a storage whose media bits (IHtmlImportSite::DocumentMediaBits) have bit 2 set,
// 1 for another open storage, 0 when the document has none or the conversion library cannot
// answer.

#include <cstdint>
#include <string_view>

namespace vlk {

class IHtmlImportSite;

// The media bit that makes the output kind 2.
inline constexpr uint32_t kHtmlOutputMediaBit = 0x4;

[[nodiscard]] int32_t GetHtmlOutputKind(IHtmlImportSite* site, std::u16string_view htmlFile);

}  // namespace vlk
