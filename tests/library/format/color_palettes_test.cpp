// The colour palettes and gradations over the host's palette components and registry: what the
// initialisations load, what the write procedures store, the removal of a registered palette and
// the registry's counts taken only as far as the subkeys present.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/color_palette_procedures.h"
#include "library/format/dialogs/gradation_procedures.h"
#include "library/format/dialogs/palette_registry_procedures.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/color_palettes.h"
#include "tests/library/format/palette_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr std::u16string_view kPalettes = u"\\Common\\ColorPalette";
constexpr std::u16string_view kGradations = u"\\Common\\Gradation";

// Digits and a minus sign are plain ASCII, so widening them one by one is enough. The host hands
// stored numbers back as decimal text, so 0x300 is compared as "768".
std::u16string Decimal(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}
// Subkeys are numbered from 1: PalettePath(2) is "\Common\ColorPalette\Palette2".
std::u16string PalettePath(int32_t n) { return std::u16string(kPalettes) + u"\\Palette" + Decimal(n); }
std::u16string GradationPath(int32_t n) { return std::u16string(kGradations) + u"\\Gradation" + Decimal(n); }

using Procedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

using Answer = std::unique_ptr<CMacroValue>;

// The result is owned by the returned pointer, so in ObjectOf(*Invoke(...)) it lives until the end
// of the whole expression.
Answer Invoke(Procedure procedure) {
    kelto::CMacroArgs args(0);
    auto result = std::make_unique<CMacroValue>();
    procedure(args, *result);
    return result;
}
Answer InvokeWithText(Procedure procedure, const std::u16string& text) {
    kelto::CMacroArgs args(1);
    SetTextValue(*args.GetItemAt(0), text);
    auto result = std::make_unique<CMacroValue>();
    procedure(args, *result);
    return result;
}
Answer InvokeWithLong(Procedure procedure, int32_t number) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetLong(number);
    auto result = std::make_unique<CMacroValue>();
    procedure(args, *result);
    return result;
}

// Gives the code of the macro error that `call` raises, or kNone when it returns normally; an
// exception of another type passes through. The code is copied before the reset, and the reset
// keeps an expected error from showing up in a later look at the current error.
kelto::MacroErrorCode RaisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const kelto::CMacroException& error) {
        const kelto::MacroErrorCode code = error.GetError().code;
        kelto::ResetMacroError();
        return code;
    }
    return kelto::MacroErrorCode::kNone;
}

// The helpers write palettes into the host's registry, and the tests then run an initialisation
// and look at the result through the same late-bound members a macro would use. Tables and the
// helpers built on it need an initialisation first, because they go through the palette
// collection.
class ColorPalettesTest : public ::testing::Test {
protected:
    // Palette n named `name` with one colour.
    void RegisterPalette(int32_t n, const std::u16string& name, int32_t color) {
        host_.SetText(PalettePath(n), u"Name", name);
        host_.SetLong(PalettePath(n), u"ColorCount", 1);
        host_.SetLong(PalettePath(n), u"Color1", color);
    }
    // Numbers the names from 1 and gives palette n the colour 0x100 * n, so a colour tells which
    // subkey a table was read from: the third has 0x300. It fills "CURRENT2" but not "Current"; a
    // test that needs the latter sets it itself.
    void RegisterPalettes(std::initializer_list<const char16_t*> names, const char16_t* current) {
        int32_t n = 0;
        for (const char16_t* name : names) {
            ++n;
            RegisterPalette(n, name, 0x100 * n);
        }
        host_.SetLong(kPalettes, u"Count", n);
        host_.SetText(kPalettes, u"CURRENT2", current);
    }

    plat::ComPtr<kelto::CDispatchPart> Tables() {
        CMacroValue tables;
        // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void.
        EXPECT_TRUE(GetPropertyByName(*ThePaletteObjects().collection, u"Tables", tables));
        return ObjectOf(tables);
    }
    int32_t TableCount() { return ReadLongMember(*Tables(), u"Count"); }
    std::u16string TableName(int32_t i) {
        CMacroValue table;
        CallDefaultMember(*Tables(), table, CMacroArgSpec().SetLong(i));
        return ReadTextMember(*ObjectOf(table), u"Name");
    }
    // Dereferences the current palette, so it is for tests where one is selected. Where there may
    // be none, the procedure's answer is tested for null instead.
    std::u16string CurrentName() { return ReadTextMember(*ObjectOf(*Invoke(GetCurrentPaletteProcedure)), u"Name"); }

    PaletteHost host_;
};

// Blue is the third palette in the registry but becomes table 1, being the one table loaded. The
// colour 0x300 shows that it came from the third subkey and not from the subkey matching its table
// number.
TEST_F(ColorPalettesTest, InitialisationLoadsOnlyTheCurrentPaletteOnce) {
    RegisterPalettes({u"Red", u"Green", u"Blue"}, u"Blue");
    InitColorPalette();
    ASSERT_EQ(TableCount(), 1);
    EXPECT_EQ(TableName(1), u"Blue");
    EXPECT_EQ(CurrentName(), u"Blue");
    CMacroValue table;
    CallDefaultMember(*Tables(), table, CMacroArgSpec().SetLong(1));
    CMacroValue color;
    ASSERT_TRUE(CallMethodByName(*ObjectOf(table), u"Color", &color, CMacroArgSpec().SetLong(1)));
    EXPECT_EQ(color.ToLong(), 0x300);  // read from "ColorPalette\Palette3"
    InitColorPalette();
    EXPECT_EQ(TableCount(), 1);
}

// "Violet" matches no subkey, so the last palette, Green, is taken. The full initialisation after
// it ends at two tables, not three, so Green is not loaded twice, and it stays selected.
TEST_F(ColorPalettesTest, AnUnregisteredCurrentNameLoadsAndSelectsTheLastPalette) {
    RegisterPalettes({u"Red", u"Green"}, u"Violet");
    InitColorPalette();
    ASSERT_EQ(TableCount(), 1);
    EXPECT_EQ(CurrentName(), u"Green");
    InitAllColorPalette();
    EXPECT_EQ(TableCount(), 2);
    EXPECT_EQ(CurrentName(), u"Green");
}

// After the initialisation the collection exists but is empty. With no current palette there is no
// name to write, so that procedure raises kInvalidCall.
TEST_F(ColorPalettesTest, NothingRegisteredLoadsNothingAndLeavesNoCurrentPalette) {
    InitAllColorPalette();
    EXPECT_TRUE(ObjectOf(*Invoke(GetColorPaletteProcedure)));
    EXPECT_EQ(TableCount(), 0);
    EXPECT_FALSE(ObjectOf(*Invoke(GetCurrentPaletteProcedure)));
    EXPECT_EQ(RaisedBy([] { Invoke(WriteCurrentPaletteNameProcedure); }), kelto::MacroErrorCode::kInvalidCall);
}

TEST_F(ColorPalettesTest, CountsReachOnlyAsFarAsThePalettesPresent) {
    struct Case {
        const char* what;
        int32_t count;
        bool countIsText;
        int32_t expected;
    };
    // Three subkeys are present in each case, and the count used is the stored number held between
    // 0 and 3: 0x7FFFFFFF gives 3, -4 gives 0 and 2 stays 2. A count stored as text gives 0 even
    // though it reads "3".
    const Case cases[] = {
        {"as stored", 3, false, 3},
        {"beyond the subkeys", 0x7FFFFFFF, false, 3},
        {"negative", -4, false, 0},
        {"smaller", 2, false, 2},
        {"text", 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterPalettes({u"Red", u"Green", u"Blue"}, u"Red");
        if (c.countIsText) {
            host_.SetText(kPalettes, u"Count", u"3");
        } else {
            host_.SetLong(kPalettes, u"Count", c.count);
        }
        EXPECT_EQ(Invoke(GetPaletteCountProcedure)->ToLong(), c.expected);
        // Drops the tables of the previous case, so that the initialisation below builds them anew
        // from this case's count.
        ReleasePaletteObjects();
        InitAllColorPalette();
        EXPECT_EQ(TableCount(), c.expected);
    }
}

TEST_F(ColorPalettesTest, DeletingTheSecondOfFourMovesTheLaterOnesDown) {
    RegisterPalettes({u"Red", u"Green", u"Blue", u"Gold"}, u"Red");
    // RegisterPalettes writes only "CURRENT2", so "Current" is set here to check that both names
    // survive the removal.
    host_.SetText(kPalettes, u"Current", u"Red");
    InvokeWithText(DeleteColorPaletteProcedure, u"Green");
    EXPECT_EQ(host_.Value(PalettePath(1), u"Name"), u"Red");
    // Blue moves from 3 to 2 and brings its colour 0x300 along, Gold moves from 4 to 3, and the
    // fourth subkey, now a leftover, is gone. No initialisation has run, so the removal works on
    // the registry alone.
    EXPECT_EQ(host_.Value(PalettePath(2), u"Name"), u"Blue");
    EXPECT_EQ(host_.Value(PalettePath(2), u"Color1"), Decimal(0x300));
    EXPECT_EQ(host_.Value(PalettePath(3), u"Name"), u"Gold");
    EXPECT_FALSE(host_.KeyExists(PalettePath(4)));
    EXPECT_EQ(host_.Value(kPalettes, u"Count"), u"3");
    EXPECT_EQ(host_.Value(kPalettes, u"CURRENT2"), u"Red");
    EXPECT_EQ(host_.Value(kPalettes, u"Current"), u"Red");
    // The last one goes as well, and a name not registered changes nothing.
    InvokeWithText(DeleteColorPaletteProcedure, u"Gold");
    // Gold is the last palette by now, so nothing has to move: its subkey disappears and the count
    // falls from 3 to 2.
    EXPECT_FALSE(host_.KeyExists(PalettePath(3)));
    EXPECT_EQ(host_.Value(kPalettes, u"Count"), u"2");
    InvokeWithText(DeleteColorPaletteProcedure, u"Violet");
    EXPECT_EQ(host_.Value(kPalettes, u"Count"), u"2");
    EXPECT_EQ(host_.Value(PalettePath(2), u"Name"), u"Blue");
}

TEST_F(ColorPalettesTest, CurrentIsWrittenWhereCurrent2IsRead) {
    RegisterPalettes({u"Red", u"Green"}, u"Green");
    InitAllColorPalette();
    kelto::CMacroArgs args(1);
    CMacroValue table;
    CallDefaultMember(*Tables(), table, CMacroArgSpec().SetLong(1));
    // Table 1 is Red, so the selection made while running now differs from the stored "CURRENT2",
    // which is Green. The two registry values can be told apart by this.
    args.GetItemAt(0)->Copy(table);
    CMacroValue none;
    SetCurrentPaletteProcedure(args, none);
    Invoke(WriteCurrentPaletteNameProcedure);
    EXPECT_EQ(host_.Value(kPalettes, u"Current"), u"Red");
    EXPECT_EQ(host_.Value(kPalettes, u"CURRENT2"), u"Green");
    // Writing the current name leaves the count alone.
    EXPECT_EQ(host_.Value(kPalettes, u"Count"), u"2");
    // The initialisation selects by "CURRENT2" again, so Green replaces the Red chosen above.
    InitColorPalette();
    EXPECT_EQ(CurrentName(), u"Green");
}

TEST_F(ColorPalettesTest, CollectionProceduresBeforeAnyInitialisationAreRefused) {
    RegisterPalettes({u"Red"}, u"Red");
    for (const Procedure procedure : {Procedure{WritePaletteCountProcedure}, Procedure{WriteCurrentPaletteNameProcedure}}) {
        // A palette is registered, so the refusal comes from the missing collection and not from
        // an empty registry.
        EXPECT_EQ(RaisedBy([&] { Invoke(procedure); }), kelto::MacroErrorCode::kInvalidCall);
    }
    EXPECT_EQ(RaisedBy([] { InvokeWithText(GetPositionProcedure, u"Red"); }), kelto::MacroErrorCode::kInvalidCall);
    EXPECT_EQ(RaisedBy([] { InvokeWithLong(SetCurrentPaletteProcedure, 3); }), kelto::MacroErrorCode::kInvalidCall);
    // Writing the tables waits for the collection and changes nothing.
    Invoke(WriteColorPaletteProcedure);
    EXPECT_EQ(host_.Value(kPalettes, u"Count"), u"1");
    // The collection is still null here: neither the refused calls nor the write made one as a
    // side effect.
    EXPECT_FALSE(ObjectOf(*Invoke(GetColorPaletteProcedure)));
}

TEST_F(ColorPalettesTest, WrittenTablesAndCountComeBackInAFreshRun) {
    RegisterPalettes({u"Red", u"Green"}, u"Red");
    InitAllColorPalette();
    CMacroValue added;
    // The new table is third, after the two loaded ones, and exists only in memory until it is
    // written.
    ASSERT_TRUE(CallMethodByName(*Tables(), u"Add", &added, CMacroArgSpec().SetWide(u"Sea")));
    ASSERT_TRUE(CallMethodByName(*ObjectOf(added), u"SetColor", nullptr, CMacroArgSpec().SetLong(1),
                                 CMacroArgSpec().SetLong(0x00FF00)));
    Invoke(WriteColorPaletteProcedure);
    // The reload goes no further than the stored count. With "Count" still at 2, the third palette
    // would not come back although its subkey was there.
    Invoke(WritePaletteCountProcedure);
    EXPECT_EQ(host_.Value(kPalettes, u"Count"), u"3");
    EXPECT_EQ(host_.Value(PalettePath(3), u"Name"), u"Sea");
    EXPECT_EQ(InvokeWithText(GetPositionProcedure, u"Sea")->ToLong(), 3);
    // Stands in for the end of a run: the tables in memory are dropped, so what is found
    // afterwards must have come from the registry.
    ReleasePaletteObjects();
    InitAllColorPalette();
    EXPECT_EQ(TableCount(), 3);
    EXPECT_EQ(TableName(3), u"Sea");
}

TEST_F(ColorPalettesTest, PositionOfAnAbsentNameIsEmpty) {
    RegisterPalettes({u"Red", u"Green"}, u"Red");
    InitAllColorPalette();
    EXPECT_EQ(InvokeWithText(GetPositionProcedure, u"Green")->ToLong(), 2);
    // Positions start at 1, and an absent name gives an empty value rather than a number such as
    // 0.
    EXPECT_TRUE(kelto::IsEmptyValue(*InvokeWithText(GetPositionProcedure, u"Violet")));
}

TEST_F(ColorPalettesTest, PaletteNamesByNumberReadOnlyRegisteredPalettes) {
    RegisterPalettes({u"Red", u"Green"}, u"Red");
    host_.SetText(PalettePath(3), u"Name", u"Stray");  // beyond "Count"
    struct Case {
        int32_t number;
        const char16_t* name;  // null: an empty value
    };
    // Number 3 has a subkey, but the count is 2, so it is answered like 0, -1 and the largest
    // integer: with an empty value.
    for (const Case c : {Case{1, u"Red"}, Case{2, u"Green"}, Case{3, nullptr}, Case{0, nullptr}, Case{-1, nullptr},
                         Case{0x7FFFFFFF, nullptr}}) {
        SCOPED_TRACE(c.number);
        // Sets how many plain reads fail from now on. Five is more than one call uses up, so a
        // registered number fails on the retry too, and for an unregistered number a counter still
        // at 5 proves that no such read was tried.
        host_.RegistryObject().plainReadFailures = 5;
        const Answer answer = InvokeWithLong(GetPaletteNameFromNumberProcedure, c.number);
        const CMacroValue& name = *answer;
        if (c.name) {
            // Two failed reads: repaired once, then the error is noted and the answer empty.
            EXPECT_TRUE(kelto::IsEmptyValue(name));
            EXPECT_EQ(PaletteProcedureLog(), std::vector<std::u16string>{u"repair " + PalettePath(c.number)});
            // With one failure the first read fails, the key is repaired and the second read
            // brings the name.
            host_.RegistryObject().plainReadFailures = 1;
            PaletteProcedureLog().clear();
            EXPECT_EQ(TextOf(*InvokeWithLong(GetPaletteNameFromNumberProcedure, c.number)), c.name);
        } else {
            EXPECT_TRUE(kelto::IsEmptyValue(name));
            EXPECT_EQ(host_.RegistryObject().plainReadFailures, 5);  // no palette key was read
        }
        // The check above wants exactly one repair line, so lines left from this number would make
        // the next one fail.
        PaletteProcedureLog().clear();
    }
    // The failed reads are dealt with inside the procedure and leave no macro error standing for
    // the caller.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

TEST_F(ColorPalettesTest, GradationTypesAreStoredOneLowerAndComeBack) {
    // The count says 3 but two subkeys are written, so the loading has to stop at those present.
    host_.SetLong(kGradations, u"Count", 3);
    // The columns are type, X, Y and angle, in the order they are stored below.
    const int32_t stored[][4] = {{2, 10, 20, 45}, {0, 1, 2, 3}};
    for (int32_t n = 1; n <= 2; ++n) {
        host_.SetLong(GradationPath(n), u"TYPE", stored[n - 1][0]);
        host_.SetLong(GradationPath(n), u"PointX", stored[n - 1][1]);
        host_.SetLong(GradationPath(n), u"PointY", stored[n - 1][2]);
        host_.SetLong(GradationPath(n), u"Angle", stored[n - 1][3]);
    }
    host_.SetText(GradationPath(2), u"Angle", u"wide");  // not a number: not added
    InitGradation();
    const plat::ComPtr<kelto::CDispatchPart> table = ObjectOf(*Invoke(GetGradationTableProcedure));
    ASSERT_TRUE(table);
    CMacroValue gradationsValue;
    ASSERT_TRUE(GetPropertyByName(*table, u"Gradations", gradationsValue));
    const plat::ComPtr<kelto::CDispatchPart> gradations = ObjectOf(gradationsValue);
    // Of the two subkeys the second is left out because of its text angle, which leaves one
    // gradation.
    ASSERT_EQ(ReadLongMember(*gradations, u"Count"), 1);
    CMacroValue first;
    CallDefaultMember(*gradations, first, CMacroArgSpec().SetLong(1));
    // The stored type 2 is seen as 3; writing takes the one off again, so the registry still has 2
    // at the end.
    EXPECT_EQ(ReadLongMember(*ObjectOf(first), u"GradationType"), 3);
    EXPECT_EQ(ReadLongMember(*ObjectOf(first), u"SlantAngle"), 45);
    InitGradation();  // once only
    EXPECT_EQ(ReadLongMember(*gradations, u"Count"), 1);

    // The arguments are type, X, Y and angle. Type 1 is stored as 0, and the new entry is written
    // to subkey 2, where its angle 7 replaces the text "wide".
    ASSERT_TRUE(CallMethodByName(*gradations, u"Add", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(5),
                                 CMacroArgSpec().SetLong(6), CMacroArgSpec().SetLong(7)));
    // A value the procedure does not know. It must still be there after the write, so the key may
    // not be emptied first.
    host_.SetLong(kGradations, u"Other", 9);
    Invoke(WriteGradationProcedure);
    EXPECT_EQ(host_.Value(kGradations, u"Count"), u"2");
    EXPECT_EQ(host_.Value(kGradations, u"Other"), u"9");
    EXPECT_EQ(host_.Value(GradationPath(1), u"TYPE"), u"2");
    EXPECT_EQ(host_.Value(GradationPath(1), u"PointY"), u"20");
    EXPECT_EQ(host_.Value(GradationPath(2), u"TYPE"), u"0");
    EXPECT_EQ(host_.Value(GradationPath(2), u"Angle"), u"7");
}

// Without InitGradation there is no table, so the write leaves the stored type 4 alone. The
// procedure does not create a table either, as the null answer shows.
TEST_F(ColorPalettesTest, GradationsAreWrittenOnlyOnceTheTableIsMade) {
    host_.SetLong(kGradations, u"Count", 1);
    host_.SetLong(GradationPath(1), u"TYPE", 4);
    Invoke(WriteGradationProcedure);
    EXPECT_EQ(host_.Value(GradationPath(1), u"TYPE"), u"4");
    EXPECT_FALSE(ObjectOf(*Invoke(GetGradationTableProcedure)));
}

}  // namespace
}  // namespace klib::test
