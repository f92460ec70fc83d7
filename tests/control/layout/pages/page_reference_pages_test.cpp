// Page references that follow the pagination: a reference shows the page its anchor is laid out
// on, again after an edit moves the anchor to another page, and right after a line is laid out
// on demand, outside a full pass; an anchor in a footnote's or a frame's text follows the page its
// footnote or frame box stands on, as an index entry's field there does.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/footnote_document.h"

namespace vlk::testing {
namespace {

constexpr int32_t kParagraphs = 200;
constexpr int32_t kAnchorParagraph = 120;

class PageReferencePagesTest : public LineFlowFixture {
protected:
    static CDocumentModel& Model(FlowDocument& document) {
        return *static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    }
    // Paragraphs with an anchor at the start of one of them (unless the caller places it, with
    // the link id in `linkId`) and its reference at the end of the first; the reference shows the
    // page the link was made with (the first).
    static void AddTextWithReference(FlowDocument& document, char16_t* linkId = nullptr) {
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(kParagraphs, 20)));
        CPageRefManager& references = *Model(document).GetPageReferSettings(0);
        const int16_t id = references.NewLinkId();
        ASSERT_EQ(references.AddLink(id, 0), 1);
        CTextFieldAccess fields(document.body, &Model(document));
        const auto data = static_cast<char16_t>(id);
        if (linkId != nullptr) {
            *linkId = data;
        } else {
            ASSERT_GT(fields.InsertFieldItem(kAnchorParagraph * 21, CPageRefManager::kAnchorKind, 0, 0, &data, 1, nullptr),
                      0);
        }
        InsertReference(document, fields, 20, data);
        ASSERT_EQ(Shown(document), u"P.1参照");
    }
    // A reference field of the link at `at`, showing its result.
    static void InsertReference(FlowDocument& document, CTextFieldAccess& fields, int32_t at, char16_t link) {
        const std::u16string shown = u"?";
        ASSERT_GT(fields.InsertField(at, CPageRefManager::kReferenceKind,
                                     CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &link, 1,
                                     0, CTextFieldAccess::kVisibleParam, 1, shown.data(), nullptr, nullptr),
                  0);
        FieldResultReport report;
        static_cast<void>(fields.UpdateFieldResult(at, report));
    }
    // The result the reference shows (the first of the text, the body's by default).
    static std::u16string Shown(FlowDocument& document, CTextStore* store = nullptr) {
        CTextFieldAccess fields(store != nullptr ? store : document.body, &Model(document));
        int32_t pos = 0;
        if (fields.FindFieldOfKind(pos, -1, CPageRefManager::kReferenceKind) == 0) return u"(none)";
        std::array<char16_t, 32> text{};
        const int32_t n = fields.GetParamText(pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
        return std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)));
    }
    // The line that holds the anchor, and the page that shows it as the pagination left it.
    static int32_t AnchorLine(FlowDocument& document) {
        CTextFieldAccess fields(document.body, &Model(document));
        int32_t pos = 0;
        if (fields.FindFieldOfKind(pos, -1, CPageRefManager::kAnchorKind) == 0) return -1;
        CALineTable& table = *document.MainTable();
        int32_t line = 0;
        while (line + 2 < table.LineCount() && table.GetLine(line + 1)->StartPos() <= pos) ++line;
        return line;
    }
    static std::u16string PageText(int32_t page) {
        std::u16string digits;
        for (int32_t n = page + 1; n > 0; n /= 10) digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        return u"P." + digits + u"参照";
    }
};

TEST_F(PageReferencePagesTest, TheReferenceShowsThePageOfItsAnchorAndFollowsItWhenItMoves) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    AddTextWithReference(document);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t page = document.manager->FindPageOfLine(document.manager->GetMainArea(), AnchorLine(document));
    ASSERT_GE(page, 1) << "the anchor stands after the first page";
    EXPECT_EQ(Shown(document), PageText(page));

    // Paragraphs put before it move the anchor on; the reference follows.
    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    // The results follow the layout: they leave the document as saved.
    document.control.ClearModified();
    const uint32_t stateBefore = document.control.GetDocumentStateFlags();
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(document.control.GetDocumentStateFlags(), stateBefore);
    EXPECT_FALSE(document.control.IsModified());
    const int32_t moved = document.manager->FindPageOfLine(document.manager->GetMainArea(), AnchorLine(document));
    ASSERT_GT(moved, page);
    EXPECT_EQ(Shown(document), PageText(moved));
}

TEST_F(PageReferencePagesTest, ALineLaidOutOnDemandShowsItsAnchorsPageAtOnce) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    AddTextWithReference(document);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t page = document.manager->FindPageOfLine(document.manager->GetMainArea(), AnchorLine(document));
    const int32_t lastLine = document.MainTable()->LineCount() - 1;

    // Paragraphs put before it, and the lines laid out again only through a request for the last
    // line: the reference shows the anchor's new page without a further pass.
    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    static_cast<void>(document.manager->EnsureLineLaidOut(*document.manager->GetMainArea(), lastLine + 60));
    const int32_t moved = document.manager->FindPageOfLine(document.manager->GetMainArea(), AnchorLine(document));
    ASSERT_GT(moved, page);
    EXPECT_EQ(Shown(document), PageText(moved));
}

// An anchor in a footnote's text stands on the page of the footnote's reference: the reference
// to it shows that page after the pagination, and follows it when an edit moves the footnote.
TEST_F(PageReferencePagesTest, AnAnchorInAFootnotesTextShowsTheFootnotesPage) {
    constexpr int32_t kNotedParagraph = 150;
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, 400));
    std::vector<test_support::BodyPiece> pieces;
    for (int32_t p = 0; p < kParagraphs; ++p) {
        pieces.push_back({JapaneseParagraphs(1, 20), p == kNotedParagraph ? u"脚注。" : u""});
    }
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, pieces));
    CDocumentModel& model = Model(document);
    CPageRefManager& references = *model.GetPageReferSettings(0);
    const int16_t id = references.NewLinkId();
    ASSERT_EQ(references.AddLink(id, 0), 1);
    CTextStore* notes = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kFootnoteStoreId, notes));
    const auto data = static_cast<char16_t>(id);
    // The footnote's entry: its number field, its text with the anchor before the text's end.
    CTextFieldAccess fields(document.body, &model);
    int32_t markPos = 0;
    ASSERT_NE(fields.FindFieldOfKind(markPos, -1, CFootnoteManager::kMarkKind), 0);
    const auto footnote = static_cast<char16_t>(LinkIdOfField(fields, markPos));
    CTextFieldAccess noteFields(notes, &model);
    ASSERT_GT(noteFields.InsertFieldItem(3, CPageRefManager::kAnchorKind, 0, 0, &data, 1, nullptr), 0);
    ASSERT_GT(noteFields.InsertFieldItem(0, CFootnoteManager::kAreaKind, 0, 0, &footnote, 1, nullptr), 0);
    InsertReference(document, fields, 20, data);
    ASSERT_EQ(Shown(document), u"P.1参照");

    // The page of the footnote's reference mark.
    const auto markPage = [&] {
        int32_t pos = 0;
        EXPECT_NE(fields.FindFieldOfKind(pos, -1, CFootnoteManager::kMarkKind), 0);
        CALineTable& table = *document.MainTable();
        int32_t line = 0;
        while (line + 2 < table.LineCount() && table.GetLine(line + 1)->StartPos() <= pos) ++line;
        return document.manager->FindPageOfLine(document.manager->GetMainArea(), line);
    };
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t page = markPage();
    ASSERT_GE(page, 1) << "the footnote stands after the first page";
    EXPECT_EQ(Shown(document), PageText(page));

    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t moved = markPage();
    ASSERT_GT(moved, page);
    EXPECT_EQ(Shown(document), PageText(moved));
}

// Layout boxes anchored in the body, the reference's anchor in their text.
class FrameAnchorPagesTest : public PageReferencePagesTest {
protected:
    static constexpr uint16_t kFrameAnchorKind = 48;

    void SetUp() override {
        ASSERT_TRUE(document.Ready());
        AddTextWithReference(document, &id);
    }
    CDocumentModel& model() { return Model(document); }
    // A text store holding the text with the reference's anchor at `anchorAt`; its id.
    uint16_t NewBoxText(const std::u16string& text, int32_t anchorAt) {
        uint16_t store = 0;
        CTextStore* boxText = nullptr;
        EXPECT_TRUE(model().GetTextStores()->CreateStore(0, store, boxText));
        if (boxText == nullptr) return store;
        EXPECT_EQ(boxText->InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        CTextFieldAccess boxFields(boxText, &model());
        EXPECT_GT(boxFields.InsertFieldItem(anchorAt, CPageRefManager::kAnchorKind, 0, 0, &id, 1, nullptr), 0);
        return store;
    }
    // A box showing the store that moves with the line of its anchor, put at the start of the
    // body's paragraph (of those before any other anchor); its index.
    int32_t AnchorBox(uint16_t store, int32_t paragraph) {
        CDocFrameTable& frames = *model().GetFrameTable();
        const int32_t frame = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
        EXPECT_GE(frame, 0);
        frames.SetType(frame, 1);
        frames.SetSize(frame, 6000, 3000);
        CTextFieldAccess fields(document.body, &model());
        // The reference stands in the first paragraph: the later ones start after it.
        int32_t reference = 0;
        EXPECT_NE(fields.FindFieldOfKind(reference, -1, CPageRefManager::kReferenceKind), 0);
        const int32_t at = 21 * paragraph + fields.SkipFieldAndParams(reference) - reference;
        const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
        EXPECT_GT(fields.InsertField(at, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                                     number.data(), nullptr, nullptr),
                  0);
        return frame;
    }
    void LayOutAgain() {
        ASSERT_EQ(document.manager->ResetLayout(0), 1);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
    }

    FlowDocument document;
    char16_t id = 0;
};

// An anchor in the text of a layout box stands on the page of the box: the reference to it shows
// that page after the pagination, and follows the box when an edit moves it to another page.
TEST_F(FrameAnchorPagesTest, AnAnchorInABoxsTextShowsThePageOfTheBox) {
    const int32_t frame = AnchorBox(NewBoxText(u"枠の中の文章。", 4), kAnchorParagraph);
    LayOutAgain();
    const int32_t page = document.manager->GetFramePage(frame);
    ASSERT_GE(page, 1) << "the box stands after the first page";
    EXPECT_EQ(Shown(document), PageText(page));

    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    LayOutAgain();
    const int32_t moved = document.manager->GetFramePage(frame);
    ASSERT_GT(moved, page);
    EXPECT_EQ(Shown(document), PageText(moved));
}

// The boxes of a chain share one text: an anchor in the lines the second box shows stands on
// that box's page, not on the first box's.
TEST_F(FrameAnchorPagesTest, AnAnchorInAChainsTextShowsThePageOfTheBoxThatShowsIt) {
    const std::u16string text = JapaneseParagraphs(2, 40);
    const uint16_t store = NewBoxText(text, static_cast<int32_t>(text.size()) - 3);
    // The later anchor first: the places of the paragraphs before it stay.
    const int32_t second = AnchorBox(store, kAnchorParagraph);
    const int32_t first = AnchorBox(store, 2);
    ASSERT_EQ(model().GetFrameTable()->LinkFrames(first, second), 1);
    LayOutAgain();
    ASSERT_EQ(document.manager->GetFramePage(first), 0);
    const int32_t page = document.manager->GetFramePage(second);
    ASSERT_GE(page, 1);
    const CALayoutObject* box = document.manager->FindFrameObject(second);
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->GetFirstLine(), 0) << "the second box shows the text's end";
    EXPECT_EQ(Shown(document), PageText(page));
}

// Text past the last box of a chain is shown by no box: an anchor there stands on the page of the
// chain's last box.
TEST_F(FrameAnchorPagesTest, AnAnchorInAChainsOverflowShowsThePageOfItsLastBox) {
    const std::u16string text = JapaneseParagraphs(30, 40);
    const uint16_t store = NewBoxText(text, static_cast<int32_t>(text.size()) - 3);
    const int32_t second = AnchorBox(store, kAnchorParagraph);
    const int32_t first = AnchorBox(store, 2);
    ASSERT_EQ(model().GetFrameTable()->LinkFrames(first, second), 1);
    LayOutAgain();
    const int32_t page = document.manager->GetFramePage(second);
    ASSERT_GE(page, 1);
    const CALayoutObject* box = document.manager->FindFrameObject(second);
    ASSERT_NE(box, nullptr);
    const CALayoutLine* after = box->GetAreaLayout()->Table().GetLine(box->GetLastLine() + 1);
    ASSERT_TRUE(after != nullptr && after->StartPos() > 0 && after->StartPos() < static_cast<int32_t>(text.size()) - 3)
        << "the text runs on past the last box";
    EXPECT_EQ(Shown(document), PageText(page));
}

// A reference in a box's text to an anchor in the body shows the anchor's page, and follows it
// when an edit moves it, leaving the document as saved.
TEST_F(FrameAnchorPagesTest, AReferenceInABoxsTextFollowsItsAnchor) {
    CPageRefManager& references = *model().GetPageReferSettings(0);
    const int16_t link = references.NewLinkId();
    ASSERT_EQ(references.AddLink(link, 0), 1);
    const auto data = static_cast<char16_t>(link);
    CTextFieldAccess fields(document.body, &model());
    ASSERT_GT(fields.InsertFieldItem(kAnchorParagraph * 21 + 30, CPageRefManager::kAnchorKind, 0, 0, &data, 1, nullptr), 0);
    uint16_t store = 0;
    CTextStore* boxText = nullptr;
    ASSERT_TRUE(model().GetTextStores()->CreateStore(0, store, boxText));
    const std::u16string text = u"枠の中の文章。";
    ASSERT_EQ(boxText->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    CTextFieldAccess boxFields(boxText, &model());
    InsertReference(document, boxFields, 3, data);
    ASSERT_EQ(Shown(document, boxText), u"P.1参照");
    const int32_t frame = AnchorBox(store, 2);
    LayOutAgain();
    ASSERT_EQ(document.manager->GetFramePage(frame), 0);
    const int32_t page = document.manager->FindPageOfLine(document.manager->GetMainArea(), AnchorLine(document));
    ASSERT_GE(page, 1) << "the anchor stands after the first page";
    EXPECT_EQ(Shown(document, boxText), PageText(page));

    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(kAnchorParagraph * 21, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    document.control.ClearModified();
    const uint32_t stateBefore = document.control.GetDocumentStateFlags();
    LayOutAgain();
    EXPECT_EQ(document.control.GetDocumentStateFlags(), stateBefore);
    EXPECT_FALSE(document.control.IsModified());
    const int32_t moved = document.manager->FindPageOfLine(document.manager->GetMainArea(), AnchorLine(document));
    ASSERT_GT(moved, page);
    EXPECT_EQ(Shown(document, boxText), PageText(moved));
}

// An anchor put into the text of a placed box takes the box's page as its field is updated, with
// no pass of the pagination; the reference shows it when the next pass ends.
TEST_F(FrameAnchorPagesTest, AnAnchorAddedToAPlacedBoxsTextTakesItsPageAtOnce) {
    uint16_t store = 0;
    CTextStore* boxText = nullptr;
    ASSERT_TRUE(model().GetTextStores()->CreateStore(0, store, boxText));
    const std::u16string text = u"枠の中の文章。";
    ASSERT_EQ(boxText->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    const int32_t frame = AnchorBox(store, kAnchorParagraph);
    LayOutAgain();
    const int32_t page = document.manager->GetFramePage(frame);
    ASSERT_GE(page, 1);

    CTextFieldAccess boxFields(boxText, &model());
    const std::u16string none;
    ASSERT_GT(boxFields.InsertField(4, CPageRefManager::kAnchorKind,
                                    CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &id, 1, 0,
                                    0, 0, none.data(), nullptr, nullptr),
              0);
    FieldResultReport report;
    static_cast<void>(boxFields.UpdateFieldResult(4, report));
    PageRefLink link;
    ASSERT_TRUE(model().GetPageReferSettings(0)->ReadLink(static_cast<int16_t>(id), link));
    EXPECT_EQ(link.page, page + 1);
    EXPECT_EQ(link.anchorPos, 4);

    ASSERT_EQ(document.manager->EnsureLineLaidOut(*document.manager->GetMainArea(), 0), 1);
    EXPECT_EQ(Shown(document), PageText(page));
}

// In a chain, an anchor put into the lines of the second box takes that box's page at once.
TEST_F(FrameAnchorPagesTest, AnAnchorAddedToAChainsSecondBoxTakesItsPageAtOnce) {
    uint16_t store = 0;
    CTextStore* boxText = nullptr;
    ASSERT_TRUE(model().GetTextStores()->CreateStore(0, store, boxText));
    const std::u16string text = JapaneseParagraphs(2, 40);
    ASSERT_EQ(boxText->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    const int32_t second = AnchorBox(store, kAnchorParagraph);
    const int32_t first = AnchorBox(store, 2);
    ASSERT_EQ(model().GetFrameTable()->LinkFrames(first, second), 1);
    LayOutAgain();
    const int32_t page = document.manager->GetFramePage(second);
    ASSERT_GE(page, 1);
    ASSERT_EQ(document.manager->GetFramePage(first), 0);

    const int32_t at = static_cast<int32_t>(text.size()) - 3;
    CTextFieldAccess boxFields(boxText, &model());
    const std::u16string none;
    ASSERT_GT(boxFields.InsertField(at, CPageRefManager::kAnchorKind,
                                    CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &id, 1, 0,
                                    0, 0, none.data(), nullptr, nullptr),
              0);
    FieldResultReport report;
    static_cast<void>(boxFields.UpdateFieldResult(at, report));
    PageRefLink link;
    ASSERT_TRUE(model().GetPageReferSettings(0)->ReadLink(static_cast<int16_t>(id), link));
    EXPECT_EQ(link.page, page + 1);
}

// An index entry's field in a box's text takes the box's page and its place in that text.
TEST_F(FrameAnchorPagesTest, AnIndexEntryInABoxsTextTakesThePageOfTheBox) {
    CPageIndexManager& index = *model().GetPageIndexLinks(1);
    PageIndexEntry entry;
    entry.number = index.NextNumber();
    entry.word = u"索引";
    ASSERT_EQ(index.AddEntry(entry), 1);
    const uint16_t store = NewBoxText(u"枠の中の文章。", 4);
    CTextStore* boxText = nullptr;
    ASSERT_TRUE(model().GetTextStores()->FindStore(store, boxText));
    CTextFieldAccess boxFields(boxText, &model());
    const auto number = static_cast<char16_t>(entry.number);
    ASSERT_GT(boxFields.InsertField(2, CPageIndexManager::kFieldKind,
                                    CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &number, 1,
                                    0, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(entry.word.size()),
                                    entry.word.data(), nullptr, nullptr),
              0);
    const int32_t frame = AnchorBox(store, kAnchorParagraph);
    LayOutAgain();
    const int32_t page = document.manager->GetFramePage(frame);
    ASSERT_GE(page, 1);
    const PageIndexEntry* placed = index.FindEntry(entry.number, CPageIndexManager::kDocumentList);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->pageValue, page + 1);
    EXPECT_EQ(placed->pos, 2);
}

}  // namespace
}  // namespace vlk::testing
