#pragma once
// The display-format array as a macro value: the codec's form stored into a keyed array, and a
// caller's array read as the composer's source (its values converted by the runtime's rules).

#include <string_view>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/numformat/display_format.h"
#include "library/numformat/format_settings.h"

namespace klib {

// `target` (cleared) becomes a new array with one element per setting; "Period" a nested
// array of its three numbers, an empty setting an empty element.
void StoreDisplayFormat(const DisplayFormat& format, kelto::CMacroValue& target);

// A caller's value as the source of the settings; a value that is not an array has none.
class MacroArraySource final : public FormatSettingSource {
public:
    explicit MacroArraySource(const kelto::CMacroValue& value);
    bool Has(FormatSetting setting) const override { return Find(setting) != nullptr; }
    int32_t Long(FormatSetting setting) const override;
    bool Bool(FormatSetting setting) const override;
    std::u16string Text(FormatSetting setting) const override;
    FiscalPeriod Period(FormatSetting setting) const override;

private:
    const kelto::CMacroValue* Find(FormatSetting setting) const;

    const kelto::MacroArray* array_ = nullptr;
};

}  // namespace klib
