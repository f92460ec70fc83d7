// The data sheet control: R1C1 references, blocks' values in both orders, puts checked before
// they change a cell, patterns kept through a value clear, the end cell and the error-cell search.
#include "chartserver/data_sheet_objects.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;
namespace flag = kelto::invoke_flag;

// Each text is paired with the block it must give, or with nothing where it must be refused.
// Corners may come in either order and are sorted, so R5C2:R2C1 gives top 2, left 1, bottom 5,
// right 2. The grid ends at row 4001 and column 256, and one step past either edge is refused, as
// are row 0, a missing number and trailing characters.
TEST(SheetReferenceTest, ParsesCellsAndBlocksWithinTheGrid) {
    const struct {
        std::u16string text;
        std::optional<SheetBlock> block;
    } cases[] = {
        {u"R2C3", SheetBlock{2, 3, 2, 3}},
        {u"r1c4:R1C256", SheetBlock{1, 4, 1, 256}},
        {u"R5C2:R2C1", SheetBlock{2, 1, 5, 2}},
        {u"R4001C256", SheetBlock{4001, 256, 4001, 256}},
        {u"R1C257", std::nullopt},
        {u"R4002C1", std::nullopt},
        {u"R0C1", std::nullopt},
        {u"R1C", std::nullopt},
        {u"R99999999999C1", std::nullopt},
        {u"R1C1:", std::nullopt},
        {u"R1C1x", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& one : cases) {
        const std::optional<SheetBlock> parsed = ParseR1C1(one.text);
        // This must stop the test on a mismatch, because the lines below dereference both
        // optionals. Copying the text to a narrow string for the message works since the
        // references are plain ASCII.
        ASSERT_EQ(parsed.has_value(), one.block.has_value()) << std::string(one.text.begin(), one.text.end());
        // Both sides are empty here, so the text was refused as expected and there are no corners
        // to compare.
        if (!parsed) continue;
        EXPECT_EQ(parsed->top, one.block->top);
        EXPECT_EQ(parsed->left, one.block->left);
        EXPECT_EQ(parsed->bottom, one.block->bottom);
        EXPECT_EQ(parsed->right, one.block->right);
    }
}

class DataSheetControl : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a null control.
    void SetUp() override {
        control_ = CreateChartServerObject(u"VL.DataSheet.1");
        ASSERT_TRUE(control_);
        sheet_ = Object(*control_, u"WORKSHEETS", flag::kPropertyGet, {CMacroArgSpec().SetLong(1)});
    }

    // Invokes a member whose result is an object and gives that object as a part, ready for
    // further calls. The caller picks the flags.
    static Part Object(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<CMacroArgSpec> args) {
        CMacroValue result;
        vlk::testing::Invoke(part, name, flags, std::move(args), result);
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
    }
    Part Range(const char16_t* reference) {
        return Object(*sheet_, u"RANGE", flag::kPropertyGet, {CMacroArgSpec().SetWide(reference)});
    }
    // The value to store goes last in the arguments, after any index, as with the order number put
    // before the array for XVLVALUE.
    static void Put(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> args) {
        CMacroValue result;
        vlk::testing::Invoke(part, name, flag::kPropertyPut, std::move(args), result);
    }
    static int32_t Long(kelto::CDispatchPart& part, const char16_t* name) {
        CMacroValue result;
        vlk::testing::Invoke(part, name, flag::kPropertyGet, {}, result);
        return result.ToLong();
    }
    // Looks the range up anew for every read, so a check sees what the sheet holds and not what an
    // earlier range part remembers.
    std::u16string Text(const char16_t* reference) { return vlk::testing::GetText(*Range(reference), u"TEXT"); }
    // Fills an array keyed from 1, so numbers[0] lands in slot 1.
    static void Numbers(CMacroValue& array, std::vector<double> numbers) {
        array.MakeArray();
        for (size_t i = 0; i < numbers.size(); ++i) array.GetArray()->Slot(static_cast<int32_t>(i + 1)).SetDouble(numbers[i]);
    }

    Part control_;
    Part sheet_;
};

TEST_F(DataSheetControl, BlocksTakeArraysByRowsOrByColumns) {
    CMacroValue values;
    Numbers(values, {1, 2, 3, 4});
    // With order 2 the array runs down each column first: 1 to R2C2, 2 to R3C2, then 3 to the top
    // of the next column, R2C3.
    Put(*Range(u"R2C2:R3C3"), u"XVLVALUE", {CMacroArgSpec().SetLong(2), CMacroArgSpec().SetArray(values.GetArray())});
    EXPECT_EQ(Text(u"R2C2"), u"1");
    EXPECT_EQ(Text(u"R3C2"), u"2");
    EXPECT_EQ(Text(u"R2C3"), u"3");
    // Plain VALUE spreads the same array along the rows, so 2 and 3 change places: 2 is now in
    // R2C3 and 3 in R3C2.
    Put(*Range(u"R2C2:R3C3"), u"VALUE", {CMacroArgSpec().SetArray(values.GetArray())});
    EXPECT_EQ(Text(u"R2C3"), u"2");
    EXPECT_EQ(Text(u"R3C2"), u"3");
    // A column block reads as an array keyed from 1; one cell as its value.
    CMacroValue read;
    vlk::testing::Invoke(*Range(u"R2C2:R3C2"), u"VALUE", flag::kPropertyGet, {}, read);
    ASSERT_EQ(read.GetType(), kelto::macro_type::kArray);
    // Column 2 holds 1 and 3 after the put by rows, so key 2, its second row, gives 3.
    EXPECT_EQ(read.GetArray()->Find(kelto::MacroArray::Key{2})->ToDouble(), 3);
    vlk::testing::Invoke(*Range(u"R2C2"), u"VALUE", flag::kPropertyGet, {}, read);
    EXPECT_EQ(read.ToDouble(), 1);
    // The end is the last row and the last column holding values.
    const Part end = Object(*sheet_, u"END", flag::kPropertyGet, {});
    EXPECT_EQ(Long(*end, u"ROWNO"), 3);
    EXPECT_EQ(Long(*end, u"COLUMNNO"), 3);
}

TEST_F(DataSheetControl, OutOfRangeAndOverlongPutsChangeNothing) {
    EXPECT_THROW(Range(u"R1C257"), kelto::CMacroException);
    EXPECT_THROW(Object(*control_, u"WORKSHEETS", flag::kPropertyGet, {CMacroArgSpec().SetLong(3)}), kelto::CMacroException);
    // This is the old value that the refused array put below must leave in place.
    Put(*Range(u"R2C1"), u"VALUE", {CMacroArgSpec().SetWide(u"kept")});
    CMacroValue texts;
    texts.MakeArray();
    // The first element is a valid number on purpose: a put that wrote cells while still checking
    // would store 5 in R2C1 before it reached the overlong text.
    texts.GetArray()->Slot(1).SetLong(5);
    // One unit more than a cell may hold, the shortest text that must be refused.
    const std::u16string overlong(kMaxCellTextUnits + 1, u'x');
    CMacroValue& second = texts.GetArray()->Slot(2);
    second.SetString(kelto::CMacroString::ConstructFromWide(overlong.c_str()));
    second.TakeOwnership();
    EXPECT_THROW(Put(*Range(u"R2C1:R3C1"), u"VALUE", {CMacroArgSpec().SetArray(texts.GetArray())}), kelto::CMacroException);
    // Still the old text and not 5, so the whole array is checked before the first cell changes.
    EXPECT_EQ(Text(u"R2C1"), u"kept");
    const Part style = Object(*Range(u"R2C1"), u"CELLSTYLE", flag::kPropertyGet, {});
    // A refused pattern number leaves the cell at pattern 0, the value of a cell that was never
    // given one.
    EXPECT_THROW(Put(*style, u"PATTERN", {CMacroArgSpec().SetLong(256)}), kelto::CMacroException);
    EXPECT_EQ(Long(*style, u"PATTERN"), 0);
}

// The style part is fetched once and read after each clear, so it must follow the cell's present
// state and not a copy from when it was fetched.
TEST_F(DataSheetControl, ValueClearKeepsPatternsAndFullClearDropsThem) {
    Put(*Range(u"R2C2"), u"VALUE", {CMacroArgSpec().SetLong(7)});
    const Part style = Object(*Range(u"R2C2"), u"CELLSTYLE", flag::kPropertyGet, {});
    Put(*style, u"PATTERN", {CMacroArgSpec().SetLong(20)});
    CMacroValue result;
    // Clearing with 2 empties the value alone, and the pattern 20 put above stays.
    vlk::testing::Invoke(*Range(u"R2C2"), u"CLEAR", flag::kMethod, {CMacroArgSpec().SetLong(2)}, result);
    EXPECT_EQ(Text(u"R2C2"), u"");
    EXPECT_EQ(Long(*style, u"PATTERN"), 20);
    // Clearing with 1 takes the pattern as well, back to 0.
    vlk::testing::Invoke(*Range(u"R2C2"), u"CLEAR", flag::kMethod, {CMacroArgSpec().SetLong(1)}, result);
    EXPECT_EQ(Long(*style, u"PATTERN"), 0);
    // An empty sheet's end is at row 0, column 0.
    const Part end = Object(*sheet_, u"END", flag::kPropertyGet, {});
    EXPECT_EQ(Long(*end, u"ROWNO"), 0);
}

TEST_F(DataSheetControl, SearchTypeFourFindsErrorCellsInRowOrder) {
    // An object put as a value makes an error cell. The lower cell is filled first, so finding
    // R2C4 before it shows that position decides, not the order of the puts. A search by columns
    // would meet R3C2 first.
    Put(*Range(u"R3C2"), u"VALUE", {CMacroArgSpec().SetObject(control_.Get())});
    Put(*Range(u"R2C4"), u"VALUE", {CMacroArgSpec().SetObject(control_.Get())});
    Put(*Range(u"R2C1"), u"VALUE", {CMacroArgSpec().SetLong(1)});
    // Searches the block from its start when given no cell, or onward from the cell found before.
    // The last argument is 1 only for the first kind of search.
    const auto search = [&](const Part& after) {
        CMacroValue found;
        CMacroArgSpec from;
        if (after) {
            from.SetObject(after.Get());
        } else {
            from.SetMissing();
        }
        vlk::testing::Invoke(*Range(u"R1C1:R3C4"), u"SEARCHTYPE", flag::kMethod,
                             {CMacroArgSpec().SetLong(4), CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(2), from,
                              CMacroArgSpec().SetBool(after ? 0 : 1)},
                             found);
        // A search that finds nothing gives no object, which becomes a null part the checks can
        // test.
        return kelto::IsObjectValue(found, 2) ? kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(found.GetObject()))
                                              : Part{};
    };
    // R2C1 comes earlier in the row but holds a plain number, so the search passes over it.
    const Part first = search({});
    ASSERT_TRUE(first);
    EXPECT_EQ(Long(*first, u"ROWNO"), 2);
    EXPECT_EQ(Long(*first, u"COLUMNNO"), 4);
    const Part second = search(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(Long(*second, u"ROWNO"), 3);
    // Nothing follows R3C2, and the search does not wrap round to R2C4.
    EXPECT_FALSE(search(second));
}

}  // namespace
}  // namespace kchart
