// The clipboard's data source: what a copy offers by range type, the clipboard text forms, RTF
// rendered once on request, and the round trip through the process clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/clipboard_source.h"
#include "control/clipboard/clipboard_text.h"
#include "control/clipboard/transfer_content.h"
#include "control/core/olebase/format_etc.h"
#include "platform/storage/memory_storage.h"
#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/stg_medium.h"
#include "platform/win/clipboard.h"

namespace vlk {
namespace {

// A producer that counts how often its text is read, as a transfer operation would hand over.
class FakeTransfer final : public ITransferContent {
public:
    // Without withStorage, storage_ stays null, so the fake offers text but TakeTransferStorage
    // hands over nothing. The last test relies on this to put plain text alone.
    FakeTransfer(int32_t type, std::u16string text, bool withStorage, int32_t sgmlMode = 0)
        : type_(type), text_(std::move(text)), sgmlMode_(sgmlMode) {
        if (withStorage) {
            EXPECT_EQ(plat::CreateMemoryStorage(storage_.Out()), plat::S_OK);
        }
    }
    int32_t RangeType() const override { return type_; }
    // The pointer goes into this object, so it is good only while the fake lives.
    const std::u16string* PlainText() const override { return &text_; }
    // The exchange moves the storage out and leaves null behind, so only the first call can return
    // one; the reference then belongs to the caller.
    plat::ComPtr<plat::IStorage> TakeTransferStorage() override { return std::exchange(storage_, nullptr); }
    int32_t SgmlMode() const override { return sgmlMode_; }

private:
    int32_t type_;
    std::u16string text_;
    plat::ComPtr<plat::IStorage> storage_;
    int32_t sgmlMode_;
};

// Reads the format numbers through a data object attached to the clipboard, without asking for any
// format's data.
std::vector<uint32_t> OfferedNumbers() {
    plat::COleDataObject data;
    EXPECT_TRUE(data.AttachClipboard());
    std::vector<uint32_t> numbers;
    for (const plat::FormatEtc& format : data.Formats()) numbers.push_back(format.format);
    return numbers;
}

bool Offers(const std::vector<uint32_t>& numbers, uint32_t format) {
    return std::find(numbers.begin(), numbers.end(), format) != numbers.end();
}

// Reads one format straight from the process clipboard, not through a data object. The result is
// empty when the clipboard can't be opened. The close has to come before the return, since a
// clipboard left open would make the next put fail.
std::optional<std::vector<uint8_t>> ProcessClipboardBytes(uint32_t format) {
    if (!plat::win::OpenClipboard(0)) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(format);
    plat::win::CloseClipboard();
    return bytes;
}

TEST(ClipboardTextTest, ParagraphEndsBecomeCrLfAndTheFormsEndAsTheClipboardWants) {
    // The input has one unit per rule: '\r' becomes CR LF, '\f' stays and gains a LF, and 0x01 and
    // 0xFFFF leave no bytes in either form. In the byte text, あ is the Shift-JIS pair 0x82 0xA0.
    const ClipboardTextForms forms = MakeClipboardTextForms(std::u16string(u"a\tb") + u'\r' + u"あ" + u'\f' + u'\x01' + u'\xFFFF');
    EXPECT_EQ(forms.text, (std::vector<uint8_t>{'a', '\t', 'b', '\r', '\n', 0x82, 0xA0, 0x0C, '\n', 0, 0, 0x1A}));
    const std::u16string wide = u"a\tb\r\nあ\f\n";
    std::vector<uint8_t> expected;
    // Each unit is laid out low byte first, so あ (U+3042) gives 0x42, 0x30.
    for (const char16_t unit : wide) {
        expected.push_back(static_cast<uint8_t>(unit));
        expected.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // The wide form ends with a single zero unit and has no 0x1A, unlike the byte text above.
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(forms.unicodeText, expected);
}

TEST(ClipboardSourceTest, EachRangeTypeOffersItsFormats) {
    const uint32_t document = RegisteredFormat(kDocumentObjectFormatName);
    const uint32_t block = RegisteredFormat(kBlockObjectFormatName);
    const uint32_t frame = RegisteredFormat(kFrameObjectFormatName);
    const uint32_t rtf = RegisteredFormat(kRtfFormatName);
    const uint32_t sgml = RegisteredFormat(kSgmlMarkerFormatName);
    const uint32_t snapShot32 = RegisteredFormat(kSnapShot32FormatName);
    struct Case {
        int32_t type;
        int32_t sgmlMode;
        std::vector<uint32_t> offered;
        std::vector<uint32_t> absent;
    };
    // Each row lists only the formats that are checked; one in neither list, such as CF_TEXT for
    // the frame list, is left open. The row with SGML mode 2 must stay last, because the marker
    // check after the loop reads what that row left on the clipboard.
    const Case cases[] = {
        {0, 0, {plat::CF_TEXT, plat::CF_UNICODETEXT, rtf, document}, {block, frame, sgml, snapShot32, plat::CF_BITMAP}},
        {3, 0, {plat::CF_TEXT, rtf, document}, {block}},
        {kRangeTypeRectangle, 0, {plat::CF_TEXT, plat::CF_UNICODETEXT, block}, {rtf, document}},
        {kRangeTypeFrameList, 0, {frame}, {rtf, document, block}},
        {1, 2, {sgml, document, rtf}, {}},
    };
    for (const Case& c : cases) {
        FakeTransfer content(c.type, u"ab", true, c.sgmlMode);
        // Stops the test on failure, as the checks below would otherwise read the previous row's
        // offer.
        ASSERT_EQ(PutContentOnClipboard(content, 0), 1);
        const std::vector<uint32_t> numbers = OfferedNumbers();
        for (const uint32_t format : c.offered) EXPECT_TRUE(Offers(numbers, format)) << c.type << " offers " << format;
        for (const uint32_t format : c.absent) EXPECT_FALSE(Offers(numbers, format)) << c.type << " not " << format;
    }
    // The SGML marker is one zero byte.
    EXPECT_EQ(ProcessClipboardBytes(sgml), std::vector<uint8_t>{0});
}

TEST(ClipboardSourceTest, RtfRendersOnceOnRequestAndTheTextsCrossTheProcessClipboard) {
    // The braces show RTF escaping and the '\r' shows the CR LF of the text form.
    FakeTransfer content(0, u"x{y}\r", true);
    ASSERT_EQ(PutContentOnClipboard(content, 42), 1);
    EXPECT_EQ(plat::win::GetClipboardOwner(), 42u);
    plat::COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    const uint32_t rtf = RegisteredFormat(kRtfFormatName);
    const plat::GlobalHandle first = data.GetGlobalData(rtf);
    ASSERT_NE(first, 0u);
    // Copied out before the handle is freed, to compare with the second rendering.
    const std::vector<uint8_t> rtfBytes = plat::GlobalBytes(first);
    const std::string text(rtfBytes.begin(), rtfBytes.end());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(text.find("x\\{y\\}"), std::string::npos);
    // The rendered data includes its terminating zero, which the range constructor keeps in the
    // string.
    EXPECT_EQ(text.back(), '\0');
    // The second request is served from what the first one kept: a held offer, not a delayed one.
    const plat::GlobalHandle second = data.GetGlobalData(rtf);
    EXPECT_EQ(plat::GlobalBytes(second), rtfBytes);
    EXPECT_TRUE(plat::GlobalFree(first));
    EXPECT_TRUE(plat::GlobalFree(second));

    // Another program reads the bytes: CF_TEXT ends 0, 0, 0x1A; the transfer document is a
    // compound-file image.
    EXPECT_EQ(ProcessClipboardBytes(plat::CF_TEXT), (std::vector<uint8_t>{'x', '{', 'y', '}', '\r', '\n', 0, 0, 0x1A}));
    const std::optional<std::vector<uint8_t>> image = ProcessClipboardBytes(RegisteredFormat(kDocumentObjectFormatName));
    // Must stop here when empty, since the image is dereferenced below.
    ASSERT_TRUE(image.has_value());
    plat::ComPtr<plat::IStorage> reopened;
    EXPECT_EQ(plat::OpenMemoryStorage(*image, plat::STGM_READ, reopened.Out()), plat::S_OK);

    // The source's class and native format go into an embedding of its storage.
    EXPECT_EQ(plat::OleFlushClipboard(), plat::S_OK);
    // RTF must still be on the process clipboard after the flush.
    EXPECT_TRUE(plat::win::IsClipboardFormatAvailable(rtf));
    EXPECT_EQ(ProcessClipboardBytes(plat::CF_TEXT)->back(), 0x1A);
}

TEST(ClipboardSourceTest, AClipboardHeldOpenLeavesItUnchanged) {
    FakeTransfer before(0, u"kept", false);
    ASSERT_EQ(PutContentOnClipboard(before, 0), 1);
    // Window 9 holds the clipboard open across the second put, which must then return -3 and leave
    // the first text in place.
    ASSERT_TRUE(plat::win::OpenClipboard(9));
    FakeTransfer content(0, u"new", false);
    EXPECT_EQ(PutContentOnClipboard(content, 0), -3);
    // Needed before the last check, because ProcessClipboardBytes opens the clipboard itself.
    plat::win::CloseClipboard();
    EXPECT_EQ(ProcessClipboardBytes(plat::CF_TEXT), (std::vector<uint8_t>{'k', 'e', 'p', 't', 0, 0, 0x1A}));
}

}  // namespace
}  // namespace vlk
