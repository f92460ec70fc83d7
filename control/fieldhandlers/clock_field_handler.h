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

struct DateFieldTraits {
    using Settings = CDateFieldSettings;
    using Value = DateValue;
    static constexpr uint16_t kKind = value_field::kDateKind;
};

struct TimeFieldTraits {
    using Settings = CTimeFieldSettings;
    using Value = TimeValue;
    static constexpr uint16_t kKind = value_field::kTimeKind;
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
    // The value a field of any typed kind at start shows once it is changed to the settings:
    // its own stored value when it is of this kind and the settings keep the stored value.
    Value ValueAfterChange(CTextFieldAccess& fields, int32_t start, const Settings& settings) const;
};

using CDateFieldHandler = CClockFieldHandler<DateFieldTraits>;
using CTimeFieldHandler = CClockFieldHandler<TimeFieldTraits>;

extern template class CClockFieldHandler<DateFieldTraits>;
extern template class CClockFieldHandler<TimeFieldTraits>;

}  // namespace vlk
