// The table calculation members of IEdit by name, as a host calls them, over a table read from
// an RTF file: the cells the results go into, how they are written, the pointing way with its
// prompts and refusals, and the kept calculations.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/editing/table_calc_edit_text.h"
#include "control/editing/table_calc_highlight.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/keisen/table_calc.h"
#include "control/layout/line_row_rules.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_attr_record.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/textstore/items/item_test_text.h"
#include "tests/support/temp_folder.h"

namespace vlk::table_calculation_test {
namespace {

using automation_test::HostedDocument;
using test::Bool;
using test::Long;
using test::Missing;
using test::Text;

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

constexpr int32_t kNotInTable = 0x01011C88;
constexpr int32_t kNoKeptCalculation = 0x01011C89;
constexpr int32_t kBadArea = 0x01011C8A;

// A line of text, a table of four rows of three cells, a line of text. The first cell of the
// first row is bold; the third cells hold a dash, since the caret cannot stand in an empty cell.
constexpr std::string_view kCell =
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
using RowTexts = std::vector<std::string>;
const RowTexts kRows = {"{\\b 1}\\cell 2\\cell -\\cell", "3\\cell 4\\cell -\\cell", "10\\cell 20\\cell -\\cell",
                        "\\cell \\cell -\\cell"};
std::string TableRtf(const RowTexts& rows) {
    std::string row = "\\trowd\\trleft0";
    for (const char* x : {"2000", "4000", "6000"}) row.append(kCell).append("\\cellx").append(x);
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}\r\n\\pard before\\par\r\n";
    for (const std::string& cells : rows) rtf.append(row).append("\\pard\\intbl ").append(cells).append("\\row\r\n");
    return rtf + "\\pard after\\par\r\n}";
}

class TableCalculationMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder_.Path() / "table.rtf", std::ios::binary) << TableRtf(Rows());
        const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "table.rtf").string());
        ASSERT_EQ(Call(document_.document->DispatchPart(), u"Load", {Text(path.c_str())}), 0);
        edit_ = Object(u"Edit", editValue_);
        cursor_ = Object(u"Cursor", cursorValue_);
        ASSERT_NE(edit_, nullptr);
        ASSERT_NE(cursor_, nullptr);
    }

    // The texts of the table's rows in RTF: three cells each.
    virtual RowTexts Rows() const { return kRows; }

    static void Invoke(kelto::CDispatchPart& object, const char16_t* name,
                       std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result,
                       uint32_t flags = kMethod) {
        const auto frame = test::MakeFrame(arguments);
        object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
    }
    static int32_t Call(kelto::CDispatchPart& object, const char16_t* name,
                        std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        Invoke(object, name, arguments, result);
        return result.ToLong();
    }
    static int32_t Call(kelto::CDispatchPart& object, const char16_t* name,
                        std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        return Call(object, name, arguments, result);
    }
    // A member without a result.
    static void Run(kelto::CDispatchPart& object, const char16_t* name,
                    std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue none;
        Invoke(object, name, arguments, none);
    }
    // The object of a document property, held in value.
    kelto::CDispatchPart* Object(const char16_t* name, kelto::CMacroValue& value) {
        Invoke(document_.document->DispatchPart(), name, {}, value, kGet);
        return static_cast<kelto::CDispatchPart*>(value.GetObject());
    }
    kelto::CDispatchPart& Edit() { return *edit_; }

    // The caret to the start of a cell of the table (row -1: the line before it).
    void PutCaret(int row, int cell) {
        Call(*cursor_, u"JumpStart");
        if (row >= 0) Call(*cursor_, u"Down", {Long(row + 1)});
        Call(*cursor_, u"StartOfLine");
        if (cell > 0) Call(*cursor_, u"RightCell", {Long(cell)});
    }

    // SetCalculate with the format switches off: Expression, MathVec, MathLoop, Decimal (keep),
    // Space, MathInsert, Regulation, NumberType, InsertComma, CommaType, AddLoop.
    void SetCalculate(const char16_t* expression, int32_t down, int32_t repeat, bool keep, int32_t rounding = 0,
                      int32_t range = 1) {
        Run(Edit(), u"SetCalculate",
             {Text(expression), Long(down), Long(repeat), Bool(keep), Long(0), Long(0), Long(rounding), Long(0), Long(0),
              Long(0), Long(range)});
    }
    std::vector<std::u16string> CalculateMode(const char16_t* expression) {
        kelto::CMacroValue prompts;
        Invoke(Edit(), u"CalculateMode",
             {Text(expression), Bool(false), Long(0), Long(0), Long(0), Long(0), Long(0), Long(0)}, prompts);
        std::vector<std::u16string> texts;
        if (prompts.GetArray() == nullptr) return texts;
        prompts.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
            kelto::CMacroString text;
            element.ToString(text);
            texts.emplace_back(text.View());
        });
        return texts;
    }
    int32_t PointAt(int row, int cell) {
        PutCaret(row, cell);
        return Call(Edit(), u"CalculatePointing");
    }

    // The cells of the table in text order: four a row, the three of the table and the rest of
    // the line after its right edge.
    std::vector<KeisenRowCell> Cells() {
        CTextStore& body = document_.Body();
        CKeisenRowCells row;
        EXPECT_EQ(row.Load(body, 0, body.GetCount()), 1);
        std::vector<KeisenRowCell> cells;
        for (int32_t i = 0; i < row.GetCount(); ++i) cells.push_back(*row.GetCell(i));
        return cells;
    }
    // A cell's text up to the first control unit.
    std::u16string CellText(const KeisenRowCell& cell) {
        std::u16string text;
        for (int32_t pos = cell.TextStart; pos < cell.TextEnd; ++pos) {
            const char16_t unit = document_.Body().GetChar(pos);
            if (unit < 0x20) break;
            text += unit;
        }
        return text;
    }
    std::u16string CellText(int row, int cell) { return CellText(Cells().at(static_cast<size_t>(row * 4 + cell))); }
    std::vector<std::u16string> ResultColumn() {
        std::vector<std::u16string> texts;
        for (int row = 0; row < 4; ++row) texts.push_back(CellText(row, 2));
        return texts;
    }

    // The character of a cell of the table (its first unit) made a field over a listed range:
    // SetNumeralField (five places, no decimals) or SetCharacterField, neither from merge data.
    void MakeField(int row, int cell, const char16_t* member) {
        const KeisenRowCell target = Cells().at(static_cast<size_t>(row * 4 + cell));
        CEditRange& ranges = GetEditRoot(document_.control)->GetRanges();
        ranges.ReleaseAll();
        ASSERT_EQ(ranges.AddSpan(0, target.TextStart, target.TextStart + 1, CRangeUnit::kTypeCharacters), 1);
        kelto::CMacroValue rangesValue;
        kelto::CMacroValue itemValue;
        kelto::CDispatchPart* item = nullptr;
        if (kelto::CDispatchPart* list = Object(u"Ranges", rangesValue)) {
            Invoke(*list, u"Item", {test::Short(1)}, itemValue);
            item = static_cast<kelto::CDispatchPart*>(itemValue.GetObject());
        }
        ASSERT_NE(item, nullptr);
        kelto::CMacroValue done;
        if (std::u16string_view(member) == u"SetNumeralField") {
            Invoke(*item, member,
                   {Text(u"数"), test::Short(0), test::Short(1), Bool(false), test::Short(0), test::Short(1), test::Short(1),
                    Bool(false), test::Short(1), test::Short(1), Bool(false), test::Short(0), test::Short(1), test::Short(5),
                    test::Short(0)},
                   done);
        } else {
            Invoke(*item, member, {Text(u"名前"), test::Short(0), test::Short(1), Bool(false), test::Short(0)}, done);
        }
        ASSERT_TRUE(done.ToLong() != 0) << "field over cell " << row << ", " << cell;
        ranges.ReleaseAll();
    }
    // The kind of the field a cell of the table begins with; 0xFFFF when none.
    uint16_t FieldKindOfCell(int row, int cell) {
        CTextFieldAccess fields(&document_.Body(), nullptr);
        return fields.GetFieldKind(Cells().at(static_cast<size_t>(row * 4 + cell)).TextStart);
    }
    // The text a cell's field shows (its result, or its body for a character field).
    std::u16string FieldTextOfCell(int row, int cell) {
        CTextFieldAccess fields(&document_.Body(), nullptr);
        std::u16string text(32, u'\0');
        const int32_t n = fields.GetParamText(Cells().at(static_cast<size_t>(row * 4 + cell)).TextStart, 0, text.data(),
                                              static_cast<int32_t>(text.size()), nullptr);
        text.resize(static_cast<size_t>(std::max(n, 0)));
        return text;
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-table-calculation"};
    HostedDocument document_;
    kelto::CMacroValue editValue_;
    kelto::CMacroValue cursorValue_;
    kelto::CDispatchPart* edit_ = nullptr;
    kelto::CDispatchPart* cursor_ = nullptr;
};

using Column = std::vector<std::u16string>;

// Ａ＋Ｂ＝Ｚ across, repeated three times from the first row: each row's sum in its third cell,
// right-aligned, in plain characters whatever the caret's cell looks like.
TEST_F(TableCalculationMembersTest, SetCalculateFillsTheResultCellsOfThreeRows) {
    PutCaret(0, 0);
    SetCalculate(u"Ａ＋Ｂ＝Ｚ", 0, 3, false);
    EXPECT_EQ(ResultColumn(), (Column{u"3", u"7", u"30", u"-"}));
    const std::vector<KeisenRowCell> cells = Cells();
    for (int row = 0; row < 3; ++row) {
        const KeisenRowCell& result = cells[static_cast<size_t>(row * 4 + 2)];
        EXPECT_EQ(result.Header.Align, 2) << row;
        CTextAttrRecord record;
        document_.Body().GetCharAttr(result.TextStart, record);
        EXPECT_TRUE(record == CTextAttrRecord::Blank()) << row;
    }

    // A repeat count past the table's end reaches no last result row: nothing is written.
    SetCalculate(u"Ａ＊Ｂ＝Ｚ", 0, 65539, false);
    EXPECT_EQ(ResultColumn(), (Column{u"3", u"7", u"30", u"-"}));
}

// The quotients 1/2, 3/4 and 10/20 with no decimals under each rounding: a half goes up unless
// rounding down.
TEST_F(TableCalculationMembersTest, HalvesRoundAwayFromZero) {
    const struct {
        int32_t rounding;
        Column expected;
    } cases[] = {
        {0, {u"1", u"1", u"1", u"-"}}, {1, {u"1", u"1", u"1", u"-"}},
        {2, {u"0", u"0", u"0", u"-"}}, {3, {u"1", u"1", u"1", u"-"}},
    };
    for (const auto& c : cases) {
        PutCaret(0, 0);
        SetCalculate(u"Ａ／Ｂ＝Ｚ", 0, 3, false, c.rounding);
        EXPECT_EQ(ResultColumn(), c.expected) << c.rounding;
    }
}

TEST_F(TableCalculationMembersTest, PointingPromptsAndRefusesAResultAreaRunningBackwards) {
    EXPECT_EQ(CalculateMode(u"Ａ＋Ｂ＝Ｚ"), (Column{u"［Ａ］の位置を指定してください", u"［Ｂ］の位置を指定してください",
                                                  u"［Ｚ］の始点を指定してください", u"［Ｚ］の終点を指定してください"}));
    EXPECT_EQ(PointAt(1, 0), 0);
    EXPECT_EQ(PointAt(1, 1), 0);
    EXPECT_EQ(PointAt(1, 2), 0);
    EXPECT_EQ(PointAt(0, 2), kBadArea);
    EXPECT_EQ(PointAt(2, 2), 0);
    Run(Edit(), u"Calculate");
    EXPECT_EQ(ResultColumn(), (Column{u"-", u"7", u"30", u"-"}));
}

// A cell typed into between two points: the result goes into the result cell as the text is now.
TEST_F(TableCalculationMembersTest, PointingFollowsAnEditBetweenThePoints) {
    ASSERT_EQ(CalculateMode(u"Ａ＋Ｂ＝Ｚ").size(), 4u);
    EXPECT_EQ(PointAt(1, 0), 0);
    EXPECT_EQ(PointAt(1, 1), 0);
    EXPECT_EQ(Call(Edit(), u"Insert", {Text(u"5")}), 0);
    EXPECT_EQ(PointAt(1, 2), 0);
    EXPECT_EQ(PointAt(1, 2), 0);
    Run(Edit(), u"Calculate");
    EXPECT_EQ(Cells().size(), 16u);
    EXPECT_EQ(ResultColumn(), (Column{u"-", u"57", u"-", u"-"}));
}

// A sum pointed from its last cell back to its first adds the cells between the two.
TEST_F(TableCalculationMembersTest, ARangePointedBackwardsSumsItsCells) {
    ASSERT_EQ(CalculateMode(u"＃合計＝Ｚ").size(), 4u);
    EXPECT_EQ(PointAt(2, 1), 0);
    EXPECT_EQ(PointAt(2, 0), 0);
    EXPECT_EQ(PointAt(2, 2), 0);
    EXPECT_EQ(PointAt(2, 2), 0);
    Run(Edit(), u"Calculate");
    EXPECT_EQ(ResultColumn(), (Column{u"-", u"-", u"30", u"-"}));
}

TEST_F(TableCalculationMembersTest, KeptCalculationsAreCountedWhereTheyReach) {
    auto count = [&](int row, int cell, int32_t& number) {
        PutCaret(row, cell);
        kelto::CMacroValue variable;
        variable.SetLong(-1);
        kelto::CMacroValue result;
        const int32_t code = Call(Edit(), u"ReCalculateNumber", {kelto::CMacroArgSpec().SetValueRef(&variable)}, result);
        number = variable.ToLong();
        return code;
    };
    int32_t number = -1;
    EXPECT_EQ(count(-1, 0, number), kNotInTable);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(count(1, 1, number), kNoKeptCalculation);
    EXPECT_EQ(number, 0);

    PutCaret(0, 0);
    SetCalculate(u"Ａ＋Ｂ＝Ｚ", 0, 2, true);
    EXPECT_EQ(count(1, 1, number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(count(3, 0, number), kNoKeptCalculation);
    EXPECT_EQ(number, 0);
}

// Results go into the field a result cell begins with: a numeral field takes the sum as its value
// and shows it in its format, a character field gets it as its text; both stay fields. A column
// total down the result cells then reads the numeral field's value. In field mode the fields still
// take results.
TEST_F(TableCalculationMembersTest, ResultsGoIntoTheFieldsACellBeginsWith) {
    MakeField(0, 2, u"SetNumeralField");
    MakeField(1, 2, u"SetCharacterField");
    ASSERT_EQ(FieldKindOfCell(0, 2), 50);
    ASSERT_EQ(FieldKindOfCell(1, 2), 49);
    PutCaret(0, 0);
    SetCalculate(u"Ａ＋Ｂ＝Ｚ", 0, 3, false);
    EXPECT_EQ(FieldKindOfCell(0, 2), 50);
    EXPECT_EQ(FieldKindOfCell(1, 2), 49);
    EXPECT_EQ(FieldTextOfCell(0, 2), u"    3");  // five places, blank filled
    EXPECT_EQ(FieldTextOfCell(1, 2), u"7");
    EXPECT_EQ(ResultColumn(), (Column{u"", u"", u"30", u"-"}));

    PutCaret(0, 2);
    SetCalculate(u"＃合計＝Ｚ", 1, 1, false, 0, 3);
    EXPECT_EQ(CellText(3, 2), u"40");

    // In field mode only the fields take results: the first plain result cell ends the command.
    kelto::CMacroValue none;
    Invoke(document_.document->DispatchPart(), u"FieldMode", {test::Short(1)}, none, kPut);
    PutCaret(0, 0);
    SetCalculate(u"Ａ＊Ｂ＝Ｚ", 0, 3, false);
    EXPECT_EQ(FieldTextOfCell(0, 2), u"    2");
    EXPECT_EQ(FieldTextOfCell(1, 2), u"12");
    EXPECT_EQ(CellText(2, 2), u"30");
}

// A caret on no character (as the ruled-line cursor stands) counts from the item before it: here
// the first digit of "20", so the point is the second cell.
TEST_F(TableCalculationMembersTest, ACaretOnNoCharacterPointsAtTheCellOfTheItemBefore) {
    ASSERT_EQ(CalculateMode(u"Ａ＋Ｂ＝Ｚ").size(), 4u);
    EXPECT_EQ(PointAt(2, 0), 0);
    PutCaret(2, 1);
    CTextPos& caret = GetEditRoot(document_.control)->GetCaret().GetPosition();
    caret.Item += 1;
    caret.CharIndex = CTextPos::kUnknownIndex;
    EXPECT_EQ(Call(Edit(), u"CalculatePointing"), 0);
    EXPECT_EQ(PointAt(2, 2), 0);
    EXPECT_EQ(PointAt(2, 2), 0);
    Run(Edit(), u"Calculate");
    EXPECT_EQ(ResultColumn(), (Column{u"-", u"-", u"30", u"-"}));
}

// The pointing highlight covers the cell pointed at: one rectangle over its characters, which
// moves with the points to the next cell, goes off when the caret is outside the table and
// covers an empty cell's end mark (shown before the point is refused); the calculation takes it
// away.
TEST_F(TableCalculationMembersTest, ThePointingHighlightCoversTheCellPointedAt) {
    ASSERT_EQ(CalculateMode(u"Ａ＋Ｂ＝Ｚ").size(), 4u);
    CTableCalcHighlight* highlight = nullptr;
    auto shown = [&]() -> std::vector<CHighlightRect> {
        highlight = dynamic_cast<CTableCalcHighlight*>(CTableCalc::Instance().GetHighlight());
        return highlight != nullptr ? highlight->GetShown() : std::vector<CHighlightRect>{};
    };
    EXPECT_EQ(PointAt(2, 0), 0);
    ASSERT_EQ(shown().size(), 1u);
    const CALayoutRect first = shown()[0].Rect;
    EXPECT_GT(first.Width(), 0);
    EXPECT_EQ(PointAt(2, 1), 0);
    ASSERT_EQ(shown().size(), 1u);
    const CALayoutRect second = shown()[0].Rect;
    EXPECT_GE(second.Left, first.Right) << "the second cell lies right of the first";
    EXPECT_EQ(second.Top, first.Top);
    EXPECT_EQ(PointAt(-1, 0), CTableCalc::kNotInCell);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(PointAt(3, 0), CTableCalc::kNotInRow) << "the result starts in the operands' row";
    ASSERT_EQ(shown().size(), 1u) << "an empty cell";
    EXPECT_GT(shown()[0].Rect.Width(), 0);
    Run(Edit(), u"Calculate");
    EXPECT_EQ(CTableCalc::Instance().GetHighlight(), nullptr);
}

// An edit root that goes while the control lives (as after a load it cannot take) takes its
// pointing highlight along: the next calculation, through the control's new root, reaches
// nothing of the freed one.
TEST_F(TableCalculationMembersTest, AnEditRootThatGoesTakesItsPointingHighlightAlong) {
    ASSERT_EQ(CalculateMode(u"Ａ＋Ｂ＝Ｚ").size(), 4u);
    EXPECT_EQ(PointAt(2, 0), 0);
    ASSERT_NE(CTableCalc::Instance().GetHighlight(), nullptr);
    editValue_.Clear();
    cursorValue_.Clear();
    document_.control.SetEditRoot(nullptr);
    EXPECT_EQ(CTableCalc::Instance().GetHighlight(), nullptr);
    edit_ = Object(u"Edit", editValue_);
    cursor_ = Object(u"Cursor", cursorValue_);
    ASSERT_NE(edit_, nullptr);
    ASSERT_NE(cursor_, nullptr);
    ASSERT_EQ(CalculateMode(u"Ａ＋Ｂ＝Ｚ").size(), 4u);
    EXPECT_EQ(PointAt(2, 0), 0);
    EXPECT_EQ(PointAt(2, 1), 0);
    EXPECT_EQ(PointAt(2, 2), 0);
    EXPECT_EQ(PointAt(2, 2), 0);
    Run(Edit(), u"Calculate");
    EXPECT_EQ(ResultColumn(), (Column{u"-", u"-", u"30", u"-"}));
}

// The number of a cell leaves out the text of a parameter that is not shown, up to the end mark
// that closes it and with everything nested in it. The items are written straight into the first
// cell of the second row, before its "3".
TEST_F(TableCalculationMembersTest, TheTextOfParametersNotShownIsNoPartOfACellsNumber) {
    using item_test::FieldItem;
    using item_test::Param;
    const std::u16string field = FieldItem(5, 0x205);
    const struct {
        const char* name;
        std::u16string units;
        std::u16string expected;
    } cases[] = {
        {"a shown parameter", field + Param(0, 1, u"1"), u"13"},
        {"a parameter not shown", field + Param(0, 1, u"1") + Param(1, 0, u"5"), u"13"},
        {"a shown field nested in one not shown", field + Param(0, 0, u"5" + field + Param(0, 1, u"6") + u"7") + u"1",
         u"13"},
        {"one not shown nested in a shown field", field + Param(0, 1, u"1" + field + Param(0, 0, u"6") + u"2"), u"123"},
        {"a parameter not shown left open", field + item_test::ParamHeader(0, 0) + u"5", u""},
    };
    CTextStore& body = document_.Body();
    const int32_t start = Cells().at(4).TextStart;
    for (const auto& c : cases) {
        const auto n = static_cast<int32_t>(c.units.size());
        ASSERT_EQ(body.InsertChars(start, n, c.units.data()), n) << c.name;
        CTableCalcEditText text(*GetEditRoot(document_.control));
        EXPECT_EQ(text.ReadCellText(start).numberText, c.expected) << c.name;
        ASSERT_EQ(body.DeleteChars(start, n), n) << c.name;
    }
}

// A ruby over a number: its reading is a parameter that is not shown.
std::string Ruby(const std::string& base, const std::string& ruby) {
    return "{\\field{\\*\\fldinst EQ \\\\o\\\\ac(\\\\s\\\\up 5(" + ruby + ")," + base + ")}{\\fldrslt " + base + "}}";
}

class TableCalculationRubyTest : public TableCalculationMembersTest {
protected:
    RowTexts Rows() const override {
        return {Ruby("3", "5") + "\\cell 1\\cell -\\cell", Ruby("1", "5") + "0\\cell 2\\cell -\\cell",
                Ruby("2", "1-2") + "\\cell 3\\cell -\\cell", "7\\cell " + Ruby("8", "9") + "\\cell -\\cell"};
    }
};

TEST_F(TableCalculationRubyTest, TheRubyOfACellsNumberIsNoPartOfIt) {
    PutCaret(0, 0);
    SetCalculate(u"Ａ＋Ｂ＝Ｚ", 0, 4, false);
    EXPECT_EQ(ResultColumn(), (Column{u"4", u"12", u"5", u"15"}));
}

// Products of the first two cells of a row written into its narrow third cell: short, long, and
// short followed by many blanks.
class TableCalculationOverflowTest : public TableCalculationMembersTest {
protected:
    RowTexts Rows() const override {
        return {"1\\cell 2\\cell -\\cell", "123456\\cell 1000000\\cell -\\cell", "3\\cell 1\\cell -\\cell",
                "\\cell \\cell -\\cell"};
    }
    // Ａ＊Ｂ＝Ｚ over one row: the result in full-width digits grouped by full-width commas, or in
    // half-width digits, followed by the blanks.
    void MultiplyRow(int row, bool fullWidth, int32_t blanks) {
        PutCaret(row, 0);
        Run(Edit(), u"SetCalculate",
            {Text(u"Ａ＊Ｂ＝Ｚ"), Long(0), Long(1), Bool(false), Long(0), Long(blanks), Long(0), Long(fullWidth),
             Long(fullWidth), Long(fullWidth), Long(1)});
    }
};

// A result that fits is written; one whose digits overflow the cell leaves an empty evenly
// spaced run (kind 7) in its place; blanks that do not fit are dropped and the number stays. The
// watch is off after each write, and one the layout left set before does not take a result that
// fits back. Undo brings back the cell as it was.
TEST_F(TableCalculationOverflowTest, AResultItsCellCannotHoldIsTakenBack) {
    constexpr uint16_t kNoField = 0xFFFF;
    constexpr uint16_t kEvenlySpacedRun = 7;
    CellOverflowWatch() = {CACellOverflowWatch::kOverflowed, Cells().at(2).TextStart};
    MultiplyRow(0, true, 0);
    EXPECT_EQ(CellText(0, 2), u"２");
    EXPECT_EQ(FieldKindOfCell(0, 2), kNoField);
    EXPECT_EQ(CellOverflowWatch().State, CACellOverflowWatch::kOff);

    MultiplyRow(1, true, 0);
    EXPECT_EQ(FieldKindOfCell(1, 2), kEvenlySpacedRun);
    EXPECT_EQ(CellText(1, 2), u"");
    EXPECT_EQ(CellOverflowWatch().State, CACellOverflowWatch::kOff);
    EXPECT_EQ(Cells().size(), 16u) << "no row was made for the result";
    Call(document_.document->DispatchPart(), u"Undo");
    EXPECT_EQ(CellText(1, 2), u"-");
    EXPECT_EQ(FieldKindOfCell(1, 2), kNoField);

    constexpr int32_t kBlanks = 60;
    MultiplyRow(2, false, kBlanks);
    const std::u16string written = CellText(2, 2);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], u'3');
    EXPECT_LT(written.size(), static_cast<size_t>(kBlanks) + 1) << "blanks that do not fit go";
    EXPECT_EQ(written.find_first_not_of(u' ', 1), std::u16string::npos);
    EXPECT_EQ(FieldKindOfCell(2, 2), kNoField);
    EXPECT_EQ(CellOverflowWatch().State, CACellOverflowWatch::kOff);
}

}  // namespace
}  // namespace vlk::table_calculation_test
