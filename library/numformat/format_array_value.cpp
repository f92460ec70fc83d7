/*
 * Moves settings between the codec's form and a macro array keyed by element name. Storing walks
 * the settings in the order first stored and picks the macro type from the variant's alternative.
 * Reading goes the other way through `MacroArraySource`, whose typed getters all look up the
 * element with `Find` and fall back to zero, false or empty when it is missing.
 */
#include "library/numformat/format_array_value.h"

#include <string>
#include <variant>

#include "common/macro_string.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// An empty value matches no branch, so the slot is left as it is.
void StoreSetting(const FormatSettingValue& value, CMacroValue& slot) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        slot.SetLong(*number);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        slot.SetBool(*flag ? 1 : 0);
    } else if (const auto* text = std::get_if<std::u16string>(&value)) {
        SetTextValue(slot, *text);
    } else if (const auto* period = std::get_if<FiscalPeriod>(&value)) {
        slot.MakeArray();
        // The keys run from 1 to 3, and `MacroArraySource::Period` reads the same ones.
        slot.GetArray()->Slot(MacroArray::Key{1}).SetLong(period->kind);
        slot.GetArray()->Slot(MacroArray::Key{2}).SetLong(period->second);
        slot.GetArray()->Slot(MacroArray::Key{3}).SetLong(period->third);
    }
}

}  // namespace

void StoreDisplayFormat(const DisplayFormat& format, CMacroValue& target) {
    target.Clear();
    target.MakeArray();
    for (size_t place = 0; place < format.Count(); ++place) {
        const FormatSetting setting = format.At(place);
        // `Find` cannot return null here, because `At` lists only settings that are present.
        StoreSetting(*format.Find(setting), target.GetArray()->Slot(MacroArray::Key{std::u16string(FormatSettingName(setting))}));
    }
}

// Keeps a bare pointer into the caller's array, so that value must outlive the source and stay
// unchanged meanwhile. For a value of another type the pointer stays null and every lookup finds
// nothing.
MacroArraySource::MacroArraySource(const CMacroValue& value) {
    const CMacroValue& array = kelto::Dereferenced(value);
    if (array.GetType() == kelto::macro_type::kArray) array_ = array.GetArray();
}

const CMacroValue* MacroArraySource::Find(FormatSetting setting) const {
    if (!array_) return nullptr;
    const CMacroValue* element = array_->Find(MacroArray::Key{std::u16string(FormatSettingName(setting))});
    return element ? &kelto::Dereferenced(*element) : nullptr;
}

// Zero can mean a missing element or a stored zero; `Has` tells them apart.
int32_t MacroArraySource::Long(FormatSetting setting) const {
    const CMacroValue* element = Find(setting);
    return element ? element->ToLong() : 0;
}

bool MacroArraySource::Bool(FormatSetting setting) const {
    const CMacroValue* element = Find(setting);
    return element && element->ToBool();
}

std::u16string MacroArraySource::Text(FormatSetting setting) const {
    const CMacroValue* element = Find(setting);
    if (!element) return {};
    kelto::CMacroString text;
    element->ToString(text);
    // Copied, because `text` is gone when the method returns.
    return std::u16string(text.View());
}

FiscalPeriod MacroArraySource::Period(FormatSetting setting) const {
    const CMacroValue* element = Find(setting);
    // A "Period" that is not an array reads as three zeros, the same as a missing one.
    if (!element || element->GetType() != kelto::macro_type::kArray) return {};
    const auto number = [&](int32_t index) {
        const CMacroValue* item = element->GetArray()->Find(MacroArray::Key{index});
        return item ? kelto::Dereferenced(*item).ToLong() : 0;
    };
    return {number(1), number(2), number(3)};
}

}  // namespace klib
