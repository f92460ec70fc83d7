// The named ranges of calculation data files, through the data access and calculation converter
// libraries: listed in file order, a locked file only with its password, a range text tested.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/commands/calc_range_procedures.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

class CalcRangeTest : public ::testing::Test {
protected:
    std::u16string Write(const char* name, const std::string& text) {
        const std::filesystem::path path = folder.Path() / name;
        // Binary mode keeps the line ends exactly as given, so both CRLF and LF files are tested
        // on every platform. Writing the same name again replaces the earlier content.
        std::ofstream(path, std::ios::binary) << text;
        return plat::Utf8ToUtf16(path.string());
    }

    // Built anew with each test's fixture object, so file names need to be unique only within a
    // test.
    test_support::TempFolder folder{"calc-ranges"};
};

using NamedRanges = std::vector<std::pair<std::u16string, std::u16string>>;

TEST_F(CalcRangeTest, NamedRangesInFileOrderAndALockedFileOnlyWithItsPassword) {
    const std::u16string open = Write("open.kcl", "KELTOCALC\r\nrange=売上\tA1:C10\r\nnote\r\nrange=合計\tD11\r\n");
    // The note line between the ranges is passed over, and the cells come back without the
    // carriage return that ends their line.
    EXPECT_EQ(CalcNamedRanges(open, u""), (NamedRanges{{u"売上", u"A1:C10"}, {u"合計", u"D11"}}));
    // A file without a password opens with any.
    EXPECT_EQ(CalcNamedRanges(open, u"whatever").size(), 2u);

    const std::u16string locked = Write("locked.kcl", "KELTOCALC\npassword=鍵\nrange=表\tB2:B9\n");
    EXPECT_EQ(CalcNamedRanges(locked, u"鍵"), (NamedRanges{{u"表", u"B2:B9"}}));
    // The second wrong password begins with the right one, so matching only the start would not be
    // enough.
    for (const char16_t* wrong : {u"", u"鍵x"}) EXPECT_TRUE(CalcNamedRanges(locked, wrong).empty());

    const std::u16string none = Write("none.kcl", "KELTOCALC\n");
    EXPECT_TRUE(CalcNamedRanges(none, u"").empty());
    // One file is empty; the other has a well-formed range line under a different first line. Both
    // list nothing, so the heading decides before any range is read.
    for (const char* bad : {"", "CALC\nrange=a\tA1\n"}) EXPECT_TRUE(CalcNamedRanges(Write("bad.kcl", bad), u"").empty());
    EXPECT_TRUE(CalcNamedRanges(plat::Utf8ToUtf16((folder.Path() / "missing.kcl").string()), u"").empty());
}

TEST_F(CalcRangeTest, RangeTestAnswersAndTheCellsOfTheRange) {
    const std::u16string file = Write("check.kcl", "KELTOCALC\npassword=pw\nrange=売上\tA1:C10\n");
    struct Case {
        const char16_t* range;
        int32_t answer;
        int32_t cells;
    };
    // A1:C10 is 3 columns by 10 rows, so 30 cells, whichever corner comes first, in either letter
    // case, or through the range's name. IV is column 256 and 65536 the last row, so IV65536 is
    // one cell, while IW, column 257, and row 0 are out of range. A refused text answers -2 with 0
    // cells.
    const Case cases[] = {
        {u"A1:C10", 0, 30}, {u"c10:a1", 0, 30}, {u"売上", 0, 30}, {u"IV65536", 0, 1},
        {u"IW1", -2, 0},    {u"A0", -2, 0},     {u"A1:", -2, 0},  {u"", -2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckCalcRange(file, u"pw", c.range), std::make_pair(c.answer, c.cells)) << plat::Utf16ToUtf8(c.range);
    }
    // Without a password the locked file is opened and not unlocked: the test answers -1. A
    // wrong password does not unlock it.
    EXPECT_EQ(CheckCalcRange(file, u"", u"A1"), std::make_pair(-1, 0));
    // This answer differs from the -1 above, so a caller can tell a wrong password from none
    // given.
    EXPECT_EQ(CheckCalcRange(file, u"other", u"A1"), std::make_pair(kCalcFileNotOpened, 0));
}

TEST_F(CalcRangeTest, ProceduresAnswerArrays) {
    const std::u16string file = Write("proc.kcl", "KELTOCALC\nrange=売上\tA1:C10\n");
    kelto::CMacroArgs listArgs(2);
    SetTextValue(*listArgs.GetItemAt(0), file);
    SetTextValue(*listArgs.GetItemAt(1), u"");
    CMacroValue list;
    GetCalcRangeDataProcedure(listArgs, list);
    // The outer array counts its ranges from 1, but each entry holds its name at key 0 and its
    // cells at key 1.
    const CMacroValue* entry = list.GetArray()->Find(MacroArray::Key{1});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(TextOf(*entry->GetArray()->Find(MacroArray::Key{0})), u"売上");
    EXPECT_EQ(TextOf(*entry->GetArray()->Find(MacroArray::Key{1})), u"A1:C10");

    kelto::CMacroArgs checkArgs(3);
    SetTextValue(*checkArgs.GetItemAt(0), file + u"-missing");
    SetTextValue(*checkArgs.GetItemAt(1), u"");
    SetTextValue(*checkArgs.GetItemAt(2), u"A1");
    CMacroValue checked;
    CheckCalcRangeProcedure(checkArgs, checked);
    // The test's answer is at key 1 and the cell count at key 2; a file that cannot be opened
    // still gives both.
    EXPECT_EQ(checked.GetArray()->Find(MacroArray::Key{1})->ToLong(), kCalcFileNotOpened);
    EXPECT_EQ(checked.GetArray()->Find(MacroArray::Key{2})->ToLong(), 0);
}

}  // namespace
}  // namespace klib
