// The table of contents: the entries gathered from the ranked paragraphs of the body text, the
// lines written for them as their ranks' formats ask, between the table's markers for the
// document's own entries, and the table taken out whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/contents_entries.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/rank_op.h"
#include "control/editing/style_para_cursor.h"
#include "control/fieldhandlers/contents_table_generator.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/fieldhandlers/variable_space_handler.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_field_access.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

// Gathers entries from the ranked paragraphs of a small body text, has the generator write them as
// a table at the caret, and checks the lines and, where it has markers, its removal. SetUp ranks
// two of the four lines, brings the caret back to the start and keeps the text in before_, against
// which inserted and deleted tables are compared. Entries collected from the body are written as
// the document's own table, between markers; entries made up in a test are written without them.
// The collector also serves as a probe for the rank a written line has.
class ContentsTableTest : public FieldTextFixture {
protected:
    // Lines: 0 "第一章" (rank 1), 1 "本文" (none), 2 "第一節" (rank 2), 3 "結び" (none).
    void SetUp() override {
        // The base fixture comes first, since the text, the caret and the control used below
        // belong to it.
        FieldTextFixture::SetUp();
        SetBodyText(u"第一章\n本文\n第一節\n結び");
        ASSERT_EQ(EditRoot().GetCaret().SetFunctionMode(1), 1);
        for (const auto& [line, rank] : {std::pair{0, 1}, std::pair{2, 2}}) {
            // The rank is given to the paragraph the caret is in, so the caret is moved to each
            // line first.
            ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, line, -1, -1, 0, 1), 1);
            ASSERT_EQ(CRankOp(Control()).SetRank(rank), 1) << line;
        }
        CaretToStart();
        before_ = BodyText();
    }
    void CaretToStart() { ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(0), 1); }
    // Formats that write the text and the number straight behind it.
    static ContentsLevelFormats PlainFormats() {
        ContentsLevelFormats formats{};
        // Set for every rank, so a test has to name only the formats in which it departs from
        // plain text and number.
        for (ContentsLevelFormat& format : formats) format.pageNumberPosition = 1;
        return formats;
    }
    int32_t MarkerKindOfLine(int32_t line) {
        // A new cursor for each call, so the kind is read from the text as it is now, after an
        // insertion or a deletion.
        CParaCursor cursor(State());
        EXPECT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
        return cursor.GetItemParagraphKind(line);
    }

    std::u16string before_;
};

TEST_F(ContentsTableTest, TheEntriesAreTheRankedParagraphsWithTextPageAndRank) {
    const std::vector<ContentsEntry> entries = CollectContentsEntries(EditRoot());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, u"第一章");
    EXPECT_EQ(entries[0].level, 1);
    EXPECT_EQ(entries[0].page, 1);
    EXPECT_EQ(entries[1].text, u"第一節") << "no line end in an entry's text";
    EXPECT_EQ(entries[1].level, 2);

    SetBodyText(u"本文だけ\n");
    // The new text has no ranked paragraph, so the collector answers an empty list and not an
    // error.
    EXPECT_TRUE(CollectContentsEntries(EditRoot()).empty());
}

// A view that shows one screen type with a draft mark word.
class ScreenSite final : public IEditViewSite {
public:
    int32_t ActiveTileScreenType() const override { return screen; }
    uint32_t ActiveTileDraftMarks() const override { return marks; }
    // -1 stands for a view without settings, in which comment lines make no entry whatever the
    // mark word says.
    int32_t screen = -1;
    uint32_t marks = 0;
};

TEST_F(ContentsTableTest, RankSevenMakesNoEntryAndACommentLineOneWhereTheViewCountsIt) {
    constexpr int32_t kSetCommentLineAtCaret = 110;
    ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, 1, -1, -1, 0, 1), 1);
    ASSERT_EQ(CRankOp(Control()).SetRank(7), 1);
    ASSERT_EQ(EditRoot().GetCaret().MoveTo(0, 2, -1, -1, 0, 1), 1);
    ASSERT_EQ(CStyleParaCursorEx(State()).SetParaAttrAtCaret(EditRoot().GetCaret(), kSetCommentLineAtCaret, {0, 1}), 1);
    ScreenSite view;
    EditRoot().SetViewSite(&view);
    struct Case {
        const char* what;
        int32_t screen;
        uint32_t marks;
        size_t entries;
    };
    for (const Case& c : {Case{"print view", 2, 0, 2}, Case{"print-image view", 1, 0x400, 1},
                          Case{"draft view showing comment lines", 0, 0x400, 2}, Case{"draft view", 0, 0x8, 1},
                          Case{"no view settings", -1, 0x400, 1}}) {
        view.screen = c.screen;
        view.marks = c.marks;
        const std::vector<ContentsEntry> entries = CollectContentsEntries(EditRoot());
        ASSERT_EQ(entries.size(), c.entries) << c.what;
        EXPECT_EQ(entries[0].text, u"第一章") << c.what;
    }
    EditRoot().SetViewSite(nullptr);
}

TEST_F(ContentsTableTest, PageNumbersInHalfOrFullWidthDigits) {
    EXPECT_EQ(CContentsTableGenerator::PageNumberText(12, false), u"12");
    // Each digit is widened, the zero in the middle included.
    EXPECT_EQ(CContentsTableGenerator::PageNumberText(309, true), u"３０９");
}

TEST_F(ContentsTableTest, TheOwnTableGoesBetweenItsMarkersAndComesOutWhole) {
    CContentsTableGenerator generator(EditRoot());
    // Starts at -1, so the 0 checked below must have been written by the call.
    int32_t result = -1;
    ASSERT_EQ(generator.InsertTable(CollectContentsEntries(EditRoot()), PlainFormats(), true, result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(generator.HasTable());
    EXPECT_NE(Control().GetDocumentStateFlags() & contents_table::kMarkKinds.stateBit, 0u);
    EXPECT_EQ(MarkerKindOfLine(0), contents_table::kMarkKinds.start);
    EXPECT_EQ(MarkerKindOfLine(3), contents_table::kMarkKinds.end);
    EXPECT_NE(BodyText().find(u"\n第一章1\n第一節1\n"), std::u16string::npos);
    // Gathering again must not pick up the table itself, or each renewed table would list the
    // lines of the last one.
    EXPECT_EQ(CollectContentsEntries(EditRoot()).size(), 2u) << "the table's lines carry no rank";
    EXPECT_EQ(EditRoot().GetCaret().GetParaIndex(), 1) << "the caret on the table's first line";

    ASSERT_EQ(generator.DeleteTable(), 1);
    // Both markers and their line ends have to go along with the entries for the text to match
    // again.
    EXPECT_EQ(BodyText(), before_);
    EXPECT_FALSE(generator.HasTable());
    EXPECT_EQ(Control().GetDocumentStateFlags() & contents_table::kMarkKinds.stateBit, 0u);
}

TEST_F(ContentsTableTest, EachRankWritesItsLineAsItsFormatAsks) {
    ContentsLevelFormats formats = PlainFormats();
    formats[0].pageNumberPosition = ContentsLevelFormat::kNoPageNumber;
    // Rank n is written with formats[n - 1], so this hides the rank 2 entry.
    formats[1].displayContent = false;
    // One entry for each outcome: rank 1 without its number, rank 2 hidden, rank 3 with its page
    // 12 in full-width digits, and rank 7, for which there is no format.
    const std::vector<ContentsEntry> entries = {{u"甲", 3, 1}, {u"乙", 4, 2}, {u"丙", 12, 3}, {u"丁", 5, 7}};
    formats[2].pageNumberSize = ContentsLevelFormat::kFullWidthNumber;
    CContentsTableGenerator generator(EditRoot());
    int32_t result = -1;
    ASSERT_EQ(generator.InsertTable(entries, formats, false, result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(BodyText(), u"甲\n丙１２\n" + before_) << "a hidden rank and a rank past 6 write nothing";
    EXPECT_FALSE(generator.HasTable()) << "entries the host gathered stand without markers";
}

TEST_F(ContentsTableTest, AGapOfTheRightSpaceAndALeaderGoBeforeThePageNumber) {
    // A point marked for a variable space on another line does not size the table's gap.
    ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(5), 1);
    kelto::CMacroArgs none(0);
    kelto::CMacroValue marked;
    EditRoot().PointForVariableSpace(none, marked);
    ASSERT_EQ(marked.ToLong(), 0);
    // Moves the caret away from the marked point, so the table is written at the start and the
    // point stays behind on another line.
    CaretToStart();

    // Starts from the default formats, not from PlainFormats, whose position puts the number
    // straight behind the text and would leave no gap.
    ContentsLevelFormats formats{};
    formats[0].rightSpace = 250;
    formats[0].leaderKind = 3;
    CContentsTableGenerator generator(EditRoot());
    int32_t result = -1;
    ASSERT_EQ(generator.InsertTable({{u"甲", 7, 1}}, formats, false, result), 1);
    // The entry's text is one character at 0, so the gap's field begins at 1; its width is the
    // right space of the format.
    EXPECT_EQ(CVariableSpaceHandler(EditRoot(), At(1)).GetWidthAt(At(1)), 250);
    CParaCursor cursor(State());
    // The cursor has to be on the paragraph before its field access can be asked about the codes
    // in it.
    ASSERT_GE(cursor.SeekCharIndex(1), 0);
    CTextFieldAccess& fields = *FieldsOf(cursor);
    EXPECT_EQ(fields.GetFieldKind(1), CVariableSpaceHandler::kFieldKind);
    // The leader begins where the code of the gap's field ends, so its index follows from that
    // length.
    const int32_t leader = 1 + fields.GetFieldCodeLength(1);
    EXPECT_EQ(fields.GetFieldKind(leader), CLeaderHandler::kFieldKind);
    const std::u16string text = BodyText();
    EXPECT_EQ(text.substr(static_cast<size_t>(leader + fields.GetFieldCodeLength(leader)), 2), u"7\n");
}

TEST_F(ContentsTableTest, ALineTakesItsRanksParagraphStyle) {
    // A paragraph style that gives its paragraphs rank 3, so the styled line shows as an entry.
    CTextLayoutStyle record{};
    // The record is brought to its reset state first, so the style differs from it only in the
    // fields set below.
    ResetTextLayoutStyle(record);
    record.Kind = CTextLayoutStyle::kListedStyle;
    record.RankLevel = 3;
    ASSERT_EQ(GetDocumentModel(Control())->GetStyleSheet()->AddTextStyle(record, u"目次行", nullptr,
                                                                          CLayoutStyleSheet::kAnyStyleId),
              0);
    ContentsLevelFormats formats = PlainFormats();
    formats[0].paragraphStyle = u"目次行";
    // No style of this name was added to the sheet; the table must still be written, with result
    // 1.
    formats[1].paragraphStyle = u"無い様式";
    CContentsTableGenerator generator(EditRoot());
    int32_t result = -1;
    ASSERT_EQ(generator.InsertTable({{u"甲", 3, 1}, {u"乙", 4, 2}}, formats, false, result), 1);
    // A style the sheet lacks leaves its line as it is.
    const std::vector<ContentsEntry> entries = CollectContentsEntries(EditRoot());
    // The styled line of the table and the two ranked paragraphs of the body make three; the line
    // for 乙 got no rank and is not among them.
    ASSERT_EQ(entries.size(), 3u);
    // The page number is part of the written line, so it shows up in the text of the entry
    // gathered from it.
    EXPECT_EQ(entries[0].text, u"甲3");
    EXPECT_EQ(entries[0].level, 3);
    EXPECT_EQ(entries[1].text, u"第一章");
}

TEST_F(ContentsTableTest, NoEntriesOrAPlaceOutsideTheBodyWriteNothing) {
    CTextPos elsewhere = At(0);
    // Only the text id differs from a place in the body, so it alone brings the answer kNotInBody.
    elsewhere.TextId = 5;
    EXPECT_EQ(CTableGenerator::TestAt(EditRoot(), elsewhere), CTableGenerator::kNotInBody);
    EXPECT_EQ(CTableGenerator::TestAt(EditRoot(), EditRoot().GetCaret().GetPosition()), 0);

    CContentsTableGenerator generator(EditRoot());
    int32_t result = -1;
    EXPECT_EQ(generator.InsertTable({}, PlainFormats(), true, result), 0);
    // The return value only says that nothing was written; the reason is in the result argument.
    EXPECT_EQ(result, contents_table::kNoEntries);
    EXPECT_EQ(BodyText(), before_);
    EXPECT_FALSE(generator.HasTable());
    EXPECT_EQ(generator.DeleteTable(), 1) << "no table is nothing to do";
    EXPECT_EQ(BodyText(), before_);
}

}  // namespace
}  // namespace vlk::testing
