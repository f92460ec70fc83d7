#pragma once
// The handlers of date fields (kind 51) and time fields (kind 52): one class over the kind's
// traits (its settings, data and formatter). Settings are 0-based, as the data keeps them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/fieldhandlers/value_field_data.h"
#include "control/fieldhandlers/value_field_handler.h"

namespace vlk {

class CTextFieldAccess;

// The members SetInfo writes, by mask bit: the bits every typed field shares (typed_info), then
// each kind's format members and its input way.
namespace clock_info {
inline constexpr uint32_t kFormat = 0x20;
}  // namespace clock_info

struct DateFieldTraits {
    using Settings = CDateFieldSettings;
    using Value = DateValue;
    static constexpr uint16_t kKind = value_field::kDateKind;
    static constexpr uint32_t kYearType = 0x40;
    static constexpr uint32_t kWaRekiType = 0x80;
    static constexpr uint32_t kMonthType = 0x100;
    static constexpr uint32_t kPunctualMarkType = 0x200;
    static constexpr uint32_t kPunctualMarkSize = 0x400;
    static constexpr uint32_t kNumeralType = 0x800;
    static constexpr uint32_t kNumeralSize = 0x1000;
    static constexpr uint32_t kInputWay = 0x2000;
    static constexpr uint32_t kAllMembers = 0x3FFF;
    // The format members the mask selects, from `from` into `to`.
    static void TakeFormat(const DateFormat& from, DateFormat& to, uint32_t mask);
    // Format members as IEdit and the objects at the caret show them (counted from 1) and back.
    static void ShowFormat(DateFormat& format, int32_t step);
};

struct TimeFieldTraits {
    using Settings = CTimeFieldSettings;
    using Value = TimeValue;
    static constexpr uint16_t kKind = value_field::kTimeKind;
    static constexpr uint32_t kPunctualMarkType = 0x40;
    static constexpr uint32_t kPunctualMarkSize = 0x80;
    static constexpr uint32_t kNumeralType = 0x100;
    static constexpr uint32_t kNumeralSize = 0x200;
    static constexpr uint32_t kMaxDigit = 0x400;
    static constexpr uint32_t kInputWay = 0x800;
    static constexpr uint32_t kAllMembers = 0xFFF;
    static void TakeFormat(const TimeFormat& from, TimeFormat& to, uint32_t mask);
    // MaxDigit is shown as kept.
    static void ShowFormat(TimeFormat& format, int32_t step);
};

template <class Traits>
class CClockFieldHandler final : public CValueFieldHandler {
public:
    using Settings = typename Traits::Settings;
    using Value = typename Traits::Value;

    CClockFieldHandler(CEditPublic& edit, const CTextPos& position, IFieldValueSource* source)
        : CValueFieldHandler(edit, position, Traits::kKind, source) {}

    // A field with the settings at the position, showing the value of its input way. 1, else
    // 0 with nothing changed (a refusal in GetRefusal).
    [[nodiscard]] int32_t Insert(const Settings& settings);
    // The typed field the position stands for becomes a field of this kind with the settings;
    // a field of this kind whose value is the stored one keeps its value. 1 when a field
    // changed.
    [[nodiscard]] int32_t Change(const Settings& settings);
    // The settings of the field of this kind the position stands for: 1, else 0.
    [[nodiscard]] int32_t GetInfo(Settings& out);
    // Writes the members the mask selects (clock_info, the traits' bits) into the field of this
    // kind the position stands for and shows its value in the format that results. The result
    // becomes computed when InsertSpecification is set on, editable when it is set off while the
    // value is the stored one; setting the input way to the stored value makes a date editable
    // (a time only without InsertSpecification), another way computed (a date only without
    // InsertSpecification). A new input way takes its value from the source. 1 when the field
    // changed, else 0.
    [[nodiscard]] int32_t SetInfo(const Settings& settings, uint32_t mask);
    // GetInfo and SetInfo with the format members counted from 1, as the objects at the caret
    // show them (MaxDigit and InputWay as kept): what GetInfoAtCaret gives, SetInfoAtCaret with
    // every mask bit stores back unchanged.
    [[nodiscard]] int32_t GetInfoAtCaret(Settings& out);
    [[nodiscard]] int32_t SetInfoAtCaret(const Settings& shown, uint32_t mask);
    // The range forms over [position, end): the units become a field with the settings
    // (ReplaceSpanByParts), or every unprotected typed field there becomes one of this kind
    // (RewriteFieldsInSpan), as Change rewrites one. 1 when anything changed.
    [[nodiscard]] int32_t SetOverSpan(const Settings& settings, int32_t end);
    [[nodiscard]] int32_t ChangeInSpan(const Settings& settings, int32_t end);
    // The text typed into the field of this kind the position stands for becomes its stored
    // value, shown in its format (a text that does not read gives zero values). 1, else 0 with
    // nothing changed.
    [[nodiscard]] int32_t SetValueFromText(std::u16string_view text);

    // Brings the field at start up to date from the source: its stored value and its result
    // (keeping the result's attributes). False when its data cannot be read.
    [[nodiscard]] static bool UpdateAt(CTextFieldAccess& fields, int32_t start, IFieldValueSource* source);

private:
    FieldParts PartsOf(const Settings& settings, const Value& value) const;
    // The stored data, settings and value of the field of this kind at start, with its result's
    // parameter value in `align` (the visible bit when it has none). False when the data does
    // not read.
    [[nodiscard]] static bool ReadStored(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& data,
                                         Settings& settings, Value& value, uint16_t& align);
    // The value a field of any typed kind at start shows once it is changed to the settings:
    // its own stored value when it is of this kind and the settings keep the stored value.
    Value ValueAfterChange(CTextFieldAccess& fields, int32_t start, const Settings& settings) const;
};

using CDateFieldHandler = CClockFieldHandler<DateFieldTraits>;
using CTimeFieldHandler = CClockFieldHandler<TimeFieldTraits>;

extern template class CClockFieldHandler<DateFieldTraits>;
extern template class CClockFieldHandler<TimeFieldTraits>;

}  // namespace vlk
