#pragma once
// A postcard settings file for tests: every section and key, in code page 932. The n-th value of
// the file (section by section, key by key) is the box n x 100, 2000, n x 100 + 500, 2600.

#include <cstddef>
#include <cstdint>
#include <string>

#include "control/convert/postcard_box_keys.h"
#include "platform/text/code_page_932.h"

namespace vlk::test {

// The file's text, without the value at position `leaveOut` when one is given.
inline std::string PostcardSettingsFile(size_t leaveOut = SIZE_MAX, int32_t bottom = 2600) {
    const auto digits = [](size_t number) {
        const std::string text = std::to_string(number);
        return std::u16string(text.begin(), text.end());
    };
    std::u16string text;
    size_t n = 0;
    for (size_t card = 0; card < kPostcardCardCount; ++card) {
        text += u"[" + std::u16string(PostcardSectionName(card)) + u"]\r\n";
        for (size_t key = 0; key < kPostcardKeysPerCard; ++key, ++n) {
            if (n == leaveOut) continue;
            text += PostcardBoxKeyName(key) + u"=" + digits(n * 100) + u",2000," + digits(n * 100 + 500) + u"," +
                    digits(static_cast<size_t>(bottom)) + u"\r\n";
        }
    }
    return plat::Utf16ToCp932(text).value_or("");
}

}  // namespace vlk::test
