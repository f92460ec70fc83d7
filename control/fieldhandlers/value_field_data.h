#pragma once
// The settings and data units of the fields that show a value from the clock or the document:
// date fields (kind 51), time fields (kind 52) and document-information fields (kind 54).
//
// Date data (16 units): 0 bit 0 InsertSpecification, bits 1-2 InputWay; 1 InsertItem when
// InsertSpecification is on, else 0xFFFF; 3 and 4 the format words (field_format_words.h);
// 5 year, 10 month, 13 day. Time data (25 units): 0 and 1 as for dates; 3 the format word; 4-5
// hour, 11-12 minute, 18-19 second, each low word first. Document-information data (10 units):
// 4-5 the item's flag word, low word first. Every other unit is 0.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/fields/date_formatter.h"
#include "control/fields/numeral_formatter.h"
#include "control/fields/time_formatter.h"

namespace vlk {

// What every typed field's settings share. Format members are 0-based, as stored.
struct CTypedFieldSettings {
    int16_t Assignment = 0;
    int16_t Position = 1;
    int16_t InsertItem = -1;
    bool InsertSpecification = false;
    std::u16string KeyWord;  // the field code text (parameter 1)
};

// The members of a typed field's settings by mask bit, as the handlers' SetInfo writes them:
// those every typed field shares (the page-number and document-information fields have no
// merge item); each kind's own members take the bits from 0x20 on.
namespace typed_info {
inline constexpr uint32_t kAssignment = 0x1;
inline constexpr uint32_t kPosition = 0x2;
inline constexpr uint32_t kInsertItem = 0x4;
inline constexpr uint32_t kInsertSpecification = 0x8;
inline constexpr uint32_t kKeyWord = 0x10;
// The shared members the mask selects, from `from` into `to`.
void TakeShared(const CTypedFieldSettings& from, CTypedFieldSettings& to, uint32_t mask);
// `to` takes `from` when the mask has the bit.
template <class Member>
void TakeIf(uint32_t mask, uint32_t bit, const Member& from, Member& to) {
    if ((mask & bit) != 0) to = from;
}
// A member that the objects at the caret show counted from 1, moved by step between its stored
// and its shown count; a shown 0 or less stores 0.
uint16_t StepShown(uint16_t member, int32_t step);
}  // namespace typed_info

// The settings of a numeral field (kind 50); the format members 0-based, as stored.
struct CNumeralFieldSettings : CTypedFieldSettings {
    NumeralFormat Format;
};

// Where a date or time field takes its value from.
enum ValueInputWay : uint16_t {
    kInputWayNone = 0,
    kInputWayStored = 1,     // the value kept in the field
    kInputWayNow = 2,        // the current date or time, refreshed at load
    kInputWayLastPrint = 3,  // the last print date or time, refreshed at print
};

struct CDateFieldSettings : CTypedFieldSettings {
    DateFormat Format;
    uint16_t InputWay = kInputWayNow;
};

struct CTimeFieldSettings : CTypedFieldSettings {
    TimeFormat Format;
    uint16_t InputWay = kInputWayNow;
};

struct CDocInfoFieldSettings {
    int16_t Assignment = 0;
    int16_t Position = 1;
    std::u16string KeyWord;
    std::u16string IDName;  // the item's display name (parameter 2)
};

struct DateValue {
    int32_t year = 0, month = 0, day = 0;
};
struct TimeValue {
    int32_t hour = 0, minute = 0, second = 0;
};

namespace value_field {

inline constexpr uint16_t kDateKind = 51;
inline constexpr uint16_t kTimeKind = 52;
inline constexpr uint16_t kDocInfoKind = 54;
inline constexpr size_t kDateUnits = 16;
inline constexpr size_t kTimeUnits = 25;
inline constexpr size_t kDocInfoUnits = 10;
// The attribute values: an editable result, a computed one; document-information items that a
// field writes back are editable.
inline constexpr uint32_t kEditableAttributes = 0x88061F;
inline constexpr uint32_t kComputedAttributes = 0x98041F;
inline constexpr uint32_t kDocInfoEditableAttributes = 0x80061F;
inline constexpr uint32_t kDocInfoComputedAttributes = 0x90041F;
// A field made at a position or in a header text: bits 4, 9, 10 cleared, 20 and 24 set.
constexpr uint32_t AtPositionAttributes(uint32_t attributes) {
    return (attributes & ~((1u << 4) | (1u << 9) | (1u << 10))) | (1u << 20) | (1u << 24);
}
// The parameter keys.
inline constexpr uint16_t kResultKey = 0;
inline constexpr uint16_t kCodeKey = 1;
inline constexpr uint16_t kNameKey = 2;

// The attribute value of a date or time field by its settings.
uint32_t ClockAttributes(uint16_t inputWay, bool insertSpecification);

// The merge switch and item that the first two data units of a character, numeral, date or time
// field keep: unit 0 bit 0 InsertSpecification, unit 1 InsertItem while it is on, else 0xFFFF
// (read back as -1). Encoding keeps the other bits of unit 0; decoding is false for data shorter
// than two units.
void EncodeMerge(std::span<char16_t> data, const CTypedFieldSettings& settings);
[[nodiscard]] bool DecodeMerge(std::span<const char16_t> data, CTypedFieldSettings& settings);

std::vector<char16_t> EncodeDate(const CDateFieldSettings& settings, const DateValue& value);
std::vector<char16_t> EncodeTime(const CTimeFieldSettings& settings, const TimeValue& value);
std::vector<char16_t> EncodeDocInfo(uint32_t valueFlags);

// The settings kept in the data (InsertSpecification, InsertItem, InputWay, the format) and the
// stored value; false for data shorter than the kind's.
[[nodiscard]] bool DecodeDate(std::span<const char16_t> data, CDateFieldSettings& settings, DateValue& value);
[[nodiscard]] bool DecodeTime(std::span<const char16_t> data, CTimeFieldSettings& settings, TimeValue& value);

// The stored value rewritten in the data (which must be long enough).
void StoreDate(std::span<char16_t> data, const DateValue& value);
void StoreTime(std::span<char16_t> data, const TimeValue& value);

// The format a date is shown with: the era from 1989 unless the value is the stored one.
DateFormat ShownDateFormat(const CDateFieldSettings& settings);

// The value a text typed into a field gives under its settings: a date read in the order of its
// shown format; a time whose format starts with minutes (formats 2 and 4) or seconds (5) read as
// if an hour (and a minute) of 0 came first. What does not read gives zero values.
DateValue ParseDateText(const CDateFieldSettings& settings, std::u16string_view text);
TimeValue ParseTimeText(const CTimeFieldSettings& settings, std::u16string_view text);

// The result text: the formatted value, in "%" when InsertSpecification is on.
std::u16string DateText(const CDateFieldSettings& settings, const DateValue& value);
std::u16string TimeText(const CTimeFieldSettings& settings, const TimeValue& value);

// Assignment and Position from an alignment value and into one (the other bits kept).
void ReadAlignment(uint16_t align, int16_t& assignment, int16_t& position);
uint16_t WithAssignment(uint16_t align, int32_t assignment);
uint16_t WithPosition(uint16_t align, int32_t position);

}  // namespace value_field

}  // namespace vlk
