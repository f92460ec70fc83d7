/*
 * Turns macro arguments into values that fit the layout records: clamped bytes, character lists
 * ended by a NUL and a paper looked up by name. The paper change writes to the layout only after
 * its last check has passed.
 */
#include "control/automation/document/page_setup_arguments.h"

#include <algorithm>

#include <optional>
#include <utility>

#include "common/macro_string.h"
#include "platform/print/printer_info.h"
#include "platform/text/code_page_932.h"

namespace vlk {

uint8_t HeldToPageSetupByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

std::u16string PageSetupTextArgument(const kelto::CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

void SetForbiddenChars(std::span<char16_t, CDocPageLayout::kForbiddenCharsCapacity> chars, std::u16string_view text) {
    // One unit is kept back for the NUL, and the fill clears what a longer earlier list held.
    const size_t kept = std::min(text.size(), chars.size() - 1);
    std::fill(chars.begin(), chars.end(), u'\0');
    std::copy_n(text.begin(), kept, chars.begin());
}

template <class Layout>
bool SetPaperByName(Layout& layout, std::u16string_view name) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(name);
    plat::PrintValueBlock paper;
    if (!bytes || !plat::MakeBlockForPaperName(layout.PrintSetup, *bytes, paper)) return false;
    const plat::PrintPaperRecord size = plat::ReadPaperRecord(paper);
    if (size.width <= 0 || size.height <= 0) return false;
    // Read before the size is overwritten: a 29700 by 21000 layout given an 18200 by 25700 paper
    // becomes 25700 by 18200. A square one counts as upright.
    const bool landscape = layout.PaperWidth > layout.PaperHeight;
    layout.PrintSetup = paper;
    layout.PaperKind = plat::PaperKindOfBlock(paper);
    layout.PaperWidth = landscape ? size.height : size.width;
    layout.PaperHeight = landscape ? size.width : size.height;
    return true;
}

template bool SetPaperByName(CDocPageLayout& layout, std::u16string_view name);
template bool SetPaperByName(CPageLayoutStyle& layout, std::u16string_view name);

}  // namespace vlk
