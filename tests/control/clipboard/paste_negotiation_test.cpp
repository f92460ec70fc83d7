// What a paste takes: the order of preference among the offered formats, the document states
// that stop it, the clipboard's classification, and plain text made the units to insert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/paste_negotiation.h"
#include "control/clipboard/paste_text.h"
#include "control/core/olebase/format_etc.h"
#include "platform/base/global_block.h"
#include "platform/com/clipboard_formats.h"
#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/win/clipboard.h"

namespace vlk {
namespace {

// A data source offering the named formats (storages for the native ones, global memory else).
plat::ComPtr<plat::COleDataSource> Offering(const std::vector<uint32_t>& formats) {
    // Attach takes over the reference that new gives, so the source is released when the last
    // pointer to it goes.
    plat::ComPtr<plat::COleDataSource> source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    for (const uint32_t format : formats) {
        // Predefined formats such as CF_TEXT have ids below kFirstRegisteredFormat and go as
        // global memory. Of the registered ones, RTF, the SGML marker and VLDrawing are global
        // memory too.
        const bool storage = format >= plat::kFirstRegisteredFormat && format != RegisteredFormat(kRtfFormatName) &&
                             format != RegisteredFormat(kSgmlMarkerFormatName) && format != RegisteredFormat(u"VLDrawing");
        plat::FormatEtc description{format, plat::DVASPECT_CONTENT, -1, storage ? plat::TYMED_ISTORAGE : plat::TYMED_HGLOBAL};
        // Only the promise of a format is made and no data is supplied, so the tests using this
        // source can check choices among formats but not contents.
        source->DelayRenderData(format, &description);
    }
    return source;
}

void PutOnClipboard(const std::vector<uint32_t>& formats) {
    // The local pointer is gone when this returns; the caller's later reads depend on the
    // clipboard holding the source itself.
    plat::ComPtr<plat::COleDataSource> source = Offering(formats);
    ASSERT_TRUE(source->SetClipboard());
}

uint32_t F(const char16_t* name) { return RegisteredFormat(name); }

TEST(PasteNegotiationTest, FormatsAreChosenInOrderOfPreference) {
    const uint32_t doc = F(kDocumentObjectFormatName);
    const uint32_t block = F(kBlockObjectFormatName);
    const uint32_t frame = F(kFrameObjectFormatName);
    const uint32_t tavol = F(kSpreadsheetDocumentFormatName);
    const uint32_t rtf = F(kRtfFormatName);
    const uint32_t sgml = F(kSgmlMarkerFormatName);
    // A dropped row hands its source to the call directly, any other row goes through the
    // clipboard with a null source. The field chosen counts only where result is 1.
    struct Case {
        std::vector<uint32_t> offered;
        PasteDocumentState state;
        bool dropped;
        int32_t result;
        uint32_t chosen;
        int32_t pasteClass;
    };
    // The first seven rows take away the preferred format step by step. The first offers doc last
    // and still gets it, so rank decides and not the order of offering. In the state's first
    // member 1 refuses and 2 leaves only text, yet 3 takes doc as if neither were set: the two
    // values do not act as independent bits.
    const Case cases[] = {
        {{plat::CF_TEXT, plat::CF_UNICODETEXT, rtf, tavol, doc}, {}, false, 1, doc, kPasteClassDocument},
        {{plat::CF_TEXT, rtf, tavol, frame}, {}, false, 1, frame, kPasteClassFrame},
        {{plat::CF_TEXT, rtf, tavol, block}, {}, false, 1, block, kPasteClassDocument},
        {{plat::CF_TEXT, rtf, tavol}, {}, false, 1, tavol, kPasteClassDocument},
        {{plat::CF_TEXT, plat::CF_UNICODETEXT, rtf}, {}, false, 1, rtf, kPasteClassDocument},
        {{plat::CF_TEXT, plat::CF_UNICODETEXT}, {}, false, 1, plat::CF_UNICODETEXT, kPasteClassDocument},
        {{plat::CF_TEXT}, {}, false, 1, plat::CF_TEXT, kPasteClassDocument},
        {{plat::CF_OEMTEXT}, {}, false, 0, 0, kPasteClassNone},  // never from the clipboard
        {{plat::CF_OEMTEXT}, {}, true, 1, plat::CF_OEMTEXT, kPasteClassDocument},
        {{doc, plat::CF_TEXT}, {1, 0}, false, 0, 0, kPasteClassNone},            // no paste
        {{doc, plat::CF_TEXT}, {0x20000000, 0}, false, 0, 0, kPasteClassNone},   // locked
        {{doc, plat::CF_TEXT}, {2, 0}, true, 0, 0, kPasteClassNone},             // clipboard only, a drop
        {{doc, plat::CF_TEXT}, {2, 0}, false, 1, plat::CF_TEXT, kPasteClassDocument},  // text only
        {{doc, plat::CF_TEXT}, {3, 0}, false, 1, doc, kPasteClassDocument},      // a combination goes on
        {{doc, plat::CF_TEXT}, {0, 3}, false, 1, plat::CF_TEXT, kPasteClassDocument},  // SGML mode 3: text
        {{doc, sgml, plat::CF_TEXT}, {0, 2}, false, 1, doc, kPasteClassDocument},
        {{doc, plat::CF_TEXT}, {0, 2}, false, 1, plat::CF_TEXT, kPasteClassDocument},  // no marker: text
        {{}, {}, true, 0, 0, kPasteClassNone},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        plat::ComPtr<plat::COleDataSource> source = Offering(c.offered);
        // For a dropped row the clipboard still holds the offer of an earlier row. The last row
        // shows that it is not consulted: doc and CF_TEXT are still there, but the empty source
        // gives 0.
        if (!c.dropped) {
            ASSERT_TRUE(source->SetClipboard());
        }
        plat::FormatEtc chosen;
        // Starts at 99 so that a refusing row passes only if the call writes kPasteClassNone as
        // well.
        int32_t pasteClass = 99;
        EXPECT_EQ(NegotiatePasteFormat(c.dropped ? source.Get() : nullptr, c.state, &chosen, &pasteClass), c.result) << i;
        EXPECT_EQ(pasteClass, c.pasteClass) << i;
        if (c.result == 1) {
            EXPECT_EQ(chosen.format, c.chosen) << i;
        }
    }
    // An empty clipboard offers nothing.
    ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK);
    int32_t pasteClass = 0;
    // The format pointer may be null here, where nothing is offered and only the class is wanted.
    EXPECT_EQ(NegotiatePasteFormat(nullptr, {}, nullptr, &pasteClass), 0);
    EXPECT_EQ(pasteClass, kPasteClassNone);
}

TEST(PasteNegotiationTest, ClipDataCheckClassifiesTheClipboard) {
    struct Case {
        std::vector<uint32_t> offered;
        int32_t expected;
    };
    // Text offered beside a native format does not change the answer: block with CF_TEXT is 2,
    // while CF_TEXT alone is 1. A document shares 1 with plain text, and an embedded object shares
    // 4 with the frames.
    const Case cases[] = {
        {{}, 0},
        {{plat::CF_TEXT}, 1},
        {{F(kDocumentObjectFormatName), plat::CF_TEXT}, 1},
        {{F(kBlockObjectFormatName), plat::CF_TEXT}, 2},
        {{F(u"VLDrawing"), plat::CF_TEXT}, 3},
        {{F(kFrameObjectFormatName), plat::CF_TEXT}, 4},
        {{F(kEarlierFrameFormatName)}, 4},
        {{F(kObjectDescriptorFormatName), F(kEmbedSourceFormatName)}, 4},
    };
    for (const Case& c : cases) {
        // The empty row clears the clipboard, or it would be answered from what an earlier test
        // left there.
        if (c.offered.empty()) {
            ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK);
        } else {
            PutOnClipboard(c.offered);
        }
        EXPECT_EQ(ClipDataCheck(), c.expected) << c.offered.size();
    }
}

// Low byte first, so あ (U+3042) becomes 0x42, 0x30. NULs inside the text are kept and no
// terminator is added.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(PasteTextTest, LineEndsBecomeParagraphEndsAndOtherControlCodesGo) {
    // The NUL is appended as a single character, because a literal converted to a string would end
    // at it. The word after it must not appear in the result.
    const std::u16string text = std::u16string(u"a\r\nb\rc\nd\te\ff") + u'\x01' + u'\x1B' + u"あ" + u'\0' + u"after";
    EXPECT_EQ(DecodePastedText(plat::CF_UNICODETEXT, Utf16Bytes(text), false), u"a\nb\nc\nd\te\ffあ");
    // The last argument decides about the form feed: false keeps it, true makes it a paragraph
    // end.
    EXPECT_EQ(DecodePastedText(plat::CF_UNICODETEXT, Utf16Bytes(text), true), u"a\nb\nc\nd\te\nfあ");
    // 0x82, 0xA0 is あ in Shift-JIS. 0x07 is dropped, and the first 0 ends the text before 0x1A is
    // reached.
    const std::vector<uint8_t> narrow = {'x', '\r', '\n', 0x82, 0xA0, 0x07, 'y', 0, 0, 0x1A};
    EXPECT_EQ(DecodePastedText(plat::CF_TEXT, narrow, false), u"x\nあy");
    // Cut short: half a unit, a lone lead byte; no terminator at all.
    EXPECT_EQ(DecodePastedText(plat::CF_UNICODETEXT, std::vector<uint8_t>{'a', 0, 'b'}, false), u"a");
    // Only the first unit is compared, which leaves open what the lone lead byte turns into.
    EXPECT_EQ(DecodePastedText(plat::CF_TEXT, std::vector<uint8_t>{'a', 0x82}, false).substr(0, 1), u"a");
}

TEST(PasteTextTest, UnicodeTextIsPreferredAndTheClipboardsBytesAreReadToTheirSize) {
    // The bytes are set directly because a source from Offering has none to read. The clipboard
    // has to be open to be emptied and filled, and is closed again before the read.
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    ASSERT_TRUE(plat::win::EmptyClipboard());
    // The narrow text goes in first and differs from the wide one, so the result tells which
    // format was read.
    ASSERT_TRUE(plat::win::SetClipboardData(plat::CF_TEXT, {'n', 0}));
    ASSERT_TRUE(plat::win::SetClipboardData(plat::CF_UNICODETEXT, Utf16Bytes(u"wide")));  // no NUL
    plat::win::CloseClipboard();
    std::u16string units;
    ASSERT_EQ(ReadPastedText(nullptr, false, &units), 1);
    EXPECT_EQ(units, u"wide");
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    // Emptying also removes the wide text, which would otherwise be preferred again and hide the
    // narrow path.
    ASSERT_TRUE(plat::win::EmptyClipboard());
    ASSERT_TRUE(plat::win::SetClipboardData(plat::CF_TEXT, {'n', '\r', 'm'}));
    plat::win::CloseClipboard();
    ASSERT_EQ(ReadPastedText(nullptr, false, &units), 1);
    EXPECT_EQ(units, u"n\nm");
    ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK);
    // With no text on offer the answer is 0; units is not compared, so nothing is said about its
    // content then.
    EXPECT_EQ(ReadPastedText(nullptr, false, &units), 0);
}

}  // namespace
}  // namespace vlk
