#pragma once
// The macro statements that repeat a style detail setting: the rename of the style when the
// style dialog's saved name differs from the new one, and the statement with the style's values
// (one for a character style, one for a paragraph style).

#include <cstdint>

#include "common/macro_value.h"
#include "library/format/selected_range_walk.h"

namespace klib {

namespace style_detail_statement {
inline constexpr int32_t kRenameCharacter = 667;
inline constexpr int32_t kRenameParagraph = 630;
inline constexpr int32_t kCharacterValues = 663;
inline constexpr int32_t kParagraphValues = 1674;
}  // namespace style_detail_statement

// The value statement's arguments made from the style detail array (elements from 1); a slot
// whose source element is absent or empty stays unset. Numbers are rounded through the engine's
// "Round", fonts split through "DLGSEPARATEFONT".
void BuildStyleDetailValues(const kelto::CMacroValue& detail, bool character, RecordElements& out);

// Records the rename (after the saved values of the style dialog "文段01") and the value
// statement for a style of `type` (1 character; another type records a paragraph style's values
// and no rename).
void RecordStyleDetail(const kelto::CMacroValue& detail, int32_t type);

}  // namespace klib
