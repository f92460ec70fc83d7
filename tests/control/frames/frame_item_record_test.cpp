// The frame item's record in the item information: what a write lays out, what a read gives
// back, and the records a read refuses without touching the item; and the item's extents.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "control/frames/frame_item_record.h"
#include "platform/util/byte_order.h"

namespace vlk::frame_item_record_test {
namespace {

// One row of item state, filled by position in the braces below, so a new member must go at the
// end or every row has to change with it.
struct Fields {
    const char* what;
    int32_t type;
    uint32_t format;  // 0: the first snapshot format, 1: the second
    std::u16string progId;
    bool iconic;
    std::u16string iconFile;
    std::u16string label;
    bool rotated;
    bool linkUpdate;
    bool linkLocked;
};

void Fill(CVadFrameInfo& item, const Fields& f, const CSnapShotStore& store) {
    item.SetItemType(f.type);
    item.SetItemNumber(7);
    item.SetItemExtent({4000, 2000});
    // 0 and 1 pick the store's two snapshot formats, whose numbers are known only to the store;
    // any other value, such as CF_DIB, is used as the format itself.
    const uint32_t format = f.format == 0 ? store.SnapShotFormat() : f.format == 1 ? store.SnapShot32Format() : f.format;
    item.SetPresentationFormat({format, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL});
    item.SetProgId(f.progId);
    item.SetFrameId(3);
    item.SetExtents({6000, 3000}, {-10, 20});
    item.SetDisplayAsIconFlag(f.iconic);
    // The texts go straight into the icon data instead of through SetIconFileName and
    // SetIconLabel, so they are present even when the item is not iconic. The layout test relies
    // on that to show what the writer leaves out.
    item.GetIconData()->SetIconFile(f.iconFile);
    item.GetIconData()->SetLabel(f.label);
    item.GetIconData()->SetIconIndex(2);
    item.SetRotated(f.rotated);
    item.SetLinkUpdate(f.linkUpdate);
    item.SetLinkLocked(f.linkLocked);
}

std::vector<uint8_t> RecordOf(const CVadFrameInfo& item, const CSnapShotStore& store) {
    std::vector<uint8_t> bytes;
    AppendFrameItemRecord(bytes, item, store);
    return bytes;
}

TEST(FrameItemRecordTest, AReadGivesBackWhatTheWriteLaidOut) {
    const CSnapShotStore store;
    const Fields cases[] = {
        {"embedded, snapshot", CVlClientItem::kEmbeddedType, 0, u"Kelto.Picture.1", false, u"", u"", false, true, false},
        {"link, second snapshot, locked", CVlClientItem::kLinkType, 1, u"Kelto.PictureLink.1", false, u"", u"", true, false, true},
        {"static, a DIB, no ProgID", CVlClientItem::kStaticType, plat::CF_DIB, u"", false, u"", u"", false, true, false},
        {"iconic with its texts", CVlClientItem::kEmbeddedType, plat::CF_METAFILEPICT, u"Kelto.Picture.1", true,
         u"C:\\icons\\picture.exe", u"画像", false, true, false},
    };
    for (const Fields& f : cases) {
        SCOPED_TRACE(f.what);
        CVadFrameInfo written(-1);
        Fill(written, f, store);
        const std::vector<uint8_t> bytes = RecordOf(written, store);

        // The fresh item starts with frame id -1 and 300 by 300 extents, so the values of Fill
        // found below can only have come from the record.
        CVadFrameInfo read(-1);
        size_t at = 0;
        // The last argument, takeNumber, makes the reader copy the record's item number 7 into the
        // source number as well; the layout test passes false and finds 0 there.
        ASSERT_TRUE(ReadFrameItemRecord(bytes, at, read, store, true));
        // The position ends exactly behind the record, so a caller can go on reading what follows
        // it.
        EXPECT_EQ(at, bytes.size());
        EXPECT_EQ(read.GetItemType(), f.type);
        EXPECT_EQ(read.GetItemNumber(), 7u);
        EXPECT_EQ(read.GetSourceNumber(), 7u);
        EXPECT_EQ(read.GetItemExtent(), (plat::gfx::Size{4000, 2000}));
        EXPECT_EQ(read.GetNaturalExtent(), (plat::gfx::Size{4000, 2000})) << "the natural extent follows the item's";
        EXPECT_EQ(read.GetPresentationFormat().format, written.GetPresentationFormat().format);
        EXPECT_EQ(read.GetProgId(), f.progId);
        EXPECT_EQ(read.GetFrameIndex(), 3);
        EXPECT_EQ(read.GetSavedExtent(), (plat::gfx::Size{6000, 3000}));
        EXPECT_EQ(read.GetStoredOffset(), (plat::gfx::Point{-10, 20}));
        EXPECT_EQ(read.IsDisplayAsIcon(), f.iconic);
        EXPECT_EQ(read.GetIconData()->GetIconFile(), f.iconFile);
        EXPECT_EQ(read.GetIconData()->GetLabel(), f.label);
        EXPECT_EQ(read.GetIconData()->GetIconIndex(), 2);
        EXPECT_EQ(read.IsRotated(), f.rotated);
        EXPECT_EQ(read.GetLinkUpdate(), f.linkUpdate);
        EXPECT_EQ(read.IsLinkLocked(), f.linkLocked);
        EXPECT_TRUE(read.IsRecordRead());
        // Taking the fields from a record does not count as a change, so a freshly read item does
        // not ask to be saved again.
        EXPECT_FALSE(read.IsDirty());
    }
}

// Pins the byte offsets of the written record. A round trip alone would still pass if writer and
// reader moved a field together, while existing records would no longer read.
TEST(FrameItemRecordTest, TheRecordsFieldsLieWhereReadersLookForThem) {
    const CSnapShotStore store;
    CVadFrameInfo item(-1);
    Fill(item, {"", CVlClientItem::kEmbeddedType, 1, u"AB", false, u"icon.exe", u"label", true, false, true}, store);
    const std::vector<uint8_t> bytes = RecordOf(item, store);
    // Only the ProgID adds to the minimum size here: "AB" and its NUL are three 16-bit units, 6
    // bytes. The icon texts are set but not written, since the item is not iconic.
    ASSERT_EQ(bytes.size(), kFrameItemRecordMinSize + 6);
    const auto u32 = [&](size_t at) { return plat::LoadLittle<uint32_t>(bytes.data() + at); };
    EXPECT_EQ(u32(0), 256u);
    EXPECT_EQ(u32(4), 2u);
    EXPECT_EQ(u32(8), 7u);
    // From here the offsets are not multiples of four, so the fields are loaded from bytes rather
    // than through a struct laid over the record.
    EXPECT_EQ(u32(14), 4000u);
    EXPECT_EQ(u32(22), 25u) << "the second snapshot format is stored as 25";
    EXPECT_EQ(u32(42), 6u) << "ProgID bytes with the NUL";
    EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 46), u'A');
    // Offsets from here on depend on the ProgID's length: its text starts at 46 and takes 6 bytes,
    // which puts the frame id at 52. The saved extent and the offset then fill 56 to 71, and the
    // iconic flag follows at 72.
    EXPECT_EQ(u32(52), 3u) << "frame id";
    EXPECT_EQ(u32(56), 6000u);
    EXPECT_EQ(u32(72), 0u) << "not iconic";
    // The icon index is written even for an item that is not iconic, unlike the two texts after
    // it.
    EXPECT_EQ(u32(76), 2u) << "icon index";
    EXPECT_EQ(u32(80), 0u) << "an item not shown as an icon writes no icon file";
    EXPECT_EQ(u32(84), 0u) << "nor a label";
    EXPECT_EQ(u32(88), 0u) << "link update off";
    EXPECT_EQ(u32(92), 1u) << "locked";
    EXPECT_EQ(u32(96), 1u) << "rotated";
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 32, bytes.end()), std::vector<uint8_t>(32, 0));

    // The first snapshot format is 23; read back it is the store's number for it.
    item.SetPresentationFormat(store.DescriptionOf(store.SnapShotFormat()));
    const std::vector<uint8_t> first = RecordOf(item, store);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(first.data() + 22), 23u);
    CVadFrameInfo read(-1);
    size_t at = 0;
    ASSERT_TRUE(ReadFrameItemRecord(first, at, read, store, false));
    EXPECT_EQ(read.GetPresentationFormat().format, store.SnapShotFormat());
    EXPECT_EQ(read.GetSourceNumber(), 0u) << "without takeNumber the source number stays";
}

// A read must check the whole record before it sets anything, because a caller goes on using the
// item after a refusal. Each damaged copy is therefore followed by a look at both the item and the
// read position.
TEST(FrameItemRecordTest, ARefusedRecordLeavesTheItemAsItWas) {
    const CSnapShotStore store;
    CVadFrameInfo source(-1);
    Fill(source, {"", CVlClientItem::kLinkType, 0, u"Kelto.Picture.1", true, u"icon.exe", u"label", true, false, true}, store);
    const std::vector<uint8_t> good = RecordOf(source, store);
    std::vector<std::vector<uint8_t>> bad;
    // 256 is the version the writer lays down; its two neighbours show that the reader wants
    // exactly that value, not a minimum or a maximum.
    for (const uint32_t version : {255u, 257u}) {
        bad.push_back(good);
        plat::StoreLittle<uint32_t>(bad.back().data(), version);
    }
    std::vector<uint8_t> odd = good;
    // The right count is 32, since the ProgID has 15 characters and a NUL at two bytes each. 31
    // would fit into the bytes present, so it is refused for being odd.
    plat::StoreLittle<uint32_t>(odd.data() + 42, 31);  // an odd ProgID count
    bad.push_back(odd);
    std::vector<uint8_t> huge = good;
    // This count is even, so it gets past the parity rule and must fail on the size. Added to the
    // text's offset 46 it would pass INT32_MAX, so a bounds check in signed 32-bit arithmetic
    // could not be relied on here.
    plat::StoreLittle<uint32_t>(huge.data() + 42, 0x7FFFFFFE);  // more than the bytes hold
    bad.push_back(huge);
    // Every proper prefix is tried, from no bytes to one byte short, so a cut inside any field,
    // text or reserved tail has to be noticed.
    for (size_t length = 0; length < good.size(); ++length) bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));

    for (const std::vector<uint8_t>& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        // Frame id 5 differs from both the record's 3 and the usual -1, so a partial read would
        // show.
        CVadFrameInfo item(5);
        size_t at = 0;
        EXPECT_FALSE(ReadFrameItemRecord(bytes, at, item, store, true));
        EXPECT_EQ(at, 0u);
        EXPECT_EQ(item.GetFrameIndex(), 5);
        EXPECT_EQ(item.GetItemNumber(), 0u);
        EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{300, 300}));
        EXPECT_TRUE(item.GetProgId().empty());
        EXPECT_FALSE(item.IsRecordRead());
    }
}

// The data record: the client item's 64-byte record, the frame's fields at 64, four reserved
// bytes at the end; read back it gives the item the same fields but its ProgID, which it does
// not carry, and a damaged one is refused before the item takes any of it.
TEST(FrameItemRecordTest, TheDataRecordPutsTheFramesFieldsAfterTheItemsOwnRecord) {
    const CSnapShotStore store;
    CVadFrameInfo source(-1);
    Fill(source, {"", CVlClientItem::kLinkType, 1, u"Kelto.Picture.1", true, u"icon.exe", u"label", true, false, true}, store);
    // The draw aspect is set apart from the presentation's DVASPECT_CONTENT, so that the two
    // aspects, at 14 and at 34, cannot be mistaken for each other.
    source.SetDrawAspect(plat::DVASPECT_ICON);
    std::vector<uint8_t> bytes;
    AppendFrameItemDataRecord(bytes, source, store);
    const size_t texts = (9 + 6) * 2;  // "icon.exe" and "label" with their NULs
    // The texts take (9 + 6) x 2 = 30 bytes, so with a 64-byte head the record has 64 + 48 + 30 +
    // 4 = 146.
    ASSERT_EQ(bytes.size(), kItemDataHeadSize + 48 + texts + 4);
    const auto u32 = [&](size_t at) { return plat::LoadLittle<uint32_t>(bytes.data() + at); };
    EXPECT_EQ(u32(0), 256u);
    EXPECT_EQ(u32(4), 1u) << "a link";
    EXPECT_EQ(u32(8), 7u);
    EXPECT_EQ(u32(14), plat::DVASPECT_ICON) << "the draw aspect";
    // The draw aspect at 14 takes four bytes that the other record does not have, so the extent
    // lies at 18 instead of 14 and the stored format at 26 instead of 22.
    EXPECT_EQ(u32(18), 4000u);
    EXPECT_EQ(u32(26), 25u) << "the second snapshot format";
    EXPECT_EQ(u32(34), plat::DVASPECT_CONTENT) << "the presentation's aspect";
    EXPECT_EQ(u32(42), plat::TYMED_HGLOBAL);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 46, bytes.begin() + 64), std::vector<uint8_t>(18, 0));
    // The frame's part keeps the order of the other record: id at 64, extent at 68, offset at 76,
    // iconic flag at 84, icon index at 88, then the counted texts.
    EXPECT_EQ(u32(64), 3u) << "frame id";
    EXPECT_EQ(u32(68), 6000u);
    EXPECT_EQ(u32(84), 1u) << "iconic";
    EXPECT_EQ(u32(92), 18u) << "the icon file's bytes";
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), std::vector<uint8_t>(4, 0));

    CVadFrameInfo read(-1);
    // A ProgID set beforehand shows that the reader leaves it alone instead of emptying it.
    read.SetProgId(u"Kept.1");
    size_t at = 0;
    ASSERT_TRUE(ReadFrameItemDataRecord(bytes, at, read, store, true));
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(read.GetProgId(), u"Kept.1");
    EXPECT_EQ(read.GetDrawAspect(), plat::DVASPECT_ICON);
    EXPECT_EQ(read.GetItemType(), CVlClientItem::kLinkType);
    EXPECT_EQ(read.GetSourceNumber(), 7u);
    EXPECT_EQ(read.GetPresentationFormat().format, store.SnapShot32Format());
    EXPECT_EQ(read.GetFrameIndex(), 3);
    EXPECT_EQ(read.GetIconData()->GetLabel(), u"label");
    EXPECT_TRUE(read.IsRotated());
    EXPECT_TRUE(read.IsLinkLocked());
    EXPECT_TRUE(read.IsRecordRead());
    std::vector<uint8_t> again;
    AppendFrameItemDataRecord(again, read, store);
    // Writing the item again and comparing all bytes also covers the fields not checked one by one
    // above, such as the stored offset and the link update flag.
    EXPECT_EQ(again, bytes);

    std::vector<std::vector<uint8_t>> bad = {bytes};
    plat::StoreLittle<uint32_t>(bad.back().data(), 257);
    // Again each prefix must be refused, including those that hold the complete head and lack only
    // part of the frame's fields.
    for (size_t length = 0; length < bytes.size(); ++length) bad.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    for (const std::vector<uint8_t>& damaged : bad) {
        SCOPED_TRACE(damaged.size());
        CVadFrameInfo item(5);
        size_t from = 0;
        EXPECT_FALSE(ReadFrameItemDataRecord(damaged, from, item, store, true));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(item.GetFrameIndex(), 5);
        EXPECT_FALSE(item.IsRecordRead());
    }
}

// A text longer than the limit does not make the record invalid: the read succeeds and the label
// comes back shortened.
TEST(FrameItemRecordTest, IconTextsPastTheReadersBufferAreCut) {
    const CSnapShotStore store;
    CVadFrameInfo item(-1);
    const std::u16string longLabel(3000, u'x');
    Fill(item, {"", CVlClientItem::kEmbeddedType, 0, u"", true, u"icon.exe", longLabel, false, true, false}, store);
    const std::vector<uint8_t> bytes = RecordOf(item, store);
    CVadFrameInfo read(-1);
    size_t at = 0;
    ASSERT_TRUE(ReadFrameItemRecord(bytes, at, read, store, true));
    // kIconTextBytes counts bytes, so half of it is the number of 16-bit units, and one of those
    // is kept for the NUL.
    EXPECT_EQ(read.GetIconData()->GetLabel(), longLabel.substr(0, kIconTextBytes / 2 - 1));
    EXPECT_EQ(read.GetIconData()->GetIconFile(), u"icon.exe");
}

// Follows the two extents of an item. The natural extent is what the object reports, the saved
// extent is what the frame shows, and both begin at 300 by 300.
TEST(FrameItemExtentTest, ANewItemShows300By300UntilTheObjectReportsASize) {
    CVadFrameInfo item(-1);
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{300, 300}));
    EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{300, 300}));
    // Width and height are taken separately: a positive width is stored even though the height
    // beside it is 0.
    item.SetNaturalExtent({4000, 0});
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{4000, 300})) << "a reported 0 keeps the old value";
    item.SetNaturalExtent({0, 2500});
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{4000, 2500}));

    // A reset does not work by dimension: with 0 by 900 both sides go back to 300, and the usable
    // 900 is dropped.
    item.SetItemExtent({0, 900});
    item.ResetExtents();
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{300, 300})) << "an item extent with a 0 resets to the default";
    item.SetItemExtent({1200, 900});
    // Sets a saved extent and an offset that the reset has to throw away: the saved extent becomes
    // the item's 1200 by 900 and the offset returns to zero.
    item.SetExtents({1, 1}, {5, 5});
    item.ResetExtents();
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{1200, 900}));
    EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{1200, 900}));
    EXPECT_EQ(item.GetStoredOffset(), (plat::gfx::Point{}));
}

// The order matters here, because each update starts from the natural and saved extents that the
// one before it left behind.
TEST(FrameItemExtentTest, ThePresentationFollowsTheSizeTheObjectReports) {
    CVadFrameInfo item(-1);
    item.SetItemExtent({3000, 0});
    item.UpdateExtentsFromObject();
    EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{300, 300})) << "a size with a 0 changes nothing";
    item.SetItemExtent({3000, 1500});
    // The saved extent equals the natural one at this point, so the ratio is 1 and both take the
    // new 3000 by 1500.
    item.UpdateExtentsFromObject();
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{3000, 1500}));
    EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{3000, 1500}));
    // Only the saved extent changes; the natural one stays 3000 by 1500, which gives ratios of 2
    // across and 1 down. The new size of 1000 by 1000 then gives 1000 x 6000 / 3000 = 2000 and
    // 1000 x 1500 / 1500 = 1000.
    item.SetExtents({6000, 1500}, {});  // shown twice as wide
    item.SetItemExtent({1000, 1000});
    item.UpdateExtentsFromObject();
    EXPECT_EQ(item.GetSavedExtent(), (plat::gfx::Size{2000, 1000})) << "the ratio to the natural extent stays";
    // The mark set by reading a record holds back the next update, so the sizes just read are not
    // replaced by what the object reports.
    item.SetRecordRead();
    item.SetItemExtent({500, 500});
    item.UpdateExtentsFromObject();
    EXPECT_EQ(item.GetNaturalExtent(), (plat::gfx::Size{1000, 1000})) << "not while the record was just read";
}

// The result is value x numerator / divisor. The last row needs a product just under 2^62, so the
// multiplication must be done in 64 bits even where the quotient fits into 32.
TEST(FrameItemExtentTest, ScalingHoldsQuotientsPast31BitsAt0x7FFFFFFF) {
    struct Case {
        int32_t value, numerator, divisor, expected;
    };
    const Case cases[] = {
        {3000, 2, 3, 2000},
        {7, 1, 2, 3},                             // truncated
        {INT32_MAX, 2, 1, 0x7FFFFFFF},            // past 31 bits
        {0x40000000, 2, 1, 0x7FFFFFFF},           // exactly 2^31
        {-100, 3, 1, 0x7FFFFFFF},                 // a negative product divides as unsigned
        {1000, 5, 0, 1000},                       // no divisor: the value stays
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    // In the negative row -100 x 3 = -300 turns into a huge unsigned number, so it ends at the
    // upper limit and not at -300.
    for (const Case& c : cases) {
        EXPECT_EQ(CVadFrameInfo::ScaleExtentValue(c.value, c.numerator, c.divisor), c.expected)
            << c.value << " x " << c.numerator << " / " << c.divisor;
    }
}

}  // namespace
}  // namespace vlk::frame_item_record_test
