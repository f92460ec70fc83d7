/*
 * Counts, names and deletes the colour palettes kept as numbered subkeys in the settings. The
 * numbers are taken to run from 1 to the registered count, and deleting keeps them so by moving
 * the later palettes down one place. Each call reads the settings anew; nothing is cached here.
 */
#include "library/format/dialogs/palette_registry_procedures.h"

#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/color_palettes.h"
#include "library/startup/nested_settings_keys.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroValue;

int32_t RegisteredPalettes() {
    CMacroValue values;
    ReadNestedKey(kColorPaletteKey, values);
    return CountedSubkeys(values, kPaletteSubkey);
}

std::u16string PalettePath(int32_t n) {
    return std::u16string(kColorPaletteKey) + u"\\" + NumberedName(kPaletteSubkey, n);
}

// Palette n's values (an array; without values when it has none).
void ReadPalette(int32_t n, CMacroValue& values) {
    const std::u16string path = PalettePath(n);
    CMacroValue keyArray;
    ReadKeyArray(path, RepairByProcedure(u"RepairRegistryKey"), keyArray, u"VLRegGetAArray");
    values.Clear();
    // A key without an array of values yields an empty array, so callers can look up names in
    // `values` without testing its type.
    const CMacroValue* inner = KeyValuesOf(keyArray, path);
    if (inner && inner->GetType() == kelto::macro_type::kArray) {
        values.Copy(*inner);
    } else {
        values.MakeArray();
    }
}

// A missing name, or one that is not text, gives nullopt, which equals no wanted name, not even an
// empty one.
std::optional<std::u16string> NameOf(const CMacroValue& palette) {
    const CMacroValue* name = NamedValue(palette, u"Name");
    if (!name || !IsTextValue(kelto::Dereferenced(*name))) return std::nullopt;
    return TextOf(kelto::Dereferenced(*name));
}

}  // namespace

void GetPaletteCountProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    const int32_t count = RegisteredPalettes();
    result.Clear();
    result.SetLong(count);
}

void GetPaletteNameFromNumberProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::optional<int32_t> number = NumberValue(args.GetItem(0));
    result.Clear();
    try {
        // The result is already cleared, so a missing or out-of-range number yields an empty
        // value. The settings are not read for numbers below 1.
        if (!number || *number < 1 || *number > RegisteredPalettes()) return;
        CMacroValue palette;
        ReadPalette(*number, palette);
        if (const CMacroValue* name = NamedValue(palette, u"Name")) result.Copy(kelto::Dereferenced(*name));
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error goes on to the caller; any other macro error is cleared and
        // answered with an empty value.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        result.Clear();
    }
}

void DeleteColorPaletteProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string wanted = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const int32_t end = RegisteredPalettes();
    int32_t position = 0;
    // The search stops at the first exact match, so a later palette of the same name stays.
    for (int32_t n = 1; n <= end && position == 0; ++n) {
        CMacroValue palette;
        ReadPalette(n, palette);
        if (NameOf(palette) == wanted) position = n;
    }
    if (position == 0) return;
    // Copies each later palette one number down, in rising order so that none is overwritten
    // before it has been copied. Deleting 2 of 4 copies 3 to 2 and 4 to 3, then drops 4 and writes
    // a count of 3.
    for (int32_t j = position + 1; j <= end; ++j) {
        CMacroValue palette;
        ReadPalette(j, palette);
        WriteKeyValues(PalettePath(j - 1), palette, u"VLRegSetAArray");
    }
    // The last number is now a duplicate, or the wanted palette itself when that was the last one
    // and the loop did not run.
    DeleteSettingsKey(PalettePath(end));
    CMacroValue count;
    count.SetLong(end - 1);
    WriteSettingsKey(kColorPaletteKey, u"Count", count, &RepairProfileKey);
}

}  // namespace klib
