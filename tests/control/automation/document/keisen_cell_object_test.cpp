// The ruled-line cell object (IKeisenCell) of a range by member name, as a host calls it, over a
// table read from an RTF file: where each attribute is stored, the uniform and mixed answers,
// the Modes, SetAttribute and CancelAttribute, the blanks an alignment removes, and a row with a
// damaged grid item that refuses every change.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "control/automation/document/range_object.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_attr_record.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/ruled_table_rtf.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/temp_folder.h"

namespace vlk::keisen_cell_object_test {
namespace {

using automation_test::HostedDocument;
using Object = plat::ComPtr<kelto::CDispatchPart>;
using test::Bool;
using test::Long;
using test::Missing;

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
constexpr uint32_t kItalicBits = 3u << CTextAttrRecord::kItalicShift;
constexpr uint32_t kBoldBits = 3u << CTextAttrRecord::kBoldShift;

// Two rows of three cells between two lines of text; the middle cell of the first row has blanks
// around its text.
std::string TableRtf() {
    return automation_test::RuledTableRtf({{"a", "\\u12288?b\\u12288?", "c"}, {"d", "e", "f"}});
}

class KeisenCellObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder_.Path() / "table.rtf", std::ios::binary) << TableRtf();
        const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "table.rtf").string());
        kelto::CMacroValue loaded;
        Invoke(document_.document->DispatchPart(), u"Load", kMethod, {test::Text(path.c_str())}, loaded);
        ASSERT_EQ(loaded.ToLong(), 0);
        ASSERT_EQ(Cells().size(), 8u) << "two rows of three cells and the margin after them";
    }

    static void Invoke(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                       std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
    }

    // The cells of the table in text order: four a row, the three of the table and the margin.
    std::vector<KeisenRowCell> Cells() {
        CTextStore& body = document_.Body();
        CKeisenRowCells row;
        EXPECT_EQ(row.Load(body, 0, body.GetCount()), 1);
        std::vector<KeisenRowCell> cells;
        for (int32_t i = 0; i < row.GetCount(); ++i) cells.push_back(*row.GetCell(i));
        return cells;
    }
    KeisenRowCell Cell(int row, int cell) { return Cells().at(static_cast<size_t>(row * 4 + cell)); }
    CTextAttrRecord Record(int row, int cell) {
        CTextAttrRecord record{};
        EXPECT_TRUE(document_.Body().GetCharAttr(Cell(row, cell).ItemPos, record));
        return record;
    }
    // The cell's text, its item left out.
    std::u16string CellText(int row, int cell) {
        const KeisenRowCell c = Cell(row, cell);
        std::u16string text;
        for (int32_t pos = c.TextStart; pos < c.TextEnd; ++pos) text += document_.Body().GetChar(pos);
        return text;
    }

    // The cell object of a range of characters over the texts of the first cell to the last, both
    // given as {row, cell}, the range ending behind the next cell's item; the range stays listed.
    Object CellObject(int firstRow, int firstCell, int lastRow, int lastCell) {
        CEditRange& list = GetEditRoot(document_.control)->GetRanges();
        const int32_t start = Cell(firstRow, firstCell).TextStart;
        const int32_t end = Cell(lastRow, lastCell + 1).TextStart;
        EXPECT_EQ(list.AddSpan(CTextPos::kBodyText, start, end, CRangeUnit::kTypeCharacters), 1);
        return ObjectOf(*list.GetItem(list.GetCount() - 1));
    }
    Object ObjectOf(const CRangeUnit& unit) {
        Object range(CRangeObject::FaceOf(document_.control, unit));
        kelto::CMacroValue value;
        Invoke(*range, u"KeisenCell", kGet, {}, value);
        ranges_.push_back(range);
        return Object(static_cast<kelto::CDispatchPart*>(value.GetObject()));
    }

    // A get's answer; none for Empty.
    static std::optional<int32_t> Get(kelto::CDispatchPart& cell, const char16_t* name,
                                      kelto::CMacroArgSpec mode = Missing()) {
        kelto::CMacroValue value;
        Invoke(cell, name, kGet, {mode}, value);
        if (kelto::IsEmptyValue(value)) return std::nullopt;
        return value.ToLong();
    }
    // Mode 2's answer: whether the cells do not all hold the same set value.
    static bool NotUniform(kelto::CDispatchPart& cell, const char16_t* name) {
        const std::optional<int32_t> answer = Get(cell, name, Long(2));
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(0) != 0;
    }
    static void Put(kelto::CDispatchPart& cell, const char16_t* name, int32_t value) {
        kelto::CMacroValue none;
        Invoke(cell, name, kPut, {Long(value)}, none);
    }
    static void PutWithMode(kelto::CDispatchPart& cell, const char16_t* name, int32_t mode, int32_t value) {
        kelto::CMacroValue none;
        Invoke(cell, name, kPut, {Long(mode), Long(value)}, none);
    }
    static bool Call(kelto::CDispatchPart& cell, const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> args) {
        kelto::CMacroValue result;
        Invoke(cell, name, kMethod, args, result);
        return result.ToLong() != 0;
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-keisen-cell"};
    HostedDocument document_;
    std::vector<Object> ranges_;
};

// Italic and bold are stored as two bits each: on is the lower bit alone, off both bits, unset
// neither. Setting 0 stores "off", which reads back as 0 and as a set value.
TEST_F(KeisenCellObjectTest, ItalicAndBoldStoreOnAndOffAsTheirTwoBits) {
    const Object cell = CellObject(0, 0, 0, 0);
    ASSERT_NE(cell.Get(), nullptr);
    EXPECT_TRUE(NotUniform(*cell, u"Bold")) << "no bold setting: not uniformly set";
    EXPECT_EQ(Get(*cell, u"Italic"), std::nullopt);

    Put(*cell, u"Italic", 0);
    EXPECT_EQ(Record(0, 0).Flags & kItalicBits, kItalicBits);
    EXPECT_NE(Record(0, 0).Flags & CTextAttrRecord::kNotBlank, 0u);
    EXPECT_EQ(Get(*cell, u"Italic"), 0);
    EXPECT_FALSE(NotUniform(*cell, u"Italic"));

    Put(*cell, u"Bold", 1);
    EXPECT_EQ(Record(0, 0).Flags & kBoldBits, 1u << CTextAttrRecord::kBoldShift);
    EXPECT_EQ(Get(*cell, u"Bold"), 1);
    EXPECT_FALSE(NotUniform(*cell, u"Bold"));

    // Mode 2 with a true value unsets; with a false value, and any other Mode, nothing changes.
    const CTextAttrRecord before = Record(0, 0);
    PutWithMode(*cell, u"Bold", 2, 0);
    PutWithMode(*cell, u"Bold", 3, 0);
    PutWithMode(*cell, u"Italic", 3, 1);
    EXPECT_TRUE(Record(0, 0) == before);
    EXPECT_EQ(Get(*cell, u"Bold", Long(3)), std::nullopt);
    PutWithMode(*cell, u"Bold", 2, 1);
    EXPECT_EQ(Record(0, 0).Flags & kBoldBits, 0u);
    EXPECT_EQ(Record(0, 0).Flags & kItalicBits, kItalicBits);
}

// Cells with two different character colours answer Empty, and True for Mode 2; the same colour
// over every cell answers the colour.
TEST_F(KeisenCellObjectTest, AMixedCharColorAnswersEmpty) {
    Put(*CellObject(0, 0, 0, 0), u"CharColor", 0xFF);
    Put(*CellObject(0, 1, 0, 1), u"CharColor", 0xFF00);
    EXPECT_EQ(Record(0, 0).CharColor, 0xFFu);
    EXPECT_EQ(Record(0, 1).CharColor, 0xFF00u);
    EXPECT_EQ(Record(0, 2).CharColor, 0xFFFFFFFFu) << "the next cell keeps its colour";

    const Object both = CellObject(0, 0, 0, 1);
    EXPECT_EQ(Get(*both, u"CharColor"), std::nullopt);
    EXPECT_TRUE(NotUniform(*both, u"CharColor"));

    Put(*both, u"CharColor", 0x123456);
    EXPECT_EQ(Get(*both, u"CharColor"), 0x123456);
    EXPECT_FALSE(NotUniform(*both, u"CharColor"));
    // A set value beside an unset one is mixed too.
    EXPECT_EQ(Get(*CellObject(0, 1, 0, 2), u"CharColor"), std::nullopt);
}

// SetAttribute takes its six values by position; only the given ones change. CancelAttribute
// unsets those whose argument is true. Each answers whether a cell changed.
TEST_F(KeisenCellObjectTest, SetAndCancelAttributeChangeOnlyTheGivenSlots) {
    const Object cells = CellObject(1, 0, 1, 2);
    const CTextAttrRecord before = Record(1, 1);
    EXPECT_TRUE(Call(*cells, u"SetAttribute", {Missing(), Missing(), Missing(), Missing(), Bool(true)}));
    CTextAttrRecord expected = before;
    expected.Flags |= (1u << CTextAttrRecord::kBoldShift) | CTextAttrRecord::kNotBlank;
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Record(1, c) == expected) << c;
    EXPECT_FALSE(Call(*cells, u"SetAttribute", {Missing(), Missing(), Missing(), Missing(), Bool(true)}))
        << "nothing left to change";

    EXPECT_TRUE(Call(*cells, u"SetAttribute", {Long(20), Long(0xFF), Long(0xFF00), Long(1), Missing(), Long(2)}));
    const CTextAttrRecord record = Record(1, 2);
    EXPECT_EQ(record.Pattern, 20);
    EXPECT_EQ(record.DecoColor, 0xFFu);
    EXPECT_EQ(record.CharColor, 0xFF00u);
    EXPECT_EQ(Cell(1, 2).Header.Align, 2);
    EXPECT_EQ(Get(*cells, u"Pattern"), 20);
    EXPECT_EQ(Get(*cells, u"Alignment"), 2);

    EXPECT_TRUE(Call(*cells, u"CancelAttribute", {Bool(true), Bool(false), Missing(), Missing(), Bool(true), Bool(true)}));
    EXPECT_EQ(Record(1, 0).Pattern, 255);
    EXPECT_EQ(Record(1, 0).DecoColor, 0xFFu) << "a false argument keeps its attribute";
    EXPECT_EQ(Record(1, 0).Flags & kBoldBits, 0u);
    EXPECT_EQ(Cell(1, 0).Header.Align, KeisenCellHeader::kUnsetAlign);
    EXPECT_EQ(Get(*cells, u"Bold"), std::nullopt);

    // Values a cell cannot hold change nothing.
    const std::u16string text = document_.BodyText();
    EXPECT_FALSE(Call(*cells, u"SetAttribute", {Long(300)}));
    EXPECT_FALSE(Call(*cells, u"SetAttribute", {Missing(), Missing(), Missing(), Missing(), Missing(), Long(9)}));
    EXPECT_EQ(Record(1, 0).Pattern, 255);
    EXPECT_EQ(document_.BodyText(), text);
}

// Setting the alignment removes the blanks at both ends of each cell's text.
TEST_F(KeisenCellObjectTest, AnAlignmentRemovesTheBlanksAroundTheCellTexts) {
    ASSERT_EQ(CellText(0, 1).substr(0, 3), u"\u3000b\u3000");
    const Object cells = CellObject(0, 0, 0, 2);
    Put(*cells, u"Alignment", 1);
    EXPECT_EQ(CellText(0, 1).substr(0, 1), u"b");
    EXPECT_EQ(CellText(0, 1).find(u'\u3000'), std::u16string::npos);
    EXPECT_EQ(CellText(0, 0).substr(0, 1), u"a");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Cell(0, c).Header.Align, 1) << c;
    EXPECT_EQ(Get(*cells, u"Alignment"), 1);
}

// A range outside every table finds no cell: Empty, True for Mode 2, and no change.
TEST_F(KeisenCellObjectTest, ARangeWithoutCellsAnswersEmptyAndChangesNothing) {
    CEditRange& list = GetEditRoot(document_.control)->GetRanges();
    ASSERT_EQ(list.AddSpan(CTextPos::kBodyText, 0, 3, CRangeUnit::kTypeCharacters), 1);
    const Object cell = ObjectOf(*list.GetItem(list.GetCount() - 1));
    ASSERT_NE(cell.Get(), nullptr);
    const std::u16string text = document_.BodyText();
    EXPECT_EQ(Get(*cell, u"Pattern"), std::nullopt);
    EXPECT_TRUE(NotUniform(*cell, u"Pattern"));
    EXPECT_FALSE(Call(*cell, u"SetAttribute", {Long(10)}));
    Put(*cell, u"Bold", 1);
    EXPECT_EQ(document_.BodyText(), text);
}

// A row whose grid item is damaged refuses every change over it: nothing in the text changes,
// not even in the sound row beside it, and the queries find nothing.
TEST_F(KeisenCellObjectTest, ADamagedGridItemRefusesTheChangeWhole) {
    const Object cells = CellObject(0, 0, 1, 2);
    CTextStore& body = document_.Body();
    CAttrBlock block(&body);
    // The second row's block follows the first row's end mark, which ends its margin's text.
    ASSERT_NE(block.Attach(Cell(0, 3).TextStart + 1), 0);
    const std::u16string shortItem(5, u'\x1');
    int32_t delta = 0;
    ASSERT_NE(block.SetValue(kLineGridItemKey, 5, shortItem.data(), delta), 0);

    const std::u16string text = document_.BodyText();
    std::vector<CTextAttrRecord> records(static_cast<size_t>(body.GetCount()));
    ASSERT_EQ(body.GetCharAttrs(0, body.GetCount(), records.data()), body.GetCount());
    EXPECT_FALSE(Call(*cells, u"SetAttribute", {Long(10), Long(1), Long(2), Long(1), Long(1), Long(1)}));
    Put(*cells, u"Alignment", 2);
    PutWithMode(*cells, u"Bold", 2, 1);
    EXPECT_EQ(Get(*cells, u"Pattern"), std::nullopt);
    EXPECT_EQ(document_.BodyText(), text);
    std::vector<CTextAttrRecord> after(records.size());
    ASSERT_EQ(body.GetCharAttrs(0, body.GetCount(), after.data()), body.GetCount());
    EXPECT_TRUE(after == records);
}

// A change is one undo step: Undo takes it back whole.
TEST_F(KeisenCellObjectTest, UndoTakesAChangeBack) {
    const CTextAttrRecord before = Record(0, 1);
    const std::u16string text = document_.BodyText();
    Put(*CellObject(0, 0, 0, 2), u"Alignment", 2);
    ASSERT_NE(document_.BodyText(), text);
    kelto::CMacroValue none;
    Invoke(document_.document->DispatchPart(), u"Undo", kMethod, {}, none);
    EXPECT_EQ(document_.BodyText(), text);
    EXPECT_TRUE(Record(0, 1) == before);
}

}  // namespace
}  // namespace vlk::keisen_cell_object_test
