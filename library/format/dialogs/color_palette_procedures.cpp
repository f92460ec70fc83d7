/*
 * Answers the macro calls that hand out, replace, search and save the colour palettes, working on
 * the collection and current palette that ThePaletteObjects() holds. The getters return those
 * objects with a reference added. The saving procedures read the tables through late-bound
 * members, then either tell a table to write itself or put a single value under the palette key. A
 * missing collection ends WriteColorPaletteProcedure quietly, but raises an error in the
 * procedures that go through RequiredCollection.
 */
#include "library/format/dialogs/color_palette_procedures.h"

#include <functional>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/color_palettes.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

// The added reference belongs to the result, so the shared holder keeps its own when the macro
// lets the value go.
void StoreObjectOrNothing(CMacroValue& result, CDispatchPart* object) {
    result.Clear();
    result.SetObject(object, kelto::macro_ref::kAddRef);
}

// The reference returned is borrowed from the shared holder and adds no count, so it is meant for
// use within the calling procedure.
CDispatchPart& RequiredCollection() {
    CDispatchPart* collection = ThePaletteObjects().collection.Get();
    if (!collection) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return *collection;
}

// Visits each table of the collection with its 1-based place and name, passing over a table
// whose name cannot be read; the visit answers false to stop.
void ForEachNamedTable(CDispatchPart& tables, const std::function<bool(int32_t, const std::u16string&)>& visit) {
    // The count is read once, so a table added during a visit is not reached.
    const int32_t count = ReadLongMember(tables, u"Count");
    for (int32_t i = 1; i <= count; ++i) {
        std::u16string name;
        const bool named = RunReportingHostErrors([&] {
            CMacroValue table;
            CallDefaultMember(tables, table, CMacroArgSpec().SetLong(i));
            name = ReadTextMember(*RequireObject(table), u"Name");
        });
        // The visit runs outside the guarded block above, so an error it raises goes to the macro
        // caller and ends the walk, unlike a failed name read.
        if (named && !visit(i, name)) return;
    }
}

void WritePaletteValue(const char16_t* name, const CMacroValue& value) {
    WriteSettingsKey(kColorPaletteKey, name, value, &RepairProfileKey);
}

}  // namespace

void GetColorPaletteProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    StoreObjectOrNothing(result, ThePaletteObjects().collection.Get());
}

void GetCurrentPaletteProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    StoreObjectOrNothing(result, ThePaletteObjects().current.Get());
}

void SetCurrentPaletteProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr table = ObjectOf(*args.GetItem(0));
    if (!table) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    SetCurrentPalette(*table);
}

void WriteColorPaletteProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CDispatchPart* collection = ThePaletteObjects().collection.Get();
    if (!collection) return;
    const DispatchPtr tables = RequireObjectProperty(*collection, u"Tables");
    ForEachNamedTable(*tables, [&](int32_t i, const std::u16string& name) {
        CMacroValue table;
        CallDefaultMember(*tables, table, CMacroArgSpec().SetWide(name.c_str()));
        // The key follows the place in the collection, not the number of tables written: if the
        // name of table 2 cannot be read, tables 1 and 3 still go under the keys for 1 and 3.
        const std::u16string key = PaletteTableKey(i);
        RequireMember(
            CallMethodByName(*RequireObject(table), u"WriteToRegistry", nullptr, CMacroArgSpec().SetWide(key.c_str())));
        return true;
    });
}

void WriteCurrentPaletteNameProcedure(kelto::CMacroArgs&, CMacroValue&) {
    // Called only for its check: without a collection the error is raised even if a current
    // palette is set.
    RequiredCollection();
    CDispatchPart* current = ThePaletteObjects().current.Get();
    if (!current) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    CMacroValue name;
    SetTextValue(name, ReadTextMember(*current, u"Name"));
    WritePaletteValue(u"Current", name);
}

void WritePaletteCountProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const DispatchPtr tables = RequireObjectProperty(RequiredCollection(), u"Tables");
    CMacroValue count;
    count.SetLong(ReadLongMember(*tables, u"Count"));
    WritePaletteValue(u"Count", count);
}

void GetPositionProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string wanted = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const DispatchPtr tables = RequireObjectProperty(RequiredCollection(), u"Tables");
    result.Clear();
    ForEachNamedTable(*tables, [&](int32_t i, const std::u16string& name) {
        // The comparison is exact, case included. Returning true goes on to the next table; the
        // false below stops at the first match, so of two equal names the lower place wins.
        if (name != wanted) return true;
        result.SetLong(i);
        return false;
    });
}

}  // namespace klib
