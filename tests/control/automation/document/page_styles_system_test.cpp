// The system file's page styles called by name as a host calls them: the default style as
// Item(0), styles added and changed with their fonts named as the document names them, a
// page-style file saved and loaded back (a file that fails loads no style), and AddSys_Doc
// copying a style with its decoration texts into the document.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "control/automation/document/page_styles_object.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/system_page_styles.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/temp_folder.h"

namespace vlk::page_styles_system_test {
namespace {

using automation_test::CallMember;
using automation_test::kMethodCall;
using automation_test::kPropertyGet;
using automation_test::MemberAnswer;

// Change takes 41 arguments by position, counted from 0; the fixture's Change fills two of them
// and leaves 39 missing.
constexpr size_t kChangeSettings = 41;
constexpr size_t kStyleNameSetting = 0;
constexpr size_t kTopMarginSetting = 11;

// Text of a decoration store, or nothing when the id has no store or the store holds no more than
// one unit. The count runs one past the text, so 秘密 makes a count of 3 and two units are read.
std::u16string StoreText(const CDocTextStores& stores, int16_t id) {
    CTextStore* store = FindDecorationStore(stores, id);
    if (store == nullptr || store->GetCount() <= 1) return {};
    std::u16string text(static_cast<size_t>(store->GetCount() - 1), u'\0');
    // GetChars answers how many units it copied; max turns a negative answer into 0, which would
    // otherwise become a huge size, and resize then cuts the string to what was read.
    text.resize(static_cast<size_t>(std::max(store->GetChars(0, static_cast<int32_t>(text.size()), text.data()), 0)));
    return text;
}

// Fixture that creates the collection over the system file's styles, which are kept apart from the
// document's sheet. collection_ keeps the concrete type, needed to reach SystemStyles(), and
// styles_ is the same object called by name; both are bare pointers to what reference_ keeps
// alive.
class PageStylesSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPageStylesObject* made = CPageStylesObject::CreateSystem(document_.control, nullptr);
        ASSERT_NE(made, nullptr);
        collection_ = made;
        reference_ = kelto::AdoptDispatch(made);
        styles_ = reference_.Get();
    }

    MemberAnswer Call(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(*styles_, name, flags, arguments, last_);
    }
    MemberAnswer CallOn(kelto::CDispatchPart& part, const char16_t* name) { return CallMember(part, name, kPropertyGet, {}, last_); }
    int32_t Count() { return Call(u"Count", kPropertyGet).ToLong(); }
    int32_t Change(const char16_t* name, double topMargin) {
        return automation_test::CallWithPositions(*styles_, u"Change", kChangeSettings,
                                                  {{kStyleNameSetting, test::Text(name)}, {kTopMarginSetting, test::Double(topMargin)}},
                                                  last_)
            .ToLong();
    }
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }
    CLayoutStyleSheet& DocumentSheet() { return *GetDocumentModel(document_.control)->GetStyleSheet(); }

    automation_test::HostedDocument document_;
    test_support::TempFolder folder_{"system-page-styles"};
    CPageStylesObject* collection_ = nullptr;
    plat::ComPtr<kelto::CDispatchPart> reference_;
    kelto::CDispatchPart* styles_ = nullptr;
    kelto::CMacroValue last_;
};

TEST_F(PageStylesSystemTest, StylesAreAddedChangedSavedAndLoadedBackFromAPageStyleFile) {
    kelto::CDispatchPart* scratch = Call(u"Item", kMethodCall, {test::Long(0)}).object;
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(CallOn(*scratch, u"StyleName").text, u"");
    EXPECT_EQ(CallOn(*scratch, u"styleID").ToLong(), 0);
    // The default style starts with the same top margin as the new document's layout; the sheet
    // keeps hundredths of a millimetre, hence the 0.01.
    EXPECT_EQ(CallOn(*scratch, u"TopMargin").ToDouble(), DocumentSheet().DocPageLayout().TopMargin * 0.01);

    EXPECT_EQ(Call(u"Add", kMethodCall, {test::Text(u"報告書")}).ToLong(), 0);
    EXPECT_EQ(Change(u"報告書", 40), 0);
    EXPECT_EQ(Call(u"Add", kMethodCall, {test::Text(u"報告書")}).ToLong(), -1) << "a name taken";
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(DocumentSheet().GetPageStyleCount(), 0U) << "the document's styles are its own";
    EXPECT_EQ(CallOn(*Call(u"Item", kMethodCall, {test::Text(u"報告書")}).object, u"TopMargin").ToDouble(), 40.0);
    // The document's members answer nothing here.
    EXPECT_TRUE(Call(u"GetPageStyleNamebyID", kMethodCall, {test::Short(1)}).empty);
    EXPECT_TRUE(Call(u"OverlayPageSet", kMethodCall, {test::Long(1), test::Long(1), test::Short(1)}).empty);

    EXPECT_EQ(Call(u"Save", kMethodCall, {test::Text(PathOf("styles.qks").c_str()), test::Text(u"")}).ToLong(), 0);
    // The list is emptied between Save and Load, so the style counted and read below comes from
    // the file.
    Call(u"RemoveAll", kMethodCall);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Call(u"Load", kMethodCall, {test::Text(PathOf("styles.qks").c_str()), test::Text(u"")}).ToLong(), 0);
    ASSERT_EQ(Count(), 1);
    kelto::CDispatchPart* loaded = Call(u"Item", kMethodCall, {test::Long(1)}).object;
    EXPECT_EQ(CallOn(*loaded, u"StyleName").text, u"報告書");
    EXPECT_EQ(CallOn(*loaded, u"TopMargin").ToDouble(), 40.0);

    {
        std::ofstream damaged(folder_.Path() / "damaged.qks", std::ios::binary);
        damaged << "not a style file";
    }
    // The collection still holds 報告書 when the damaged file is tried, so the Count of 0 shows that
    // a failed Load drops the old styles too. The missing file then meets an empty list.
    for (const char* name : {"damaged.qks", "missing.qks"}) {
        EXPECT_EQ(Call(u"Load", kMethodCall, {test::Text(PathOf(name).c_str()), test::Text(u"")}).ToLong(),
                  kPageStyleLoadFailed)
            << name;
        EXPECT_EQ(Count(), 0) << name;
    }
}

TEST_F(PageStylesSystemTest, AddSysDocCopiesAStyleWithItsTextsIntoTheDocument) {
    ASSERT_EQ(Call(u"Add", kMethodCall, {test::Text(u"社外")}).ToLong(), 0);
    ASSERT_EQ(Change(u"社外", 35), 0);
    CSystemPageStyles& system = *collection_->SystemStyles();
    CPageLayoutStyle style{};
    ASSERT_NE(system.Sheet().GetPageStyleByName(u"社外", nullptr, &style), 0);
    // The store id in a style's record counts within one set of stores; this one belongs to
    // system.Stores(), not to the document.
    CTextStore* head = FindDecorationStore(system.Stores(), style.HeaderFooter[CHeaderFooterRecord::kOddTop].StoreId);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->InsertChars(0, 2, u"秘密"), 2);

    EXPECT_EQ(Call(u"AddSys_Doc", kMethodCall, {test::Text(u"社外")}).ToLong(), 0);
    CPageLayoutStyle copied{};
    uint16_t id = 0;
    ASSERT_NE(DocumentSheet().GetPageStyleByName(u"社外", &id, &copied), 0);
    EXPECT_EQ(copied.TopMargin, 3500);
    const int16_t copiedHead = copied.HeaderFooter[CHeaderFooterRecord::kOddTop].StoreId;
    // The copy's id is looked up in the document's stores, where the text itself must have been
    // copied; an id carried over from the system stores need not lead to it.
    EXPECT_EQ(StoreText(*GetDocumentModel(document_.control)->GetTextStores(), copiedHead), u"秘密");
    EXPECT_EQ(Call(u"AddSys_Doc", kMethodCall, {test::Text(u"社外")}).ToLong(), -1) << "the document has the name";

    // A name the system file lacks gives its default style.
    EXPECT_EQ(Call(u"AddSys_Doc", kMethodCall, {test::Text(u"既定")}).ToLong(), 0);
    EXPECT_EQ(DocumentSheet().GetPageStyleCount(), 2U);
}

TEST_F(PageStylesSystemTest, TheDefaultStyleComesFromADocumentFileWithItsDecorationTexts) {
    auto layout = std::make_unique<CDocPageLayout>();
    ASSERT_NE(DocumentSheet().GetDocPageLayout(*layout), 0);
    // 45.0 mm sets the saved layout apart from the default's 30.0, so a later read can tell which
    // of the two it sees.
    layout->TopMargin = 4500;
    ASSERT_NE(DocumentSheet().SetDocPageLayout(*layout, 0), 0);
    CDocTextStores& documentStores = *GetDocumentModel(document_.control)->GetTextStores();
    // The text goes into the store that the layout itself points to, before SaveAs, so that it is
    // saved with the layout.
    CTextStore* head = FindDecorationStore(documentStores, DocumentSheet().DocPageLayout().HeaderFooter[1].StoreId);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->InsertChars(0, 2, u"社名"), 2);
    const std::u16string path = PathOf("source.qkd");
    ASSERT_EQ(CallMember(document_.document->DispatchPart(), u"SaveAs", kMethodCall, {test::Text(path.c_str())}, last_).ToLong(), 0);
    {
        std::ofstream text(folder_.Path() / "text.qkd", std::ios::binary);
        text << "plain text";
    }

    const auto fromFile = [&](const std::u16string& file) {
        return Call(u"GetDocStyleFromFile", kMethodCall, {test::Text(file.c_str()), test::Text(u"")}).ToLong();
    };
    // A file that is no document and a file that does not exist both answer 0 and raise nothing,
    // against 1 for a style taken over.
    EXPECT_EQ(fromFile(PathOf("text.qkd")), 0);
    EXPECT_EQ(fromFile(PathOf("missing.qkd")), 0);
    // The document's layout is already at 4500 here, so 30.0 also shows that the default is the
    // system file's own and does not follow the document.
    EXPECT_EQ(CallOn(*Call(u"Item", kMethodCall, {test::Long(0)}).object, u"TopMargin").ToDouble(), 30.0) << "unchanged";
    ASSERT_EQ(fromFile(path), 1);
    EXPECT_EQ(fromFile(path), 1) << "read again over the first";
    EXPECT_EQ(CallOn(*Call(u"Item", kMethodCall, {test::Long(0)}).object, u"TopMargin").ToDouble(), 45.0);

    // A style the system file lacks goes into the document as that default, with its texts.
    ASSERT_EQ(Call(u"AddSys_Doc", kMethodCall, {test::Text(u"写し")}).ToLong(), 0);
    CPageLayoutStyle copied{};
    ASSERT_NE(DocumentSheet().GetPageStyleByName(u"写し", nullptr, &copied), 0);
    EXPECT_EQ(copied.TopMargin, 4500);
    // The text passed from the document's file to the system default and back into the document's
    // stores, so the copy has to be read there.
    EXPECT_EQ(StoreText(documentStores, copied.HeaderFooter[1].StoreId), u"社名");
}

TEST_F(PageStylesSystemTest, TheSystemFilesStylesStayOutOfTheDocumentsUndo) {
    CUndoJournal& journal = *document_.control.GetUndoJournal();
    static_cast<void>(journal.StoreUndoStep());
    document_.Type(u"本文");
    ASSERT_EQ(Call(u"Add", kMethodCall, {test::Text(u"報告書")}).ToLong(), 0);
    ASSERT_EQ(Change(u"報告書", 40), 0);
    ASSERT_EQ(Call(u"Save", kMethodCall, {test::Text(PathOf("styles.qks").c_str()), test::Text(u"")}).ToLong(), 0);
    ASSERT_EQ(Call(u"Load", kMethodCall, {test::Text(PathOf("styles.qks").c_str()), test::Text(u"")}).ToLong(), 0);
    // One Undo must reach the typing past the Add, Change, Save and Load that came after it; a
    // step recorded by one of these would be taken back in its place and 本文 would remain.
    ASSERT_NE(journal.Undo(), 0);
    EXPECT_EQ(document_.BodyText().find(u"本文"), std::u16string::npos) << "the undo takes the typing back";
    // Load put one style in place of the one held: 2 would mean that it had added to the list, 0
    // that the Undo reached the system styles.
    EXPECT_EQ(Count(), 1);
}

}  // namespace
}  // namespace vlk::page_styles_system_test
