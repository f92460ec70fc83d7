#include "library/numformat/display_format.h"

namespace klib {

void DisplayFormat::Set(std::u16string_view name, FormatSettingValue value) {
    for (Entry& entry : entries_) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(name, std::move(value));
}

const FormatSettingValue* DisplayFormat::Find(std::u16string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

std::u16string_view DisplayFormat::Text(std::u16string_view name) const {
    const FormatSettingValue* value = Find(name);
    if (const auto* text = value ? std::get_if<std::u16string>(value) : nullptr) return *text;
    return {};
}

}  // namespace klib
