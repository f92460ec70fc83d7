// The box-paste position object: the clipboard's size record and the box shown at the caret.
#include <gtest/gtest.h>

#include <vector>

#include "control/areas/text_area_context.h"
#include "control/automation/edit/box_paste_position.h"
#include "control/editing/text_access.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/tiles/control_panes.h"
#include "platform/com/clipboard_formats.h"
#include "platform/storage/memory_storage.h"
#include "platform/win/clipboard.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// Ten big-endian units with the lines in unit 6 and the columns in unit 7.
std::vector<uint8_t> SizeRecord(uint16_t lines, uint16_t columns) {
    // The record starts as zeros, so the units other than 6 and 7 carry nothing that a wrong
    // offset could take for a size.
    std::vector<uint8_t> record(20, 0);
    // Unit n starts at byte 2n, so unit 6 is bytes 12 and 13 and unit 7 is bytes 14 and 15, high
    // byte first. Columns of 0x1234 are stored as 0x12, 0x34.
    record[12] = static_cast<uint8_t>(lines >> 8);
    record[13] = static_cast<uint8_t>(lines);
    record[14] = static_cast<uint8_t>(columns >> 8);
    record[15] = static_cast<uint8_t>(columns);
    return record;
}

// Puts the image of a storage holding the stream with the bytes on the clipboard under the format.
void Offer(const char16_t* format, const char16_t* stream, const std::vector<uint8_t>& bytes) {
    plat::IStorage* storage = nullptr;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(&storage)));
    plat::IStream* out = nullptr;
    ASSERT_TRUE(plat::Succeeded(
        storage->CreateStream(stream, plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_CREATE, &out)));
    uint32_t written = 0;
    ASSERT_TRUE(plat::Succeeded(out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    // The stream is released before the storage is turned into bytes, and the storage only
    // afterwards, because the image is made from it.
    out->Release();
    std::vector<uint8_t> image;
    ASSERT_TRUE(plat::Succeeded(plat::SaveStorageToBytes(storage, &image)));
    storage->Release();
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    // The clipboard is not emptied first, so formats offered earlier stay beside this one, and
    // only data under the same format is replaced. The size test depends on this.
    EXPECT_TRUE(plat::win::SetClipboardData(plat::RegisterClipboardFormat(format), std::move(image)));
    EXPECT_TRUE(plat::win::CloseClipboard());
}

// The clipboard outlives a single test, so the fixture calls this on both sides of each one to
// keep a size record from reaching the next test.
void EmptyTheClipboard() {
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    EXPECT_TRUE(plat::win::EmptyClipboard());
    EXPECT_TRUE(plat::win::CloseClipboard());
}

class BoxPasteTest : public ModeObjectFixture {
protected:
    void SetUp() override {
        ModeObjectFixture::SetUp();
        EmptyTheClipboard();
    }
    void TearDown() override {
        EmptyTheClipboard();
        ModeObjectFixture::TearDown();
    }
};

TEST_F(BoxPasteTest, TheSizeComesFromTheFirstNativeFormatOfferedAndAShortRecordGivesNone) {
    // The arguments are lines, then columns, but the parsed size lists columns first: 3 lines and
    // 0x1234 columns come back as {0x1234, 3}.
    EXPECT_EQ(CBoxPastePosition::ParseSizeRecord(SizeRecord(3, 0x1234)), (CBoxPasteSize{0x1234, 3}));
    // 19 bytes are one short of the ten units, and the record is refused as a whole although units
    // 6 and 7 would fit.
    EXPECT_FALSE(CBoxPastePosition::ParseSizeRecord(std::vector<uint8_t>(19, 0)).has_value());

    EXPECT_FALSE(CBoxPastePosition::ReadClipboardSize().has_value()) << "nothing offered";
    // The stream name belongs to the format and differs between the two; this spelling is the one
    // under which the record is found for this format.
    Offer(u"VLSnapShot", u"PastePropaties", SizeRecord(2, 5));
    EXPECT_EQ(CBoxPastePosition::ReadClipboardSize(), (CBoxPasteSize{5, 2}));
    // The {5, 2} record is still on the clipboard under the other format, so reading {6, 4} shows
    // a preference and not just the only data there.
    Offer(u"VLSnapShot32", u"PasteProperty", SizeRecord(4, 6));
    EXPECT_EQ(CBoxPastePosition::ReadClipboardSize(), (CBoxPasteSize{6, 4})) << "the first format wins";
    // The other format still offers a good {5, 2}. Getting no size shows that a bad record in the
    // preferred format ends the search and does not fall through.
    Offer(u"VLSnapShot32", u"PasteProperty", std::vector<uint8_t>(8, 1));
    EXPECT_FALSE(CBoxPastePosition::ReadClipboardSize().has_value()) << "a short record in the first format";
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    EXPECT_TRUE(plat::win::SetClipboardData(plat::RegisterClipboardFormat(u"VLSnapShot32"), {1, 2, 3}));
    EXPECT_TRUE(plat::win::CloseClipboard());
    EXPECT_FALSE(CBoxPastePosition::ReadClipboardSize().has_value()) << "data that is no storage image";
    Offer(u"VLSnapShot32", u"Other", SizeRecord(4, 6));
    EXPECT_FALSE(CBoxPastePosition::ReadClipboardSize().has_value()) << "the first format without its stream";
}

TEST_F(BoxPasteTest, WithoutAClipboardSizeThePointModeRefusesTheObject) {
    Caret().SetMode7Enable(1);
    // The refusal shows in three places: the call returns 0, the caret holds error 103 and the
    // control ends up in mode 1.
    EXPECT_EQ(Control().SetFunctionMode(5), 0);
    EXPECT_EQ(Caret().GetError(), 103);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
}

TEST_F(BoxPasteTest, TheBoxShowsAtTheCaretAndRunsPastTheTextByAHundred) {
    Offer(u"VLSnapShot32", u"PasteProperty", SizeRecord(1, 8));
    ASSERT_NE(EnsureControlPanes(Control()), nullptr);
    Caret().SetMode7Enable(1);
    auto* box = EnterMode<CBoxPastePosition>(5);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->State(), 1);
    EXPECT_EQ(box->Size(), (CBoxPasteSize{8, 1}));
    // This corner is kept for the tall box below, which has the same eight columns and must
    // therefore end at the same X.
    const CBoxCorner oneLine = box->BoxEnd();
    EXPECT_GT(oneLine.Point.X, box->BoxStart().Point.X);
    EXPECT_GT(oneLine.Point.Y, box->BoxStart().Point.Y);

    // A box of a thousand lines on a one-line text ends 100 below the text area.
    CBoxCorner start;
    CBoxCorner end;
    ASSERT_TRUE(box->BoxCorners(box->Position(), {8, 1000}, start, end));
    CTextAccess access(EditRoot().GetLayoutState());
    const CTextAreaContext* style = access.GetPageStyle(box->Position().Page);
    ASSERT_NE(style, nullptr);
    // The limit is built from the page's own measures: top margin plus text area height gives the
    // lower edge of the text area, and the box may pass it by 100 at most.
    EXPECT_EQ(end.Point.Y, style->GetMargins().Top + style->GetTextAreaSize().Height + 100);
    EXPECT_EQ(end.Point.X, oneLine.Point.X);
    // A box without columns has no corners, even though it has three lines.
    EXPECT_FALSE(box->BoxCorners(box->Position(), {0, 3}, start, end));

    CATrackerList* marks = GetTrackerList(&Control());
    ASSERT_NE(marks, nullptr);
    // Finding the mark while the mode runs gives meaning to the null expected after the mode is
    // left.
    EXPECT_NE(marks->FindKind(CBoxPastePosition::kBoxMarkKind), nullptr);
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_FALSE(Control().TestStatusFlag(1));
    EXPECT_EQ(marks->FindKind(CBoxPastePosition::kBoxMarkKind), nullptr) << "the box leaves with the mode";
}

}  // namespace
}  // namespace vlk::testing
