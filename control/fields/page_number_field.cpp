#include "control/fields/page_number_field.h"

#include <charconv>
#include <limits>
#include <new>

#include "control/textstore/text_field_access.h"

namespace vlk {
namespace {

// The key of the field's result parameter.
constexpr uint16_t kResultParamKey = 0;

// The page number of the page at offset from the first, wide enough for any sum.
int64_t PageNumberAt(int32_t startNumber, int32_t pageOffset) {
    return static_cast<int64_t>(startNumber) + pageOffset;
}

}  // namespace

CPageNumberField::CPageNumberField(CVireonControl* control, std::u16string_view pageTemplate, int32_t startNumber)
    : CTextFieldHandler(control, kFieldKind),
      template_(pageTemplate.substr(0, kMaxTemplateUnits)),
      startNumber_(startNumber) {}

bool CPageNumberField::FormatPageNumber(int32_t pageOffset, std::u16string& out, int32_t mode) const {
    const int64_t number = PageNumberAt(startNumber_, pageOffset);
    try {
        if (number <= 0) {
            out = u" ";
            return true;
        }
        char digits[24];
        const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), number);
        if (error != std::errc()) return false;
        const std::u16string_view source = mode == kBareMode ? std::u16string_view(&kNumberMark, 1) : template_;
        std::u16string text;
        for (const char16_t unit : source) {
            if (unit != kNumberMark) {
                text += unit;
                continue;
            }
            for (const char* digit = digits; digit != end; ++digit) text += static_cast<char16_t>(*digit);
        }
        out = std::move(text);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int32_t CPageNumberField::BuildDisplay(int32_t pageOffset, CTextStore& display, ITextDocument* model) const {
    std::u16string text;
    if (!FormatPageNumber(pageOffset, text, kTemplateMode)) return 0;
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)) return 0;
    CTextFieldAccess access(&display, model);
    const int32_t inserted =
        access.InsertField(0, kFieldKind, CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams, 0, nullptr,
                           0, kResultParamKey, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(text.size()),
                           text.data(), nullptr, nullptr);
    return inserted > 0 ? 1 : 0;
}

}  // namespace vlk
