#pragma once
// The settings a format is composed from: every setting of the array's kind, each as stored or,
// when the array lacks it, its default (the defaults keep their own form: "Minus" absent is the
// text "-"). The defaults table lists each kind's settings once; the composer reads nothing else.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "library/numformat/display_format.h"

namespace klib {

struct FormatSettings {
    int32_t type = 0;  // 1 number, 2 date, 3 time, 4 date and time, 5 elapsed time, 6 angle, 8 named
    int32_t group = 0;
    // Numbers.
    int32_t decPl = 0;
    std::u16string minus;
    std::u16string plus;
    int32_t signPos = 0;
    int32_t zero = 0;
    int32_t sep = 0;  // also the separators of elapsed times and the marks of angles
    std::u16string fillChar;
    int32_t intPl = 0;
    bool enableIntPl = false;
    std::u16string symbol;
    int32_t symbolPos = 0;
    int32_t color = 0;
    int32_t unit = 0;  // also the unit of elapsed times and angles
    // Dates and times.
    int32_t numType = 0;
    int32_t dateOrder = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t week = 0;
    FiscalPeriod period;
    int32_t dateSep = 0;
    int32_t timeOrder = 0;
    int32_t ampm = 0;
    int32_t ampmPos = 0;
    int32_t timeSep = 0;
    // Elapsed times and angles.
    int32_t order = 0;
    bool sec = false;
    // Named formats.
    std::u16string name;
};

// Where the settings are read from: the caller's macro array or the codec's own form. Reads
// follow the macro runtime's conversions and may raise its errors.
class FormatSettingSource {
public:
    virtual ~FormatSettingSource() = default;
    virtual bool Has(FormatSetting setting) const = 0;
    virtual int32_t Long(FormatSetting setting) const = 0;
    virtual bool Bool(FormatSetting setting) const = 0;
    virtual std::u16string Text(FormatSetting setting) const = 0;
    // The three elements of a nested array; 0 for each one missing or for a value that is not one.
    virtual FiscalPeriod Period(FormatSetting setting) const = 0;
};

// `settings` becomes those of the source's "Type" with the defaults of what it lacks; false
// (settings unchanged) without "Type".
[[nodiscard]] bool ReadFormatSettings(const FormatSettingSource& source, FormatSettings& settings);

// The codec's own form as a source.
class DisplayFormatSource final : public FormatSettingSource {
public:
    explicit DisplayFormatSource(const DisplayFormat& format) : format_(format) {}
    bool Has(FormatSetting setting) const override { return format_.Find(setting) != nullptr; }
    int32_t Long(FormatSetting setting) const override;
    bool Bool(FormatSetting setting) const override { return Long(setting) != 0; }
    std::u16string Text(FormatSetting setting) const override { return std::u16string(format_.Text(setting)); }
    FiscalPeriod Period(FormatSetting setting) const override;

private:
    const DisplayFormat& format_;
};

}  // namespace klib
