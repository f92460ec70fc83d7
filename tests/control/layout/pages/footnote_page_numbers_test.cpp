// Footnote numbers that follow the pagination: in numbering mode 0 the reference marks restart
// at 1 on each page the flow puts them on, and a reference that an edit moves to another page
// shows its new number once the pages are laid out again.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/footnote_document.h"

namespace vlk::testing {
namespace {

// Paragraph indices handed to PageNumbersPieces have to stay below this count; an index of 200 or
// more matches no paragraph and so adds no footnote.
constexpr int32_t kPageNumbersParagraphs = 200;
constexpr int32_t kPageNumbersSeparator = 400;

// Builds one piece for each paragraph, with a note text where its index is listed and an empty one
// elsewhere. The order of the list does not matter, and an index listed twice still gives one
// note, since the list is only searched.
std::vector<test_support::BodyPiece> PageNumbersPieces(const std::vector<int32_t>& notedParagraphs) {
    std::vector<test_support::BodyPiece> pieces;
    for (int32_t p = 0; p < kPageNumbersParagraphs; ++p) {
        std::u16string text;
        // The characters cycle through 40 consecutive code points, starting one further on in each
        // paragraph: paragraph 39 begins at offset 39 and goes on with offset 0. Neighbouring
        // paragraphs therefore differ, while 0 and 40 read the same.
        for (int32_t i = 0; i < 20; ++i) text.push_back(static_cast<char16_t>(u'亜' + (p + i) % 40));
        text.push_back(u'\n');
        const bool noted = std::find(notedParagraphs.begin(), notedParagraphs.end(), p) != notedParagraphs.end();
        pieces.push_back({text, noted ? u"脚注。" : u""});
    }
    return pieces;
}

class FootnotePageNumbersTest : public LineFlowFixture {
protected:
    struct Mark {
        int32_t page = -1;
        std::u16string shown;
    };
    // Each reference mark in text order: the page of its line and the result it shows.
    static std::vector<Mark> Marks(FlowDocument& document) {
        auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
        CTextFieldAccess fields(document.body, model);
        CALineTable& table = *document.MainTable();
        std::vector<Mark> marks;
        // The search leaves pos on the field it found, so the body of the loop can use it as the
        // mark's position. The step past it keeps the next search from finding the same mark
        // again.
        for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CFootnoteManager::kMarkKind) != 0; ++pos) {
            // A scan from the top finds the last line that starts at or before the mark. The bound
            // keeps the table's final entry from being chosen: with 10 entries the highest index
            // reached is 8.
            int32_t line = 0;
            while (line + 2 < table.LineCount() && table.GetLine(line + 1)->StartPos() <= pos) ++line;
            std::array<char16_t, 16> text{};
            const int32_t n = fields.GetParamText(pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
            // A negative length from GetParamText is taken as 0, so a mark without a readable
            // result compares as an empty string instead of turning into a huge size.
            marks.push_back({document.manager->FindPageOfLine(document.manager->GetMainArea(), line),
                             std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)))});
        }
        return marks;
    }
    // The numbers mode 0 gives marks on these pages: 1 at the first of each page.
    static std::vector<std::u16string> NumbersByPage(const std::vector<Mark>& marks) {
        // Expected numbers come from the pages actually measured, so the tests fix no page breaks.
        // The marks must be in text order, because each is compared with the one before: pages 0,
        // 0, 1, 2, 2 give *1, *2, *1, *1, *2. The number is written as a single digit, which holds
        // up to nine marks on a page.
        std::vector<std::u16string> numbers;
        int32_t number = 0;
        for (size_t i = 0; i < marks.size(); ++i) {
            number = i > 0 && marks[i].page == marks[i - 1].page ? number + 1 : 1;
            numbers.push_back(u"*" + std::u16string(1, static_cast<char16_t>(u'0' + number)));
        }
        return numbers;
    }
    static std::vector<std::u16string> Shown(const std::vector<Mark>& marks) {
        std::vector<std::u16string> shown;
        for (const Mark& mark : marks) shown.push_back(mark.shown);
        return shown;
    }
};

TEST_F(FootnotePageNumbersTest, MarksRestartOnEachPageAndFollowAnEditThatMovesThem) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, kPageNumbersSeparator));
    // Paragraphs 2 and 6 are close enough to share a page, which shows the count going on, while
    // 70, 150 and 160 lie far enough down to show it restarting. The assertions on the pages below
    // check that the layout really gave this spread.
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, PageNumbersPieces({2, 6, 70, 150, 160})));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    std::vector<Mark> marks = Marks(document);
    ASSERT_EQ(marks.size(), 5U);
    std::set<int32_t> pages;
    for (const Mark& mark : marks) pages.insert(mark.page);
    ASSERT_GE(pages.size(), 3U) << "the references stand on three pages or more";
    ASSERT_EQ(marks[0].page, marks[1].page);
    EXPECT_EQ(Shown(marks), NumbersByPage(marks));
    // Rules out numbers that run through the whole document, which the comparison by page would
    // also accept if the marks all stood on one page.
    EXPECT_NE(Shown(marks), (std::vector<std::u16string>{u"*1", u"*2", u"*3", u"*4", u"*5"}));

    // Paragraphs put before them move the references on: laid out again, every mark follows
    // its page.
    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    // The marks are collected anew because the insertion shifted their positions. The earlier list
    // holds copies of pages and strings, so it can still be compared.
    const std::vector<Mark> moved = Marks(document);
    ASSERT_EQ(moved.size(), 5U);
    // Had the first mark stayed on its page, numbers left over from the first layout might pass
    // the check that follows.
    EXPECT_NE(moved[0].page, marks[0].page);
    EXPECT_EQ(Shown(moved), NumbersByPage(moved));
}

TEST_F(FootnotePageNumbersTest, MarksLaidOutOnDemandShowTheirNumbersAtOnce) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, kPageNumbersSeparator));
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, PageNumbersPieces({2, 6, 70, 150, 160})));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    // Taken before the insertion, while the table still describes the old text.
    const int32_t lastLine = document.MainTable()->LineCount() - 1;
    // Paragraphs put before them, and the lines laid out again only through a request for the
    // last line: the marks follow their pages without a further pass.
    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    static_cast<void>(document.manager->EnsureLineLaidOut(*document.manager->GetMainArea(), lastLine + 60));
    const std::vector<Mark> moved = Marks(document);
    ASSERT_EQ(moved.size(), 5U);
    EXPECT_EQ(Shown(moved), NumbersByPage(moved));
}

TEST_F(FootnotePageNumbersTest, TheNumbersAtTheHeadOfTheFootnoteTextsFollowTheirMarks) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, kPageNumbersSeparator));
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, PageNumbersPieces({2, 6, 70, 150, 160})));
    auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    CFootnoteManager& footnotes = *model->GetFootnoteSettings(1);
    CTextStore* notes = nullptr;
    ASSERT_TRUE(model->GetTextStores()->FindStore(CDocTextStores::kFootnoteStoreId, notes));
    CTextFieldAccess noteFields(notes, model);
    // Each footnote's text begins with its number field, numbered as the insertion numbers it.
    std::vector<int16_t> ids;
    // A negative id ends the chain, and the size limit ends the loop as well.
    for (int16_t id = footnotes.GetFirst(); id >= 0 && ids.size() < 5; id = footnotes.GetNext(id)) ids.push_back(id);
    ASSERT_EQ(ids.size(), 5U);
    std::u16string text(static_cast<size_t>(notes->GetCount()), u'\0');
    ASSERT_EQ(notes->GetChars(0, notes->GetCount(), text.data()), notes->GetCount());
    // A text starts at 0 and after each carriage return. The store's last character is left out,
    // so a return that closes the final text opens no further start: "ab\rcd\r" gives 0 and 3.
    std::vector<int32_t> starts{0};
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && starts.size() < ids.size()) starts.push_back(static_cast<int32_t>(i + 1));
    }
    ASSERT_EQ(starts.size(), ids.size());
    // Working from the last text to the first keeps the remaining starts valid, since an insertion
    // shifts just what comes after it.
    for (size_t n = ids.size(); n-- > 0;) {
        const std::array<char16_t, 2> data{static_cast<char16_t>(ids[n]), 0};
        // The field begins with a bare asterisk, so a number seen later must come from an update
        // of its result.
        const char16_t shown = u'*';
        ASSERT_GT(noteFields.InsertField(starts[n], CFootnoteManager::kAreaKind,
                                         CTextFieldAccess::kShowsParamText | CTextFieldAccess::kComputedResult |
                                             CTextFieldAccess::kHasParams,
                                         0xFFFF, data.data(), 2, 0, CTextFieldAccess::kVisibleParam, 1, &shown, nullptr,
                                         nullptr),
                  0);
    }
    // Reads the store afresh at each call, so the same lambda serves before and after the layout.
    const auto areaNumbers = [&] {
        std::vector<std::u16string> shown;
        for (int32_t pos = 0; noteFields.FindFieldOfKind(pos, -1, CFootnoteManager::kAreaKind) != 0; ++pos) {
            // (the store's own field at the end of the texts belongs to no footnote)
            if (LinkIdOfField(noteFields, pos) < 0) continue;
            std::array<char16_t, 16> result{};
            const int32_t n = noteFields.GetParamText(pos, 0, result.data(), static_cast<int32_t>(result.size()), nullptr);
            shown.emplace_back(result.data(), static_cast<size_t>(std::max(n, 0)));
        }
        return shown;
    };
    // Both fields of each footnote show their number as the insertion gave it.
    CTextFieldAccess bodyFields(document.body, model);
    for (int32_t pos = 0; bodyFields.FindFieldOfKind(pos, -1, CFootnoteManager::kMarkKind) != 0; ++pos) {
        FieldResultReport report;
        static_cast<void>(bodyFields.UpdateFieldResult(pos, report));
    }
    for (int32_t pos = 0; noteFields.FindFieldOfKind(pos, -1, CFootnoteManager::kAreaKind) != 0; ++pos) {
        FieldResultReport report;
        static_cast<void>(noteFields.UpdateFieldResult(pos, report));
    }
    // This baseline runs from 1 to 5 regardless of pages, so the restarted numbers checked at the
    // end can only have been written by the layout.
    ASSERT_EQ(areaNumbers(), (std::vector<std::u16string>{u"*1", u"*2", u"*3", u"*4", u"*5"}));

    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const std::vector<Mark> marks = Marks(document);
    EXPECT_EQ(Shown(marks), NumbersByPage(marks));
    // Compares by index, which relies on the footnote texts standing in the same order as their
    // marks in the body.
    EXPECT_EQ(areaNumbers(), NumbersByPage(marks));
}

}  // namespace
}  // namespace vlk::testing
