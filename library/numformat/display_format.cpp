/*
 * Keeps each setting's value in a slot indexed by its enum value, with a presence flag beside it,
 * while a separate list records the order of first storing.
 */
#include "library/numformat/display_format.h"

namespace klib {

std::u16string_view FormatSettingName(FormatSetting setting) {
    // The order must match `FormatSetting`, because the enum value is the index.
    static constexpr std::u16string_view kNames[kFormatSettingCount] = {
        u"Type",    u"Group",    u"DecPl",     u"Minus",  u"Plus",      u"SignPos", u"Zero",    u"Sep",
        u"FillChar", u"IntPl",   u"EnableIntPl", u"Symbol", u"SymbolPos", u"Color",  u"Unit",    u"NumType",
        u"DateOrder", u"Year",   u"Month",     u"Week",   u"Period",    u"DateSep", u"TimeOrder", u"AMPM",
        u"AMPMPos", u"TimeSep",  u"Order",     u"Sec",    u"Name",
    };
    return kNames[static_cast<size_t>(setting)];
}

void DisplayFormat::Set(FormatSetting setting, FormatSettingValue value) {
    const size_t slot = static_cast<size_t>(setting);
    if (!present_[slot]) {
        present_[slot] = true;
        // Only a setting not yet present is appended, so `order_` holds no duplicates and cannot
        // outgrow its fixed size.
        order_[count_++] = setting;
    }
    values_[slot] = std::move(value);
}

void DisplayFormat::Clear() {
    // Slots outside `order_` are already empty, so resetting the listed ones is enough.
    for (size_t place = 0; place < count_; ++place) {
        const size_t slot = static_cast<size_t>(order_[place]);
        values_[slot] = std::monostate{};
        present_[slot] = false;
    }
    count_ = 0;
}

const FormatSettingValue* DisplayFormat::Find(FormatSetting setting) const {
    const size_t slot = static_cast<size_t>(setting);
    return present_[slot] ? &values_[slot] : nullptr;
}

// The view points into the stored text and goes stale once that setting is replaced or cleared.
std::u16string_view DisplayFormat::Text(FormatSetting setting) const {
    const FormatSettingValue* value = Find(setting);
    if (const auto* text = value ? std::get_if<std::u16string>(value) : nullptr) return *text;
    return {};
}

}  // namespace klib
