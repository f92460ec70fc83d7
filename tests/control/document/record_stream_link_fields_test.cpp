/*
 * Puts fields that refer to the document's link tables into a body, saves it to a memory storage
 * and checks what a second document holds after loading it. Numbering, page and range links take
 * an id from their table first, and that id then goes into the field's data; for a numbering mark,
 * Relink afterwards ties the link to the field's position. AddField and AddText insert ahead of
 * the body's last unit, so successive calls build the text from left to right. RoundTrip uses one
 * format number for both the save and the load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/named_range_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/wide_string.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {
namespace {

using document_test::FiledDocument;

// Format numbers as SaveToStorage and LoadFromStorage take them, which are not the version
// numbers: 3 is version 5 and 4 is version 6.
constexpr int32_t kLinkFieldsV5 = 3;
constexpr int32_t kLinkFieldsV6 = 4;

// Fields whose meaning lives in the document's link tables, typed into a body.
class RecordStreamLinkFieldsTest : public ::testing::Test {
protected:
    static CDocumentModel& Model(FiledDocument& document) { return *GetDocumentModel(*document.GetControl()); }

    static CTextStore& Body(FiledDocument& document) {
        CTextStore* body = nullptr;
        EXPECT_TRUE(Model(document).GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        return *body;
    }

    // A field with one visible slot, at the end of the body's text.
    static int32_t AddField(FiledDocument& document, uint16_t kind, uint32_t flags, std::vector<char16_t> data,
                            std::u16string_view text, uint16_t slotValue = CTextFieldAccess::kVisibleParam) {
        CTextStore& body = Body(document);
        CTextFieldAccess fields(&body, &Model(document));
        // The body's last unit is its end mark 0xFFFF, and new material has to stay in front of
        // it. A fresh body counts 1, so a first field starts at 0; after one character the count
        // is 2 and the field starts at 1.
        const int32_t at = body.GetCount() - 1;
        const int32_t length =
            fields.InsertField(at, kind, flags, 0, data.data(), static_cast<int32_t>(data.size()), 0, slotValue,
                               static_cast<int32_t>(text.size()), text.data(), nullptr, nullptr);
        // InsertField returns a length, but Relink needs the start, so the position is what
        // callers get. EXPECT is used because ASSERT compiles only in functions that return void.
        EXPECT_GT(length, 0) << kind;
        return at;
    }

    static void AddText(FiledDocument& document, std::u16string_view text) {
        CTextStore& body = Body(document);
        ASSERT_EQ(body.InsertChars(body.GetCount() - 1, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }

    // Saves the source into a memory storage and loads it into a fresh document.
    static void RoundTrip(FiledDocument& source, FiledDocument& target, int32_t format) {
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
        // checks.
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(Model(source).SaveToStorage(storage.Get(), format, 0), engine_result::kOk);
        ASSERT_EQ(Model(target).LoadFromStorage(storage.Get(), format, 0), engine_result::kOk);
    }

    // Built before each test's body and destroyed after it, so it outlives the documents, which
    // are locals of the tests.
    document_test::FixedDocumentEnvironment environment_;
};

TEST_F(RecordStreamLinkFieldsTest, NumberingAndPageReferenceFieldsComeBackLinked) {
    // Each format gets a fresh source and target, so no id or position carries over from one pass
    // to the next.
    for (const int32_t format : {kLinkFieldsV5, kLinkFieldsV6}) {
        SCOPED_TRACE(format);
        FiledDocument source;
        CNumberingSettings& numbering = *Model(source).GetNumberingSettings(0);  // made on demand
        const int16_t mark = numbering.AllocLinkId();
        // The link comes before its field because the field carries the link's id as data; Relink
        // joins the two once the field has a position.
        ASSERT_EQ(numbering.CreateLink(0, -1, mark), 1);
        AddText(source, u"第");
        // One character stands ahead, so the field starts at 1, the same number expected of the
        // loaded link's position.
        const int32_t markAt = AddField(source, 10, 0x20100187, {static_cast<char16_t>(mark)}, u"1");
        {
            CTextFieldAccess fields(&Body(source), &Model(source));
            ASSERT_EQ(numbering.Relink(mark, markAt, fields, false), 1);
        }
        const int16_t reference = numbering.AllocReferenceId();
        ASSERT_EQ(numbering.CreateReference(reference, mark), 1);
        // Creating a reference does not yet put it into the chain, so it is read back and adopted
        // as a chain of one. Without this it would be saved as plain text.
        std::vector<NumberingReference> chain(1);
        ASSERT_EQ(numbering.ReadReference(reference, chain[0]), 1);
        ASSERT_EQ(numbering.AdoptReferenceChain(chain), 1);
        AddText(source, u"章、");
        AddField(source, 11, 0x100187, {static_cast<char16_t>(reference)}, u"1");
        CPageRefManager& pages = *Model(source).GetPageReferSettings(0);
        // One id serves both page fields. The field of kind 13 stands first and gives refPos, the
        // one of kind 12 follows and gives anchorPos, hence the order checked after loading.
        const int16_t page = pages.NewLinkId();
        ASSERT_GT(pages.AddLink(page, 0), 0);
        AddText(source, u"頁");
        AddField(source, 13, 0x100187, {static_cast<char16_t>(page)}, u"1");
        AddField(source, 12, 0x582, {static_cast<char16_t>(page)}, u" ", 0);
        AddText(source, u"終");

        FiledDocument target;
        RoundTrip(source, target, format);
        // The body text includes the units of the fields, so equality covers their data too, and
        // the source's page id can be used for the lookup in the target.
        EXPECT_EQ(target.BodyText(), source.BodyText());
        CNumberingSettings* loaded = Model(target).GetNumberingSettings(1);  // held, not made
        ASSERT_NE(loaded, nullptr);
        NumberingLink link;
        ASSERT_EQ(loaded->ReadLink(loaded->GetFirst(), link), 1);
        EXPECT_EQ(link.position, 1) << "the mark stands after its first character";
        NumberingReference loadedReference;
        ASSERT_EQ(loaded->ReadReference(loaded->GetFirstReference(), loadedReference), 1);
        // Compared with the first link of the loaded table, which ties the two loaded entries to
        // each other and not to the source's id.
        EXPECT_EQ(loadedReference.target, loaded->GetFirst());
        PageRefLink pageLink;
        CPageRefManager* loadedPages = Model(target).GetPageReferSettings(1);
        ASSERT_NE(loadedPages, nullptr);
        ASSERT_TRUE(loadedPages->ReadLink(page, pageLink));
        EXPECT_GT(pageLink.refPos, 0);
        EXPECT_GT(pageLink.anchorPos, pageLink.refPos);
    }
}

// The reference is created for an existing mark but never passed to AdoptReferenceChain, which is
// what sets this case apart from a linked one.
TEST_F(RecordStreamLinkFieldsTest, AReferenceOutsideTheChainIsSavedAsItsText) {
    FiledDocument source;
    CNumberingSettings& numbering = *Model(source).GetNumberingSettings(0);
    const int16_t mark = numbering.AllocLinkId();
    ASSERT_EQ(numbering.CreateLink(0, -1, mark), 1);
    const int32_t markAt = AddField(source, 10, 0x20100187, {static_cast<char16_t>(mark)}, u"1");
    {
        CTextFieldAccess fields(&Body(source), &Model(source));
        ASSERT_EQ(numbering.Relink(mark, markAt, fields, false), 1);
    }
    const int16_t reference = numbering.AllocReferenceId();
    ASSERT_EQ(numbering.CreateReference(reference, mark), 1);
    // The text 7 differs from the mark's 1, so a number worked out again from the mark could not
    // pass for the stored text.
    AddField(source, 11, 0x100187, {static_cast<char16_t>(reference)}, u"7");

    FiledDocument target;
    RoundTrip(source, target, kLinkFieldsV6);
    const std::u16string text = target.BodyText();
    EXPECT_EQ(text.substr(text.size() - 2), u"7\xFFFF") << "the reference's text stays, without its field";
    EXPECT_EQ(Model(target).GetNumberingSettings(1)->GetReferenceCount(), 0);
}

TEST_F(RecordStreamLinkFieldsTest, AMarkKeepsTheFontsOfItsLooks) {
    FiledDocument source;
    int16_t font = -1;
    ASSERT_EQ(Model(source).GetFontTable()->GetDefaultJapaneseFont(font), 1);
    // Each document has its own font table, so the key, not the id, is kept for the comparison
    // after loading.
    CWString sourceKey;
    ASSERT_TRUE(Model(source).GetFontTable()->GetFontKey(font, sourceKey));
    CNumberingSettings& numbering = *Model(source).GetNumberingSettings(0);
    const int16_t mark = numbering.AllocLinkId();
    ASSERT_EQ(numbering.CreateLink(0, -1, mark), 1);
    CTextStore& body = Body(source);
    CTextFieldAccess fields(&body, &Model(source));
    const char16_t data = static_cast<char16_t>(mark);
    // One font id for each look, with 0xFFFF for a look that names no font. Setting only the first
    // lets the test check a set and an unset look together.
    const std::array<uint16_t, 4> fonts{static_cast<uint16_t>(font), 0xFFFF, 0xFFFF, 0xFFFF};
    // Called directly because AddField passes no fonts. The body is fresh, so the field starts at
    // 0, as Relink is told below.
    ASSERT_GT(fields.InsertField(0, 10, 0x20100187, 0, &data, 1, 0, CTextFieldAccess::kVisibleParam, 1, u"1", nullptr,
                                 fonts.data()),
              0);
    ASSERT_EQ(numbering.Relink(mark, 0, fields, false), 1);

    FiledDocument target;
    RoundTrip(source, target, kLinkFieldsV6);
    ASSERT_EQ(target.BodyText(), source.BodyText());
    // The slot's parameter item follows the 13-unit field item; its first records carry the looks.
    std::array<CTextAttrRecord, 2> records{};
    ASSERT_EQ(Body(target).GetCharAttrs(13, 2, records.data()), 2);
    // The test stops here on 0xFFFF, because the id is looked up next and would become -1 as an
    // int16_t.
    ASSERT_NE(records[0].Font, 0xFFFF) << "the looks' font came back";
    CWString loadedKey;
    ASSERT_TRUE(Model(target).GetFontTable()->GetFontKey(static_cast<int16_t>(records[0].Font), loadedKey));
    EXPECT_EQ(loadedKey.View(), sourceKey.View());
    EXPECT_EQ(records[1].Font, 0xFFFF);
}

// Nothing on the mark itself asks for bold, since AddField passes no fonts; the switch found after
// loading has to come from the font of the style.
TEST_F(RecordStreamLinkFieldsTest, AMarkInABoldFontOfItsStyleIsStoredBold) {
    FiledDocument source;
    CFontTable& fonts = *Model(source).GetFontTable();
    int16_t plain = -1;
    int16_t bold = -1;
    ASSERT_EQ(fonts.GetDefaultJapaneseFont(plain), 1);
    ASSERT_TRUE(fonts.ResolveStyledFont(plain, 1, -1, bold));
    // A style whose font is bold and whose own bold switches are unset.
    CTextLayoutStyle style{};
    // The reset runs before the fonts are filled in, so the fonts are all that departs from the
    // reset state.
    ResetTextLayoutStyle(style);
    std::fill(std::begin(style.FontIds), std::end(style.FontIds), bold);
    uint16_t styleId = 0;
    ASSERT_EQ(Model(source).GetStyleSheet()->AddTextStyle(style, u"太番号", &styleId, 0xFFFF), 0);
    CNumberingSettings& numbering = *Model(source).GetNumberingSettings(0);
    // The name is the tie between level and style, so it has to match the one given to
    // AddTextStyle; styleId is not used for it.
    ASSERT_EQ(numbering.SetLevelStyleName(0, u"太番号"), 1);
    const int16_t mark = numbering.AllocLinkId();
    ASSERT_EQ(numbering.CreateLink(0, -1, mark), 1);
    AddField(source, 10, 0x20100187, {static_cast<char16_t>(mark)}, u"1");
    {
        CTextFieldAccess fields(&Body(source), &Model(source));
        ASSERT_EQ(numbering.Relink(mark, 0, fields, false), 1);
    }

    FiledDocument target;
    RoundTrip(source, target, kLinkFieldsV6);
    CTextAttrRecord head{};
    ASSERT_EQ(Body(target).GetCharAttrs(0, 1, &head), 1);
    EXPECT_EQ(head.GetSwitch(CTextAttrRecord::kBoldShift), 1u) << "bold from the style's stored font";
    EXPECT_EQ(head.GetSwitch(CTextAttrRecord::kItalicShift), 0u);
}

TEST_F(RecordStreamLinkFieldsTest, PageIndexEntriesAndNamedRangesComeBack) {
    FiledDocument source;
    AddText(source, u"前");
    const int32_t entryAt = AddField(source, 17, 0x3A7, {1, 0, 1, 0, 0}, u"鍵語");
    {
        CTextFieldAccess fields(&Body(source), &Model(source));
        const std::u16string reading = u"かぎ";
        // AddField makes a single slot, so the reading goes in as a second one, at index 1.
        // Nothing was inserted ahead of the field, so entryAt still holds.
        ASSERT_GT(fields.InsertParam(entryAt, 1, 0, static_cast<int32_t>(reading.size()), reading.data(), nullptr,
                                     nullptr),
                  0);
    }
    // The argument is 1 here and 0 for the loaded table, the other way round from the numbering
    // settings calls.
    CNamedRangeTable& ranges = *Model(source).GetNamedRangeTable(1);
    const uint16_t name = ranges.FindOrAddName(u"範囲", true);
    const uint16_t item = ranges.AddItem(name);
    AddText(source, u"中");
    // The field's data holds both the name's id and the item's, so both have to be allocated
    // before it is inserted.
    AddField(source, 69, 0x20586, {name, item, 0}, u" ", 0);
    AddText(source, u"後");

    FiledDocument target;
    RoundTrip(source, target, kLinkFieldsV6);
    EXPECT_EQ(target.BodyText(), source.BodyText());
    const PageIndexEntry* entry = Model(target).GetPageIndexLinks(0)->FindEntry(1, CPageIndexManager::kDocumentList);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->word, u"鍵語");
    EXPECT_EQ(entry->reading, u"かぎ");
    CNamedRangeTable* loadedRanges = Model(target).GetNamedRangeTable(0);
    ASSERT_NE(loadedRanges, nullptr);
    // This also guards the access to the first element of the index below.
    ASSERT_EQ(loadedRanges->Count(), 1u);
    EXPECT_EQ(loadedRanges->Find(loadedRanges->Index()[0])->name, u"範囲");
}

}  // namespace
}  // namespace vlk
