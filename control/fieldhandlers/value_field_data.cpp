// The data units of date, time and document-information fields.

#include "control/fieldhandlers/value_field_data.h"

#include <algorithm>
#include <iterator>

#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fields/field_format_words.h"
#include "platform/util/word_packing.h"

namespace vlk::value_field {

namespace {

// Unit 0 holds two things: bit 0 is the InsertSpecification flag and bits 1 and 2 are the input
// way.
constexpr size_t kWayUnit = 0;
constexpr size_t kItemUnit = 1;
constexpr size_t kFormatUnit = 3;
constexpr size_t kSizeUnit = 4;
constexpr size_t kYearUnit = 5, kMonthUnit = 10, kDayUnit = 13;
// Unit numbers depend on the kind of field: unit 4 is the size word of a date, the low half of a
// time's hour and the low half of the document-information flags. Hour, minute and second take two
// units each, so the hour fills 4 and 5.
constexpr size_t kHourUnit = 4, kMinuteUnit = 11, kSecondUnit = 18;
constexpr size_t kDocInfoFlagsUnit = 4;

// Low half first: 0x12345 is stored as 0x2345, then 0x0001. The caller must provide both units, as
// no size is checked here.
void PutLong(std::span<char16_t> data, size_t at, uint32_t value) {
    data[at] = plat::LowHalf(value);
    data[at + 1] = plat::HighHalf(value);
}

int32_t GetLong(std::span<const char16_t> data, size_t at) {
    // The cast back to signed restores negative values, so -1 survives being stored as two units
    // of 0xFFFF.
    return static_cast<int32_t>(plat::JoinHalves(data[at], data[at + 1]));
}

void PutCommon(std::span<char16_t> data, const CTypedFieldSettings& settings, uint16_t inputWay) {
    // The whole unit is assigned, which clears bit 0, so EncodeMerge has to come second to set the
    // flag. Input way 2 with the flag gives 4 + 1 = 5.
    data[kWayUnit] = static_cast<char16_t>((inputWay & 3) << 1);
    EncodeMerge(data, settings);
}

void GetCommon(std::span<const char16_t> data, CTypedFieldSettings& settings, uint16_t& inputWay) {
    // The result can be dropped because DecodeDate and DecodeTime have already checked the size.
    static_cast<void>(DecodeMerge(data, settings));
    inputWay = static_cast<uint16_t>((data[kWayUnit] >> 1) & 3);
}

std::u16string Shown(bool insertSpecification, const std::u16string& text) {
    return insertSpecification ? CTypedFieldHandler::WrapInPercent(text) : text;
}

}  // namespace

// Changes bit 0 of unit 0 and leaves the input way in place, so it can also be applied to data
// that is already filled. Without the flag the item becomes 0xFFFF, which reads back as -1. The
// data must have at least two units.
void EncodeMerge(std::span<char16_t> data, const CTypedFieldSettings& settings) {
    data[kWayUnit] = static_cast<char16_t>((data[kWayUnit] & ~1u) | (settings.InsertSpecification ? 1u : 0u));
    data[kItemUnit] = settings.InsertSpecification ? static_cast<char16_t>(settings.InsertItem) : u'\xFFFF';
}

bool DecodeMerge(std::span<const char16_t> data, CTypedFieldSettings& settings) {
    if (data.size() <= kItemUnit) return false;
    settings.InsertSpecification = (data[kWayUnit] & 1) != 0;
    // The stored item counts only together with the flag; otherwise InsertItem is -1 whatever the
    // unit holds.
    settings.InsertItem = settings.InsertSpecification ? static_cast<int16_t>(data[kItemUnit]) : int16_t{-1};
    return true;
}

// Both conditions are needed for the editable attributes: a field with an insert specification
// gets the computed ones even when its input way is the stored one.
uint32_t ClockAttributes(uint16_t inputWay, bool insertSpecification) {
    return inputWay == kInputWayStored && !insertSpecification ? kEditableAttributes : kComputedAttributes;
}

std::vector<char16_t> EncodeDate(const CDateFieldSettings& settings, const DateValue& value) {
    // Starts from zeros, so units that none of the steps below writes stay 0.
    std::vector<char16_t> data(kDateUnits, 0);
    PutCommon(data, settings, settings.InputWay);
    const DateFormatWords words = DateFormatToWords(settings.Format);
    data[kFormatUnit] = words.format;
    data[kSizeUnit] = words.size;
    StoreDate(data, value);
    return data;
}

std::vector<char16_t> EncodeTime(const CTimeFieldSettings& settings, const TimeValue& value) {
    std::vector<char16_t> data(kTimeUnits, 0);
    PutCommon(data, settings, settings.InputWay);
    // A time has a single format word; the unit behind it already belongs to the hour.
    data[kFormatUnit] = TimeFormatToWord(settings.Format);
    StoreTime(data, value);
    return data;
}

std::vector<char16_t> EncodeDocInfo(uint32_t valueFlags) {
    // Units 0 and 1 stay 0, which DecodeMerge reads as no insert specification and item -1.
    std::vector<char16_t> data(kDocInfoUnits, 0);
    PutLong(data, kDocInfoFlagsUnit, valueFlags);
    return data;
}

// Data that is too short is refused before settings or value are touched; longer data is accepted.
// KeyWord, Assignment and Position are not part of the data and keep what the caller had in them.
bool DecodeDate(std::span<const char16_t> data, CDateFieldSettings& settings, DateValue& value) {
    if (data.size() < kDateUnits) return false;
    GetCommon(data, settings, settings.InputWay);
    settings.Format = DateFormatFromWords({data[kFormatUnit], data[kSizeUnit]});
    value = {static_cast<int16_t>(data[kYearUnit]), static_cast<int16_t>(data[kMonthUnit]),
             static_cast<int16_t>(data[kDayUnit])};
    return true;
}

bool DecodeTime(std::span<const char16_t> data, CTimeFieldSettings& settings, TimeValue& value) {
    if (data.size() < kTimeUnits) return false;
    GetCommon(data, settings, settings.InputWay);
    settings.Format = TimeFormatFromWord(data[kFormatUnit]);
    value = {GetLong(data, kHourUnit), GetLong(data, kMinuteUnit), GetLong(data, kSecondUnit)};
    return true;
}

// Writes the three value units and nothing else, so the value can be renewed in existing data
// without losing its format.
void StoreDate(std::span<char16_t> data, const DateValue& value) {
    data[kYearUnit] = static_cast<char16_t>(value.year);
    data[kMonthUnit] = static_cast<char16_t>(value.month);
    data[kDayUnit] = static_cast<char16_t>(value.day);
}

void StoreTime(std::span<char16_t> data, const TimeValue& value) {
    PutLong(data, kHourUnit, static_cast<uint32_t>(value.hour));
    PutLong(data, kMinuteUnit, static_cast<uint32_t>(value.minute));
    PutLong(data, kSecondUnit, static_cast<uint32_t>(value.second));
}

DateFormat ShownDateFormat(const CDateFieldSettings& settings) {
    // Works on a copy: the era type is replaced for display while the settings keep their own.
    // ParseDateText and DateText both go through here, so a text is parsed with the same format it
    // was shown in.
    DateFormat format = settings.Format;
    if (settings.InputWay != kInputWayStored) format.WaRekiType = 1;
    return format;
}

DateValue ParseDateText(const CDateFieldSettings& settings, std::u16string_view text) {
    CDateFormatter formatter;
    formatter.SetFormat(ShownDateFormat(settings));
    formatter.ParseDate(text);
    return {formatter.GetYear(), formatter.GetMonth(), formatter.GetDay()};
}

TimeValue ParseTimeText(const CTimeFieldSettings& settings, std::u16string_view text) {
    // The layouts that leave out the hour (0-based 2 and 4: minutes and seconds) or the hour
    // and the minute (5: seconds only).
    constexpr uint16_t kMinutesFirst[] = {2, 4};
    constexpr uint16_t kSecondsOnly = 5;
    std::u16string read;
    if (settings.Format.Format == kSecondsOnly) {
        // Zeros stand in for the leading parts the layout leaves out, so the formatter meets hour,
        // minute and second in order: "15" becomes "0 0 15", and with layout 2 "30 15" becomes "0
        // 30 15".
        read = u"0 0 ";
    } else if (std::find(std::begin(kMinutesFirst), std::end(kMinutesFirst), settings.Format.Format) !=
               std::end(kMinutesFirst)) {
        read = u"0 ";
    }
    read.append(text);
    CTimeFormatter formatter;
    formatter.SetFormat(settings.Format);
    formatter.ParseTime(read);
    return {formatter.GetHour(), formatter.GetMinute(), formatter.GetSecond()};
}

std::u16string DateText(const CDateFieldSettings& settings, const DateValue& value) {
    // With an insert specification the formatted text is put between percent signs, and
    // WrapInPercent may cut it.
    return Shown(settings.InsertSpecification,
                 FormatDate(ShownDateFormat(settings), value.year, value.month, value.day));
}

std::u16string TimeText(const CTimeFieldSettings& settings, const TimeValue& value) {
    return Shown(settings.InsertSpecification, FormatTime(settings.Format, value.hour, value.minute, value.second));
}

// The reverse of AlignParamValue: 18 gives assignment 1 and position 3. When both bits of a pair
// are set, kAssignment1 and kCentred win; when neither is set, the results are 0 and 1.
void ReadAlignment(uint16_t align, int16_t& assignment, int16_t& position) {
    assignment = (align & CTypedFieldHandler::kAssignment1) != 0   ? 1
                 : (align & CTypedFieldHandler::kAssignment2) != 0 ? 2
                                                                   : 0;
    position = (align & CTypedFieldHandler::kCentred) != 0        ? 2
               : (align & CTypedFieldHandler::kRightAligned) != 0 ? 3
                                                                  : 1;
}

uint16_t WithAssignment(uint16_t align, int32_t assignment) {
    // Both bits are cleared first so that at most one is set afterwards, and the position bits are
    // kept: 12 with assignment 1 becomes 10. Any value other than 1 or 2 leaves both clear.
    align &= static_cast<uint16_t>(~(CTypedFieldHandler::kAssignment1 | CTypedFieldHandler::kAssignment2));
    if (assignment == 1) align |= CTypedFieldHandler::kAssignment1;
    if (assignment == 2) align |= CTypedFieldHandler::kAssignment2;
    return align;
}

uint16_t WithPosition(uint16_t align, int32_t position) {
    align &= static_cast<uint16_t>(~(CTypedFieldHandler::kCentred | CTypedFieldHandler::kRightAligned));
    if (position == 2) align |= CTypedFieldHandler::kCentred;
    // Any value but 1 and 2 sets the right-hand bit here, while AlignParamValue sets it for 3
    // alone.
    if (position != 1 && position != 2) align |= CTypedFieldHandler::kRightAligned;
    return align;
}

}  // namespace vlk::value_field

namespace vlk::typed_info {

// Mask bits other than these five have no effect here, so members that belong to a single kind
// need handling of their own.
void TakeShared(const CTypedFieldSettings& from, CTypedFieldSettings& to, uint32_t mask) {
    TakeIf(mask, kAssignment, from.Assignment, to.Assignment);
    TakeIf(mask, kPosition, from.Position, to.Position);
    TakeIf(mask, kInsertItem, from.InsertItem, to.InsertItem);
    TakeIf(mask, kInsertSpecification, from.InsertSpecification, to.InsertSpecification);
    TakeIf(mask, kKeyWord, from.KeyWord, to.KeyWord);
}

uint16_t StepShown(uint16_t member, int32_t step) {
    // Adds in signed 32 bits, so stepping 0 down by one stops at 0 instead of wrapping to 65535.
    // There is no upper stop here.
    const int32_t moved = member + step;
    return static_cast<uint16_t>(moved > 0 ? moved : 0);
}

}  // namespace vlk::typed_info
