/*
 * Checks the getters and setters of two chart records in the registry, the attributes and the
 * default gallery, over ChartHost's scripted registry procedures. A path's first read fills it
 * from `initialRecord`, so the tests need not store a record beforehand. Results are judged both
 * by the stored record and by the library loads and unloads logged on the system project.
 */
#include "library/chart/chart_registry_defaults.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// These must match the paths the procedures use to the letter: Record creates an entry for an
// unknown path, so a mismatch shows up as an empty record.
constexpr char16_t kAttribute[] = u"\\Common\\Chart\\Attribute";
constexpr char16_t kGallery[] = u"\\Common\\Chart\\DefaultGallery";

MacroArray::Key Name(const char16_t* name) { return MacroArray::Key{std::u16string(name)}; }

// Two members, so that a change to one can be seen to leave the other alone.
void MakeInitialRecord(CMacroValue& record) {
    record.MakeArray();
    record.GetArray()->Slot(Name(u"DefaultColor")).SetLong(3);
    SetTextValue(record.GetArray()->Slot(Name(u"KanjiFont")), u"明朝");
}

// Passes the member's name, then the value; an empty name makes the value replace the whole
// record.
void Set(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), std::u16string_view member, const CMacroValue& value) {
    kelto::CMacroArgs args(2);
    SetTextValue(*args.GetItemAt(0), member);
    args.GetItemAt(1)->Copy(value);
    CMacroValue result;
    procedure(args, result);
}

TEST(ChartRegistryDefaults, TheGetterLoadsTheQueryLibraryAndGivesAFreshCopy) {
    test::ChartHost host;
    MakeInitialRecord(host.initialRecord);
    kelto::CMacroArgs none(0);
    CMacroValue first;
    GetRegChartAttributeProcedure(none, first);
    kelto::CMacroArgs withText(1);
    // The getter is given a text it does not need, and still returns the record.
    SetTextValue(*withText.GetItemAt(0), u"ignored");
    CMacroValue second;
    GetRegChartAttributeProcedure(withText, second);
    EXPECT_EQ(second.GetArray()->Find(Name(u"DefaultColor"))->ToLong(), 3);
    // Changing the returned array to 9 leaves the stored 3, so the caller owns a separate copy.
    first.GetArray()->Slot(Name(u"DefaultColor")).SetLong(9);
    EXPECT_EQ(host.Record(kAttribute).GetArray()->Find(Name(u"DefaultColor"))->ToLong(), 3);
    EXPECT_EQ(test::LoggedWith("system."),
              (std::vector<std::string>{"system.LOADLIBRARY(Lib_irg)", "system.UNLOADLIBRARY(Lib_irg)",
                                        "system.LOADLIBRARY(Lib_irg)", "system.UNLOADLIBRARY(Lib_irg)"}));
}

TEST(ChartRegistryDefaults, AFailedReadStillUnloadsTheLibrary) {
    test::ChartHost host;
    // "Projects" is a global object and stays registered, so the load and unload can still be
    // logged.
    kelto::ClearProcedureLibraries();  // the registry service is gone: the read raises
    CMacroValue result;
    kelto::CMacroArgs none(0);
    EXPECT_THROW(GetRegChartGalleryProcedure(none, result), kelto::CMacroException);
    EXPECT_EQ(test::LoggedWith("system.").back(), "system.UNLOADLIBRARY(Lib_irg)");
}

TEST(ChartRegistryDefaults, TheSetterChangesOneMemberOrReplacesTheRecord) {
    test::ChartHost host;
    MakeInitialRecord(host.initialRecord);
    CMacroValue colour;
    colour.SetLong(7);
    // The path has no record yet: the setter's read first creates one from `initialRecord`, then 3
    // becomes 7 and the font survives the write back.
    Set(SetRegChartAttributeProcedure, u"DefaultColor", colour);
    // Taken only after the call, because a write clears the stored value and copies a new one in.
    const MacroArray& record = *host.Record(kAttribute).GetArray();
    EXPECT_EQ(record.Find(Name(u"DefaultColor"))->ToLong(), 7);
    EXPECT_EQ(TextOf(*record.Find(Name(u"KanjiFont"))), u"明朝");

    CMacroValue whole;
    whole.MakeArray();
    whole.GetArray()->Slot(Name(u"Gallery")).SetLong(4);
    Set(SetRegChartGalleryProcedure, u"", whole);
    // One member is left, not three: the two initial ones were replaced, not merged.
    EXPECT_EQ(host.Record(kGallery).GetArray()->Count(), 1u);
    CMacroValue scalar;
    scalar.SetLong(5);
    // The replacement need not be an array; a plain 5 becomes the record.
    Set(SetRegChartGalleryProcedure, u"", scalar);
    EXPECT_EQ(host.Record(kGallery).ToLong(), 5);
}

TEST(ChartRegistryDefaults, ASetterOnAnEmptyRecordStartsAnArrayOfThatMember) {
    test::ChartHost host;  // the query makes an empty record
    CMacroValue gallery;
    gallery.SetLong(2);
    Set(SetRegChartGalleryProcedure, u"Gallery", gallery);
    const CMacroValue& record = host.Record(kGallery);
    ASSERT_EQ(record.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(record.GetArray()->Count(), 1u);
    EXPECT_EQ(record.GetArray()->Find(Name(u"Gallery"))->ToLong(), 2);
}

}  // namespace
}  // namespace klib
