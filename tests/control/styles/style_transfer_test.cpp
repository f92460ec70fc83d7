// The style side of copy and paste: which styles a copy writes into the transfer storage, the
// page style it makes for the range, and the paste's merge of them into another document.

#include <gtest/gtest.h>

#include <string>

#include "control/styles/font_id_remap_table.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/control/styles/style_stream_test_support.h"

namespace vlk {
namespace {

using style_test::HasElement;
using style_test::NewStorage;
using style_test::PageStyle;
using style_test::StyleSheetTest;
using style_test::TextStyle;

constexpr uint32_t kFormat = style_stream_format::kCurrentFormat;
// Passed as the id of the made page style when the copy wants none. A remap table gives the same
// value back for an id it has no entry for, as the last test shows.
constexpr uint16_t kNoPageStyle = 0xFFFF;

class StyleTransferTest : public StyleSheetTest {
protected:
    // The paste target is a document of its own, with its own sheet and text stores, so ids and
    // store numbers found in it have to be looked up in it and not in the fixture's Sheet().
    test::TestDocument other;
    CLayoutStyleSheet& OtherSheet() { return *other.Model().GetStyleSheet(); }
};

TEST_F(StyleTransferTest, OnlyUsedStylesAreWrittenAndEmptyStreamsAreTakenOut) {
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(120), u"本文", nullptr, 20), 0);
    CPageLayoutStyle cover = PageStyle(Stores(), 4000);
    ASSERT_EQ(Sheet().AddPageStyle(cover, u"表紙", nullptr, 9), 0);
    // With the flags cleared, the marks set further down alone decide what a write holds: first
    // nothing, then text style 20 and page style 9.
    ASSERT_EQ(Sheet().ClearStyleUsedFlags(), 1);

    // Nothing used: each stream is made and taken out again; no page style has texts.
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    EXPECT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, CLayoutStyleSheet::kTransferStyles, kNoPageStyle), 1);
    EXPECT_FALSE(HasElement(storage.Get(), u"TextLayoutStyle"));
    EXPECT_FALSE(HasElement(storage.Get(), u"PageLayoutStyle"));
    EXPECT_FALSE(HasElement(storage.Get(), u"PageLayoutStyleHeader"));

    Sheet().MarkTextStyleUsed(20);
    Sheet().MarkPageStyleUsed(9);
    // A new storage, so that the streams found below come from this write and not from the one
    // above.
    storage = NewStorage();
    EXPECT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, CLayoutStyleSheet::kTransferStyles, kNoPageStyle), 1);
    EXPECT_TRUE(HasElement(storage.Get(), u"TextLayoutStyle"));
    EXPECT_TRUE(HasElement(storage.Get(), u"PageLayoutStyle"));
    EXPECT_FALSE(HasElement(storage.Get(), u"PageLayoutStyleHeader"));
    // Mode 3 with empty decoration texts adds no "Header"; another mode is refused.
    EXPECT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, CLayoutStyleSheet::kTransferStylesAndHeader,
                                          kNoPageStyle),
              1);
    EXPECT_FALSE(HasElement(storage.Get(), u"Header"));
    EXPECT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, 4, kNoPageStyle), 0);
}

TEST_F(StyleTransferTest, DecorationTextsBringTheirStreams) {
    CPageLayoutStyle cover = PageStyle(Stores(), 4000);
    SetText(cover.HeaderFooter[2].StoreId, u"見出し");
    ASSERT_EQ(Sheet().AddPageStyle(cover, u"表紙", nullptr, 9), 0);
    // Two texts are in play: one in the store that the page style's record names by StoreId, one
    // in the store of the document's own page layout. The records hold just the store number, so
    // the texts need streams of their own to travel.
    SetText(Sheet().DocPageLayout().HeaderFooter[0].StoreId, u"- 1 -");
    Sheet().MarkAllStylesUsed();
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, CLayoutStyleSheet::kTransferStylesAndHeader,
                                          kNoPageStyle),
              1);
    EXPECT_TRUE(HasElement(storage.Get(), u"PageLayoutStyleHeader"));
    EXPECT_TRUE(HasElement(storage.Get(), u"Header"));

    // The page style arrives with its text.
    std::unique_ptr<CIdRemapTable> remap;
    ASSERT_EQ(OtherSheet().ReadTransferPageStyles(storage.Get(), remap, CIdRemapTable(), kFormat), 1);
    uint16_t id = 0;
    // Looked up by name, because the target sheet may list the style under another id than the
    // source's 9.
    ASSERT_EQ(OtherSheet().GetPageStyleByName(u"表紙", &id, nullptr), 1);
    const CPageLayoutStyle* arrived = OtherSheet().FindPageStyleRecord(id);
    ASSERT_NE(arrived, nullptr);
    // The arrived StoreId has to number a store of the target document, which is why the text is
    // read through other.
    EXPECT_EQ(test::TextOf(other.Store(static_cast<uint16_t>(arrived->HeaderFooter[2].StoreId))), u"見出し");
}

TEST_F(StyleTransferTest, TheMadePageStyleTakesTheFirstFreeNumber) {
    // Numbers 1 and 2 are taken here, so the made name must end in 3. The sheet picks the ids
    // itself, since the name alone matters.
    for (const char16_t* name : {u"ﾍﾟｰｼﾞｽﾀｲﾙ1", u"ﾍﾟｰｼﾞｽﾀｲﾙ2"}) {
        CPageLayoutStyle style = PageStyle(Stores(), 4000);
        ASSERT_EQ(Sheet().AddPageStyle(style, name, nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    }
    EXPECT_EQ(Sheet().MadePageStyleName(), u"ﾍﾟｰｼﾞｽﾀｲﾙ3");

    // Written under the requested id, it reaches the other document under its name.
    ASSERT_EQ(Sheet().ClearStyleUsedFlags(), 1);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, CLayoutStyleSheet::kTransferStyles, 77), 1);
    std::unique_ptr<CIdRemapTable> remap;
    ASSERT_EQ(OtherSheet().ReadTransferPageStyles(storage.Get(), remap, CIdRemapTable(), kFormat), 1);
    uint16_t id = 0;
    ASSERT_EQ(OtherSheet().GetPageStyleByName(u"ﾍﾟｰｼﾞｽﾀｲﾙ3", &id, nullptr), 1);
    // 77 serves as the key between source and target: the text refers to the style by it, and the
    // table turns it into the id the target sheet gave.
    EXPECT_EQ(remap->Map(77), id);
    EXPECT_EQ(OtherSheet().GetPageStyleByName(u"ﾍﾟｰｼﾞｽﾀｲﾙ1", nullptr, nullptr), 0);
}

TEST_F(StyleTransferTest, APasteMergesStylesOnceAndRefusesAClashWithoutChangingTheSheet) {
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(120), u"本文", nullptr, 20), 0);
    Sheet().MarkAllStylesUsed();
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().WriteTransferStyles(storage.Get(), kFormat, CLayoutStyleSheet::kTransferStyles, kNoPageStyle), 1);

    const size_t before = OtherSheet().GetTextStyleCount();
    // The second round meets the style the first one added. Same name and same record mean that it
    // is reused, so the count grows by one in total, yet the second table must still map 20.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<CIdRemapTable> remap;
        ASSERT_EQ(OtherSheet().ReadTransferTextStyles(storage.Get(), remap, CIdRemapTable(), kFormat, false), 1);
        uint16_t id = 0;
        ASSERT_EQ(OtherSheet().GetTextStyleByName(u"本文", &id, nullptr), 1);
        EXPECT_EQ(remap->Map(20), id);
    }
    EXPECT_EQ(OtherSheet().GetTextStyleCount(), before + 1);

    // The same name with another record: refused, and the target keeps what it had.
    test::TestDocument third;
    CLayoutStyleSheet& thirdSheet = *third.Model().GetStyleSheet();
    ASSERT_EQ(thirdSheet.AddTextStyle(TextStyle(999), u"本文", nullptr, 30), 0);
    const size_t thirdBefore = thirdSheet.GetTextStyleCount();
    std::unique_ptr<CIdRemapTable> remap;
    // The clash is one of names, not ids: the source has the style as 20 and this sheet as 30, and
    // the records differ (120 against 999).
    EXPECT_EQ(thirdSheet.ReadTransferTextStyles(storage.Get(), remap, CIdRemapTable(), kFormat, false), -129);
    EXPECT_EQ(thirdSheet.GetTextStyleCount(), thirdBefore);
}

TEST_F(StyleTransferTest, AStorageWithoutStylesGivesEmptyMaps) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    std::unique_ptr<CIdRemapTable> textRemap;
    std::unique_ptr<CIdRemapTable> pageRemap;
    EXPECT_EQ(OtherSheet().ReadTransferTextStyles(storage.Get(), textRemap, CIdRemapTable(), kFormat, false), 1);
    EXPECT_EQ(OtherSheet().ReadTransferPageStyles(storage.Get(), pageRemap, CIdRemapTable(), kFormat), 1);
    ASSERT_NE(textRemap, nullptr);
    ASSERT_NE(pageRemap, nullptr);
    // The tables are made even when there is nothing to read, so a caller can map ids without a
    // null check; 5 has no entry and gives 0xFFFF.
    EXPECT_EQ(textRemap->Map(5), 0xFFFF);
    EXPECT_EQ(pageRemap->Map(5), 0xFFFF);
}

}  // namespace
}  // namespace vlk
