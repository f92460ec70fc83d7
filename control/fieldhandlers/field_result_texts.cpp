// Generated field results from the fields' data.

#include "control/fieldhandlers/field_result_texts.h"

#include <array>
#include <span>

#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Room for the data of every generated kind; longer data is no such field's.
constexpr int32_t kMaxDataUnits = 64;

}  // namespace

// The data units are copied once and then decoded by the codec of the asked kind. Date and time
// text comes wholly from the stored settings and value, so no clock is read here.
std::optional<std::u16string> CFieldResultTexts::GeneratedResult(CTextFieldAccess& fields, int32_t field,
                                                                  uint16_t kind) {
    // Each kind lays out its data units in its own way, so a field of another kind must be turned
    // away before its units are decoded as this one's.
    if (fields.GetFieldKind(field) != kind) return std::nullopt;
    std::array<char16_t, kMaxDataUnits> buffer{};
    const int32_t n = fields.GetFieldData(field, buffer.data(), kMaxDataUnits);
    // A failed read and an empty field both end here, so the decoders are handed at least one unit
    // and the cast to size_t sees no negative count.
    if (n <= 0) return std::nullopt;
    const std::span<const char16_t> data(buffer.data(), static_cast<size_t>(n));
    switch (kind) {
    case numeral_field::kKind: {
        CNumeralFieldSettings settings;
        if (!numeral_field::DecodeSettings(data, settings)) return std::nullopt;
        const std::u16string number = FormatNumeral(settings.Format, numeral_field::ValueText(data));
        // The percent marks go around the finished number, after the format has been applied.
        return settings.InsertSpecification ? CTypedFieldHandler::WrapInPercent(number) : number;
    }
    case value_field::kDateKind: {
        CDateFieldSettings settings;
        DateValue value;
        if (!value_field::DecodeDate(data, settings, value)) return std::nullopt;
        return value_field::DateText(settings, value);
    }
    case value_field::kTimeKind: {
        CTimeFieldSettings settings;
        TimeValue value;
        if (!value_field::DecodeTime(data, settings, value)) return std::nullopt;
        return value_field::TimeText(settings, value);
    }
    default:
        return std::nullopt;
    }
}

}  // namespace vlk
