/*
 * Converts a NUL-terminated code page 932 field to a bounded UTF-16 string, giving an empty one
 * when the conversion yields nothing.
 */
#include "control/records/stored_body_text.h"

#include <algorithm>
#include <string_view>

#include "platform/text/code_page_932.h"

namespace vlk {

std::u16string StoredBodyText(std::span<const uint8_t> bytes, size_t maxUnits) {
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(end - bytes.begin()));
    std::u16string units = plat::Cp932ToUtf16(text, plat::Cp932Invalid::kReplace).value_or(std::u16string());
    // The limit counts converted units, not bytes: a two-byte character uses one.
    if (units.size() > maxUnits) units.resize(maxUnits);
    return units;
}

}  // namespace vlk
