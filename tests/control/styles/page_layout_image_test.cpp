/*
 * Pins the byte image of the page layout records: which offset a field takes, that numbers are
 * stored low byte first, and that an image of the wrong size is refused. The offset tests set some
 * fields to recognisable values, call WriteTo on a zeroed buffer of kSize bytes and compare short
 * runs of it through ExpectBytes. The registry test sends an image through a binary value and back
 * through ReadFrom, then writes it again to compare the whole image. Moving or resizing a stored
 * field breaks these tests, as it would break images already stored.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "platform/registry/registry.h"
#include "tests/control/styles/page_layout_test_support.h"

namespace vlk {
namespace {

// One expected run of bytes at an offset; field just labels the failure message.
struct ImageBytes {
    const char* field;
    size_t offset;
    std::vector<uint8_t> bytes;
};

void ExpectBytes(std::span<const uint8_t> image, const std::vector<ImageBytes>& expected) {
    for (const ImageBytes& e : expected) {
        SCOPED_TRACE(e.field);
        // Checked before the iterators are formed, since a range past the end of the image would
        // be undefined. A failing ASSERT leaves this helper alone, so the calling test carries on
        // with its next statement.
        ASSERT_LE(e.offset + e.bytes.size(), image.size());
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + e.offset, image.begin() + e.offset + e.bytes.size()), e.bytes);
    }
}

TEST(PageLayoutImageTest, DocumentLayoutFieldsLieAtTheirOffsetsLowByteFirst) {
    CDocPageLayout layout = test::DefaultLayout();
    layout.PaperWidth = 0x01020304;
    // In 16 bits -2 is 0xFFFE, so the image holds 0xFE and then 0xFF.
    layout.PrintValue44 = -2;
    layout.Reserved68[0] = 0x77;
    layout.PageNumberStoreId = 0x1234;
    layout.HeaderFooter[3].Format.DecoFlag20 = 0xA0;
    layout.HeaderFooter[3].Format.LineSpaceMode = 0xAB;
    layout.HeaderFooter[3].Format.LineSpace = 0x0C0D;
    layout.HeaderFooter[3].StoreId = 0x0506;
    layout.FootnoteArea.CharSize = 0x0A0B0C0D;
    layout.Body.CharSize = 0x00112233;
    layout.LineCount = 0x4142;
    layout.Stop2Width = 0x11223344;

    std::array<uint8_t, CDocPageLayout::kSize> image{};
    ASSERT_TRUE(layout.WriteTo(image));
    // The records start at 160 and take 376 bytes each, so record 3 starts at 160 + 1128 = 1288
    // and its StoreId lies at 1288 + 372 = 1660. Nine records end at 160 + 3384 = 3544, which is
    // the offset of PageNumberStoreId.
    const size_t record3 = 160 + 3 * 376;
    // Fields not set above show what the default reset gave them, such as the six unit bytes and
    // the first two head characters, 0x3001 and 0x3002, which read 01 30 02 30.
    ExpectBytes(image, {
                           {"units", 0, {4, 0, 2, 4, 4, 0}},
                           {"PaperWidth", 8, {0x04, 0x03, 0x02, 0x01}},
                           {"PrintValue44", 44, {0xFE, 0xFF}},
                           {"padding before the reserved bytes", 65, {0, 0, 0}},
                           {"Reserved68", 68, {0x77}},
                           {"record 3 decoration flag and LineSpaceMode", record3 + 20, {0xA0, 0, 0, 0xAB}},
                           {"record 3 LineSpace", record3 + 24, {0x0D, 0x0C, 0, 0}},
                           {"record 3 StoreId", record3 + 372, {0x06, 0x05, 0, 0}},
                           {"PageNumberStoreId", 3544, {0x34, 0x12}},
                           {"FootnoteArea.CharSize", 3548 + 216, {0x0D, 0x0C, 0x0B, 0x0A}},
                           {"LineCount", 3986, {0x42, 0x41}},
                           {"Body.CharSize", 3988 + 216, {0x33, 0x22, 0x11, 0x00}},
                           {"HeadForbiddenChars", 4360, {0x01, 0x30, 0x02, 0x30}},
                           {"Stop2Width", 5276, {0x44, 0x33, 0x22, 0x11}},
                       });
}

TEST(PageLayoutImageTest, PageStyleFieldsLieAtTheirOffsets) {
    CPageLayoutStyle style = test::UnsetStyle();
    style.BlockValue3836 = 0x01020304;
    style.LineCount = 0x0102;
    style.Body.CharSize = 0x0A0B;
    style.HeaderFooter[8].StoreId = 0x0708;

    std::array<uint8_t, CPageLayoutStyle::kSize> image{};
    ASSERT_TRUE(style.WriteTo(image));
    // The nine records start at 52 here, so record 8 starts at 52 + 3008 = 3060 and its StoreId
    // lies at 3432. PrintSetup is compared with the record's own bytes, so the test fixes its
    // place and not its content.
    ExpectBytes(image, {
                           {"BlockValue3836", 3836, {0x04, 0x03, 0x02, 0x01}},
                           {"LineCount", 3874, {0x02, 0x01}},
                           {"Body.CharSize", 3876 + 216, {0x0B, 0x0A, 0, 0}},
                           {"record 8 StoreId", 52 + 8 * 376 + 372, {0x08, 0x07}},
                           {"PrintSetup", 4228, {style.PrintSetup.bytes[0], style.PrintSetup.bytes[1]}},
                       });
}

// The document page layout is kept as the binary registry value "Style".
TEST(PageLayoutImageTest, DocumentLayoutSurvivesARegistryValue) {
    CDocPageLayout layout = test::DefaultLayout();
    layout.Reserved68[55] = 9;
    layout.TailForbiddenChars[0] = u'X';
    layout.HeaderFooter[6].Format.TabPositions[17] = -123456;
    layout.HeaderFooter[6].StoreId = 44;
    // The print settings are packed inside PrintSetup, so a change is made by reading them out,
    // editing the copy and writing it back. Without the write the name would not reach the image.
    plat::PrintSettings settings = plat::ReadPrintSettings(layout.PrintSetup);
    settings.SetPrinterName("Office");
    plat::WritePrintSettings(layout.PrintSetup, settings);

    std::vector<uint8_t> image(CDocPageLayout::kSize);
    ASSERT_TRUE(layout.WriteTo(image));
    plat::Registry registry;
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::CurrentUser, u"System\\Document", u"Style",
                                plat::RegistryValue::Binary(image)),
              plat::RegStatus::Success);
    plat::RegistryValue stored;
    ASSERT_EQ(registry.QueryValue(plat::RegistryRoot::CurrentUser, u"System\\Document", u"Style", stored),
              plat::RegStatus::Success);
    // Stops the test when the value does not come back as binary, because the pointer is
    // dereferenced below.
    ASSERT_NE(stored.AsBinary(), nullptr);

    CDocPageLayout loaded{};
    ASSERT_TRUE(loaded.ReadFrom(*stored.AsBinary()));
    // Writing the loaded record again and comparing all bytes also covers fields that have no
    // check of their own below.
    std::vector<uint8_t> again(CDocPageLayout::kSize);
    ASSERT_TRUE(loaded.WriteTo(again));
    EXPECT_EQ(again, image);
    EXPECT_EQ(loaded.Reserved68[55], 9);
    EXPECT_EQ(loaded.HeaderFooter[6].Format.TabPositions[17], -123456);
    EXPECT_EQ(loaded.HeaderFooter[6].StoreId, 44);
    EXPECT_EQ(plat::ReadPrintSettings(loaded.PrintSetup).PrinterName(), "Office");
}

TEST(PageLayoutImageTest, ImagesOfAnotherSizeAreRefused) {
    CDocPageLayout layout = test::DefaultLayout();
    std::vector<uint8_t> before(CDocPageLayout::kSize);
    ASSERT_TRUE(layout.WriteTo(before));
    // One byte too few and one too many, because the size must match exactly. The 0xEE filling
    // would show up in the layout if a refused read had copied part of it.
    std::vector<uint8_t> shortImage(CDocPageLayout::kSize - 1, 0xEE);
    std::vector<uint8_t> longImage(CDocPageLayout::kSize + 1, 0xEE);
    EXPECT_FALSE(layout.ReadFrom(shortImage));
    EXPECT_FALSE(layout.ReadFrom(longImage));
    std::vector<uint8_t> after(CDocPageLayout::kSize);
    ASSERT_TRUE(layout.WriteTo(after));
    EXPECT_EQ(after, before);
    // A refused write must leave the buffer alone, so its first byte is still 0xEE.
    EXPECT_FALSE(layout.WriteTo(shortImage));
    EXPECT_EQ(shortImage[0], 0xEE);

    std::vector<uint8_t> small(100);
    CPageLayoutStyle style{};
    CHeaderFooterRecord record{};
    CAreaFormat format{};
    CTextLayoutStyle text{};
    EXPECT_FALSE(style.ReadFrom(small));
    EXPECT_FALSE(record.ReadFrom(small));
    EXPECT_FALSE(format.ReadFrom(small));
    EXPECT_FALSE(text.ReadFrom(small));
    EXPECT_FALSE(style.WriteTo(small));
    EXPECT_FALSE(text.WriteTo(small));
}

}  // namespace
}  // namespace vlk
