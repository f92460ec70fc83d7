/*
 * Maps card kinds, box sets and digits to section names, key names and positions in one flat box
 * table. The set sizes in kBoxSets drive the key numbering, since PostcardBoxSetStart sums them
 * and both PostcardBoxKeyName and PostcardBoxIndex build on that sum. A change to the table's
 * order or sizes therefore moves names and indexes together.
 */
#include "control/convert/postcard_box_keys.h"

#include <array>

#include "control/convert/numeral_conversion.h"

namespace vlk {

namespace {

// Shares its order with kCardKinds: the index that PostcardCardIndex finds there selects the name
// here.
constexpr std::array<std::u16string_view, kPostcardCardCount> kSections = {
    u"普通", u"年賀", u"エコー", u"かもめーる", u"白", u"１／２", u"２／３",
};
// The card kind code of each section.
constexpr std::array<int32_t, kPostcardCardCount> kCardKinds = {302, 301, 303, 304, 305, 306, 307};

struct BoxSet {
    std::u16string_view side;  // 宛先 recipient, 差出 sender
    char16_t digits;           // ５ or ７, as the key writes it
    size_t size;
};
constexpr std::array<BoxSet, kPostcardBoxSetCount> kBoxSets = {{
    {u"宛先", u'５', 5},
    {u"宛先", u'７', 7},
    {u"差出", u'５', 5},
    {u"差出", u'７', 7},
}};

constexpr char16_t kFullDigitZero = 0xFF10;

}  // namespace

std::u16string_view PostcardSectionName(size_t cardIndex) {
    return cardIndex < kSections.size() ? kSections[cardIndex] : std::u16string_view();
}

size_t PostcardCardIndex(int32_t cardKind) {
    for (size_t i = 0; i < kCardKinds.size(); ++i) {
        if (kCardKinds[i] == cardKind) return i;
    }
    return 0;
}

size_t PostcardBoxSetSize(size_t boxSet) { return boxSet < kBoxSets.size() ? kBoxSets[boxSet].size : 0; }

size_t PostcardBoxSetStart(size_t boxSet) {
    size_t start = 0;
    for (size_t s = 0; s < boxSet && s < kBoxSets.size(); ++s) start += kBoxSets[s].size;
    return start;
}

std::u16string PostcardBoxKeyName(size_t keyIndex) {
    for (size_t s = 0; s < kBoxSets.size(); ++s) {
        const size_t start = PostcardBoxSetStart(s);
        // Sets are tried in ascending order, so a key that passes is never below start and the
        // subtraction cannot wrap. Key 13 skips the sets ending at 5 and 12, then gives digit 13 -
        // 12 + 1 = 2 of the third set, "差出５桁２".
        if (keyIndex >= start + kBoxSets[s].size) continue;
        std::u16string key(kBoxSets[s].side);
        key += kBoxSets[s].digits;
        key += u'桁';
        key += static_cast<char16_t>(kFullDigitZero + 1 + (keyIndex - start));
        return key;
    }
    return {};
}

std::optional<size_t> PostcardBoxSetFor(uint16_t areaKind, size_t length) {
    using namespace postcard_box_set;
    const bool shortCode = length == 3 || length == 5;
    switch (areaKind) {
    case 205:
        if (shortCode) return kRecipient5;
        if (length == 7) return kRecipient7;
        break;
    case 213:
        if (shortCode) return kSender5;
        if (length == 7) return kSender7;
        break;
    case 206:
        // A short code also uses the seven-box set here, unlike in area 205.
        if (shortCode || length == 7) return kRecipient7;
        break;
    case 214:
        if (shortCode || length == 7) return kSender7;
        break;
    default:
        break;
    }
    return std::nullopt;
}

size_t PostcardBoxIndex(size_t cardIndex, size_t boxSet, size_t digit) {
    // Card 2, set 3, digit 1 gives 2 * 24 + 17 + 1 = 66. Nothing is range-checked, so the caller
    // must pass valid indexes.
    return cardIndex * kPostcardKeysPerCard + PostcardBoxSetStart(boxSet) + digit;
}

std::u16string PostcardBoxDigits(std::u16string_view code) {
    std::u16string digits(code);
    for (char16_t& unit : digits) {
        // On 0 the original unit stays, so the result has as many units as the code.
        if (const char16_t full = ConvertCharWidth(unit, char_width_mode::kFullWidth); full != 0) unit = full;
    }
    return digits;
}

}  // namespace vlk
