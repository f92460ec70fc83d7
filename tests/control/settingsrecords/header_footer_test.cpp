/*
 * Carries headers and footers from text stores to coded parts and back. WriteHeaderFooter turns an
 * area's store into parts with a side, a page type and code-page 932 text, where fields appear as
 * percent codes. ReadHeaderFooter turns parts into area texts, BuildHeaderFooterText makes a store
 * with real fields from such a text, and SplitHeaderFooterText gives the coded pieces back for
 * comparison. The last suite sends the same content through a whole page setting and its
 * serializer.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/convert/area_field_rebind.h"
#include "control/convert/decoration_separators.h"
#include "control/convert/store_text.h"
#include "control/settingsrecords/header_footer_codes.h"
#include "control/settingsrecords/header_footer_convert.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk::settings_records {
namespace {

// The code-page 932 bytes of the full-width percent sign and P.
const std::string kPageCode = "\x81\x93\x82\x6F";

// Puts a page-number field that shows "1" at pos. The fatal check needs a void function and leaves
// just this helper, so a test that calls it still runs on after a failure.
void InsertPageNumber(CTextStore& store, int32_t pos) {
    CTextFieldAccess access(&store, nullptr);
    const std::u16string number = u"1";
    ASSERT_GT(access.InsertField(pos, kPageNumberFieldKind,
                                 CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams, 0, nullptr, 0, 0,
                                 CTextFieldAccess::kVisibleParam, 1, number.data(), nullptr, nullptr),
              0);
}

// The area keeps a plain pointer to the store, so the store has to outlive the result.
HeaderFooterAreaSource AreaOf(CTextStore& store, uint8_t textAlignment = 0) {
    HeaderFooterAreaSource area;
    area.store = &store;
    area.enabled = true;
    area.distance = 1000;
    area.textAlignment = textAlignment;
    return area;
}

// Uses EXPECT because a fatal gtest check cannot stand in a function that returns a value. After a
// failure the parts come back as far as they were filled.
HeaderFooterParts PartsOfArea(const HeaderFooterAreaSource& area) {
    HeaderFooterParts parts;
    EXPECT_EQ(WriteHeaderFooter(area, HeaderFooterPage{}, parts), kOk);
    return parts;
}

TEST(HeaderFooterTest, ACentredPageNumberIsOneCentrePartAndReadsBackAsAField) {
    CTextStore store(nullptr, 2, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"Page "));
    InsertPageNumber(store, 5);
    const HeaderFooterParts parts = PartsOfArea(AreaOf(store, kPartCentre));
    // The distance of 1000 in 1/100 mm becomes 400 in 1/40 mm: 1000 x 2 / 5.
    EXPECT_EQ(parts.position, 400);
    EXPECT_EQ(parts.parts[0].code, kPartCentre);
    EXPECT_EQ(parts.parts[0].kind, kEveryPage);
    // The field is written as its code, not as the "1" it shows; otherwise each page would carry
    // the same number after reading.
    EXPECT_EQ(parts.parts[0].text, "Page " + kPageCode);
    EXPECT_EQ(parts.parts[1].code, kPartUnused);

    // Through the record bytes and back.
    const auto record = WriteHeaderFooterRecord(parts);
    // The part texts travel beside the record bytes, and the reader takes both.
    const auto texts = WriteHeaderFooterTexts(parts);
    const HeaderFooterParts read = ReadHeaderFooterParts(record, &texts);
    EXPECT_EQ(read.parts[0].text, parts.parts[0].text);
    const HeaderFooterReading reading = ReadHeaderFooter(read, HeaderFooterParts{}, 3000, 338);
    EXPECT_EQ(reading.headerDistance, 1000);
    // The value tells the page type as well as that the area is on: 1 here for all pages, 2 and 3
    // for the first and second page type in the test of page types below.
    EXPECT_EQ(reading.header[0].enabled, 1);
    EXPECT_EQ(reading.header[0].alignment, kPartCentre);
    EXPECT_EQ(reading.header[0].text, u"Page ％Ｐ");
    EXPECT_EQ(reading.presence, 0x1u);
    // No footer part is given, yet a distance is still expected: 2595.
    EXPECT_EQ(reading.footerDistance, 3000 - 405);

    CTextStore built(nullptr, 3, false);
    ASSERT_EQ(BuildHeaderFooterText(built, reading.header[0].text, {}, FieldWidthRule{400, 0, 20}), kOk);
    CTextFieldAccess access(&built, nullptr);
    int32_t pos = 0;
    // The position goes in as the start of the search and comes out at the field found, here 5,
    // right after the five units of "Page ".
    ASSERT_EQ(access.NextFieldAt(pos, -1), 1);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(access.GetFieldKind(pos), kPageNumberFieldKind);
    EXPECT_EQ(access.GetFieldWord(pos), 200);  // 1 character x 200 x 20 / 20
    std::vector<std::u16string> again;
    ASSERT_TRUE(SplitHeaderFooterText(built, again));
    EXPECT_EQ(again, std::vector<std::u16string>{u"Page ％Ｐ"});
}

TEST(HeaderFooterTest, SeparatorsGiveLeftCentreAndRight) {
    CTextStore store(nullptr, 2, false);
    // The tabs separate the three sides; the store built here holds them as separators that
    // WriteHeaderFooter splits at.
    ASSERT_EQ(BuildHeaderFooterText(store, u"left\tcentre\tright", {}, {}), kOk);
    const HeaderFooterParts parts = PartsOfArea(AreaOf(store));
    // The side codes run 0, 1, 2 from left to right, so the loop index is the expected code.
    for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(parts.parts[i].code, i);
    EXPECT_EQ(parts.parts[2].text, "right");

    // Left and right only: two separators in a row count once.
    ASSERT_EQ(BuildHeaderFooterText(store, u"L\t\tR", {}, {}), kOk);
    // With two pieces the second one is the right side, not the centre. The parts stay packed at
    // the front, so the third slot is the unused one.
    const HeaderFooterParts two = PartsOfArea(AreaOf(store));
    EXPECT_EQ(two.parts[0].code, kPartLeft);
    EXPECT_EQ(two.parts[1].code, kPartRight);
    EXPECT_EQ(two.parts[2].code, kPartUnused);
}

TEST(HeaderFooterTest, PageTypesMirroringAndDisabledAreas) {
    CTextStore odd(nullptr, 2, false);
    CTextStore even(nullptr, 3, false);
    ASSERT_TRUE(ReplaceStoreText(odd, u"same"));
    ASSERT_TRUE(ReplaceStoreText(even, u"same"));
    HeaderFooterAreaSource area = AreaOf(odd);
    area.separatePageTypes = true;
    area.secondStore = &even;
    // Both stores hold the same text, so one part for every page is enough even though separate
    // page types are asked for.
    HeaderFooterParts parts = PartsOfArea(area);
    EXPECT_EQ(parts.parts[0].kind, kEveryPage);
    EXPECT_EQ(parts.parts[1].code, kPartUnused);

    ASSERT_TRUE(ReplaceStoreText(even, u"other"));
    // Once the texts differ, each page type needs a part of its own and two of the slots are
    // taken.
    parts = PartsOfArea(area);
    EXPECT_EQ(parts.parts[0].kind, kFirstPageType);
    EXPECT_EQ(parts.parts[1].kind, kSecondPageType);
    HeaderFooterReading reading = ReadHeaderFooter(parts, HeaderFooterParts{}, 3000, 338);
    EXPECT_TRUE(reading.separatePageTypes);
    EXPECT_EQ(reading.header[0].enabled, 2);
    EXPECT_EQ(reading.header[1].enabled, 3);
    EXPECT_EQ(reading.header[1].text, u"other");
    // Two page types set bits 0 and 1 in the low half and again in the high half, against the
    // single bit 0 for one text on all pages.
    EXPECT_EQ(reading.presence, 0x30003u);

    // Mirroring needs two parts from a single store: the first page type keeps the left side and
    // the second gets the right, so the text changes sides from page to page.
    HeaderFooterAreaSource mirrored = AreaOf(odd, kPartLeft);
    mirrored.mirrored = true;
    parts = PartsOfArea(mirrored);
    EXPECT_EQ(parts.parts[0].code, kPartLeft);
    EXPECT_EQ(parts.parts[0].kind, kFirstPageType);
    EXPECT_EQ(parts.parts[1].code, kPartRight);
    EXPECT_EQ(parts.parts[1].kind, kSecondPageType);

    // Switching the area off changes the code to unused but leaves the text in the part, so the
    // words are not lost with the setting.
    mirrored.enabled = false;
    parts = PartsOfArea(mirrored);
    EXPECT_EQ(parts.parts[0].code, kPartUnused);
    EXPECT_EQ(parts.parts[0].text, "same");
    EXPECT_EQ(WriteHeaderFooter(HeaderFooterAreaSource{}, HeaderFooterPage{}, parts), kMissingLayout);
}

TEST(HeaderFooterTest, PartTextsAreCutAndCodesNeedTheirLetter) {
    // The limit is 50 bytes in code page 932, not 50 characters. In the next check 49 single bytes
    // plus a double-byte character would make 51, so the text stops at 49. A line end also ends
    // the part.
    EXPECT_EQ(PartToCp932(std::u16string(60, u'x')), std::string(50, 'x'));
    // A double-byte character that would pass the 50 bytes is left out whole.
    EXPECT_EQ(PartToCp932(std::u16string(49, u'x') + u"漢"), std::string(49, 'x'));
    EXPECT_EQ(PartToCp932(u"ab\ncd"), "ab");

    CTextStore store(nullptr, 2, false);
    // Q is no code letter, so "%Q" remains text. Small d and t are accepted and come back from the
    // split as full-width capitals.
    ASSERT_EQ(BuildHeaderFooterText(store, u"100%Q %d %t", {}, {}), kOk);
    CTextFieldAccess access(&store, nullptr);
    int32_t pos = 0;
    ASSERT_EQ(access.NextFieldAt(pos, -1), 1);
    EXPECT_EQ(pos, 6);  // "100%Q " stays text
    EXPECT_EQ(access.GetFieldKind(pos), kDateFieldKind);
    std::vector<std::u16string> parts;
    ASSERT_TRUE(SplitHeaderFooterText(store, parts));
    EXPECT_EQ(parts, std::vector<std::u16string>{u"100%Q ％Ｄ ％Ｔ"});

    // Units that would read as item marks never reach the store.
    const char16_t read[] = {u'a', 0x1C, 0, 0x0C, 0, 0x15, u'b', 0x1F, 0xFFFF, u'\n', u'c'};
    // The length is passed explicitly because the array contains zeros and has no terminator; a
    // plain pointer would end at the first 0.
    ASSERT_EQ(BuildHeaderFooterText(store, std::u16string_view(read, std::size(read)), {}, {}), kOk);
    EXPECT_EQ(StoreText(store), u"abc");
}

TEST(HeaderFooterTest, DocumentItemsBecomeCodesAndOtherFieldsTheirText) {
    CTextStore store(nullptr, 2, false);
    const HeaderFooterItemTexts items{u"report.kls", u"タイトル"};
    // The rule's first value is halved per byte and the second is added to it: 400 / 2 + 10 = 210.
    // "report.kls" has 10 bytes, so the field is 2100 wide.
    ASSERT_EQ(BuildHeaderFooterText(store, u"%F:%M", items, FieldWidthRule{400, 10, 20}), kOk);
    CTextFieldAccess access(&store, nullptr);
    int32_t pos = 0;
    ASSERT_EQ(access.NextFieldAt(pos, -1), 1);
    EXPECT_EQ(access.GetFieldKind(pos), kDocInfoFieldKind);
    EXPECT_EQ(access.GetFieldWord(pos), 10 * 210);  // 10 bytes x (200 + 10) x 20 / 20
    // A field of another kind shows its text.
    const std::u16string shown = u"xyz";
    // Inserted at 0, this field stands in front of the two document items. Its kind has no percent
    // code, so the split yields its visible text "xyz" while the others yield their codes.
    ASSERT_GT(access.InsertField(0, 60, CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams, 0, nullptr,
                                 0, 0, CTextFieldAccess::kVisibleParam, 3, shown.data(), nullptr, nullptr),
              0);
    std::vector<std::u16string> parts;
    ASSERT_TRUE(SplitHeaderFooterText(store, parts));
    EXPECT_EQ(parts, std::vector<std::u16string>{u"xyz％Ｆ:％Ｍ"});
}

}  // namespace
}  // namespace vlk::settings_records

#include "control/settingsrecords/page_setting.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/decoration_stores.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk::settings_records {
namespace {

TEST(HeaderFooterSettingTest, TheLayoutsHeaderAndFooterPassThroughThePageSetting) {
    CDocTextStores stores{nullptr};
    CDocPageLayout layout{};
    DefaultDocPageLayout(layout);
    // Has to run before any StoreId is used, as the lookups below depend on the stores and ids
    // made here.
    ASSERT_EQ(CreateHeaderFooterStores(layout.HeaderFooter, stores), 1);
    CHeaderFooterRecord& header = layout.HeaderFooter[CHeaderFooterRecord::kOddTop];
    header.Visible = 1;
    header.Position = CHeaderFooterRecord::kTop;
    header.Margin = 1000;
    header.Format.AreaFlag44 = kPartCentre;
    CTextStore* store = FindDecorationStore(stores, header.StoreId);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(ReplaceStoreText(*store, u"Page "));
    InsertPageNumber(*store, 5);
    CTextStore* footer = FindDecorationStore(stores, layout.HeaderFooter[CHeaderFooterRecord::kOddBottom].StoreId);
    ASSERT_NE(footer, nullptr);
    // Two tabs in a row leave no centre piece, so the footer is expected back as a left and a
    // right one.
    ASSERT_EQ(BuildHeaderFooterText(*footer, u"%F\t\t%D", {}, {}), kOk);
    layout.HeaderFooter[CHeaderFooterRecord::kOddBottom].Visible = 1;
    CHeaderFooterRecord& pageNumber = layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    pageNumber.Visible = 1;
    pageNumber.Position = CHeaderFooterRecord::kRight;
    pageNumber.DecoFlag9 = 1;
    ASSERT_TRUE(ReplaceStoreText(*FindDecorationStore(stores, pageNumber.StoreId), u"ページ番号：？です"));

    CDocSerializer serializer;
    serializer.SetDefaultFonts(int16_t{1}, int16_t{2});
    CLayoutStyleSheet sheet;
    ASSERT_EQ(sheet.AddBuiltinTextStyle(1, nullptr, nullptr, nullptr), 1);
    // Marks one text style, to see that the page setting carries the mark from sheet to sheet.
    sheet.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(1))->ContentLine = 1;
    const PageSettingDocument writing{&stores, {}, &sheet};
    ASSERT_EQ(WritePageSetting(layout, serializer, &writing), kOk);
    EXPECT_TRUE(serializer.HasRecord(SettingsRecordKind::kHeaderTexts));

    CDocTextStores readStores{nullptr};
    CDocPageLayout read{};
    DefaultDocPageLayout(read);
    // With no store assigned beforehand, a store found after reading must come from
    // ReadPageSetting.
    for (CHeaderFooterRecord& record : read.HeaderFooter) record.StoreId = CHeaderFooterRecord::kNoStore;
    CLayoutStyleSheet readSheet;
    // The file name and title are supplied on the reading side, where the document fields are
    // built anew; the writing side passes none, since codes are all that gets stored.
    const PageSettingDocument reading{&readStores, {u"a.kls", u"title"}, &readSheet};
    ASSERT_EQ(ReadPageSetting(serializer, read, &reading), kOk);
    EXPECT_EQ(readSheet.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(1))->ContentLine, 1);
    const CHeaderFooterRecord& readHeader = read.HeaderFooter[CHeaderFooterRecord::kOddTop];
    EXPECT_EQ(readHeader.Visible, 1);
    EXPECT_EQ(readHeader.Margin, 1000);
    EXPECT_EQ(readHeader.Format.AreaFlag44, kPartCentre);
    EXPECT_EQ(readHeader.Format.DecoFlag22, 0);
    std::vector<std::u16string> parts;
    CTextStore* readStore = FindDecorationStore(readStores, readHeader.StoreId);
    ASSERT_NE(readStore, nullptr);
    ASSERT_TRUE(SplitHeaderFooterText(*readStore, parts));
    EXPECT_EQ(parts, std::vector<std::u16string>{u"Page ％Ｐ"});
    CTextFieldAccess access(readStore, nullptr);
    EXPECT_EQ(access.GetFieldWord(5), layout.Body.CharSize / 2);  // one character at the body's size

    CTextStore* readFooter =
        FindDecorationStore(readStores, read.HeaderFooter[CHeaderFooterRecord::kOddBottom].StoreId);
    ASSERT_NE(readFooter, nullptr);
    ASSERT_TRUE(SplitHeaderFooterText(*readFooter, parts));
    EXPECT_EQ(parts, (std::vector<std::u16string>{u"％Ｆ", u"％Ｄ"}));
    // The length 2 is given because the second unit is 0 and would otherwise end the literal.
    EXPECT_EQ(StoreText(*readFooter).substr(0, 2), std::u16string(u"\x1C\0", 2));  // a field comes first

    // The page-number area: its placement and the first 12 bytes of its text.
    const CHeaderFooterRecord& readPageNumber = read.HeaderFooter[CHeaderFooterRecord::kPageNumberArea];
    EXPECT_EQ(readPageNumber.Visible, 1);
    EXPECT_EQ(readPageNumber.Position, CHeaderFooterRecord::kRight);
    CTextStore* readPageStore = FindDecorationStore(readStores, readPageNumber.StoreId);
    ASSERT_NE(readPageStore, nullptr);
    // Six double-byte characters fill the 12 bytes, so "？です" is cut off.
    EXPECT_EQ(StoreText(*readPageStore), u"ページ番号：");
}

}  // namespace
}  // namespace vlk::settings_records
