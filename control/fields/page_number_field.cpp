#include "control/fields/page_number_field.h"

#include <charconv>
#include <limits>
#include <new>
#include <string_view>

#include "control/textstore/text_field_access.h"

namespace vlk {
namespace {

// The key of the field's result parameter.
constexpr uint16_t kResultParamKey = 0;

// The page number of the page at offset from the first, wide enough for any sum.
int64_t PageNumberAt(int32_t startNumber, int32_t pageOffset) {
    return static_cast<int64_t>(startNumber) + pageOffset;
}

constexpr std::u16string_view kKanjiDigits = u"〇一二三四五六七八九";
constexpr char16_t kDigitGroupComma = u',';

// The decimal digits in kanji, a comma before every digit (but the first) whose position from
// the right is a multiple of three.
std::u16string KanjiDigits(std::string_view digits) {
    std::u16string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t position = digits.size() - i;
        if (i > 0 && position % 3 == 0) text += kDigitGroupComma;
        text += kKanjiDigits[static_cast<size_t>(digits[i] - '0')];
    }
    return text;
}

// The template with every number mark replaced by the digits.
std::u16string FillTemplate(std::u16string_view source, std::string_view digits) {
    std::u16string text;
    for (const char16_t unit : source) {
        if (unit != CPageNumberField::kNumberMark) {
            text += unit;
            continue;
        }
        for (const char digit : digits) text += static_cast<char16_t>(digit);
    }
    return text;
}

}  // namespace

CPageNumberField::CPageNumberField(CVireonControl* control, std::u16string_view pageTemplate, int32_t startNumber,
                                   bool verticalWriting)
    : CTextFieldHandler(control, kFieldKind),
      template_(pageTemplate.substr(0, kMaxTemplateUnits)),
      startNumber_(startNumber),
      verticalWriting_(verticalWriting) {}

bool CPageNumberField::FormatPageNumber(int32_t pageOffset, std::u16string& out, int32_t mode) const {
    const int64_t number = PageNumberAt(startNumber_, pageOffset);
    try {
        if (number <= 0) {
            out = u" ";
            return true;
        }
        char buffer[24];
        const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), number);
        if (error != std::errc()) return false;
        const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
        std::u16string text;
        if (mode == kDisplayMode && verticalWriting_) {
            text = KanjiDigits(digits);
            text += kVerticalPageMark;
        } else {
            text = FillTemplate(mode == kBareMode ? std::u16string_view(&kNumberMark, 1) : template_, digits);
        }
        out = std::move(text);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int32_t CPageNumberField::BuildDisplay(int32_t pageOffset, CTextStore& display, ITextDocument* model) const {
    std::u16string text;
    if (!FormatPageNumber(pageOffset, text, kDisplayMode)) return 0;
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)) return 0;
    CTextFieldAccess access(&display, model);
    const int32_t inserted =
        access.InsertField(0, kFieldKind, CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams, 0, nullptr,
                           0, kResultParamKey, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(text.size()),
                           text.data(), nullptr, nullptr);
    return inserted > 0 ? 1 : 0;
}

}  // namespace vlk
