#pragma once
// The display-format array in the codec's own form: named settings, each a long, a boolean, a
// text, the fiscal-period triple or an empty value, kept in the order first stored. The names
// are the array's element names ("Type", "DecPl", ...), each one a `FormatSetting`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace klib {

// The settings of every kind, named as the array's elements are (kAMPM is "AMPM").
enum class FormatSetting : uint8_t {
    kType, kGroup, kDecPl, kMinus, kPlus, kSignPos, kZero, kSep, kFillChar, kIntPl, kEnableIntPl,
    kSymbol, kSymbolPos, kColor, kUnit, kNumType, kDateOrder, kYear, kMonth, kWeek, kPeriod,
    kDateSep, kTimeOrder, kAMPM, kAMPMPos, kTimeSep, kOrder, kSec, kName,
};
inline constexpr size_t kFormatSettingCount = static_cast<size_t>(FormatSetting::kName) + 1;

// The element name of a setting.
std::u16string_view FormatSettingName(FormatSetting setting);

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
    // Replaces the setting or appends it.
    void Set(FormatSetting setting, FormatSettingValue value);
    // The setting, or null.
    const FormatSettingValue* Find(FormatSetting setting) const;
    // The text of a text setting; empty for any other or a missing one.
    std::u16string_view Text(FormatSetting setting) const;

    // Removes every setting.
    void Clear();

    // The settings held, in the order first stored.
    size_t Count() const { return count_; }
    FormatSetting At(size_t place) const { return order_[place]; }

private:
    std::array<FormatSettingValue, kFormatSettingCount> values_{};
    std::array<bool, kFormatSettingCount> present_{};
    std::array<FormatSetting, kFormatSettingCount> order_{};
    size_t count_ = 0;
};

}  // namespace klib
