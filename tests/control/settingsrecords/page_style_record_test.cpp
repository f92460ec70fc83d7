/*
 * Checks that a page layout style survives being written to a fixed-size byte record and read
 * back, and that settings out of range are answered with their own codes. Each test starts from an
 * unset style, changes a few fields and writes it against a document layout and a serializer. It
 * then looks at the returned code, at single record bytes or at the style read back. The round
 * trips hand the same layout and serializer to both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/convert/area_field_rebind.h"
#include "control/convert/store_text.h"
#include "control/records/doc_serializer.h"
#include "control/settingsrecords/header_footer_codes.h"
#include "control/settingsrecords/page_style_record.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/short_style_names.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/page_pitch.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk::settings_records {
namespace {

// Body font 4 is also the serializer's first default in StyleSerializer, so the font a style
// resolves to after a read can be checked by number.
CDocPageLayout Doc() {
    CDocPageLayout doc{};
    DefaultDocPageLayout(doc);
    doc.Body.FontIds[0] = 4;
    return doc;
}

CPageLayoutStyle UnsetStyle() {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 0, 0, 0);
    return style;
}

CDocSerializer StyleSerializer() {
    CDocSerializer serializer;
    serializer.SetDefaultFonts(int16_t{4}, int16_t{6});
    return serializer;
}

TEST(PageStyleRecordTest, AStyleReadsBackOverTheDocumentLayout) {
    const CDocPageLayout doc = Doc();
    CPageLayoutStyle style = UnsetStyle();
    style.PaperWidth = 18200;
    style.PaperHeight = 25700;
    style.LeftMargin = 2000;
    style.Body.ColumnType = 0;
    style.Body.CharCount = 35;
    style.LineCount = 28;
    CDocSerializer serializer = StyleSerializer();
    PageStyleRecord record{};
    ASSERT_EQ(WritePageStyleRecord(record, style, doc, serializer, nullptr), kOk);
    CShortNameList names;
    std::string name;
    ASSERT_EQ(names.MakeShortName(u"B5 縦", name), CShortNameList::kUnchanged);
    // The writer is given no name, so the caller adds it at byte 4 after the write. The four
    // characters take five bytes, 縦 being a double-byte one, which is short enough to stay
    // unchanged.
    PutStyleNameField(std::span(record).subspan<4, kStyleNameFieldSize>(), name);

    CPageLayoutStyle read = UnsetStyle();
    std::u16string readName;
    ASSERT_EQ(ReadPageStyleRecord(record, read, readName, doc, serializer, nullptr), kOk);
    EXPECT_EQ(readName, u"B5 縦");
    // The resolved layouts are compared, not the styles: TopMargin was never set, and it only has
    // to come out the same, whether the record carried it or the document supplies it.
    const CDocPageLayout before = ResolvedPageLayout(style, doc);
    const CDocPageLayout after = ResolvedPageLayout(read, doc);
    EXPECT_EQ(after.PaperWidth, 18200);
    EXPECT_EQ(after.PaperHeight, 25700);
    EXPECT_EQ(after.LeftMargin, 2000);
    EXPECT_EQ(after.TopMargin, before.TopMargin);
    EXPECT_EQ(after.Body.CharCount, 35);
    EXPECT_EQ(after.LineCount, 28);
    EXPECT_EQ(after.Body.FontIds[0], 4);
}

TEST(PageStyleRecordTest, TheStylesRangeCodes) {
    struct Case {
        const char* what;
        void (*change)(CPageLayoutStyle&);
        int32_t expected;
    };
    const Case cases[] = {
        {"paper width 999", [](CPageLayoutStyle& s) { s.PaperWidth = 999; }, kStylePaperRange},
        {"5 characters a line",
         [](CPageLayoutStyle& s) {
             s.Body.ColumnType = 0;
             s.Body.CharCount = 5;
         },
         kStyleCharsRange},
        {"percentages differ", [](CPageLayoutStyle& s) { s.Body.CharHRatio = 80; }, kStyleRatioDiffer},
    };
    // A fresh style for each case leaves one cause for each code. For the percentages, CharHRatio
    // alone becomes 80; the vertical one stays as reset, and that is enough to count as different.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPageLayoutStyle style = UnsetStyle();
        c.change(style);
        CDocSerializer serializer = StyleSerializer();
        PageStyleRecord record{};
        EXPECT_EQ(WritePageStyleRecord(record, style, Doc(), serializer, nullptr), c.expected);
    }
}

TEST(PageStyleRecordTest, HeaderAndAreaFontsOfAStyle) {
    const CDocPageLayout doc = Doc();
    CDocTextStores stores{nullptr};
    CPageLayoutStyle style = UnsetStyle();
    // The stores have to exist first: header.StoreId, looked up below, is the link from the header
    // to its text.
    ASSERT_EQ(CreateHeaderFooterStores(style.HeaderFooter, stores), 1);
    CHeaderFooterRecord& header = style.HeaderFooter[CHeaderFooterRecord::kOddTop];
    header.Visible = 1;
    header.Position = CHeaderFooterRecord::kTop;
    header.Margin = 800;
    header.Format.AreaFlag44 = 2;
    header.Format.CharSize = 353;
    CTextStore* store = FindDecorationStore(stores, header.StoreId);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(BuildHeaderFooterText(*store, u"%P", {}, {}), kOk);
    CDocSerializer serializer = StyleSerializer();
    serializer.SetStreamLayout(CDocSerializer::kLayout9);
    PageStyleRecord record{};
    ASSERT_EQ(WritePageStyleRecord(record, style, doc, serializer, &stores), kOk);
    EXPECT_EQ(record[102 + 2], 2);  // the header's first part: right
    EXPECT_EQ(Get16(record, 554 + 24 + 20), 78);

    // Reading goes into stores of its own, so the header text found there can only have come from
    // the record.
    CDocTextStores readStores{nullptr};
    CPageLayoutStyle read = UnsetStyle();
    const PageSettingDocument document{&readStores, {}};
    std::u16string name;
    ASSERT_EQ(ReadPageStyleRecord(record, read, name, doc, serializer, &document), kOk);
    const CHeaderFooterRecord& readHeader = read.HeaderFooter[CHeaderFooterRecord::kOddTop];
    EXPECT_EQ(readHeader.Visible, 1);
    EXPECT_EQ(readHeader.Margin, 800);
    EXPECT_EQ(readHeader.Format.AreaFlag44, 2);
    EXPECT_EQ(readHeader.Format.CharSize, 353);
    CTextStore* readStore = FindDecorationStore(readStores, readHeader.StoreId);
    ASSERT_NE(readStore, nullptr);
    std::vector<std::u16string> parts;
    ASSERT_TRUE(SplitHeaderFooterText(*readStore, parts));
    // The half-width %P that went in comes back in full-width form, as the only part.
    EXPECT_EQ(parts, std::vector<std::u16string>{u"％Ｐ"});
}

}  // namespace
}  // namespace vlk::settings_records
