// Footnotes, numbering fields and a numbering reference saved in a document file and loaded
// again: the streams "FootnoteLink", "NumberingLink", "NumberingReferenceLink" and the settings
// records come back, and the results recomputed after the load equal those before. With
// KELTO_LINK_FIXTURE set, the file goes to that path for the end-to-end test that loads it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/document/linked_body.h"
#include "tests/support/footnote_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

using document_test::FiledDocument;
using document_test::LinkedBody;

constexpr uint16_t kFrameAnchorKind = 48;

// A new page-reference link of the document; -1 when it cannot be added.
int16_t NewPageReferenceLink(CDocumentModel& model) {
    CPageRefManager& references = *model.GetPageReferSettings(0);
    const int16_t id = references.NewLinkId();
    return references.AddLink(id, 0) == 1 ? id : int16_t{-1};
}

// A new text store holding `own`, for a layout box.
CTextStore* NewBoxText(CDocumentModel& model, const std::u16string& own, uint16_t& store) {
    CTextStore* text = nullptr;
    if (!model.GetTextStores()->CreateStore(0, store, text)) return nullptr;
    if (text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()) != static_cast<int32_t>(own.size())) return nullptr;
    return text;
}

// A layout box of 30 by 20 mm (frame type 1) over the text store, anchored at `pos` of the body.
int32_t AnchorBoxAt(LinkedBody& body, uint16_t store, int32_t pos) {
    CDocFrameTable& frames = *body.Model().GetFrameTable();
    const int32_t frame = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    if (frame < 0) return frame;
    frames.SetType(frame, 1);
    frames.SetSize(frame, 3000, 2000);
    const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
    if (body.Fields().InsertField(pos, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                                  number.data(), nullptr, nullptr) <= 0) {
        return -1;
    }
    return frame;
}

// The shown text of the field at `pos`.
std::u16string ShownAt(CTextFieldAccess& fields, int32_t pos) {
    std::array<char16_t, 16> text{};
    const int32_t n = pos < 0 ? 0 : fields.GetParamText(pos, 0, text.data(), 16, nullptr);
    return std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)));
}

TEST(LinkFieldsFileTest, LinkedFieldsSurviveASaveAndALoad) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-link-fields"};
    const std::string path = test_support::FixturePath(folder, "KELTO_LINK_FIXTURE", "links.qkd");

    FiledDocument writer;
    LinkedBody body(writer);
    const int16_t chapter = body.Numbering(0);
    body.Text(u"始め");
    body.Footnote();
    body.Numbering(1);
    body.Text(u"本文");
    body.Footnote();
    body.Numbering(1);
    body.Numbering(0);
    body.Text(u"参照");
    body.Reference(chapter);
    const std::u16string shown = body.Shown();
    EXPECT_EQ(shown, u"第１章始め*1第１節本文*2第２節第２章参照第１章");
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    CDocumentModel& model = *GetDocumentModel(*reader.GetControl());
    ASSERT_NE(model.GetFootnoteSettings(1), nullptr);
    EXPECT_EQ(model.GetFootnoteSettings(1)->GetCount(), 2);
    ASSERT_NE(model.GetNumberingSettings(1), nullptr);
    EXPECT_EQ(model.GetNumberingSettings(1)->GetCount(), 4);
    EXPECT_EQ(model.GetNumberingSettings(1)->GetReferenceCount(), 1);
    LinkedBody loaded(reader);
    EXPECT_EQ(loaded.Shown(), shown);
}

// A chapter numbering with a reference to it and a page reference to a mark, saved and loaded:
// both links come back. With KELTO_REFERENCES_FIXTURE set, the file goes to that path for the
// end-to-end test that jumps between them.
TEST(LinkFieldsFileTest, ReferencesSurviveASaveAndALoad) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-references"};
    const std::string path = test_support::FixturePath(folder, "KELTO_REFERENCES_FIXTURE", "refs.qkd");

    FiledDocument writer;
    LinkedBody body(writer);
    const int16_t chapter = body.Numbering(0);
    body.Text(u"はじめ");
    const int16_t mark = body.PageMark();
    body.Text(u"本文、");
    body.Reference(chapter);
    body.Text(u"は");
    body.PageReference(mark);
    body.Text(u"ページ");
    const std::u16string shown = body.Shown();
    writer.file.Converter()->SetConverterName(converter_name::kVersion8);
    ASSERT_EQ(writer.file.Save(plat::Utf8ToUtf16(path), SecretText(), format_code::kVersion8, 0x1000000, nullptr),
              file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.file.Load(plat::Utf8ToUtf16(path), SecretText(), format_code::kByConverterName, 0, nullptr),
              file_result::kOk);
    CDocumentModel& model = *GetDocumentModel(*reader.GetControl());
    ASSERT_NE(model.GetNumberingSettings(1), nullptr);
    EXPECT_EQ(model.GetNumberingSettings(1)->GetReferenceCount(), 1);
    ASSERT_NE(model.GetPageReferSettings(1), nullptr);
    EXPECT_EQ(model.GetPageReferSettings(1)->GetCount(), 1);
    LinkedBody loaded(reader);
    EXPECT_EQ(loaded.Shown(), shown);
}

// Five paragraphs, each with a footnote reference, on one page: numbered 1 to 5 when inserted,
// the same after a save, a load and a layout. With KELTO_FOOTNOTE_PAGES_FIXTURE set, the file
// goes to that path for the end-to-end test that puts page breaks between them.
TEST(FootnotePagesFileTest, FootnotesOfOnePageKeepTheirNumbersAfterALoadAndALayout) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-footnote-pages"};
    const std::string path = test_support::FixturePath(folder, "KELTO_FOOTNOTE_PAGES_FIXTURE", "footnotes.qkd");

    FiledDocument writer;
    std::vector<test_support::BodyPiece> pieces;
    for (const char16_t* text : {u"一\n", u"二\n", u"三\n", u"四\n", u"五\n"}) pieces.push_back({text, u"脚注。"});
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(*writer.GetControl(), 1, 400));
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(*writer.GetControl(), pieces));
    LinkedBody body(writer);
    const auto shownMarks = [](LinkedBody& linked) {
        std::vector<std::u16string> marks;
        CTextFieldAccess& fields = linked.Fields();
        for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CFootnoteManager::kMarkKind) != 0; ++pos) {
            std::array<char16_t, 16> text{};
            const int32_t n = fields.GetParamText(pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
            marks.emplace_back(text.data(), static_cast<size_t>(std::max(n, 0)));
        }
        return marks;
    };
    // The results as the insertion computes them, on the first page.
    for (int32_t pos = 0; body.Fields().FindFieldOfKind(pos, -1, CFootnoteManager::kMarkKind) != 0; ++pos) {
        FieldResultReport report;
        static_cast<void>(body.Fields().UpdateFieldResult(pos, report));
    }
    const std::vector<std::u16string> numbered{u"*1", u"*2", u"*3", u"*4", u"*5"};
    ASSERT_EQ(shownMarks(body), numbered);
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    LinkedBody loaded(reader);
    EXPECT_EQ(shownMarks(loaded), numbered);
    CALayoutManager* manager = GetDocumentModel(*reader.GetControl())->GetLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->LayoutAll(), 1);
    EXPECT_EQ(manager->GetLastTextPage(), 0);
    EXPECT_EQ(shownMarks(loaded), numbered);
}

// A page reference in the first paragraph to an anchor in the third, all on the first page:
// "P.1参照" when inserted, the same after a save, a load and a layout. With
// KELTO_PAGE_REFERENCE_FIXTURE set, the file goes to that path for the end-to-end test that puts
// a page break before the anchor.
TEST(PageReferencePagesFileTest, AReferenceToTheFirstPageShowsItAfterALoadAndALayout) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-page-reference"};
    const std::string path = test_support::FixturePath(folder, "KELTO_PAGE_REFERENCE_FIXTURE", "reference.qkd");

    FiledDocument writer;
    LinkedBody body(writer);
    const int16_t id = NewPageReferenceLink(body.Model());
    ASSERT_GE(id, 0);
    body.Text(u"参照は");
    body.Field(CPageRefManager::kReferenceKind, id);
    body.Text(u"\n二\nここ");
    body.Field(CPageRefManager::kAnchorKind, id, u"");
    body.Text(u"\n");
    // The reference alone is computed: the anchor takes its page from the layout.
    const auto shownReference = [](LinkedBody& linked) {
        const int32_t pos = linked.FieldOfKind(CPageRefManager::kReferenceKind);
        std::array<char16_t, 16> text{};
        const int32_t n = pos < 0 ? 0 : linked.Fields().GetParamText(pos, 0, text.data(), 16, nullptr);
        return std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)));
    };
    FieldResultReport report;
    static_cast<void>(body.Fields().UpdateFieldResult(body.FieldOfKind(CPageRefManager::kReferenceKind), report));
    ASSERT_EQ(shownReference(body), u"P.1参照");
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    LinkedBody loaded(reader);
    EXPECT_EQ(shownReference(loaded), u"P.1参照");
    CALayoutManager* manager = GetDocumentModel(*reader.GetControl())->GetLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->LayoutAll(), 1);
    EXPECT_EQ(manager->GetLastTextPage(), 0);
    EXPECT_EQ(shownReference(loaded), u"P.1参照");
}

// The same reference to an anchor in the text of a layout box anchored in the third paragraph:
// "P.1参照" after a save, a load and a layout. With KELTO_PAGE_REFERENCE_BOX_FIXTURE set, the file
// goes to that path for the end-to-end test that puts a page break before the box.
TEST(PageReferenceBoxFileTest, AReferenceToABoxOnTheFirstPageShowsItAfterALoadAndALayout) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-page-reference-box"};
    const std::string path = test_support::FixturePath(folder, "KELTO_PAGE_REFERENCE_BOX_FIXTURE", "reference-box.qkd");

    FiledDocument writer;
    LinkedBody body(writer);
    CDocumentModel& model = body.Model();
    const int16_t id = NewPageReferenceLink(model);
    ASSERT_GE(id, 0);
    body.Text(u"参照は");
    body.Field(CPageRefManager::kReferenceKind, id);
    body.Text(u"\n二\n");
    // The box's text: "枠の" and the anchor.
    uint16_t store = 0;
    CTextStore* boxText = NewBoxText(model, u"枠の", store);
    ASSERT_NE(boxText, nullptr);
    CTextFieldAccess boxFields(boxText, &model);
    const auto data = static_cast<char16_t>(id);
    ASSERT_GT(boxFields.InsertFieldItem(2, CPageRefManager::kAnchorKind, 0, 0, &data, 1, nullptr), 0);
    const int32_t third = body.Fields().SkipFieldAndParams(body.FieldOfKind(CPageRefManager::kReferenceKind)) + 3;
    ASSERT_GE(AnchorBoxAt(body, store, third), 0);
    body.Text(u"ここ\n");
    const auto shownReference = [](LinkedBody& linked) {
        return ShownAt(linked.Fields(), linked.FieldOfKind(CPageRefManager::kReferenceKind));
    };
    FieldResultReport report;
    static_cast<void>(body.Fields().UpdateFieldResult(body.FieldOfKind(CPageRefManager::kReferenceKind), report));
    ASSERT_EQ(shownReference(body), u"P.1参照");
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    LinkedBody loaded(reader);
    CALayoutManager* manager = GetDocumentModel(*reader.GetControl())->GetLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->LayoutAll(), 1);
    EXPECT_EQ(manager->GetFramePage(0), 0);
    EXPECT_EQ(shownReference(loaded), u"P.1参照");
    // Recomputed, the reference keeps its link: the load found its anchor in the box's text.
    const int32_t reference = loaded.FieldOfKind(CPageRefManager::kReferenceKind);
    ASSERT_GE(reference, 0);
    FieldResultReport again;
    static_cast<void>(loaded.Fields().UpdateFieldResult(reference, again));
    EXPECT_EQ(shownReference(loaded), u"P.1参照");
}

// A reference in the text of a layout box anchored in the first paragraph, to an anchor in the
// third: "P.1参照" after a save, a load and a layout. With KELTO_PAGE_REFERENCE_IN_BOX_FIXTURE set,
// the file goes to that path for the end-to-end test that puts a page break before the anchor.
TEST(PageReferenceInBoxFileTest, AReferenceInABoxShowsItsAnchorsPageAfterALoadAndALayout) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-page-reference-in-box"};
    const std::string path = test_support::FixturePath(folder, "KELTO_PAGE_REFERENCE_IN_BOX_FIXTURE", "reference-in-box.qkd");

    FiledDocument writer;
    LinkedBody body(writer);
    CDocumentModel& model = body.Model();
    const int16_t id = NewPageReferenceLink(model);
    ASSERT_GE(id, 0);
    body.Text(u"一\n二\nここ");
    body.Field(CPageRefManager::kAnchorKind, id, u"");
    body.Text(u"\n");
    // The box's text: "枠の" and the reference.
    uint16_t store = 0;
    CTextStore* boxText = NewBoxText(model, u"枠の", store);
    ASSERT_NE(boxText, nullptr);
    CTextFieldAccess boxFields(boxText, &model);
    const auto data = static_cast<char16_t>(id);
    const std::u16string placeholder = u"?";
    ASSERT_GT(boxFields.InsertField(2, CPageRefManager::kReferenceKind,
                                    CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &data, 1, 0,
                                    CTextFieldAccess::kVisibleParam, 1, placeholder.data(), nullptr, nullptr),
              0);
    FieldResultReport report;
    static_cast<void>(boxFields.UpdateFieldResult(2, report));
    ASSERT_GE(AnchorBoxAt(body, store, 1), 0);
    const auto shownInBox = [](CDocumentModel& owner) {
        CTextStore* text = nullptr;
        const int32_t boxStore = owner.GetFrameTable()->GetFrameTextStoreId(0);
        if (boxStore < 0 || !owner.GetTextStores()->FindStore(static_cast<uint16_t>(boxStore), text)) return std::u16string();
        CTextFieldAccess fields(text, &owner);
        int32_t pos = 0;
        if (fields.FindFieldOfKind(pos, -1, CPageRefManager::kReferenceKind) == 0) return std::u16string();
        return ShownAt(fields, pos);
    };
    ASSERT_EQ(shownInBox(model), u"P.1参照");
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    CDocumentModel& loaded = *GetDocumentModel(*reader.GetControl());
    CALayoutManager* manager = loaded.GetLayoutManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->LayoutAll(), 1);
    EXPECT_EQ(manager->GetFramePage(0), 0);
    EXPECT_EQ(shownInBox(loaded), u"P.1参照");
}

}  // namespace
}  // namespace vlk
