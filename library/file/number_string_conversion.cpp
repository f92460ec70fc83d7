#include "library/file/number_string_conversion.h"

#include <new>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kKanjiDigits[10] = {u'〇', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};
constexpr char16_t kFullWidthZero = u'０';

// The digit a unit stands for in the enabled source tables; -1 for none.
int DigitOf(char16_t unit, bool ascii, bool fullWidth, bool kanji) {
    if (ascii && unit >= u'0' && unit <= u'9') return unit - u'0';
    if (fullWidth && unit >= kFullWidthZero && unit <= kFullWidthZero + 9) return unit - kFullWidthZero;
    if (kanji) {
        for (int digit = 0; digit < 10; ++digit) {
            if (kKanjiDigits[digit] == unit) return digit;
        }
    }
    return -1;
}

}  // namespace

std::u16string ConvertNumberString(std::u16string_view text, int32_t mode) {
    namespace m = number_string_mode;
    const int32_t conversion = mode & 0xFFFF;
    if (conversion == m::kHalfWidthByClass || conversion == m::kFullWidthByClass) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    if (conversion < m::kAsciiToKanji || conversion > m::kKanjiToFullWidth) return {};
    const bool toKanji = conversion <= m::kDigitsToKanji;
    const bool ascii = conversion == m::kAsciiToKanji || conversion == m::kDigitsToKanji;
    const bool fullWidth = conversion == m::kFullWidthToKanji || conversion == m::kDigitsToKanji;
    std::u16string converted(text);
    for (char16_t& unit : converted) {
        const int digit = DigitOf(unit, ascii, fullWidth, !toKanji);
        if (digit < 0) continue;
        if (toKanji) {
            unit = kKanjiDigits[digit];
        } else {
            unit = static_cast<char16_t>((conversion == m::kKanjiToAscii ? u'0' : kFullWidthZero) + digit);
        }
    }
    return converted;
}

void ConvertStringProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string text = TextOf(*args.GetItem(0));
    const int32_t mode = kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(1)));
    std::u16string converted;
    int32_t status = 0;
    try {
        converted = ConvertNumberString(text, mode);
    } catch (const std::bad_alloc&) {
        converted.clear();
        status = -1;
    }
    CMacroValue answer;
    answer.MakeArray();
    SetTextValue(answer.GetArray()->Slot(MacroArray::Key{1}), converted);
    answer.GetArray()->Slot(MacroArray::Key{2}).SetLong(status);
    result.Clear();
    result.Copy(answer);
}

}  // namespace klib
