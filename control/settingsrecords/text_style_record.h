#pragma once
// The 86-byte text-style record of the record streams against a text-layout style of the style
// sheet. Offsets 0-3 (the identifier word) belong to the record stream code; 4-37 hold the
// style name in code page 932. Unset style fields take the document page layout's values where
// the record needs a value.

#include <cstdint>
#include <string>
#include <string_view>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/record_bytes.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/text_layout_style.h"

namespace vlk::settings_records {

inline constexpr size_t kTextStyleRecordSize = 86;
using TextStyleRecord = Record<kTextStyleRecordSize>;

// Fills the record from offset 38: line spacing, indents, CommentLine, ChainedLine, alignment,
// character grid, font identifiers, character attribute bytes and the last two bytes. The grid
// answers kGridRatioDiffer, kGridSizeRange or kGridCharsRange, the font identifiers
// kMissingLayout; else kOk.
[[nodiscard]] int32_t WriteTextStyleRecord(TextStyleRecord& record, const CTextLayoutStyle& style,
                                           const CDocPageLayout& page, CDocSerializer& serializer);

// Fills a style that the caller has reset from the record, as kind 2, and gives the name. kOk.
[[nodiscard]] int32_t ReadTextStyleRecord(const TextStyleRecord& record, CTextLayoutStyle& style, std::u16string& name,
                                          const CDocSerializer& serializer);

// The name field at offset 4: the name's bytes (at most 32, see short_style_names.h) and NULs.
void PutStyleName(TextStyleRecord& record, std::string_view cp932Name);

}  // namespace vlk::settings_records
