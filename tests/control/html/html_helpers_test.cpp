// The small helpers of the HTML conversion: the placeholder item and its primitives over an
// output array, the kept-element and script fields, colour bytes and object sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/convert/store_text.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/html/html_colour.h"
#include "control/html/html_import_session.h"
#include "control/html/html_import_site.h"
#include "control/html/html_kept_fields.h"
#include "control/html/html_object_sizer.h"
#include "control/html/html_output_kind.h"
#include "control/html/html_placeholder.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/html/store_units.h"
#include "platform/util/record_array.h"

namespace vlk {
namespace {

using testing::StoreUnits;

// Uses EXPECT because ASSERT needs a function returning void. A short append is therefore
// reported, but the test goes on with the array as it is.
plat::RecordArray OutputArray(const std::u16string& units) {
    plat::RecordArray array(2);
    EXPECT_EQ(array.Append(units.data(), static_cast<uint32_t>(units.size())), units.size());
    return array;
}

// Spelled out as a unit list, since a string built from a literal would end at its first zero.
// Numbers take two units, low half first: length 18, kind 73, value 2, then 13, 4 and 7 as data.
// The length is repeated before the closing 0 and 31, so 18 counts the whole item.
const std::u16string kPlaceholderUnits{28, 0, 18, 0, 73, 0, 2, 0, 13, 0, 4, 0, 7, 0, 18, 0, 0, 31};

// The item goes in front of position 1, between the two letters, and the return value is the
// number of units added.
TEST(HtmlPlaceholder, ItemIsAFieldOfKind73WithValue2AndSixDataUnits) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"ab"));
    ASSERT_EQ(InsertPlaceholderItem(store, 1, {13, 4, 7}), kHtmlPlaceholderLength);
    EXPECT_EQ(StoreUnits(store), u"a" + kPlaceholderUnits + u"b");
}

// A field starts with 28 followed by 0, but that pair may also occur inside another item. The
// search therefore has to move from item to item by their lengths and cannot just look for the
// pair.
TEST(HtmlPlaceholder, FindFieldItemStepsOverOtherItems) {
    const std::u16string param{28, 1, 7, 0, 0, 1, 29};
    const std::u16string block{28, 16, 10, 0, 0xFFFF, 0, 10, 0, 16, 31};
    // An end mark has its length, 5, in its second unit, while the items that begin with 28 have
    // theirs in the third.
    const std::u16string endMark{30, 5, 0, 1, 31};
    // A parameter whose key and value look like a field start, an attribute block, an end mark.
    const std::u16string fake{28, 1, 7, 0, 28, 0, 29};
    const plat::RecordArray array = OutputArray(u"x" + param + u"t" + fake + block + endMark + u"yz" + kPlaceholderUnits + u"w");
    // 1 + 7 + 1 + 7 + 10 + 5 + 2 puts the placeholder at 33.
    const int32_t placeholder = static_cast<int32_t>(1 + param.size() + 1 + fake.size() + block.size() + endMark.size() + 2);
    EXPECT_EQ(FindFieldItem(array, 0, -1), placeholder);
    // The limit is inclusive: 32 hides a field that starts at 33, while 33 still finds it. A limit
    // of -1 searches to the end, and a negative start finds nothing.
    EXPECT_EQ(FindFieldItem(array, 0, placeholder - 1), -1);
    EXPECT_EQ(FindFieldItem(array, placeholder, placeholder), placeholder);
    EXPECT_EQ(FindFieldItem(array, placeholder + 1, -1), -1);
    EXPECT_EQ(FindFieldItem(array, -1, -1), -1);
    EXPECT_TRUE(IsFieldItemAt(array, placeholder));
    EXPECT_FALSE(IsFieldItemAt(array, 0));
    EXPECT_EQ(OutputFieldKind(array, placeholder), 73);
    // One past the last unit there is no kind to read, which is reported as 0xFFFF and not as a
    // failure.
    EXPECT_EQ(OutputFieldKind(array, static_cast<int32_t>(array.Count())), 0xFFFF);
}

TEST(HtmlPlaceholder, TheSameSearchesOverATextHeldWhole) {
    const std::u16string param{28, 1, 7, 0, 0, 1, 29};
    const std::u16string fake{28, 1, 7, 0, 28, 0, 29};
    const std::u16string block{28, 16, 10, 0, 0xFFFF, 0, 10, 0, 16, 31};
    const std::u16string other{28, 0, 12, 0, 9, 0, 0, 0, 12, 0, 0, 31};  // a field of kind 9
    const std::u16string text = u"x" + param + fake + block + other + u"y" + kPlaceholderUnits + u"w";
    // 1 + 7 + 7 + 10 is 25. The placeholder follows at 25 + 12 + 1 = 38.
    const auto otherAt = static_cast<int32_t>(1 + param.size() + fake.size() + block.size());
    const auto placeholder = static_cast<int32_t>(otherAt + other.size() + 1);
    EXPECT_EQ(FindFieldItem(text, 0, -1), otherAt);
    EXPECT_EQ(OutputItemLength(text, otherAt), 12);
    EXPECT_EQ(OutputFieldKind(text, otherAt), 9);
    // Starting just behind the first field, at 37, the search crosses the plain y and stops at 38.
    // This is how a caller walks from one field to the next.
    EXPECT_EQ(FindFieldItem(text, otherAt + 12, -1), placeholder);
    EXPECT_EQ(FindFieldItem(text, placeholder + 1, -1), -1);
    EXPECT_EQ(OutputFieldKind(text, placeholder), 73);
    HtmlPlaceholderData data;
    ASSERT_TRUE(ReadPlaceholderData(text, placeholder, data));
    EXPECT_EQ(data.kind, 13);
    EXPECT_EQ(data.key, 4);
    EXPECT_EQ(data.entry, 7u);
    // A placeholder cut short at the text's end, and no item at all.
    const std::u16string cut = text.substr(0, static_cast<size_t>(placeholder) + 10);
    // Ten units still hold the kind and the first data value, yet the read is refused because the
    // stated length of 18 runs past the end.
    EXPECT_FALSE(ReadPlaceholderData(cut, placeholder, data));
    EXPECT_FALSE(ReadPlaceholderData(text, 0, data));
    // A plain character counts as an item of length 1, so a walk by item lengths also gets through
    // ordinary text.
    EXPECT_EQ(OutputItemLength(text, 0), 1);
    EXPECT_EQ(OutputFieldKind(cut, static_cast<int32_t>(cut.size())), 0xFFFF);
}

TEST(HtmlPlaceholder, FindFieldItemReadsAcrossBlocksAndPastZeroLengths) {
    // A field start split across the 256-unit reading blocks, after an item whose length is 0.
    std::u16string units(255, u'a');
    // The item at 10 states a length of 0. A search that moved on by that length would stay at 10
    // for ever, so it has to advance regardless. Four units replace four, which keeps the text at
    // 255.
    units.replace(10, 4, std::u16string{28, 32, 0, 0});
    units += kPlaceholderUnits;
    const plat::RecordArray array = OutputArray(units);
    // The 28 is the last unit of the first block and its 0 is the first of the second, so the pair
    // is only seen if the search carries over the block edge.
    EXPECT_EQ(FindFieldItem(array, 0, -1), 255);
}

// Reading and deleting check the item at the position before they act, so a wrong position costs
// nothing.
TEST(HtmlPlaceholder, ReadAndDeleteOnlyWhereAFieldStarts) {
    plat::RecordArray array = OutputArray(u"ab" + kPlaceholderUnits + u"c");
    HtmlPlaceholderData data;
    EXPECT_FALSE(ReadPlaceholderData(array, 1, data));
    ASSERT_TRUE(ReadPlaceholderData(array, 2, data));
    EXPECT_EQ(data.kind, 13);
    EXPECT_EQ(data.key, 4);
    EXPECT_EQ(data.entry, 7u);
    // Position 3 lies inside the item, on the 0 after its 28. Nothing is removed and the count
    // stays 2 + 18 + 1 = 21.
    EXPECT_FALSE(DeletePlaceholderItem(array, 3));
    EXPECT_EQ(array.Count(), 21u);
    ASSERT_TRUE(DeletePlaceholderItem(array, 2));
    EXPECT_EQ(array.Count(), 3u);
    // Ten of 18 units remain. Deleting by the stated length would reach past the end of the array,
    // so both calls refuse.
    plat::RecordArray cut = OutputArray(u"a" + kPlaceholderUnits.substr(0, 10));
    EXPECT_FALSE(ReadPlaceholderData(cut, 1, data));
    EXPECT_FALSE(DeletePlaceholderItem(cut, 1));
}

TEST(HtmlKeptFields, KeptElementHoldsItsTextInParameterZero) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"ab"));
    // A kind that is not one of the kept-element kinds inserts nothing and returns 0, leaving the
    // store as it was.
    EXPECT_EQ(InsertKeptElementField(store, 1, u"<X>", 76), 0);
    EXPECT_EQ(StoreUnits(store), u"ab");
    const int32_t inserted = InsertKeptElementField(store, 1, u"<BGSOUND SRC=a.wav>", kKeptBodyElementKind);
    // Field header 12, parameter head 7, the element's 19 characters, end mark 5: 43 units.
    EXPECT_EQ(inserted, 12 + 7 + 19 + 5);
    CTextFieldAccess fields(&store, nullptr);
    FieldHeader header;
    ASSERT_GT(fields.ReadFieldHeader(1, header), 0);
    EXPECT_EQ(header.kind, kKeptBodyElementKind);
    EXPECT_EQ(header.flags, kKeptElementFlags);
    EXPECT_EQ(fields.ReadParamText(1, 0), u"<BGSOUND SRC=a.wav>");
    // Empty text still gets its parameter and end mark, 24 units in all. This comes last because
    // inserting at 0 moves the field read above away from position 1.
    EXPECT_EQ(InsertKeptElementField(store, 0, u"", kKeptHeadElementKind), 12 + 7 + 5);
}

TEST(HtmlKeptFields, ScriptFieldHoldsNameAttributesAndContent) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"ab"));
    const int32_t inserted = InsertScriptField(store, 1, u"SCRIPT", u"LANGUAGE=x", u"run();");
    // The header, then a head of 7 and an end mark of 5 for each of the three parameters, then
    // their texts: 12 + 36 + 22 = 70.
    EXPECT_EQ(inserted, 12 + 3 * 12 + 6 + 10 + 6);
    CTextFieldAccess fields(&store, nullptr);
    FieldHeader header;
    ASSERT_GT(fields.ReadFieldHeader(1, header), 0);
    EXPECT_EQ(header.kind, kScriptFieldKind);
    EXPECT_EQ(header.flags, kScriptFieldFlags);
    EXPECT_EQ(fields.ReadParamText(1, 0), u"SCRIPT");
    EXPECT_EQ(fields.ReadParamText(1, 1), u"LANGUAGE=x");
    EXPECT_EQ(fields.ReadParamText(1, 2), u"run();");
    EXPECT_EQ(StoreUnits(store).back(), u'b');
}

TEST(HtmlColour, SwapColourBytesExchangesRedAndBlue) {
    int32_t out = 5;
    // A negative colour is refused with 0 and the output keeps its old value, so callers must look
    // at the result before using it.
    EXPECT_EQ(SwapColourBytes(-1, out), 0);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(SwapColourBytes(0x00FF0000, out), 1);
    EXPECT_EQ(out, 0x000000FF);
    EXPECT_EQ(SwapColourBytes(0x00123456, out), 1);
    EXPECT_EQ(out, 0x00563412);
}

// An import site that knows only its storage's media bits; no value stands for a document without
// storage to ask. Stores and document part are null, so it suits only code that needs neither.
class MediaBitsSite final : public IHtmlImportSite {
public:
    explicit MediaBitsSite(std::optional<uint32_t> bits) : bits_(bits) {}
    CDocTextStores* TextStores() override { return nullptr; }
    IHtmlDocumentPart* DocumentPart() override { return nullptr; }
    std::optional<uint32_t> DocumentMediaBits() override { return bits_; }

private:
    std::optional<uint32_t> bits_;
};

TEST(HtmlOutputKind, FileUrlsAndStorageMedia) {
    MediaBitsSite none(std::nullopt);
    MediaBitsSite local(0u);
    MediaBitsSite bit2(kHtmlOutputMediaBit | 1u);
    MediaBitsSite copyBits(3u);
    // With no media bits, the file: scheme alone gives kind 2, while a plain path gives 0, as it
    // does without a site.
    EXPECT_EQ(GetHtmlOutputKind(&none, u"file:///C|/web/a.htm"), 2);
    EXPECT_EQ(GetHtmlOutputKind(nullptr, u"C:\\web\\a.htm"), 0);
    EXPECT_EQ(GetHtmlOutputKind(&none, u"C:\\web\\a.htm"), 0);
    EXPECT_EQ(GetHtmlOutputKind(&local, u"C:\\web\\a.htm"), 1);
    // Media bits turn 0 into 1 even when they are zero, and whatever the address. Only
    // kHtmlOutputMediaBit lifts a plain path to 2; the value 3 does not.
    EXPECT_EQ(GetHtmlOutputKind(&copyBits, u"http://host/a.htm"), 1);
    EXPECT_EQ(GetHtmlOutputKind(&bit2, u"C:\\web\\a.htm"), 2);
}

class HtmlObjectSizerTest : public ::testing::Test {
protected:
    HtmlObjectSizerTest() {
        // 16000 over 40 characters makes a character 400 wide, so a cell of 20 half-characters is
        // 4000 wide.
        session_.charsPerLine = 40;
        session_.textWidth = 16000;
        session_.textHeight = 24000;
    }
    HtmlImportSession session_;
};

TEST_F(HtmlObjectSizerTest, MissingSidesFollowTheNaturalAspect) {
    const CHtmlObjectSizer sizer(session_);
    struct Case {
        HtmlObjectSizeRequest request;
        HtmlObjectSize size;
    };
    // Requests list width, height, their two units, the natural size and the cell width. Unit 1 is
    // pixels and 2 is percent. A width of 50 percent is 8000, and a natural 2000 × 1000 then gives
    // a height of 4000.
    const int32_t px50 = PixelsToHimetric(50);
    const Case cases[] = {
        {{0, 0, 0, 0, {2000, 1000}, 0}, {2000, 1000}},                 // nothing given
        {{0, 50, 0, 1, {2000, 1000}, 0}, {2 * px50, px50}},            // height only, pixels
        {{50, 0, 1, 0, {2000, 1000}, 0}, {px50, px50 / 2}},            // width only, pixels
        {{50, 0, 2, 0, {2000, 1000}, 0}, {8000, 4000}},                // half the text width
        {{50, 25, 2, 2, {2000, 1000}, 0}, {8000, 6000}},               // a quarter of the text height
        {{50, 0, 7, 0, {2000, 1000}, 0}, {2000, 1000}},                // an unknown unit: not given
        {{50, 0, 2, 0, {2000, 1000}, 20}, {2000, 1000}},               // in a cell of 20 half-characters
        {{0, 50, 0, 2, {2000, 1000}, 20}, {2000, 1000}},               // height percent ignored in a cell
    };
    for (const Case& c : cases) {
        HtmlObjectSize size;
        EXPECT_EQ(sizer.ObjectSize(c.request, size), 1);
        EXPECT_EQ(size.width, c.size.width);
        EXPECT_EQ(size.height, c.size.height);
    }
}

TEST_F(HtmlObjectSizerTest, FitCapsPercentagesAndFitsTheTextArea) {
    const CHtmlObjectSizer sizer(session_);
    HtmlObjectSize size;
    // 150 percent is cut to 100, so the width is the full 16000 and the height follows as 16000 ×
    // 2000 ÷ 4000.
    EXPECT_EQ(sizer.FitObjectSize({150, 0, 2, 0, {4000, 2000}, 0}, size), 1);
    EXPECT_EQ(size.width, 16000);
    EXPECT_EQ(size.height, 8000);
    // Too wide, then too high: scaled down to each in turn, aspect kept.
    EXPECT_EQ(sizer.FitObjectSize({0, 0, 0, 0, {32000, 96000}, 0}, size), 1);
    // 32000 × 96000 first becomes 16000 × 48000 to fit the width, then 8000 × 24000 to fit the
    // height.
    EXPECT_EQ(size.width, 8000);
    EXPECT_EQ(size.height, 24000);
    // Scaling by 0.4 would take the height of 1 below one unit; it stays at 1, so a flat object
    // does not vanish.
    size = {40000, 1};
    EXPECT_TRUE(sizer.FitToTextArea(size, 0));
    EXPECT_EQ(size.width, 16000);
    EXPECT_EQ(size.height, 1);
    size = {100, 100};
    // False means that the size already fitted and was left alone.
    EXPECT_FALSE(sizer.FitToTextArea(size, 0));
    size = {6000, 1500};
    EXPECT_TRUE(sizer.FitToTextArea(size, 20));  // the cell is 4000 wide
    EXPECT_EQ(size.width, 4000);
    EXPECT_EQ(size.height, 1000);
}

}  // namespace
}  // namespace vlk
