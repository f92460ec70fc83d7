#pragma once
// The display-format array in the codec's own form: named settings, each a long, a boolean, a
// text, the fiscal-period triple or an empty value, kept in the order first stored. Names are
// the array's element names ("Type", "DecPl", ...); they are literals of the codec, so the
// entries only view them.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace klib {

// "Period" of a fiscal-period date: the period kind (1-6) and the directive's two numbers.
struct FiscalPeriod {
    int32_t kind = 0;
    int32_t second = 0;
    int32_t third = 0;

    bool operator==(const FiscalPeriod&) const = default;
};

using FormatSettingValue = std::variant<std::monostate, int32_t, bool, std::u16string, FiscalPeriod>;

class DisplayFormat {
public:
    using Entry = std::pair<std::u16string_view, FormatSettingValue>;

    // Replaces the setting of that name or appends it.
    void Set(std::u16string_view name, FormatSettingValue value);
    // The setting, or null.
    const FormatSettingValue* Find(std::u16string_view name) const;
    // The text of a text setting; empty for any other or a missing one.
    std::u16string_view Text(std::u16string_view name) const;

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace klib
