#pragma once
// Arguments of the page setup's and the page styles' changes turned into layout values.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/macro_value.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"

namespace vlk {

// The parenthesis bytes at 4878-4880 while the overlap is off (0 while it is on), and the byte
// after them.
inline constexpr uint8_t kParenOverlapOffValue = 2;
inline constexpr uint8_t kParenOverlapOffTail = 3;

// A value held to 0-255.
uint8_t HeldToPageSetupByte(int32_t value);
std::u16string PageSetupTextArgument(const kelto::CMacroValue& value);
// A forbidden-character list set to a text: at most its capacity less the ending NUL.
void SetForbiddenChars(std::span<char16_t, CDocPageLayout::kForbiddenCharsCapacity> chars, std::u16string_view text);

// The paper of a page layout or page style set by its name ("A4", "B5", ...): the print block's
// paper and the paper kind, and the paper's width and height (exchanged when the paper lies
// landscape). False, with nothing changed, for a name of no paper.
template <class Layout>
bool SetPaperByName(Layout& layout, std::u16string_view name);
extern template bool SetPaperByName(CDocPageLayout& layout, std::u16string_view name);
extern template bool SetPaperByName(CPageLayoutStyle& layout, std::u16string_view name);

}  // namespace vlk
