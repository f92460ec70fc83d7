/*
 * Finds the table row of a display name, looks its property up in a property list and turns the
 * value into text whose form depends on the property's type. An open document's information object
 * takes precedence, and the file's list serves when there is no such object. The two sources write
 * moments and durations differently. The last-print functions go the other way: they look an item
 * up as text and read its three numbers back, so a change to the shown formats reaches them too.
 */
#include "control/fields/doc_info_values.h"

#include <algorithm>

#include "control/fields/date_formatter.h"
#include "control/fields/field_formatter.h"
#include "control/fields/time_formatter.h"

namespace vlk {
namespace {

using plat::PropertyType;

// The formats of moments answered by the information object: "98/12/31", "13:05:09".
constexpr DateFormat kInformationDate{0, 0, 1, 0, 0, 0, 1, 0};
constexpr TimeFormat kInformationTime{0, 0, 0, 1, 0, 2};
// The formats of moments read from the file's properties: "1998/12/31", "13:5:9".
constexpr DateFormat kFileDate{0, 1, 0, 0, 0, 0, 2, 0};
constexpr TimeFormat kFileTime{0, 0, 0, 2, 0, 2};

// Makes FormatDecimal cut at 10^10. A signed 32-bit number has at most ten digits (2147483647), so
// such a count loses none.
constexpr int32_t kCountDigits = 10;
constexpr int32_t kSecondsRoundedUp = 29;

// Puts the blank in place of an empty text, so that a value that is empty and one that could not
// be read look the same in the field.
std::u16string Shown(std::u16string_view text) {
    return std::u16string(text.empty() ? kNoValueText : text);
}

// Chooses one half of a moment. Any part other than kDate, kWhole included, gives the time.
std::u16string MomentText(const plat::PropertyMoment& moment, DocInfoPart part, const DateFormat& date,
                          const TimeFormat& time) {
    if (part == DocInfoPart::kDate) return FormatDate(date, moment.year, moment.month, moment.day);
    return FormatTime(time, moment.hour, moment.minute, moment.second);
}

// The negation cannot overflow, because the caller passes a 32-bit number widened to 64 bits:
// -2147483648 becomes 2147483648, and the sign goes along separately.
std::u16string SignedText(int64_t value) {
    return FormatDecimal(static_cast<uint64_t>(value < 0 ? -value : value), value < 0, kCountDigits);
}

// The value as the information object answers it.
std::u16string InformationText(const DocInfoItem& row, PropertyType type, const plat::DocumentInformation& information) {
    switch (type) {
        case PropertyType::kText:
        case PropertyType::kOtherText: {
            std::u16string text;
            return plat::Succeeded(information.GetText(row.source, text)) ? Shown(text) : Shown({});
        }
        case PropertyType::kSigned:
        case PropertyType::kUnsigned:
        case PropertyType::kHiddenNumber: {
            // A count the document cannot give (kPageCountUnknown) shows as 0.
            int32_t number = 0;
            if (plat::Failed(information.GetNumber(row.source, number))) return Shown({});
            // The negative number is raised to 0 before the cast; cast first, -1 would turn into a
            // huge unsigned value and show as 3709551615.
            return FormatDecimal(static_cast<uint64_t>(std::max(number, 0)), false, kCountDigits);
        }
        case PropertyType::kMoment: {
            plat::PropertyMoment moment;
            if (plat::Failed(information.GetMoment(row.source, moment))) return Shown({});
            return MomentText(moment, row.part, kInformationDate, kInformationTime);
        }
        case PropertyType::kDuration: {
            std::u16string text;
            // The duration comes as a text and is shown as a count of minutes, so row.part plays
            // no role here: "1:30:45" gives 60 + 30 + 1 = 91.
            if (plat::Failed(information.GetEditingTimeText(text))) return Shown({});
            return FormatDecimal(static_cast<uint64_t>(EditingMinutes(text)), false, kCountDigits);
        }
    }
    return Shown({});
}

// The value as the file's property keeps it.
std::u16string PropertyText(const DocInfoItem& row, const plat::DocumentProperty& property) {
    switch (property.type) {
        case PropertyType::kText:
        case PropertyType::kOtherText: return Shown(property.text);
        // The stored value is read through its low 32 bits as a signed number, so 0xFFFFFFFF shows
        // as "-1".
        case PropertyType::kSigned: return SignedText(static_cast<int32_t>(property.value));
        case PropertyType::kUnsigned: return FormatDecimal(property.value, false, kCountDigits);
        case PropertyType::kHiddenNumber: return Shown({});
        case PropertyType::kMoment:
            // A zero moment counts as none and shows as the blank, whereas a zero duration below
            // is a real value and shows as midnight.
            if (property.value == 0) return Shown({});
            return MomentText(plat::MomentOfValue(property.value), row.part, kFileDate, kFileTime);
        case PropertyType::kDuration: {
            // Shown as a moment of the first day: its time of day.
            const plat::PropertyMoment moment = property.value != 0 ? plat::MomentOfValue(property.value)
                                                                    : plat::PropertyMoment{1970, 1, 1, 0, 0, 0};
            return MomentText(moment, row.part, kFileDate, kFileTime);
        }
    }
    return Shown({});
}

// Three numbers, each a run of ASCII digits behind one separator unit; missing ones are 0.
void ReadThreeNumbers(std::u16string_view text, int32_t& first, int32_t& second, int32_t& third) {
    int32_t* parts[] = {&first, &second, &third};
    for (int32_t* part : parts) {
        int64_t value = 0;
        for (; !text.empty() && text.front() >= u'0' && text.front() <= u'9'; text.remove_prefix(1)) {
            // Capping at each digit keeps the product within 64 bits however long the run is, and
            // the result within int32_t.
            value = std::min<int64_t>(value * 10 + (text.front() - u'0'), INT32_MAX);
        }
        *part = static_cast<int32_t>(value);
        // Drops exactly one unit, whatever it is. Two separators in a row therefore give a 0
        // between them, and the blank of kNoValueText reads as 0, 0, 0.
        if (!text.empty()) text.remove_prefix(1);
    }
}

// Works on the shown text, so the result follows the source: an open document gives a two-digit
// year, 98 from "98/12/31", and the file's properties give 1998. The outputs are untouched on
// false; an item without a value still returns true, with three zeros.
bool LastPrintParts(std::u16string_view name, const DocInfoSource& source, int32_t& a, int32_t& b, int32_t& c) {
    DocInfoValue value;
    if (!LookupDocInfoValue(name, source, value)) return false;
    a = b = c = 0;
    ReadThreeNumbers(value.text, a, b, c);
    return true;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const DocInfoItem* FindDocInfoItem(std::u16string_view displayName) {
    const auto found = std::find_if(kDocInfoItems.begin(), kDocInfoItems.end(),
                                    [displayName](const DocInfoItem& item) { return item.displayName == displayName; });
    return found != kDocInfoItems.end() ? &*found : nullptr;
}

bool LookupDocInfoValue(std::u16string_view displayName, const DocInfoSource& source, DocInfoValue& out) {
    const DocInfoItem* row = FindDocInfoItem(displayName);
    if (row == nullptr) return false;
    // With an information object present, fileProperties is ignored, even when the object's own
    // list lacks the property.
    const plat::DocumentProperties* list =
        source.information != nullptr ? &source.information->Properties() : source.fileProperties;
    if (list == nullptr) return false;
    // The property must be in the list even when the information object supplies the text, because
    // its type decides how that text is formed.
    const plat::DocumentProperty* property =
        plat::FindProperty(*list, plat::DocumentInformation::PropertyName(row->source));
    if (property == nullptr) return false;
    DocInfoValue value;
    value.flags = row->editable ? kEditableValueFlag : 0;
    value.type = property->type;
    value.text = source.information != nullptr ? InformationText(*row, property->type, *source.information)
                                               : PropertyText(*row, *property);
    // Assigned last, so out keeps its former content whenever the lookup returns false.
    out = std::move(value);
    return true;
}

std::u16string FormatDecimal(uint64_t value, bool minus, int32_t digits) {
    constexpr uint64_t kFiveDigits = 100'000;
    constexpr uint64_t kTenDigits = 10'000'000'000;
    // Higher digits are dropped, not reported: with digits 5, 123456 gives "23456".
    value %= digits == 5 ? kFiveDigits : kTenDigits;
    std::u16string text = minus ? u"-" : u"";
    const size_t start = text.size();
    // Digits come out lowest first, and each is inserted right behind the sign, in front of those
    // already there. The loop runs at least once, which gives "0" for zero.
    do {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(start), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}

int64_t EditingMinutes(std::u16string_view text) {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    ReadThreeNumbers(text, hours, minutes, seconds);
    // Widening the hours first keeps the product from overflowing, as they can be as large as
    // INT32_MAX. "0:59:30" gives 60, "0:59:29" gives 59; the fraction is never read.
    return int64_t{hours} * 60 + minutes + (seconds > kSecondsRoundedUp ? 1 : 0);
}

// The name must match its row in kDocInfoItems exactly, half-width or full-width characters
// included; otherwise the lookup fails. The same holds for the time below.
bool GetLastPrintDate(const DocInfoSource& source, int32_t& year, int32_t& month, int32_t& day) {
    return LastPrintParts(u"前回印刷日付", source, year, month, day);
}

bool GetLastPrintTime(const DocInfoSource& source, int32_t& hour, int32_t& minute, int32_t& second) {
    return LastPrintParts(u"前回印刷時刻", source, hour, minute, second);
}

int32_t YearWithCentury(int32_t year) {
    constexpr int32_t kLastOfThisCentury = 88;
    constexpr int32_t kLastTwoDigitYear = 99;
    // Lets both forms of the last print year go through one call: 98 becomes 1998, while 1998 is
    // returned unchanged. A 0 left by a missing date becomes 2000.
    if (year < 0 || year > kLastTwoDigitYear) return year;
    return year + (year <= kLastOfThisCentury ? 2000 : 1900);
}

}  // namespace vlk
