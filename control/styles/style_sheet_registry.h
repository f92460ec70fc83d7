#pragma once
// The registry defaults of a new document's style sheet, read from the edition's user profile:
// the whole document page layout ("System\Document" "Style"), the default fonts of the body,
// the footnote area and the page-number area, and the tab and indent stops. An absent or
// unreadable value leaves the built-in defaults in place.

#include <cstdint>
#include <span>
#include <string_view>

#include "control/styles/doc_page_layout.h"
#include "control/styles/profile_values.h"

namespace vlk {

class CFontTable;

// Kinds of LoadDefaultFonts.
inline constexpr int32_t kBodyFonts = 0;
inline constexpr int32_t kFootnoteAreaFonts = 1;
inline constexpr int32_t kPageNumberFonts = 2;

// The 5280-byte "Style" value into layout; false (layout untouched) when it is absent or of
// another size.
[[nodiscard]] bool ReadDocPageLayoutDefaults(CDocPageLayout& layout);
// The four font ids of a kind: the Japanese, roman and numeric fonts named under the kind's
// prefix ("Doc", "Fnote", "Pnum"), found or added in the font table; the kana slot follows the
// Japanese font.
void LoadDefaultFonts(CFontTable& fonts, int32_t kind, std::span<int16_t, 4> fontIds);
// The indent stops and the body's tab stops, each group only when all four of its values read
// well, and the body's indent column.
void LoadTabDefaults(CDocPageLayout& layout);

}  // namespace vlk
