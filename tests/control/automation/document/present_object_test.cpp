// The presentation object (IPresent) of a document by member name, as a host calls it, with the
// caret in a ruled-line table read from an RTF file and in the text around it: the ruled-line
// pieces and status of the caret's cell, the command answer, the cell object of the caret, and
// the character and line objects, which answer for the caret at each call.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/textstore/text_attr_record.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/ruled_table_rtf.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/temp_folder.h"

namespace vlk::present_object_test {
namespace {

using automation_test::HostedDocument;
using Object = plat::ComPtr<kelto::CDispatchPart>;
using test::Long;
using test::Missing;

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

class PresentObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string rtf = automation_test::RuledTableRtf({{"a", "b", "c"}, {"d", "e", "f"}});
        std::ofstream(folder_.Path() / "table.rtf", std::ios::binary) << rtf;
        const std::u16string path = plat::Utf8ToUtf16((folder_.Path() / "table.rtf").string());
        kelto::CMacroValue loaded;
        Invoke(document_.document->DispatchPart(), u"Load", kMethod, {test::Text(path.c_str())}, loaded);
        ASSERT_EQ(loaded.ToLong(), 0);
        present_ = Child(document_.document->DispatchPart(), u"Present");
        ASSERT_NE(present_.Get(), nullptr);
    }

    static void Invoke(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                       std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
    }
    static Object Child(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue value;
        Invoke(object, name, kGet, {}, value);
        return Object(value.GetType() == kelto::macro_type::kObject ? static_cast<kelto::CDispatchPart*>(value.GetObject())
                                                                    : nullptr);
    }

    // The caret before a character of the body.
    void PlaceCaret(int32_t index) { ASSERT_EQ(GetEditRoot(document_.control)->GetCaret().MoveToCharIndexQuiet(index), 1); }
    // The text start of the cell {row, cell} of the table (four cells a row: the three and the
    // margin after them).
    int32_t CellText(int row, int cell) {
        CTextStore& body = document_.Body();
        CKeisenRowCells cells;
        EXPECT_EQ(cells.Load(body, 0, body.GetCount()), 1);
        const KeisenRowCell* found = cells.GetCell(row * 4 + cell);
        EXPECT_NE(found, nullptr);
        return found != nullptr ? found->TextStart : 0;
    }
    void PlaceInCell(int row, int cell) { PlaceCaret(CellText(row, cell)); }

    // The booleans of an array answer, in index order.
    static std::vector<bool> Booleans(const kelto::CMacroValue& value) {
        std::vector<bool> bits;
        if (value.GetArray() == nullptr) return bits;
        value.GetArray()->ForEach([&](const auto&, const kelto::CMacroValue& element) { bits.push_back(element.ToBool()); });
        return bits;
    }
    std::unique_ptr<kelto::CMacroValue> Answer(const char16_t* name, uint32_t flags,
                                               std::initializer_list<kelto::CMacroArgSpec> args = {}) {
        auto value = std::make_unique<kelto::CMacroValue>();
        Invoke(*present_, name, flags, args, *value);
        return value;
    }

    document_test::FixedDocumentEnvironment environment_;
    test_support::TempFolder folder_{"kelto-present"};
    HostedDocument document_;
    Object present_;
};

TEST_F(PresentObjectTest, TheDocumentKeepsOnePresentObject) {
    const Object again = Child(document_.document->DispatchPart(), u"Present");
    EXPECT_EQ(again.Get(), present_.Get());
}

// In a bordered cell the character cell has lines on both sides and above and below; Position
// 1-4 gives one pair of the eight bits, any other Position 0.
TEST_F(PresentObjectTest, HasKeisenPieceGivesTheLinesAroundTheCaretsCell) {
    PlaceInCell(0, 1);
    const std::vector<bool> bits = Booleans(*Answer(u"HasKeisenPiece", kMethod));
    ASSERT_EQ(bits.size(), 8u);
    uint32_t mask = 0;
    for (size_t bit = 0; bit < bits.size(); ++bit) mask |= bits[bit] ? 1u << bit : 0u;
    EXPECT_NE(mask, 0u) << "a bordered cell has lines";
    for (const int32_t pair : {1, 2, 3, 4}) {
        EXPECT_EQ(Answer(u"HasKeisenPiece", kMethod, {Long(pair)})->ToLong(),
                  static_cast<int32_t>((mask >> (2 * (pair - 1))) & 3))
            << pair;
    }
    for (const int32_t other : {0, 5, -1}) EXPECT_EQ(Answer(u"HasKeisenPiece", kMethod, {Long(other)})->ToLong(), 0) << other;

    const std::vector<bool> status = Booleans(*Answer(u"KeisenLineStatus", kGet));
    EXPECT_EQ(status, (std::vector<bool>{true, true, true, true})) << "verticals, tops and bottoms all bordered";
}

TEST_F(PresentObjectTest, TheRuledLineAnswersAreEmptyOutsideATable) {
    PlaceCaret(0);  // "before"
    for (const auto& [name, flags] : {std::pair{u"HasKeisenPiece", kMethod}, std::pair{u"KeisenLineStatus", kGet},
                                      std::pair{u"V7GetPieceOfKeisen", kMethod}}) {
        EXPECT_TRUE(kelto::IsEmptyValue(*Answer(name, flags))) << plat::Utf16ToUtf8(name);
    }
    EXPECT_TRUE(kelto::IsEmptyValue(*Answer(u"xvlGetDiagonalsInText", kMethod))) << "the text has no diagonals";
}

// The piece of a bordered cell: chamfers off, the line pieces with a line kind; every key the
// interface names is there.
TEST_F(PresentObjectTest, GetPieceOfKeisenNamesTheCornersAndEightPieces) {
    PlaceInCell(1, 1);
    const auto piece = Answer(u"V7GetPieceOfKeisen", kMethod);
    ASSERT_NE(piece->GetArray(), nullptr);
    const kelto::MacroArray& values = *piece->GetArray();
    for (const char16_t* corner : {u"全角上面取り", u"全角下面取り", u"半角上面取り", u"半角下面取り"}) {
        const kelto::CMacroValue* found = values.Find(std::u16string(corner));
        ASSERT_NE(found, nullptr) << plat::Utf16ToUtf8(corner);
        EXPECT_FALSE(found->ToBool());
    }
    int32_t linedPieces = 0;
    for (const char16_t* line : {u"全角上", u"全角下", u"半角上", u"半角下", u"通常左", u"通常右", u"行間左", u"行間右"}) {
        const kelto::CMacroValue* found = values.Find(std::u16string(line));
        ASSERT_TRUE(found != nullptr && found->GetArray() != nullptr) << plat::Utf16ToUtf8(line);
        const kelto::MacroArray& parts = *found->GetArray();
        ASSERT_NE(parts.Find(std::u16string(u"線種")), nullptr);
        ASSERT_NE(parts.Find(std::u16string(u"線色")), nullptr);
        ASSERT_NE(parts.Find(std::u16string(u"背景色")), nullptr);
        if (parts.Find(std::u16string(u"線種"))->ToLong() != 0) ++linedPieces;
    }
    EXPECT_GT(linedPieces, 0);
}

TEST_F(PresentObjectTest, IsExecutableAnswersCommand400Only) {
    PlaceInCell(0, 0);
    EXPECT_EQ(Answer(u"IsExecutable", kMethod, {test::Short(400)})->ToLong(), 0) << "on a table line";
    PlaceCaret(0);
    EXPECT_EQ(Answer(u"IsExecutable", kMethod, {test::Short(400)})->ToLong(), 2) << "a body line of text";
    EXPECT_TRUE(kelto::IsEmptyValue(*Answer(u"IsExecutable", kMethod, {test::Short(401)})));
}

// The cell object of the caret works on the one cell the caret stands in, whichever that is at
// the call; it is made once.
TEST_F(PresentObjectTest, TheCellObjectFollowsTheCaretsCell) {
    const Object cell = Child(*present_, u"KeisenCell");
    ASSERT_NE(cell.Get(), nullptr);
    EXPECT_EQ(Child(*present_, u"KeisenCell").Get(), cell.Get());
    EXPECT_EQ(Child(*cell, u"Parent").Get(), present_.Get());

    PlaceInCell(0, 1);
    kelto::CMacroValue none;
    Invoke(*cell, u"Bold", kPut, {Long(1)}, none);
    PlaceInCell(1, 2);
    Invoke(*cell, u"CharColor", kPut, {Long(0xFF)}, none);

    const auto record = [&](int row, int cell) {
        CTextAttrRecord attributes{};
        CTextStore& body = document_.Body();
        CKeisenRowCells cells;
        EXPECT_EQ(cells.Load(body, 0, body.GetCount()), 1);
        EXPECT_TRUE(body.GetCharAttr(cells.GetCell(row * 4 + cell)->ItemPos, attributes));
        return attributes;
    };
    constexpr uint32_t kBoldBits = 3u << CTextAttrRecord::kBoldShift;
    EXPECT_EQ(record(0, 1).Flags & kBoldBits, 1u << CTextAttrRecord::kBoldShift);
    EXPECT_EQ(record(0, 0).Flags & kBoldBits, 0u);
    EXPECT_EQ(record(1, 2).CharColor, 0xFFu);
    EXPECT_EQ(record(0, 1).CharColor, 0xFFFFFFFFu);

    PlaceInCell(0, 1);
    kelto::CMacroValue bold;
    Invoke(*cell, u"Bold", kGet, {Missing()}, bold);
    EXPECT_EQ(bold.ToLong(), 1);
    PlaceCaret(0);
    kelto::CMacroValue outside;
    Invoke(*cell, u"Bold", kGet, {Missing()}, outside);
    EXPECT_TRUE(kelto::IsEmptyValue(outside)) << "no cell at the caret";

    // A client that keeps the cell object after the presentation object went keeps a working
    // object without a parent.
    present_.Reset();
    document_.document.reset();
    EXPECT_EQ(Child(*cell, u"Parent").Get(), nullptr);
}

// Each read hands out a new object; each object reads the caret when it is asked.
TEST_F(PresentObjectTest, TheCharacterAndLineObjectsAnswerForTheCaretAtEachCall) {
    const Object character = Child(*present_, u"Character");
    const Object line = Child(*present_, u"Line");
    ASSERT_TRUE(character.Get() != nullptr && line.Get() != nullptr);
    EXPECT_NE(Child(*present_, u"Character").Get(), character.Get());
    EXPECT_NE(Child(*present_, u"Line").Get(), line.Get());

    const auto value = [&] {
        kelto::CMacroValue text;
        Invoke(*character, u"Value", kGet, {}, text);
        kelto::CMacroString holder;
        text.ToString(holder);
        return std::u16string(holder.View());
    };
    const auto keisenLine = [&] {
        kelto::CMacroValue answer;
        Invoke(*line, u"IsKeisenLine", kMethod, {}, answer);
        return answer.ToBool();
    };
    PlaceCaret(1);
    EXPECT_EQ(value(), u"e");
    EXPECT_FALSE(keisenLine());
    PlaceInCell(1, 0);
    EXPECT_EQ(value(), u"d");
    EXPECT_TRUE(keisenLine());
    kelto::CMacroValue comment;
    Invoke(*line, u"IsCommentLine", kMethod, {}, comment);
    EXPECT_FALSE(comment.ToBool());
}

TEST_F(PresentObjectTest, FrameMembersAreEmptyWithoutAFrameAtTheCaret) {
    PlaceCaret(0);
    for (const char16_t* name : {u"frame", u"LayoutBox", u"MergeField", u"OleObject"}) {
        EXPECT_TRUE(kelto::IsEmptyValue(*Answer(name, kGet))) << plat::Utf16ToUtf8(name);
    }
    EXPECT_GT(Answer(u"StageWidth", kGet)->ToDouble(), 0.0) << "the body box holds the caret's line";
}

}  // namespace
}  // namespace vlk::present_object_test
