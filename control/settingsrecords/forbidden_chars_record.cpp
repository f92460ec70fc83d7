/*
 * Converts a layout's head and tail forbidden-character lists to and from a fixed record: up to 60
 * bytes of code page 932 text, zero-padded, followed by one level byte. Writing and the defaults
 * share one encoder; reading decodes into the layout's arrays and restores the byte after the
 * text.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "control/settingsrecords/page_setting_records.h"
#include "platform/text/code_page_932.h"

namespace vlk::settings_records {
namespace {

constexpr size_t kTextBytes = 60;
constexpr size_t kMaxForbiddenChars = 60;
constexpr uint8_t kDefaultLevel = 2;

constexpr std::u16string_view kDefaultHead = u"、。，．？！）〕］｝〉》」』】､｡,.?!)]}｣ﾞﾟ";
constexpr std::u16string_view kDefaultTail = u"（〔［｛〈《「『【([{｢";

std::u16string_view CharsOf(const char16_t (&chars)[CDocPageLayout::kForbiddenCharsCapacity]) {
    // An array filled to the last unit has no terminator; the search then stops at its end and the
    // whole array counts.
    const auto end = std::find(std::begin(chars), std::end(chars), u'\0');
    return std::u16string_view(chars, static_cast<size_t>(end - std::begin(chars)));
}

// The characters in code page 932, one by one: a character without a form is left out, and
// the text stops before a character that would pass the 60 bytes.
Record<kForbiddenCharsSize> RecordOf(std::u16string_view chars, uint8_t level) {
    Record<kForbiddenCharsSize> record{};
    size_t used = 0;
    for (size_t i = 0; i < std::min(chars.size(), kMaxForbiddenChars); ++i) {
        const std::optional<std::string> bytes = plat::Utf16ToCp932(chars.substr(i, 1));
        if (!bytes) continue;
        // Stopping before the copy keeps a two-byte character whole: with 59 bytes used it is not
        // split, and byte 60 stays free for the level.
        if (used + bytes->size() > kTextBytes) break;
        std::memcpy(record.data() + used, bytes->data(), bytes->size());
        used += bytes->size();
    }
    record[kTextBytes] = level;
    return record;
}

}  // namespace

Record<kForbiddenCharsSize> WriteForbiddenChars(const CDocPageLayout& layout, bool head) {
    return head ? RecordOf(CharsOf(layout.HeadForbiddenChars), layout.HeadForbidCharCount)
                : RecordOf(CharsOf(layout.TailForbiddenChars), layout.TailForbidCharCount);
}

void ReadForbiddenChars(const Record<kForbiddenCharsSize>& record, bool head, CDocPageLayout& layout) {
    const auto* begin = reinterpret_cast<const char*>(record.data());
    // A text of exactly 60 bytes has no zero behind it, so the search is bounded to keep the level
    // byte out.
    const std::string_view text(begin, static_cast<size_t>(std::find(begin, begin + kTextBytes, '\0') - begin));
    const std::u16string chars = plat::Cp932ToUtf16(text, plat::Cp932Invalid::kReplace).value_or(u"");
    char16_t* target = head ? layout.HeadForbiddenChars : layout.TailForbiddenChars;
    const size_t count = std::min(chars.size(), size_t{CDocPageLayout::kForbiddenCharsCapacity - 1});
    // Clearing the whole array removes what a longer earlier list left; count leaves at least one
    // zero unit at the end.
    std::fill_n(target, CDocPageLayout::kForbiddenCharsCapacity, u'\0');
    std::copy_n(chars.begin(), count, target);
    (head ? layout.HeadForbidCharCount : layout.TailForbidCharCount) = record[kTextBytes];
}

Record<kForbiddenCharsSize> DefaultForbiddenChars(bool head) {
    return RecordOf(head ? kDefaultHead : kDefaultTail, kDefaultLevel);
}

}  // namespace vlk::settings_records
