#include "control/fields/page_number_field.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include "control/fields/numeral_formatter.h"
#include "control/textstore/text_field_access.h"

namespace vlk {
namespace {

// The page number of the page at offset from the first, wide enough for any sum.
int64_t PageNumberAt(int32_t startNumber, int32_t pageOffset) {
    return static_cast<int64_t>(startNumber) + pageOffset;
}

// A page number in kanji digits, a comma before every third digit from the right: the numeral
// format of the page-number display.
std::u16string KanjiDigits(int64_t number) {
    NumeralFormat format;
    format.NumeralType = 2;  // kanji digits
    format.CommaInsertion = 1;
    format.IntegerDigit = 13;
    CNumeralFormatter formatter;
    formatter.SetFormat(format);
    formatter.SetValue(static_cast<double>(number));
    return formatter.GetText();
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
            text = KanjiDigits(number);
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
    // A computed result laid out and drawn as its visible parameter's text: not shown as a unit
    // (flag bit 0), which the lines would measure as one item without drawing its text.
    const int32_t inserted =
        access.InsertField(0, kFieldKind, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0, nullptr,
                           0, kResultParamKey, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(text.size()),
                           text.data(), nullptr, nullptr);
    return inserted > 0 ? 1 : 0;
}

bool CPageNumberField::IsInText(CTextStore& store, ITextDocument* model) {
    CTextFieldAccess access(&store, model);
    int32_t pos = 0;
    return access.FindFieldOfKind(pos, -1, kFieldKind) != 0;
}

bool CPageNumberField::ShowPageInField(int32_t pageOffset, CTextFieldAccess& access, int32_t pos,
                                       ResultLength length) const {
    // A field without a result has nothing to show.
    if (access.FindParam(pos, kResultParamKey) < 0) return true;
    std::array<char16_t, kDataUnits> data{};
    const int32_t units = access.GetFieldData(pos, data.data(), static_cast<int32_t>(data.size()));
    const int32_t mode = units == static_cast<int32_t>(data.size()) ? data[kModeUnit] : kTemplateMode;
    std::u16string text;
    if (!FormatPageNumber(pageOffset, text, mode)) return false;
    // The old result: left as it is when it already shows the page.
    const int32_t oldLength = access.GetParamTextLength(pos, kResultParamKey);
    if (oldLength < 0) return false;
    std::vector<char16_t> old(static_cast<size_t>(oldLength) + 1, u'\0');
    std::vector<CTextAttrRecord> records(std::max<size_t>(static_cast<size_t>(oldLength), 1));
    const int32_t read = access.GetParamText(pos, kResultParamKey, old.data(), oldLength + 1, records.data());
    if (read == static_cast<int32_t>(text.size()) && std::u16string_view(old.data(), text.size()) == text) return true;
    if (length == ResultLength::kKept && read != static_cast<int32_t>(text.size())) return true;
    FieldResultReport report;
    const CTextAttrRecord* record = read > 0 ? &records[0] : nullptr;
    return access.SetParamTextWithFonts(pos, text.c_str(), report, kResultParamKey, record, nullptr) != 0;
}

int32_t CPageNumberField::ShowPageInFields(int32_t pageOffset, CTextStore& store, ITextDocument* model) const {
    CTextFieldAccess access(&store, model);
    int32_t found = 0;
    try {
        for (int32_t pos = 0; access.FindFieldOfKind(pos, -1, kFieldKind) != 0;) {
            ++found;
            if (!ShowPageInField(pageOffset, access, pos)) return -1;
            // A damaged field cannot be measured: the fields after it are out of reach.
            const int32_t next = access.SkipFieldAndParams(pos);
            if (next <= pos) break;
            pos = next;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return found;
}

}  // namespace vlk
