#include "library/file/number_string_conversion.h"

#include <algorithm>
#include <new>

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/file/conversion_char_classes.h"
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

namespace cls = conversion_class;
namespace kind = conversion_kind;

// The option bits of the width conversions.
constexpr int32_t kDigitRule = 0x10000;
constexpr int32_t kHiraganaRule = 0x20000;
constexpr int32_t kKatakanaRule = 0x40000;
constexpr int32_t kSignRule = 0x80000;
constexpr int32_t kLatinRule = 0x100000;

constexpr size_t kChunkUnits = 255;

// One unit converted by the kind; a unit that does not give exactly one unit stays as it is.
char16_t ConvertSingle(char16_t unit, uint32_t conversionKind) {
    const std::u16string converted = ConvertByKind(std::u16string_view(&unit, 1), conversionKind);
    return converted.size() == 1 ? converted.front() : unit;
}

bool HasClass(char16_t unit, uint32_t classes) { return (ConversionClassOf(unit) & classes) != 0; }

// The half-width conversion of one unit by the enabled rules, appended to out; true when a rule
// took it.
bool AppendHalfWidth(char16_t unit, int32_t options, std::u16string& out) {
    bool matched = false;
    const auto single = [&](bool enabled, bool test) {
        if (!enabled || !test) return;
        out += ConvertSingle(unit, kind::kHalfWidth);
        matched = true;
    };
    single(options & kDigitRule, HasClass(unit, cls::kFullDigit));
    if ((options & kHiraganaRule) && IsHalfWidthableHiragana(unit)) {
        const char16_t katakana = ConvertSingle(unit, kind::kKatakana);
        out += ConvertByKind(std::u16string_view(&katakana, 1), kind::kHalfWidth);
        matched = true;
    }
    if ((options & kKatakanaRule) && IsHalfWidthableKatakana(unit)) {
        out += ConvertByKind(std::u16string_view(&unit, 1), kind::kHalfWidth);
        matched = true;
    }
    single(options & kLatinRule, HasClass(unit, cls::kFullUpper | cls::kFullLower));
    single(options & kSignRule, HasClass(unit, cls::kFullSpace | cls::kFullSign | cls::kFullOtherSign | cls::kFullKanaSign));
    return matched;
}

// The full-width conversion of the chunk's unit at `at` by the enabled rules, appended to out
// (a sound mark after a half-width katakana joins the unit written for it); true when a rule
// took it.
bool AppendFullWidth(std::u16string_view chunk, size_t at, int32_t options, std::u16string& out) {
    const char16_t unit = chunk[at];
    bool matched = false;
    const auto single = [&](bool enabled, bool test) {
        if (!enabled || !test) return;
        out += ConvertSingle(unit, kind::kFullWidth);
        matched = true;
    };
    single(options & kDigitRule, IsHalfWidthDigit(unit));
    if ((options & kKatakanaRule) && HasClass(unit, cls::kHalfKatakana | cls::kHalfSoundMark)) {
        if (HasClass(unit, cls::kHalfSoundMark) && at > 0 && HasClass(chunk[at - 1], cls::kHalfKatakana) && !out.empty()) {
            const std::u16string pair = ConvertByKind(chunk.substr(at - 1, 2), kind::kFullWidth);
            out.back() = pair.front();
            // A mark the kana does not take stays, in its full-width form.
            if (pair.size() > 1) out.append(pair, 1);
        } else {
            out += ConvertSingle(unit, kind::kFullWidth);
        }
        matched = true;
    }
    single(options & kLatinRule, HasClass(unit, cls::kHalfUpper | cls::kHalfLower));
    single(options & kSignRule, HasClass(unit, cls::kHalfSpace | cls::kHalfSign | cls::kHalfOtherSign | cls::kHalfKanaSign | cls::kHalfExtraSign));
    return matched;
}

// The width conversion by class, chunk by chunk: a chunk holds at most 255 units, or 256 when
// the unit after them is a sound mark, so that the mark stays with its kana.
std::u16string ConvertWidthByClass(std::u16string_view text, bool toHalfWidth, int32_t options) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t length = std::min(kChunkUnits, text.size() - start);
        if (length == kChunkUnits && start + length < text.size() && HasClass(text[start + length], cls::kHalfSoundMark)) {
            ++length;
        }
        const std::u16string_view chunk = text.substr(start, length);
        for (size_t at = 0; at < chunk.size(); ++at) {
            const bool matched = toHalfWidth ? AppendHalfWidth(chunk[at], options, out)
                                             : AppendFullWidth(chunk, at, options, out);
            if (!matched) out += chunk[at];
        }
        start += length;
    }
    return out;
}

}  // namespace

std::u16string ConvertNumberString(std::u16string_view text, int32_t mode) {
    namespace m = number_string_mode;
    const int32_t conversion = mode & 0xFFFF;
    if (conversion == m::kHalfWidthByClass || conversion == m::kFullWidthByClass) {
        return ConvertWidthByClass(text, conversion == m::kHalfWidthByClass, mode & ~0xFFFF);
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
