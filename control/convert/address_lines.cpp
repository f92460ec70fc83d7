#include "control/convert/address_lines.h"

#include <algorithm>
#include <cstdint>

#include "control/convert/address_splitter.h"
#include "control/convert/numeral_conversion.h"
#include "control/convert/postcard_text_width.h"
#include "platform/text/char_classes.h"

namespace vlk {

namespace {

// The numeral and digit classes: ASCII and full-width digits, kanji numerals (with their formal
// forms), Roman numerals, and the circled, parenthesised and full-stop numbers.
bool IsNumeralUnit(char16_t unit) {
    constexpr std::u16string_view kKanjiNumerals = u"〇一二三四五六七八九十百千万億兆零壱弐参拾廿卅萬";
    if ((plat::CharClassOf(unit) & plat::char_class::kDigits) != 0) return true;
    if (kKanjiNumerals.find(unit) != std::u16string_view::npos) return true;
    return plat::UnitWithin(unit, 0x2160, 0x216B) || plat::UnitWithin(unit, 0x2170, 0x217B) || plat::UnitWithin(unit, 0x2460, 0x249B) ||
           plat::UnitWithin(unit, 0x24EA, 0x24FF) || plat::UnitWithin(unit, 0x3251, 0x325F) || plat::UnitWithin(unit, 0x32B1, 0x32BF);
}

bool BindsToNumeralBefore(char16_t unit) { return unit == u'丁' || unit == u'号' || unit == u'番' || unit == u'階'; }
bool BindsToNumeralAfter(char16_t unit) { return unit == u'第' || unit == u'目'; }

bool IsFullWidthAddressArea(uint16_t areaKind) { return areaKind == 201 || areaKind == 203 || areaKind == 207; }

// The length of the leading parts (of all five at most) that fit in kAddressLeadUnits.
size_t LeadingPartsLength(std::u16string_view line) {
    const AddressParts parts = SplitJapaneseAddress(line);
    size_t length = 0;
    for (const std::u16string* part : {&parts.prefecture, &parts.city, &parts.town, &parts.block, &parts.rest}) {
        if (length + part->size() > kAddressLeadUnits) break;
        length += part->size();
    }
    return length;
}

// The spaces line 2 is indented by, from the widths in half places.
size_t SecondLineIndent(size_t firstHalves, size_t secondHalves) {
    const auto h1 = static_cast<int64_t>(firstHalves);
    const auto h2 = static_cast<int64_t>(secondHalves);
    // d = 2 x w1 and t = 28 - 1.4 x w2, both truncated; w = halves / 2.
    const int64_t d = h1;
    const int64_t t = (280 - 7 * h2) / 10;
    if (d < t) return static_cast<size_t>(d);
    const int64_t e = 28 - h2;
    return e > 0 ? static_cast<size_t>(e) : 0;
}

}  // namespace

std::vector<size_t> FindNumeralBreaks(std::u16string_view text, uint16_t areaKind, size_t limit) {
    std::u16string converted;
    if (IsFullWidthAddressArea(areaKind)) {
        if (ConvertNumerals(text, converted, numeral_flags::kVerticalFullWidth) != kNumeralsDone) return {};
        text = converted;
    }
    std::vector<size_t> breaks;
    for (size_t i = 1; i + 2 <= text.size() && breaks.size() < limit; ++i) {
        if (IsNumeralUnit(text[i - 1]) == IsNumeralUnit(text[i])) continue;
        if (BindsToNumeralBefore(text[i]) || BindsToNumeralAfter(text[i - 1])) continue;
        breaks.push_back(i);
    }
    return breaks;
}

void SplitAddressLines(std::u16string& line1, std::u16string& line2, std::u16string_view savedAddress,
                       uint16_t areaKind, bool hasSecondLine) {
    if (line2.empty() && line1.size() > kAddressLineUnits && hasSecondLine) {
        size_t d = LeadingPartsLength(line1);
        if (d < line1.size() / 2) {
            for (const size_t at : FindNumeralBreaks(savedAddress, areaKind, 2)) d = std::max(d, at);
        }
        // The saved address may be longer than line 1 after its conversion.
        if (d > 0 && d < line1.size()) {
            line2 = line1.substr(d);
            line1.resize(d);
        }
    }
    if (line2.empty()) return;
    line2.insert(0, SecondLineIndent(TextWidthHalfPlaces(line1), TextWidthHalfPlaces(line2)), u' ');
}

}  // namespace vlk
