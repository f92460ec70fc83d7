#pragma once
// The information items that a save writes on its target storage, as the conversion library's
// blocks: the version key, the title, the keyword, the position names with their order word and
// the element information. Every block is little-endian; a text is its UTF-16 code units
// without a terminator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "platform/convlib/document_summary.h"

namespace vlk {

inline constexpr size_t kVersionKeyBytes = 16;
inline constexpr size_t kVersionKeyPageOffset = 10;
inline constexpr size_t kOlderFormatTitleBytes = 60;
inline constexpr size_t kPositionNameUnits = 65;  // 64 units and the terminating zero
inline constexpr size_t kElementInfoBlockBytes = 20;

using VersionKey = std::array<uint8_t, kVersionKeyBytes>;

// The version key of a target of internal code 2 to 6 (word 0x1001, the version word, the
// visual-list page at byte 10, zeros elsewhere); none for any other code.
std::optional<VersionKey> VersionKeyBlock(int32_t code, uint16_t visualListPage);

// The title as the older formats and foreign targets keep it: converted to code page 932, cut
// to at most 60 bytes of whole characters and converted back. A character that the code page
// lacks becomes '?', as the code page's own conversion writes it.
std::u16string TitleForCodePage932(std::u16string_view title);

std::vector<uint8_t> TextBlock(std::u16string_view text);
using plat::TextOfBlock;

// The position names as one list block of a 65-unit text block per name. A longer name is cut
// to 64 units, or 63 when the 64th would be the first half of a surrogate pair. Only as many
// names as fit in maxBytes are listed: the list is information beside the document, which keeps
// every position in its own streams.
std::vector<uint8_t> PositionNamesBlock(std::span<const std::u16string> names, size_t maxBytes);
// The order word item that follows the list: 2.
std::array<uint8_t, 4> PositionOrderBlock();

// Kind, flags, the seven version words and the value.
std::array<uint8_t, kElementInfoBlockBytes> ElementInfoBlock(const CDocElementInfo& info);

}  // namespace vlk
