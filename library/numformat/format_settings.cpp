/*
 * Fills a `FormatSettings` from any source by walking a constant table of rows chosen by the type.
 * Each row names a setting, its form, its default and the member that receives it, so one loop
 * serves every kind. The source's type is read first because it selects the table.
 * `DisplayFormatSource` answers the loop's questions from a stored format and converts values of
 * another form instead of failing.
 */
#include "library/numformat/format_settings.h"

#include <variant>

namespace klib {
namespace {

enum class SettingForm { kLong, kBool, kText, kPeriod };

// One setting of a kind. The form says which member pointer is set, and the reader dereferences
// that one without a check, so build rows with the helpers below. A period row has no pointer at
// all.
struct SettingRow {
    FormatSetting name;
    SettingForm form;
    int32_t defaultNumber;  // of a long or a boolean
    std::u16string_view defaultText;
    int32_t FormatSettings::*number;
    bool FormatSettings::*flag;
    std::u16string FormatSettings::*text;
};

constexpr SettingRow Long(FormatSetting name, int32_t value, int32_t FormatSettings::*field) {
    return {name, SettingForm::kLong, value, {}, field, nullptr, nullptr};
}
// A flag's default number is 0, so an absent flag reads as false.
constexpr SettingRow Flag(FormatSetting name, bool FormatSettings::*field) {
    return {name, SettingForm::kBool, 0, {}, nullptr, field, nullptr};
}
constexpr SettingRow Text(FormatSetting name, std::u16string_view value, std::u16string FormatSettings::*field) {
    return {name, SettingForm::kText, 0, value, nullptr, nullptr, field};
}
// The period has one fixed destination, `settings.period`, which the reader names directly, so the
// row needs no member pointer.
constexpr SettingRow PeriodRow() { return {FormatSetting::kPeriod, SettingForm::kPeriod, 0, {}, nullptr, nullptr, nullptr}; }

using S = FormatSettings;

// An array holding nothing but type 1 gets group 1 from here, and `ComposeNumberFormat` answers
// that group with "[L;General]" before it looks at the rest.
constexpr SettingRow kNumberRows[] = {
    Long(FormatSetting::kGroup, 1, &S::group),       Long(FormatSetting::kDecPl, 0, &S::decPl),     Text(FormatSetting::kMinus, u"-", &S::minus),
    Text(FormatSetting::kPlus, u"", &S::plus),       Long(FormatSetting::kSignPos, 1, &S::signPos), Long(FormatSetting::kZero, 2, &S::zero),
    Long(FormatSetting::kSep, 1, &S::sep),           Text(FormatSetting::kFillChar, u"", &S::fillChar), Long(FormatSetting::kIntPl, 0, &S::intPl),
    Flag(FormatSetting::kEnableIntPl, &S::enableIntPl), Text(FormatSetting::kSymbol, u"", &S::symbol), Long(FormatSetting::kSymbolPos, 1, &S::symbolPos),
    Long(FormatSetting::kColor, 1, &S::color),       Long(FormatSetting::kUnit, 1, &S::unit),
};

// The rows are shared by dates and by dates with times, which differ in the default group: 1 for a
// date, 4 for both.
#define KLIB_DATE_ROWS(firstGroup)                                                                      \
    Long(FormatSetting::kGroup, firstGroup, &S::group), Long(FormatSetting::kNumType, 1, &S::numType),                            \
        Long(FormatSetting::kDateOrder, 1, &S::dateOrder), Long(FormatSetting::kYear, 1, &S::year), Long(FormatSetting::kMonth, 1, &S::month), \
        Long(FormatSetting::kWeek, 1, &S::week), PeriodRow(), Long(FormatSetting::kDateSep, 1, &S::dateSep)
#define KLIB_TIME_ROWS                                                                             \
    Long(FormatSetting::kTimeOrder, 1, &S::timeOrder), Long(FormatSetting::kAMPM, 1, &S::ampm), Long(FormatSetting::kAMPMPos, 1, &S::ampmPos), \
        Long(FormatSetting::kTimeSep, 1, &S::timeSep)

constexpr SettingRow kDateRows[] = {KLIB_DATE_ROWS(1)};
// The shared time rows leave out the group and the number type, since the date rows already bring
// them to the combined table; a time alone must add them, with group 3.
constexpr SettingRow kTimeRows[] = {Long(FormatSetting::kGroup, 3, &S::group), Long(FormatSetting::kNumType, 1, &S::numType), KLIB_TIME_ROWS};
constexpr SettingRow kDateTimeRows[] = {KLIB_DATE_ROWS(4), KLIB_TIME_ROWS};
#undef KLIB_DATE_ROWS
#undef KLIB_TIME_ROWS

constexpr SettingRow kElapsedRows[] = {
    Long(FormatSetting::kOrder, 1, &S::order), Flag(FormatSetting::kSec, &S::sec), Long(FormatSetting::kNumType, 1, &S::numType),
    Long(FormatSetting::kSep, 1, &S::sep),     Long(FormatSetting::kUnit, 1, &S::unit),
};
constexpr SettingRow kAngleRows[] = {
    Long(FormatSetting::kOrder, 1, &S::order), Long(FormatSetting::kNumType, 1, &S::numType), Long(FormatSetting::kSep, 1, &S::sep), Long(FormatSetting::kUnit, 1, &S::unit),
};
constexpr SettingRow kNamedRows[] = {Text(FormatSetting::kName, u"", &S::name)};

// The spans point at constant tables and stay valid for the whole run. A type without a table
// gives an empty span, so reading it sets the type and nothing else, and still succeeds.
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

// Members that the chosen table does not list keep the values they had, so start from a fresh
// `FormatSettings` when old values must not remain. If the source raises an error midway, the
// settings read before it are already written.
bool ReadFormatSettings(const FormatSettingSource& source, FormatSettings& settings) {
    if (!source.Has(FormatSetting::kType)) return false;
    settings.type = source.Long(FormatSetting::kType);
    for (const SettingRow& row : RowsOf(settings.type)) {
        // Presence decides, not the value: a stored empty "Minus" stays empty, and an absent one
        // becomes "-".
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
    return true;
}

// Absent settings, texts and periods all read as 0. `Bool` is built on this function, so it
// follows the same conversions.
int32_t DisplayFormatSource::Long(FormatSetting setting) const {
    const FormatSettingValue* value = format_.Find(setting);
    if (!value) return 0;
    if (const auto* number = std::get_if<int32_t>(value)) return *number;
    // True is -1 as a number, the macro language's own value for it.
    if (const auto* flag = std::get_if<bool>(value)) return *flag ? -1 : 0;
    return 0;
}

FiscalPeriod DisplayFormatSource::Period(FormatSetting setting) const {
    const FormatSettingValue* value = format_.Find(setting);
    // A value of another form gives a null pointer here and so ends as an empty period, just like
    // an absent setting.
    const auto* period = value ? std::get_if<FiscalPeriod>(value) : nullptr;
    return period ? *period : FiscalPeriod{};
}

}  // namespace klib
