// Eight-bit text from outside in any code page of a character set or any code set of a text
// file: the first byte picks which. Replacing decodes hold any input within their bound, and
// what decodes strictly decodes the same with replacement and encodes back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/code_page.h"
#include "platform/text/text_code_set.h"

namespace {

constexpr int32_t kCharSets[] = {0, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238};
constexpr plat::TextCodeSet kCodeSets[] = {plat::TextCodeSet::kShiftJis, plat::TextCodeSet::kUnicode,
                                           plat::TextCodeSet::kUtf8, plat::TextCodeSet::kEuc,
                                           plat::TextCodeSet::kJis};

void CheckCodePage(uint32_t codePage, std::string_view bytes) {
    const auto replaced = plat::CodePageToUtf16(codePage, bytes, plat::InvalidBytes::kReplace);
    // A byte gives at most one unit; a held-back base character and its mark two more.
    if (!replaced || replaced->size() > bytes.size() + 2) std::abort();
    if (const auto strict = plat::CodePageToUtf16(codePage, bytes)) {
        if (*strict != *replaced) std::abort();
        const auto encoded = plat::Utf16ToCodePage(codePage, *strict);
        if (encoded && plat::CodePageToUtf16(codePage, *encoded) != strict) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t pick = data[0];
    if (pick < std::size(kCharSets)) {
        CheckCodePage(plat::TextCodePageOfCharSet(kCharSets[pick]), bytes);
    } else {
        const auto text = plat::DecodeTextCodeSet(kCodeSets[pick % std::size(kCodeSets)], bytes);
        if (text && text->size() > bytes.size() + 2) std::abort();
    }
    return 0;
}
