/*
 * Rewrites slot texts in place, in two independent steps. ConvertVerticalTexts turns characters
 * into their upright forms, and FormatTexts then dispatches on the slot type to the formatters for
 * codes, names and companies. While it walks the slots, FormatTexts also gathers the name count
 * and title length for its flags and remembers the address slots. The address comes last, because
 * splitting it needs both lines at once.
 */
#include "control/convert/postcard_texts.h"

#include <algorithm>

#include "control/convert/address_lines.h"
#include "control/convert/company_forms.h"
#include "control/convert/numeral_conversion.h"
#include "control/convert/person_name.h"
#include "control/convert/postal_code_text.h"

namespace vlk {

namespace {

// Slot type codes.
constexpr uint16_t kPostalCodeSlot = 101;
constexpr uint16_t kAddressLine1Slot = 102;
constexpr uint16_t kAddressLine2Slot = 103;
constexpr uint16_t kCompanySlot = 104;
constexpr uint16_t kTitleSlot = 106;
constexpr uint16_t kNameSlot = 107;
constexpr uint16_t kFirstJointSlot = 109;   // 109, 111, 113, 115; each honorific follows its name
constexpr uint16_t kLastJointHonorific = 116;
constexpr uint16_t kFirstContactSlot = 117;  // 117-124
constexpr uint16_t kFirstMailSlot = 122;     // 122-124 stay as written in vertical areas
constexpr uint16_t kLastSlot = 124;

constexpr size_t kLongestSingleTitle = 5;

// Past the main name, even types are honorifics (108 to 116) and odd ones joint names (109 to
// 115).
bool IsHonorific(uint16_t type) { return type >= kNameSlot + 1 && type <= kLastJointHonorific && type % 2 == 0; }
bool IsJointName(uint16_t type) { return type >= kFirstJointSlot && type <= kLastJointHonorific && type % 2 == 1; }

bool IsSpace(char16_t unit) { return unit == u' ' || unit == u'\u3000'; }

// Takes out the first pair of neighbouring spaces of a contact line.
void RemoveDoubledSpace(std::u16string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (IsSpace(text[i]) && IsSpace(text[i + 1])) {
            // Both spaces go, so three in a row leave one.
            text.erase(i, 2);
            return;
        }
    }
}

}  // namespace

bool ConvertVerticalTexts(std::span<PostcardSlotText> slots) {
    std::u16string full;
    std::u16string upright;
    for (PostcardSlotText& slot : slots) {
        if (slot.type >= kFirstMailSlot && slot.type <= kLastSlot) continue;
        // Two calls are needed because one call converts digits before widths: "3" first becomes
        // "３", and only the second call finds that full-width digit and makes it "三".
        if (ConvertNumerals(slot.text, full, numeral_flags::kVerticalFullWidth) != kNumeralsDone ||
            ConvertNumerals(full, upright, numeral_flags::kVerticalNumerals) != kNumeralsDone) {
            return false;
        }
        // The replacement is still one of the hyphens IsPostalCodeHyphen accepts, so a converted
        // postal code is recognised by FormatPostalCode.
        std::replace(upright.begin(), upright.end(), u'－', u'ー');
        slot.text.swap(upright);
    }
    return true;
}

PostcardTextFlags FormatTexts(std::span<PostcardSlotText> slots, uint16_t areaKind, std::u16string_view savedAddress) {
    PostcardTextFlags flags;
    const PostcardSlotText* line1 = nullptr;
    const PostcardSlotText* line2 = nullptr;
    size_t names = 0;
    size_t titleLength = 0;
    for (PostcardSlotText& slot : slots) {
        if (slot.type == kPostalCodeSlot) {
            FormatPostalCode(slot.text, areaKind);
        } else if (slot.type == kAddressLine1Slot) {
            // Only the first slot of the type supplies the address, though the result is later
            // written to each of them.
            if (line1 == nullptr) line1 = &slot;
        } else if (slot.type == kAddressLine2Slot) {
            if (line2 == nullptr) line2 = &slot;
        } else if (slot.type == kCompanySlot) {
            ExpandCompanyAbbreviation(slot.text);
        } else if (slot.type == kTitleSlot) {
            titleLength = slot.text.size();
        } else if (slot.type == kNameSlot || IsJointName(slot.type)) {
            FormatPersonName(slot.text, slot.type == kNameSlot ? person_name_mode::kMainName : person_name_mode::kJointName);
            // Formatting leaves an empty name empty, so unused name slots are not counted.
            if (!slot.text.empty()) ++names;
        } else if (IsHonorific(slot.type)) {
            if (slot.text.size() > 1) flags.shortHonorifics = false;
        } else if (slot.type >= kFirstContactSlot && slot.type <= kLastSlot) {
            RemoveDoubledSpace(slot.text);
        }
    }
    flags.single = names == 1 && titleLength >= 1 && titleLength <= kLongestSingleTitle;
    // Without a slot for the first line nothing is split, and slots for the second line keep their
    // texts.
    if (line1 == nullptr) return flags;
    std::u16string first = line1->text;
    std::u16string second = line2 != nullptr ? line2->text : std::u16string();
    // The last argument tells the splitter whether a second line exists; without one, whatever
    // ends up in second is not stored.
    SplitAddressLines(first, second, savedAddress, areaKind, line2 != nullptr);
    for (PostcardSlotText& slot : slots) {
        if (slot.type == kAddressLine1Slot) slot.text = first;
        if (slot.type == kAddressLine2Slot) slot.text = second;
    }
    return flags;
}

}  // namespace vlk
