// Reading the link settings' named resources.
#include "control/links/link_resources.h"

#include <algorithm>
#include <string_view>

#include "platform/base/named_resources.h"
#include "platform/text/code_page_932.h"

namespace vlk {

std::optional<std::u16string> ResourceStyleName(const char* resource) {
    const auto bytes = plat::FindNamedResource(resource);
    if (!bytes || bytes->size() < 2) return std::nullopt;
    // The count is held to the bytes behind the two-byte prefix: a count of 40 in a 12-byte
    // resource takes 10 bytes.
    const size_t count = std::min<size_t>((*bytes)[0], bytes->size() - 2);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data() + 2), count);
    auto name = plat::Cp932ToUtf16(text, plat::Cp932Invalid::kFail);
    if (!name) return std::nullopt;
    // The cut comes after decoding, so it counts UTF-16 units and not code-page bytes.
    if (name->size() > kLinkStyleNameUnits) name->resize(kLinkStyleNameUnits);
    return name;
}

std::optional<DefaultFootnoteForm> ResourceFootnoteForm() {
    const auto bytes = plat::FindNamedResource(link_resource::kFootnoteForm);
    if (!bytes) return std::nullopt;
    const auto* begin = reinterpret_cast<const char*>(bytes->data());
    const auto* end = begin + bytes->size();
    const auto* zero = std::find(begin, end, '\0');
    // The text needs its terminating zero and at least one byte after it, which holds the
    // placeholder's position.
    if (zero == end || zero + 1 == end) return std::nullopt;
    const std::string_view text(begin, static_cast<size_t>(zero - begin));
    auto units = plat::Cp932ToUtf16(text, plat::Cp932Invalid::kFail);
    if (!units) return std::nullopt;
    DefaultFootnoteForm form;
    form.text = std::move(*units);
    form.byteLength = static_cast<int32_t>(text.size());
    const int32_t position = static_cast<uint8_t>(zero[1]);
    // The stored position is 1-based and counts decoded units: for a text of 5 units, 3 becomes
    // index 2, while 0 and 6 become -1.
    form.placeholder = position >= 1 && position <= static_cast<int32_t>(form.text.size()) ? position - 1 : -1;
    return form;
}

}  // namespace vlk
