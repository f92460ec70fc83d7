#include "library/numformat/format_settings.h"

#include <variant>

namespace klib {
namespace {

enum class SettingForm { kLong, kBool, kText, kPeriod };

struct SettingRow {
    std::u16string_view name;
    SettingForm form;
    int32_t defaultNumber;  // of a long or a boolean
    std::u16string_view defaultText;
    int32_t FormatSettings::*number;
    bool FormatSettings::*flag;
    std::u16string FormatSettings::*text;
};

constexpr SettingRow Long(std::u16string_view name, int32_t value, int32_t FormatSettings::*field) {
    return {name, SettingForm::kLong, value, {}, field, nullptr, nullptr};
}
constexpr SettingRow Flag(std::u16string_view name, bool FormatSettings::*field) {
    return {name, SettingForm::kBool, 0, {}, nullptr, field, nullptr};
}
constexpr SettingRow Text(std::u16string_view name, std::u16string_view value, std::u16string FormatSettings::*field) {
    return {name, SettingForm::kText, 0, value, nullptr, nullptr, field};
}
constexpr SettingRow PeriodRow() { return {u"Period", SettingForm::kPeriod, 0, {}, nullptr, nullptr, nullptr}; }

using S = FormatSettings;

constexpr SettingRow kNumberRows[] = {
    Long(u"Group", 1, &S::group),       Long(u"DecPl", 0, &S::decPl),     Text(u"Minus", u"-", &S::minus),
    Text(u"Plus", u"", &S::plus),       Long(u"SignPos", 1, &S::signPos), Long(u"Zero", 2, &S::zero),
    Long(u"Sep", 1, &S::sep),           Text(u"FillChar", u"", &S::fillChar), Long(u"IntPl", 0, &S::intPl),
    Flag(u"EnableIntPl", &S::enableIntPl), Text(u"Symbol", u"", &S::symbol), Long(u"SymbolPos", 1, &S::symbolPos),
    Long(u"Color", 1, &S::color),       Long(u"Unit", 1, &S::unit),
};

#define KLIB_DATE_ROWS(firstGroup)                                                                      \
    Long(u"Group", firstGroup, &S::group), Long(u"NumType", 1, &S::numType),                            \
        Long(u"DateOrder", 1, &S::dateOrder), Long(u"Year", 1, &S::year), Long(u"Month", 1, &S::month), \
        Long(u"Week", 1, &S::week), PeriodRow(), Long(u"DateSep", 1, &S::dateSep)
#define KLIB_TIME_ROWS                                                                             \
    Long(u"TimeOrder", 1, &S::timeOrder), Long(u"AMPM", 1, &S::ampm), Long(u"AMPMPos", 1, &S::ampmPos), \
        Long(u"TimeSep", 1, &S::timeSep)

constexpr SettingRow kDateRows[] = {KLIB_DATE_ROWS(1)};
constexpr SettingRow kTimeRows[] = {Long(u"Group", 3, &S::group), Long(u"NumType", 1, &S::numType), KLIB_TIME_ROWS};
constexpr SettingRow kDateTimeRows[] = {KLIB_DATE_ROWS(4), KLIB_TIME_ROWS};
#undef KLIB_DATE_ROWS
#undef KLIB_TIME_ROWS

constexpr SettingRow kElapsedRows[] = {
    Long(u"Order", 1, &S::order), Flag(u"Sec", &S::sec), Long(u"NumType", 1, &S::numType),
    Long(u"Sep", 1, &S::sep),     Long(u"Unit", 1, &S::unit),
};
constexpr SettingRow kAngleRows[] = {
    Long(u"Order", 1, &S::order), Long(u"NumType", 1, &S::numType), Long(u"Sep", 1, &S::sep), Long(u"Unit", 1, &S::unit),
};
constexpr SettingRow kNamedRows[] = {Text(u"Name", u"", &S::name)};

std::span<const SettingRow> RowsOf(int32_t type) {
    switch (type) {
        case 1: return kNumberRows;
        case 2: return kDateRows;
        case 3: return kTimeRows;
        case 4: return kDateTimeRows;
        case 5: return kElapsedRows;
        case 6: return kAngleRows;
        case 8: return kNamedRows;
        default: return {};
    }
}

}  // namespace

std::optional<FormatSettings> ReadFormatSettings(const FormatSettingSource& source) {
    if (!source.Has(u"Type")) return std::nullopt;
    FormatSettings settings;
    settings.type = source.Long(u"Type");
    for (const SettingRow& row : RowsOf(settings.type)) {
        const bool present = source.Has(row.name);
        switch (row.form) {
            case SettingForm::kLong: settings.*row.number = present ? source.Long(row.name) : row.defaultNumber; break;
            case SettingForm::kBool: settings.*row.flag = present ? source.Bool(row.name) : row.defaultNumber != 0; break;
            case SettingForm::kText:
                settings.*row.text = present ? source.Text(row.name) : std::u16string(row.defaultText);
                break;
            case SettingForm::kPeriod: settings.period = present ? source.Period(row.name) : FiscalPeriod{}; break;
        }
    }
    return settings;
}

int32_t DisplayFormatSource::Long(std::u16string_view name) const {
    const FormatSettingValue* value = format_.Find(name);
    if (!value) return 0;
    if (const auto* number = std::get_if<int32_t>(value)) return *number;
    if (const auto* flag = std::get_if<bool>(value)) return *flag ? -1 : 0;
    return 0;
}

FiscalPeriod DisplayFormatSource::Period(std::u16string_view name) const {
    const FormatSettingValue* value = format_.Find(name);
    const auto* period = value ? std::get_if<FiscalPeriod>(value) : nullptr;
    return period ? *period : FiscalPeriod{};
}

}  // namespace klib
