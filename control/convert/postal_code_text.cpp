/*
 * Rewrites a postal code in place, either stripping its hyphens or adding mark and hyphen.
 */
#include "control/convert/postal_code_text.h"

#include <algorithm>

namespace vlk {

namespace {

constexpr char16_t kPostalMark = u'〒';

bool IsDigitBoxArea(uint16_t areaKind) { return areaKind == 205 || areaKind == 206 || areaKind == 213 || areaKind == 214; }

}  // namespace

bool IsPostalCodeHyphen(char16_t unit) { return unit == u'-' || unit == u'ー' || unit == u'－'; }

void FormatPostalCode(std::u16string& text, uint16_t areaKind) {
    if (IsDigitBoxArea(areaKind)) {
        std::erase_if(text, IsPostalCodeHyphen);
        return;
    }
    if (text.size() < 3) return;
    if (text.front() != kPostalMark) text.insert(text.begin(), kPostalMark);
    // Index 4 counts the mark: "1234567" is "〒1234567" by now and becomes "〒123-4567", while "123"
    // is only "〒123" and gets no hyphen.
    if (text.size() > 4 && !IsPostalCodeHyphen(text[4])) {
        text.insert(text.begin() + 4, areaKind == 201 || areaKind == 203 ? u'ー' : u'-');
    }
}

}  // namespace vlk
