/*
 * Fills the host-made palette collection and gradation table from the registry and chooses the
 * current palette. The state shared by all of it is the one PaletteObjects, whose two flags are
 * set last, after the loading has succeeded. Both palette initialisations go through
 * PreparePalettes, load tables with LoadPalette and end in MakeCurrent; they differ in how many
 * registered palettes they load. The gradations are independent of the palettes and are loaded
 * once until ReleasePaletteObjects resets the flags.
 */
#include "library/startup/color_palettes.h"

#include <string>

#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/nested_settings_keys.h"
#include "library/startup/required_calls.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

DispatchPtr CreateComponent(const char16_t* progId) {
    CMacroValue made;
    RequireMemberFound(CallMethodByName(*RequireGlobal(u"MacroEngine"), u"CreateObject", &made,
                                        CMacroArgSpec().SetWide(progId)));
    return RequireObject(made);
}

std::u16string ElementText(const CMacroValue* value) {
    // A missing value and one that is not text both give an empty string, which the loading code
    // treats as a palette without a name.
    return value && IsTextValue(kelto::Dereferenced(*value)) ? TextOf(kelto::Dereferenced(*value)) : std::u16string();
}

// "Name" of registered palette n.
std::u16string RegisteredPaletteName(const CMacroValue& values, int32_t n) {
    const CMacroValue* palette = SubkeyValues(values, NumberedName(kPaletteSubkey, n));
    return palette ? ElementText(NamedValue(*palette, u"Name")) : std::u16string();
}

DispatchPtr TablesOf(CDispatchPart& collection) { return RequireObjectProperty(collection, u"Tables"); }

// Whether one of the tables is named `name`; an error while enumerating is noted and counts as
// no such table.
bool HasTableNamed(CDispatchPart& tables, const std::u16string& name) {
    bool found = false;
    RunReportingHostErrors([&] {
        ForEachItem(tables, [&](CDispatchPart& table) {
            CMacroValue tableName;
            RequireMemberFound(GetPropertyByName(table, u"Name", tableName));
            // The enumeration goes on after a match, but `found` never falls back to false, so a
            // match made before an error still stands.
            found = found || TextOf(kelto::Dereferenced(tableName)) == name;
        });
    });
    return found;
}

DispatchPtr TableNamed(CDispatchPart& tables, const std::u16string& name) {
    CMacroValue table;
    CallDefaultMember(tables, table, CMacroArgSpec().SetWide(name.c_str()));
    return RequireObject(table);
}

// Adds the table `name` and has it read palette n's key.
void LoadPalette(CDispatchPart& tables, const std::u16string& name, int32_t n) {
    // The result of `Add` is not taken; the new table is fetched again by its name below, so the
    // adding has to come first.
    RequireMemberFound(CallMethodByName(tables, u"Add", nullptr, CMacroArgSpec().SetWide(name.c_str())));
    const std::u16string key = PaletteTableKey(n);
    RequireMemberFound(
        CallMethodByName(*TableNamed(tables, name), u"ReadFromRegistry", nullptr, CMacroArgSpec().SetWide(key.c_str())));
}

// The collection, made while no palette initialisation has run, and the palette key's values.
CDispatchPart& PreparePalettes(CMacroValue& values) {
    PaletteObjects& objects = ThePaletteObjects();
    // paletteInit becomes 1 only at the end of MakeCurrent. If an initialisation raised before
    // that, the next one starts with a new collection instead of the partly filled one.
    if (objects.paletteInit == -1 || !objects.collection) objects.collection = CreateComponent(u"VL.ColorPalette");
    ReadNestedKey(kColorPaletteKey, values);
    return *objects.collection;
}

// The table named `current` becomes the current palette; without one, the table `fallback`
// (when named); without that either, the current palette stays.
void MakeCurrent(CDispatchPart& tables, const std::u16string& current, const std::u16string& fallback) {
    if (HasTableNamed(tables, current)) {
        SetCurrentPalette(*TableNamed(tables, current));
    } else if (!fallback.empty() && HasTableNamed(tables, fallback)) {
        SetCurrentPalette(*TableNamed(tables, fallback));
    }
    // Reached also when neither name was found, so an empty registry still counts as initialised.
    ThePaletteObjects().paletteInit = 1;
}

}  // namespace

PaletteObjects& ThePaletteObjects() {
    // Never deleted, so no component is released during the exit of the process;
    // ReleasePaletteObjects does that at a chosen time.
    static PaletteObjects* const objects = new PaletteObjects;
    return *objects;
}

// Assigning a fresh object drops the three references and puts both flags back to -1 in one go.
void ReleasePaletteObjects() { ThePaletteObjects() = PaletteObjects{}; }

std::u16string PaletteTableKey(int32_t n) { return NumberedName(u"ColorPalette\\Palette", n); }

void InitColorPalette() {
    CMacroValue values;
    CDispatchPart& collection = PreparePalettes(values);
    const std::u16string current = ElementText(NamedValue(values, u"CURRENT2"));
    const int32_t count = CountedSubkeys(values, kPaletteSubkey);
    std::u16string name;
    int32_t n = 0;
    // Stops at the current palette or runs out on the last one. With A, B, C registered and B
    // current, it ends with name B and n 2; with X current, it ends with C and 3, and C becomes
    // the fallback. If the last palette has no name, `name` is empty and there is no fallback.
    for (int32_t i = 1; i <= count; ++i) {
        name = RegisteredPaletteName(values, i);
        n = i;
        if (name == current) break;
    }
    const DispatchPtr tables = TablesOf(collection);
    if (!HasTableNamed(*tables, current) && !name.empty()) LoadPalette(*tables, name, n);
    MakeCurrent(*tables, current, name);
}

void InitAllColorPalette() {
    CMacroValue values;
    CDispatchPart& collection = PreparePalettes(values);
    const int32_t count = CountedSubkeys(values, kPaletteSubkey);
    const DispatchPtr tables = TablesOf(collection);
    std::u16string last;
    for (int32_t n = 1; n <= count; ++n) {
        const std::u16string name = RegisteredPaletteName(values, n);
        if (name.empty()) continue;
        // Set for tables already in the collection too, so the fallback is the last palette with a
        // name: A, B and a nameless third give B.
        last = name;
        if (!HasTableNamed(*tables, name)) LoadPalette(*tables, name, n);
    }
    MakeCurrent(*tables, ElementText(NamedValue(values, u"CURRENT2")), last);
}

void InitGradation() {
    PaletteObjects& objects = ThePaletteObjects();
    // The flag is set at the very end, so a load that raised halfway is begun again with a new
    // table.
    if (objects.gradationInit != -1) return;
    objects.gradations = CreateComponent(u"VL.GradationTable.1");
    CMacroValue values;
    ReadNestedKey(kGradationKey, values);
    const DispatchPtr gradations = RequireObjectProperty(*objects.gradations, u"Gradations");
    const int32_t count = CountedSubkeys(values, kGradationSubkey);
    for (int32_t n = 1; n <= count; ++n) {
        // Dereferenced untested: this rests on CountedSubkeys never counting beyond the subkeys
        // present.
        const CMacroValue& gradation = *SubkeyValues(values, NumberedName(kGradationSubkey, n));
        int32_t type = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t angle = 0;
        if (!WholeNumberOf(NamedValue(gradation, u"TYPE"), type) || !WholeNumberOf(NamedValue(gradation, u"PointX"), x) ||
            !WholeNumberOf(NamedValue(gradation, u"PointY"), y) || !WholeNumberOf(NamedValue(gradation, u"Angle"), angle)) {
            continue;
        }
        // The registry holds the type minus 1, so a stored 0 is added as 1. The sum is made in 64
        // bits and then limited, so a stored 2147483647 stays 2147483647 instead of overflowing.
        RequireMemberFound(CallMethodByName(*gradations, u"Add", nullptr,
                                            CMacroArgSpec().SetLong(plat::SaturateInt32(int64_t{type} + 1)),
                                            CMacroArgSpec().SetLong(x), CMacroArgSpec().SetLong(y),
                                            CMacroArgSpec().SetLong(angle)));
    }
    objects.gradationInit = 1;
}

void SetCurrentPalette(CDispatchPart& table) { ThePaletteObjects().current = DispatchPtr(&table); }

void InitColorPaletteProcedure(kelto::CMacroArgs&, CMacroValue&) { InitColorPalette(); }
void InitAllColorPaletteProcedure(kelto::CMacroArgs&, CMacroValue&) { InitAllColorPalette(); }
void InitGradationProcedure(kelto::CMacroArgs&, CMacroValue&) { InitGradation(); }

}  // namespace klib
